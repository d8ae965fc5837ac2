#include "CKT_DrawCtl.h"

#include "CArchive.h"
#include "CKT_Building.h"
#include "CKT_DrawSheet.h"
#include "CKT_Floor.h"

IMPLEMENT_SERIAL(CKT_DrawCtl, CKT_Structure, 0)

CKT_DrawCtl::~CKT_DrawCtl() { CKT_DrawCtl::empty(); }

int CKT_DrawCtl::add_record(CRecord* record) {
    if (mb_Reading || dynamic_cast<CKT_DrawSheet*>(record)) CKT_Structure::add_record(record);
    return 1;
}

void CKT_DrawCtl::Serialize(CArchive& ar) {
    mb_Reading = !ar.IsStoring();
    try {
        CKT_Structure::Serialize(ar);
    } catch (...) {
        mb_Reading = false;
        throw;
    }
    mb_Reading = false;
}

void CKT_DrawCtl::get_DrawSheets(std::vector<CKT_DrawSheet*>& out) const {
    out.clear();
    for (CRecord* child : get_children())
        if (auto* sheet = dynamic_cast<CKT_DrawSheet*>(child)) out.push_back(sheet);
}

long CKT_DrawCtl::update() { return update_sheets(RUNTIME_CLASS(CKT_DrawSheet)); }

long CKT_DrawCtl::update_sheets(const CRuntimeClass* sheet_class) {
    std::vector<CKT_DrawSheet*> sheets;
    get_DrawSheets(sheets);
    for (CKT_DrawSheet* sheet : sheets)
        if (sheet->IsKindOf(sheet_class)) sheet->update();
    return 1;
}

CKT_Building* CKT_DrawCtl::get_building() const {
    return static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
}

bool CKT_DrawCtl::is_story_of(CKT_Building* building, const CKT_Floor* story) {
    if (!building || !story) return false;
    for (CKT_Floor* f : building->get_Floors().get_list())
        if (f == story) return true;
    return false;
}

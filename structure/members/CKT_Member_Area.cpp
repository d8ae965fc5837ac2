#include "CKT_Member_Area.h"

IMPLEMENT_SERIAL(CKT_Member_Area, CKT_Member, 0)

std::vector<CString> CKT_Member_Area::mo_DisplayName_Format_Names;
std::vector<CString> CKT_Member_Area::mo_DisplayName_Formats;

CKT_Member_Area::CKT_Member_Area() {
    if (mo_DisplayName_Format_Names.empty()) {
        mo_DisplayName_Format_Names = {"分析", "分析(斷面)", "群組", "群組(斷面)", "群組,分析", "群組(斷面),分析"};
    }
    if (mo_DisplayName_Formats.empty()) {
        mo_DisplayName_Formats = {"%name%",  "%name%(%section%)", "%group%", "%group%(%section%)",
                                  "%group%,%name%", "%group%(%section%),%name%"};
    }
}

CKT_Member_Area& CKT_Member_Area::operator=(const CKT_Member_Area& other) {
    if (this == &other) return *this;
    CKT_Member::operator=(other);
    mp_Shell_Section = other.mp_Shell_Section;
    return *this;
}

void CKT_Member_Area::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Member::copy(other);
    if (auto* area = dynamic_cast<CKT_Member_Area*>(other)) mp_Shell_Section = area->mp_Shell_Section;
}

void CKT_Member_Area::update_DisplayName() {}

void CKT_Member_Area::Serialize(CArchive& ar) { CKT_Member::Serialize(ar); }

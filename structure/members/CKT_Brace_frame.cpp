// The frame line a brace lies in, and leaving it when the brace is deleted.
#include "CKT_Brace.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CRecordP.h"
#include "model_of.h"

CKT_FloorFrame* CKT_Brace::get_FloorFrame() {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    auto* building = model_of(this);
    if (!story || !building) return nullptr;
    for (CKT_Frame* frame : building->get_Frames().get_list()) {
        CKT_FloorFrame* floor_frame = frame->inq_floor_frame(story);
        if (floor_frame && CRecordP::find_objP(&floor_frame->get_BracePs(), this)) return floor_frame;
    }
    return nullptr;
}

long CKT_Brace::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0)
        if (CKT_FloorFrame* floor_frame = get_FloorFrame()) floor_frame->rem_member(this);
    return CKT_Member_Line::record_notify(what, p, q, item);
}

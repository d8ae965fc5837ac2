#include "CCmd3_Not_Available.h"

#include <deque>
#include <mutex>
#include <string>

IMPLEMENT_DYNCREATE(CCmd3_Not_Available, CCmd3)

namespace {

struct Stand_Ins {
    std::mutex mutex;
    std::deque<std::string> names;       // stable storage for the class names
    std::deque<CRuntimeClass> classes;
};

Stand_Ins& stand_ins() {
    static Stand_Ins s;
    return s;
}

const CRuntimeClass* base_class() { return RUNTIME_CLASS(CCmd3); }

}  // namespace

long CCmd3_Not_Available::DoCmd() {
    const CKTUI_CmdInfo* info = inq_CmdInfo();
    throw CString(vorn_format("%s: 此版本未提供 (not available in this build)", info->mo_Class.GetString()).c_str());
}

long CCmd3_Not_Available::DoCmd_by_args(char*) { return DoCmd(); }

int CCmd3_Not_Available::provide(const char* class_name) {
    if (!class_name || !*class_name || CRuntimeClass::FromName(class_name)) return 0;
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.names.emplace_back(class_name);
    // Filled in place: the class object holds an atomic and cannot be copied.
    CRuntimeClass& c = s.classes.emplace_back();
    c.m_lpszClassName = s.names.back().c_str();
    c.m_nObjectSize = static_cast<int>(sizeof(CCmd3_Not_Available));
    c.m_wSchema = 0xFFFF;
    c.m_pfnCreateObject = &CCmd3_Not_Available::CreateObject;
    c.m_pfnGetBaseClass = &base_class;
    CRuntimeClass::Register(&s.classes.back());
    return CRuntimeClass::FromName(class_name) == &s.classes.back() ? 1 : 0;
}

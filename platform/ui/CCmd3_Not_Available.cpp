/*
 * Keeps the names of commands that cannot run here resolvable: provide registers a runtime class
 * under a missing name, and the objects it creates throw when run. Beside these classes lie a set
 * of marked names and a map to replacement commands, which stands_in and instead consult. All of
 * it sits in one structure behind one mutex.
 */
#include "CCmd3_Not_Available.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CCmd3_Not_Available, CCmd3)

namespace {

struct Stand_Ins {
    std::mutex mutex;
    std::deque<std::string> names;       // stable storage for the class names
    // A deque growing at its end leaves its elements in place, so the registered class pointers
    // and the name pointers inside them stay valid.
    std::deque<CRuntimeClass> classes;
    std::set<std::string> marked;        // classes of their own that are not built
    std::map<std::string, std::string> instead;  // class -> the command that does its work
};

// Built on first use, so it is ready even for calls made during static initialisation.
Stand_Ins& stand_ins() {
    static Stand_Ins s;
    return s;
}

const CRuntimeClass* base_class() { return RUNTIME_CLASS(CCmd3); }

}  // namespace

long CCmd3_Not_Available::DoCmd() {
    // The name comes from the command info, since the object's own runtime class is
    // CCmd3_Not_Available whichever name created it.
    const CKTUI_CmdInfo* info = inq_CmdInfo();
    throw CString(vorn_format("%s: 此版本未提供 (not available in this build)", info->mo_Class.GetString()).c_str());
}

long CCmd3_Not_Available::DoCmd_by_args(char*) { return DoCmd(); }

int CCmd3_Not_Available::provide(const char* class_name) {
    // A name that already resolves is left alone, so a real class is not replaced.
    if (!class_name || !*class_name || CRuntimeClass::FromName(class_name)) return 0;
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.names.emplace_back(class_name);
    // Filled in place: a class object is not copied (its registration stays with it).
    CRuntimeClass& cls = s.classes.emplace_back();
    cls.m_lpszClassName = s.names.back().c_str();
    cls.m_nObjectSize = static_cast<int>(sizeof(CCmd3_Not_Available));
    cls.m_wSchema = 0xFFFF;
    cls.m_pfnCreateObject = &CCmd3_Not_Available::CreateObject;
    cls.m_pfnGetBaseClass = &base_class;
    CRuntimeClass::Register(&cls);
    // Looked up again, so 1 means that the name now leads to this very entry.
    return CRuntimeClass::FromName(class_name) == &s.classes.back() ? 1 : 0;
}

void CCmd3_Not_Available::mark_not_built(const char* class_name) {
    if (!class_name || !*class_name) return;
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.marked.insert(class_name);
}

bool CCmd3_Not_Available::stands_in(const char* class_name) {
    if (!class_name || !*class_name) return false;
    const CRuntimeClass* cls = CRuntimeClass::FromName(class_name);
    if (!cls) return false;
    if (cls->m_pfnCreateObject == &CCmd3_Not_Available::CreateObject) return true;
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.marked.count(cls->m_lpszClassName) != 0;
}

void CCmd3_Not_Available::set_instead(const char* class_name, const char* command) {
    if (!class_name || !*class_name) return;
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A later call replaces the earlier entry; null is stored as empty text, which instead returns
    // for an unknown class too.
    s.instead[class_name] = command ? command : "";
}

std::string CCmd3_Not_Available::instead(const char* class_name) {
    if (!class_name) return {};
    Stand_Ins& s = stand_ins();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.instead.find(class_name);
    return it == s.instead.end() ? std::string() : it->second;
}

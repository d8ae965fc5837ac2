#include "CObject.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*> by_name;
    std::vector<const CRuntimeClass*> in_order;
};

// Created on first use: registrations run from static constructors of
// several libraries in an order nobody controls.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const CRuntimeClassRegistrar vorn_registrar_CObject(&CObject::classCObject);

const CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base) return false;
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
        if (c == base || std::strcmp(c->m_lpszClassName, base->m_lpszClassName) == 0) return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The first library to register a name keeps it.
    if (r.by_name.emplace(cls->m_lpszClassName, cls).second) r.in_order.push_back(cls);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* class_name) {
    if (!class_name) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.by_name.find(class_name);
    return it == r.by_name.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* class_name) {
    const CRuntimeClass* cls = FromName(class_name);
    return cls ? cls->CreateObject() : nullptr;
}

std::vector<const CRuntimeClass*> CRuntimeClass::AllClasses() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.in_order;
}

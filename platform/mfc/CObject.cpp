#include "CObject.h"

#include <atomic>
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

// A class is derived from base when its chain holds base itself or a class
// of base's name: two libraries may each hold a copy of one class. The names
// are compared only when such a copy may exist, that is when base has a
// registered namesake or a class met on the way is not registered (the
// registry would have seen a registered namesake).
static std::atomic_ref<unsigned char> registration(const CRuntimeClass* cls) {
    return std::atomic_ref<unsigned char>(cls->m_registration);
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base) return false;
    bool names_needed = false;
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass()) {
        if (c == base) return true;
        if (registration(c).load(std::memory_order_acquire) == kUnregistered) names_needed = true;
    }
    // Read after the chain: a namesake registered meanwhile has marked base first.
    if (!names_needed && registration(base).load(std::memory_order_acquire) == kRegisteredAlone) return false;
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
        if (std::strcmp(c->m_lpszClassName, base->m_lpszClassName) == 0) return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The first library to register a name keeps it.
    auto [it, added] = r.by_name.emplace(cls->m_lpszClassName, cls);
    if (added) {
        r.in_order.push_back(cls);
        registration(cls).store(kRegisteredAlone, std::memory_order_release);
    } else if (it->second != cls) {
        // The namesakes are marked before the new copy counts as registered.
        registration(it->second).store(kRegisteredWithNamesake, std::memory_order_release);
        registration(cls).store(kRegisteredWithNamesake, std::memory_order_release);
    }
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

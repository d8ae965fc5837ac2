#pragma once
// Run-time classes: every model, command and module class registers itself
// under its class name, can be created from that name, and answers IsKindOf.
// The class name and schema are also what the archive writes for an object.
#include <string>
#include <vector>

#include "afx_types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

    // Registry of every class linked in or loaded with a plug-in. Names are
    // compared exactly, as the archive stores them.
    static const CRuntimeClass* FromName(const char* class_name);
    static CObject* CreateObject(const char* class_name);
    static void Register(const CRuntimeClass* cls);
    static std::vector<const CRuntimeClass*> AllClasses();
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    static const CRuntimeClass* GetThisClass();
    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                            \
public:                                                        \
    static const CRuntimeClass class##class_name;              \
    static const CRuntimeClass* GetThisClass();                \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create_fn)                      \
    const CRuntimeClass class_name::class##class_name = {                                              \
        #class_name, static_cast<int>(sizeof(class_name)), schema, create_fn,                          \
        &base_class_name::GetThisClass};                                                               \
    const CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }         \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; } \
    static const CRuntimeClassRegistrar vorn_registrar_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                         \
    CObject* class_name::CreateObject() { return new class_name; }               \
    VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                    \
    CObject* class_name::CreateObject() { return new class_name; }               \
    VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

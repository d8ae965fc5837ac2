#pragma once
// Run-time classes: every model, command and module class registers itself
// under its class name, can be created from that name, and answers IsKindOf.
// The class name and schema are also what the archive writes for an object.
#include <cstdint>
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

    // Set by Register: whether this class object is known to the registry,
    // and whether another class object (another library's copy of the
    // class) carries the same name. Class tests compare names only where a
    // namesake may exist.
    // Read and written atomically only (std::atomic_ref, in CObject.cpp).
    enum : unsigned char { kUnregistered = 0, kRegisteredAlone = 1, kRegisteredWithNamesake = 2 };
    mutable unsigned char m_registration = kUnregistered;
};

// A number that one writer (an archive, the pointer table) gives an object
// while it writes one file: serial names the writer's run, index the number.
// Reading it replaces a pointer-keyed map, one lookup per object written.
// A copy of an object is a new object: the tag is never copied.
struct CObjectStoreTag {
    uint32_t serial = 0;
    uint32_t index = 0;
    CObjectStoreTag() = default;
    CObjectStoreTag(const CObjectStoreTag&) {}
    CObjectStoreTag& operator=(const CObjectStoreTag&) { return *this; }
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    // The class an archive writes the object under, whose CreateObject makes
    // what its Serialize reads back: the run-time class, unless a class
    // answers its base's run-time class (a record list) and is stored under
    // a class of its own; null when such an object cannot be stored.
    virtual const CRuntimeClass* GetStoredClass() const { return GetRuntimeClass(); }
    virtual bool IsSerializable() const {
        const CRuntimeClass* cls = GetStoredClass();
        return cls && cls->m_wSchema != 0xFFFF;
    }

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    static const CRuntimeClass* GetThisClass();
    static const CRuntimeClass classCObject;

    // Numbers of the archive and of the pointer table writing the object
    // (one writer of each kind at a time for a given object).
    mutable CObjectStoreTag m_archive_tag;
    mutable CObjectStoreTag m_pointer_tag;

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

#pragma once
// dynamic_cast for the objects of long lists, which are mostly of one class
// (a group's members, a span's beams): the run-time class of the last object
// the cast passed is remembered, and the next object of that class is passed
// without a walk of the type hierarchy, whose names are compared as strings
// across the program's libraries. An object answers its own class or, for a
// class that declares none, its nearest base's: either way it is a T when an
// object of that run-time class was. A failed cast is not remembered.
//
//     kind_cast<CKT_Beam_RC> as_rc;
//     for (CObject* o : list) if (CKT_Beam_RC* rc = as_rc(o)) ...
#include "CObject.h"

template <class T>
class kind_cast {
public:
    T* operator()(CObject* object) {
        if (!object) return nullptr;
        const CRuntimeClass* cls = object->GetRuntimeClass();
        if (cls == mp_Passed) return static_cast<T*>(object);
        T* cast = dynamic_cast<T*>(object);
        if (cast) mp_Passed = cls;
        return cast;
    }

private:
    const CRuntimeClass* mp_Passed = nullptr;
};

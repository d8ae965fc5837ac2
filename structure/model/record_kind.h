#pragma once
// A record as a T when it is of class T (or derives from it), else null: the
// records' own class test. Where a model-wide pass asks this some hundred
// thousand times it is much cheaper than a language cast, which across the
// libraries compares the class names.
#include "CRecord.h"

template <class T>
T* kind_of(CRecord* r) {
    return r && r->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(r) : nullptr;
}

#pragma once
// A record as a T when it is of class T (or derives from it), else null: the
// records' own class test. Where a model-wide pass asks this some hundred
// thousand times it is much cheaper than a language cast, which across the
// libraries compares the class names.
#include <type_traits>

#include "CRecord.h"

// Usual, where given, is the class most met where it is asked: a record of
// that very class answers by its own class object at once, without the walk
// up the class chain; the answer is the chain's either way.
template <class T, class Usual = void>
T* kind_of(CRecord* r) {
    if (!r) return nullptr;
    if constexpr (!std::is_void_v<Usual>) {
        static_assert(std::is_base_of_v<T, Usual>);
        if (r->GetRuntimeClass() == RUNTIME_CLASS(Usual)) return static_cast<Usual*>(r);
    }
    return r->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(r) : nullptr;
}

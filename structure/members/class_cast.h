#pragma once
// A cast down the record classes that answers without the run-time type
// walk when the object is of the class most met (Usual: T itself unless
// given; the common case in the member updates: plain polylines,
// rectangular sections, extruded solids, RC columns); otherwise it is a
// dynamic_cast. The answer is the dynamic_cast's.
template <class T, class Usual = T, class From>
T* class_cast(From* from) {
    if (!from) return nullptr;
    if (from->GetRuntimeClass() == RUNTIME_CLASS(Usual)) return static_cast<Usual*>(from);
    return dynamic_cast<T*>(from);
}

#pragma once
// Two values held together (a pair of records a comparison matched, for
// instance).
template <class A, class B>
struct CVORN_T_Object {
    CVORN_T_Object() = default;
    CVORN_T_Object(A a, B b) : mo_A(a), mo_B(b) {}
    bool operator==(const CVORN_T_Object& o) const = default;
    A mo_A{};
    B mo_B{};
};

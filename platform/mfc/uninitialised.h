#pragma once
// A vector whose elements a resize leaves unwritten: large arrays that are
// sized once and then written element by element (made) on the threads
// that find their parts, instead of being zeroed beforehand on one thread;
// an archive's buffer, which each read or write fills. For plain records only
// (copied bytewise, nothing to undo).
#include <memory>
#include <type_traits>
#include <utility>

namespace vorn {

template <class T>
struct Uninitialised : std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    template <class U>
    struct rebind {
        using other = Uninitialised<U>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U>&) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) > 0) ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

}  // namespace vorn

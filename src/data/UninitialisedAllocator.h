// An allocator whose containers leave new elements of plain types
// uninitialised: a picture's result pixels are written by the threads that
// compute them, and zero-filling them first would be a pass over the whole
// picture on one thread.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace halden {

template <class T>
class UninitialisedAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    // Default-initialisation: nothing is written for plain types.
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        std::construct_at(at, std::forward<Args>(args)...);
    }
};

}  // namespace halden

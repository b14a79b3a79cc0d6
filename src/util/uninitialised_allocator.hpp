#ifndef EPOCHRA_UTIL_UNINITIALISED_ALLOCATOR_HPP
#define EPOCHRA_UTIL_UNINITIALISED_ALLOCATOR_HPP

// A standard allocator whose vectors leave new numbers unset: resize(n) on a
// std::vector<double> writes n zeros, which a column about to be filled
// throws away.  A million instants' column is 8 MB; writing the zeros first
// costs a pass over fresh memory as long as the filling itself.  Elements
// given a value (push_back, resize(n, value), copies) are constructed as
// usual; only the value-initialisation of resize(n) and vector(n) is skipped.
// The storage is that of util/column_blocks.hpp, kept for the next column.

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/column_blocks.hpp"

namespace epochra {

template <class T>
struct UninitialisedAllocator {
    using value_type = T;

    UninitialisedAllocator() noexcept = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocate_column_block(count * sizeof(T)));
    }
    void deallocate(T* p, std::size_t count) noexcept {
        release_column_block(p, count * sizeof(T));
    }

    // Default-initialised: a number keeps whatever the memory holds.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T, class U>
bool operator==(const UninitialisedAllocator<T>&, const UninitialisedAllocator<U>&) noexcept {
    return true;
}
template <class T, class U>
bool operator!=(const UninitialisedAllocator<T>&, const UninitialisedAllocator<U>&) noexcept {
    return false;
}

// A column of numbers that are all written before they are read.
template <class T>
using UnsetVector = std::vector<T, UninitialisedAllocator<T>>;

}  // namespace epochra

#endif  // EPOCHRA_UTIL_UNINITIALISED_ALLOCATOR_HPP

#include "util/huge_pages.hpp"

#include <cstdint>

// Transparent huge pages are a Linux feature; elsewhere the advice is not
// given and the pages stay whatever the system makes them (as they do in a
// build with EPOCHRA_PORTABLE_FALLBACKS).
#if defined(__has_include)
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#endif

namespace epochra {

#if defined(MADV_HUGEPAGE) && !defined(EPOCHRA_PORTABLE_FALLBACKS)

void advise_huge_pages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{1} << 21;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t last = (start + bytes) & ~(HUGE_PAGE - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#else

void advise_huge_pages(void*, std::size_t) {}

#endif

}  // namespace epochra

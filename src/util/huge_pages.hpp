#ifndef EPOCHRA_UTIL_HUGE_PAGES_HPP
#define EPOCHRA_UTIL_HUGE_PAGES_HPP

#include <cstddef>

namespace epochra {

// Asks the kernel to back the whole 2 MiB pages inside [data, data + bytes)
// with transparent huge pages, where the system leaves that to madvise.  A
// million instants take 176 MB; on 4 KiB pages, reading one member of each
// (as the array accessors do) misses the TLB every 23 instants, and filling
// them takes 43 000 page faults instead of 90.  Only a hint: nothing changes
// if the kernel declines it, and ranges under 2 MiB are left alone.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_HUGE_PAGES_HPP

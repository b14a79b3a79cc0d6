#ifndef EPOCHRA_UTIL_PREFETCH_HPP
#define EPOCHRA_UTIL_PREFETCH_HPP

// EPOCHRA_PREFETCH(address): a hint to bring the cache line holding address
// in for reading, ahead of its use.  GCC and Clang have a built-in for it; on
// other compilers (and with EPOCHRA_PORTABLE_FALLBACKS) the hint is left out,
// which changes only the speed.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#define EPOCHRA_PREFETCH(address) __builtin_prefetch(address)
#else
#define EPOCHRA_PREFETCH(address) ((void)(address))
#endif

#endif  // EPOCHRA_UTIL_PREFETCH_HPP

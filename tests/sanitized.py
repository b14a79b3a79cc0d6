"""Whether this process runs under AddressSanitizer (`make sanitize` preloads
its runtime into the interpreter); not a test module itself."""


def under_address_sanitizer():
    with open("/proc/self/maps") as f:
        return "libasan" in f.read()

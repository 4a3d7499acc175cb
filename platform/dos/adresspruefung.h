// Whether this build runs under AddressSanitizer. Such a build checks every
// allocation, and at the exit for leaks: what keeps memory in pools of its
// own or ends the process early does neither there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TALVOREX_ADRESSPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVOREX_ADRESSPRUEFUNG 1
#endif
#endif

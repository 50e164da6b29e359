#pragma once

// Under AddressSanitizer the pools of the tree hand their requests to the
// ordinary heap, so that a block used after it was freed is caught.
#if defined(__SANITIZE_ADDRESS__)
#define NAGIBAR_BEZ_BAZENA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAGIBAR_BEZ_BAZENA 1
#endif
#endif

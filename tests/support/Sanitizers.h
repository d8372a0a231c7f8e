#pragma once

// OREWORKS_ASAN is 1 when AddressSanitizer (with its leak checker) is built in. GCC says so with
// __SANITIZE_ADDRESS__; Clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define OREWORKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OREWORKS_ASAN 1
#endif
#endif
#ifndef OREWORKS_ASAN
#define OREWORKS_ASAN 0
#endif

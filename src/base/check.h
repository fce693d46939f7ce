#pragma once

// The one way the program stops at a programming fault: a caller broke a
// rule that no outside input can break (an address outside the image, an
// index outside its table, a value that had to be checked first). Outside
// input never reaches these checks: it is refused with a message where it is
// read. The checks stay on in release builds, because going on with a wrong
// address can put a wrong byte into a radio.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace zr {

/// Prints "program fault (FILE:LINE): " and the printf-style message to
/// stderr and stops the program. Called through ZR_CHECK and ZR_FAULT.
[[noreturn]] inline void programFault(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

[[noreturn]] inline void programFault(const char *file, int line, const char *format, ...)
{
    std::fprintf(stderr, "program fault (%s:%d): ", file, line);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace zr

/// Stops the program with the printf-style message when `condition` is false.
#define ZR_CHECK(condition, ...)                                                                   \
    do {                                                                                           \
        if (!(condition)) [[unlikely]]                                                             \
            ZR_FAULT(__VA_ARGS__);                                                                 \
    } while (false)

/// Stops the program with the printf-style message: for a place that correct
/// callers never reach.
#define ZR_FAULT(...) ::zr::programFault(__FILE__, __LINE__, __VA_ARGS__)

/*
 * Builds the variadic prints and the relative seek on the virtual operations, so each stream type
 * only supplies VPrintf, VPrintfW, Tell and Seek.
 */
#include "core/stream/stream.h"

namespace vanta {

bool vntStream::PrintfW(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = VPrintfW(format, args);
    va_end(args);
    return ok;
}

bool vntStream::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = VPrintf(format, args);
    va_end(args);
    return ok;
}

bool vntStream::Skip(int32_t n) {
    // Summed in 64 bits: position 3 with n -4 gives -1 and is refused.
    const int64_t target = static_cast<int64_t>(Tell()) + n;
    if (target < 0 || target > static_cast<int64_t>(UINT32_MAX)) return false;
    return Seek(static_cast<uint32_t>(target));
}

}  // namespace vanta

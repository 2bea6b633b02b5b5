/*
 * Compares the common prefix with StrNCmp, then breaks a tie by length, folding the result to -1,
 * 0 or 1.
 */
#include "core/memory/map.h"

namespace vanta {

int CompareMapKeys(const char* a, uint32_t aLength, const char* b, uint32_t bLength) {
    uint32_t shorter = aLength < bLength ? aLength : bLength;
    if (shorter != 0) {
        int c = StrNCmp(a, b, shorter);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

}  // namespace vanta

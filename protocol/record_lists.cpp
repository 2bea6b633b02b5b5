/*
 * The counts are compared in order and the first short one ends the check, so one call logs at
 * most one line.
 */
#include "protocol/record_lists.h"

#include "core/fs/client_log.h"

bool ListsCover(int32_t n, std::initializer_list<int32_t> counts, const char* what) {
    for (int32_t count : counts) {
        if (count < n) {
            WriteClientLogF(1, 0, "%s: a list of %d for %d entries; dropped", what, count, n);
            return false;
        }
    }
    return true;
}

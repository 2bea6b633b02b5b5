/*
 * Breaks seconds into days, hours, minutes and seconds by division and remainder.
 */
#include "core/util/time_split.h"

void SplitSeconds(TimeSplit* out, uint32_t seconds) {
    out->days = seconds / 86400;
    out->hours = seconds % 86400 / 3600;
    out->minutes = seconds % 3600 / 60;
    out->seconds = seconds % 60;
}

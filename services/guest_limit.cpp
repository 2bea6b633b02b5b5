/*
 * Keeps the latest guest limit and splits its end time into a local date.
 */
#include "services/guest_limit.h"

#include <ctime>

#include "platform/os/clock.h"

namespace {

GuestIdLimit& Limit() {
    static GuestIdLimit limit;
    return limit;
}

}  // namespace

void SetGuestIdLimit(uint32_t secondsLeft, int32_t limitTime) {
    GuestIdLimit& limit = Limit();
    // Clears the old date first, so none survives a failed conversion.
    limit = GuestIdLimit{};
    limit.secondsLeft = secondsLeft;
    limit.limitTime = limitTime;
    limit.receivedTick = platform::TimeGetTime();
    const std::time_t t = limitTime;
    if (const std::tm* parts = std::localtime(&t)) {
        // tm_year counts from 1900 and tm_mon from 0.
        limit.year = parts->tm_year + 1900;
        limit.month = parts->tm_mon + 1;
        limit.day = parts->tm_mday;
    }
}

const GuestIdLimit& GetGuestIdLimit() { return Limit(); }

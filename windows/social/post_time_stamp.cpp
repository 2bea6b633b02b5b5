#include "windows/social/post_time_stamp.h"

#include <cstdio>

namespace {

struct TimeStampState {
    bool open = false;
    std::u16string text;
};

TimeStampState& State() {
    static TimeStampState state;
    return state;
}

}  // namespace

void CPostTimeStamp::Open(const std::tm& local) {
    char text[80];  // room for any six ints, so the stamp is never cut
    std::snprintf(text, sizeof(text), "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string narrow(text);
    State().text.assign(narrow.begin(), narrow.end());
    State().open = true;
}

void CPostTimeStamp::Close() {
    State().open = false;
    State().text.clear();
}

bool CPostTimeStamp::IsOpen() { return State().open; }

const std::u16string& CPostTimeStamp::Text() { return State().text; }

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "game/chara_screen_places.h"

namespace {

using Sighting = CharaScreenPlaceLog::Sighting;

// A character's place is written once it has kept still for the settle
// time; jitter within the still margin keeps it settled; a move is written
// again once it settles; one that leaves the view is written again when it
// comes back.
TEST(CharaScreenPlaces, ASettledPlaceIsWrittenOnceAndAgainAfterItMoves) {
    CharaScreenPlaceLog log;
    struct Step {
        uint32_t at;
        std::vector<Sighting> seen;
        std::vector<std::string> lines;
    };
    const Step steps[] = {
        {0, {{7, 100, 200}}, {}},
        {400, {{7, 101, 199}}, {}},
        {500, {{7, 102, 200}}, {"chara on screen: 7 100 200"}},
        {900, {{7, 100, 200}}, {}},
        {1000, {{7, 140, 200}, {8, 10, 10}}, {}},
        {1400, {{7, 140, 200}, {8, 10, 10}}, {}},
        {1500, {{7, 141, 201}, {8, 10, 10}}, {"chara on screen: 7 140 200", "chara on screen: 8 10 10"}},
        {1600, {{8, 10, 10}}, {}},
        {1700, {{7, 140, 200}, {8, 10, 10}}, {}},
        {2200, {{7, 140, 200}, {8, 10, 10}}, {"chara on screen: 7 140 200"}},
        {5000, {{7, 140, 200}, {8, 10, 10}}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(log.Observe(step.seen, step.at), step.lines);
    }
}

// A place that keeps moving is never written; the clock's wrap keeps the
// settle time.
TEST(CharaScreenPlaces, AMovingPlaceIsNotWrittenAndTheClockMayWrap) {
    CharaScreenPlaceLog log;
    for (uint32_t t = 0; t < 3000; t += 100) EXPECT_TRUE(log.Observe({{3, static_cast<int32_t>(t / 10), 50}}, t).empty());
    const uint32_t nearWrap = 0xFFFFFF00u;
    EXPECT_TRUE(log.Observe({{4, 1, 1}}, nearWrap).empty());
    EXPECT_EQ(log.Observe({{4, 1, 1}}, nearWrap + 600u), std::vector<std::string>{"chara on screen: 4 1 1"});
}

// The per-frame work runs only for clients the scripts started with the
// switch; the input task's start reads it again.
TEST(CharaScreenPlaces, TheLogFollowsTheEnvironmentSwitchAtTheInputTasksStart) {
    for (const auto& [value, on] : {std::pair<const char*, bool>{nullptr, false}, {"0", false}, {"1", true}}) {
        if (value == nullptr) {
            ::unsetenv(kCharaPlacesSwitch);
        } else {
            ::setenv(kCharaPlacesSwitch, value, 1);
        }
        ResetCharaScreenPlaceLog();
        EXPECT_EQ(CharaScreenPlaceLogOn(), on) << (value == nullptr ? "unset" : value);
    }
    ::unsetenv(kCharaPlacesSwitch);
    ResetCharaScreenPlaceLog();
}

}  // namespace

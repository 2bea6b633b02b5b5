// The runs of clicks: by the time each press was made, its button and place.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/click_counter.h"

namespace {

using platform::ClickCounter;
using platform::Point;

// One press and, in expected, the length of the run the counter must report right after it.
struct Press {
    uint8_t button;
    uint32_t timeMs;
    Point point;
    uint32_t expected;
};

struct ClickRun {
    const char* name;
    std::vector<Press> presses;
};

TEST(ClickCounter, CountsRunsByTheTimeThePressesWereMade) {
    // wrap + 300 overflows to 199, yet the unsigned difference between the two times is still 300,
    // so the run goes on.
    const uint32_t wrap = UINT32_MAX - 100;  // the clock wraps between the presses
    // The rows pin both limits from either side: a pause of 500 ms continues a run and 501 starts
    // anew, 32 pixels on each axis is near enough and 33 is not. Time is measured from the
    // previous press, so the triple click may last 600 ms in all.
    const ClickRun runs[] = {
        {"a double click", {{1, 1000, {10, 10}, 1}, {1, 1080, {10, 10}, 2}}},
        {"a triple click", {{1, 1000, {10, 10}, 1}, {1, 1300, {11, 10}, 2}, {1, 1600, {11, 11}, 3}}},
        {"the pause at its longest", {{1, 1000, {10, 10}, 1}, {1, 1500, {10, 10}, 2}}},
        {"a pause too long", {{1, 1000, {10, 10}, 1}, {1, 1501, {10, 10}, 1}}},
        {"another button", {{1, 1000, {10, 10}, 1}, {3, 1080, {10, 10}, 1}, {3, 1160, {10, 10}, 2}}},
        {"the radius at its widest", {{1, 1000, {10, 10}, 1}, {1, 1080, {42, -22}, 2}}},
        {"a press too far away", {{1, 1000, {10, 10}, 1}, {1, 1080, {43, 10}, 1}, {1, 1160, {43, 43}, 1}}},
        {"across the clock's wrap", {{1, wrap, {5, 5}, 1}, {1, wrap + 300, {5, 5}, 2}}},
        {"a clock that went back", {{1, 1000, {10, 10}, 1}, {1, 900, {10, 10}, 1}}},
    };
    for (const ClickRun& run : runs) {
        // A new counter for each row keeps the last press of one run from counting towards the
        // next.
        ClickCounter counter;
        for (size_t i = 0; i < run.presses.size(); ++i) {
            const Press& p = run.presses[i];
            EXPECT_EQ(counter.Press(p.button, p.timeMs, p.point), p.expected) << run.name << ", press " << i;
        }
    }
}

}  // namespace

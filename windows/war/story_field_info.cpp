/*
 * Works out what the information window shows: the countdown with its colour, and the text, colour
 * and fitted length of gimmick rows. RunStoryInfoFrame is the per-frame step; it stores the
 * countdown in StoryFieldState and then advances the gimmick times, music and effects in
 * StoryUnitState. The row functions change no state and build on their arguments and the text
 * table.
 */
#include "windows/war/story_field_info.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/util/time_split.h"
#include "data/look_soul_tables.h"
#include "game/story_unit_state.h"
#include "windows/war/story_field.h"

namespace {

constexpr char16_t kStoryInfoJoin[] = u"\u3000";

// Widens byte by byte, which is right only for ASCII such as the digits and colon of the
// countdown.
std::u16string StoryInfoAscii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

StoryInfoTime UpdateStoryInfoCountdown(uint32_t now) {
    StoryFieldState& windows = GetStoryFieldState();
    StoryUnitState& state = StoryUnitState::Get();
    StoryInfoTime out;
    // The unsigned difference stays right when the tick counter wraps. The start values are not
    // changed, so repeated calls add no error: 300 seconds set at tick 10000 give 285 at tick
    // 25500, shown as 4:45.
    const auto elapsed = static_cast<int32_t>((now - windows.infoCountdownTick) / 1000);
    out.remaining = std::max(0, windows.infoCountdownTime - elapsed);
    TimeSplit split{};
    SplitSeconds(&split, static_cast<uint32_t>(out.remaining));
    char text[32];
    // Hours are folded into the minutes, so 1 hour, 5 minutes and 9 seconds read 65:09.
    std::snprintf(text, sizeof text, "%u:%02u", split.hours * 60 + split.minutes, split.seconds);
    out.text = StoryInfoAscii(text);
    // The warning follows the time as shown: whole days are not part of it.
    const auto shown = static_cast<int32_t>((split.hours * 60 + split.minutes) * 60 + split.seconds);
    if (shown < kStoryInfoWarningSeconds) {
        // timeWarned makes the music a single event, while the colour is set again on each call.
        // If a gimmick's music has a speaker, the warning still counts as given and its music is
        // not started later from here. An ended field gets neither.
        if (state.timeWarned) {
            if (!state.fieldEnded) out.colour = kStoryInfoWarningColour;
        } else if (!state.fieldEnded) {
            state.timeWarned = true;
            if (state.gimmickBgmSpeaker <= 0) GetStoryFieldWorld().PlayBgm(StoryUnitState::kWarningBgm);
            out.colour = kStoryInfoWarningColour;
        }
    }
    return out;
}

std::u16string StoryInfoRowText(const GimmickRow& row, const GimmickRecord& gimmick) {
    std::u16string text = gimmick.name;
    if (row.flags & 1) {
        text += kStoryInfoJoin;
        text += FillTextArguments(LookupTextF("GAME_STORYFIELDINFO_ADD_MOB"),
                                  {TextArgument::Number(row.countB - row.countA)});
    }
    if (row.flags & 2) {
        text += kStoryInfoJoin;
        text += FillTextArguments(LookupTextF("GAME_STORYFIELDINFO_ADD_TIME"), {TextArgument::Number(row.timeLeft)});
    }
    return text;
}

// The order decides: a section other than 0 ignores the row, a nonzero kind outranks the time
// flag, and the time flag outranks the highlight.
uint32_t StoryInfoRowColour(int32_t section, const GimmickRow& row, const GimmickRecord& gimmick) {
    if (section != 0) return 0xFF0099FF;
    const bool highlight = gimmick.value68 != 0;
    if (row.kind != 0) return highlight ? 0xFFFFFFFF : 0xFFBFBFBF;
    if (row.flags & 2) return 0xFFFF0000;
    return highlight ? 0xFFFFC000 : 0xFF0099FF;
}

std::u16string FitStoryInfoRowText(const std::u16string& text, const GimmickRow& row, const GimmickRecord& gimmick,
                                   int32_t available) {
    // Estimates width in half columns: 1 per ASCII character of the name, 2 per other, and a flat
    // 12 per addition. With 200 available the limit is 38: ten wide characters and one addition
    // make 32 and fit, while two make 44 and cut the text to 18 characters plus the leader.
    int32_t estimate = 0;
    for (const char16_t c : gimmick.name) estimate += c < 0x80 ? 1 : 2;
    if (row.flags & 1) estimate += 12;
    if (row.flags & 2) estimate += 12;
    if (2 * (available / 10 - 1) >= estimate) return text;
    const auto keep = static_cast<size_t>(std::max(0, available / 10 - 2));
    return text.substr(0, std::min(keep, text.size())) + LookupTextF("FONT_3POINT_LEADER");
}

bool RunStoryInfoFrame(uint32_t now) {
    StoryFieldState& windows = GetStoryFieldState();
    const StoryInfoTime time = UpdateStoryInfoCountdown(now);
    windows.infoTimeText = time.text;
    windows.infoTimeColour = time.colour;
    StoryUnitState& state = StoryUnitState::Get();
    // Kept until the end because the music and effect steps must run whether or not a time ticked.
    const bool ticked = state.TickGimmickTimes();
    state.SelectGimmickBgm();
    state.ExpireGimmickEffects();
    return ticked;
}

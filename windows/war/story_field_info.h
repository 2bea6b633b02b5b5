#pragma once
// What the story field information window shows and does every frame,
// decided from the story field state: the countdown text and its colour with
// the five-minute warning, the text and colour of a gimmick row, and the
// frame's work on the state (row timers, gimmick music, expiry of timed
// gimmick effects). Main thread only.
#include <cstdint>
#include <string>

struct GimmickRow;
struct GimmickRecord;

inline constexpr uint32_t kStoryInfoTimeColour = 0xFF86411F;
inline constexpr uint32_t kStoryInfoWarningColour = 0xFFFF0033;
inline constexpr int32_t kStoryInfoWarningSeconds = 5 * 60;

// The countdown: remaining seconds from the window's base (at least 0),
// shown as "minutes:seconds" (hours folded into the minutes, days dropped).
struct StoryInfoTime {
    int32_t remaining = 0;
    std::u16string text;
    uint32_t colour = kStoryInfoTimeColour;
};
// With less than five minutes left the time turns to the warning colour
// (not after the field ended); the first time, the warning music plays
// unless a gimmick's music holds.
StoryInfoTime UpdateStoryInfoCountdown(uint32_t now);

// A listed row's text: the gimmick's name, then the monsters left and the
// time left when the row shows them.
std::u16string StoryInfoRowText(const GimmickRow& row, const GimmickRecord& gimmick);
// A row's colour: the first section marks timed (red) and highlighted rows.
uint32_t StoryInfoRowColour(int32_t section, const GimmickRow& row, const GimmickRecord& gimmick);

// A row's text fitted to the width left for it: the length is estimated
// from the name (a character beyond ASCII counting two) plus 12 for each
// appended count or time; when (available / 10 - 1) is less than half of
// that, the text is cut to (available / 10 - 2) characters (none when the
// width is too small) and ends with the leader text.
std::u16string FitStoryInfoRowText(const std::u16string& text, const GimmickRow& row, const GimmickRecord& gimmick,
                                   int32_t available);

// The frame's work while the window is open: the countdown, the row timers
// (true when a row's time changed), the gimmick music and the expiry of
// timed effects.
bool RunStoryInfoFrame(uint32_t now);

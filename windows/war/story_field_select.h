#pragma once
// What the story field window shows of a field, decided from its record of
// "storyfield_capture.csv" (`StoryCaptureRecord`): the ten detail lines with
// their colours (the conditions never use line 4 for the date or the net-cafe
// line), the fields listed for a kind and category (or the one field the
// server asked to offer), the categories of a kind. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StoryCaptureRecord;

inline constexpr uint32_t kStoryFieldCondColour = 0xFF86411F;
inline constexpr uint32_t kStoryFieldWarnColour = 0xFFFF0033;
inline constexpr uint32_t kStoryFieldOpenColour = 0xFFFFFFFF;
inline constexpr uint32_t kStoryFieldClosedColour = 0xFF505050;

struct StoryFieldLine {
    std::u16string text;
    uint32_t colour = kStoryFieldCondColour;
};
// Lines 0..9: subtitle, time, description, the conditions from line 3 on,
// the entry cost on lines 8 (and 9: the needed item's name).
std::array<StoryFieldLine, 10> StoryFieldDetailLines(const StoryCaptureRecord& field);

// The fields of the kind and category in ascending id (the scan stops at the
// first field of the kind with a negative category), or only the pending
// field when one is given (none when its record is missing).
std::vector<const StoryCaptureRecord*> StoryFieldsListed(int32_t kind, int32_t category, int32_t pendingFieldId);

// The categories of a kind with their names, by category number.
struct StoryFieldCategory {
    int32_t category = 0;
    std::u16string name;
};
std::vector<StoryFieldCategory> StoryFieldCategories(int32_t kind);

// "$R" marks a line break.
std::u16string StoryFieldBreaks(const std::u16string& text);

// The record's fields as the story field window reads them.
inline constexpr int32_t kStoryFieldUnits = 3;
int32_t StoryFieldUnitId(const StoryCaptureRecord& field, int32_t unit);
int32_t StoryFieldRewardId(const StoryCaptureRecord& field, int32_t n);

#pragma once
// Client-wide display names built once from the text table: jobs, races,
// character-creation comments, item rise states and the main-menu tooltips.
// The tables hold pointers into the text table, so they are built after it
// is loaded and built again after any reload.
#include <cstdint>
#include <string>

// Job id of the DEM job.
constexpr int32_t kJobDem = -100;

void BuildJobNameTable();

// Null for an id the job table lacks (and for every id before the build).
const char16_t* GetJobName(int32_t jobId);
// race 0..3; null outside.
const char16_t* GetRaceName(int32_t race);
// race 0..3, index 0..8; null when either is out of range.
const char16_t* GetCharMakeComment(int32_t race, int32_t index);
// index 0..7; null otherwise.
const char16_t* GetItemRiseStatusText(int32_t index);
// The main-menu tooltip of a control id, null when the id has none.
const char16_t* GetMainTipText(int32_t controlId);
// The key test of the tip table's search: 0 when the id equals the record's
// first 32-bit field, 1 otherwise.
int32_t CompareTipTableKey(int32_t key, const int32_t* entry);
// The hair colour's display text, empty for a colour without a name.
std::u16string GetHairColorName(uint8_t sex, uint8_t colour);

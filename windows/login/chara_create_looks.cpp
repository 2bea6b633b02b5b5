/*
 * Turns the choice indexes of the creation dialog into look codes and outfits, and keeps the
 * ready-made samples read from comma-separated text. The code lookups are plain functions over
 * constant tables that answer 0 or an empty outfit for input they do not cover. The sample table
 * is a flat array addressed through RecordIndex; Load clears it before filling it, and Get clamps
 * its arguments so that it has a record to return for any input.
 */
#include "windows/login/chara_create_looks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/csv/csv_parser.h"

namespace {

// Indexed by the dialog's choice, so the order here is the order in which the arrows step through
// the styles: choice 0 is code 7 here and code 14 in the female table.
constexpr int32_t kMaleHair[kCreateHairs] = {7, 4, 0, 2, 5, 8, 1, 6, 3};
constexpr int32_t kFemaleHair[kCreateHairs] = {14, 0, 7, 1, 9, 2, 3, 4, 8};
constexpr PreviewLook kPreviewLooks[2][3] = {
    {{0, 0, 0, 0, 2, 0}, {1, 0, 0, 0, 2, 0}, {2, 0, 0, 0, 2, 0}},
    {{0, 0, 1, 0, 2, 0}, {1, 0, 1, 0, 2, 0}, {2, 0, 1, 0, 2, 0}},
};
constexpr std::array<int32_t, kCreateOutfitSlots> kRaceOutfits[3] = {
    {60156400, 50240500, 50240600, 0, 0},
    {60156401, 50240501, 50240600, 0, 0},
    {60156402, 50240502, 50240600, 0, 0},
};
constexpr std::array<int32_t, kCreateOutfitSlots> kDemOutfits[2] = {
    {50000900, 50068500, 50060300, 50111700, 0},
    {50000950, 50068550, 50060350, 50111700, 0},
};
constexpr int32_t kSampleColumns = 32;

// The leading integer of a column (0 when it starts with no number),
// saturated to 32 bits.
int32_t ColumnInt(const char* text) {
    // On overflow strtoll returns the nearest limit of long long, so the clamp below still gives
    // the right end of the 32-bit range.
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// Does no range check, so callers must check or clamp first. Race 3, sex 1, sample 2 gives 18 + 3
// + 2 = 23, the last of the 24 records.
size_t RecordIndex(int32_t race, int32_t sex, int32_t sample) {
    return static_cast<size_t>(race * 2 * kCreateSamples + sex * kCreateSamples + sample);
}

}  // namespace

int32_t GetFaceCode(int32_t i) {
    if (i < 0 || i >= kCreateFaces) return 0;
    if (i < 5) return i;
    // The offsets skip the gaps between the code ranges: choice 7 gives 12, choice 12 gives 22 and
    // choice 17 gives 102.
    if (i < 10) return i + 5;
    if (i < 15) return i + 10;
    return i + 85;
}

int32_t GetHairCode(int32_t sex, int32_t i) {
    if (i < 0 || i >= kCreateHairs) return 0;
    if (sex == 0) return kMaleHair[i];
    if (sex == 1) return kFemaleHair[i];
    return 0;
}

int32_t GetHairColorCode(int32_t race, int32_t c) {
    if (race < 0 || race >= kCreateRaces || c < 0 || c >= kCreateHairColours) return 0;
    // Race 2 with choice 1 gives 50 + 20 + 1 = 71.
    return 50 + 10 * race + c;
}

PreviewLook GetPreviewLook(int32_t set, int32_t k) {
    return kPreviewLooks[std::clamp(set, 0, 1)][std::clamp(k, 0, 2)];
}

// For races 0 to 2 the outfit depends on the race alone. Race 3 has one per sex, but none on page
// 1.
std::array<int32_t, kCreateOutfitSlots> GetStarterOutfit(int32_t page, int32_t race, int32_t sex) {
    if (race >= 0 && race <= 2) return kRaceOutfits[race];
    if (race == 3 && page != 1 && (sex == 0 || sex == 1)) return kDemOutfits[sex];
    return {};
}

CharaSampleTable::CharaSampleTable() { Reset(); }

void CharaSampleTable::Reset() {
    for (int32_t race = 0; race < kCreateRaces; ++race) {
        for (int32_t sex = 0; sex < 2; ++sex) {
            for (int32_t n = 0; n < kCreateSamples; ++n) {
                CharaSampleRecord& r = records_[RecordIndex(race, sex, n)];
                // Assigning a fresh record also empties the graphics list, so nothing from an
                // earlier Load remains.
                r = CharaSampleRecord{};
                r.race = race;
                r.sex = sex;
            }
        }
    }
}

void CharaSampleTable::Load(std::string_view text) {
    // Comes before the early return, so empty or unreadable text leaves cleared records, not the
    // old ones.
    Reset();
    CCSVParser parser;
    if (text.empty() || !parser.LoadText(text.data(), text.size())) return;
    parser.ReserveColumns(kSampleColumns);
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        if (!parser.SplitRow(row, true, ',')) continue;
        const int32_t sample = ColumnInt(parser.GetColumn(0));
        const int32_t race = ColumnInt(parser.GetColumn(1));
        const int32_t sex = ColumnInt(parser.GetColumn(2));
        if (sample < 0 || sample >= kCreateSamples || race < 0 || race >= kCreateRaces || sex < 0 || sex > 1) {
            continue;
        }
        CharaSampleRecord& r = records_[RecordIndex(race, sex, sample)];
        r.face = ColumnInt(parser.GetColumn(3));
        r.hair = ColumnInt(parser.GetColumn(4));
        r.hair2 = ColumnInt(parser.GetColumn(5));
        r.hairColor = ColumnInt(parser.GetColumn(6));
        r.hairColor2 = ColumnInt(parser.GetColumn(7));
        for (int32_t k = 8; k < 8 + kMaxGraphics && k < parser.ColumnCount(); ++k) {
            const int32_t id = ColumnInt(parser.GetColumn(k));
            if (id <= 0) break;
            // Rows for the same record share one list, so the cap must be tested on the list and
            // not only on the columns of this row.
            if (r.graphics.size() >= static_cast<size_t>(kMaxGraphics)) break;
            r.graphics.push_back(id);
        }
    }
}

// The reference points into the table, so its contents change with the next Load or Reset.
const CharaSampleRecord& CharaSampleTable::Get(int32_t race, int32_t sex, int32_t sample) const {
    return records_[RecordIndex(std::clamp(race, 0, kCreateRaces - 1), std::clamp(sex, 0, 1),
                                std::clamp(sample, 0, kCreateSamples - 1))];
}

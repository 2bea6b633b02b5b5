#pragma once
// The creation screen's looks: how the dialog's choice indexes become look
// codes, the two sets of looks the race page shows, the starter outfits and
// the ready-made sample looks of "sample_chara.csv".
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr int32_t kCreateRaces = 4;
constexpr int32_t kCreateFaces = 20;
constexpr int32_t kCreateHairs = 9;
constexpr int32_t kCreateHairColours = 3;
constexpr int32_t kCreateSamples = 3;
constexpr int32_t kCreateOutfitSlots = 5;

// Face code of choice 0..19: 0-4, 10-14, 20-24, 100-104; 0 outside.
int32_t GetFaceCode(int32_t choice);
// Hair code of choice 0..8 for sex 0 or 1; 0 for anything else.
int32_t GetHairCode(int32_t sex, int32_t choice);
// Hair colour code: 50, 60, 70 or 80 by race, plus the choice 0..2; 0 outside.
int32_t GetHairColorCode(int32_t race, int32_t choice);

struct PreviewLook {
    int32_t race, form, sex, face, hair, colour;  // face, hair and colour are choices
};
// Look k (0..2) of set 0 (male) or 1 (female).
PreviewLook GetPreviewLook(int32_t set, int32_t k);

// The item ids a figure of that look wears on the page; empty slots 0.
std::array<int32_t, kCreateOutfitSlots> GetStarterOutfit(int32_t page, int32_t race, int32_t sex);

struct CharaSampleRecord {
    int32_t race = 0, sex = 0;
    int32_t face = 0, hair = 0, hair2 = 0, hairColor = 0, hairColor2 = 0;
    std::vector<int32_t> graphics;
};

class CharaSampleTable {
public:
    CharaSampleTable();
    // Resets the 24 records, then reads the rows of the text (comma-separated:
    // sample, race, sex, face, hair, second hair, colour, second colour, then
    // graphic ids up to the first one of 0 or less). Rows out of range are
    // skipped; a later row for the same record replaces the codes and adds
    // to its graphics.
    void Load(std::string_view text);
    void Reset();
    // The record of race, sex and sample, each clamped into its range.
    const CharaSampleRecord& Get(int32_t race, int32_t sex, int32_t sample) const;

    static constexpr size_t kRecords = kCreateRaces * 2 * kCreateSamples;
    // A row lists at most this many graphic ids.
    static constexpr int32_t kMaxGraphics = 64;

private:
    std::array<CharaSampleRecord, kRecords> records_;
};

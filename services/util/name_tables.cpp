/*
 * Resolves fixed lists of text keys into arrays of string pointers once, so that the getters only
 * search or index them. BuildJobNameTable fills all the arrays, not just the jobs, and the getters
 * return null from an array that is still unfilled. Hair colours and the DEM job bypass the arrays
 * and are looked up on each call. Each array shares its order with the key or id list beside it,
 * so the two must change together.
 */
#include "services/util/name_tables.h"

#include <cstdio>

#include "core/text/text_table.h"

namespace {

struct IdText {
    int32_t id;
    const char* key;
};

// The row number, not the id, links a key to its slot in NameTables::jobs, so rows may be in any
// order as long as the table is built from this same list.
constexpr IdText kJobKeys[] = {
    {0, "GAME_JOB_NOVICE"},          {120, "GAME_JOB_JOKER"},         {1, "GAME_JOB_SWORDMAN"},
    {3, "GAME_JOB_BLADEMASTER"},     {5, "GAME_JOB_BOUNTYHUNTER"},    {7, "GAME_JOB_GLADIATOR"},
    {11, "GAME_JOB_FENCER"},         {13, "GAME_JOB_KNIGHT"},         {15, "GAME_JOB_DARKSTALKER"},
    {17, "GAME_JOB_GUARDIAN"},       {21, "GAME_JOB_SCOUT"},          {23, "GAME_JOB_ASSASSIN"},
    {25, "GAME_JOB_COMMAND"},        {27, "GAME_JOB_ERASER"},         {31, "GAME_JOB_ARCHER"},
    {33, "GAME_JOB_STRIKER"},        {35, "GAME_JOB_GUNNER"},         {37, "GAME_JOB_HAWKEYE"},
    {41, "GAME_JOB_WIZARD"},         {43, "GAME_JOB_SORCERER"},       {45, "GAME_JOB_SAGE"},
    {47, "GAME_JOB_FORCEMASTER"},    {51, "GAME_JOB_SHAMAN"},         {53, "GAME_JOB_ELEMENTER"},
    {55, "GAME_JOB_ENCHANTER"},      {57, "GAME_JOB_ASTRALIST"},      {61, "GAME_JOB_VATES"},
    {63, "GAME_JOB_DRUID"},          {65, "GAME_JOB_BARD"},           {67, "GAME_JOB_CARDINAL"},
    {71, "GAME_JOB_WARLOCK"},        {73, "GAME_JOB_CABALIST"},       {75, "GAME_JOB_NECROMANCER"},
    {77, "GAME_JOB_SOULTAKER"},      {81, "GAME_JOB_TATARABE"},       {83, "GAME_JOB_BLACKSMITH"},
    {85, "GAME_JOB_MACHINERY"},      {87, "GAME_JOB_MAESTRO"},        {91, "GAME_JOB_FARMASIST"},
    {93, "GAME_JOB_ALCHEMIST"},      {95, "GAME_JOB_MARIONEST"},      {97, "GAME_JOB_HARVEST"},
    {101, "GAME_JOB_RANGER"},        {103, "GAME_JOB_EXPLORER"},      {105, "GAME_JOB_TREASUREHUNTER"},
    {107, "GAME_JOB_STRIDER"},       {111, "GAME_JOB_MERCHANT"},      {113, "GAME_JOB_TRADER"},
    {115, "GAME_JOB_GAMBLER"},       {117, "GAME_JOB_ROYALDEALER"},
};
constexpr int kJobCount = sizeof(kJobKeys) / sizeof(kJobKeys[0]);
// Twelve lines of four variants plus the novice and the joker make 50, so a dropped or doubled row
// stops the build.
static_assert(kJobCount == 50);

constexpr const char* kRaceKeys[] = {"GAME_RACE_HUMAN", "GAME_RACE_ANGEL", "GAME_RACE_DEVIL", "GAME_RACE_DEM"};
// Indexed by race in the same order as kRaceKeys; the %d takes the comment index 0 to 8.
constexpr const char* kCommentFormats[] = {"GAME_CHRMAKE_HUMAN_COMMENT_%d", "GAME_CHRMAKE_ANGEL_COMMENT_%d",
                                           "GAME_CHRMAKE_DEVIL_COMMENT_%d", "GAME_CHRMAKE_DEM_COMMENT_%d"};
constexpr int kRaces = 4;
constexpr int kCommentsPerRace = 9;
constexpr int kRiseStates = 8;
// The position of a control id is the number in its text key: 65 stands third, so its tooltip is
// GAME_MAIN_TIP_2. Inserting an id in the middle would shift the texts of all ids after it.
constexpr int32_t kMainTipIds[] = {61,  62,  65,   63,   64,   380,  381,  382,  66,  182, 183,  137, 33,  34, 35,
                                   36,  37,  38,   6106, 6107, 7500, 7501, 7502, 115, 39,  7650, 456, 457, 40};
constexpr int kMainTipCount = sizeof(kMainTipIds) / sizeof(kMainTipIds[0]);
static_assert(kMainTipCount == 29);

// Holds borrowed pointers and frees none of them. Entries are null until the build, which is why a
// getter can return null for a valid index.
struct NameTables {
    bool built = false;
    const char16_t* jobs[kJobCount] = {};
    const char16_t* races[kRaces] = {};
    const char16_t* tips[kMainTipCount] = {};
    const char16_t* comments[kRaces][kCommentsPerRace] = {};
    const char16_t* riseStates[kRiseStates] = {};
};

NameTables& Tables() {
    static NameTables tables;
    return tables;
}

// Hair colours named by their two-digit number.
bool HasNumberedHairColour(int colour) {
    return (colour >= 1 && colour <= 12) || (colour >= 18 && colour <= 30) || (colour >= 50 && colour <= 52) ||
           (colour >= 60 && colour <= 62) || (colour >= 80 && colour <= 82);
}

}  // namespace

void BuildJobNameTable() {
    NameTables& t = Tables();
    // Stores the pointer of the looked-up string, not a copy, so that string has to stay in place
    // for as long as the table is used.
    for (int i = 0; i < kJobCount; ++i) t.jobs[i] = LookupTextF("%s", kJobKeys[i].key).c_str();
    for (int i = 0; i < kRaces; ++i) t.races[i] = LookupTextF("%s", kRaceKeys[i]).c_str();
    for (int i = 0; i < kMainTipCount; ++i) t.tips[i] = LookupTextF("GAME_MAIN_TIP_%d", i).c_str();
    for (int race = 0; race < kRaces; ++race) {
        for (int i = 0; i < kCommentsPerRace; ++i) {
            // The longest key, for the human race, takes 28 characters and the NUL, so it fits
            // well within 64.
            char key[64];
            std::snprintf(key, sizeof key, kCommentFormats[race], i);
            t.comments[race][i] = LookupTextF("%s", key).c_str();
        }
    }
    for (int i = 0; i < kRiseStates; ++i) t.riseStates[i] = LookupTextF("GAME_ITEM_RISE_STATUS_%d", i).c_str();
    t.built = true;
}

const char16_t* GetJobName(int32_t jobId) {
    // The DEM id has no row in kJobKeys, so it is answered before the search, which would
    // otherwise end in null.
    if (jobId == kJobDem) return LookupTextF("GAME_JOB_DEM").c_str();
    for (int i = 0; i < kJobCount; ++i) {
        if (kJobKeys[i].id == jobId) return Tables().jobs[i];
    }
    // Ids without a row end here, for example the joint job 42, while 41 finds the wizard's row.
    return nullptr;
}

const char16_t* GetRaceName(int32_t race) { return race >= 0 && race < kRaces ? Tables().races[race] : nullptr; }

const char16_t* GetCharMakeComment(int32_t race, int32_t index) {
    if (race < 0 || race >= kRaces || index < 0 || index >= kCommentsPerRace) return nullptr;
    return Tables().comments[race][index];
}

const char16_t* GetItemRiseStatusText(int32_t index) {
    return index >= 0 && index < kRiseStates ? Tables().riseStates[index] : nullptr;
}

// Returns 0 for a match, as comparison callbacks do; a null entry counts as no match.
int32_t CompareTipTableKey(int32_t key, const int32_t* entry) { return entry && *entry == key ? 0 : 1; }

const char16_t* GetMainTipText(int32_t controlId) {
    for (int i = 0; i < kMainTipCount; ++i) {
        // The search runs over ids but the result comes from the parallel tips array at the same
        // position.
        if (CompareTipTableKey(controlId, &kMainTipIds[i]) == 0) return Tables().tips[i];
    }
    return nullptr;
}

std::u16string GetHairColorName(uint8_t sex, uint8_t colour) {
    // Pads to two digits, so colour 7 reads GAME_CHRMAKE_HAIRCL_07.
    if (HasNumberedHairColour(colour)) return LookupTextF("GAME_CHRMAKE_HAIRCL_%02d", colour);
    // Sex 0 picks the M key and any other value the F key: colour 71 with sex 1 reads
    // GAME_CHRMAKE_HAIRCL_71F.
    if (colour >= 70 && colour <= 72) return LookupTextF("GAME_CHRMAKE_HAIRCL_%d%c", colour, sex == 0 ? 'M' : 'F');
    return std::u16string();
}

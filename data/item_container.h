#pragma once
// The item master table: one record per item id from the item csv files,
// with the lock, seed and rental files adding flags to it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum ItemFlag : uint32_t {
    kItemFlagEvent = 0x1,
    kItemFlagRecipeNeedsLearning = 0x2,
    kItemFlagStackable = 0x4,
    kItemFlagDyeable = 0x8,
    kItemFlagBothHands = 0x10,
    kItemFlagUsedUp = 0x20,
    kItemFlagLocked = 0x40,
    kItemFlagSeed = 0x80,
    kItemFlagRental = 0x100,
    kItemFlagFusionTrade = 0x200,
};

struct ItemMasterRecord {
    static constexpr size_t kNameChars = 36;
    int32_t id = 0;
    int32_t modelNo = 0;
    int32_t pictureNo = 0;
    std::u16string name;  // at most 36 characters
    std::u16string description;
    int16_t kind = 0;
    int32_t displayNo[6] = {};
    int32_t price = 0;
    int16_t weight = 0;
    int16_t volume = 0;
    int16_t value9 = 0;
    int32_t repairItemId = 0;
    int16_t carryWeight = 0;
    uint32_t itemFlags = 0;
    uint8_t previewColour = 0;
    int16_t maxDurability = 0;
    int16_t jointJobNo = 0;
    int16_t value23 = 0;
    int32_t value25 = 0;
    int16_t useEffectNo = 0;
    int16_t value27 = 0;
    int16_t useSkillNo = 0;
    int16_t passiveSkillNo = 0;
    int16_t skillNo3 = 0;
    int16_t skillNo4 = 0;
    uint8_t targetType = 0;
    uint8_t areaShape = 0;
    int8_t range = 0;
    uint8_t value35 = 0;
    uint8_t value36 = 0;
    int16_t value37[3] = {};  // the first: the rise values' percent flag (RisePercentFlag)
    int16_t baseStatus[8] = {};
    int16_t rise[6] = {};
    int16_t status[21] = {};
    int16_t elementAttr[7] = {};
    int8_t statusChange[9] = {};
    uint32_t raceMask = 0;
    uint32_t sexMask = 0;
    int8_t equipLevel = 0;
    int16_t equipParam[8] = {};
    uint32_t jobMask0 = 0;
    uint32_t jobMask1 = 0;
    uint32_t jobMask2 = 0;
    uint32_t jobMask3 = 0;
    uint32_t flags2 = 0;
    uint32_t assignMask = 0;
    int32_t value167 = 0;
    int32_t partnerNo = 0;
    int32_t shopIconMark = 0;
    uint8_t value24 = 0;
    int32_t talewindKind = 0;
    int32_t nameSearchable = 0;
    int32_t seedGrowth = 0;
    int32_t seedModelNo[3] = {};
    int32_t recyclePoint = 0;

    // Non-zero when the rise values of the item read as percentages
    // (column 37).
    int16_t RisePercentFlag() const { return value37[0]; }
};

class CItemContainer {
public:
    static constexpr int32_t kUnknownPicture = 10000000;
    // One item csv file; rows with id 0 are skipped, a later row of an id
    // replaces the whole record.
    bool Load(const char* text, size_t size, uint32_t codePage);
    // "item_setlockflag.csv", "fcastle_seed.csv", "item_rental.csv": each
    // row changes the record of its id; an id the master lacks gets a copy
    // of the default row with the change (the default row stays as it is).
    bool LoadLockFlags(const char* text, size_t size);
    bool LoadSeedInfo(const char* text, size_t size);
    bool LoadRentalFlags(const char* text, size_t size);

    // The record; for an absent id the shared default row ("unknown item")
    // above 0, null otherwise (a stored id of 0 or less is found).
    const ItemMasterRecord* Find(int32_t id) const;
    // The first record in ascending id whose name equals the text, ignoring
    // the case of ASCII letters.
    const ItemMasterRecord* FindByName(const std::u16string& name) const;
    // Fills the result list with the ids whose name contains the text (only
    // searchable items unless all is set); answers 0.
    int32_t SearchByName(const std::u16string& text, bool all);
    const std::vector<int32_t>& SearchResult() const { return searchResult_; }
    // 0 unknown, 1 weapon, 2 armour, 3 consumable, 4 other.
    int32_t GetItemClass(int32_t id) const;
    static const ItemMasterRecord& DefaultRecord();
    static CItemContainer& Instance();

private:
    template <typename Change>
    bool LoadColumnFile(const char* file, const char* text, size_t size, Change change);

    std::map<int32_t, ItemMasterRecord> rows_;
    std::vector<int32_t> searchResult_;
};

// The weapon type of an item kind: 34 'EXGUN', 33 'EXSWORD', else kind - 92.
int32_t GetWeaponTypeOfKind(int32_t kind);
// Index of an item kind name, -1 when it is none of the 131 names.
int32_t ItemKindOfName(const std::u16string& name);

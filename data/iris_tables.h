#pragma once
// Iris cards: the cards, ability vectors, card combinations, lottery tabs
// and blanks, and the quick-setting presets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct IrisCardRecord {
    static constexpr size_t kNameChars = 32;
    int32_t id = 0;
    int32_t pictureNo = 0;
    int32_t frameArg = 0;
    std::u16string name;  // at most 32 characters
    int32_t cardKind = 0;  // 0 'ACTIVE', 1 'SUPPORT'
    std::u16string cardNumber;
    std::u16string cardSeries;
    int32_t cardSeriesNo = 0;
    int32_t cardSerialNo = 0;
    int32_t rarity = 0;
    int32_t value9 = 0;
    int32_t assembleResultId = 0;
    int32_t cardLevel = 0;
    uint32_t setPosition = 0;
    int16_t elementAttr[7] = {};  // 0..255
    int32_t abilityId[3] = {};
    int32_t abilityValue[3] = {};
    std::u16string text1, text2, text3;
    int32_t holderPage = 0;
    int32_t holderSlot = 0;
    uint8_t flag[3] = {};
};

class CIrisCardContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The card; for an absent id the shared default row above 0, else null.
    const IrisCardRecord* Find(int32_t id) const;
    const IrisCardRecord* FindByPair(int32_t page, int32_t slot) const;
    // Largest holder page of the first holder (1..999), at least 1.
    int32_t GetPageCount() const;
    // Largest page of the second holder (1001..1999) minus 1000, at least 1.
    int32_t GetSecondPageCount() const;
    static const IrisCardRecord& DefaultRecord();
    static CIrisCardContainer& Instance();

private:
    std::map<int32_t, IrisCardRecord> rows_;
};

struct AbilityVectorRow {
    int32_t id = 0;
    std::u16string name;
    int32_t effectKind[10] = {};
    int32_t effectValue[10] = {};
};

class CAbilityVectorContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const AbilityVectorRow* Find(int32_t id) const;
    // The first row in ascending id whose name equals the text, ignoring the
    // case of ASCII letters.
    const AbilityVectorRow* FindByName(const std::u16string& name) const;
    static CAbilityVectorContainer& Instance();

private:
    std::map<int32_t, AbilityVectorRow> rows_;
};

struct CombinationRow {
    int32_t id = -1;
    std::u16string name;
    int32_t cardId[4] = {};
    std::u16string text;
    int32_t effectKind = -1;
    int32_t effectValue = -1;
    int32_t cardCount = -1;
    uint32_t slotMask = 0;
};

class CCombinationContainer {
public:
    // The card table is read for the cards' set positions.
    explicit CCombinationContainer(const CIrisCardContainer& cards = CIrisCardContainer::Instance()) : cards_(cards) {}
    bool Load(const char* text, size_t size, uint32_t codePage);
    const CombinationRow* Find(int32_t id) const;
    bool HasCardInMask(int32_t cardId, uint32_t mask) const;
    // The ids of the combinations of the card whose mask shares a bit with
    // mask and that need at most freeSlots cards.
    const std::vector<int32_t>& ListByCard(int32_t cardId, uint32_t mask, int32_t freeSlots);
    static CCombinationContainer& Instance();

private:
    const CIrisCardContainer& cards_;
    std::vector<CombinationRow> rows_;
    std::vector<int32_t> result_;
};

struct GachaTabRow {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t page = 0;
    std::u16string name;
    std::vector<int32_t> values;
};

class CIrisGachaContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // Kind 0 or 1.
    const GachaTabRow* Find(int32_t kind, int32_t id) const;
    // The packs of a kind (0 or 1) in ascending id; empty for another kind.
    const std::map<int32_t, GachaTabRow>& Tabs(int32_t kind) const;
    static CIrisGachaContainer& Instance();

private:
    std::map<int32_t, GachaTabRow> tabs_[2];
};

struct GachaBlankRow {
    int32_t itemId = 0;
    int32_t value = 0;
    std::u16string text;
};

class CIrisGachaBlankContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const std::vector<GachaBlankRow>& Rows() const { return rows_; }
    static CIrisGachaBlankContainer& Instance();

private:
    std::vector<GachaBlankRow> rows_;
};

struct SimpleSetRow {
    int32_t id = -1;
    std::u16string group;
    std::u16string label;
    int32_t effectKind[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::u16string effectName[10];
};

class CSmpleSetInfoContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const SimpleSetRow* FindByLabel(const std::u16string& label) const;
    // The labels of the group at the index (0 or less: the first group); an
    // index past the last group lists nothing.
    const std::vector<std::u16string>& ListGroup(int32_t index);
    const std::vector<std::u16string>& Groups() const { return groups_; }
    static CSmpleSetInfoContainer& Instance();

private:
    std::vector<SimpleSetRow> rows_;
    std::vector<std::u16string> groups_;
    std::vector<std::u16string> result_;
};

// Index of a status effect name (0..264), -1 for "NONE" or an unknown name.
int32_t StatusEffectKindOfName(const std::u16string& name);
// The name of a status effect index; empty outside 0..264.
std::u16string StatusEffectKindName(int32_t kind);
// Index of a combination effect name (0..32), -1 otherwise.
int32_t CombinationEffectKindOfName(const std::u16string& name);

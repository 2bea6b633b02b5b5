#pragma once
// What the item detail window writes about an item: the display snapshot of
// the item (an owned or inspected instance, or the master record alone) and
// the ordered information lines, each with its tab bits, label, value and
// difference texts and colours. The builder reads the world only through a
// context (tables, texts, the own player), so tests and the fuzz target can
// feed it anything. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/util/item_record.h"

struct ChipRecord;
struct ItemMasterRecord;
struct PetEquipEntry;
struct PetFoodEntry;
struct PetRobotLimitRecord;
struct PetTableRow;

namespace item_detail {

// Tab bits of a line (tab kinds 0..4).
constexpr uint32_t kBasic = 1;
constexpr uint32_t kParams = 2;
constexpr uint32_t kCards = 4;
constexpr uint32_t kChip = 8;
constexpr uint32_t kLook = 16;

constexpr uint32_t kTextBrown = 0xFF86411F;
constexpr uint32_t kLabelSilver = 0xFFC0C0C0;
constexpr uint32_t kWarningRed = 0xFFFF0033;
constexpr uint32_t kChangedBlue = 0xFF0099FF;
constexpr uint32_t kChangedLabel = 0xFF0F285A;
constexpr uint32_t kDifferenceUp = 0xFF539BFF;
constexpr uint32_t kDifferenceDown = 0xFFFF3C64;
constexpr uint32_t kPartnerGrown = 0xFFFF6600;
constexpr uint32_t kPartnerCapped = 0xFF007E00;

// Field sizes in characters.
constexpr size_t kLabelChars = 34;
constexpr size_t kValueChars = 48;
constexpr size_t kRowChars = 64;

constexpr int32_t kValueCount = 42;  // basic 0..7, rise 8..13, status 14..34, attribute 35..41
constexpr int32_t kAilments = 9;
constexpr int32_t kSlots = 10;

struct ItemInfoLine {
    uint32_t sections = 0;
    uint32_t code = 0;
    std::u16string label;
    uint32_t labelColour = kLabelSilver;
    std::u16string value;
    uint32_t valueColour = kTextBrown;
    std::u16string difference;
    uint32_t differenceColour = 0;
};

struct ItemInfoState {
    uint8_t dye = 0;
    uint16_t possessWeight = 0;
    int16_t durability = 0;
    int16_t maxDurability = 0;
    int16_t boost = 0;
    std::array<int16_t, kValueCount> values{};
    std::array<int8_t, kAilments> ailments{};
    int32_t lookItemId = 0;
    int32_t remainSeconds = 0;
    std::array<int32_t, kSlots> slots{};
    int32_t cardSlotCount = 0;
    uint32_t flags = 0;
    uint8_t timerFlag = 0;
    int8_t partnerLevel = -1;         // -1: not set
    int8_t partnerTransformTag = -1;  // -1: not set
    std::u16string customName;
};

// What the builder reads of the rest of the client.
struct DetailContext {
    std::function<const ItemMasterRecord*(int32_t id)> findItem;      // null for an unknown id
    std::function<std::u16string(const std::string& key)> text;      // empty for a missing key
    std::function<std::u16string(int32_t skillId)> skillName;        // empty for an unknown skill
    std::function<std::u16string(int32_t kind)> kindText;
    std::function<int32_t(int32_t kind)> equipGroup;                 // 0: no equipment group
    std::function<int32_t(int32_t itemId)> exchangeValue;            // -1: not in the exchange table
    std::function<bool(int32_t itemId)> unlockListed;
    std::function<std::u16string(int32_t cardId)> cardName;          // empty when unknown
    std::function<const ChipRecord*(int32_t itemId)> chipOf;         // the chip row of the item, null when none
    // The partner tables, each null or empty without a row.
    std::function<const PetEquipEntry*(int32_t itemId)> petEquipOf;
    std::function<const PetFoodEntry*(int32_t itemId)> petFoodOf;
    std::function<const PetTableRow*(int32_t partnerId)> petOf;
    std::function<const PetRobotLimitRecord*(int32_t partnerId)> growthLimitOf;
    std::function<int32_t(int32_t partnerId)> partnerTypeOf;         // -1 without a partner row
    std::function<std::u16string(int32_t typeId)> partnerTypeName;
    std::function<int32_t(int32_t typeId)> partnerKindFlags;          // ten kind bits
    // The slot material for an item level: the first material row whose
    // level range holds it; 0 when none.
    std::function<int32_t(int32_t level)> slotItemFor;
    // The longest start of a text that fits one line of that many pixels in
    // the lines' font; null: texts are kept whole.
    std::function<std::u16string(const std::u16string& text, int32_t pixels)> fitText;
    int32_t ownJobId = 0;
    int32_t ownJobFlag = 0;
    bool ownMayWearSecondJoker = false;
    int32_t levelReduction = 0;  // the own player's level reduction (positive applies)
    std::u16string ownName;
    uint32_t nowMs = 0;
};
// The client's tables, texts and own player.
DetailContext DefaultDetailContext();

// The snapshot: from the instance when there is one (its remaining time
// counted down from its arrival when its timer runs), else from the master;
// a partner equipment row, when given, supplies the values and ailments.
ItemInfoState BuildState(const ItemMasterRecord& master, const ItemRecord* instance, uint32_t nowMs,
                         const PetEquipEntry* petEquip = nullptr);
// The values and ailments a partner equipment row gives the snapshot.
void ApplyPetEquipValues(const PetEquipEntry& row, ItemInfoState& state);

struct DetailText {
    std::vector<ItemInfoLine> lines;
    uint32_t tabs = kBasic;  // the tab bits that exist
    bool judged = true;
    bool hideActions = false;  // an unjudged owned item: the buttons go
    bool partner = false;
};

// The lines of an item; serial 0 or less shows the master's own values.
DetailText BuildDetailText(const ItemMasterRecord& master, const ItemRecord* instance, int32_t serial,
                           int32_t lookItemId, const DetailContext& context);

// Text helpers (also used by the window).
std::u16string SignedText(int32_t value);          // "%+d"
std::u16string RemainTimeText(int32_t seconds, const DetailContext& context);
std::u16string DyeText(int32_t dye, const DetailContext& context);
// The job name of a bit of a family (0 novice/joker, 1 fighter, 2 spell
// user, 3 backpacker, 4 all jobs); empty for a bit without a name.
std::u16string JobText(int32_t family, uint32_t bit, const DetailContext& context);

}  // namespace item_detail

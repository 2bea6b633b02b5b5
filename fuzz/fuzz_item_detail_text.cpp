// The item detail text from random records: an item, its master record and
// a look item's master filled from the bytes, texts of any length (some with
// format marks) from the key: every line keeps its label, value and
// difference within their fields, names a known line code and a tab, and
// the builder reads nothing outside the records.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_garden> $<TARGET_NAME_IF_EXISTS:windows_castle> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide> $<TARGET_NAME_IF_EXISTS:windows_minigame> $<TARGET_NAME_IF_EXISTS:windows_shop> $<TARGET_NAME_IF_EXISTS:windows_status> $<TARGET_NAME_IF_EXISTS:windows_war> $<TARGET_NAME_IF_EXISTS:windows_trade> $<TARGET_NAME_IF_EXISTS:windows_warehouse> $<TARGET_NAME_IF_EXISTS:windows_card>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/chip_tables.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/pet_tables.h"
#include "windows/item/item_detail_text.h"

namespace {

// Deals the fuzz input out in order as field values. Past the end it yields zeros instead of
// failing, so a short or empty input still fills every record, with zeros in the fields it didn't
// reach. The order of the draws is the input format: adding, removing or moving one shifts the
// meaning of all later bytes in a saved input.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t U8() { return at < size ? data[at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    uint32_t U32() { return static_cast<uint32_t>(U16() | static_cast<uint32_t>(U16()) << 16); }
};

// The remainders and masks keep some fields in a small range, while the others take whatever the
// bytes give, negative numbers included: an equipLevel byte of 200 becomes -56.
void FillMaster(ByteReader& in, ItemMasterRecord& m, int32_t id) {
    m.id = id;
    m.name = std::u16string(in.U8() % 80, u'n');
    m.kind = static_cast<int16_t>(in.U8() % 140);
    m.itemFlags = in.U16();
    m.previewColour = in.U8();
    m.maxDurability = static_cast<int16_t>(in.U16());
    m.carryWeight = static_cast<int16_t>(in.U16());
    // 0 to 3, matching the ids that findItem knows in the entry point: 1 to 3 find a record and 0
    // finds none.
    m.repairItemId = in.U8() % 4;
    m.range = static_cast<int8_t>(in.U8());
    m.raceMask = in.U8() & 0x1F;
    m.sexMask = in.U8() & 0x7;
    m.equipLevel = static_cast<int8_t>(in.U8());
    m.jobMask0 = in.U8() & 3;
    // An odd byte sets all sixteen bits and draws nothing more; an even one draws two further
    // bytes for an arbitrary mask.
    m.jobMask1 = in.U8() & 1 ? 0xFFFF : in.U16();
    m.jobMask2 = in.U16();
    m.jobMask3 = in.U16();
    m.assignMask = in.U8();
    m.talewindKind = in.U8() % 4;
    m.flags2 = in.U8() & 0x7F;
    m.useSkillNo = static_cast<int16_t>(in.U8());
    m.passiveSkillNo = static_cast<int16_t>(in.U8());
    // Each entry has its own flag byte: even, or past the end, leaves the entry zero at a cost of
    // one byte; odd takes the next two as its value. Zero and non-zero entries so mix freely, even
    // in small inputs.
    for (int16_t& v : m.baseStatus) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.rise) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.status) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.equipParam) v = static_cast<int16_t>(in.U8());
    m.partnerNo = in.U8() % 3;
}

// The partner and chip rows the item may have, any values.
struct Rows {
    PetEquipEntry equip{};
    PetFoodEntry food{};
    PetTableRow pet{};
    PetRobotLimitRecord limit{};
    ChipRecord chip{};
    bool hasEquip = false, hasFood = false, hasPet = false, hasLimit = false, hasChip = false;
};

int32_t I32(ByteReader& in) { return static_cast<int32_t>(in.U32()); }

// The low five bits of the first byte say which rows exist: 19 (16 + 2 + 1) gives the equip, food
// and chip rows. Absent rows are filled too, so the flags don't move the bytes that follow.
void FillRows(ByteReader& in, Rows& r) {
    const uint8_t present = in.U8();
    r.hasEquip = present & 1;
    r.hasFood = present & 2;
    r.hasPet = present & 4;
    r.hasLimit = present & 8;
    r.hasChip = present & 16;
    r.equip.stat5 = static_cast<int16_t>(in.U16());
    for (int16_t& v : r.equip.stats6to21) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (uint8_t& v : r.equip.bytes29to38) v = in.U8();
    r.equip.weaponKind = static_cast<int16_t>(in.U16());
    r.equip.partnerType = I32(in);
    r.food.value1 = I32(in);
    r.food.value2 = I32(in);
    r.food.value4 = I32(in);
    r.food.value5 = I32(in);
    r.food.value6 = I32(in);
    r.food.partnerType = I32(in);
    r.pet.attackType = I32(in);
    for (int16_t& v : r.pet.values) v = static_cast<int16_t>(in.U16());
    for (int16_t& v : r.limit.limits) v = static_cast<int16_t>(in.U16());
    r.chip.requiredLevel = I32(in);
    r.chip.value11 = I32(in);
    r.chip.value13 = I32(in);
    for (int32_t& v : r.chip.bonus) v = I32(in);
    r.chip.value20 = static_cast<int16_t>(in.U16());
    r.chip.value21 = static_cast<int16_t>(in.U16());
    r.chip.value22 = static_cast<int16_t>(in.U16());
    r.chip.text = std::u16string(in.U8() % 200, u'e');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bounds the input size; longer inputs are skipped without building a text.
    if (size > 2048) return 0;
    ByteReader in{data, size};
    ItemMasterRecord master, look, repair;
    FillMaster(in, master, 1);
    FillMaster(in, look, 2);
    // Only the id and name of this third record are set here; findItem returns it for id 3.
    repair.id = 3;
    repair.name = std::u16string(in.U8(), u'r');
    ItemRecord record{};
    record.Serial = in.U32();
    record.ItemFlags = in.U32();
    record.Byte0 = in.U8();
    for (uint16_t& v : record.Pair0) v = in.U16();
    for (uint16_t& v : record.Words) v = in.U8() & 1 ? in.U16() : 0;
    for (uint8_t& v : record.Bytes) v = in.U8();
    for (uint32_t& v : record.Values) v = in.U8() & 1 ? in.U32() : 0;
    record.Value1 = in.U8() % 3;
    record.RemainSeconds = static_cast<int32_t>(in.U32());
    record.TimerFlag = in.U8() & 1;
    record.TimerStart = in.U32();
    record.Byte2 = in.U8();
    record.Byte3 = in.U8();
    // One length, 0 to 255, shared by the text callbacks below, so a single byte can make labels
    // and names empty or very long together.
    const uint8_t textLength = in.U8();
    Rows rows;
    FillRows(in, rows);
    item_detail::DetailContext c;
    // The callbacks hand out pointers to locals of this function, so the records and rows must
    // outlive the build call. An unknown id gives null, which the builder has to cope with.
    c.findItem = [&](int32_t id) -> const ItemMasterRecord* {
        return id == 1 ? &master : id == 2 ? &look : id == 3 ? &repair : nullptr;
    };
    // The result depends on the key's length alone. Lengths divisible by 3 get a text with format
    // marks; with textLength 10, an 8-character key gets 10 + 8 % 7 = 11 letters.
    c.text = [textLength](const std::string& key) {
        if (key.size() % 3 == 0) return std::u16string(u"%s %d %+d");
        return std::u16string(static_cast<size_t>(textLength) + key.size() % 7, u't');
    };
    c.skillName = [textLength](int32_t) { return std::u16string(textLength, u's'); };
    // The kind must not be negative, since the cast would make a huge length of it; FillMaster
    // draws 0 to 139, and 139 gives 49 letters.
    c.kindText = [](int32_t kind) { return std::u16string(static_cast<size_t>(kind % 90), u'k'); };
    c.equipGroup = [](int32_t kind) { return kind % 5; };
    c.exchangeValue = [](int32_t id) { return id == 1 ? 7 : -1; };
    c.unlockListed = [](int32_t id) { return id == 1; };
    c.cardName = [textLength](int32_t) { return std::u16string(textLength, u'c'); };
    c.petEquipOf = [&rows](int32_t) { return rows.hasEquip ? &rows.equip : nullptr; };
    c.petFoodOf = [&rows](int32_t) { return rows.hasFood ? &rows.food : nullptr; };
    c.petOf = [&rows](int32_t) { return rows.hasPet ? &rows.pet : nullptr; };
    c.growthLimitOf = [&rows](int32_t) { return rows.hasLimit ? &rows.limit : nullptr; };
    c.chipOf = [&rows](int32_t) { return rows.hasChip ? &rows.chip : nullptr; };
    c.partnerTypeOf = [](int32_t id) { return id - 1; };
    c.partnerTypeName = [textLength](int32_t) { return std::u16string(textLength, u'p'); };
    // Spreads the type over alternate bits: type 1 gives 0x155 and type 2 gives 0x2AA, which share
    // none.
    c.partnerKindFlags = [](int32_t type) { return type * 0x155; };
    c.slotItemFor = [](int32_t level) { return level % 4; };
    c.ownJobId = in.U8() & 1 ? 120 : 0;
    c.ownMayWearSecondJoker = in.U8() & 1;
    c.levelReduction = in.U8() % 3;
    c.nowMs = in.U32();
    // Gives -1, 0 or 1. Only 1 passes the record; the other two reach the builder with a null
    // instance, so items without one are covered as well.
    const int32_t serial = static_cast<int32_t>(in.U32() % 3) - 1;
    const ItemRecord* instance = serial > 0 ? &record : nullptr;
    const item_detail::DetailText text = item_detail::BuildDetailText(master, instance, serial, in.U8() % 3, c);
    for (const item_detail::ItemInfoLine& line : text.lines) {
        if (line.code > 105 || line.sections == 0) std::abort();
        if (line.label.size() > item_detail::kRowChars || line.value.size() > item_detail::kValueChars ||
            line.difference.size() > item_detail::kLabelChars) {
            std::abort();
        }
    }
    // The basic tab must be set for every input, including an all-zero master with no instance.
    if ((text.tabs & item_detail::kBasic) == 0) std::abort();
    return 0;
}

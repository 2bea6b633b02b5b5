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

#include "data/item_container.h"
#include "windows/item/item_detail_text.h"

namespace {

struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t U8() { return at < size ? data[at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    uint32_t U32() { return static_cast<uint32_t>(U16() | static_cast<uint32_t>(U16()) << 16); }
};

void FillMaster(ByteReader& in, ItemMasterRecord& m, int32_t id) {
    m.id = id;
    m.name = std::u16string(in.U8() % 80, u'n');
    m.kind = static_cast<int16_t>(in.U8() % 140);
    m.itemFlags = in.U16();
    m.previewColour = in.U8();
    m.maxDurability = static_cast<int16_t>(in.U16());
    m.carryWeight = static_cast<int16_t>(in.U16());
    m.repairItemId = in.U8() % 4;
    m.range = static_cast<int8_t>(in.U8());
    m.raceMask = in.U8() & 0x1F;
    m.sexMask = in.U8() & 0x7;
    m.equipLevel = static_cast<int8_t>(in.U8());
    m.jobMask0 = in.U8() & 3;
    m.jobMask1 = in.U8() & 1 ? 0xFFFF : in.U16();
    m.jobMask2 = in.U16();
    m.jobMask3 = in.U16();
    m.assignMask = in.U8();
    m.talewindKind = in.U8() % 4;
    m.flags2 = in.U8() & 0x7F;
    m.useSkillNo = static_cast<int16_t>(in.U8());
    m.passiveSkillNo = static_cast<int16_t>(in.U8());
    for (int16_t& v : m.baseStatus) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.rise) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.status) v = static_cast<int16_t>(in.U8() & 1 ? in.U16() : 0);
    for (int16_t& v : m.equipParam) v = static_cast<int16_t>(in.U8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;
    ByteReader in{data, size};
    ItemMasterRecord master, look, repair;
    FillMaster(in, master, 1);
    FillMaster(in, look, 2);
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
    const uint8_t textLength = in.U8();
    item_detail::DetailContext c;
    c.findItem = [&](int32_t id) -> const ItemMasterRecord* {
        return id == 1 ? &master : id == 2 ? &look : id == 3 ? &repair : nullptr;
    };
    c.text = [textLength](const std::string& key) {
        if (key.size() % 3 == 0) return std::u16string(u"%s %d %+d");
        return std::u16string(static_cast<size_t>(textLength) + key.size() % 7, u't');
    };
    c.skillName = [textLength](int32_t) { return std::u16string(textLength, u's'); };
    c.kindText = [](int32_t kind) { return std::u16string(static_cast<size_t>(kind % 90), u'k'); };
    c.equipGroup = [](int32_t kind) { return kind % 5; };
    c.exchangeValue = [](int32_t id) { return id == 1 ? 7 : -1; };
    c.unlockListed = [](int32_t id) { return id == 1; };
    c.cardName = [textLength](int32_t) { return std::u16string(textLength, u'c'); };
    c.ownJobId = in.U8() & 1 ? 120 : 0;
    c.ownMayWearSecondJoker = in.U8() & 1;
    c.levelReduction = in.U8() % 3;
    c.nowMs = in.U32();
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
    if ((text.tabs & item_detail::kBasic) == 0) std::abort();
    return 0;
}

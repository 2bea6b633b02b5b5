/*
 * Builds the combat NPC records from combat_npc.csv and derives two numbers from the type text in
 * column 3. Load hands each row to ReadCombatNpc, which passes that text to ClassifyCharaKind for
 * a single kind and to ParseCharaFlags for a bit mask. Both classifiers search for words as
 * substrings, are case-sensitive and keep no state, so they also work on a type text from
 * elsewhere.
 */
#include "data/combat_npc_table.h"

#include <string_view>

#include "data/table_decl.h"

namespace {

// A word's position is the kind number that is stored and returned, so inserting or reordering
// words renumbers the kinds.
constexpr std::u16string_view kKindWords[] = {
    u"NONE",         u"HUMAN",      u"BIRD",    u"ANIMAL",     u"INSECT", u"MAGIC_CREATURE", u"PLANT",
    u"CULTURE_PLANT", u"WATER_ANIMAL", u"MACHINE", u"TREASURE_BOX", u"CONTAINER", u"TIMBER_BOX", u"ROCK",
    u"TREE",         u"CULTURE_TREE", u"ELEMENT", u"UNDEAD",     u"EGG",    u"EVENT"};

// A word's position is its bit number: "_BOSS" is at 2 and sets 0x4. The 31 words fit a 32-bit
// mask. The leading underscore keeps "_SPBOSS" from also setting the "_BOSS" bit.
constexpr std::u16string_view kFlagWords[] = {
    u"_NONE",  u"_MATERIAL", u"_BOSS",     u"_TRANSFORM", u"_UNITE", u"_SKILL",    u"_NORTH", u"_SOUTH",
    u"_EAST",  u"_WEST",     u"_INFO",     u"_NOTOUCH",   u"_MARK",  u"_BOMB",     u"_CHAMP", u"_ODSYMBOL",
    u"_SMARK", u"_MIRROR",   u"_FAKE",     u"_SPBOSS",    u"_TALEWIND", u"_KWARE", u"_KWARW", u"_KWARS",
    u"_KWARN", u"_PMIRROR",  u"_PLAYER",   u"_NOHPVIEW",  u"_NODIR", u"_NOINFO",   u"_NOCAMCHK"};

constexpr int32_t kAnimal = 3;
constexpr int32_t kWaterAnimal = 8;

std::optional<CombatNpcRecord> ReadCombatNpc(const TableRow& r) {
    CombatNpcRecord n;
    n.id = r.Int(0);
    if (n.id == 0) return std::nullopt;
    n.name = r.Text(1);
    n.pictureId = r.Int(2);
    const std::u16string type = r.Text(3);
    n.kind = ClassifyCharaKind(type.c_str());
    n.flags = ParseCharaFlags(type.c_str());
    n.scale = r.Float(4);
    n.value5 = r.UInt8(5);
    ReadIntColumns(r, n.values, 6);
    return n;
}

}  // namespace

bool CCombatNPCContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &CombatNpcRecord::id, TableLayout{"combat_npc.csv", 128}, text, size, ReadCombatNpc);
}

const CombatNpcRecord* CCombatNPCContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CCombatNPCContainer& CCombatNPCContainer::Instance() {
    static CCombatNPCContainer instance;
    return instance;
}

int32_t ClassifyCharaKind(const char16_t* text) {
    if (text == nullptr) return 0;
    const std::u16string_view t(text);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kKindWords)); ++i) {
        if (t.find(kKindWords[i]) == std::u16string_view::npos) continue;
        // "WATER_ANIMAL" contains "ANIMAL", and index 3 is tried before index 8, so without this
        // test the loop could not answer 8.
        if (i == kAnimal) return t.find(kKindWords[kWaterAnimal]) != std::u16string_view::npos ? kWaterAnimal : kAnimal;
        return i;
    }
    return 0;
}

uint32_t ParseCharaFlags(const char16_t* text) {
    if (text == nullptr) return 0;
    const std::u16string_view t(text);
    uint32_t flags = 0;
    for (size_t i = 0; i < std::size(kFlagWords); ++i) {
        if (t.find(kFlagWords[i]) != std::u16string_view::npos) flags |= 1u << i;
    }
    return flags;
}

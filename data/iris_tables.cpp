/*
 * Loads the iris card, ability, combination, gacha and simple setting tables and translates the
 * effect names in them into numbers. An effect's number is its position in one of two name lists
 * built into the code, and ability and setting rows use the first list while combinations use the
 * second. Combinations also look up their cards while loading, so the card table has to be loaded
 * before them. Lookups search the stored rows afterwards; some list methods refill a member buffer
 * on each call, so their result lasts only until the next one.
 */
#include "data/iris_tables.h"

#include <algorithm>
#include <string_view>

#include "data/table_decl.h"

namespace {

constexpr size_t kCardTextChars = 1024;

// Builds the list in which a name's index is its effect kind. The groups are appended in a fixed
// order, so inserting, removing or moving one name renumbers everything behind it.
std::vector<std::u16string> BuildStatusEffectNames() {
    const char* head[] = {
        "HP_MAX_UP", "HP_PER_UP", "MP_MAX_UP", "MP_PER_UP", "SP_MAX_UP", "SP_PER_UP", "HP_REC_UP", "MP_REC_UP",
        "SP_REC_UP", "SKILL_MP_PER_DOWN", "SKILL_SP_PER_DOWN", "STR_UP", "DEX_UP", "INT_UP", "VIT_UP", "AGI_UP",
        "MAG_UP", "ATK_FIX_UP", "ATK_PER_UP", "MATK_FIX_UP", "MATK_PER_UP", "SHIT_FIX_UP", "SHIT_PER_UP",
        "LHIT_FIX_UP", "LHIT_PER_UP", "SAVOID_FIX_UP", "SAVOID_PER_UP", "LAVOID_FIX_UP", "LAVOID_PER_UP", "DEF_UP",
        "DEF_PER_UP", "MDEF_FIX_UP", "MDEF_PER_UP", "WEAPON_FIX_UP", "WEAPON_PER_UP", "EQUIP_DEF_FIX_UP",
        "EQUIP_DEF_UP", "HIT_UP", "AVOID_UP", "BDAMAGE_DOWN", "MDAMAGE_DOWN", "ELMDMG_PER_DWON", "PT_DAMUP",
        "PT_DAMDOWN", "HELL_DAMUP", "HELL_DAMDOWN", "CRITICAL_UP", "CRIAVOID_UP", "GUARD_UP", "PAYLOAD_FIX_UP",
        "PAYLOAD_UP", "CAPACITY_FIX_UP", "CAPACITY_UP", "DEAD_REVIVE", "LV_DIFF_DOWN", "REGI_POISON_UP",
        "REGI_STONE_UP", "REGI_SLEEP_UP", "REGI_SILENCE_UP", "REGI_SLOW_UP", "REGI_CONFUSION_UP", "REGI_ICE_UP",
        "REGI_STUN_UP", "CAN_BTPDOWN_PER", "P_CSPD_PER_DOWN", "P_CSPD_PER_UP", "M_CSPD_PER_DOWN", "M_CSPD_PER_UP",
        "LV_DIFF_UP"};
    const char* partStats[] = {
        "PART_R_HPHEAL_UP", "PART_R_HPMAX_FIX_UP", "PART_R_HPMAX_UP", "PART_MPHEAL_FIX_UP", "PART_MPMAX_FIX_UP",
        "PART_MPMAX_UP", "PART_SPHEAL_FIX_UP", "PART_SPMAX_FIX_UP", "PART_SPMAX_UP", "PART_ATK_FIX_UP",
        "PART_ATK_PER_UP", "PART_MATK_FIX_UP", "PART_MATK_PER_UP", "PART_SHIT_FIX_UP", "PART_SHIT_PER_UP",
        "PART_LHIT_FIX_UP", "PART_LHIT_PER_UP", "PART_SAVOID_FIX_UP", "PART_SAVOID_PER_UP", "PART_LAVOID_FIX_UP",
        "PART_LAVOID_PER_UP", "PART_DEF_MINUS_FIX_UP", "PART_DEF_PER_FIX_UP", "PART_MDEF_MINUS_FIX_UP",
        "PART_MDEF_PER_FIX_UP", "PART_MOVESPEED_UP"};
    const char* elements[] = {"NONE", "FIRE", "WATER", "WIND", "EARTH", "LIGHT", "DARK"};
    // Used both for the PART_RELIANCE_ names and for the seven race prefixes, so one more race
    // here would add eight names and shift the kinds after them.
    const char* races[] = {"HUMAN", "BIRD",  "ANIMAL",  "INSECT", "MAGIC_CREATURE", "PLANT",
                           "WATER_ANIMAL", "MACHINE", "ROCK", "ELEMENT", "UNDEAD"};
    const char* middle[] = {
        "PART_FOODTIME_PER", "PART_DEATHPENA_TIME_FIX", "PP_RELIANCE_UP", "PP_PARTNER_POINT_UP", "PP_POINT_UP",
        "PP_PENA_TIME_DOWN", "PP_WAVE_HP_REC", "ELEMENT_ADD_DARK", "ELEMENT_ADD_LIGHT", "ELEMENT_ADD_FIRE",
        "ELEMENT_ADD_WATER", "ELEMENT_ADD_EARTH", "ELEMENT_ADD_WIND", "DUR_DAMAGE_DOWN", "CHGSTATE_RATE_UP",
        "FOOD_UP", "POTION_UP"};
    const char* racePrefixes[] = {"DAMUP_", "DAMDOWN_", "EXP_", "JEXP_", "HIT_", "AVOID_", "CRITICAL_"};
    const char* tail[] = {
        "MARIO_TIME_UP", "MARIO_REUSE_TIME_CUT", "A_TRANS_TIME_UP", "A_TRANS_TIME_CUT", "SELLRATE_UP",
        "BUYRATE_DOWN", "BOOST_POWER", "BOOST_MAGIC", "BOOST_HP", "BOOST_CRITICAL", "SLOT_ENCHANT", "CARD_ASSEMBLY",
        "EXPANSION_POINT_FIX_UP", "SECT_POINT_PER_UP", "MATERIAL_POINT_PER_UP", "FISH_RARE_RATE_FIX_UP",
        "FISH_BIG_RATE_FIX_UP", "SEED_GROWTH_FIX_UP", "SEED_AFFECTION_FIX_UP", "TRANCE_SPEED_UP",
        "TRANS_DAMAGE_NOCHG_UP", "RECYCLE_WOLRDPOINT_UP", "QUEST_EP_UP", "QUEST_MP_UP", "QUEST_UP", "AM_FIX_UP",
        "AM_PER_UP", "EXP_UP", "JEXP_UP", "ITEMCREATE_EXP_UP", "PAGE_EXP_UP", "DJOB_JEXP_UP", "CP_UP",
        "RAREDROP_UP", "AA_PENA_TIME_DOWN", "SUB_CHAMP", "KWAR_UP", "KWAR_PENA_TIME_DOWN", "SCALE_CHG",
        "DROP_ITEM_ADD", "ITEM_SYNTHE_FAIL_UP", "ITEM_SYNTHE_SUCCESS_UP", "REGI_HIPOISON_UP"};

    // The head names take kinds 0 to 68, which makes PART_R_STPARAM0 kind 69 and PART_R_STPARAM5
    // kind 74.
    std::vector<std::string> names(std::begin(head), std::end(head));
    for (int i = 0; i <= 5; ++i) names.push_back("PART_R_STPARAM" + std::to_string(i));
    names.insert(names.end(), std::begin(partStats), std::end(partStats));
    for (const char* e : elements) names.push_back(std::string("PART_R_ATKELEM_") + e);
    for (const char* e : elements) names.push_back(std::string("PART_R_DEFELEM_") + e);
    names.push_back("PART_EXP_UP");
    names.push_back("PART_RELIANCE_UP");
    for (const char* r : races) names.push_back(std::string("PART_RELIANCE_") + r);
    names.insert(names.end(), std::begin(middle), std::end(middle));
    // The prefix is the outer loop, so the eleven races of one prefix stand together: DAMUP_HUMAN
    // is 145, DAMUP_BIRD 146 and DAMDOWN_HUMAN 156.
    for (const char* p : racePrefixes) {
        for (const char* r : races) names.push_back(std::string(p) + r);
    }
    names.insert(names.end(), std::begin(tail), std::end(tail));
    std::vector<std::u16string> wide;
    // Widening character by character is correct only because the names are plain ASCII.
    for (const std::string& n : names) wide.emplace_back(n.begin(), n.end());
    return wide;
}

const std::vector<std::u16string>& StatusEffectNames() {
    // Built once on first use and then shared, so the references stay valid for the rest of the
    // program.
    static const std::vector<std::u16string> names = BuildStatusEffectNames();
    return names;
}

// A separate numbering for combinations: the index here is the combination's effect kind and has
// no relation to the status effect kinds. COMB_BDAMAGE_UP is 0 and COMB_EXP_UP is 32.
constexpr std::u16string_view kCombinationEffects[] = {
    u"COMB_BDAMAGE_UP",      u"COMB_MDAMAGE_UP",       u"COMB_DAMAGE_UP",        u"COMB_HP_MAX_UP",
    u"COMB_HP_PER_UP",       u"COMB_MP_MAX_UP",        u"COMB_MP_PER_UP",        u"COMB_SP_MAX_UP",
    u"COMB_SP_PER_UP",       u"COMB_HMS_MAX_UP",       u"COMB_HMS_PER_UP",       u"COMB_ATK_FIX_UP",
    u"COMB_ATK_PER_UP",      u"COMB_MATK_FIX_UP",      u"COMB_MATK_PER_UP",      u"COMB_DEF_FIX_UP",
    u"COMB_MDEF_FIX_UP",     u"COMB_SAVOID_FIX_UP",    u"COMB_SAVOID_PER_UP",    u"COMB_LAVOID_FIX_UP",
    u"COMB_LAVOID_PER_UP",   u"COMB_WEAPON_AV_MAX_UP", u"COMB_WEAPON_AV_PER_UP", u"COMB_TOPS_AV_MAX_UP",
    u"COMB_TOPS_AV_PER_UP",  u"COMB_CHEST_AV_MAX_UP",  u"COMB_CHEST_AV_PER_UP",  u"COMB_ALL_AV_MAX_UP",
    u"COMB_ALL_AV_PER_UP",   u"COMB_THROW_DAMAGE_UP",  u"COMB_DAMAGE_DOWN",      u"COMB_MON_DAMAGE_DOWN",
    u"COMB_EXP_UP"};
// Catches a name added or lost by accident, though not two names that changed places.
static_assert(std::size(kCombinationEffects) == 33);

// Decimal value of up to count characters of the text from position from.
int32_t DigitsAt(const std::u16string& text, size_t from, size_t count) {
    // substr throws when the start lies beyond the end, so a short card number yields 0 here
    // instead. A count that runs past the end is simply cut.
    if (from >= text.size()) return 0;
    return TableAtoiWide(text.substr(from, count));
}

IrisCardRecord ReadCard(const TableRow& r) {
    IrisCardRecord c;
    c.id = r.Int(0);
    c.pictureNo = r.Int(1);
    c.frameArg = r.Int(2);
    c.name = r.Text(3);
    // Longer names are cut to the record's limit, counted in UTF-16 units.
    if (c.name.size() > IrisCardRecord::kNameChars) c.name.resize(IrisCardRecord::kNameChars);
    const std::u16string kind = r.Text(4);
    // Only the exact text "SUPPORT" gives 1; anything else, including an empty cell, counts as 0.
    c.cardKind = kind == u"SUPPORT" ? 1 : 0;
    c.cardNumber = r.Text(5);
    // The card number is split by position: two characters of series, two digits of series number,
    // one skipped separator and four digits of serial. "AB12-0345" gives "AB", 12 and 345.
    c.cardSeries = c.cardNumber.substr(0, 2);
    c.cardSeriesNo = DigitsAt(c.cardNumber, 2, 2);
    c.cardSerialNo = DigitsAt(c.cardNumber, 5, 4);
    c.holderPage = r.Int(6);
    c.holderSlot = r.Int(7);
    c.rarity = r.Int(8);
    c.value9 = r.Int(9);
    c.assembleResultId = r.Int(10);
    c.cardLevel = r.Int(11);
    // Three columns become bits 0 to 2: cells 1,0,1 give 5. Combinations intersect these masks
    // when they load.
    for (int32_t i = 0; i < 3; ++i) c.setPosition |= static_cast<uint32_t>(r.Int(12 + i)) << i;
    for (int32_t i = 0; i < 7; ++i) c.elementAttr[i] = r.UInt8(15 + i);
    for (int32_t i = 0; i < 3; ++i) {
        // Ids and values alternate, so ability i reads columns 22 + 2i and 23 + 2i; the last pair
        // is 26 and 27. The flags use columns 28, 30 and 32, and any positive cell becomes 1.
        c.abilityId[i] = r.Int(22 + 2 * i);
        c.abilityValue[i] = r.Int(23 + 2 * i);
        c.flag[i] = r.Int(28 + 2 * i) > 0 ? 1 : 0;
    }
    c.text1 = r.Text(44);
    c.text2 = r.Text(45, kCardTextChars);
    c.text3 = r.Text(46);
    return c;
}

}  // namespace

// Linear and case-sensitive. The name has to match the list letter for letter, and an unknown or
// empty name gives -1, which the loaders store as it is.
int32_t StatusEffectKindOfName(const std::u16string& name) {
    const auto& names = StatusEffectNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

std::u16string StatusEffectKindName(int32_t kind) {
    const auto& names = StatusEffectNames();
    // The sign is tested first because a negative kind cast to size_t would become a huge index.
    // The -1 of an unknown name therefore maps back to an empty string.
    if (kind < 0 || static_cast<size_t>(kind) >= names.size()) return {};
    return names[static_cast<size_t>(kind)];
}

int32_t CombinationEffectKindOfName(const std::u16string& name) {
    const auto* it = std::find(std::begin(kCombinationEffects), std::end(kCombinationEffects), name);
    return it == std::end(kCombinationEffects) ? -1 : static_cast<int32_t>(it - std::begin(kCombinationEffects));
}

const IrisCardRecord& CIrisCardContainer::DefaultRecord() {
    // Shared by all misses and built once, so its address is stable and a caller can compare
    // against it to recognise an unknown card.
    static const IrisCardRecord kDefault = [] {
        IrisCardRecord c;
        c.pictureNo = 10000000;
        c.name = u"unknown item";
        return c;
    }();
    return kDefault;
}

bool CIrisCardContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &IrisCardRecord::id, TableLayout{"iris_card.csv", 256, codePage}, text, size,
                          [](const TableRow& r) -> std::optional<IrisCardRecord> {
                              // Rows with id 0 are dropped before the rest is parsed, so Find
                              // gives null for 0, and combinations rely on that for their empty
                              // places.
                              if (r.Int(0) == 0) return std::nullopt;
                              return ReadCard(r);
                          });
}

const IrisCardRecord* CIrisCardContainer::Find(int32_t id) const {
    if (const IrisCardRecord* row = FindIntKeyRecord(rows_, id)) return row;
    // A positive id missing from the table still gives a displayable record; 0 and negative ids
    // without a row give null. Callers need a null test, but a non-null result does not prove that
    // the card exists.
    return id > 0 ? &DefaultRecord() : nullptr;
}

const IrisCardRecord* CIrisCardContainer::FindByPair(int32_t page, int32_t slot) const {
    for (const auto& [id, card] : rows_) {
        // The page is compared as stored, so a card of the second range is found with 1003 and not
        // with 3.
        if (card.holderPage == page && card.holderSlot == slot) return &card;
    }
    return nullptr;
}

int32_t CIrisCardContainer::GetPageCount() const {
    // Starts at 1, so the holder has one page even when no card falls into the range.
    int32_t pages = 1;
    for (const auto& [id, card] : rows_) {
        if (card.holderPage >= 1 && card.holderPage <= 999) pages = std::max(pages, card.holderPage);
    }
    return pages;
}

int32_t CIrisCardContainer::GetSecondPageCount() const {
    int32_t pages = 1;
    for (const auto& [id, card] : rows_) {
        // The second range is stored with an offset of 1000: a holderPage of 1012 counts as page
        // 12. Cards of the first range are ignored here, as those of this range are in
        // GetPageCount.
        if (card.holderPage >= 1001 && card.holderPage <= 1999) pages = std::max(pages, card.holderPage - 1000);
    }
    return pages;
}

CIrisCardContainer& CIrisCardContainer::Instance() {
    static CIrisCardContainer instance;
    return instance;
}

bool CAbilityVectorContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &AbilityVectorRow::id, TableLayout{"iris_ability_vector_info.csv", 256, codePage},
                          text, size, [](const TableRow& r) {
                              AbilityVectorRow a;
                              a.id = r.Int(0);
                              a.name = r.Text(1);
                              for (int32_t j = 0; j < 10; ++j) {
                                  // Ten pairs of name and value: pair 0 reads columns 2 and 3,
                                  // pair 9 reads 20 and 21. An unused pair has no known name and
                                  // ends up with kind -1, so users of the row have to skip
                                  // negative kinds.
                                  a.effectKind[j] = StatusEffectKindOfName(r.Text(2 + 2 * j));
                                  a.effectValue[j] = r.Int(3 + 2 * j);
                              }
                              return std::optional(std::move(a));
                          });
}

const AbilityVectorRow* CAbilityVectorContainer::Find(int32_t id) const {
    static const AbilityVectorRow kDefault = [] {
        AbilityVectorRow a;
        a.name = u"unknown ability";
        return a;
    }();
    if (const AbilityVectorRow* row = FindIntKeyRecord(rows_, id)) return row;
    // Same contract as the card lookup: a placeholder for an unknown positive id, null for the
    // rest.
    return id > 0 ? &kDefault : nullptr;
}

const AbilityVectorRow* CAbilityVectorContainer::FindByName(const std::u16string& name) const {
    for (const auto& [id, row] : rows_) {
        // Unlike the effect names, ability names match regardless of ASCII case; other letters
        // have to be equal.
        if (EqualsIgnoringAsciiCase(row.name, name)) return &row;
    }
    return nullptr;
}

CAbilityVectorContainer& CAbilityVectorContainer::Instance() {
    static CAbilityVectorContainer instance;
    return instance;
}

bool CCombinationContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadRowList(rows_, TableLayout{"iris_combination.csv", 256, codePage}, text, size, [&](const TableRow& r) {
        CombinationRow c;
        c.id = r.Int(0);
        c.name = r.Text(1);
        // Counts the places that hold a card, whichever of the four they are; ListByCard compares
        // this number with the free slots.
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            c.cardId[k] = r.Int(2 + k);
            if (c.cardId[k] > 0) ++count;
            // Needs the card table already filled. Otherwise a positive id yields the default
            // record, and its setPosition would go into the mask.
            const IrisCardRecord* card = cards_.Find(c.cardId[k]);
            // A first card of 0 or less starts the mask at 0.
            const uint32_t position = card ? card->setPosition : (k == 0 ? 0u : 0xFFu);
            // The mask keeps the positions that all listed cards share. An empty place after the
            // first supplies 0xFF, which leaves the mask unchanged. Cards with positions 7 and 5
            // followed by two empty places give 7 & 5 = 5.
            c.slotMask = k == 0 ? position : (c.slotMask & position);
        }
        c.cardCount = count;
        c.effectKind = CombinationEffectKindOfName(r.Text(6));
        c.text = r.Text(7);
        c.effectValue = r.Int(8);
        // Narrows the mask to the positions the combination row allows, from columns 9 to 11 as
        // bits 0 to 2. With a card mask of 5 and cells 1,1,0 the allowed bits are 3, and 5 & 3
        // leaves 1.
        c.slotMask &= static_cast<uint32_t>(r.Int(9)) | (static_cast<uint32_t>(r.Int(10)) << 1) |
                      (static_cast<uint32_t>(r.Int(11)) << 2);
        return std::optional(std::move(c));
    });
}

const CombinationRow* CCombinationContainer::Find(int32_t id) const {
    return FindRecordInVectorById(rows_, &CombinationRow::id, id);
}

bool CCombinationContainer::HasCardInMask(int32_t cardId, uint32_t mask) const {
    // True as soon as one combination lists the card and shares at least one position bit with the
    // mask. The number of cards is not considered, unlike in ListByCard.
    return std::any_of(rows_.begin(), rows_.end(), [&](const CombinationRow& c) {
        return std::find(std::begin(c.cardId), std::end(c.cardId), cardId) != std::end(c.cardId) &&
               (c.slotMask & mask) != 0;
    });
}

const std::vector<int32_t>& CCombinationContainer::ListByCard(int32_t cardId, uint32_t mask, int32_t freeSlots) {
    // The returned reference leads to this buffer, so the next call overwrites the list; copy it
    // to keep it.
    result_.clear();
    for (const CombinationRow& c : rows_) {
        const bool listsCard = std::find(std::begin(c.cardId), std::end(c.cardId), cardId) != std::end(c.cardId);
        // cardCount includes the asked card itself, so a three-card combination needs freeSlots of
        // at least 3.
        if (listsCard && (c.slotMask & mask) != 0 && c.cardCount <= freeSlots) result_.push_back(c.id);
    }
    return result_;
}

CCombinationContainer& CCombinationContainer::Instance() {
    static CCombinationContainer instance;
    return instance;
}

bool CIrisGachaContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return ReadTableRows(text, size, TableLayout{"iris_gacha_window.csv", 256, codePage}, [&](const TableRow& r) {
        // Any number from the file is forced into the two tabs: -3 goes to 0 and 5 goes to 1, so
        // the array index is always valid.
        const int32_t kind = std::clamp(r.Int(0), 0, 1);
        const int32_t id = r.Int(1);
        // Several file rows make up one tab. The first row of an id supplies the name and the
        // column 3 number, and each row adds its column 4 value: three rows of id 7 with 11, 12
        // and 13 give one entry with values {11, 12, 13}.
        auto [it, inserted] = tabs_[kind].try_emplace(id);
        if (inserted) it->second = GachaTabRow{kind, id, r.Int(3), r.Text(2), {}};
        it->second.values.push_back(r.Int(4));
    });
}

const GachaTabRow* CIrisGachaContainer::Find(int32_t kind, int32_t id) const {
    // Lookups do not clamp as the loader does; a kind outside 0 and 1 finds nothing.
    if (kind < 0 || kind > 1) return nullptr;
    return FindIntKeyRecord(tabs_[kind], id);
}

const std::map<int32_t, GachaTabRow>& CIrisGachaContainer::Tabs(int32_t kind) const {
    // Gives an invalid kind a permanent empty map to refer to, so callers can iterate without a
    // test.
    static const std::map<int32_t, GachaTabRow> kNone;
    return kind == 0 || kind == 1 ? tabs_[kind] : kNone;
}

CIrisGachaContainer& CIrisGachaContainer::Instance() {
    static CIrisGachaContainer instance;
    return instance;
}

bool CIrisGachaBlankContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadRowList(rows_, TableLayout{"iris_gacha_blank.csv", 256, codePage}, text, size, [](const TableRow& r) {
        // The columns fill the record by position, so the order of its members has to stay in step
        // with them.
        return std::optional(GachaBlankRow{r.Int(0), r.Int(1), r.Text(2)});
    });
}

CIrisGachaBlankContainer& CIrisGachaBlankContainer::Instance() {
    static CIrisGachaBlankContainer instance;
    return instance;
}

bool CSmpleSetInfoContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return ReadTableRows(text, size, TableLayout{"iris_simple_setting_info.csv", 256, codePage}, [&](const TableRow& r) {
        SimpleSetRow s;
        s.id = r.Int(0);
        s.group = r.Text(1);
        s.label = r.Text(2);
        for (int32_t j = 0; j < 10; ++j) {
            // The name is kept beside its kind, so an effect that is not in the list (kind -1)
            // still has its text.
            s.effectName[j] = r.Text(3 + j);
            s.effectKind[j] = StatusEffectKindOfName(s.effectName[j]);
        }
        // Records groups in order of first appearance, the order ListGroup's index counts in. This
        // has to precede the push, since the move empties s.group.
        if (std::find(groups_.begin(), groups_.end(), s.group) == groups_.end()) groups_.push_back(s.group);
        rows_.push_back(std::move(s));
    });
}

const SimpleSetRow* CSmpleSetInfoContainer::FindByLabel(const std::u16string& label) const {
    return FindRecordInVectorById(rows_, &SimpleSetRow::label, label);
}

const std::vector<std::u16string>& CSmpleSetInfoContainer::ListGroup(int32_t index) {
    result_.clear();
    // Zero and negative indexes select the first group, while an index past the last one returns
    // an empty list.
    const size_t i = index <= 0 ? 0 : static_cast<size_t>(index);
    if (i >= groups_.size()) return result_;
    for (const SimpleSetRow& s : rows_) {
        // Labels come out in file order, even when a group's rows are scattered through the file.
        // The list is the shared buffer and holds until the next call.
        if (s.group == groups_[i]) result_.push_back(s.label);
    }
    return result_;
}

CSmpleSetInfoContainer& CSmpleSetInfoContainer::Instance() {
    static CSmpleSetInfoContainer instance;
    return instance;
}

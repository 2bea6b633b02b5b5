/*
 * Turns an item's master record, and its instance when there is one, into the list of labelled
 * lines and the set of tabs of an item detail view. The instance is first flattened into a
 * snapshot, over which partner equipment lays its table row. A Builder then walks a fixed sequence
 * of checks and appends numbered lines, giving each its tab, colours and fitted texts by line
 * code. Names, tables and font measuring are reached through the callbacks of the context, and the
 * default context at the end binds these to the client's containers. The order of the checks is
 * the order of the lines in the result.
 */
#include "windows/item/item_detail_text.h"

#include <algorithm>
#include <cstdio>

#include "chara/partner_tables.h"
#include "core/text/text_arguments.h"
#include "core/util/saturate.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "data/crafting_tables.h"
#include "data/enhance_tables.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/pet_tables.h"
#include "effect/skill_records.h"
#include "game/item_kinds.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/armor_fusion_rules.h"

namespace item_detail {

namespace {

constexpr uint32_t kJudgedFlag = 0x1;
constexpr uint32_t kPotentialFlag = 0x100;
constexpr uint32_t kPartnerOldFlag = 0x800;
constexpr uint32_t kUnlockedFlag = 0x1000;
// All sixteen bits of one job family. A family mask equal to this is written as a single line for
// the whole family instead of sixteen job lines.
constexpr uint32_t kAllJobs = 0xFFFF;
constexpr int32_t kChipKind = 12;
constexpr int32_t kPetFoodKind = 92;
// Character limit of the chip value labels. LabelPixels tests their code 61 as well, because this
// limit alone would leave them with the ordinary 100-pixel label width.
constexpr size_t kChipLabelChars = 33;
constexpr int32_t kChipSkillLines = 3;
constexpr int32_t kPartnerKindBits = 10;
constexpr int32_t kLookNamePixels = 160;  // the look item's name beside its label
constexpr int32_t kLabelPixels = 100;
constexpr int32_t kValuePixels = 250;
constexpr int32_t kRowPixels = 350;
// Where the pet table's eighteen values go: the attack, rise 0, then
// statuses; the growth limits follow the same order.
constexpr int32_t kPetAttack = 0;
// The value at position 1 goes to snapshot slot 8, the first of the rises.
constexpr int32_t kPetRise0 = 1;
// Entry k says which status the pet value 2 + k belongs to, and the snapshot keeps status n in
// slot 14 + n. So k = 0 is status 3: pet value 2 goes to slot 17. Statuses 0, 1, 2, 5 and 7 have
// no entry, and 19 and 20 come before 16 to 18, so the list can't be replaced by a plain range.
constexpr int32_t kPetStatuses[16] = {3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20, 16, 17, 18};

// Widens byte by byte without decoding, which is right for the digits, signs and spaces formatted
// here but not for text beyond ASCII.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The format must consume exactly one int. A 32-bit number takes at most 11 characters, so the
// buffer has room for it plus the few signs and spaces around it; snprintf would cut a longer
// result.
std::u16string Format(const char* format, int32_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Ascii(buffer);
}

// Limits the count of UTF-16 units, not the drawn width. Push applies this cut first and fits the
// rest to pixels afterwards.
std::u16string Cut(std::u16string text, size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}

// Both ends belong to the range, so InRange(kind, 118, 129) covers 118 and 129 themselves.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The master's values in the order of the snapshot.
std::array<int16_t, kValueCount> MasterValues(const ItemMasterRecord& m) {
    // Slots 0..7 hold the base statuses, 8..13 the rises, 14..34 the statuses and 35..41 the
    // element attributes. The same offsets stand as plain numbers in Build, Add, AddRise,
    // AddPetBaseValues and ApplyPetEquipValues, so a change of the layout has to reach them all.
    std::array<int16_t, kValueCount> v{};
    for (int i = 0; i < 8; ++i) v[static_cast<size_t>(i)] = m.baseStatus[i];
    for (int i = 0; i < 6; ++i) v[static_cast<size_t>(8 + i)] = m.rise[i];
    for (int i = 0; i < 21; ++i) v[static_cast<size_t>(14 + i)] = m.status[i];
    for (int i = 0; i < 7; ++i) v[static_cast<size_t>(35 + i)] = m.elementAttr[i];
    return v;
}

// The requirements an item has with its look item fused on.
struct Requirements {
    int32_t level = 0;
    uint32_t race = 0, sex = 0;
    std::array<uint32_t, 4> jobs{};
    int32_t talewind = 0;
    // The low seven bits of the master's flags2, one bit per joint job; the higher bits of that
    // field are masked away.
    int32_t jointJobs = 0;
    // Compares every field, so a difference in any one requirement is enough for Build to add the
    // line that warns of changed requirements.
    friend bool operator==(const Requirements&, const Requirements&) = default;
};

// The values fill the struct by position, so their order must follow the declaration of the
// fields. The level is passed on as stored, even when it is 0; AddLevelLines raises it to 1 for
// display.
Requirements OwnRequirements(const ItemMasterRecord& m) {
    return Requirements{m.equipLevel, m.raceMask, m.sexMask, {m.jobMask0, m.jobMask1, m.jobMask2, m.jobMask3},
                        m.talewindKind, static_cast<int32_t>(m.flags2 & 0x7F)};
}

// The requirements with the look item fused on, by the fusion's own rules.
Requirements Combined(const ItemMasterRecord& m, const ItemMasterRecord* look) {
    // Without a look item the result equals OwnRequirements, so later comparisons find no change
    // and the lines keep their normal colours.
    if (look == nullptr) return OwnRequirements(m);
    Requirements r;
    r.level = GetFusedEquipLevel(&m, look);
    r.race = GetFusedRaceMask(&m, look);
    r.sex = GetFusedSexMask(&m, look);
    r.jobs = {GetFusedNoviceJokerMask(&m, look), GetFusedFighterMask(&m, look), GetFusedSpellUserMask(&m, look),
              GetFusedBackpackerMask(&m, look)};
    r.talewind = GetFusedTalewindValue(&m, look);
    // The joint job set comes back through the pointer, unlike the other rules, which return their
    // value.
    uint32_t joint = 0;
    GetFusedJointJobSet(&m, look, &joint);
    r.jointJobs = static_cast<int32_t>(joint);
    return r;
}

// Two's complement trick: adding 1 to the inverted mask leaves only the lowest set bit in common.
// For 6 (binary 110) it gives 2, and for 0 it gives 0, which matches none of the bits the callers
// compare with.
uint32_t LowestBit(uint32_t mask) { return mask & (~mask + 1); }

// Builds one text and is then spent, since Finish moves the result out. It keeps references to the
// master record and the context, so both must outlive it. The constructor gathers the data, Build
// decides which lines appear, Add words a single line, and Push stores it.
class Builder {
public:
    Builder(const ItemMasterRecord& master, const ItemRecord* instance, int32_t serial, int32_t lookItemId,
            const DetailContext& context)
        : m_(master), instance_(instance), serial_(serial), c_(context) {
        kind_ = m_.kind;
        // Must be looked up before BuildState, which lays the row's values over the snapshot. Only
        // kinds 89 and 90 are looked up, so other kinds keep a null row and use the master's
        // values.
        if ((kind_ == 89 || kind_ == 90) && c_.petEquipOf) petEquip_ = c_.petEquipOf(m_.id);
        if (kind_ == kPetFoodKind && c_.petFoodOf) petFood_ = c_.petFoodOf(m_.id);
        state_ = BuildState(master, instance, context.nowMs, petEquip_);
        // A positive id from the caller replaces the instance's own look item; 0 or less keeps
        // what the snapshot holds. This has to come before the lookup of look_.
        if (lookItemId > 0) state_.lookItemId = lookItemId;
        look_ = state_.lookItemId > 0 ? Find(state_.lookItemId) : nullptr;
        baseValues_ = MasterValues(m_);
        // For partner equipment both the snapshot and the base values come from the same row, so
        // its lines show no difference. Against the master's values the row's figures could appear
        // as gains or losses.
        if (petEquip_ != nullptr) {
            ItemInfoState rowValues;
            ApplyPetEquipValues(*petEquip_, rowValues);
            baseValues_ = rowValues.values;
        }
    }

    // Settles the tabs first, then adds lines from general to specific. There are two early exits:
    // an unjudged instance stops after its heading lines, and partners continue in
    // AddPartnerLines. Each exit goes through Finish, which tidies the tabs.
    DetailText Build() {
        // A serial of 0 or less counts as judged whatever the flags say, so an item shown from its
        // master record alone gets its full text.
        out_.judged = (state_.flags & kJudgedFlag) != 0 || serial_ <= 0;
        const bool judged = out_.judged;
        // Without the callback the group is 0, which leaves out both the card tab and the blank
        // card lines below.
        const int32_t group = c_.equipGroup ? c_.equipGroup(kind_) : 0;
        // Kinds 85 and 88 never get the parameter tab, judged or not; AddPartnerLines clears it
        // for them again and puts their model lines on the basic tab.
        out_.tabs = kind_ != 85 && kind_ != 88 && judged ? (kBasic | kParams) : kBasic;
        if (group != 0 && !(m_.itemFlags & kItemFlagEvent) && judged) out_.tabs |= kCards;
        if (judged && kind_ == kChipKind) out_.tabs |= kChip;
        // Kinds 11, 20 and 21 use the second id for a sentence written by Add52, and 85 to 87 are
        // partners, so a positive id does not open the look tab for any of them.
        const bool lookKindAllowed = kind_ != 11 && kind_ != 20 && kind_ != 21 && !InRange(kind_, 85, 87);
        if (state_.lookItemId > 0 && lookKindAllowed && judged) out_.tabs |= kLook;
        // Kinds 91 and 92 lie in the gap between the two ranges and are not treated as equipment,
        // so they get neither the equipment title nor the level and look lines.
        equipment_ = InRange(kind_, 54, 90) || InRange(kind_, 93, 130);
        out_.partner = InRange(kind_, 84, 88);
        // Set for groups other than 1 and 2. It lowers the number of blank card lines from eight
        // to four; it does not remove them.
        noCardSpacers_ = group != 1 && group != 2;

        // The only line placed ahead of the item's first row. It appears when the look item
        // changes at least one requirement, and partners are left out because their requirement
        // lines ignore the look item.
        if (!out_.partner && equipment_ && look_ != nullptr && Combined(m_, look_) != OwnRequirements(m_)) Add(28);
        // A running timer shows its line even at zero seconds left, while a stored remainder shows
        // it even when the timer is not running.
        if (state_.timerFlag == 1 || state_.remainSeconds > 0) Add(54);
        Add(1);
        if (judged) {
            Add(2);
        } else {
            Add(3);
            out_.tabs &= ~kParams;
        }
        if (state_.flags & kPotentialFlag) Add(65);
        // An unjudged instance ends here, so its kind, values, skills and requirements stay out of
        // the text. Lines already added, such as the remaining time, remain.
        if (!judged && serial_ > 0) {
            out_.hideActions = true;
            return Finish();
        }
        // Both flags are needed; either one alone adds no line.
        if ((m_.itemFlags & kItemFlagLocked) && (m_.itemFlags & kItemFlagFusionTrade)) Add(81);
        // Kinds 84 to 88 take their own route and never reach the lines below, so a line meant for
        // every item has to be added in AddPartnerLines too.
        if (out_.partner) {
            if ((state_.flags & kPartnerOldFlag) && serial_ > 0) Add(76);
            AddPartnerLines();
            return Finish();
        }
        if ((kind_ == 11 || kind_ == 20 || kind_ == 21) && state_.lookItemId > 0) Add52(kind_);
        if (state_.possessWeight != 0) Add(4);
        if (m_.itemFlags != 0) {
            if (m_.itemFlags & kItemFlagStackable) Add(7);
            if (m_.itemFlags & kItemFlagUsedUp) Add(9);
        }
        // The sign of the durability picks the line: above 0 gives code 10, below 0 gives code 15,
        // and exactly 0 gives neither.
        if (state_.durability > 0) Add(10);
        if (state_.durability < 0) Add(15);
        // Zero is a valid exchange value, and a negative one means there is no offer, hence the
        // test for 0 or more.
        if (c_.exchangeValue && c_.exchangeValue(m_.id) >= 0) Add(11);
        if (kind_ != 0) Add(53);
        if (m_.itemFlags & kItemFlagBothHands) Add(8);
        if (kind_ == 41) Add(66);
        AddPetItemLines();
        if (state_.boost > 0) Add(13);
        // Kinds 84 and 85 have already left as partners, so among the kinds that get this far the
        // test holds back only 22.
        if (kind_ != 22 && kind_ != 84 && kind_ != 85) {
            if (m_.useSkillNo > 0) AddSkill(48, m_.useSkillNo, "GAME_ITEM_USE_SKILL_TAG");
            if (m_.passiveSkillNo > 0) AddSkill(49, m_.passiveSkillNo, "GAME_ITEM_PASSIVE_SKILL_TAG");
            // This skill has no heading text; the null makes AddSkill write the name alone.
            if (m_.skillNo3 > 0) AddSkill(50, m_.skillNo3, nullptr);
            if (m_.skillNo4 > 0) AddSkill(51, m_.skillNo4, "GAME_ITEM_POSSESS_PASSIVE_SKILL_TAG");
        }
        // The unlock line appears at most once. With durability of 1 or more it stands directly
        // before the durability line, otherwise it stands alone.
        const bool unlockable = c_.unlockListed && c_.unlockListed(m_.id);
        if (state_.durability >= 1) {
            if (unlockable) Add(12);
            Add(14, 0);
        } else if (unlockable) {
            Add(12);
        }
        if (state_.maxDurability != 0) Add(16, 0);
        if (m_.itemFlags & kItemFlagDyeable) Add(6);
        if (state_.dye != 0) Add(18);
        // An item with a maximum durability of 1 shows no repair item even when its master record
        // names one.
        if (m_.repairItemId > 0 && state_.maxDurability > 1) Add(19);
        if (m_.range > 0) Add(17, 0, m_.range);
        for (int32_t i = 0; i < 6; ++i) {
            if (state_.values[static_cast<size_t>(8 + i)] != 0) Add(20, i);
        }
        // The base statuses are listed in this order rather than by index. Each index still picks
        // its own label and its own slot, so reordering the list moves lines without changing
        // their content. Indexes 6 and 7 get no line here.
        for (int32_t i : {0, 3, 5, 2, 4, 1}) {
            if (state_.values[static_cast<size_t>(i)] != 0) Add(21, i);
        }
        for (int32_t i = 0; i < 21; ++i) {
            if (state_.values[static_cast<size_t>(14 + i)] != 0) Add(22, i);
        }
        for (int32_t i = 0; i < 7; ++i) {
            if (state_.values[static_cast<size_t>(35 + i)] != 0) Add(25, i);
        }
        // Zero means no effect. The sign is kept in the snapshot, and Add uses it to choose
        // between the two label texts.
        for (int32_t i = 0; i < kAilments; ++i) {
            if (state_.ailments[static_cast<size_t>(i)] != 0) Add(26, i);
        }
        if (equipment_) Add(27);
        const Requirements own = OwnRequirements(m_), eff = Combined(m_, look_);
        if (eff.talewind == 1 || eff.talewind == 2) {
            ItemInfoLine& line = Add(64, eff.talewind);
            if (eff.talewind != own.talewind) Changed(line);
        }
        // A part with a look item fused on may also be worn by the DEM race:
        // that is no change of the requirements, so the lines keep their colours.
        const bool fusedPart = InRange(kind_, 118, 129) && look_ != nullptr;
        // Bit 8 is the DEM race. With it a fused mask of 7 becomes 15, so AddRaceLines writes the
        // single line for all races instead of three separate ones.
        AddRaceLines(31, own.race, fusedPart ? eff.race | 8u : eff.race, !fusedPart);
        AddSexLines(32, own.sex, eff.sex, true);
        if (equipment_) AddLevelLines(own, eff);
        for (int32_t i = 0; i < 6; ++i) {
            if (m_.equipParam[i] != 0) Add(33, i);
        }
        // Passes the combined requirements, so jobs opened or closed by the look item appear here
        // in the changed colours. The look tab repeats the list with the item's own jobs.
        AddJobLines(eff, false);
        AddJointJobLines(eff, false);
        AddConditionLines(m_, 43);
        Add(57);
        AddCardLines();
        // Items with a timer flag get no blank card lines, even when their group would allow
        // cards.
        if (group != 0 && state_.timerFlag == 0) {
            for (int32_t i = 0; i < (noCardSpacers_ ? 4 : 8); ++i) Add(56);
        }
        // Code 61 expands to eight lines and code 62 to a heading plus one to three skills, so
        // these six calls write more than six lines.
        if (kind_ == kChipKind) {
            for (uint32_t code : {58u, 59u, 60u, 61u, 62u, 63u}) Add(code);
        }
        // Closing blank lines. Code 0 belongs to the basic tab, so they lengthen that tab only.
        for (int32_t i = 0; i < 3; ++i) Add(0);
        AddLookSection();
        return Finish();
    }

private:
    // Drops the parameter tab when no line belongs to it, so the tab is not offered empty. The
    // result is moved out, so nothing may be read from out_ after this.
    DetailText Finish() {
        if (out_.tabs & kParams) {
            const bool any = std::any_of(out_.lines.begin(), out_.lines.end(),
                                         [](const ItemInfoLine& l) { return (l.sections & kParams) != 0; });
            if (!any) out_.tabs &= ~kParams;
        }
        return std::move(out_);
    }

    // An absent callback gives null or an empty string here, which lets a caller fill in only the
    // parts of the context it needs.
    const ItemMasterRecord* Find(int32_t id) const { return c_.findItem ? c_.findItem(id) : nullptr; }
    std::u16string T(const std::string& key) const { return c_.text ? c_.text(key) : std::u16string(); }
    // The format must take exactly one int and produce a text key; Format("%d", ...) is the
    // counterpart for values. A key longer than the buffer would be cut and looked up in its short
    // form.
    std::u16string Tf(const char* format, int32_t n) const {
        char key[96];
        std::snprintf(key, sizeof key, format, n);
        return T(key);
    }

    // The tab follows from the code alone. Callers that need another one overwrite sections on the
    // returned line, as AddPartnerLines does for most of its lines.
    static uint32_t DefaultSection(uint32_t code) {
        if (code == 4 || InRange(static_cast<int32_t>(code), 12, 17) || InRange(static_cast<int32_t>(code), 20, 26) ||
            InRange(static_cast<int32_t>(code), 48, 51) || code == 65) {
            return kParams;
        }
        if (InRange(static_cast<int32_t>(code), 55, 57)) return kCards;
        if (InRange(static_cast<int32_t>(code), 58, 63)) return kChip;
        if (InRange(static_cast<int32_t>(code), 82, 105)) return kLook;
        if (code == 47) return kBasic | kParams | kCards | kChip | kLook;
        return kBasic;
    }
    static uint32_t DefaultLabelColour(uint32_t code) {
        switch (code) {
            case 2: case 3: case 7: case 8: case 9: case 10: case 11: case 12: case 15: case 47: case 48: case 49:
            case 50: case 51: case 52: case 56: case 58: case 59: case 60: case 61: case 62: case 63: case 65:
            case 76: case 81: case 87:
                return kTextBrown;
            case 28: return kWarningRed;
            default: return kLabelSilver;
        }
    }

    // Every line of the result is created here. Texts are cut by characters first and then fitted
    // to pixels, and the tab and colours start from the defaults of the code. The returned
    // reference is good only until the next Push, which may move the vector's contents.
    ItemInfoLine& Push(uint32_t code, std::u16string label, std::u16string value = {}, size_t labelChars = kLabelChars) {
        ItemInfoLine line;
        line.code = code;
        line.sections = DefaultSection(code);
        line.labelColour = DefaultLabelColour(code);
        line.label = Fitted(Cut(std::move(label), labelChars), LabelPixels(code, labelChars));
        line.value = Fitted(Cut(std::move(value), kValueChars), ValuePixels(code));
        out_.lines.push_back(std::move(line));
        return out_.lines.back();
    }

    // Marks a requirement that the look item altered. Both colours are replaced, so call it after
    // any other colour of the line has been set, unless that colour should be lost.
    static void Changed(ItemInfoLine& line) {
        line.valueColour = kChangedBlue;
        line.labelColour = kChangedLabel;
    }

    // Equal values leave the difference text untouched. With a base of 5 and an instance of 8 it
    // writes "+3" in the rising colour; with 4 it writes "-1" in the falling one.
    static void Delta(ItemInfoLine& line, int32_t instance, int32_t base) {
        if (instance == base) return;
        line.difference = SignedText(instance - base);
        line.differenceColour = instance > base ? kDifferenceUp : kDifferenceDown;
    }
    // Writes into the same field as Delta, so a line can carry either a difference or a penalty,
    // not both. Zero and positive values are ignored.
    static void Penalty(ItemInfoLine& line, int32_t v) {
        if (v >= 0) return;
        line.difference = SignedText(v);
        line.differenceColour = kDifferenceDown;
    }

    // The widths a line's texts are fitted to: labels 100 pixels, full-row
    // texts 350, the card slots' labels 250; values 250, the partner level
    // and transform tag 100.
    static int32_t LabelPixels(uint32_t code, size_t labelChars) {
        // Passing kRowChars as the character limit also selects the full row width, so one
        // argument controls both limits of a label that spans the row.
        if (labelChars == kRowChars || code == 61) return kRowPixels;  // the chip values fill the row
        return code == 55 ? kValuePixels : kLabelPixels;
    }
    static int32_t ValuePixels(uint32_t code) { return code == 77 || code == 78 ? kLabelPixels : kValuePixels; }

    // Without the fitting callback the text stays as the character cut left it, so the builder can
    // run where no font exists.
    std::u16string Fitted(const std::u16string& text, int32_t pixels) const {
        if (text.empty()) return text;
        return c_.fitText ? c_.fitText(text, pixels) : text;
    }

    // Ignores the partner equipment row, unlike BaseValue. The base statuses and rises 3 and 4 use
    // it; the row has no values for those slots, so they are zero for partner equipment and get no
    // line.
    int16_t MasterValue(size_t index) const { return MasterValues(m_)[index]; }
    // The base of a value's difference: the partner equipment row's when the
    // item has one, else the master's.
    int16_t BaseValue(size_t index) const { return baseValues_[index]; }

    // One line of a code (index: family element; type: the range or kind).
    ItemInfoLine& Add(uint32_t code, int32_t index = 0, int32_t type = 0) {
        // One case per line code. Codes that share a case are the same line in two places, usually
        // the item itself and its look item (31 and 92, 43 and 103) or an item and a partner (14
        // and 79, 16 and 80). An unknown code yields an empty line rather than an error.
        switch (code) {
            case 0: case 1: case 56: case 105: return Push(code, u"");
            case 2: return Push(code, T("GAME_ITEM_HAS_JUDGED"));
            case 3: return Push(code, T("GAME_ITEM_UNJUDGE"));
            case 4: return Push(code, T("GAME_ITEM_POSSESS_WEIGHT"), Format("%d", state_.possessWeight));
            case 6: return Push(code, T("GAME_ITEM_DYE_INFO"), T("GAME_ITEM_DYE_POSSIBLE"));
            case 7: return Push(code, T("GAME_ITEM_STOCK_POSSIBLE"));
            case 8: case 87: return Push(code, u"", T("GAME_ITEM_BOTH_HANDS_EQUIP"));
            case 9: return Push(code, T("GAME_ITEM_USE_EXTINCT"));
            case 10: return Push(code, T("GAME_ITEM_OPERATION_GOODS"));
            case 11: {
                // Both callers check for a value of 0 or more first; the floor keeps a negative
                // number out of the text key in any case.
                const int32_t v = c_.exchangeValue ? std::max(c_.exchangeValue(m_.id), 0) : 0;
                return Push(code, Tf("GAME_ITEM_EXCHANGE_%d", v), u"", kRowChars);
            }
            case 12:
                return Push(code, T((state_.flags & kUnlockedFlag) ? "GAME_ITEM_SPEC_OPEN" : "GAME_ITEM_SPEC_CLOSE"));
            case 13: return Push(code, T("GAME_ITEM_BOOST"), Format("%d", state_.boost));
            // The index picks the wording: Build passes 0 for ordinary items and AddPartnerLines
            // passes 1 for partners.
            case 14: case 79: return Push(code, Tf("GAME_ITEM_DURABLE_%d", index), Format("%d", state_.durability));
            case 15: return Push(code, T("GAME_ITEM_BREAK_GOODS"));
            case 16: case 80:
                return Push(code, Tf("GAME_ITEM_MAX_DURABLE_%d", index), Format("%d", state_.maxDurability));
            case 17: return Push(code, T("GAME_ITEM_RANGE"), Format("%d", type));
            case 18: return Push(code, u"", DyeText(state_.dye, c_));
            case 19: {
                const ItemMasterRecord* repair = Find(m_.repairItemId);
                return Push(code, T("GAME_ITEM_REPAIR"), repair ? repair->name : u"");
            }
            case 20: return AddRise(index);
            case 21: {
                // The shown number is the master's value and the instance only supplies the
                // difference. A master value of 5 with an instance value of 8 reads "+5" followed
                // by "+3".
                const int32_t base = MasterValue(static_cast<size_t>(index));
                ItemInfoLine& l = Push(code, Tf("GAME_ITEM_RISE_STATUS_%d", index), SignedText(base));
                Delta(l, state_.values[static_cast<size_t>(index)], base);
                return l;
            }
            case 22: {
                const int32_t base = BaseValue(static_cast<size_t>(14 + index));
                // On partner equipment status 0 holds the row's single attack value, so it takes
                // the attack label instead of the numbered one.
                const bool attack = petEquip_ != nullptr && index == 0;
                ItemInfoLine& l =
                    Push(code, attack ? T("GAME_ITEM_ATACK") : Tf("GAME_ITEM_STATUS_%d", index), Format("%d", base));
                Delta(l, state_.values[static_cast<size_t>(14 + index)], base);
                return l;
            }
            case 25: {
                const int32_t base = BaseValue(static_cast<size_t>(35 + index));
                ItemInfoLine& l = Push(code, Tf("GAME_ITEM_ATTR_%d", index), Format("%d", base));
                Delta(l, state_.values[static_cast<size_t>(35 + index)], base);
                return l;
            }
            case 26: {
                const bool unusual = state_.ailments[static_cast<size_t>(index)] < 0;
                return Push(code, Tf(unusual ? "GAME_ITEM_UNUSUAL_STATUS_%d" : "GAME_ITEM_RECOVERY_STATUS_%d", index));
            }
            case 27: case 90: return Push(code, T("GAME_ITEM_EQUIP_TITLE"));
            case 28: return Push(code, T("GAME_ITEM_EQUIP_CHANGE"), u"", kRowChars);
            case 31: case 92: {
                static constexpr const char* kRaces[] = {"GAME_RACE_HUMAN", "GAME_RACE_ANGEL", "GAME_RACE_DEVIL",
                                                         "GAME_RACE_DEM"};
                std::u16string v;
                // The index is a race mask, and 15 stands for all four bits. Any other mask names
                // only its lowest race, which is why AddRaceLines passes one bit at a time.
                if (index == 15) {
                    v = T("GAME_ITEM_EQUIP_POSSIBLE_ALL_RACE");
                } else {
                    const uint32_t bit = LowestBit(static_cast<uint32_t>(index));
                    for (int b = 0; b < 4; ++b) {
                        if (bit == (1u << b)) v = T(kRaces[b]);
                    }
                }
                return Push(code, T("GAME_ITEM_EQUIP_POSSIBLE_RACE"), v);
            }
            case 32: case 93: {
                std::u16string v;
                if (index == 3) v = T("GAME_ITEM_EQUIP_POSSIBLE_UNISEX");
                else if (LowestBit(static_cast<uint32_t>(index)) == 1) v = T("GAME_ITEM_EQUIP_POSSIBLE_MALE");
                else if (LowestBit(static_cast<uint32_t>(index)) == 2) v = T("GAME_ITEM_EQUIP_POSSIBLE_FEMALE");
                return Push(code, T("GAME_ITEM_EQUIP_POSSIBLE_SEX"), v);
            }
            case 33:
                return Push(code, Tf("GAME_ITEM_EQUIP_PARAM_%d", index),
                            index >= 0 && index < 6 ? Format("%d", m_.equipParam[index]) : u"");
            case 43: case 103: {
                static constexpr const char* kAreas[] = {"GAME_ITEM_ASSIGN_AKRO_EAST", "GAME_ITEM_ASSIGN_AKRO_WEST",
                                                         "GAME_ITEM_ASSIGN_AKRO_SOUTH", "GAME_ITEM_ASSIGN_AKRO_NORTH"};
                std::u16string v;
                const uint32_t bit = LowestBit(static_cast<uint32_t>(index));
                for (int b = 0; b < 4; ++b) {
                    if (bit == (1u << b)) v = T(kAreas[b]);
                }
                return Push(code, T("GAME_ITEM_EQUIP_COND"), v, kRowChars);
            }
            case 47: return Push(code, T("GAME_ITEM_DORMANCY"));
            case 53: case 86: {
                // The look section's line names the kind of the look item and falls back to the
                // item's own kind when there is none.
                const int32_t k = code == 86 && look_ ? look_->kind : kind_;
                return Push(code, T("GAME_ITEM_KINDTYPE"), c_.kindText ? c_.kindText(k) : u"");
            }
            case 54: return Push(code, T("GAME_ITEM_REMAINTIME"), RemainTimeText(state_.remainSeconds, c_));
            case 57: {
                // Only kinds with a group look up a slot item, chosen by equip level. Without one
                // the line is still added, with no text.
                const bool grouped = c_.equipGroup && c_.equipGroup(kind_) != 0;
                const int32_t slotItem = grouped && c_.slotItemFor ? c_.slotItemFor(m_.equipLevel) : 0;
                const ItemMasterRecord* item = slotItem > 0 ? Find(slotItem) : nullptr;
                if (slotItem <= 0) return Push(code, u"");
                return Push(code, T("GAME_ITEM_SLOTITEM"), item != nullptr ? item->name : u"");
            }
            case 58: {
                ItemInfoLine& l = Push(code, T("GAME_ITEM_CHIP_ICON"), u"", kRowChars);
                Push(0, u"").sections = kChip;
                Push(0, u"").sections = kChip;
                return l;
            }
            case 59: {
                const ChipRecord* chip = c_.chipOf ? c_.chipOf(m_.id) : nullptr;
                // The tens digit of the kind selects the text, counted from 0: a kind of 23 gives
                // 2 and the key ending in 1. Results outside 1 to 3, or an item without a chip
                // row, leave the value blank.
                const int32_t kind = chip != nullptr ? chip->kind / 10 : 0;
                return Push(code, T("GAME_ITEM_CHIP_KIND"), kind >= 1 && kind <= 3 ? Tf("GAME_ITEM_CHIP_KINDTYPE%d", kind - 1) : u"");
            }
            case 60: {
                const ChipRecord* chip = c_.chipOf ? c_.chipOf(m_.id) : nullptr;
                const int32_t level = chip != nullptr ? chip->requiredLevel : 0;
                // A missing chip row or a stored level of 0 is shown as level 1.
                return Push(code, T("GAME_ITEM_CHIP_LV"), Format("%d", std::max<int32_t>(level, 1)));
            }
            case 61: return AddChipValues();
            case 62: return AddChipSkills();
            case 63: {
                Push(code, T("GAME_ITEM_CHIP_EFFECT"), u"", kRowChars).labelColour = kLabelSilver;
                const ChipRecord* chip = c_.chipOf ? c_.chipOf(m_.id) : nullptr;
                constexpr size_t kChipEffectChars = 22;
                // Twenty-two characters of the effect are kept. The ideographic space added in
                // front indents the text under its heading and counts towards the limit Push
                // applies.
                const std::u16string effect = chip != nullptr ? chip->text.substr(0, kChipEffectChars) : std::u16string();
                ItemInfoLine& line = Push(code, u"\u3000" + effect, u"", kRowChars);
                line.labelColour = kTextBrown;
                return line;
            }
            case 45: return Push(code, T("GAME_ITEM_PETPARAM_ADV"), Format("%d", state_.values[7]));
            case 64: case 89: return Push(code, T("GAME_ITEM_PETPARAM_ADV"), Tf("GAME_ITEM_TALEWIND%d", index));
            case 67: {
                const std::u16string name = c_.partnerTypeName && type >= 0 ? c_.partnerTypeName(type) : u"";
                return Push(code, Tf("GAME_ITEM_PARTNER_PETTYPE%d", index), name);
            }
            case 68: {
                const int32_t kinds = c_.partnerKindFlags && type >= 0 ? c_.partnerKindFlags(type) : 0;
                std::u16string names;
                // Several kinds can be set at once; their names are joined in bit order with
                // nothing added between them.
                for (int32_t bit = 0; bit < kPartnerKindBits; ++bit) {
                    if ((kinds >> bit) & 1) names += Tf("GAME_ITEM_PARTNER_KIND_STR_%d", bit);
                }
                return Push(code, T("GAME_ITEM_PARTNER_PETKIND0"), names);
            }
            case 69: return Push(code, T("GAME_ITEM_PARTNER_ATKTYPE"), Tf("GAME_ITEM_PARTNER_ATKTYPE%d", type));
            case 70: return Push(code, T("GAME_ITEM_EQUIP_PRANK"), RankText(type));
            case 71: return Push(code, T("GAME_ITEM_PARTNER_FOOD_HI_RANK"), RankText(type));
            case 72: return Push(code, T("GAME_ITEM_PARTNER_FOOD_LOW_RANK"), RankText(type));
            case 73: return Push(code, T("GAME_ITEM_PARTNER_FOOD_USETIME"), Format("%d ", type) + T("MISC_MINUTE"));
            case 74: return Push(code, T("GAME_ITEM_PARTNER_FOOD_EXP"), Format("%d", type));
            case 75: return Push(code, T("GAME_ITEM_PARTNER_FOOD_TRUSTUP"), Format("%d ", type) + T("MISC_PARCENT"));
            case 65: return Push(code, T("GAME_ITEM_POTENTIAL_FORCE"));
            case 66:
                // For kind 41 the first card slot holds a level instead of a card. At 0 both texts
                // stay empty, but the line itself remains.
                return Push(code, state_.slots[0] != 0 ? T("GAME_ITEM_ATTRACTIONUNIT_LV") : u"",
                            state_.slots[0] != 0 ? Format("%d", state_.slots[0]) : u"");
            case 76: return Push(code, T("GAME_ITEM_PARTNER_OLD"));
            case 77: {
                const int32_t level = state_.partnerLevel;
                return Push(code, T("GAME_ITEM_PARTNER_LEVEL"), level < 1 ? u"-" : Format("%d", level));
            }
            case 78: {
                const int32_t tag = state_.partnerTransformTag;
                return Push(code, T("GAME_ITEM_PARTNER_TRANSTAG"), tag < 0 ? u"-" : Tf("GAME_ITEM_PARTNER_TRANS%d", tag));
            }
            case 81: return Push(code, T("GAME_ITEM_FUSION_TRADE"), u"", kValueChars);
            case 82: return Push(code, T("GAME_ITEM_LOOK_INFO"));
            case 83: return Push(code, T("GAME_ITEM_PARTS_FUSION"));
            case 84:
                // The name is fitted to 160 pixels before Push fits it to the usual 250, so the
                // narrower limit decides.
                return Push(code, look_ ? T("GAME_ITEM_LOOK_ITEM") : u"", look_ ? Fitted(look_->name, kLookNamePixels) : u"");
            case 85: return Push(code, u"");
            case 88: {
                const ItemMasterRecord* repair = look_ ? Find(look_->repairItemId) : nullptr;
                return Push(code, T("GAME_ITEM_REPAIR"), repair ? repair->name : u"");
            }
            default: return Push(code, u"");
        }
    }

    ItemInfoLine& AddRise(int32_t index) {
        const auto at = static_cast<size_t>(8 + index);
        const int32_t base = MasterValue(at), instance = state_.values[at];
        // Rises 3 and 4 are stored in tenths. Both numbers are divided before they are compared,
        // so a change within the same whole unit does not show: 25 against 29 is 2 against 2. With
        // 31 the line reads "+2" and "+1".
        if (index == 3 || index == 4) {
            ItemInfoLine& l = Push(20, Tf("GAME_ITEM_RISE_%d", index), SignedText(base / 10));
            Delta(l, instance / 10, base / 10);
            return l;
        }
        const int32_t own = BaseValue(at);
        // One flag of the master record decides for the other four rises whether the number is
        // written as a percentage. The difference is written without a percent sign either way.
        const std::u16string shown = m_.RisePercentFlag() != 0 ? Format("+%d%%", own) : SignedText(own);
        ItemInfoLine& l = Push(20, Tf("GAME_ITEM_RISE_%d", index), shown);
        Delta(l, instance, own);
        return l;
    }

    // A partner rank as its grade text: rank 10 * g + s reads grade g, step s,
    // and a whole ten reads the tenth step of the grade below.
    std::u16string RankText(int32_t rank) const {
        // Rank 23 gives grade text 2 with step 3. Rank 20 has no ones digit, so it becomes grade
        // text 1 with step 10.
        const int32_t tens = rank / 10, ones = rank % 10;
        if (ones == 0) return FillTextArguments(Tf("GAME_ITEM_PARTNER_FOOD_RANK%d", tens - 1), {TextArgument::Number(10)});
        return FillTextArguments(Tf("GAME_ITEM_PARTNER_FOOD_RANK%d", tens), {TextArgument::Number(ones)});
    }

    // The lines of partner equipment and partner food.
    void AddPetItemLines() {
        // The middle argument picks the label: 1 for equipment and 2 for food, with 0 left to the
        // partner itself in AddModelPartnerLines.
        if (petEquip_ != nullptr) Add(67, 1, petEquip_->partnerType);
        if (petFood_ != nullptr) Add(67, 2, petFood_->partnerType);
        // Kind 90 has an equipment row as well, but only kind 89 shows its attack type.
        if (petEquip_ != nullptr && kind_ == 89) Add(69, 0, petEquip_->weaponKind);
        if (petFood_ == nullptr) return;
        const PetFoodEntry& food = *petFood_;
        Add(71, 0, food.value2);  // the highest rank
        Add(72, 0, food.value1);  // the lowest rank
        Add(73, 0, food.value4);  // minutes
        Add(74, 0, food.value5);  // experience
        Add(75, 0, food.value6);  // trust, in percent
    }

    // The chip's percentage values (a hundred counts as none) and its five
    // further values; a ninth value has no line.
    ItemInfoLine& AddChipValues() {
        const ChipRecord* chip = c_.chipOf ? c_.chipOf(m_.id) : nullptr;
        const int32_t percents[3] = {chip ? chip->value11 : 0, chip ? chip->value12 : 0, chip ? chip->value13 : 0};
        // Kept as an index and not as a reference, since the lines added afterwards may move the
        // vector's contents.
        const size_t first = out_.lines.size();
        for (int32_t i = 0; i < 3; ++i) {
            // The table stores percentages around 100: 120 becomes +20%, 80 becomes -20%, and 100
            // becomes 0, shown as "-". A stored 0 means no value and must skip the subtraction, or
            // it would read -100%. The 64-bit step keeps the subtraction from overflowing.
            const int32_t v = percents[i] != 0 ? SaturateToInt32(int64_t{percents[i]} - 100) : 0;
            AddChipValue(Tf("GAME_ITEM_CHIP_STATUS%d", i), v, v > 0 ? "+%d%%" : "%d%%");
        }
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t v = chip ? chip->bonus[i] : 0;
            AddChipValue(Tf("GAME_DEMIC_CHIP_STATUS_%d", i), v, v > 0 ? "+%d" : "%d");
        }
        return out_.lines[first];
    }
    void AddChipValue(std::u16string label, int32_t value, const char* format) {
        ItemInfoLine& l = Push(61, std::move(label), value == 0 ? u"-" : Format(format, value), kChipLabelChars);
        l.labelColour = kLabelSilver;
        // The colour follows the sign: blue above zero, red below, brown for the dash that stands
        // for zero.
        l.valueColour = value > 0 ? kChangedBlue : value < 0 ? kWarningRed : kTextBrown;
    }

    // The skill heading, then the chip's skills: the first (or "-"), and the
    // next ones while their ids are positive.
    ItemInfoLine& AddChipSkills() {
        const ChipRecord* chip = c_.chipOf ? c_.chipOf(m_.id) : nullptr;
        const int32_t skills[kChipSkillLines] = {chip ? chip->value20 : 0, chip ? chip->value21 : 0,
                                                 chip ? chip->value22 : 0};
        const size_t first = out_.lines.size();
        Push(62, T("GAME_SKILL_TITLE"), u"", kRowChars).labelColour = kLabelSilver;
        for (int32_t i = 0; i < kChipSkillLines; ++i) {
            // The first gap ends the list, so skills 12, 0 and 7 show only the first one. The
            // first position is exempt from the test, which is how a chip without skills still
            // gets its "-" line.
            if (i > 0 && skills[i] <= 0) break;
            const std::u16string name = skills[i] > 0 && c_.skillName ? c_.skillName(skills[i]) : u"-";
            Push(62, u"\u3000" + name, u"", kRowChars).labelColour = kTextBrown;
        }
        return out_.lines[first];
    }

    // A null heading leaves out the heading line. Both lines carry the same code, so they land on
    // the same tab in the same colours.
    void AddSkill(uint32_t code, int32_t skillId, const char* heading) {
        if (heading != nullptr) Push(code, T(heading), u"", kRowChars);
        Push(code, c_.skillName ? c_.skillName(skillId) : u"", u"", kRowChars);
    }

    // Build calls this for kinds 11, 20 and 21, and AddPartnerLines for partners with a look item.
    // The special and name texts at the end are therefore reached by partners only.
    void Add52(int32_t type) {
        const auto named = [this](const char* key, const std::u16string& name) {
            std::u16string text = T(key);
            const size_t at = text.find(u"%s");
            // The name is inserted by hand in place of the first "%s". A text without that mark is
            // shown unchanged, and percent signs within the name have no effect.
            if (at != std::u16string::npos) text.replace(at, 2, name);
            Push(52, text, u"", kRowChars);
        };
        if (type == 21) {
            // A free scroll's second id is the skill it holds, not an item.
            named("GAME_ITEM_INFO_FREESCROLL", c_.skillName ? c_.skillName(state_.lookItemId) : u"");
            return;
        }
        if (look_ == nullptr) return;
        if (type == 11 || type == 20) {
            named(type == 11 ? "GAME_ITEM_INFO_SKETCH" : "GAME_ITEM_INFO_FIGURE", look_->name);
            return;
        }
        const bool special = InRange(look_->kind, 118, 125) || look_->kind == 127;
        Push(52, T(special ? "GAME_ITEM_FUSION_SPECIAL" : "GAME_ITEM_FUSION_NAME"), u"", kRowChars);
        Push(52, look_->name, u"", kRowChars);
        if (look_->itemFlags & kItemFlagFusionTrade) Push(52, T("GAME_ITEM_FUSION_TRADE2"), u"", kRowChars);
    }

    void AddRaceLines(uint32_t code, uint32_t own, uint32_t effective, bool colour) {
        // An own mask of 0 means the item states no race, and then nothing is written, whatever
        // the effective mask holds.
        if (own == 0) return;
        const bool changed = colour && effective != own;
        if (effective == 15) {
            Add(code, 15);
            return;
        }
        // One line per race, lowest bit first: a mask of 5 writes the lines for bits 1 and 4. When
        // the mask was changed, all of these lines are coloured, including races the item allowed
        // before.
        for (uint32_t bit : {1u, 2u, 4u, 8u}) {
            if (effective & bit) {
                ItemInfoLine& l = Add(code, static_cast<int32_t>(bit));
                if (changed) Changed(l);
            }
        }
    }

    void AddSexLines(uint32_t code, uint32_t own, uint32_t effective, bool colour) {
        if (own == 0) return;
        const bool changed = colour && effective != own;
        // Both bits set are written as one unisex line, in the same way that 15 stands for all
        // races.
        if (effective == 3) {
            Add(code, 3);
            return;
        }
        for (uint32_t bit : {1u, 2u}) {
            if (effective & bit) {
                ItemInfoLine& l = Add(code, static_cast<int32_t>(bit));
                if (changed) Changed(l);
            }
        }
    }

    void AddLevelLines(const Requirements& own, const Requirements& eff) {
        const bool parts = InRange(kind_, 118, 129);
        if (!parts && petEquip_ != nullptr) {
            constexpr size_t kRankByte = 9;  // after the nine ailments
            // Partner equipment shows a rank instead of a level, and the method ends there, so
            // neither the level reduction nor the earlier-level line applies to it.
            Add(70, 0, petEquip_->bytes29to38[kRankByte]);
            return;
        }
        const bool special = InRange(kind_, 118, 125) || kind_ == 127;
        if (special && look_ != nullptr) {
            // A fused special part: the higher of the two levels, and above
            // 110 the levels past it as a penalty.
            const int32_t level = std::max<int32_t>(own.level, look_->equipLevel);
            ItemInfoLine& l = Push(29, T("GAME_ITEM_EQUIP_POSSIBLE_LV"), Format("%d", level));
            // A level of 115 is shown as 115 with a penalty of -5; at 110 or below there is none.
            if (level >= 111) Penalty(l, 110 - level);
        } else {
            // A stored level of 0 is shown as 1, while the comparison below uses the unraised
            // numbers, so the floor itself never counts as a change.
            const int32_t level = std::max(eff.level, 1);
            ItemInfoLine& l = Push(29, T("GAME_ITEM_EQUIP_POSSIBLE_LV"), Format("%d", level));
            if (!parts && eff.level > own.level) Changed(l);
            // Only the presence of a reduction matters here, not its size. A level of 25 gets -10
            // and a level of 7 gets 1 - 7 = -6, so the reduced level never falls below 1; a level
            // of 1 gets nothing.
            if (!InRange(kind_, 89, 92) && c_.levelReduction > 0) {
                if (level >= 11) Penalty(l, -10);
                else if (level >= 2) Penalty(l, 1 - level);
            }
        }
        if (!parts || look_ == nullptr) return;
        // For kinds 118 to 125 the item's own level always follows once a look item is fused on.
        // Kinds 126 to 129 show it only when the look item's level is higher.
        if (InRange(kind_, 118, 125) || look_->equipLevel > own.level) {
            Push(30, T("GAME_ITEM_EQUIP_POSSIBLE_LV_BEFORE"), Format("%d", own.level));
        }
    }

    void AddJobLines(const Requirements& eff, bool lookSection) {
        // Moves the codes 34 to 41 to 94 to 101, which DefaultSection places on the look tab.
        const uint32_t offset = lookSection ? 60 : 0;
        const Requirements own = OwnRequirements(m_);
        const bool changed = eff.jobs != own.jobs;
        int32_t written = 0;
        auto line = [&](uint32_t code, int32_t family, uint32_t bit, bool warn) {
            std::u16string label;
            // Only the first line carries the label; the following ones leave it empty and read as
            // a continuation of the list.
            if (written == 0) {
                label = T(changed && lookSection ? "GAME_ITEM_EQUIP_POSSIBLE_JOB_AFTER" : "GAME_ITEM_EQUIP_POSSIBLE_JOB");
            }
            std::u16string value;
            if (code == 34) value = T("GAME_ITEM_EQUIP_POSSIBLE_ALL_JOB");
            else if (code == 35) value = T("GAME_ITEM_EQUIP_POSSIBLE_ALLFIGHTER");
            else if (code == 36) value = T("GAME_ITEM_EQUIP_POSSIBLE_ALLSPELLUSER");
            else if (code == 37) value = T("GAME_ITEM_EQUIP_POSSIBLE_ALLBACKPACKER");
            else value = JobText(family, bit, c_);
            ItemInfoLine& l = Push(code + offset, label, value);
            if (changed) Changed(l);
            if (warn) l.valueColour = kWarningRed;
            ++written;
        };
        const auto& j = eff.jobs;
        // Every family is full and both single jobs are set, so one line replaces the whole list.
        if (j[1] == kAllJobs && j[2] == kAllJobs && j[3] == kAllJobs && j[0] == 3) {
            line(34, 4, 0, false);
            return;
        }
        if (j[0] & 1) line(38, 0, 1, false);
        if (j[0] & 2) line(38, 0, 2, false);
        // Adds the second single job in red although the mask lacks it, for a character that the
        // context says may wear the item anyway. The test of the mask keeps the line from
        // appearing twice.
        if (c_.ownJobId == 120 && c_.ownJobFlag == 0 && !(j[0] & 2) && c_.ownMayWearSecondJoker) line(38, 0, 2, true);
        const uint32_t allCodes[3] = {35, 36, 37}, bitCodes[3] = {39, 40, 41};
        for (int f = 0; f < 3; ++f) {
            const uint32_t mask = j[static_cast<size_t>(f + 1)];
            if (mask == kAllJobs) {
                line(allCodes[f], f + 1, 0, false);
                continue;
            }
            // The loop ends when the bit moves on to 0x10000. The variable must stay wider than 16
            // bits, or the shift would wrap to 0 and the loop would never end.
            for (uint32_t bit = 1; bit <= 0x8000; bit <<= 1) {
                if (mask & bit) line(bitCodes[f], f + 1, bit, false);
            }
        }
    }

    void AddJointJobLines(const Requirements& eff, bool lookSection) {
        const uint32_t code = lookSection ? 104 : 44;
        const bool changed = eff.jointJobs != static_cast<int32_t>(m_.flags2 & 0x7F);
        int32_t written = 0;
        for (int32_t bit = 0; bit < 7; ++bit) {
            if (!(eff.jointJobs & (1 << bit))) continue;
            // Only the two lowest bits have ids of their own; the other five look up id 0, and an
            // empty text skips the line.
            const int32_t jointId = bit == 0 ? 41 : bit == 1 ? 42 : 0;
            const std::u16string name = Tf("GAME_JOINTJOB_%d", jointId);
            if (name.empty()) continue;
            ItemInfoLine& l = Push(code, written == 0 ? T("GAME_ITEM_EQUIP_POSSIBLE_JOINTJOB") : u"", name);
            if (changed) Changed(l);
            // Counts written lines, not bits, so the label goes to the first name that is really
            // shown.
            ++written;
        }
    }

    void AddConditionLines(const ItemMasterRecord& master, uint32_t code) {
        const uint32_t mask = master.assignMask & 0xF;
        // No area and all four areas both mean there is no restriction worth a line.
        if (mask == 0 || mask == 0xF) return;
        for (uint32_t bit : {1u, 2u, 4u, 8u}) {
            if (mask & bit) Add(code, static_cast<int32_t>(bit));
        }
    }

    void AddCardLines() {
        std::vector<int32_t> cards;
        // Empty slots are dropped before numbering, so the numbers count cards, not slot
        // positions: ids in the second and fourth slot are listed as 1 and 2.
        for (int32_t id : state_.slots) {
            if (id > 0) cards.push_back(id);
        }
        if (cards.empty()) return;
        const bool grouped = c_.equipGroup && c_.equipGroup(kind_) != 0;
        ItemInfoLine& header = Push(55, grouped ? T("GAME_ITEM_EQUIPCARD") : u"");
        header.labelColour = kTextBrown;
        int32_t slot = 1;
        for (int32_t id : cards) {
            std::u16string label;
            // Kinds without a group still get one line per card, but with no text.
            if (grouped) {
                const std::u16string name = c_.cardName ? c_.cardName(id) : u"";
                char number[8];
                std::snprintf(number, sizeof number, "  %2d  ", slot);
                label = Ascii(number) + name;
            }
            Push(55, label).labelColour = kTextBrown;
            ++slot;
        }
    }

    void AddPartnerLines() {
        // Takes the partner's text from here to its end. The look tab is removed even when a look
        // item is set, because partners mention it in a sentence on another tab.
        out_.tabs &= ~kLook;
        if (kind_ == 85 || kind_ == 88) out_.tabs &= ~kParams;
        const PetTableRow* pet = c_.petOf ? c_.petOf(m_.partnerNo) : nullptr;
        if (pet != nullptr) {
            const PartnerGrowth growth = AddPetBaseValues(*pet);
            if (state_.dye != 0) Add(18).sections = kParams;
            if (state_.values[7] > 0) Add(45).sections = kParams;
            AddGrowthLines(*pet, growth);
        } else {
            // Without a pet row there are no base values or growth to list, so the parameter tab
            // goes, and lines assigned to it below stay out of sight.
            out_.tabs &= ~kParams;
        }
        if (state_.durability > 0) Add(10);
        // Narrowed to the basic tab, since by default this code belongs to every tab.
        if (state_.durability < 0) Push(47, T("GAME_ITEM_DORMANCY")).sections = kBasic;
        if (c_.exchangeValue && c_.exchangeValue(m_.id) >= 0) Add(11).sections = kParams;
        if (state_.durability > 0) {
            if (look_ != nullptr) Add52(kind_);
            Add(79, 1);
        }
        if (state_.maxDurability != 0) Add(80, 1);
        if (kind_ == 85 || kind_ == 88) AddModelPartnerLines(pet);
        if (m_.talewindKind == 1 || m_.talewindKind == 2) Add(64, m_.talewindKind).sections = kParams;
        for (int32_t i : {3, 4}) {
            if (state_.values[static_cast<size_t>(8 + i)] != 0) Add(20, i).sections = kBasic;
        }
        Add(27).sections = kParams;
        const Requirements own = OwnRequirements(m_);
        // Passes the own mask twice and no colouring, so a look item never alters the requirements
        // shown for a partner.
        AddRaceLines(31, own.race, own.race, false);
        AddSexLines(32, own.sex, own.sex, false);
        AddJobLines(own, false);
        AddJointJobLines(own, false);
        AddConditionLines(m_, 43);
        for (int32_t i = 0; i < 3; ++i) Add(0);
    }

    // What the instance gained over the pet's base values: its own values.
    struct PartnerGrowth {
        // Follows the order of the pet table's values: 0 is the attack, 1 is rise 0, and 2 onwards
        // are the entries of kPetStatuses.
        std::array<int32_t, 18> gained{};
    };

    // Adds the pet's base values to the snapshot (its attack, rise 0 and
    // statuses; the attack kind adds its own status to the attack) and keeps
    // what the instance had of each.
    PartnerGrowth AddPetBaseValues(const PetTableRow& pet) {
        PartnerGrowth g;
        // Attack types 1 to 3 correspond to statuses 0 to 2, which kPetStatuses leaves out. Any
        // other type has no status to draw on and counts as no gain in attack.
        const int32_t kindStatus = pet.attackType >= 1 && pet.attackType <= 3 ? pet.attackType - 1 : -1;
        g.gained[kPetAttack] = kindStatus >= 0 ? state_.values[static_cast<size_t>(14 + kindStatus)] : 0;
        g.gained[kPetRise0] = state_.values[8];
        state_.values[8] = static_cast<int16_t>(state_.values[8] + pet.values[kPetRise0]);
        for (size_t k = 0; k < std::size(kPetStatuses); ++k) {
            int16_t& v = state_.values[static_cast<size_t>(14 + kPetStatuses[k])];
            // The instance's own value must be saved before the base is added in the next line;
            // afterwards the two could no longer be told apart.
            g.gained[2 + k] = v;
            v = static_cast<int16_t>(v + pet.values[2 + k]);
        }
        return g;
    }

    // One line per pet value: the pet's base, what the instance gained over
    // it, the gain marked when it has reached the growth limit.
    void AddGrowthLines(const PetTableRow& pet, const PartnerGrowth& growth) {
        const PetRobotLimitRecord* limits = c_.growthLimitOf ? c_.growthLimitOf(pet.id) : nullptr;
        const auto line = [&](uint32_t code, std::u16string label, size_t k) {
            const int32_t base = pet.values[k], gained = growth.gained[k];
            ItemInfoLine& l = Push(code, std::move(label), Format("%d", base));
            l.sections = kParams;
            // With a base of 40 and a gain of 6 the line shows 40 and "+6".
            Delta(l, base + gained, base);
            l.valueColour = gained > 0 ? kPartnerGrown : kTextBrown;
            // The test for a nonzero gain keeps a limit of 0 from marking a value that has not
            // grown. Without a limit record nothing is marked as capped.
            if (limits != nullptr && gained != 0 && gained >= limits->limits[k]) l.differenceColour = kPartnerCapped;
        };
        line(24, T("GAME_ITEM_RISE_0"), kPetRise0);
        line(23, T("GAME_ITEM_ATACK"), kPetAttack);
        for (size_t k = 0; k < std::size(kPetStatuses); ++k) line(22, Tf("GAME_ITEM_STATUS_%d", kPetStatuses[k]), 2 + k);
    }

    // A partner with a model: its level, transform tag, type, kinds and (for
    // a kind-85 partner with a pet row) attack type, on the basic tab: such
    // partners have no parameter tab.
    void AddModelPartnerLines(const PetTableRow* pet) {
        Add(77);
        Add(78);
        // Stays -1 when the partner has no type; the type and kind lines are then added with an
        // empty value.
        const int32_t type = c_.partnerTypeOf ? c_.partnerTypeOf(m_.partnerNo) : -1;
        Add(67, 0, type);
        if (kind_ != 88) Add(68, 0, type);
        if (kind_ == 85 && pet != nullptr) Add(69, 0, pet->attackType);
    }

    void AddLookSection() {
        // All three conditions are needed: an id that leads to no known item leaves look_ null,
        // and the lines below read from it directly.
        if (!equipment_ || state_.lookItemId < 1 || look_ == nullptr) return;
        Add(InRange(kind_, 118, 129) ? 83 : 82);
        Add(84);
        Add(85);
        Add(86);
        if (look_->itemFlags & kItemFlagBothHands) Add(87);
        if (look_->repairItemId > 0 && look_->maxDurability > 1) Add(88);
        Add(90);
        if (look_->talewindKind == 1 || look_->talewindKind == 2) Add(89, look_->talewindKind);
        AddRaceLines(92, look_->raceMask, look_->raceMask, false);
        AddSexLines(93, look_->sexMask, look_->sexMask, false);
        // The look item's level is raised to at least 1, except for the special part kinds, whose
        // stored level is shown as it is.
        const int32_t lookLevel =
            InRange(look_->kind, 118, 125) || look_->kind == 127 ? look_->equipLevel : std::max<int32_t>(look_->equipLevel, 1);
        ItemInfoLine& level = Push(91, T("GAME_ITEM_EQUIP_POSSIBLE_LV"), Format("%d", lookLevel));
        // Follows the reduction rule of AddLevelLines, but judges by the look item's kind instead
        // of the item's.
        if (!InRange(look_->kind, 89, 92) && c_.levelReduction > 0 && !(InRange(look_->kind, 118, 125) || look_->kind == 127)) {
            if (lookLevel >= 11) Penalty(level, -10);
            else if (lookLevel >= 2) Penalty(level, 1 - lookLevel);
        }
        const ItemMasterRecord* saved = look_;
        look_ = nullptr;  // the item's own requirements, without the look item
        const Requirements own = OwnRequirements(m_);
        AddJobLines(own, true);
        AddJointJobLines(own, true);
        // Must be restored before the next line, which reads the look item's conditions.
        look_ = saved;
        AddConditionLines(*look_, 103);
        // The look tab's counterpart to the blank lines of code 0, with a code of its own so that
        // DefaultSection places them there.
        for (int32_t i = 0; i < 3; ++i) Add(105);
    }

    const ItemMasterRecord& m_;
    const ItemRecord* instance_;
    const PetEquipEntry* petEquip_ = nullptr;
    const PetFoodEntry* petFood_ = nullptr;
    std::array<int16_t, kValueCount> baseValues_{};  // what the differences compare against
    int32_t serial_;
    const DetailContext& c_;
    // Not constant after construction: AddPetBaseValues adds the pet's base to some of the values,
    // so what they mean depends on whether that has run.
    ItemInfoState state_;
    // Null both when there is no look item and when its id is not found, so test this rather than
    // the id before reading it.
    const ItemMasterRecord* look_ = nullptr;
    int32_t kind_ = 0;
    bool equipment_ = false;
    bool noCardSpacers_ = false;
    DetailText out_;
};

}  // namespace

// The sign is written for zero as well, as "+0".
std::u16string SignedText(int32_t value) { return Format("%+d", value); }

std::u16string RemainTimeText(int32_t seconds, const DetailContext& c) {
    int64_t s = std::max(seconds, 0);
    // Rounds up to a full minute, so an item with one second left does not read as zero. For 90061
    // seconds this gives 1502 minutes: 1 day, 1 hour and 2 minutes. The 64-bit variable leaves
    // room for the added minute at the largest input.
    if (s % 60 != 0) s += 60;
    const int64_t minutes = s / 60;
    const auto days = static_cast<int32_t>(minutes / (24 * 60));
    const auto hours = static_cast<int32_t>(minutes / 60 % 24);
    const auto mins = static_cast<int32_t>(minutes % 60);
    const auto t = [&c](const char* key) { return c.text ? c.text(key) : std::u16string(); };
    std::u16string out;
    // Days appear only when there are any, while hours and minutes always do, even as 00.
    if (days > 0) out += Format("%2d", days) + t("MISC_DAY");
    out += Format("%02d", hours) + t("MISC_HOUR") + Format("%02d", mins) + t("MISC_MINUTE");
    return out;
}

std::u16string DyeText(int32_t dye, const DetailContext& c) {
    static constexpr const char* kDyes[] = {
        "GAME_ITEM_DYE_RED",   "GAME_ITEM_DYE_PURPLE", "GAME_ITEM_DYE_BLUE",  "GAME_ITEM_DYE_LIGHT_BLUE",
        "GAME_ITEM_DYE_GREEN", "GAME_ITEM_DYE_PEA_GREEN", "GAME_ITEM_DYE_GOLD", "GAME_ITEM_DYE_ORANGE",
        "GAME_ITEM_DYE_BLACK", "GAME_ITEM_DYE_GRAY",   "GAME_ITEM_DYE_SILVER", "GAME_ITEM_DYE_WHITE"};
    // Numbers 1 to 12 have names of their own and everything else reads as special, including 0,
    // so callers that mean "not dyed" have to test for 0 first, as Build does.
    const char* key = dye >= 1 && dye <= 12 ? kDyes[dye - 1] : "GAME_ITEM_DYE_SPECIAL";
    return c.text ? c.text(key) : std::u16string();
}

// Expects a single bit. Families 1 to 3 are rows of the table and the bit's position is the
// column: family 2 with bit 4 is column 2, the key GAME_JOB_SAGE. Several bits at once match no
// column and give an empty text.
std::u16string JobText(int32_t family, uint32_t bit, const DetailContext& c) {
    static constexpr const char* kJobs[3][16] = {
        {"SWORDMAN", "BLADEMASTER", "BOUNTYHUNTER", "GLADIATOR", "FENCER", "KNIGHT", "DARKSTALKER", "GUARDIAN",
         "SCOUT", "ASSASSIN", "COMMAND", "ERASER", "ARCHER", "STRIKER", "GUNNER", "HAWKEYE"},
        {"WIZARD", "SORCERER", "SAGE", "FORCEMASTER", "SHAMAN", "ELEMENTER", "ENCHANTER", "ASTRALIST", "VATES",
         "DRUID", "BARD", "CARDINAL", "WARLOCK", "CABALIST", "NECROMANCER", "SOULTAKER"},
        {"TATARABE", "BLACKSMITH", "MACHINERY", "MAESTRO", "FARMASIST", "ALCHEMIST", "MARIONEST", "HARVEST",
         "RANGER", "EXPLORER", "TREASUREHUNTER", "STRIDER", "MERCHANT", "TRADER", "GAMBLER", "ROYALDEALER"}};
    const auto t = [&c](const std::string& key) { return c.text ? c.text(key) : std::u16string(); };
    if (family == 0) {
        if (bit == 1) return t("GAME_JOB_NOVICE");
        if (bit == 2) return t("GAME_JOB_JOKER");
        return {};
    }
    if (family == 4) return t("GAME_ITEM_EQUIP_POSSIBLE_ALL_JOB");
    if (family < 1 || family > 3) return {};
    for (int b = 0; b < 16; ++b) {
        if (bit == (1u << b)) return t(std::string("GAME_JOB_") + kJobs[family - 1][b]);
    }
    return {};
}

namespace {

// The snapshot of the instance, or of the master alone.
ItemInfoState BuildOwnState(const ItemMasterRecord& master, const ItemRecord* instance, uint32_t nowMs) {
    ItemInfoState s;
    // Without an instance the item is shown as new: the preview colour serves as the dye and the
    // durability is at its maximum.
    if (instance == nullptr) {
        s.dye = master.previewColour;
        s.possessWeight = static_cast<uint16_t>(master.carryWeight);
        s.values = MasterValues(master);
        s.durability = master.maxDurability;
        s.maxDurability = master.maxDurability;
        return s;
    }
    const ItemRecord& r = *instance;
    s.dye = r.Byte0;
    s.possessWeight = r.Pair0[0];
    s.boost = static_cast<int16_t>(r.Pair0[1]);
    s.cardSlotCount = r.Pair0[2];
    s.durability = static_cast<int16_t>(r.Words[0]);
    s.maxDurability = static_cast<int16_t>(r.Words[1]);
    // The first two words are the durability and its maximum, so value slot n is word n + 2; slot
    // 14, the first status, is word 16.
    for (size_t i = 0; i < s.values.size(); ++i) s.values[i] = static_cast<int16_t>(r.Words[2 + i]);
    for (size_t i = 0; i < s.ailments.size(); ++i) s.ailments[i] = static_cast<int8_t>(r.Bytes[i]);
    s.flags = r.ItemFlags;
    s.lookItemId = static_cast<int32_t>(r.Value1);
    for (size_t i = 0; i < s.slots.size(); ++i) s.slots[i] = static_cast<int32_t>(r.Values[i]);
    s.timerFlag = r.TimerFlag;
    s.partnerLevel = static_cast<int8_t>(r.Byte2);
    s.partnerTransformTag = static_cast<int8_t>(r.Byte3);
    int64_t remain = r.RemainSeconds;
    // Only a running timer is counted down, by whole seconds since its start: 100 seconds with
    // 2500 ms gone leaves 98. The result is held at 0 once the time is over.
    if (r.TimerFlag == 1) remain -= static_cast<int64_t>((nowMs - r.TimerStart) / 1000);
    s.remainSeconds = static_cast<int32_t>(std::max<int64_t>(remain, 0));
    size_t n = 0;
    while (n < kItemCustomNameUnits && r.CustomName[n] != 0) ++n;
    // The name ends at the first zero unit or at the field's full length, so a name that fills the
    // field needs no terminator.
    s.customName.assign(r.CustomName, n);
    return s;
}

}  // namespace

void ApplyPetEquipValues(const PetEquipEntry& row, ItemInfoState& s) {
    // Clears first because the row covers only part of the slots: 0 to 7, 11 to 13, 15, 16, 33 and
    // 34 stay 0. Without this the instance's own values would remain in them. Durability, dye and
    // flags are not touched.
    s.values.fill(0);
    for (size_t i = 0; i < 3; ++i) s.values[8 + i] = row.stats2to4[i];
    s.values[14] = row.stat5;
    for (size_t i = 0; i < 16; ++i) s.values[17 + i] = row.stats6to21[i];
    for (size_t i = 0; i < 7; ++i) s.values[35 + i] = row.stats22to28[i];
    // Copies one byte per ailment; the byte after them is the rank that AddLevelLines reads.
    for (size_t i = 0; i < s.ailments.size(); ++i) s.ailments[i] = static_cast<int8_t>(row.bytes29to38[i]);
}

ItemInfoState BuildState(const ItemMasterRecord& master, const ItemRecord* instance, uint32_t nowMs,
                         const PetEquipEntry* petEquip) {
    ItemInfoState s = BuildOwnState(master, instance, nowMs);
    // The row wins over both an instance and a bare master record, so it must be applied last.
    if (petEquip != nullptr) ApplyPetEquipValues(*petEquip, s);
    return s;
}

// Uses a new Builder for each call, so nothing carries over between items. The instance may be
// null, in which case the text describes the master record.
DetailText BuildDetailText(const ItemMasterRecord& master, const ItemRecord* instance, int32_t serial,
                           int32_t lookItemId, const DetailContext& context) {
    return Builder(master, instance, serial, lookItemId, context).Build();
}

DetailContext DefaultDetailContext() {
    DetailContext c;
    c.findItem = [](int32_t id) { return FindKnownItem(id); };
    // The key is passed as an argument and not as the format, so a percent sign in it is not
    // interpreted.
    c.text = [](const std::string& key) { return LookupTextF("%s", key.c_str()); };
    c.skillName = [](int32_t skillId) {
        const SkillEffectRecord* r = FindSkillEffectRecord(static_cast<int16_t>(skillId), 1);
        return r != nullptr ? r->name : std::u16string();
    };
    c.kindText = [](int32_t kind) { return GetItemKindText(kind); };
    c.equipGroup = [](int32_t kind) { return GetKindGroupCode(kind); };
    c.exchangeValue = [](int32_t id) {
        const ExchangeOffer* offer = CItemExChgInfoContainer::Instance().FindOffer(1, id);
        // The -1 tells Build that there is no offer; 0 would add the exchange line.
        return offer != nullptr ? offer->textNo : -1;
    };
    c.unlockListed = [](int32_t id) { return CItemSpecContainer::Instance().Find(id) != nullptr; };
    c.chipOf = [](int32_t itemId) -> const ChipRecord* {
        const auto& rows = CChipContainer::Instance().Rows();
        const auto it = rows.find(itemId);
        // Points into the container's own row, so the pointer is good only while that row stays in
        // place.
        return it != rows.end() ? &it->second : nullptr;
    };
    c.cardName = [](int32_t cardId) {
        const ItemMasterRecord* m = FindKnownItem(cardId);
        return m != nullptr ? m->name : std::u16string();
    };
    c.petEquipOf = [](int32_t itemId) { return CUnionPetEquipContainer::Instance().Find(itemId); };
    c.petFoodOf = [](int32_t itemId) { return CUnionPetFoodContainer::Instance().Find(itemId); };
    c.petOf = [](int32_t partnerId) -> const PetTableRow* {
        const auto it = GetPetTable().find(partnerId);
        return it != GetPetTable().end() ? &it->second : nullptr;
    };
    c.growthLimitOf = [](int32_t partnerId) -> const PetRobotLimitRecord* {
        const auto it = GetPetRobotLimitTable().find(partnerId);
        return it != GetPetRobotLimitTable().end() ? &it->second : nullptr;
    };
    c.partnerTypeOf = [](int32_t partnerId) {
        const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(partnerId);
        // The -1 is carried through to the type and kind lines, which test for it before they ask
        // for a name.
        return row != nullptr ? static_cast<int32_t>(row->partnerKind) : -1;
    };
    c.partnerTypeName = [](int32_t typeId) { return CUnionPetTypeContainer::Instance().GetName(typeId); };
    c.partnerKindFlags = [](int32_t typeId) { return CUnionPetTypeContainer::Instance().GetKindFlags(typeId); };
    c.slotItemFor = [](int32_t level) {
        const SlotEnchantRecord* row = CSlotEnchantContainer::Instance().FirstMaterialFor(level);
        // No matching row becomes 0, which leaves the slot item line blank.
        return row != nullptr ? row->id : 0;
    };
    c.fitText = [](const std::u16string& text, int32_t pixels) {
        CdxTexFont* font = vanta::GetTexFont(0);
        // With no font loaded there is nothing to measure with, so the text is returned unfitted.
        if (font == nullptr || text.empty()) return text;
        std::u16string fitted(text.size() + 1, u'\0');
        const int32_t count = font->CopyTextPrefix(fitted.data(), static_cast<int32_t>(fitted.size()), pixels, text.c_str());
        // The count is held between 0 and the text's length before it is used as a size, so a
        // negative result gives an empty text and the spare unit added for the terminator never
        // becomes part of it.
        fitted.resize(static_cast<size_t>(std::clamp(count, 0, static_cast<int32_t>(text.size()))));
        return fitted;
    };
    return c;
}

}  // namespace item_detail

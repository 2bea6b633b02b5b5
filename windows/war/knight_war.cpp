/*
 * Keeps the knight war and castle war records and turns them into the names, rows, minutes and
 * sprite ids that windows show. The Set functions fill records held as function-local statics, and
 * the Get functions return references to the same objects, so a change through one caller is seen
 * by the others. A rule arrives as a number from 1, is stored as a single mask bit and is read
 * back as a text number from 0. SetKnightWarRules compares the incoming rules with the stored ones
 * to build its announcements, so it must see the old record before replacing it.
 */
#include "windows/war/knight_war.h"

#include <algorithm>

#include "core/util/saturate.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "game/group_battle_state.h"
#include "platform/os/clock.h"
#include "windows/war/war_texts.h"

namespace knight_war_model {
namespace {

constexpr size_t kNameChars = 63;
constexpr size_t kAnnounceChars = 255;
constexpr size_t kLabelChars = 63;
constexpr int32_t kMaxRuleNumber = 31;  // the highest bit an int mask holds
// The first sprite id of each emblem set: directions use 689 to 692, worlds 693 to 696, each as
// base plus an index from 0 to 3.
constexpr int32_t kDirectionEmblem = 689;
constexpr int32_t kWorldEmblem = 693;
constexpr uint8_t kGroupBits = 0x0F;

// Group numbers run from 1 to 4 while sides and mask bits run from 0 to 3; callers subtract 1 when
// they cross over.
bool IsGroupNumber(int32_t group) { return group >= 1 && group <= 4; }

// The world index (0..3) of side 0..3 from its group's world record; -1 none.
int32_t SideWorldIndex(int32_t side) {
    const KWarGroupRecord record = FindKWarGroupRecord(GetKWarGroupId(side));
    if (record.groupId < 0) return -1;
    // A kind outside 0 to 3 counts as no world, so callers can add the result to a sprite id or
    // put it into a text key after testing for -1.
    return record.groupKind >= 0 && record.groupKind <= 3 ? record.groupKind : -1;
}

std::u16string Cut(std::u16string text, size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}

std::u16string AnnounceText(const char* key, const std::u16string& name, size_t chars) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(name.c_str())}, chars);
}

// The first announcement may use the full 255 characters, later ones 63 each. The joined text is
// cut at 255 again, so it can lose its end while logLines still holds each line whole.
void AddAnnouncement(KnightWarAnnouncement& out, const char* key, const std::u16string& name) {
    if (out.logLines.empty()) {
        out.text = AnnounceText(key, name, kAnnounceChars);
        out.logLines.push_back(out.text);
        return;
    }
    const std::u16string line = AnnounceText(key, name, kLabelChars);
    out.logLines.push_back(line);
    out.text = Cut(out.text + u"\n" + line, kAnnounceChars);
}

}  // namespace
}  // namespace knight_war_model

using namespace knight_war_model;

KnightWarStatus& GetKnightWarStatus() {
    static KnightWarStatus status;
    return status;
}

// Besides the record this resets the area id and the running flag, which SetKnightWarScores turns
// on; clearing the record alone would leave the map marks in the groups' colours.
void ClearKnightWarStatus() {
    GetKnightWarStatus() = KnightWarStatus{};
    SetKnightWarAreaId(0);
    SetGroupBattleRunning(false);
}

// Returns the own side from 0 to 3, -1 for a character without a group and -2 when there is no own
// character yet. If several group bits are set, the lowest wins: bits 0110 give 1.
int32_t OwnKnightWarGroup() {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    const CClientBaseChara* own = me ? FindClientChara(me->GetObjectIdSigned()) : nullptr;
    if (own == nullptr) return -2;
    const uint8_t bits = own->GetBaseInfo().knightWarGroup & kGroupBits;
    for (int32_t k = 0; k < 4; ++k) {
        if ((bits & (1u << k)) != 0) return k;
    }
    return -1;
}

void ClearKnightWarStatusIfOutside() {
    // Both negative results count as outside, so the record also goes when the own character is
    // missing.
    if (OwnKnightWarGroup() < 0) ClearKnightWarStatus();
}

void SetKnightWarScores(int32_t seconds, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t state) {
    KnightWarStatus& s = GetKnightWarStatus();
    s.points = {p0, p1, p2, p3};
    // The scores come with the groups' ids: from now on the map marks take
    // the groups' own colours.
    SetGroupBattleRunning(true);
    // A value of -1 means not sent and keeps what is stored, so scores can be updated without
    // disturbing the clock or the state.
    if (seconds != -1) s.seconds = seconds;
    if (state != -1) s.state = state;
}

// Slot 0 is switched on by the rules state and not by the value, and stays on until the record is
// cleared. Slot 1 follows the value: 0 switches off its mask, and KnightWarHandicapLines then
// skips the slot whatever value it still holds.
void SetKnightWarHandicap(int32_t value) {
    KnightWarStatus& s = GetKnightWarStatus();
    if (s.state == kKnightWarStateRules) s.handicapMasks[0] = 1;
    if (value != 0) {
        s.handicapMasks[1] = 2;
        s.handicapValues[1] = value;
    } else {
        s.handicapMasks[1] = 0;
    }
}

void SetKnightWarItemCount(int32_t count, int32_t maximum) {
    KnightWarStatus& s = GetKnightWarStatus();
    s.itemCount = count;
    s.itemMax = maximum;
}

void SetKnightWarTotals(int32_t a, int32_t b) {
    KnightWarStatus& s = GetKnightWarStatus();
    s.totalA = a;
    s.totalB = b;
}

int32_t KnightWarRuleMask(int32_t rule) {
    // A rule number past the mask's bits would shift out of the int: none.
    if (rule <= 0 || rule > kMaxRuleNumber) return 0;
    // Rule 1 becomes bit 0 and rule 31 becomes bit 30, so a valid mask is always positive and the
    // tests for mask > 0 elsewhere hold.
    return static_cast<int32_t>(1u << (rule - 1));
}

// Finds the lowest set bit, which is the rule number less one: rule 3 is stored as mask 4 and
// comes back as 2. The text keys are numbered that way.
int32_t KnightWarMaskNumber(int32_t mask) {
    if (mask == 0) return -1;
    const auto bits = static_cast<uint32_t>(mask);
    for (int32_t k = 0; k < 32; ++k) {
        if ((bits & (1u << k)) != 0) return k;
    }
    return -1;
}

// Takes a group number from 1 to 4 and gives an empty name for anything else. In a world battle
// the name depends on the group's world record and is also empty while that has no usable world.
std::u16string KnightWarGroupName(int32_t group, int32_t serverMode) {
    if (!IsGroupNumber(group)) return {};
    if (serverMode != 0) {
        const int32_t world = SideWorldIndex(group - 1);
        if (world < 0) return {};
        return Cut(LookupTextF("GAME_MILITARYGAGEWND_WORLDNAME_%d", world), kNameChars);
    }
    return Cut(LookupTextF("GAME_MILITARYGAGEWND_DIRECTION_%d", group - 1), kNameChars);
}

// Stores a new set of rules and returns the announcements for what began or ended. A rule replaced
// by another one in the same slot is stored without an announcement, as only the change between
// none and some is looked at.
KnightWarAnnouncement SetKnightWarRules(const KnightWarRules& r, int32_t serverMode, uint32_t nowMs) {
    KnightWarStatus& s = GetKnightWarStatus();
    KnightWarAnnouncement out;
    std::u16string name;
    const bool meritActive = s.meritMask > 0;
    if (meritActive && r.merit == 0) {
        // The ending announcement names the stored target, since the incoming message describes
        // the state after the end.
        if (IsGroupNumber(s.meritTarget)) {
            name = KnightWarGroupName(s.meritTarget, serverMode);
            AddAnnouncement(out, "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK_END", name);
        } else {
            AddAnnouncement(out, "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_END", name);
        }
    } else if (!meritActive && r.merit != 0) {
        if (IsGroupNumber(r.meritTarget)) {
            name = KnightWarGroupName(r.meritTarget, serverMode);
            AddAnnouncement(out,
                            r.startFlag != 0 ? "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK_START"
                                             : "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK",
                            name);
        } else {
            AddAnnouncement(out,
                            r.startFlag != 0 ? "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_START" : "GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT",
                            name);
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        const bool was = s.demeritMasks[i] > 0;
        const bool now = r.demerits[i] != 0;
        if (was && !now) {
            AddAnnouncement(out, "GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT_END", name);
        } else if (!was && now) {
            AddAnnouncement(out,
                            r.startFlag != 0 ? "GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT_START"
                                             : "GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT",
                            name);
        }
    }
    // Overwriting starts only here: the comparisons above need the old masks and target.
    s.gauge = r.gauge;
    s.meritMask = KnightWarRuleMask(r.merit);
    s.meritTarget = r.meritTarget;
    for (size_t i = 0; i < 3; ++i) s.demeritMasks[i] = KnightWarRuleMask(r.demerits[i]);
    for (size_t i = 0; i < 4; ++i) {
        s.ruleSeconds[i] = r.seconds[i];
        // The seconds are counted from this moment, so nowMs must come from the same clock that is
        // later passed to KnightWarRuleMinutes. A slot without time gets 0.
        s.ruleTicks[i] = r.seconds[i] > 0 ? nowMs : 0;
    }
    return out;
}

// Gives the time left in minutes, rounded down except that a zero minute part becomes 1 while
// seconds remain, or in any case with alwaysOne. For 3725 seconds stored 65 seconds ago, 3660 are
// left: 1 hour and 1 minute, so 61. With 30 seconds left the result is 1.
int32_t KnightWarRuleMinutes(int32_t seconds, uint32_t storedMs, uint32_t nowMs, bool alwaysOne) {
    // The tick difference is taken unsigned, so it survives a wrap of the clock; the 64-bit
    // subtraction may then go below zero and is held at 0.
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(seconds) - static_cast<int64_t>((nowMs - storedMs) / 1000), 0);
    const int64_t hours = (left % 86400) / 3600;
    int64_t minutes = (left % 3600) / 60;
    if (minutes == 0 && (alwaysOne || left % 60 > 0)) minutes = 1;
    return static_cast<int32_t>(hours * 60 + minutes);
}

// Rounds down but never below 1: 125 seconds give 2, and 59, 0 or a negative rest left by the
// countdown give 1.
int32_t KnightWarClockMinutes(int32_t seconds) { return seconds < 60 ? 1 : seconds / 60; }

// Builds the rows in slot order, the merit first and then up to three demerits, leaving out empty
// slots. The slot number is kept in the row because its position in the list no longer tells it.
std::vector<KnightWarRuleRow> KnightWarRuleRows(int32_t serverMode, uint32_t nowMs) {
    const KnightWarStatus& s = GetKnightWarStatus();
    std::vector<KnightWarRuleRow> rows;
    for (int32_t slot = 0; slot < 4; ++slot) {
        const int32_t mask = slot == 0 ? s.meritMask : s.demeritMasks[static_cast<size_t>(slot - 1)];
        if (mask <= 0) continue;
        KnightWarRuleRow row;
        row.slot = slot;
        const int32_t number = KnightWarMaskNumber(mask);
        if (slot == 0) {
            // The name is empty when the merit has no group from 1 to 4 as its target; the text is
            // still filled with it.
            const std::u16string target = KnightWarGroupName(s.meritTarget, serverMode);
            row.text = FillTextArguments(LookupTextF("GAME_SMSG_KNIGHTWAR_FREERULE_MERIT%d", number),
                                         {TextArgument::Text(target.c_str())}, kLabelChars);
            row.colour = kKnightWarMeritColour;
        } else {
            row.text = Cut(LookupTextF("GAME_SMSG_KNIGHTWAR_FREERULE_DEMERIT%d", number), kLabelChars);
            row.colour = kKnightWarDemeritColour;
        }
        const auto at = static_cast<size_t>(slot);
        const int32_t minutes = KnightWarRuleMinutes(s.ruleSeconds[at], s.ruleTicks[at], nowMs, false);
        row.time = FillTextArguments(LookupTextF("GAME_SMSG_KNIGHTWAR_FREERULE_TIME_TEXT"), {TextArgument::Number(minutes)});
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::u16string> KnightWarHandicapLines() {
    const KnightWarStatus& s = GetKnightWarStatus();
    std::vector<std::u16string> lines;
    for (size_t k = 0; k < 4; ++k) {
        if (s.handicapMasks[k] <= 0) continue;
        const int32_t number = KnightWarMaskNumber(s.handicapMasks[k]);
        // Values are stored in hundredths, so 150 appears as 1.5. The mask number selects the
        // text: mask 1 uses text 0 and mask 2 uses text 1.
        lines.push_back(FillRealArgument(LookupTextF("GAME_SMSG_KNIGHTWAR_HANDI_%d", number),
                                         static_cast<double>(s.handicapValues[k]) * 0.01, kLabelChars));
    }
    return lines;
}

KnightWarRegInfo& GetKnightWarRegInfo() {
    static KnightWarRegInfo info;
    return info;
}

void SetKnightWarRegInfo(int32_t seconds, int32_t c0, int32_t c1, int32_t c2, int32_t c3, int32_t mapId, int32_t rule) {
    GetKnightWarRegInfo() = KnightWarRegInfo{seconds, {c0, c1, c2, c3}, mapId, rule};
}

std::u16string KnightWarRuleText(int32_t rule) {
    static constexpr const char* kRuleKeys[] = {"GAME_SMSG_KNIGHT_RULE_PACKTRAIN", "GAME_SMSG_KNIGHT_RULE_LEADER",
                                                "GAME_SMSG_KNIGHT_RULE_FREE"};
    // Checked against the size of the key table, so an unknown rule gives an empty text instead of
    // reading past the end.
    if (rule < 0 || rule >= static_cast<int32_t>(std::size(kRuleKeys))) return {};
    return LookupTextF("%s", kRuleKeys[rule]);
}

CastleWarRegInfo& GetCastleWarRegInfo() {
    static CastleWarRegInfo info;
    return info;
}

void SetCastleWarRegInfo(int32_t seconds, int32_t countA, int32_t countB) {
    GetCastleWarRegInfo() = CastleWarRegInfo{seconds, countA, countB};
}

KnightWarResult& GetKnightWarResult() {
    static KnightWarResult result;
    return result;
}

// Spreads the seven values over the two blocks: g[0] to g[2] go to the first, g[3] to g[5] to the
// second and g[6] is the extra value. With 100, 20 and 5 in the first block totalA is 125, as a2
// is set to 0.
void SetKnightWarResult(int32_t kind, const std::vector<int32_t>& sideGroups, const std::vector<int32_t>& sideValues,
                        const std::array<int32_t, 7>& g) {
    KnightWarResult& r = GetKnightWarResult();
    for (size_t k = 0; k < 4; ++k) {
        // Short lists are allowed: a side without an entry gets group -1 and value 0, so nothing
        // of an earlier result remains.
        r.sideGroups[k] = k < sideGroups.size() ? sideGroups[k] : -1;
        r.sideValues[k] = k < sideValues.size() ? sideValues[k] : 0;
    }
    r.a1 = g[0];
    r.a2 = 0;
    r.a3 = g[1];
    r.a4 = g[2];
    // Summed in 64 bits and then limited, since adding large 32-bit values directly could
    // overflow.
    r.totalA = SaturateToInt32(int64_t{r.a1} - r.a2 + r.a3 + r.a4);
    r.b1 = g[3];
    r.b2 = 0;
    r.b3 = g[4];
    r.b4 = g[5];
    r.totalB = SaturateToInt32(int64_t{r.b1} - r.b2 + r.b3 + r.b4);
    r.extra = g[6];
    r.kind = kind;
}

bool SetKnightWarPrizeTable(int32_t index, int32_t kind, const std::vector<int32_t>& values,
                            const std::vector<std::u16string>& names) {
    if (index < 0 || index >= static_cast<int32_t>(KnightWarResult::kTables)) return false;
    KnightWarPrizeTable& table = GetKnightWarResult().tables[static_cast<size_t>(index)];
    // Emptied first, so a shorter list leaves no entries of the previous table behind.
    table = KnightWarPrizeTable{};
    table.kind = kind;
    // Values beyond the table's size are dropped. A value without a name keeps an empty one, and a
    // name without a value is ignored.
    const size_t count = std::min(values.size(), KnightWarPrizeTable::kEntries);
    for (size_t j = 0; j < count; ++j) {
        table.values[j] = values[j];
        if (j < names.size()) table.names[j] = names[j];
    }
    return true;
}

// The status survives while the own character still belongs to a group; the registration info and
// the result are reset in either case.
void ResetKnightWarData() {
    ClearKnightWarStatusIfOutside();
    GetKnightWarRegInfo() = KnightWarRegInfo{};
    GetKnightWarResult() = KnightWarResult{};
}

KnightWarMapMarks& GetKnightWarMapMarks() {
    static KnightWarMapMarks marks;
    return marks;
}

// Takes a side from 0 to 3 and prefers its world's emblem: world 2 gives 695. Without a world the
// direction's emblem is used, so side 1 gives 690.
int32_t KnightWarEmblemSprite(int32_t group) {
    const int32_t world = SideWorldIndex(group);
    return world >= 0 ? kWorldEmblem + world : kDirectionEmblem + group;
}

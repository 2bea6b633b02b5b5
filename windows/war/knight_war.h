#pragma once
// The knight war records the group battle windows draw: the running battle
// (`KnightWarStatus`: points, time, free rules, handicaps, items, gauge), the
// registration before it (`KnightWarRegInfo`, `CastleWarRegInfo`) and the
// result after it (`KnightWarResult` with nine prize tables). The message
// handlers fill them through the setters below; the windows only read them.
// The map marks of message 7016 are kept here too. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Server mode of the war (message 511): the four groups are worlds.
inline constexpr int32_t kKnightWarWorldMode = 1;
// War states that show the free-rule part; the second also the gauge.
inline constexpr int32_t kKnightWarStateOpen = 0;
inline constexpr int32_t kKnightWarStateRules = 2;

struct KnightWarStatus {
    std::array<int32_t, 4> points{};
    int32_t totalA = 0;
    int32_t totalB = 0;
    int32_t seconds = 0;  // remaining war time, counted down while the window draws
    int32_t state = 0;
    int32_t gauge = 0;        // percent
    int32_t meritTarget = 0;  // group 1..4, 0 none
    int32_t meritMask = 0;
    std::array<int32_t, 3> demeritMasks{};
    std::array<int32_t, 4> ruleSeconds{};  // merit, then the three demerits
    std::array<uint32_t, 4> ruleTicks{};   // when each was stored; 0 for none
    std::array<int32_t, 4> handicapMasks{};
    std::array<int32_t, 4> handicapValues{};  // hundredths
    int32_t itemCount = 0;
    int32_t itemMax = 0;
};
KnightWarStatus& GetKnightWarStatus();
// Clears the whole record (the area id of the map marks too).
void ClearKnightWarStatus();
// The own player's knight-war group 0..3 (lowest set bit of the low four bits
// of its flags); -1 without a group bit, -2 without an own player.
int32_t OwnKnightWarGroup();
// Clears the record unless the own player is in the war.
void ClearKnightWarStatusIfOutside();
// -1 keeps the seconds or the state.
void SetKnightWarScores(int32_t seconds, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t state);
void SetKnightWarHandicap(int32_t value);
void SetKnightWarItemCount(int32_t count, int32_t maximum);
void SetKnightWarTotals(int32_t a, int32_t b);

// A rule's mask from its 1-based number (0 for none), and back: the bit
// position of a mask (-1 for none).
int32_t KnightWarRuleMask(int32_t rule);
int32_t KnightWarMaskNumber(int32_t mask);

// The name of group 1..4: its world's name in world mode (a group without a
// world record has none), else its direction; empty for other numbers.
std::u16string KnightWarGroupName(int32_t group, int32_t serverMode);

// Message 7006.
struct KnightWarRules {
    int32_t gauge = 0;
    int32_t startFlag = 0;
    int32_t merit = 0;  // 1-based, 0 none
    int32_t meritTarget = 0;
    std::array<int32_t, 3> demerits{};  // 1-based, 0 none
    std::array<int32_t, 4> seconds{};   // merit, then the demerits
};
struct KnightWarAnnouncement {
    std::vector<std::u16string> logLines;  // each rule that started or ended
    std::u16string text;                   // the centred announcement (the lines joined)
};
// Stores the rules and returns what changed against the stored ones.
KnightWarAnnouncement SetKnightWarRules(const KnightWarRules& rules, int32_t serverMode, uint32_t nowMs);

// Minutes of a countdown: hours x 60 + minutes of what is left (days
// dropped); a minutes part of 0 counts as 1 while seconds remain, or always
// with alwaysOne.
int32_t KnightWarRuleMinutes(int32_t seconds, uint32_t storedMs, uint32_t nowMs, bool alwaysOne);
// The war clock's minutes: 1 below a minute.
int32_t KnightWarClockMinutes(int32_t seconds);

// One shown free rule of the group battle window.
struct KnightWarRuleRow {
    int32_t slot = 0;  // 0 merit, 1..3 demerits
    std::u16string text;
    uint32_t colour = 0;
    std::u16string time;
};
inline constexpr uint32_t kKnightWarMeritColour = 0xFF0099FF;
inline constexpr uint32_t kKnightWarDemeritColour = 0xFFFF0033;
std::vector<KnightWarRuleRow> KnightWarRuleRows(int32_t serverMode, uint32_t nowMs);
// The handicap lines (world mode): "GAME_SMSG_KNIGHTWAR_HANDI_%d" with the
// handicap's number and its value in hundredths as a real number.
std::vector<std::u16string> KnightWarHandicapLines();

// Before the war: registration of a group battle (7000) and a castle war (4105).
struct KnightWarRegInfo {
    int32_t seconds = 0;
    std::array<int32_t, 4> counts{};
    int32_t mapId = 0;
    int32_t rule = 0;
};
KnightWarRegInfo& GetKnightWarRegInfo();
void SetKnightWarRegInfo(int32_t seconds, int32_t c0, int32_t c1, int32_t c2, int32_t c3, int32_t mapId, int32_t rule);
// The rule's text; empty outside the rule table.
std::u16string KnightWarRuleText(int32_t rule);

struct CastleWarRegInfo {
    int32_t seconds = 0;  // -1: the window closes
    int32_t countA = 0;
    int32_t countB = 0;
};
CastleWarRegInfo& GetCastleWarRegInfo();
void SetCastleWarRegInfo(int32_t seconds, int32_t countA, int32_t countB);

// After the war: the results (7020) and the prize tables (7025).
struct KnightWarPrizeTable {
    static constexpr size_t kEntries = 10;
    int32_t kind = 0;
    std::array<int32_t, kEntries> values{};
    std::array<std::u16string, kEntries> names{};
};
struct KnightWarResult {
    static constexpr size_t kTables = 9;
    std::array<int32_t, 4> sideGroups{-1, -1, -1, -1};
    std::array<int32_t, 4> sideValues{};
    int32_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, totalA = 0;
    std::array<KnightWarPrizeTable, kTables> tables{};
    int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0, totalB = 0;
    int32_t extra = 0;
    int32_t kind = -1;
};
KnightWarResult& GetKnightWarResult();
// g are the seven values G1..G7 of the message.
void SetKnightWarResult(int32_t kind, const std::vector<int32_t>& sideGroups, const std::vector<int32_t>& sideValues,
                        const std::array<int32_t, 7>& g);
// False (nothing stored) for an index outside the nine tables; at most ten
// entries are taken.
bool SetKnightWarPrizeTable(int32_t index, int32_t kind, const std::vector<int32_t>& values,
                            const std::vector<std::u16string>& names);

// The character reset: the status unless the own player is in the war, the
// registration and the result.
void ResetKnightWarData();

// How often the war's map marks were asked to redraw (message 7016 and the
// world battle's group changes); the minimap keeps the leader point.
struct KnightWarMapMarks {
    int32_t refreshes = 0;
};
KnightWarMapMarks& GetKnightWarMapMarks();

// The group's emblem sprite: the world emblem 693 + world index when the
// group's world record has an index 0..3, else its direction emblem 689 + k.
int32_t KnightWarEmblemSprite(int32_t group);

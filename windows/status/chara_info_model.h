#pragma once
// The rules of the character information plates that need no device: the
// plate kinds and their gauges, the state row's paging, the free places of
// new plates and the boss gauge's segments.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/window/geometry.h"

// What a plate shows.
enum class CharaInfoKind : int32_t {
    kClosed = 0,
    kOwnPlayer = 1,
    kPartyMember = 2,
    kFormerMember = 3,
    kMonster = 4,
    kObject = 5,
    kOtherPet = 6,
    kOwnPet = 7,
    kGolem = 8,
    kOther = 9,
    kOwnPartner = 10,
    kCombatNpc = 11,
};

constexpr int32_t kCharaInfoWndWidth = 144;
constexpr int32_t kCharaInfoWndHeight = 48;
constexpr int32_t kCharaInfoHealTimeHeight = 66;  // with the partner's heal-time row
constexpr int32_t kCharaInfoWndMaxWidth = 842;
constexpr int32_t kCharaInfoIconStep = 24;
constexpr int32_t kCharaInfoIcons = 30;
constexpr int32_t kCharaInfoSlots = 20;

// The number of gauge rows a kind draws (0, 1 or 3).
int32_t CharaInfoGaugeRows(CharaInfoKind kind);
// The kind of a live character by its object kind flags (party members and
// the own player are chosen before this).
CharaInfoKind CharaInfoKindOfFlags(uint32_t flags, bool ownPet, bool ownPartner);
// min(100, value x 100 / maximum); 0 for a maximum of 0 or less.
int32_t CharaInfoPercent(int64_t value, int64_t maximum);
// State pictures that fit a plate of that width (1 at 144, 30 at 842).
int32_t CharaInfoIconsPerRow(int32_t width);
// The page after `page` of a row of `count` states, `perRow` a page (back
// to 0 after the last page or when reset).
int32_t CharaInfoNextIconPage(int32_t count, int32_t perRow, int32_t page, bool reset);
// Milliseconds a state page stays: 1000 for one picture a row, else 2000.
uint32_t CharaInfoPageInterval(int32_t perRow);
// The first of twenty candidates from (x, y) at which no plate has its
// top-left corner: cascade steps 19 px down-right from (x - 72, y - 8),
// column steps one plate height down; (x, y) when all are taken.
platform::Point CharaInfoFreePosition(int32_t x, int32_t y, bool cascade, const std::vector<platform::Point>& taken);
// The boss gauge's lit segments (0..10) for HP over its maximum.
int32_t CharaInfoExSegments(int64_t hp, int64_t maxHp);

// The partner's heal time on the own plate: "--" (none) when the seconds are
// below 1, never received (tick 0) or run out; else the remaining time with
// a started minute counted whole, keyed hours x 100 + minutes (the key of a
// change), shown as whole minutes (at least 1).
struct CharaInfoHealTime {
    bool none = true;
    int32_t key = -1;
    int32_t minutes = 0;
};
CharaInfoHealTime CharaInfoPartnerHealTime(int32_t seconds, uint32_t receivedTick, uint32_t nowTick);

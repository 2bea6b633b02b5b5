#pragma once
// The minigame information table: per game type (0 and 1) its name, the
// selectable numbers of games per series with their stakes, the selectable
// room sizes, and the five rules' names and pictures. The built-in values
// are completed at start-up from "minigame_info.csv" (archive 1). Also the
// two option menus of the room set-up window. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/popup_menu.h"

struct MinigameInfo {
    static constexpr int32_t kSlots = 5;
    const char* nameKey = "";
    std::array<std::u16string, kSlots> gameCounts;
    std::array<std::u16string, kSlots> playerCounts;
    std::array<std::u16string, kSlots> stakes;
    std::array<int32_t, kSlots> ruleImages{};
    std::array<const char*, kSlots> ruleKeys{};
    int32_t gameCountCount = 0;
    int32_t playerCountCount = 0;
};

constexpr int32_t kMinigameInfoTypes = 2;
constexpr int32_t kMinigameGameCountFirstCommand = 4660;
constexpr int32_t kMinigamePlayerCountFirstCommand = 4670;

// The record of a type; types outside 0..1 read type 0's.
const MinigameInfo& GetMinigameInfo(int32_t type);
// Back to the built-in values (before the csv file is read).
void ResetMinigameInfo();
// Applies the csv text: data row r (the r-th row that is neither empty nor a
// "#" comment) sets game-count slot r and stake slot r of the type in its
// first column. Rows from the sixth on and types other than 0 and 1 are
// ignored.
void ApplyMinigameInfoCsv(std::string_view text);
// Reads "minigame_info.csv" from archive 1; a missing file keeps the table.
void LoadMinigameInfo();

// A number text as atoi reads it (0 when it starts with no number).
int32_t MinigameNumberOf(const std::u16string& text);

// The stake of a series of gameCount games: the stakes slot whose game count
// reads as that number; 0 when none does.
int32_t MinigameStakeFor(int32_t type, int32_t gameCount);
// The stake slot's text for that game count; empty when no slot matches.
std::u16string MinigameStakeTextFor(int32_t type, int32_t gameCount);

// The room set-up window's option menus for a type: the game counts
// (commands 4660 + k) and the room sizes (4670 + k), each ended by an empty
// item. Rebuilt by BuildMinigameOptionMenus, which first closes an open
// popup menu.
void BuildMinigameOptionMenus(int32_t type);
const PopupMenuItem* MinigameGameCountMenu();
const PopupMenuItem* MinigamePlayerCountMenu();
void FreeMinigameOptionMenus();

#pragma once
// The status-icon table: the 240 states whose display priority the player
// may set, with the pictures the state list boxes show for them.
#include <cstdint>
#include <vector>

struct StatusIconEntry {
    int32_t word = 0;        // state word 0..10
    uint32_t bitMask = 0;    // the state's single bit
    int32_t overlayImage = 0;
    int32_t skinImage = -1;  // -1: none
    int32_t drawMode = 0;    // 0 flat, 1 raised, 2 lowered
    int32_t type = 0;        // filter category 0..7
    int32_t priority = 0;
};

constexpr int32_t kStatusIconMaxPriority = 100;

// The built-in table in its initial order, priorities 0.
std::vector<StatusIconEntry> BuildStatusIconTable();
// The table the editor and the presets work on (one for the run).
std::vector<StatusIconEntry>& GetStatusIconTable();
// Priority descending, then word, then bit ascending.
void SortStatusIconTable(std::vector<StatusIconEntry>& table);
// Every entry's priority = the state's default priority.
void ResetStatusIconPriorities(std::vector<StatusIconEntry>& table);
// The bit number of a single-bit mask (0..31).
int32_t StatusIconBitNumber(uint32_t mask);

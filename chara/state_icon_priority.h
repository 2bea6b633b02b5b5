#pragma once
// The current display priority of each character state: the status-icon
// editor sets them, the state pictures read them. A state starts at the
// state table's default priority.
#include <cstdint>

// The table's default priority of the state; 1 when the table has no row.
int32_t GetStateDefaultPriority(int32_t word, uint32_t mask);
// The state's current priority; 1 when the table has no row.
int32_t GetStateIconPriority(int32_t word, uint32_t mask);
// Sets the current priority of the table's first row with the word and mask;
// nothing when the table has no such row.
void SetStateIconPriority(int32_t word, uint32_t mask, int32_t priority);

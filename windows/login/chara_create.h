#pragma once
// The character creation scene ("SIRK", 16) as the selection scene starts it.
// This client has no creation screen yet: the task hands the selection back
// at once, as a player who leaves the creation screen would.
#include <cstdint>

#include "core/task/task.h"

// Creates the creation task for the slot; null without a game task.
TaskNode* CreateCharaCreateTask(int32_t slot);

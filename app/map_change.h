#pragma once
// Game entry and map change: the in-game start-up builds the in-game tasks
// and asks for the first map; every map change then runs through the
// game-entry task ("PELD", 12): fade out, tear the old field down, load the
// new map with the loading task, place the own player, fade in.
#include <cstdint>
#include <span>

#include "core/task/task.h"
#include "field/map_change_request.h"
#include "game/save_point_prompt.h"

constexpr int32_t kGameEntryTaskId = 12;


// The server's hold on the loading screen: while positive the map change
// keeps the loading screen up and skips its fade-in. Read by the loading job.
int32_t GetLoadingHoldValue();
void SetLoadingHoldValue(int32_t value);

// The in-game start-up, once the game server accepted the log-in.
void StartInGame();

// The steps of a map change around the load: the field teardown and the
// windows bound to the map before it; the own player's placement and the
// windows that follow the map after it.
void ReleaseFieldForMapChange();
void CloseWindowsForMapChange();
// The window families (registry names) the map change closes by name: those
// before the field windows, or those after the field and partner windows.
std::span<const char* const> MapChangeClosedWindows(bool afterFieldWindows);
void PlaceOwnPlayerAfterMapChange();
void RefreshWindowsAfterMapChange();
// The game-entry task under the game task; null without a game task.
TaskNode* CreateGameEntryTask();
int32_t GameEntryTaskExec(TaskNode* task);
int32_t GameEntryTaskDraw(TaskNode* task, int32_t pass, int32_t arg);

// The one-time log-in notices (friend-block, then offline), each shown once
// per log-in; the answer of one shows the next.
void ShowLoginNotices();
// Answers of the notice boxes (message 273 to their owner): 15000 clears the
// friend-block option, 15001 records the offline state; any answer shows the
// next notice. Returns 1 for message 273, else 0.
int32_t OnLoginNoticeAnswer(int32_t message, int32_t answer);
void ResetLoginNotices();

// The return-to-save-point prompt: game/save_point_prompt.h.

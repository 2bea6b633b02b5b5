#pragma once
// Game entry and map change: the in-game start-up builds the in-game tasks
// and asks for the first map; every map change then runs through the
// game-entry task ("PELD", 12): fade out, tear the old field down, load the
// new map with the loading task, place the own player, fade in.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kGameEntryTaskId = 12;

// The pending map change. state: 0 idle, 1 fade-out requested, 2 loading,
// 3 finishing.
struct MapChangeRequest {
    uint8_t state = 0;
    uint8_t cellX = 0, cellY = 0;
    uint8_t direction = 0;        // x 45 degrees
    uint8_t cameraDirection = 0;  // camera turn = ((code + 4) mod 8) x 45 degrees
    uint8_t areaX = 0xff, areaY = 0;
    uint8_t turnCameraToPlayer = 0;
    int32_t mapId = 0;
    int32_t loadFlag = 0;
    int32_t changeMode = 0;  // 1 or 2 while the server-change effect runs
};

// Stores a request from its packed words: word0 = state | cellX << 8 |
// cellY << 16 | direction << 24, word1 = cameraDirection | areaX << 8 |
// areaY << 16 | turnCameraToPlayer << 24.
void SetMapChange(uint32_t word0, uint32_t word1, int32_t mapId, int32_t loadFlag, int32_t changeMode);
uint32_t PackMapChangeWord(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
const MapChangeRequest& GetMapChange();

bool IsMapChangeInProgress();
void CancelMapChange();
void ClearMapChangeMode();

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

// The return-to-save-point prompt, shown after delayMs when the own player
// is dead and no prompt is open.
void StartReturnToSavePointTimer(uint32_t delayMs);
void CheckReturnToSavePointTimer();
void CloseReturnToSavePointBox();
bool IsReturnToSavePointBoxOpen();

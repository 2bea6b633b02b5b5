#pragma once
// The recycle event's NPC looks: while the event runs, every NPC whose table
// row shows the table picture shows the event picture instead.
#include <cstdint>
#include <functional>

constexpr int32_t kRecycleTablePicture = 11003342;
constexpr int32_t kRecycleEventPicture = 11003343;

// Set by the handlers of game messages 8800 and 8801.
void SetRecycleEventActive(bool active);
bool IsRecycleEventActive();
// Applies the look of the current event state to the NPCs of the table
// (handlers 8800 and 8801, and each completed map change).
void ApplyRecycleNpcFigures();
// Replaces the character manager's figure change (null restores it).
void SetNpcFigureChanger(std::function<void(int32_t npcId, int32_t pictureId)> change);

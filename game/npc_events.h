#pragma once
// What the server's event commands do to NPCs, at once or from the deferred
// event queue: make an NPC appear (at a cell, facing a direction code, with
// a motion), disappear, change its picture, or walk to a cell. Main thread
// only; unknown NPCs are skipped by the character manager.
#include <cstdint>

bool ShowEventNpc(int32_t npcId);
// Motion -1 plays the NPC's own.
bool ShowEventNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode, int32_t motion);
void HideEventNpc(int32_t npcId);
void SetEventNpcPicture(int32_t npcId, int32_t pictureId);

struct NpcMoveOrder {
    int32_t npcId = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t speed = 0;
    int32_t direction = -1;  // degrees; -1 keeps the current one
    int32_t moveKind = 0;
    int32_t motion = -1;
    int32_t motionFlag = 0;
    int32_t motionSpeedTenths = 0;
    int32_t lastValue = 0;
};
// Walks the NPC toward the cell's centre; false when the NPC is not there.
bool MoveEventNpc(const NpcMoveOrder& order);
// The direction of a move command's code (read as a signed byte): -1 keeps
// the current direction, codes up to 7 are 45-degree steps, 8..15 the
// in-between headings, anything above 15 keeps it as well.
int32_t NpcMoveDirection(int8_t code);

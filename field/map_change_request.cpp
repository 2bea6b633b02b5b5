/*
 * Holds a single shared map change request. SetMapChange unpacks two words into it, and a nonzero
 * state marks it as running until CancelMapChange, or code working through MapChangeRequestState,
 * sets the state back to 0.
 */
#include "field/map_change_request.h"

namespace {
MapChangeRequest g_mapChangeRequest;
}  // namespace

MapChangeRequest& MapChangeRequestState() { return g_mapChangeRequest; }

// The widening casts keep b3 << 24 out of signed int, where 128 or more would not fit. Bytes 1,
// 10, 20, 2 give 0x02140A01.
uint32_t PackMapChangeWord(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
           static_cast<uint32_t>(b3) << 24;
}

void SetMapChange(uint32_t word0, uint32_t word1, int32_t mapId, int32_t loadFlag, int32_t changeMode) {
    g_mapChangeRequest.state = static_cast<uint8_t>(word0);
    g_mapChangeRequest.cellX = static_cast<uint8_t>(word0 >> 8);
    g_mapChangeRequest.cellY = static_cast<uint8_t>(word0 >> 16);
    g_mapChangeRequest.direction = static_cast<uint8_t>(word0 >> 24);
    g_mapChangeRequest.cameraDirection = static_cast<uint8_t>(word1);
    g_mapChangeRequest.areaX = static_cast<uint8_t>(word1 >> 8);
    g_mapChangeRequest.areaY = static_cast<uint8_t>(word1 >> 16);
    g_mapChangeRequest.turnCameraToPlayer = static_cast<uint8_t>(word1 >> 24);
    g_mapChangeRequest.mapId = mapId;
    g_mapChangeRequest.loadFlag = loadFlag;
    g_mapChangeRequest.changeMode = changeMode;
}

const MapChangeRequest& GetMapChange() { return g_mapChangeRequest; }
bool IsMapChangeInProgress() { return g_mapChangeRequest.state != 0; }
// Only the state goes back to idle; the target fields keep their last values.
void CancelMapChange() { g_mapChangeRequest.state = 0; }
void ClearMapChangeMode() { g_mapChangeRequest.changeMode = 0; }

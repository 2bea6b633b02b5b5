#pragma once
// The pending map change the game server asked for: the world reads whether
// one runs; the shell's game-entry task carries it out.
#include <cstdint>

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
// The request itself, for the shell's game-entry task that carries it out.
MapChangeRequest& MapChangeRequestState();

#pragma once
// The two controllers of the camera task: the free camera that the server
// switches on (camera mode 18, steered by command bits of the game input),
// and the flight over the flying castle (camera mode 14, three fixed legs).
#include <cstdint>
#include <memory>

#include "core/math/vector_types.h"

class CTextureFile;

// Command bits of FreeCameraControl::commandBits.
enum FreeCameraCommand : int32_t {
    kFreeCamForward = 0x1,
    kFreeCamBack = 0x2,
    kFreeCamLeft = 0x4,
    kFreeCamRight = 0x8,
    kFreeCamUp = 0x10,
    kFreeCamDown = 0x20,
    kFreeCamTiltUp = 0x40,
    kFreeCamTiltDown = 0x80,
    kFreeCamLevel = 0x100,
    kFreeCamClear = 0x200,
    kFreeCamToPlayer = 0x400,
};

struct FreeCameraControl {
    uint8_t satelliteOn = 0;
    uint8_t shiftLatch = 0;
    int32_t commandBits = 0;
    float speedFrom = 5.0f;
    float speedNow = 5.0f;
    float speedTo = 5.0f;
    int32_t easeStep = 0;
    uint8_t collisionOn = 1;
    int32_t savedMode = -1;

    void Reset() { *this = FreeCameraControl{}; }
    // One frame: dt seconds, shiftHeld the Shift key's state this frame.
    void Update(float dt, bool shiftHeld);
};

FreeCameraControl& GetFreeCameraControl();
// The server's switch: 1 puts the main camera into the free camera, 0 back
// into the mode it had.
void SwitchFreeCamera(int32_t on);

struct CastleViewFlight {
    uint8_t running = 0;
    Vector3 position;
    Vector3 start;
    Vector3 end;
    float remainingMs = 0.0f;
    int32_t presetIndex = -1;
    std::unique_ptr<CTextureFile> outline;

    CastleViewFlight();
    ~CastleViewFlight();
    CastleViewFlight(const CastleViewFlight&) = delete;
    CastleViewFlight& operator=(const CastleViewFlight&) = delete;

    // Advances the look-at point along the leg by dt seconds.
    void Step(float dt);
    // Kind 0 the first preset, 1 the next, 2 the previous; sets the main
    // camera's zoom, yaw and pitch for it.
    void SelectPreset(int32_t kind);
    static Vector3 ClampPosition(float x, float y, float z);
    // "CS_OUTLINE.TGA" of archive 113, the frame drawn during the flight.
    void LoadOutline();
    void ReleaseOutline();
};

CastleViewFlight& GetCastleViewFlight();
// The frame's screen pass of the flight (mode 14 while it runs): the next
// leg once the current one is over, and the outline picture along the top
// and the bottom edge of a screen of that size.
void DrawCastleFlightScreen(int32_t screenWidth, int32_t screenHeight);

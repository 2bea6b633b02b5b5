#pragma once
// What the face and hair binders keep and decide, in plain C++: the four
// stored faces and the four stored hair styles with their remaining time
// (process-wide, shared with the slot characters), how a slot looks (shade,
// action or change button, the hair slot's time panel), whether its button
// asks before the slot request, the hair slots' countdown, the held turn
// buttons' turn and the slot cameras. Main thread only.
#include <array>
#include <cstdint>

#include "core/math/vector_types.h"
#include "core/util/time_split.h"
#include "windows/shop/preview_pane.h"

inline constexpr int32_t kBinderSlots = 4;

// The face binder's four face codes, slot 0 first; negative: empty.
using FaceBinderSlotTable = std::array<int16_t, kBinderSlots>;

// One stored hair style of the hair binder.
struct HairBinderSlot {
    int16_t style = 0;
    int16_t secondPart = 0;
    uint8_t inUse = 0;      // 1: in use
    int32_t remaining = 0;  // seconds
    uint32_t lastTick = 0;  // milliseconds of the system timer
};
using HairBinderSlots = std::array<HairBinderSlot, kBinderSlots>;

FaceBinderSlotTable& GetFaceBinderSlotTable();
HairBinderSlots& GetHairBinderSlots();
// Both back to the start-up values (every code and time 0).
void ResetBinderSlots();

// How a slot shows: the shade over its preview, which of its two buttons,
// the action button's images (normal, pressed, hover, focus, disabled),
// the time panel and whether the empty slot's camera gets its shadow view.
struct BinderSlotLook {
    bool shade = false;
    bool change = false;
    bool action = false;
    std::array<int32_t, 5> actionImages{};
    bool timePanel = false;
    bool shadowView = false;
};
BinderSlotLook FaceBinderSlotLook(int16_t face);
BinderSlotLook HairBinderSlotLook(const HairBinderSlot& slot);
// A hair slot in use with time left.
bool HairBinderSlotRunning(const HairBinderSlot& slot);
// Whether the slot's button asks for a confirmation before the request.
bool FaceBinderSlotAsks(int16_t face);
bool HairBinderSlotAsks(const HairBinderSlot& slot);

// One frame of a running slot's countdown at the system time now: when now
// is more than a second past the last tick, one second off and the last
// tick a second on (at most one second a frame). The timer's wrap after
// 2^32 ms does not stop the count. True when a second was counted.
bool CountDownHairBinderSlot(HairBinderSlot& slot, uint32_t now);

// The slot character's turn of a frame of t seconds: the right button
// turns by -t, the left by +t (both: none); q becomes r x q with
// r = (0, sin a, 0, cos a), two radians a second.
float BinderTurnAngle(bool rightHeld, bool leftHeld, float t);
Quaternion TurnBinderRotation(const Quaternion& q, float a);

// The slot cameras of the face binder (mode 20) and the hair binder
// (mode 9) for the own player's race.
PreviewCameraSetup FaceBinderCamera(int32_t race);
PreviewCameraSetup HairBinderCamera(int32_t race);

// The remaining time of a running slot as shown: days, hours, minutes.
TimeSplit HairBinderTimeShown(const HairBinderSlot& slot);

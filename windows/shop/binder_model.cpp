/*
 * Turns the stored face and hair slots into decisions: which buttons and images show, whether a
 * click asks first, when a second is counted off and where the preview camera stands. The state
 * lives in two process-wide tables, and the deciding functions work on the value or slot the
 * caller passes in. HairBinderSlotRunning is the shared test behind the hair slot's look, question
 * and countdown, so these agree on when a slot runs.
 */
#include "windows/shop/binder_model.h"

#include <cmath>

namespace {

// Focus and disabled repeat the normal image in these three sets.
constexpr std::array<int32_t, 5> kHairRunOutImages = {2403, 2405, 2404, 2403, 2403};
constexpr std::array<int32_t, 5> kHairEmptyImages = {2400, 2402, 2401, 2400, 2400};
constexpr std::array<int32_t, 5> kFaceActionImages = {2746, 2748, 2747, 2746, 2746};
constexpr uint32_t kBinderSecondMs = 1000;
constexpr int32_t kBinderAngelRace = 1;

}  // namespace

FaceBinderSlotTable& GetFaceBinderSlotTable() {
    static FaceBinderSlotTable table{};
    return table;
}

HairBinderSlots& GetHairBinderSlots() {
    static HairBinderSlots slots{};
    return slots;
}

// Assigns in place, so references handed out earlier stay valid. A face code of 0 counts as
// stored, since empty is negative, while a zeroed hair slot does not run.
void ResetBinderSlots() {
    GetFaceBinderSlotTable() = FaceBinderSlotTable{};
    GetHairBinderSlots() = HairBinderSlots{};
}

BinderSlotLook FaceBinderSlotLook(int16_t face) {
    BinderSlotLook look;
    look.actionImages = kFaceActionImages;
    if (face >= 0) {
        look.change = true;
    } else {
        look.action = true;
        look.shade = true;
        look.shadowView = true;
    }
    return look;
}

bool HairBinderSlotRunning(const HairBinderSlot& slot) { return slot.inUse == 1 && slot.remaining > 0; }

BinderSlotLook HairBinderSlotLook(const HairBinderSlot& slot) {
    BinderSlotLook look;
    if (HairBinderSlotRunning(slot)) {
        look.change = true;
        look.timePanel = true;
        // Set although the action button is hidden, because the window creates that button with
        // these images for every slot.
        look.actionImages = kHairEmptyImages;
        return look;
    }
    look.action = true;
    look.shade = true;
    look.shadowView = true;
    look.actionImages = slot.inUse == 1 ? kHairRunOutImages : kHairEmptyImages;
    return look;
}

bool FaceBinderSlotAsks(int16_t face) { return face < 0; }

bool HairBinderSlotAsks(const HairBinderSlot& slot) { return !HairBinderSlotRunning(slot); }

bool CountDownHairBinderSlot(HairBinderSlot& slot, uint32_t now) {
    if (!HairBinderSlotRunning(slot)) return false;
    const uint32_t due = slot.lastTick + kBinderSecondMs;
    // The signed difference survives the timer's wrap: lastTick 4294967000 gives due 704, so now
    // 4294967290 yields -710 and waits, while now 705 yields 1 and counts.
    if (static_cast<int32_t>(now - due) <= 0) return false;
    --slot.remaining;
    // Moves on to due, not to now, so the part of a second already past is kept for the next call.
    slot.lastTick = due;
    return true;
}

float BinderTurnAngle(bool rightHeld, bool leftHeld, float t) {
    float a = 0.0f;
    if (rightHeld) a -= t;
    if (leftHeld) a += t;
    return a;
}

Quaternion TurnBinderRotation(const Quaternion& q, float a) {
    // The sine and cosine take a itself, not its half, so the quaternion turns by 2a: a = 0.5
    // turns one radian.
    const float ry = std::sin(a), rw = std::cos(a);
    // (0, ry, 0, rw) x q
    return Quaternion{rw * q.x + ry * q.z, rw * q.y + ry * q.w, rw * q.z - ry * q.x, rw * q.w - ry * q.y};
}

PreviewCameraSetup FaceBinderCamera(int32_t race) {
    PreviewCameraSetup c;
    c.mode = 20;
    c.zoom = 0.0f;
    c.yaw = 0.0f;
    c.pitch = 0.0f;
    c.target = race == kBinderAngelRace ? Vector3{0.0f, 140.0f, 50.0f} : Vector3{0.0f, 120.0f, 50.0f};
    return c;
}

PreviewCameraSetup HairBinderCamera(int32_t race) {
    PreviewCameraSetup c;
    c.mode = 9;
    c.zoom = 0.3f;
    c.yaw = 100.0f;
    c.pitch = 0.17453292f;
    c.target = race == kBinderAngelRace ? Vector3{-20.0f, 135.0f, 40.0f} : Vector3{-20.0f, 105.0f, 40.0f};
    return c;
}

TimeSplit HairBinderTimeShown(const HairBinderSlot& slot) {
    TimeSplit split{};
    // Negative time is raised to 0 before the cast, as -1 would otherwise become 4294967295
    // seconds.
    SplitSeconds(&split, static_cast<uint32_t>(slot.remaining > 0 ? slot.remaining : 0));
    return split;
}

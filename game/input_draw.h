#pragma once
// What the input task draws in pass 10: the icon of the skill or item being
// used beside the cursor, the long-range charge gauge over its target and
// the not-set sprite played once at the cursor after a failed furniture
// placement. The gauge and the sprite holder are draw objects that pass the
// device's lost and restored notices on to their sprites. Main thread only.
#include <cstdint>
#include <memory>

#include "core/math/vector_types.h"
#include "engine3d/draw_object.h"

class CBaseEFI;

// The charge gauge: "long_shot_a.spr" while charging (the frame follows the
// elapsed share of the duration), "long_shot_b.spr" once full (the frame
// counter of the input state).
class CLongAtkGauge : public CDrawObject {
public:
    CLongAtkGauge();
    ~CLongAtkGauge() override;
    bool Load();
    int32_t FullFrameCount() const;
    // Draws the gauge centred on the screen point.
    void Draw(int32_t phase, int32_t elapsedMs, int32_t durationMs, int32_t frame, float x, float y) const;
    // The frame of the charging sprite for the elapsed share (0 .. count - 1).
    static int32_t ChargeFrame(int32_t elapsedMs, int32_t durationMs, int32_t frameCount);

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }

private:
    std::unique_ptr<CBaseEFI> charge_;
    std::unique_ptr<CBaseEFI> full_;
};

// "2100.spr", played once at the cursor.
class CNotSetFurnitureSprt : public CDrawObject {
public:
    CNotSetFurnitureSprt();
    ~CNotSetFurnitureSprt() override;
    bool Load();
    int32_t FrameCount() const;
    // The sprite's frame at the time (1/30 s a frame); -1 once it has ended.
    static int32_t FrameAt(float seconds, int32_t frameCount);
    void Draw(float seconds, float x, float y) const;

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }

private:
    std::unique_ptr<CBaseEFI> sprite_;
};

// The point's place on the screen of the main camera; false behind it.
bool ProjectToScreen(const Vector3& world, float* x, float* y);

// Loads the sprites (the task's init) and releases them (its kill).
void LoadInputSprites();
void ReleaseInputSprites();
// The frame counts the input's clocks wrap and end at (0 before loading).
int32_t NotSetSpriteFrameCount();
int32_t GaugeFullFrameCount();
// Pass 10: the cursor icon, the gauge and the not-set sprite.
void DrawInputPass();

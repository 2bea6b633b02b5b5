#pragma once
// The game's animated mouse cursor: code that wants a cursor asks for a kind
// every frame, the cursor takes the most urgent request (the smallest kind),
// animates the sprite of its set and kind, and shows it as the device's
// hardware cursor or draws it for the desktop.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "core/task/task.h"
#include "engine3d/draw_object.h"
#include "platform/gfx/direct3d.h"

class CBaseEFI;

constexpr int32_t kMouseCursorTaskId = 5;

class CMouseCursor : public CDrawObject {
public:
    static constexpr int32_t kSets = 6;
    static constexpr int32_t kKinds = 11;
    static constexpr int32_t kDefaultKind = 10;
    static constexpr float kTickSeconds = 0.033333335f;

    CMouseCursor();
    ~CMouseCursor() override;

    // Loads the 66 cursor sprites, then resets to the default cursor.
    bool LoadSprites();
    // Queues a request for this frame; always true.
    bool RequestKind(int32_t kind);
    void SetCursorSet(int32_t set);
    // Empties the queue, goes back to set 0 and asks for the default kind.
    void ResetToDefault();
    // One frame of dt seconds: picks the kind, animates, hands the hardware
    // cursor its picture.
    void Update(float dt);
    // Draws the cursor at the mouse when no hardware cursor is used.
    void DrawSoftware();

    int32_t GetKind() const { return kind_; }
    int32_t GetSet() const { return set_; }
    int32_t GetTick() const { return tick_; }
    bool IsChanged() const { return changed_ != 0; }
    CBaseEFI& Sprite(int32_t set, int32_t kind);

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

private:
    std::shared_ptr<platform::gfx::Texture> CurrentFrameTexture();
    void ShowHardwareCursor();

    std::deque<int32_t> requests_;
    std::shared_ptr<platform::gfx::Surface> hardwareSurface_;
    std::array<std::unique_ptr<CBaseEFI>, kSets * kKinds> sprites_;
    int32_t tick_ = 0;
    float tickTime_ = 0.0f;
    int32_t set_ = 0;
    int32_t kind_ = kDefaultKind;
    uint8_t changed_ = 1;
};

// The cursor, while its task lives (null otherwise).
CMouseCursor* GetMouseCursor();
// The cursor task ("PELD", 5) below parent: its start creates the cursor,
// each frame updates it with the frame time, its end deletes it.
TaskNode* CreateMouseCursorTask(TaskNode* parent);

/*
 * Runs the animated mouse cursor as a task that owns a single CMouseCursor. Requests for a kind
 * collect in a queue; Update empties it, takes the smallest, steps the animation and, with a
 * hardware cursor, hands the current frame to the device. Without one, DrawSoftware draws the same
 * frame at the mouse. Set, kind and tick together choose the picture. The task only constructs the
 * cursor; the sprite files are read by LoadSprites.
 */
#include "field/mouse_cursor.h"

#include <algorithm>
#include <cstdio>

#include "services/input_snapshot.h"
#include "core/thread/frame_timer.h"
#include "core/ui/render_device.h"
#include "effect/base_efi.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

// Sprite names by set (rows) and kind (columns).
constexpr const char* kSpriteNames[CMouseCursor::kSets][CMouseCursor::kKinds] = {
    {"Pointer_03b", "Pointer_00b", "Pointer_00a", "Pointer_00b", "Pointer_02b", "Pointer_03b", "Pointer_01b",
     "Pointer_00b", "Pointer_06a", "Pointer_00a", "Pointer_00b"},
    {"Pointer_03b", "Pointer_00b", "Pointer_00a", "Pointer_00c", "Pointer_02b", "Pointer_03b", "Pointer_01b",
     "Pointer_00c", "Pointer_00a", "Pointer_00a", "Pointer_00c"},
    {"Pointer_03a", "Pointer_00a", "Pointer_00a", "Pointer_00a", "Pointer_02a", "Pointer_03a", "Pointer_01a",
     "Pointer_00a", "Pointer_00a", "Pointer_00a", "Pointer_00a"},
    {"Pointer_04a", "Pointer_04a", "Pointer_04a", "Pointer_04a", "Pointer_04b", "Pointer_04a", "Pointer_04a",
     "Pointer_04a", "Pointer_04a", "Pointer_04a", "Pointer_04a"},
    {"Pointer_05a", "Pointer_05a", "Pointer_05a", "Pointer_05b", "Pointer_05b", "Pointer_05a", "Pointer_05a",
     "Pointer_05b", "Pointer_05a", "Pointer_05a", "Pointer_05b"},
    {"Pointer_06c", "Pointer_06c", "Pointer_06c", "Pointer_06c", "Pointer_06c", "Pointer_06c", "Pointer_06c",
     "Pointer_06c", "Pointer_06b", "Pointer_06c", "Pointer_06c"},
};

std::unique_ptr<CMouseCursor>& CursorSlot() {
    static std::unique_ptr<CMouseCursor> cursor;
    return cursor;
}

}  // namespace

CMouseCursor::CMouseCursor() {
    SetOwned(false);  // its task owns it
    // Every slot gets its object here, before a file is loaded, so Sprite can dereference any of
    // them from the start.
    for (auto& sprite : sprites_) sprite = std::make_unique<CBaseEFI>();
}

CMouseCursor::~CMouseCursor() {
    hardwareSurface_.reset();
    for (auto& sprite : sprites_) sprite->Release();
}

// A set or kind out of range is clamped, not refused. Slots lie row by row: set 2, kind 3 is slot
// 2 * 11 + 3 = 25.
CBaseEFI& CMouseCursor::Sprite(int32_t set, int32_t kind) {
    set = std::clamp(set, 0, kSets - 1);
    kind = std::clamp(kind, 0, kKinds - 1);
    return *sprites_[static_cast<size_t>(set * kKinds + kind)];
}

bool CMouseCursor::LoadSprites() {
    for (int32_t set = 0; set < kSets; ++set)
        for (int32_t kind = 0; kind < kKinds; ++kind) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s.spr", kSpriteNames[set][kind]);
            Sprite(set, kind).Load(name);
        }
    ResetToDefault();
    return true;
}

bool CMouseCursor::RequestKind(int32_t kind) {
    // The kind is not checked here; Update clamps the winner to 0..10.
    requests_.push_back(kind);
    return true;
}

// The tick is not reset, so the new set's sprite carries on from the old one's tick.
void CMouseCursor::SetCursorSet(int32_t set) {
    if (set == set_ || set < 0 || set >= kSets) return;
    set_ = set;
    changed_ = 1;
}

void CMouseCursor::ResetToDefault() {
    requests_.clear();
    if (set_ != 0) {
        set_ = 0;
        changed_ = 1;
    }
    // The kind shown changes only when the next Update reads this request.
    RequestKind(kDefaultKind);
}

std::shared_ptr<platform::gfx::Texture> CMouseCursor::CurrentFrameTexture() {
    CBaseEFI& sprite = Sprite(set_, kind_);
    return sprite.GetFrameTexture(sprite.GetFrameAtTick(tick_));
}

void CMouseCursor::ShowHardwareCursor() {
    std::shared_ptr<platform::gfx::Texture> texture = CurrentFrameTexture();
    platform::gfx::Device* device = GetEngineDevice();
    if (!texture || device == nullptr) return;
    // Dropped first, so no old surface is kept when the new one cannot be had.
    hardwareSurface_.reset();
    std::shared_ptr<platform::gfx::Surface> surface;
    if (texture->GetSurfaceLevel(0, &surface) != platform::gfx::D3D_OK || !surface) return;
    hardwareSurface_ = surface;
    // Another format leaves the device's cursor picture unchanged. The hot spot 0, 0 is the
    // picture's top left corner.
    if (surface->GetDesc().format == platform::gfx::D3DFMT_A8R8G8B8) device->SetCursorProperties(0, 0, surface);
}

void CMouseCursor::Update(float dt) {
    // The default, 10, is also the largest kind, so any valid request beats it: 7 and 3 give 3. As
    // the queue is emptied each time, a caller must ask again every frame to keep its cursor.
    int32_t wanted = kDefaultKind;
    for (int32_t kind : requests_) wanted = std::min(wanted, kind);
    requests_.clear();
    // While a control holds the capture the kind stays frozen, and the requests made meanwhile are
    // lost. A new kind starts its animation at tick 0.
    if (!vanta::IsCtrlCaptureActive() && wanted != kind_) {
        kind_ = std::clamp(wanted, 0, kKinds - 1);
        tickTime_ = 0.0f;
        tick_ = 0;
    }
    tickTime_ += dt;
    // At most one tick passes per call and the rest of the time is dropped: a frame of 0.1 seconds
    // advances one tick, not three.
    if (tickTime_ >= kTickSeconds) {
        ++tick_;
        tickTime_ = 0.0f;
        // The test is >= rather than ==, since a set change can leave the tick beyond the end of a
        // shorter sprite.
        if (tick_ >= Sprite(set_, kind_).GetTotalTicks()) tick_ = 0;
    }
    if (IsHardwareCursor()) ShowHardwareCursor();
    // IsChanged thus tells only of changes made since the last Update.
    changed_ = 0;
}

void CMouseCursor::DrawSoftware() {
    if (IsHardwareCursor()) return;
    std::shared_ptr<platform::gfx::Texture> texture = CurrentFrameTexture();
    platform::Point mouse;
    if (!texture || !GetMousePos(&mouse)) return;
    int32_t width = 0, height = 0;
    // The first texture's size serves all frames of the sprite.
    Sprite(set_, kind_).GetFirstTextureSize(&width, &height);
    DrawTextureAt(texture, width, height, static_cast<float>(mouse.x), static_cast<float>(mouse.y),
                  ImageRect{0, 0, width, height}, 0.0f, 0xFFFFFFFF, 0.0f, false, false);
}

bool CMouseCursor::RestoreDeviceObjects() {
    for (auto& sprite : sprites_) sprite->LoadTextures();
    changed_ = 1;
    return true;
}

bool CMouseCursor::InvalidateDeviceObjects() {
    for (auto& sprite : sprites_) sprite->ReleaseTextures();
    return true;
}

bool CMouseCursor::DeleteDeviceObjects() {
    hardwareSurface_.reset();
    return true;
}

CMouseCursor* GetMouseCursor() { return CursorSlot().get(); }

TaskNode* CreateMouseCursorTask(TaskNode* parent) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = kMouseCursorTaskId;
    desc.init = [](TaskNode*) -> int32_t {
        CursorSlot() = std::make_unique<CMouseCursor>();
        return 0;
    };
    desc.exec = [](TaskNode*) -> int32_t {
        if (CMouseCursor* cursor = GetMouseCursor()) cursor->Update(GetFrameDeltaTime());
        return 0;
    };
    desc.kill = [](TaskNode*) { CursorSlot().reset(); };
    return Task_CreateStarted(desc);
}

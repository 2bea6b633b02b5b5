#pragma once
// A window's live preview of a character, kept in a slot of the character
// manager's preview map: the slot's render target sized from the window's
// preview box, the window's own camera, the slot's window character and the
// small stage it stands on. The window dresses the character; this holds
// what every preview does alike: the right-button turn, the wheel and the
// zoom buttons, drawing the target into the box and releasing it all on
// closing. The look shop and the look change window share it. Main thread
// only.
#include <array>
#include <cstdint>

#include "field/camera.h"
#include "ui/toolkit/ctrl_base.h"

class CClientBaseChara;
class CMyPlayerChara;

class WindowPreview {
public:
    // Sets up the slot for the owner's box (the camera's viewport the
    // target's size); the caller then sets the camera's mode and angles and
    // calls CreateChara.
    void Attach(int32_t slot, vanta::CCtrlBase* owner, const vanta::Rect& box);
    // The slot's window character and its stage.
    void CreateChara();
    // Stage, character and target released; a turn in progress ends.
    void Release();

    CCamera& Camera() { return camera_; }
    const vanta::Rect& Box() const { return box_; }
    int32_t Slot() const { return slot_; }
    CClientBaseChara* Chara() const;
    // The slot's character shown again, with its shadow, when a blank
    // preview hid it (made afresh when it is gone); null without one.
    CClientBaseChara* ShowCharaAgain();
    // Whether a point of the screen lies in the box.
    bool Over(int32_t screenX, int32_t screenY) const;

    // The owner's mouse message (client coordinates): a right press in the
    // box starts the input's camera drag of this preview (the field's camera
    // stays), the release ends it. True when taken.
    bool OnMouse(uint32_t message, int32_t x, int32_t y);
    // Once a frame: this frame's wheel zooms (5 per second per notch) while
    // the owner is the active window and the pointer lies in the box,
    // whichever control holds the focus; with underPointer only while the
    // owner is also the top window under the pointer.
    void PollWheel(bool underPointer);
    // Once a frame: the held zoom buttons zoom by 3 per second; a drag of
    // the inertial kind turns the camera by its pending yaw step.
    void Zoom(bool in, bool out);
    // Keeps the stage shown for this frame.
    void ShowStage();
    void Draw() const;
    bool Turning() const { return turning_; }

private:
    vanta::CCtrlBase* owner_ = nullptr;
    CCamera camera_;
    vanta::Rect box_{};
    int32_t slot_ = -1;
    bool turning_ = false;
};

// The character shown as a copy of the own player (base information, type,
// look) in the given form (0 the body, 1 the DEM form).
void DressPreviewAsOwn(CClientBaseChara& chara, const CMyPlayerChara& own, uint8_t form);
// What the character wears: the item or look ids of places 6..19 shown by
// their item table appearance numbers (the raw id without a row), the
// weapons by the shared rule of the weapon places.
void DressPreviewItems(CClientBaseChara& chara, const std::array<int32_t, 14>& shown);
// Scale 1, picture effects refreshed, the model reloaded.
void FinishPreviewLook(CClientBaseChara& chara);

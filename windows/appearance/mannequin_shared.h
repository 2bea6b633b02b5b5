#pragma once
// What the three mannequin windows do alike: a figure preview set up in its
// slot (the camera of the mannequin previews), the previews' mouse and wheel,
// a frame behind a control, and opening centred without a stored place.
#include <cstdint>
#include <span>

#include "ui/framework/tab_ctrl2.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/appearance/window_preview.h"

class CClientBaseChara;

// The preview in its slot for the box, seen from the front (zoom 0.3, the
// target 112 high, pitch 10 degrees), with the slot's window character.
void SetUpMannequinPreview(WindowPreview& preview, int32_t slot, vanta::CCtrlBase* owner, const vanta::Rect& box);
// A right-button turn of one of the previews; true when taken.
bool MannequinPreviewsTakeMouse(std::span<WindowPreview> previews, uint32_t message, int32_t x, int32_t y);
// A wheel notch over one of the previews zooms it; true when taken.
// Once a frame: the wheel zooms the preview under the pointer while the
// owner is the active window.
void MannequinPreviewsPollWheel(std::span<WindowPreview> previews);
// The tab strip's pictures: for each tab its normal, selected and disabled
// UI sprites.
void SetMannequinTabImages(CTabCtrl2& strip, std::span<const int32_t[3]> images);
// The frame image set behind a visible control, 2 pixels around it.
void DrawMannequinFrame(const vanta::CCtrlBase& owner, const vanta::CCtrlBase& control, int32_t set);
// Created at (0, 0) with the layout's "BASE" size, then centred; false when
// the window could not be made.
bool CreateCentredMannequinWindow(CCtrlDialog& window, WindowParamId layout, const char* titleKey, int32_t command,
                                  bool modal);
// A pose played on a preview figure: the motion file of the number, as the
// figure's looping action.
void PlayMannequinPose(CClientBaseChara& figure, int32_t motion);
// A dressed preview figure finished (model scale, pictures, model reload)
// keeping the figure's own scale: the model's scale and the figure's are
// one vector here, and the mannequin's look has a scale of its own.
void FinishMannequinPreview(CClientBaseChara& figure);
// The close-all entry of a mannequin window.
void RegisterMannequinFamilyWindow(const char* name, void (*close)(), bool (*isOpen)(), int32_t closeOrder);

#pragma once
// The previews of the status windows: the equipment window's two cameras
// (window characters 320015, the preview, and 320016, the form preview) and
// the transmigration view's (320006), each with its render target; the
// frame's preview passes draw them with their shadows and floors.
#include <cstdint>

#include "chara/window_preview_view.h"
#include "ui/toolkit/ctrl_base.h"

// index 0 or 1.
WindowPreviewView& EquipWindowPreviewView(int32_t index);
WindowPreviewView& MigrationPreviewView();
// Draws a preview's render target into the screen rectangle: the
// rectangle's size from the middle of the power-of-two texture, stretched
// over a dark plate (the plate alone while the target is missing).
void DrawWindowPreview(const WindowPreviewView& view, const vanta::Rect& dest);
// Gives the preview passes the transmigration view's and the equipment
// window's previews.
void RegisterStatusPreviews();

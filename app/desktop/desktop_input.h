#pragma once
// The desktop's part of the input snapshot: the mouse as the desktop sees it,
// and the clamp that keeps dragged windows on the desktop.
#include "platform/window/geometry.h"

// Takes the mouse part of the input snapshot; once per frame, after the keys.
void UpdateMouseState();

// Keeps a dragged interface window reachable: off the caption icons in the
// desktop's top-right corner and at least 4 pixels inside the desktop.
void ClampWindowPosition(platform::Point* point);

#pragma once
// The item information window's preview: the camera and render target its
// window character (320014) is drawn through, offered by the window.
#include "windows/item/item_info.h"

// Gives the preview passes the item information's partner preview.
void RegisterItemInfoPreview();

#pragma once
// The item information window's preview (least version): the camera and
// render target its window character (320014) is drawn through.
#include "chara/window_preview_view.h"

class CItemInfo {
public:
    static WindowPreviewView& PreviewView();
    static CCamera& GetPreviewCamera() { return PreviewView().camera; }
};

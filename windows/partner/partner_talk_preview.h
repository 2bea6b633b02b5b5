#pragma once
// The partner talk window's preview (least version): the camera and render
// target its window character (320017) is drawn through.
#include "chara/window_preview_view.h"

class CPartnerTalkWnd {
public:
    static WindowPreviewView& PreviewView();
    static CCamera& GetCamera() { return PreviewView().camera; }
};

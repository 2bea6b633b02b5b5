#pragma once
// The monster guide window as the camera uses it: the monster it shows.
#include <cstdint>

class CCamera;
struct WindowPreviewView;

class CMonsterGuideWnd {
public:
    // The id of the monster the guide shows (0 while it shows none).
    static int32_t GetShownMonsterId();
    static void SetShownMonsterId(int32_t id);
    // Its preview of the monster (window character 320012): camera and
    // render target.
    static WindowPreviewView& PreviewView();
    static CCamera& GetCamera();
};

// The quest text's guide button: the guide's open request becomes "open on
// this monster" (kind 1) and the guide shows it.
void OpenMonsterGuideOnMonster(int32_t monsterId);

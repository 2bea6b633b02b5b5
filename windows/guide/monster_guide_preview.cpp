/*
 * Registers the guide window's monster preview: both callbacks ignore their argument and return
 * the one static view, created on first use, and the camera inside it, so they stay matched.
 */
#include "chara/window_preview_view.h"
#include "windows/guide/monster_guide.h"

WindowPreviewView& CMonsterGuideWnd::PreviewView() {
    static WindowPreviewView view(14);
    return view;
}

CCamera& CMonsterGuideWnd::GetCamera() { return PreviewView().camera; }

void RegisterMonsterGuidePreview() {
    WindowPreviewEntry entry;
    entry.view = [](int32_t) -> WindowPreviewView& { return CMonsterGuideWnd::PreviewView(); };
    entry.camera = [](int32_t) -> CCamera& { return CMonsterGuideWnd::GetCamera(); };
    entry.charaId = 320012;
    entry.shadow = PreviewShadow::Character;
    RegisterWindowPreview(entry);
}

#include "chara/window_preview_view.h"
#include "windows/guide/monster_guide.h"

WindowPreviewView& CMonsterGuideWnd::PreviewView() {
    static WindowPreviewView view(14);
    return view;
}

CCamera& CMonsterGuideWnd::GetCamera() { return PreviewView().camera; }

#include "windows/status/status_previews.h"

#include <array>

#include "windows/status/status_feature_windows.h"

WindowPreviewView& EquipWindowPreviewView(int32_t index) {
    static std::array<WindowPreviewView, 2> views{WindowPreviewView(16), WindowPreviewView(17)};
    return views[static_cast<size_t>(index & 1)];
}

WindowPreviewView& MigrationPreviewView() {
    static WindowPreviewView view(8);
    return view;
}

CCamera& CTransMigrationViewWnd::GetPreviewCamera() { return MigrationPreviewView().camera; }

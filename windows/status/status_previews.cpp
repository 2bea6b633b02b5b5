#include "windows/status/status_previews.h"

#include <array>

#include "engine3d/image_draw.h"
#include "ui/toolkit/frame.h"
#include "windows/status/trans_migration_wnd.h"

WindowPreviewView& EquipWindowPreviewView(int32_t index) {
    static std::array<WindowPreviewView, 2> views{WindowPreviewView(16), WindowPreviewView(17)};
    return views[static_cast<size_t>(index & 1)];
}

WindowPreviewView& MigrationPreviewView() {
    static WindowPreviewView view(8);
    return view;
}

CCamera& CTransMigrationViewWnd::GetPreviewCamera() { return MigrationPreviewView().camera; }

void RegisterStatusPreviews() {
    WindowPreviewEntry migration;
    migration.view = [](int32_t) -> WindowPreviewView& { return MigrationPreviewView(); };
    migration.camera = [](int32_t) -> CCamera& { return MigrationPreviewView().camera; };
    migration.charaId = 320006;
    migration.shadow = PreviewShadow::Character;
    RegisterWindowPreview(migration);
    for (int32_t i = 0; i < 2; ++i) {
        WindowPreviewEntry equip;
        equip.view = EquipWindowPreviewView;
        equip.camera = [](int32_t slot) -> CCamera& { return EquipWindowPreviewView(slot).camera; };
        equip.slot = i;
        equip.charaId = 320015 + i;
        equip.shadow = PreviewShadow::Character;
        equip.floor = CGroundModelForCli::Stage::Equip;
        RegisterWindowPreview(equip);
    }
}

void DrawWindowPreview(const WindowPreviewView& view, const vanta::Rect& dest) {
    constexpr uint32_t kPreviewPlate = 0xFF101010;
    // The figure stands on a dark plate: the target's clear leaves the
    // window's translucent body showing the field through it otherwise.
    vanta::FillRect(dest, 1.0f, kPreviewPlate);
    dxRenderTarget& target = view.Target();
    if (!target.IsCreated()) return;
    const int32_t w = static_cast<int32_t>(target.Width());
    const int32_t h = static_cast<int32_t>(target.Height());
    const int32_t cx = dest.Width(), cy = dest.Height();
    const ImageRect source{(w - cx) / 2, (h - cy) / 2, (w - cx) / 2 + cx, (h - cy) / 2 + cy};
    const FloatRect to{static_cast<float>(dest.left), static_cast<float>(dest.top), static_cast<float>(dest.right),
                       static_cast<float>(dest.bottom)};
    DrawTextureStretched(target.GetTexture(), w, h, source, to, 0.0f, 0xFFFFFFFF, 0.0f, false, false);
}

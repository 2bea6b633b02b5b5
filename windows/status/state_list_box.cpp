#include "windows/status/state_list_box.h"

#include "ui/toolkit/frame.h"

void CStateListBox::SetOverlay(int32_t imageId, int32_t mode) {
    overlayImage = imageId;
    drawMode = mode;
    overlayRecord = ImageRecord{};
    if (imageId != -1) vanta::LookupUiSpriteImage(imageId, &overlayRecord);
}

vanta::Rect CStateListBox::OverlayRect() const {
    const vanta::Rect r = GetAbsRect();
    const int32_t w = overlayRecord.source.Width();
    const int32_t h = overlayRecord.source.Height();
    if (drawMode == 1) return vanta::Rect{r.left, r.top + r.Height() / 2, r.left + w, r.top + r.Height() / 2 + h};
    if (drawMode == 2) return vanta::Rect{r.left, r.top, r.left + w, r.top + h};
    return r;
}

void CStateListBox::Draw() {
    vanta::CPicBox::Draw();
    if (!overlayRecord.texture) return;
    const vanta::Rect r = OverlayRect();
    vanta::DrawImageStretched(overlayRecord, r.left, r.top, r.right, r.bottom, GetWorldAlpha(), 0xFFFFFFFF);
}

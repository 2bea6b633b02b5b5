/*
 * Draws a framed picture whose border keeps its thickness at any size, and adds two simple boxes,
 * one filled from a sprite and one with plain colour. CPicBox9 lays nine part boxes out row by
 * row, the corners at fixed size and the middle ones taking up the rest. The parts are created
 * under the same parent as the box and not under the box itself, so destroying, showing and
 * resizing are each passed on to them by hand.
 */
#include "ui/framework/pic_box9.h"

#include "ui/toolkit/frame.h"

namespace {

constexpr uint32_t kPlainStyle = vanta::kStyleVisible;
constexpr int32_t kPlainId = 16;

// Part index of the edges and the centre in the row-by-row order.
constexpr bool IsTopOrBottom(size_t i) { return i == 1 || i == 7; }
constexpr bool IsLeftOrRight(size_t i) { return i == 3 || i == 5; }
constexpr size_t kCentre = 4;

}  // namespace

void CPicBox9::CPicBox9Parts::SetImage(int32_t imageId) {
    // The part keeps its own record for tiling, beside the base class's picture; emptying it first
    // leaves no old image if the lookup writes nothing.
    record_ = vanta::ImageRecord{};
    vanta::GetImage(imageId, &record_);
    vanta::CPicBox::SetImage(imageId);
}

void CPicBox9::CPicBox9Parts::Draw() {
    if (!tiled_) {
        vanta::CPicBox::Draw();
        return;
    }
    const vanta::Rect abs = GetAbsRect();
    if (abs.Width() <= 0 || abs.Height() == 0) return;
    vanta::TileImage(record_, abs.left, abs.top, abs.right, abs.bottom, 0xFFFFFFFF, 0);
}

int32_t CPicBox9::Create(uint32_t newStyle, const vanta::Rect& newRect, vanta::CCtrlBase* newParent, int32_t newId,
                         int32_t /*reserved*/) {
    for (CPicBox9Parts& part : parts_) {
        if (!part.Create(newStyle, newRect, newParent, newId)) return 0;
        part.EnableWindow(0);
    }
    return vanta::CCtrl::Create(0, vanta::kKindPicture, u"", newStyle, newRect, newParent, newId);
}

int32_t CPicBox9::Destroy() {
    for (CPicBox9Parts& part : parts_) part.Destroy();
    return vanta::CCtrl::Destroy();
}

void CPicBox9::SetImageList(const ImageList9& list) {
    list_ = list;
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].SetImage(list_.imageIds[i]);
    // The borders and tiling may have changed with the list, so the parts are placed again.
    Layout();
}

void CPicBox9::Layout() {
    const vanta::Rect r = GetAlignedRect();
    const int32_t left = list_.border[0], top = list_.border[1], right = list_.border[2], bottom = list_.border[3];
    const int32_t xs[3] = {r.left, r.left + left, r.right - right};
    // The middle column takes what the borders leave: from 0 to 100 with left 10 and right 20 it
    // starts at 10 and is 70 wide.
    const int32_t ws[3] = {left, (r.right - right) - (r.left + left), right};
    const int32_t ys[3] = {r.top, r.top + top, r.bottom - bottom};
    const int32_t hs[3] = {top, (r.bottom - bottom) - (r.top + top), bottom};
    for (size_t i = 0; i < parts_.size(); ++i) {
        const size_t row = i / 3, column = i % 3;
        parts_[i].SetWindowPos(0, xs[column], ys[row], ws[column], hs[row], vanta::kPlaceOnly);
        // Corners keep 0 and are never tiled; the centre is tiled when either direction asks for
        // it.
        int32_t tiled = 0;
        if (IsTopOrBottom(i)) tiled = list_.tiling[0];
        else if (IsLeftOrRight(i)) tiled = list_.tiling[1];
        else if (i == kCentre) tiled = list_.tiling[0] || list_.tiling[1];
        parts_[i].SetTiled(tiled);
    }
}

void CPicBox9::ShowWindow(int32_t show) {
    for (CPicBox9Parts& part : parts_) part.ShowWindow(show);
    vanta::CCtrl::ShowWindow(show);
}

void CPicBox9::OnSize(int32_t type, int32_t width, int32_t height) {
    vanta::CCtrl::OnSize(type, width, height);
    Layout();
}

void CPicBox9::OnParentLayout() {
    vanta::CCtrl::OnParentLayout();
    Layout();
}

int32_t CPicBoxAlpha::Create(vanta::CCtrlBase* newParent, const vanta::Rect& newRect) {
    colour_ = 0xFFFFFFFF;
    if (!vanta::CCtrl::Create(0, vanta::kKindPicture, u"", kPlainStyle, newRect, newParent, kPlainId)) return 0;
    EnableWindow(0);
    return 1;
}

bool CPicBoxAlpha::SetImage(int32_t spriteId) {
    vanta::ImageRecord record;
    // Looked up into a local record, so a missing sprite returns false and leaves the current
    // picture in place.
    if (!vanta::LookupUiSpriteImage(spriteId, &record)) return false;
    record_ = record;
    return true;
}

void CPicBoxAlpha::Draw() {
    if (!record_.texture) return;
    const vanta::Rect abs = GetAbsRect();
    vanta::DrawImageStretched(record_, abs.left, abs.top, abs.right, abs.bottom, 1.0f, colour_);
}

int32_t CMask::Create(vanta::CCtrlBase* newParent, const vanta::Rect& newRect) {
    colour_ = 0x80000000;
    if (!vanta::CCtrl::Create(0, vanta::kKindPicture, u"", kPlainStyle, newRect, newParent, kPlainId)) return 0;
    EnableWindow(0);
    return 1;
}

void CMask::Draw() { vanta::FillRect(GetAbsRect(), 1.0f, colour_); }

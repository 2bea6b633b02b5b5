/*
 * Keeps a list of hover regions and runs one popup box from it. Update looks up the region under
 * the cursor, arms a timer, then calls Show to copy the text and place the box that Draw paints.
 * current_ is the region last entered, while hovered_ is cleared when its tip is dismissed, which
 * keeps that tip from reopening while the cursor stays there. deadline_ is first the showing time,
 * then the hiding time.
 */
#include "ui/toolkit/tooltip.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {
ToolTipTextCallback g_textCallback = nullptr;
const vanta::FrameImageSet* g_frameSet = nullptr;

constexpr uint32_t kButtonMessages[] = {0x201, 0x203, 0x204, 0x206, 0x207, 0x209};
}  // namespace

void SetToolTipTextCallback(ToolTipTextCallback callback) { g_textCallback = callback; }
ToolTipTextCallback GetToolTipTextCallback() { return g_textCallback; }

void SetToolkitSoundControl(CCtrl_SndSE* control) { vanta::GetUIState().sound = control; }
CCtrl_SndSE* GetToolkitSoundControl() { return vanta::GetUIState().sound; }

namespace vanta {

void SetToolTipFrameSet(const FrameImageSet* set) { g_frameSet = set; }

CToolTip::CToolTip() { ShowWindow(0); }

int32_t CToolTip::AddTool(CCtrlBase* owner, const char16_t* text, const Rect* rect, int32_t key) {
    // Dropping the old entry first keeps at most one region per owner and key.
    DelTool(owner, key);
    auto region = std::make_unique<Region>();
    region->owner = owner;
    region->key = key;
    region->rect = rect ? *rect : Rect{};
    if (text) {
        region->text = text;
        region->hasText = true;
    } else {
        region->flags = kAskOwner;
    }
    regions_.push_back(std::move(region));
    return 1;
}

bool CToolTip::AddToolByTextId(CCtrlBase* owner, int32_t textId, const Rect* rect, int32_t key) {
    // The old region goes even when no text is found, so a failed call leaves the owner without a
    // tip for this key.
    DelTool(owner, key);
    const char16_t* text = g_textCallback ? g_textCallback(textId) : nullptr;
    if (!text) return false;
    return AddTool(owner, text, rect, key) == 1;
}

void CToolTip::RemoveIf(bool (*match)(const Region&, const CCtrlBase*, int32_t), const CCtrlBase* owner,
                        int32_t key) {
    for (auto it = regions_.begin(); it != regions_.end();) {
        if (!match(**it, owner, key)) {
            ++it;
            continue;
        }
        // current_ is a bare pointer to a region that regions_ owns, so it must be cleared before
        // the erase frees that region.
        if (it->get() == current_) {
            current_ = nullptr;
            hovered_ = nullptr;
            Hide();
        }
        it = regions_.erase(it);
    }
}

void CToolTip::DelTool(CCtrlBase* owner, int32_t key) {
    RemoveIf([](const Region& r, const CCtrlBase* o, int32_t k) { return r.owner == o && r.key == k; }, owner, key);
}

void CToolTip::DelAllTools(CCtrlBase* owner) {
    RemoveIf([](const Region& r, const CCtrlBase* o, int32_t) { return r.owner == o; }, owner, 0);
}

void CToolTip::SetToolRect(CCtrlBase* owner, int32_t key, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (auto& region : regions_) {
        if (region->owner == owner && region->key == key) region->rect = Rect{left, top, right, bottom};
    }
}

const CToolTip::Region* CToolTip::FindTool(const CCtrlBase* owner, int32_t key) const {
    for (const auto& region : regions_) {
        if (region->owner == owner && region->key == key) return region.get();
    }
    return nullptr;
}

void CToolTip::OnMouseButton(uint32_t message, int32_t, int32_t) {
    if (!IsVisible()) return;
    if (std::find(std::begin(kButtonMessages), std::end(kButtonMessages), message) == std::end(kButtonMessages)) return;
    hovered_ = nullptr;
    Hide();
}

void CToolTip::Hide() { style &= ~kStyleVisible; }

CToolTip::Region* CToolTip::FindRegion(CCtrlBase* under, Point p) {
    for (auto& region : regions_) {
        if (!under || region->owner != under) continue;
        Rect abs = under->GetAbsRect();
        Rect area = region->rect;
        // A rect without area, as AddTool stores for a null rect, stands for the whole owner.
        // Others are relative to the owner: {10, 5, 30, 25} in one at (100, 200) covers {110, 205,
        // 130, 225}.
        if (area.Width() <= 0 || area.Height() <= 0) {
            area = abs;
        } else {
            area.Offset(abs.left, abs.top);
        }
        if (!area.Contains(p)) continue;
        if (region->flags & kAskOwner) {
            ToolTipRequest request{under, region->hasText ? region->text.c_str() : nullptr};
            // The owner is asked on each Update with the cursor in the region, so its text can
            // change while the tip shows. A refusal ends the search, whereas an empty text lets
            // later regions be tried.
            if (!under->GetToolTip(region->key, &request, 0) || !request.text) return nullptr;
            region->text = request.text;
            region->hasText = true;
        }
        if (region->text.empty()) continue;  // nothing to say: no empty box
        return region.get();
    }
    return nullptr;
}

int32_t CToolTip::Update() {
    const uint32_t now = platform::TimeGetTime();
    Point p = GetCursorClientPos();
    Point screen = ClientToScreen(p);
    CCtrlBase* under = WindowFromPoint(screen.x, screen.y, 1);
    Region* region = FindRegion(under, p);
    if (region && region != current_) {
        bool wasShown = IsVisible();
        if (wasShown) {
            Hide();
            hovered_ = nullptr;
        }
        current_ = region;
        // After a visible tip the delay is reshowDelay_, which starts at 0, so the new tip can
        // appear in this same call.
        deadline_ = now + (wasShown ? reshowDelay_ : initialDelay_);
        hovered_ = under;
    } else if (!region && current_) {
        current_ = nullptr;
        hovered_ = nullptr;
        Hide();
    }
    if (!hovered_) return 1;
    if (!IsVisible()) {
        // The signed difference survives the wrap of the 32-bit clock: now 0x00000010 against
        // deadline 0xFFFFFFF0 gives 32, so the time has come.
        if (enabled_ && static_cast<int32_t>(now - deadline_) >= 0) {
            Show(p);
            style |= kStyleVisible;
            deadline_ = now + displayTime_;
        }
    } else if (current_->hasText && current_->text != shownText_) {
        Show(p);
        deadline_ = now + displayTime_;
    } else if (static_cast<int32_t>(now - deadline_) >= 0) {
        hovered_ = nullptr;
        Hide();
    }
    return 1;
}

void CToolTip::Show(Point p) {
    shownText_ = current_ && current_->hasText ? current_->text : std::u16string();
    int32_t w = 0, h = 0;
    if (CdxTexFont* tipFont = GetTexFont(1)) {
        platform::Size size = tipFont->GetTextExtent(shownText_.c_str());
        w = size.cx;
        h = size.cy;
    }
    // With the cursor at (100, 100) and text 80 by 12, the box is {84, 124, 196, 168}: a margin of
    // 16 around text starting 40 below the cursor.
    Rect box{p.x - 16, p.y + 40 - 16, p.x + w + 16, p.y + 40 + h + 16};
    Rect area = GetDesktop() ? GetDesktop()->GetAlignedRect() : Rect{};
    if (box.left < 0) {
        box.Offset(-box.left, 0);
    } else if (box.right > area.Width()) {
        // Slides the box without resizing it: a right edge of 850 in an 800-wide area moves it 50
        // to the left.
        box.Offset(area.Width() - box.right, 0);
    }
    if (box.top < 0) {
        box.Offset(0, -box.top);
    } else if (box.bottom > area.Height()) {
        box.Offset(0, area.Height() - box.bottom);
    }
    rect = box;
}

void CToolTip::Draw() {
    if (!IsVisible()) return;
    ApplyColorOption();
    if (g_frameSet) DrawPanelFrame(rect.left, rect.top, rect.right, rect.bottom, *g_frameSet, false, 0xE0FFFFFF);
    if (CdxTexFont* tipFont = GetTexFont(1)) {
        DrawPanelText(*tipFont, rect.left, rect.top, rect.right, rect.bottom, shownText_.c_str(), textColour_, false);
    }
}

}  // namespace vanta

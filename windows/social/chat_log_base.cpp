/*
 * Gives a chat log window its wrapped, filtered and scrolled view of a store of lines, while a
 * derived class supplies the store, the filter word and the button pictures. Rebuild wraps the
 * store into rows_, CountRows counts those that pass the filter and updates scroll_ and bar_, and
 * ShownRows picks the page to draw. The position lives in both scroll_ and bar_: changes made here
 * are pushed to the bar with SetPos, and Update pulls the bar's own moves back.
 */
#include "windows/social/chat_log_base.h"

#include <algorithm>

#include "services/settings/client_settings.h"
#include "core/fs/settings_store.h"
#include "core/thread/lock_manager.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr int32_t kSlimFrame = 1;
constexpr int32_t kCaptionFontSlot = 1;
constexpr int32_t kDefaultBodySlot = 1;
constexpr int32_t kScrollImages = 97;

vanta::Rect BarRect(int32_t width, int32_t height) { return vanta::Rect{width - 20, 24, width - 4, height - 22}; }
// Buttons are 45 wide at a pitch of 48: position 0 spans x 9 to 54, position 2 spans 105 to 150.
vanta::Rect FilterRect(int32_t position, int32_t height) {
    const int32_t x = 9 + 48 * position;
    return vanta::Rect{x, height - 19, x + 45, height - 2};
}

}  // namespace

int32_t LogFontSlot(int32_t size) {
    switch (size) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        default: return -1;
    }
}

int32_t ChatLogLineHeight(CdxTexFont* font) {
    if (!font) return 12;
    // PageFor divides by this height, so it must never be 0.
    return std::max(font->Size(), 1);
}

size_t ChatLogFitText(CdxTexFont* font, std::u16string_view text, int32_t width) {
    if (!font) return text.size();
    // The font calls take a bare pointer, and a string_view need not end in a null, so they work
    // on a terminated copy.
    const std::u16string copy(text);
    int32_t used = 0;
    size_t at = 0;
    while (at < copy.size()) {
        const int32_t length = std::max(CdxTexFont::GetCharLength(copy.c_str() + at), 1);
        used += font->GetCharWidth(copy.c_str() + at);
        // The first character is accepted even when it is wider than the line, so a caller that
        // wraps in a loop always advances. With characters 6 wide and a width of 20, the fourth
        // brings the sum to 24 and the result is 3.
        if (used > width && at > 0) break;
        at += static_cast<size_t>(length);
    }
    return std::min(at, copy.size());
}

void ChatLogPlace::ReadOnce(int32_t defaultX, int32_t defaultY, int32_t defaultCx, int32_t defaultCy) {
    if (!place.Unread()) return;
    place.Read(defaultX, defaultY);
    place.ReadSize(defaultCx, defaultCy);
    mousePass = ReadSettingInt(section_, "Mousepass", 0);
}

void ChatLogPlace::Keep(const vanta::CCtrlBase& window) {
    mousePass = window.passThrough;
    place.Remember(window.rect.left, window.rect.top);
    place.RememberSize(window.Width(), window.Height());
    WriteSettingInt(section_, "Mousepass", mousePass);
}

// The size is limited first, so that the desktop check works with the size the window will really
// have. minWidth must not exceed kMaxWidth, as std::clamp needs ordered bounds.
vanta::Rect ChatLogPlace::Rect(int32_t minWidth) {
    const int32_t w = std::clamp(place.width, minWidth, CChatLogWndBase::kMaxWidth);
    const int32_t h = std::clamp(place.height, CChatLogWndBase::kMinHeight, CChatLogWndBase::kMaxHeight);
    place.ClampToDesktop(w, h);
    return vanta::Rect{place.x, place.y, place.x + w, place.y + h};
}

void ChatLogPlace::Track(const vanta::CCtrlBase& window) {
    // The callback holds this and the window by reference, so both must outlive the tracking.
    place.Track(&window, [this, &window] { Keep(window); });
}

int32_t CChatLogWndBase::PageFor(int32_t height) const {
    // With a caption of 20, a height of 186 and lines of 12, (186 - 20 - 46) / 12 gives 10 rows. A
    // window too low for one row still gets a page of 1.
    return std::max(1, (height - captionHeight - 46) / LineHeight());
}

int32_t CChatLogWndBase::OnCreate() {
    SetFrameType(kSlimFrame);
    SetCaptionFont(vanta::GetTexFont(kCaptionFontSlot));
    const int32_t slot = LogFontSlot(GetClientSettings().block.LogFontSize);
    // The font must be set before PageFor and Rebuild run, since both take the line height from
    // it.
    bodyFont = vanta::GetTexFont(slot >= 0 ? slot : kDefaultBodySlot);
    const int32_t w = Width(), h = Height();
    bar_.Create(vanta::kStyleVisible, BarRect(w, h), this, style_.scrollBarId);
    bar_.SetImages(kScrollImages);
    scroll_ = ChatLogScroll{};
    scroll_.page = PageFor(h);
    for (int32_t bit = 0; bit < 9; ++bit) {
        const int32_t position = FilterPosition(bit);
        if (position < 0) continue;
        auto button = std::make_unique<vanta::CButton>();
        button->Create(vanta::kStyleVisible, FilterRect(position, h), this, style_.firstFilterId + bit);
        // The button is stored before the refresh, which looks it up in filters_.
        filters_[static_cast<size_t>(bit)] = std::move(button);
        RefreshFilterButton(bit);
    }
    textWidth_ = w - 28;
    SetFrameImageSet(social::LineAreaFrameSet());
    Rebuild(true);
    scroll_.ToEnd();
    bar_.SetPos(scroll_.position);
    return CCtrlDialog::OnCreate();
}

void CChatLogWndBase::DrawWell() {
    if (vanta::FrameImageSet* set = social::LineAreaFrameSet()) {
        vanta::DrawClientFrameImages(this, vanta::Rect{0, 0, Width(), Height()}, *set, frameColour);
    }
}

void CChatLogWndBase::RefreshFilterButton(int32_t bit) {
    vanta::CButton* button = filters_[static_cast<size_t>(bit)].get();
    if (!button) return;
    int32_t shown = -1, pressed = -1;
    FilterImages(bit, ((FilterWord() >> bit) & 1u) != 0, &shown, &pressed);
    button->SetImages(shown, pressed, shown);
    button->SetFocusAndDisabledImages(shown, shown);
}

void CChatLogWndBase::Rebuild(bool force) {
    if (!IsCreated()) return;
    // TakeChanged stands first so that a forced rebuild takes the mark too; otherwise the next
    // unforced call would wrap the same lines again.
    if (!TakeChanged() && !force) return;
    {
        // The draw lock comes before the container lock, the same order as in drawing; the reverse
        // order could deadlock. The rows are copies, so counting them afterwards needs neither
        // lock.
        LockKeeper_Draw drawLock;
        LockKeeper_Container lock;
        rows_.Rebuild(StoredLines(), textWidth_, LineHeight(),
                      [this](std::u16string_view text, int32_t width) { return ChatLogFitText(bodyFont, text, width); },
                      style_.widenKind15);
    }
    CountRows();
}

void CChatLogWndBase::CountRows() {
    const uint32_t filter = FilterWord();
    const auto count =
        static_cast<int32_t>(rows_.Visible([this, filter](int32_t k) { return KindShown(filter, k); }).size());
    scroll_.SetCount(count);
    bar_.page = scroll_.page;
    bar_.SetRange(0, scroll_.max);
    bar_.SetPos(scroll_.position);
}

// The pointers lead into rows_ and are good only until the next Rebuild. With 30 rows, a page of
// 10 and position 20, rows 20 to 29 are returned; the clamp keeps the range valid when fewer rows
// pass the filter than were last counted.
std::vector<const ChatLogRow*> CChatLogWndBase::ShownRows() const {
    const uint32_t filter = FilterWord();
    std::vector<const ChatLogRow*> rows = rows_.Visible([this, filter](int32_t k) { return KindShown(filter, k); });
    const auto first = static_cast<size_t>(std::clamp(scroll_.position, 0, static_cast<int32_t>(rows.size())));
    const size_t end = std::min(rows.size(), first + static_cast<size_t>(scroll_.Shown()));
    return std::vector<const ChatLogRow*>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                          rows.begin() + static_cast<std::ptrdiff_t>(end));
}

int32_t CChatLogWndBase::Update() {
    // A difference here is read as the user moving the bar. Code that changes scroll_ must
    // therefore call bar_.SetPos as well, or this step puts the old position back.
    if (bar_.IsCreated() && bar_.position != scroll_.position) {
        scroll_.position = bar_.position;
        scroll_.Clamp();
    }
    return CCtrlDialog::Update();
}

void CChatLogWndBase::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (!bar_.IsCreated()) return;
    social::MoveCtrl(bar_, BarRect(width, height));
    for (int32_t bit = 0; bit < 9; ++bit) {
        if (vanta::CButton* button = filters_[static_cast<size_t>(bit)].get()) {
            social::MoveCtrl(*button, FilterRect(FilterPosition(bit), height));
        }
    }
    scroll_.SetPage(PageFor(height));
    bar_.page = scroll_.page;
    bar_.SetPos(scroll_.position);
    // Only a new width changes the wrapping, so a change of height alone skips the rewrap.
    if (width != textWidth_ + 28) {
        textWidth_ = width - 28;
        Rebuild(true);
    }
}

void CChatLogWndBase::OnSizing(int32_t* width, int32_t* height) {
    *width = std::clamp(*width, style_.minWidth, kMaxWidth);
    *height = std::clamp(*height, kMinHeight, kMaxHeight);
}

void CChatLogWndBase::ToggleFilter(int32_t bit) {
    if (bit < 0 || bit > 8 || FilterPosition(bit) < 0) return;
    uint32_t& word = FilterWord();
    // When this is the only bit set, flipping it would leave an empty filter word, so the click is
    // ignored.
    if (style_.lastFilterStays && word == (1u << bit)) return;
    word ^= 1u << bit;
    RefreshFilterButton(bit);
    CountRows();
    // The old position counted rows under the previous filter, so the view goes to the newest rows
    // instead.
    scroll_.ToEnd();
    bar_.SetPos(scroll_.position);
}

int32_t CChatLogWndBase::OnCommand(int32_t id) {
    if (id >= style_.firstFilterId && id < style_.firstFilterId + 9) {
        ToggleFilter(id - style_.firstFilterId);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

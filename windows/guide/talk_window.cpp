/*
 * Runs one conversation from its first record to its end. OpenTalkWin creates the window and keeps
 * it in a shared static pointer, through which the accessors, the device hooks and the next button
 * find it. AddRecord then passes each record to the page layout until the end marker shows the
 * window and starts the speaker's motion. From there Enter, a click and the two buttons meet in
 * OnCommand, which turns the page or, past the last one, closes the window. The flag pictureFrame_
 * picks between two looks, and size, images, text origin and button places must all follow it
 * together.
 */
#include "windows/guide/talk_window.h"

#include <algorithm>
#include <utility>

#include "engine3d/texture_file.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/ingame_utils.h"
#include "services/local_switches.h"
#include "services/window_registry.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/string_input_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kTalkWindowStyle = 0x00C00000;  // caption only: hidden until the end marker
constexpr int32_t kTalkFontSlot = 3;
constexpr int32_t kTextLeft = 16;
constexpr int32_t kTextTop = 24;
constexpr int32_t kFramedTextLeft = 32;
constexpr int32_t kFramedTextTop = 88;
constexpr int32_t kFramedButtonsFromBottom = 35;
constexpr int32_t kFramedWidth = 400;
constexpr int32_t kFramedHeight = 384;
constexpr int32_t kFramedCaptionExtension = 59;
constexpr int32_t kNameLabelId = 16;
constexpr vanta::Rect kNameLabelRect{98, 35, 298, 59};
constexpr uint32_t kFrameColourKey = 0xFFFF00FF;
constexpr const char* kFrameBackgrounds[2] = {"data/sprite/interface/npcgrp/winBG_TalkWnd.bmp",
                                              "data/sprite/interface/UI/npcgrp/winBG_TalkWnd.png"};
constexpr int32_t kLineStep = 19;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 16;
constexpr int32_t kButtonsFromBottom = 25;
constexpr int32_t kRightMargin = 10;
constexpr int32_t kPlainWidth = 336;
constexpr int32_t kPlainHeight = 256;
constexpr uint32_t kTalkWinEscapeKey = 27;
constexpr uint32_t kRepeatBit = 0x4000;

// Returned by reference so that callers can also assign it. OpenTalkWin sets it, and CloseTalkWin,
// a failed creation and the destructor clear it.
CTalkWin*& CurrentTalkWin() {
    static CTalkWin* window = nullptr;
    return window;
}

// Outlives the single windows, so the position that CloseTalkWin stores is still there when the
// next conversation opens.
WindowPlacement& TalkPlacement() {
    static WindowPlacement placement("TalkWin", true);
    return placement;
}

// Never below 1, which keeps the width limit in AddRecord positive even without a font.
int32_t LineHeight(CdxTexFont* font) { return font != nullptr ? std::max(font->Size(), 1) : 1; }

// The button pictures: normal, pressed, hover, focus, disabled (-1 none).
struct TalkButtonImages {
    int32_t normal, pressed, hover, focus, disabled;
};
// The values follow the field order normal, pressed, hover, focus, disabled, so they do not run in
// sequence: for the plain close button hover is 858 and pressed 859.
constexpr TalkButtonImages kPlainClose{857, 859, 858, 860, -1}, kPlainNext{867, 869, 868, 870, -1},
    kPlainBack{872, 874, 873, 875, -1};
constexpr TalkButtonImages kFramedClose{2535, 2538, 2536, 2537, 2539}, kFramedNext{2540, 2543, 2541, 2542, 2544},
    kFramedBack{2545, 2548, 2546, 2547, 2549};

void SetButtonImages(vanta::CButton& button, const TalkButtonImages& images) {
    button.SetImages(images.normal, images.pressed, images.hover);
    button.SetFocusAndDisabledImages(images.focus, images.disabled);
}

// A layout entry without a positive width and height is replaced as a whole, position included, by
// the built-in size: 400 x 384 framed or 336 x 256 plain.
LayoutBox TalkBaseBox(bool pictureFrame) {
    LayoutBox base = GetLayoutBox(kTalkWindowId, pictureFrame ? u"BASE_NPCGRP" : u"BASE");
    if (base.cx <= 0 || base.cy <= 0) {
        base = pictureFrame ? LayoutBox{0, 0, kFramedWidth, kFramedHeight} : LayoutBox{0, 0, kPlainWidth, kPlainHeight};
    }
    return base;
}

}  // namespace

// A held Escape sends repeats that carry kRepeatBit; these go to the ordinary button handling, so
// one long press closes one window at most. The button is a member of the window being closed,
// hence the immediate return after OnCancel.
int32_t CTalkNextButton::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == kTalkWinEscapeKey && !(flags & kRepeatBit)) {
        if (CTalkWin* window = GetTalkWin()) {
            window->OnCancel();
            return 1;
        }
    }
    return vanta::CButton::OnKeyDown(key, repeat, flags);
}

CTalkWin::~CTalkWin() {
    // CloseTalkWin has already cleared the pointer by the time a window is destroyed, and a new
    // talk may have taken its place. The comparison keeps an old window from wiping out the new
    // one's entry.
    if (CurrentTalkWin() == this) CurrentTalkWin() = nullptr;
}

int32_t CTalkWin::OnCreate() {
    SetCaptionFont(vanta::GetTexFont(kTalkFontSlot));
    pictureFrame_ = NpcTalkPictureFrame();
    // Must be saved before ApplyFrameLook, which sets decorationFlags to 0 for the picture frame;
    // saved later, the plain look could not be restored.
    plainDecoration_ = decorationFlags;
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    // These are the places OnSize computes for the built-in sizes, for example 384 - 35 = 349
    // framed and 256 - 25 = 231 plain.
    const int32_t backX = pictureFrame_ ? 72 : 56, nextX = pictureFrame_ ? 272 : 224, y = pictureFrame_ ? 349 : 231;
    backButton.Create(style, Rect{backX, y, backX + kButtonWidth, y + kButtonHeight}, this, kTalkBackId);
    nextButton.Create(style, Rect{nextX, y, nextX + kButtonWidth, y + kButtonHeight}, this, kTalkNextId);
    nameLabel.Create(vanta::kStyleVisible, GetText(), kNameLabelRect, this, kNameLabelId);
    nameLabel.SetFont(vanta::GetTexFont(kTalkFontSlot));
    nameLabel.SetPassThrough(1);
    UpdateButtons();
    ApplyFrameLook();
    OnSize(0, Width(), Height());
    // While the quit window is open it keeps the focus; Update hands it to the next button once
    // that window has gone.
    focusGiven_ = !IsQuitWinOpen();
    if (focusGiven_) nextButton.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CTalkWin::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can come before OnCreate has made the buttons, and then there is nothing to
    // move.
    if (!backButton.IsCreated()) return;
    // Centres each button in its half of the window. At width 336 a half is 168, so the offset is
    // (168 - 56) / 2 = 56, which puts back at 56 and next at 224.
    const int32_t offset = (width / 2 - kButtonWidth) / 2;
    const int32_t y = height - (pictureFrame_ ? kFramedButtonsFromBottom : kButtonsFromBottom);
    backButton.SetWindowPos(0, offset, y, 0, 0, vanta::kMoveOnly);
    nextButton.SetWindowPos(0, width / 2 + offset, y, 0, 0, vanta::kMoveOnly);
}

// Has to run after each change of the shown page, the number of pages or the frame, since the
// buttons do not follow these by themselves.
void CTalkWin::UpdateButtons() {
    const TalkButtonState state = pages_.Buttons();
    backButton.ShowWindow(state.backShown ? 1 : 0);
    SetButtonImages(backButton, pictureFrame_ ? kFramedBack : kPlainBack);
    if (state.nextCloses) {
        SetButtonImages(nextButton, pictureFrame_ ? kFramedClose : kPlainClose);
    } else {
        SetButtonImages(nextButton, pictureFrame_ ? kFramedNext : kPlainNext);
    }
}

void CTalkWin::LoadBackgrounds() {
    for (size_t i = 0; i < 2; ++i) {
        // Released before the frame check, so a change to the plain frame also frees the pictures
        // of the old one.
        backgrounds_[i].reset();
        if (!pictureFrame_) continue;
        auto texture = std::make_unique<CTextureFile>();
        if (!texture->Open(kFrameBackgrounds[i])) continue;  // a missing background is not drawn
        texture->SetColorKey(kFrameColourKey);
        backgrounds_[i] = std::move(texture);
    }
}

void CTalkWin::ApplyFrameLook() {
    SetFrameImageSet(pictureFrame_ ? vanta::GetFrameImageSet(1) : &vanta::GetDefaultWindowFrameSet());
    // The picture frame's background stands in for the window's own body.
    decorationFlags = pictureFrame_ ? 0 : plainDecoration_;
    LoadBackgrounds();
    nameLabel.ShowWindow(pictureFrame_ ? 1 : 0);
    captionOffset = pictureFrame_ ? kFramedCaptionExtension : 0;
}

void CTalkWin::ApplyFrameStyle() {
    // Read first, because the button images, the base size, OnSize and ApplyFrameLook below all
    // depend on it.
    pictureFrame_ = NpcTalkPictureFrame();
    UpdateButtons();
    const LayoutBox base = TalkBaseBox(pictureFrame_);
    SetWindowPos(0, 0, 0, base.cx, base.cy, vanta::kSizeOnly);
    OnSize(0, Width(), Height());
    ApplyFrameLook();
}

// Paired with ReloadPicture around a device reset. The pages are left alone, so the player comes
// back to the same page.
void CTalkWin::ReleasePicture() {
    portrait_.Release();
    for (auto& background : backgrounds_) background.reset();
}

void CTalkWin::ReloadPicture() {
    portrait_.Reload();
    LoadBackgrounds();
}

void CTalkWin::OnClose() {
    for (auto& background : backgrounds_) background.reset();
    portrait_.Clear();
    CCtrlDialog::OnClose();
}

void CTalkWin::AddRecord(const TalkRecord& record) {
    if (record.index == -1) {
        // The buttons are set before the window appears, because the page count is final only now:
        // a talk of one page must show the closing images at once.
        UpdateButtons();
        ShowWindow(1);
        Activate();
        if (const TalkPage* first = pages_.First()) {
            PlayNpcTalkStartMotion(first->speaker, first->startMotion, first->endMotion);
        }
        return;
    }
    // The first record decides the portrait for the whole conversation. The old one is cleared
    // even when portraits are switched off, so none is left over from an earlier talk.
    if (record.index == 0) {
        portrait_.Clear();
        // Without an override in force (none, or 0 before any) the speaker's own group.
        if (NpcTalkPortraitsOn()) portrait_.Load(record.pictureGroup > 0 ? record.pictureGroup : record.speaker);
    }
    CdxTexFont* font = vanta::GetTexFont(kTalkFontSlot);
    // With a font size of 12 the limit is 216 pixels. A line ends once its text is already wider
    // than that, so its last character may reach past the limit.
    const int32_t limit = 18 * LineHeight(font);
    pages_.Append(record, limit, [font](std::u16string_view text) {
        if (font == nullptr) return 0;  // no font: the lines fill by their code units
        // A string view need not end in a null character, but the font takes a C string, so the
        // piece is copied first.
        const std::u16string copy(text);
        return static_cast<int32_t>(font->GetTextExtent(copy.c_str()).cx);
    });
}

int32_t CTalkWin::OnCommand(int32_t id) {
    if (id == kTalkBackId) {
        if (pages_.Back()) UpdateButtons();
        return 1;
    }
    // When no page is left, the end motion is played before CloseTalkWin, since the first page it
    // reads belongs to this window. After the close no member is touched.
    if (id == kTalkNextId) {
        if (pages_.Next()) {
            UpdateButtons();
        } else {
            if (const TalkPage* first = pages_.First()) {
                PlayNpcTalkEndMotion(first->speaker, first->startMotion, first->endMotion, true);
            }
            CloseTalkWin();
        }
        return 1;
    }
    return 0;
}

// Cancelling skips the end motion that leaving the last page plays.
void CTalkWin::OnCancel() { CloseTalkWin(); }

int32_t CTalkWin::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The click that brings the window to the front does not turn the page.
    if (message == platform::WM_LBUTTONDOWN && wasActive_ && IsVisible()) {
        OnCommand(kTalkNextId);
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CTalkWin::Update() {
    // The flag is set before the focus moves, so the deferred handover happens once and later
    // focus changes by the player stand.
    if (!focusGiven_ && !IsQuitWinOpen()) {
        focusGiven_ = true;
        nextButton.SetFocus();
    }
    const int32_t result = CCtrlDialog::Update();
    // OnMouse reads the state as of the last update. A click that has just activated the window
    // therefore still finds false here and does not turn the page.
    wasActive_ = IsVisible() && GetActiveWindow() == this;
    return result;
}

const std::u16string& CTalkWin::ShownLine(int32_t line) const {
    static const std::u16string kEmpty;
    // Page() throws for an index outside the vector, so a talk without pages has to be caught
    // first. The static empty string gives the returned reference something lasting to refer to.
    if (pages_.PageCount() == 0 || line < 0 || line >= kTalkPageLines) return kEmpty;
    return pages_.Page(pages_.ShownPage()).lines[static_cast<size_t>(line)];
}

void CTalkWin::Draw() {
    const Rect abs = GetAbsRect();
    // The picture frame's background stands in for the window frame; without
    // it (the file did not load) the frame images are drawn.
    const bool background = pictureFrame_ && backgrounds_[1] != nullptr && backgrounds_[1]->IsLoaded();
    if (background) {
        const vanta::UIState& ui = vanta::GetUIState();
        const auto alpha = static_cast<uint32_t>(GetActiveWindow() == this ? ui.windowAlpha.activeWindow : ui.windowAlpha.inactiveWindow) & 0xFF;
        vanta::ImageRecord image{};
        image.texture = backgrounds_[1].get();
        image.width = kFramedWidth;
        image.height = kFramedHeight;
        // The whole texture is stretched to the fixed frame size, so the file need not measure 400
        // x 384.
        image.source = ImageRect{0, 0, backgrounds_[1]->Width(), backgrounds_[1]->Height()};
        vanta::DrawImageStretched(image, abs.left, abs.top, abs.left + kFramedWidth, abs.top + kFramedHeight, 1.0f,
                                  (alpha << 24) | (alpha << 16) | (alpha << 8) | alpha);
        DrawImages();
    } else {
        CCtrlDialog::Draw();
    }
    CdxTexFont* font = vanta::GetTexFont(kTalkFontSlot);
    if (font == nullptr || pages_.PageCount() == 0) return;
    const int32_t textLeft = pictureFrame_ ? kFramedTextLeft : kTextLeft;
    const int32_t textTop = pictureFrame_ ? kFramedTextTop : kTextTop;
    const TalkPage& page = pages_.Page(pages_.ShownPage());
    for (int32_t n = 0; n < kTalkPageLines; ++n) {
        const std::u16string& line = page.lines[static_cast<size_t>(n)];
        const auto& colours = page.colours[static_cast<size_t>(n)];
        // The tenth line starts at 24 + 9 * 19 = 195 in the plain frame and at 88 + 171 = 259 in
        // the picture frame, above the buttons at 231 and 349.
        const float y = static_cast<float>(abs.top + textTop + n * kLineStep);
        // Characters of one colour are drawn as one run.
        size_t start = 0;
        while (start < line.size()) {
            // A run holds at least one character, so the loop always advances. Colours 82 82 48 48
            // 82 give three runs, starting at 0, 2 and 4. Indexing the colours relies on a line
            // having no more than kTalkLineUnits code units.
            size_t end = start + 1;
            while (end < line.size() && colours[end] == colours[start]) ++end;
            const std::u16string before = line.substr(0, start);
            const std::u16string run = line.substr(start, end - start);
            const int32_t x = abs.left + textLeft + (start > 0 ? font->GetTextExtent(before.c_str()).cx : 0);
            const uint8_t index = colours[start];
            const uint32_t colour = GetTextColor(index);
            const uint32_t flags = index == kTalkWhiteColour ? vanta::kTextShadow : 0;
            font->DrawText(static_cast<float>(x), y, 1.0f, colour, run.c_str(), flags);
            start = end;
        }
    }
}

void OpenTalkWin(const std::u16string& name) {
    if (CurrentTalkWin() != nullptr) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = TalkBaseBox(NpcTalkPictureFrame());
    Rect rect = TalkPlacement().OpenRect(base);
    const bool placed = !TalkPlacement().Centred();
    if (!placed) rect = Rect{0, 0, base.cx, base.cy};
    auto* window = new CTalkWin();
    CurrentTalkWin() = window;
    if (!window->CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, name.c_str(), kTalkWindowStyle, rect,
                                     desktop, kTalkWindowCommand, nullptr)) {
        // Cleared before the window is discarded, so that GetTalkWin cannot return it.
        CurrentTalkWin() = nullptr;
        CCtrWinPtr::Discard(window);
        return;
    }
    window->OnCreate();
    window->layer = 1;
    TalkPlacement().Track(window);
    if (!placed) {
        // On a 1024 x 768 desktop the plain window lands at x = 1024 - 10 - 336 = 678 and y = 256.
        // On a desktop smaller than the window the result is held at 0, which keeps the top left
        // corner in view.
        const int32_t x = desktop->Width() - kRightMargin - window->Width();
        const int32_t y = (desktop->Height() - window->Height()) / 2;
        window->SetWindowPos(0, std::max(x, 0), std::max(y, 0), 0, 0, vanta::kMoveOnly);
    }
}

bool IsTalkWinOpen() { return CurrentTalkWin() != nullptr; }
CTalkWin* GetTalkWin() { return CurrentTalkWin(); }

void CloseTalkWin() {
    CTalkWin* window = CurrentTalkWin();
    if (window == nullptr) return;
    // Cleared before Destroy, so a nested call returns at once and IsTalkWinOpen already says no
    // while the window goes down. The position is read while the window still exists.
    CurrentTalkWin() = nullptr;
    TalkPlacement().Remember(window->rect.left, window->rect.top);
    window->Destroy();
}

void DrawNpcTalkPortraits() {
    if (!NpcTalkPortraitsOn()) return;
    // The visibility test matters because the portrait is loaded with the first record, while the
    // window stays hidden until the end marker.
    if (const CTalkWin* talk = CurrentTalkWin(); talk != nullptr && talk->IsVisible()) talk->Portrait().Draw();
    if (const CChoiceWin* choice = GetChoiceWin(); choice != nullptr && choice->IsVisible()) choice->Portrait().Draw();
}

void CloseNpcDialogWindows() {
    CloseTalkWin();
    CloseChoiceWin();
    CloseStringWin();
}

namespace {

// The device hooks of a window with an NPC portrait: only while NPC pictures
// are drawn at all, and only while the window is open.
template <class Window>
void InstallNpcPictureHooks(DeviceResourceOwner owner, Window* (*open)()) {
    DeviceResourceHooks hooks;
    // The hooks keep the lookup function, not a window, because they are registered once while the
    // windows come and go. The window and the switch are looked up anew at each reset.
    hooks.invalidate = [open] {
        if (Window* window = open(); window != nullptr && GetLocalSystemSwitches().npcGraphDraw) window->ReleasePicture();
    };
    hooks.restore = [open] {
        if (Window* window = open(); window != nullptr && GetLocalSystemSwitches().npcGraphDraw) window->ReloadPicture();
    };
    SetDeviceResourceHooks(owner, std::move(hooks));
}

}  // namespace

void RegisterNpcDialogWindows() {
    InstallNpcPictureHooks<CTalkWin>(DeviceResourceOwner::kTalkWin, GetTalkWin);
    InstallNpcPictureHooks<CChoiceWin>(DeviceResourceOwner::kChoiceWin, GetChoiceWin);
    // The event's question keeps the player from acting until it is answered.
    GameWindowEntry choice;
    choice.name = "NpcChoiceWin";
    choice.close = CloseChoiceWin;
    choice.isOpen = IsChoiceWinOpen;
    RegisterGameWindow(std::move(choice));
    // The options applied: an open talk takes the frame they chose.
    RegisterWindowAction("ApplyTalkFrameStyle", [] {
        CTalkWin* window = GetTalkWin();
        // An open talk whose frame already matches is left alone, which spares it the resizing and
        // the reloading of its backgrounds.
        if (window != nullptr && window->PictureFrame() != NpcTalkPictureFrame()) window->ApplyFrameStyle();
    });
}

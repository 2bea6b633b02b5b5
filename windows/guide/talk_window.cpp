#include "windows/guide/talk_window.h"

#include <algorithm>

#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/string_input_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kTalkWindowStyle = 0x00C00000;  // caption only: hidden until the end marker
constexpr int32_t kTalkFontSlot = 3;
constexpr int32_t kTextLeft = 16;
constexpr int32_t kTextTop = 24;
constexpr int32_t kLineStep = 19;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 16;
constexpr int32_t kButtonsFromBottom = 25;
constexpr int32_t kRightMargin = 10;
constexpr int32_t kPlainWidth = 336;
constexpr int32_t kPlainHeight = 256;
constexpr uint32_t kTalkWinEscapeKey = 27;
constexpr uint32_t kRepeatBit = 0x4000;

CTalkWin*& CurrentTalkWin() {
    static CTalkWin* window = nullptr;
    return window;
}

WindowPlacement& TalkPlacement() {
    static WindowPlacement placement("TalkWin", true);
    return placement;
}

int32_t LineHeight(CdxTexFont* font) { return font != nullptr ? std::max(font->Size(), 1) : 1; }

void SetButtonImages(vanta::CButton& button, int32_t normal, int32_t focus) {
    button.SetImages(normal, normal + 2, normal + 1);
    button.SetFocusAndDisabledImages(focus, -1);
}

}  // namespace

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
    if (CurrentTalkWin() == this) CurrentTalkWin() = nullptr;
}

int32_t CTalkWin::OnCreate() {
    SetCaptionFont(vanta::GetTexFont(kTalkFontSlot));
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    backButton.Create(style, Rect{56, 231, 56 + kButtonWidth, 231 + kButtonHeight}, this, kTalkBackId);
    SetButtonImages(backButton, 872, 875);
    nextButton.Create(style, Rect{224, 231, 224 + kButtonWidth, 231 + kButtonHeight}, this, kTalkNextId);
    SetButtonImages(nextButton, 867, 870);
    OnSize(0, Width(), Height());
    focusGiven_ = !IsQuitWinOpen();
    if (focusGiven_) nextButton.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CTalkWin::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (!backButton.IsCreated()) return;
    const int32_t offset = (width / 2 - kButtonWidth) / 2;
    const int32_t y = height - kButtonsFromBottom;
    backButton.SetWindowPos(0, offset, y, 0, 0, 0x1 | 0x4 | 0x10);
    nextButton.SetWindowPos(0, width / 2 + offset, y, 0, 0, 0x1 | 0x4 | 0x10);
}

void CTalkWin::UpdateButtons() {
    const TalkButtonState state = pages_.Buttons();
    backButton.ShowWindow(state.backShown ? 1 : 0);
    if (state.nextCloses) {
        SetButtonImages(nextButton, 857, 860);
    } else {
        SetButtonImages(nextButton, 867, 870);
    }
}

void CTalkWin::AddRecord(const TalkRecord& record) {
    if (record.index == -1) {
        UpdateButtons();
        ShowWindow(1);
        Activate();
        return;
    }
    CdxTexFont* font = vanta::GetTexFont(kTalkFontSlot);
    const int32_t limit = 18 * LineHeight(font);
    pages_.Append(record, limit, [font](std::u16string_view text) {
        if (font == nullptr) return 0;  // no font: the lines fill by their code units
        const std::u16string copy(text);
        return static_cast<int32_t>(font->GetTextExtent(copy.c_str()).cx);
    });
}

int32_t CTalkWin::OnCommand(int32_t id) {
    if (id == kTalkBackId) {
        if (pages_.Back()) UpdateButtons();
        return 1;
    }
    if (id == kTalkNextId) {
        if (pages_.Next()) {
            UpdateButtons();
        } else {
            CloseTalkWin();
        }
        return 1;
    }
    return 0;
}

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
    if (!focusGiven_ && !IsQuitWinOpen()) {
        focusGiven_ = true;
        nextButton.SetFocus();
    }
    const int32_t result = CCtrlDialog::Update();
    wasActive_ = IsVisible() && GetActiveWindow() == this;
    return result;
}

const std::u16string& CTalkWin::ShownLine(int32_t line) const {
    static const std::u16string kEmpty;
    if (pages_.PageCount() == 0 || line < 0 || line >= kTalkPageLines) return kEmpty;
    return pages_.Page(pages_.ShownPage()).lines[static_cast<size_t>(line)];
}

void CTalkWin::Draw() {
    CCtrlDialog::Draw();
    CdxTexFont* font = vanta::GetTexFont(kTalkFontSlot);
    if (font == nullptr || pages_.PageCount() == 0) return;
    const Rect abs = GetAbsRect();
    const TalkPage& page = pages_.Page(pages_.ShownPage());
    for (int32_t n = 0; n < kTalkPageLines; ++n) {
        const std::u16string& line = page.lines[static_cast<size_t>(n)];
        const auto& colours = page.colours[static_cast<size_t>(n)];
        const float y = static_cast<float>(abs.top + kTextTop + n * kLineStep);
        // Characters of one colour are drawn as one run.
        size_t start = 0;
        while (start < line.size()) {
            size_t end = start + 1;
            while (end < line.size() && colours[end] == colours[start]) ++end;
            const std::u16string before = line.substr(0, start);
            const std::u16string run = line.substr(start, end - start);
            const int32_t x = abs.left + kTextLeft + (start > 0 ? font->GetTextExtent(before.c_str()).cx : 0);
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
    LayoutBox base = GetLayoutBox(kTalkWindowId, u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kPlainWidth, kPlainHeight};
    Rect rect = TalkPlacement().OpenRect(base);
    const bool placed = !TalkPlacement().Centred();
    if (!placed) rect = Rect{0, 0, base.cx, base.cy};
    auto* window = new CTalkWin();
    CurrentTalkWin() = window;
    if (!window->CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, name.c_str(), kTalkWindowStyle, rect,
                                     desktop, kTalkWindowCommand, nullptr)) {
        CurrentTalkWin() = nullptr;
        CCtrWinPtr::Discard(window);
        return;
    }
    window->OnCreate();
    window->layer = 1;
    if (!placed) {
        const int32_t x = desktop->Width() - kRightMargin - window->Width();
        const int32_t y = (desktop->Height() - window->Height()) / 2;
        window->SetWindowPos(0, std::max(x, 0), std::max(y, 0), 0, 0, 0x1 | 0x4 | 0x10);
    }
}

bool IsTalkWinOpen() { return CurrentTalkWin() != nullptr; }
CTalkWin* GetTalkWin() { return CurrentTalkWin(); }

void CloseTalkWin() {
    CTalkWin* window = CurrentTalkWin();
    if (window == nullptr) return;
    CurrentTalkWin() = nullptr;
    TalkPlacement().Remember(window->rect.left, window->rect.top);
    window->Destroy();
}

void CloseNpcDialogWindows() {
    CloseTalkWin();
    CloseChoiceWin();
    CloseStringWin();
}

/*
 * Runs the talk window of adventure mode, one global window that takes over the screen while it
 * exists. OnCreate hides the desktop and OnClose can bring it back; in between, Talk collects
 * records in pages_ until a record of mode -1 shows them. Drawing drives the reveal: DrawPage
 * turns the time since textStart_ into a number of code units and sets pageComplete_, which
 * OnMouse reads to choose between finishing the page and turning it. The mode flag lives apart
 * from the window, and SetAdventureMode(false) ends both.
 */
#include "windows/minigame/adventure_wnd.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "data/monster_npc_tables.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "services/device_resource_hooks.h"
#include "services/local_switches.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/texture_draw.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/navigation_wnd.h"
#include "windows/guide/npc_talk_picture.h"

using vanta::Rect;

namespace {

constexpr const char* kAdventureBackground = "data/sprite/interface/UI/npcgrp/winBG_TalkWnd_2.png";
constexpr uint32_t kAdventureColourKey = 0xFFFF00FF;
constexpr uint32_t kAdventureStyle = 0x10000000;
constexpr uint32_t kAdventureButtonStyle = 0x30000000;
constexpr int32_t kAdventureTopAboveBottom = 286;
constexpr int32_t kAdventureFacePack = 12;
constexpr int32_t kAdventureFont = 3;
constexpr int32_t kAdventureContinueId = 16;
constexpr int32_t kAdventureContinueImage = 1309;
constexpr uint32_t kAdventureNameColour = 0xFF86411F;
constexpr int32_t kAdventureLineStep = 19;

bool& AdventureModeFlag() {
    static bool on = false;
    return on;
}

// The classic images when portraits are off or the plain talk frame is chosen.
bool AdventureClassicButtons() { return !NpcTalkPictureFrame(); }

void SetAdventureImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                        int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

std::unique_ptr<CTextureFile> AdventureTexture(int32_t archive, const std::string& name) {
    if (name.empty()) return nullptr;
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->OpenFromPack(archive, name)) return nullptr;
    return texture;
}

void DrawAdventureTexture(const CTextureFile* texture, const Rect& r, float opacity) {
    vanta::DrawTextureFileStretched(texture, r, opacity);
}

std::string AdventureNarrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    return out;
}

// Centres the window and sets its top 286 above the desktop's bottom edge. Without a desktop 1024
// by 768 is assumed: x is (1024 - 900) / 2 = 62, y is 768 - 286 = 482, and the bottom at 482 + 276
// = 758 leaves 10 pixels free.
Rect AdventureRectOnDesktop() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t w = desktop != nullptr ? desktop->Width() : 1024;
    const int32_t h = desktop != nullptr ? desktop->Height() : 768;
    const int32_t x = (w - kAdventureWidth) / 2;
    const int32_t y = h - kAdventureTopAboveBottom;
    return Rect{x, y, x + kAdventureWidth, y + kAdventureHeight};
}

uint32_t AdventureNow() { return platform::GetClock().Milliseconds(); }

}  // namespace

CAdventureWnd& CAdventureWnd::Instance() {
    static CAdventureWnd window;
    return window;
}

bool CAdventureWnd::IsShown() {
    const CAdventureWnd& w = Instance();
    return w.IsCreated() && w.IsVisible();
}

bool CAdventureWnd::IsActive() { return AdventureModeFlag(); }

int32_t CAdventureWnd::OnCreate() {
    background_ = std::make_unique<CTextureFile>();
    if (!background_->Open(kAdventureBackground)) {
        background_.reset();
    } else {
        background_->SetColorKey(kAdventureColourKey);
    }
    const int32_t w = Width();
    const int32_t h = Height();
    next_.Create(kAdventureButtonStyle, Rect{w - 128, h - 39, w - 55, h - 18}, this, kAdventureNextId);
    back_.Create(kAdventureButtonStyle, Rect{w - 203, h - 39, w - 130, h - 18}, this, kAdventureBackId);
    continue_.Create(0x10000000, Rect{w - 120, h - 50, w - 106, h - 21}, this, kAdventureContinueId);
    continue_.SetImage(kAdventureContinueImage);
    continue_.ShowWindow(0);
    // The window is one static object, so pages from an earlier opening would still be here.
    pages_ = AdventurePages{};
    // The old value has to be read before the switch is overwritten; OnClose shows the desktop
    // again only if it was 0.
    savedHidden_ = ScreenshotMode;
    ScreenshotMode = 1;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->ShowWindow(0);
    ShowWindow(1);
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) {
        charas->SetGuide(0, 0, 0);
        charas->SetNaviTargetPoint(0, 0, 0);
    }
    faceId_ = 0;
    pageComplete_ = true;
    decorationFlags = 0;
    UpdateButtons();
    return CCtrlDialog::OnCreate();
}

void CAdventureWnd::UpdateButtons() {
    const AdventureButtons b = pages_.Buttons();
    back_.ShowWindow(b.backShown ? 1 : 0);
    if (AdventureClassicButtons()) {
        SetAdventureImages(back_, 872, 874, 873, 875, -1);
        // The classic next images lie in a row as normal, hover, pressed, focus, while the setter
        // takes pressed before hover. From 867 that gives 867, 869, 868 and 870, and on the last
        // page from 857 it gives 857, 859, 858 and 860.
        const int32_t c = b.lastPage ? 857 : 867;
        SetAdventureImages(next_, c, c + 2, c + 1, c + 3, -1);
    } else {
        SetAdventureImages(back_, 3573, 3576, 3574, 3575, 3577);
        if (b.lastPage) {
            SetAdventureImages(next_, 3563, 3566, 3564, 3565, 3567);
        } else {
            SetAdventureImages(next_, 3568, 3571, 3569, 3570, 3572);
        }
    }
    if (b.focusNext) next_.SetFocus();
}

// Both motions come from the first page, which holds the values of the record that opened the
// talk; motions of appended records are kept on the pages they open but not played here. Without
// pages nothing plays.
void CAdventureWnd::PlaySpeakerMotion(bool end) const {
    const AdventurePage* first = pages_.First();
    if (first == nullptr) return;
    if (end) {
        PlayNpcTalkEndMotion(first->speaker, first->startMotion, first->endMotion, false);
    } else {
        PlayNpcTalkStartMotion(first->speaker, first->startMotion, first->endMotion);
    }
}

// Expects a record of mode 0 first, then appended ones, then mode -1, whose own text is not used.
// Text only collects until -1 arrives, and the reveal clock starts at that moment, so the time
// spent collecting does not eat into the reveal.
void CAdventureWnd::Talk(const AdventureTalk& record) {
    if (!IsCreated()) return;
    if (record.mode == -1) {
        UpdateButtons();
        ShowWindow(1);
        Activate();
        pageComplete_ = false;
        revealed_ = 0;
        revealAll_ = false;
        textStart_ = AdventureNow();
        PlaySpeakerMotion(false);
        return;
    }
    if (record.mode == 0) {
        pages_.Start(record);
        portrait_.Clear();
        if (NpcTalkPortraitsOn()) portrait_.Load(record.portraitGroup != -1 ? record.portraitGroup : record.speaker);
    }
    CdxTexFont* font = vanta::GetTexFont(kAdventureFont);
    // A line's limit is 32 times the font size, for example 384 at size 12. Without a font the
    // limit is 32 and each measure gives 0, so no line breaks for its width and the 63 code units
    // decide.
    const int32_t limit = 32 * (font != nullptr ? std::max(font->Size(), 1) : 1);
    pages_.Append(record, limit, [font](std::u16string_view text) {
        if (font == nullptr) return 0;
        const std::u16string copy(text);
        return static_cast<int32_t>(font->GetTextExtent(copy.c_str()).cx);
    });
    // One name serves the whole talk: the record added last decides it.
    speaker_ = record.name;
}

void CAdventureWnd::SetFace(int32_t id) {
    // The id is kept even when no row or picture is found, since RestoreImages loads the face
    // again from it.
    faceId_ = id;
    const NpcFacePicture* row = CNpcFaceGrpContainer::Instance().Find(id);
    face_ = row != nullptr ? AdventureTexture(kAdventureFacePack, AdventureNarrow(row->pictureName) + ".png") : nullptr;
}

// Drops the face and the portrait but leaves faceId_ and the pages alone, from which RestoreImages
// loads both again.
void CAdventureWnd::ReleaseImages() {
    face_.reset();
    portrait_.Release();
}

void CAdventureWnd::RestoreImages() {
    if (!IsCreated()) return;
    // After the last page the current page equals the page count, and Page would throw for it.
    if (NpcTalkPortraitsOn() && pages_.Current() < pages_.PageCount()) {
        const AdventurePage& page = pages_.Page(pages_.Current());
        portrait_.Load(page.portraitGroup != -1 ? page.portraitGroup : page.speaker);
    }
    SetFace(faceId_);
    const Rect r = AdventureRectOnDesktop();
    SetWindowPos(0, r.left, r.top, 0, 0, vanta::kMoveOnly);
}

void CAdventureWnd::Advance() {
    textStart_ = AdventureNow();
    pageComplete_ = false;
    revealed_ = 0;
    revealAll_ = false;
    if (pages_.Advance()) {
        UpdateButtons();
        return;
    }
    // Past the last page the window is hidden, not destroyed; adventure mode goes on and the next
    // record of mode -1 shows the window again.
    PlaySpeakerMotion(true);
    ShowWindow(0);
}

int32_t CAdventureWnd::OnCommand(int32_t id) {
    if (id == kAdventureBackId) {
        textStart_ = AdventureNow();
        pageComplete_ = false;
        revealed_ = 0;
        revealAll_ = false;
        if (pages_.Back()) UpdateButtons();
    } else if (id == kAdventureNextId) {
        Advance();
    }
    return 0;
}

int32_t CAdventureWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if ((message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) && IsVisible() &&
        (visibleAndActive_ || GetActiveWindow() == this)) {
        pressed_ = true;
        // Held, the window keeps the mouse: the release counts wherever it is.
        vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureControl);
        return 1;
    }
    if (message == platform::WM_LBUTTONUP && pressed_) {
        pressed_ = false;
        if (vanta::GetCaptureCtrl() == this) vanta::ReleaseCtrlCapture();
        // The flag is the one DrawPage set when it last drew. A click during the reveal only asks
        // for the full page; the next draw completes it, so turning the page takes another click.
        if (pageComplete_) {
            Advance();
        } else {
            revealAll_ = true;  // the whole page at once
        }
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CAdventureWnd::Update() {
    visibleAndActive_ = IsVisible() && GetActiveWindow() == this;
    return CCtrlDialog::Update();
}

// The caller must make sure that the current page exists. The time divided by 50 is the number of
// code units due, so 1230 ms give 24, capped at the page's total; the unsigned subtraction stays
// right when the clock wraps round.
void CAdventureWnd::DrawPage(const Rect& abs) {
    CdxTexFont* font = vanta::GetTexFont(kAdventureFont);
    const AdventurePage& page = pages_.Page(pages_.Current());
    const size_t total = page.Units();
    const uint32_t elapsed = AdventureNow() - textStart_;
    size_t budget = revealAll_ ? total : std::min<size_t>(total, elapsed / kAdventureRevealMs);
    revealed_ = budget;
    // Set before the font test, so that without a font the page still completes and clicks can go
    // on through the talk. A blank page is complete at once.
    if (budget >= total) pageComplete_ = true;
    if (font == nullptr) return;
    for (int32_t n = 0; n < kAdventureLines && budget > 0; ++n) {
        const std::u16string& line = page.lines[static_cast<size_t>(n)];
        const auto& colours = page.colours[static_cast<size_t>(n)];
        // The budget is spent line by line: with 70 units due and 63 on the first line, the second
        // shows 7.
        const size_t shown = std::min(budget, line.size());
        budget -= shown;
        const float y = static_cast<float>(abs.top + 98 + n * kAdventureLineStep);
        size_t start = 0;
        while (start < shown) {
            // Neighbouring units of one colour are drawn as one run, placed by the measured width
            // of the text before it. Three letters coloured R, R, G give two runs, from 0 to 2 and
            // from 2 to 3.
            size_t end = start + 1;
            while (end < shown && colours[end] == colours[start]) ++end;
            const std::u16string before = line.substr(0, start);
            const std::u16string run = line.substr(start, end - start);
            const int32_t x = abs.left + 150 + (start > 0 ? font->GetTextExtent(before.c_str()).cx : 0);
            const uint8_t code = colours[start];
            const uint32_t flags = code == 48 ? vanta::kTextShadow : 0;
            font->DrawText(static_cast<float>(x), y, 1.0f, GetTextColor(code), run.c_str(), flags);
            start = end;
        }
    }
}

void CAdventureWnd::Draw() {
    if (!IsCreated() || pages_.Current() >= pages_.PageCount()) return;
    const Rect abs = GetAbsRect();
    // In this order the background covers the portrait where they overlap, and face, name and text
    // lie over the child controls.
    portrait_.Draw();
    const vanta::UIState& ui = vanta::GetUIState();
    const float opacity = static_cast<float>(GetActiveWindow() == this ? ui.windowAlpha.activeWindow : ui.windowAlpha.inactiveWindow) / 255.0f;
    DrawAdventureTexture(background_.get(), abs, opacity);
    CCtrlDialog::Draw();
    if (face_ != nullptr) {
        const int32_t top = abs.bottom - face_->Height() - 62;
        DrawAdventureTexture(face_.get(), Rect{abs.left + 34, top, abs.left + 34 + face_->Width(), top + face_->Height()},
                             1.0f);
    }
    if (CdxTexFont* font = vanta::GetTexFont(kAdventureFont)) {
        font->DrawText(static_cast<float>(abs.left + 90), static_cast<float>(abs.top + 46), 1.0f, kAdventureNameColour,
                       speaker_.c_str(), 0);
    }
    DrawPage(abs);
}

void CAdventureWnd::OnClose() {
    // A desktop that was hidden already when the window opened stays hidden. Otherwise it is shown
    // again, and the two guide updates run because OnCreate zeroed the guide and the target point.
    if (savedHidden_ == 0) {
        ScreenshotMode = 0;
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->ShowWindow(1);
        UpdateNpcMark();
        UpdateNaviTarget(true);
    }
    background_.reset();
    face_.reset();
    portrait_.Clear();
    CCtrlDialog::OnClose();
}

void SetAdventureMode(bool on) {
    AdventureModeFlag() = on;
    if (!on) CloseAdventureWnd();
}

void OpenAdventureWnd() {
    CAdventureWnd& window = CAdventureWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (window.Create(u"", kAdventureStyle, AdventureRectOnDesktop(), desktop, kAdventureWndId) == 0) return;
    window.layer = 1;
}

void CloseAdventureWnd() {
    CAdventureWnd& window = CAdventureWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

AdventureTalk AdventureTalkOf(int32_t index, int32_t speaker, int32_t portraitGroup, uint16_t startMotion,
                              uint16_t endMotion, std::u16string name, std::u16string text) {
    AdventureTalk t;
    // The index becomes the record's mode, so -1 and 0 have their special meaning for Talk.
    t.mode = index;
    t.speaker = speaker;
    t.portraitGroup = portraitGroup;
    t.startMotion = startMotion;
    t.endMotion = endMotion;
    t.name = std::move(name);
    t.text = std::move(text);
    return t;
}

void RegisterAdventureWindow() {
    RegisterMenuWindow(0, [](int32_t open, int32_t, int32_t, int32_t) {
        if (open) {
            SetAdventureMode(true);
            OpenAdventureWnd();
        } else {
            SetAdventureMode(false);
        }
        return 0;
    });
    GameWindowEntry entry;
    entry.name = "AdventureWnd";
    // Closing goes through the mode and not just the window, or IsActive would go on answering
    // true.
    entry.close = [] { SetAdventureMode(false); };
    entry.isOpen = [] { return CAdventureWnd::Instance().IsCreated(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    DeviceResourceHooks hooks;
    hooks.invalidate = [] { CAdventureWnd::Instance().ReleaseImages(); };
    hooks.restore = [] { CAdventureWnd::Instance().RestoreImages(); };
    SetDeviceResourceHooks(DeviceResourceOwner::kAdventureWnd, std::move(hooks));
}

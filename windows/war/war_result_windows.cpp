/*
 * Builds and draws three centred windows of war: a result with three amounts and a picture, a
 * recovery notice, and a reception prompt with two buttons. Each window is one static object,
 * which an opener either activates or creates through `CreateCentred`, reading its places from the
 * layout with fixed fallbacks. The result window also keeps state between calls: its amounts and
 * grade have to be stored before it is opened, because the opener then sets the kind and picks the
 * picture from kind and grade. Registration hands each window's close and is-open functions to the
 * window registry.
 */
#include "windows/war/war_result_windows.h"

#include <algorithm>
#include <utility>

#include "core/text/text_table.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/knight_war_dialog.h"
#include "windows/war/war_layout.h"
#include "windows/war/war_order_mng.h"
#include "windows/war/war_window_entries.h"

using vanta::Rect;

namespace war_result {
namespace {

constexpr uint32_t kResultStyle = 0x12C00000;
constexpr uint32_t kReceptionStyle = 0x10000000;
constexpr int32_t kResultTextId = 4101;
// The first of three consecutive ids, so the amount frames take 4106, 4107 and 4108 and other
// controls of that window must stay clear of them.
constexpr int32_t kFirstFrameId = 4106;
constexpr int32_t kRecoverTextId = 4111;
constexpr int32_t kRecoverPicture = 2186;
constexpr int32_t kPlusGlyph = 11;
constexpr int32_t kAmountDigits = 10;
constexpr int32_t kResultCloseOrder = 354;
constexpr int32_t kRecoverCloseOrder = 355;
constexpr int32_t kReceptionCloseOrder = 356;

WindowParamId Layout(const char16_t* name) { return WindowParamDoc::FindWindowId(name); }

Rect LayoutRect(const char16_t* window, const char16_t* part, Rect fallback) {
    return WarLayoutRect(Layout(window), part, fallback);
}

int32_t LayoutInt(const char16_t* window, const char16_t* path, int32_t fallback) {
    return WarLayoutInt(Layout(window), path, fallback);
}

// Moves both edges by the same distance, so the size is kept; used to step repeated parts from a
// single layout rectangle.
Rect Shifted(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Creates a centred window of the layout's base size; false when it could not.
bool CreateCentred(CCtrlDialog& window, const char16_t* layout, LayoutBox fallback, const std::u16string& title,
                   uint32_t style, int32_t id) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    // A layout without a positive width and height would give an unusable window, so if either is
    // missing the whole fallback box is taken, not just the bad side.
    LayoutBox base = GetLayoutBox(Layout(layout), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = fallback;
    // Created at the origin with only the size meaningful; `CenterWindow` then finds the place, so
    // it has to follow a successful `Create`.
    if (!window.Create(title.c_str(), style, Rect{0, 0, base.cx, base.cy}, desktop, id)) return false;
    window.CenterWindow();
    return true;
}

// Uses only the left and top of `r`, relative to the window, and draws the image at its own size.
// With the window at 100,100 and `r` at 50,32 the picture starts at 150,132 whatever the right and
// bottom of `r` say. A record without a width is skipped.
void DrawPicture(const vanta::CCtrlBase& w, const ImageRecord& image, const Rect& r) {
    if (image.width <= 0) return;
    const Rect abs = w.GetAbsRect();
    vanta::DrawImageStretched(image, abs.left + r.left, abs.top + r.top, abs.left + r.left + image.width,
                              abs.top + r.top + image.height, 1.0f, 0xFFFFFFFF);
}

}  // namespace
}  // namespace war_result

using namespace war_result;

// The result of an offence or defence war.

COfDeWarResultWnd& COfDeWarResultWnd::Instance() {
    static COfDeWarResultWnd window;
    return window;
}

// The static object goes at program exit, when the window may still be up; it is destroyed here
// while the labels and other members still exist.
COfDeWarResultWnd::~COfDeWarResultWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Only stores the values. `Draw` reads the amounts afresh, but the grade has no effect on the
// picture until `UpdateResultPicture` runs.
void COfDeWarResultWnd::SetAmounts(int64_t cp, int64_t experience, int64_t jobExperience, uint8_t grade) {
    cp_ = cp;
    experience_ = experience;
    jobExperience_ = jobExperience;
    grade_ = grade;
}

// Any value but 0 means offence. The kind is kept even without a window, while the caption and
// text are written only to a created one, so the opener calls this after creation.
void COfDeWarResultWnd::SetResultKind(int32_t offence) {
    kind_ = offence != 0 ? kOffence : kDefence;
    if (!IsCreated()) return;
    SetText(LookupTextF(offence != 0 ? "GAME_SMSG_OFFWAR_RESULT" : "GAME_SMSG_DEFWAR_RESULT").c_str());
    resultText_.SetText(LookupTextF(offence != 0 ? "GAME_SMSG_OFFWAR_RESULTSTR" : "GAME_SMSG_DEFWAR_RESULTSTR").c_str());
}

// Maps kind and grade to a sprite id: offence has pictures for grades 0 to 3, defence only for 0
// and 1. Offence with grade 2 gives 2191, defence with grade 1 gives 2188. The kind must be set
// first, as anything other than `kOffence` is read as defence.
void COfDeWarResultWnd::UpdateResultPicture() {
    const bool offence = kind_ == kOffence;
    int32_t picture = 0;
    switch (grade_) {
        case 0: picture = offence ? 2189 : 2187; break;
        case 1: picture = offence ? 2190 : 2188; break;
        case 2: picture = offence ? 2191 : 0; break;
        case 3: picture = offence ? 2192 : 0; break;
        default: break;
    }
    if (picture == 0) return;
    resultPicture_ = picture;
    picture_ = ImageRecord{};
    vanta::LookupUiSpriteImage(picture, &picture_);
}

std::u16string COfDeWarResultWnd::ResultText() const { return KnightWarLabelText(resultText_); }

int32_t COfDeWarResultWnd::OnCreate() {
    // Every suspend needs its resume, so no early return may be put between the two while the
    // child controls are made.
    static constexpr const char16_t* kLayout = u"UI_OFDEWARRESULT_WND";
    vanta::SuspendAutoFocus();
    MakeKnightWarLabel(resultText_, this, LayoutRect(kLayout, u"RESULTSTR", Rect{12, 8, 248, 24}), kResultTextId,
                       CKnightWarDialog::kValueColour, vanta::kTextCentred);
    const Rect frame = LayoutRect(kLayout, u"CPFRAME", Rect{60, 104, 200, 122});
    const int32_t frameStep = LayoutInt(kLayout, u"CPFRAME/CODE[@KEY='yoffset']", 24);
    for (size_t k = 0; k < frames_.size(); ++k) {
        // Each frame lies one step below the last: with the fallbacks the tops are 104, 128 and
        // 152. `Draw` later takes the label's own rectangle for the frame and the number, so
        // moving a label moves both.
        MakeKnightWarLabel(frames_[k], this, Shifted(frame, 0, frameStep * static_cast<int32_t>(k)),
                           kFirstFrameId + static_cast<int32_t>(k), CKnightWarDialog::kValueColour, 0);
    }
    vanta::ResumeAutoFocus();
    static constexpr const char16_t* kIconParts[3] = {u"PICCP", u"PICEXP", u"PICJOBEXP"};
    static constexpr int32_t kIcons[3] = {2175, 642, 643};
    for (size_t k = 0; k < 3; ++k) {
        // Each icon has its own layout part, unlike the frames; the step of 24 applies only to the
        // fallbacks, giving tops 105, 129 and 153 beside the frames.
        iconRects_[k] = LayoutRect(kLayout, kIconParts[k], Shifted(Rect{16, 105, 40, 121}, 0, 24 * static_cast<int32_t>(k)));
        vanta::LookupUiSpriteImage(kIcons[k], &icons_[k]);
    }
    pictureRect_ = LayoutRect(kLayout, u"BTLRESULT", Rect{50, 32, 210, 80});
    plus_ = LayoutRect(kLayout, u"PLUS", Rect{46, 107, 54, 115});
    plusStep_ = LayoutInt(kLayout, u"PLUS/CODE[@KEY='yoffset']", 24);
    // A picture id already chosen gets its image here; 0 means there is nothing to look up.
    if (resultPicture_ != 0) vanta::LookupUiSpriteImage(resultPicture_, &picture_);
    return CCtrlDialog::OnCreate();
}

void COfDeWarResultWnd::Draw() {
    // The base draws first so that the frames, icons and numbers lie over the dialog's own
    // background.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    for (int32_t k = 0; k < 3; ++k) {
        // The three plus signs share one column and step down with the rows, at 107, 131 and 155
        // by the fallbacks.
        UINumberImage::DrawGlyph(abs.left + plus_.left, abs.top + plus_.top + plusStep_ * k, kPlusGlyph, 2);
    }
    const int64_t amounts[3] = {cp_, experience_, jobExperience_};
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    for (size_t k = 0; k < 3; ++k) {
        const Rect& r = frames_[k].rect;
        // Without the frame image set only the frames are left out; icons and numbers are still
        // drawn.
        if (frames != nullptr) vanta::DrawClientFrameImages(this, r, *frames, frameColour);
        DrawPicture(*this, icons_[k], iconRects_[k]);
        // A negative amount shows as 0.
        const int64_t shown = std::max<int64_t>(amounts[k], 0);
        // The glyph set is chosen from the clamped value, so an amount of -50 gets both the digits
        // and the look of 0. The number starts 4 right and 3 down from the frame's corner.
        UINumberImage::DrawNumberEx(abs.left + r.left + 4, abs.top + r.top + 3, shown, kAmountDigits,
                                    AmountGlyphSet(shown), UINumberImage::kLeftAligned, false);
    }
    DrawPicture(*this, picture_, pictureRect_);
}

void COfDeWarResultWnd::OnClose() {
    // The amounts do not outlive the window, so they must be set again for each opening.
    SetAmounts(0, 0, 0, 0);
    kind_ = -1;
    CCtrlDialog::OnClose();
}

// The recovery.

CRecoverResultWnd& CRecoverResultWnd::Instance() {
    static CRecoverResultWnd window;
    return window;
}

CRecoverResultWnd::~CRecoverResultWnd() {
    if (IsCreated()) DestroyCtrl();
}

std::u16string CRecoverResultWnd::Text() const { return KnightWarLabelText(text_); }

// The text is fixed and set at creation, so this window's opener has nothing to fill in
// afterwards.
int32_t CRecoverResultWnd::OnCreate() {
    static constexpr const char16_t* kLayout = u"UI_RECOVERRESULT_WND";
    vanta::SuspendAutoFocus();
    MakeKnightWarLabel(text_, this, LayoutRect(kLayout, u"RECOVERSTR", Rect{12, 8, 248, 24}), kRecoverTextId,
                       CKnightWarDialog::kValueColour, vanta::kTextCentred, LookupTextF("GAME_SMSG_OADWAR_RECOVERSTR"));
    vanta::ResumeAutoFocus();
    pictureRect_ = LayoutRect(kLayout, u"BTLRESULT", Rect{50, 32, 210, 80});
    vanta::LookupUiSpriteImage(kRecoverPicture, &picture_);
    return CCtrlDialog::OnCreate();
}

void CRecoverResultWnd::Draw() {
    CCtrlDialog::Draw();
    if (IsCreated()) DrawPicture(*this, picture_, pictureRect_);
}

// The capture reception.

CCaptureReceptionWnd& CCaptureReceptionWnd::Instance() {
    static CCaptureReceptionWnd window;
    return window;
}

CCaptureReceptionWnd::~CCaptureReceptionWnd() {
    if (IsCreated()) DestroyCtrl();
}

std::u16string CCaptureReceptionWnd::Text() const { return KnightWarLabelText(text_); }

int32_t CCaptureReceptionWnd::OnCreate() {
    static constexpr const char16_t* kLayout = u"UI_CAPTURERECEPTION_WND";
    vanta::SuspendAutoFocus();
    MakeKnightWarLabel(text_, this, LayoutRect(kLayout, u"STR", Rect{12, 12, 248, 44}), kWindowId,
                       CKnightWarDialog::kValueColour, vanta::kTextCentred, LookupTextF("GAME_CAPTURERECEPTIONWND_STR"));
    const Rect button = LayoutRect(kLayout, u"BTN", Rect{62, 52, 118, 68});
    const int32_t step = LayoutInt(kLayout, u"BTN/CODE[@KEY='addx']", 80);
    ok_.Create(0x30000000, button, this, kOkId);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    // The second button is the first one moved sideways. By the fallbacks it spans 142 to 198,
    // which leaves 62 on both sides of a window 260 wide.
    cancel_.Create(0x30000000, Shifted(button, step, 0), this, kCancelId);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CCaptureReceptionWnd::OnOK() {
    // The message is sent before the base handles the OK.
    SendCaptureReceptionClose();
    CCtrlDialog::OnOK();
}

// Openers and closers.

void OpenDefenseResultWnd(int32_t offence) {
    // An open window is reused and falls through to the same two calls, so a second result
    // replaces the text shown. Only a failed creation leaves early.
    COfDeWarResultWnd& window = COfDeWarResultWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
    } else if (!CreateCentred(window, u"UI_OFDEWARRESULT_WND", LayoutBox{0, 0, 260, 180}, u"", kResultStyle,
                              COfDeWarResultWnd::kWindowId)) {
        return;
    }
    // The order matters: the picture depends on the kind stored here. With grade 1 an `offence` of
    // 1 leads to 2190 and 0 to 2188.
    window.SetResultKind(offence);
    window.UpdateResultPicture();
}

void OpenRecoverResultWnd() {
    CRecoverResultWnd& window = CRecoverResultWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    // A failed creation is not reported; the window stays uncreated, so the next call tries again.
    CreateCentred(window, u"UI_RECOVERRESULT_WND", LayoutBox{0, 0, 260, 96}, LookupTextF("GAME_SMSG_OADWAR_RECOVER"),
                  kResultStyle, CRecoverResultWnd::kWindowId);
}

void OpenCaptureReceptionWnd() {
    CCaptureReceptionWnd& window = CCaptureReceptionWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateCentred(window, u"UI_CAPTURERECEPTION_WND", LayoutBox{0, 0, 260, 80}, u"", kReceptionStyle,
                  CCaptureReceptionWnd::kWindowId);
}

void CloseDefenseResultWnd() {
    // Closing a window that is not open does nothing, so callers need not check first.
    if (IsDefenseResultWndOpen()) COfDeWarResultWnd::Instance().Destroy();
}

void CloseRecoverResultWnd() {
    if (IsRecoverResultWndOpen()) CRecoverResultWnd::Instance().Destroy();
}

void CloseCaptureReceptionWnd() {
    if (IsCaptureReceptionWndOpen()) CCaptureReceptionWnd::Instance().Destroy();
}

// Asking may construct the static object but never creates its window.
bool IsDefenseResultWndOpen() { return COfDeWarResultWnd::Instance().IsCreated(); }
bool IsRecoverResultWndOpen() { return CRecoverResultWnd::Instance().IsCreated(); }
bool IsCaptureReceptionWndOpen() { return CCaptureReceptionWnd::Instance().IsCreated(); }

void RegisterWarResultWindows() {
    GameWindowEntry defense = WarWindowEntry("COfDeWarResultWnd", CloseDefenseResultWnd, IsDefenseResultWndOpen,
                                             kResultCloseOrder);
    // The session's end ends its war: its orders, areas and music go with it.
    defense.logoutReset = [] { CWarOrderMng::Instance().Reset(); };
    // The entry is moved away here, so its reset must already be set; the other two entries are
    // registered as `WarWindowEntry` returns them.
    RegisterGameWindow(std::move(defense));
    RegisterGameWindow(WarWindowEntry("CRecoverResultWnd", CloseRecoverResultWnd, IsRecoverResultWndOpen, kRecoverCloseOrder));
    RegisterGameWindow(
        WarWindowEntry("CCaptureReceptionWnd", CloseCaptureReceptionWnd, IsCaptureReceptionWndOpen, kReceptionCloseOrder));
}

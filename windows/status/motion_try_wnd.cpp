/*
 * Runs a single window in which the preview character 310000 performs the motions of one set.
 * OpenMotionTryWindow stores the mode and the set through Prepare before Create, because OnCreate
 * builds the list and the first display from them. Creation, stepping and replay go through
 * ShowMotion, which refreshes shown_ from the model; OnOK, OnMessage and OnLearnResult then read
 * shown_ instead of working it out again. In learn mode requestPending_ keeps OK locked from a
 * sent choice until its answer. CloseMotionTryWindow destroys the window first and releases the
 * try-on characters after it.
 */
#include "windows/status/motion_try_wnd.h"

#include <array>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player.h"
#include "chara/window_preview_view.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/motion_tables.h"
#include "engine3d/image_draw.h"
#include "field/ground_model.h"
#include "game/emotion_manager.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_previews.h"
#include "windows/status/status_statics.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMotionTryStyle = 0x12C00000;
constexpr uint32_t kMotionTryControlStyle = 0x10000000;
constexpr int32_t kMotionTryTextId = 16;
constexpr int32_t kMotionTryCommentId = 3535;
constexpr int32_t kMotionTryTextColour = 82;
constexpr int32_t kMotionTryLooks = 14;
constexpr int32_t kMotionTryFirstLookPlace = 6;
constexpr int32_t kMotionTryExtraSlots = 5;
constexpr int32_t kMotionTryOutfitId = 310000;
constexpr int32_t kMotionTrySeatId = 310001;
constexpr int32_t kMotionTryLineSprite = 1267;

WindowParamId MotionTryLayout() { return WindowParamDoc::FindWindowId(u"UI_MOTIONTRY"); }

Rect MotionTryPart(const char16_t* part) {
    Rect r;
    GetLayoutRect(&r, MotionTryLayout(), part);
    return r;
}

// The images come in call order, not numeric order: three for SetImages, then the focus image,
// then the disabled one. OK, for example, passes 2110, 2113, 2111, 2112, 2114.
void MotionTryButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                     std::array<int32_t, 5> images) {
    b.Create(kMotionTryControlStyle, MotionTryPart(part), parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Gives null when the manager is missing, when no character has the id and when it is of another
// class, so callers need one test. They look it up again at each use instead of holding the
// pointer.
CClientBaseChara* MotionTryChara(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(id)) : nullptr;
}

WindowPreviewView& MotionTryView() { return CMotionTryPreview::Instance().PreviewView(); }

// The own equipment places 6..19 as {item, appearance item} pairs.
LookSet OwnMotionTryLooks() {
    LookSet looks{};
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kMotionTryLooks; ++i) {
        const ItemRecord* r = items.GetEquipSlot(kMotionTryFirstLookPlace + i);
        // An empty place keeps its zeroed pair, so index i stays tied to place 6 + i; the last
        // one, i = 13, is place 19.
        if (r == nullptr || r->Serial == 0) continue;
        looks[static_cast<size_t>(i)] = {static_cast<int32_t>(r->ItemId), static_cast<int32_t>(r->Value0)};
    }
    return looks;
}

// The try-on pair shows its outfit character (the seat hidden).
void ShowMotionTryOutfit() {
    CMotionTryPreview::Instance().SetSelector(0);
    if (CClientBaseChara* outfit = MotionTryChara(kMotionTryOutfitId)) outfit->SetShowFlag(1);
    if (CClientBaseChara* seat = MotionTryChara(kMotionTrySeatId)) seat->SetShowFlag(0);
}

// Adapts the emotion manager to the isOwned callback that DescribeMotionTry takes.
bool MotionTryOwned(int32_t number) { return CEmotionManager::Instance().IsActionOwned(number); }

}  // namespace

CMotionTryWindow& CMotionTryWindow::Instance() {
    static CMotionTryWindow window;
    return window;
}

CCamera& CMotionTryWindow::GetPreviewCamera() { return MotionTryView().camera; }

// Sets up the controls, the camera, the character and the stage, and only then shows the first
// motion, since ShowMotion writes to the controls and plays on the character.
int32_t CMotionTryWindow::OnCreate() {
    open = true;
    // The same window object serves one opening after another, so a wait left from before must not
    // lock OK.
    requestPending_ = false;
    preview_ = MotionTryPart(u"TRYCHRTEX");
    hline_ = MotionTryPart(u"HLINE");
    // Both places for Cancel are read here, since ShowMotion moves the one button between them.
    cancelAt_ = MotionTryPart(u"CANCELBTN");
    cancelAt2_ = MotionTryPart(u"CANCELBTN2");
    // The target takes its size from preview_, so that part must be read first; OnClose releases
    // the target.
    CreatePreviewTarget(MotionTryView().Target(), preview_.Width(), preview_.Height());

    vanta::SuspendAutoFocus();
    MotionTryButton(ok_, this, u"OKBTN", 1, {2110, 2113, 2111, 2112, 2114});
    // OK stays disabled until ShowMotion has judged the first motion.
    ok_.EnableWindow(0);
    MotionTryButton(cancel_, this, u"CANCELBTN", 2, {862, 864, 863, 865, 866});
    MotionTryButton(reset_, this, u"EQRESETBTN", kMotionTryResetId, {1040, 1043, 1041, 1042, 1044});
    MotionTryButton(replay_, this, u"MOTIONCHGBTN", kMotionTryReplayId, {1045, 1048, 1046, 1047, 1049});
    // The zoom buttons give their first image again as the disabled one, so they look the same in
    // both states.
    MotionTryButton(zoomIn_, this, u"CAMZOOMINBTN", kMotionTryZoomInId, {2115, 2118, 2116, 2117, 2115});
    MotionTryButton(zoomOut_, this, u"CAMZOOMOUTBTN", kMotionTryZoomOutId, {2120, 2123, 2121, 2122, 2120});
    comment_.Create(kMotionTryControlStyle, MotionTryPart(u"COMMENT"), this, kMotionTryCommentId);
    comment_.SetImage(2125);
    MotionTryButton(previous_, this, u"BTN_L", kMotionTryPreviousId, {937, 940, 938, 939, 941});
    MotionTryButton(next_, this, u"BTN_R", kMotionTryNextId, {942, 945, 943, 944, 946});
    const uint32_t colour = GetTextColor(kMotionTryTextColour);
    CreateStatusStatic(tag_, this, MotionTryPart(u"STC_TAG"), LookupTextF("GAME_MOTIONTRY_TAG").c_str(),
                       kMotionTryTextId, 1, 0, 1, colour);
    const Rect nameRect = MotionTryPart(u"STC_NAME");
    CreateStatusStatic(name_, this, nameRect, u"", kMotionTryTextId, 1, 0x20, 3, colour);
    CreateStatusStatic(loop_, this, MotionTryPart(u"STC_LOOP"), u"", kMotionTryTextId, 1, 0, 1, colour);
    CreateStatusStatic(learned_, this, MotionTryPart(u"STC_LEARN"), LookupTextF("GAME_MOTIONTRY_LEARN").c_str(),
                       kMotionTryTextId, 1, 0, 1, GetTextColor(0));
    learned_.ShowWindow(0);
    // An empty rectangle, as the relay has nothing to show; OnOK hands it to the message box.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    vanta::ResumeAutoFocus();
    if (vanta::CCtrlDesktop* desktop = GetDesktop()) {
        // The tip covers the name's rectangle only, and GetToolTip supplies its text.
        if (vanta::CToolTip* tip = desktop->ToolTip()) tip->AddTool(this, nullptr, &nameRect, 0);
    }

    CCamera& camera = GetPreviewCamera();
    camera.Init();
    camera.SetMode(9);
    camera.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Width())),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Height())));
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453292f);
    camera.SetTarget(0.0f, 112.0f, 0.0f);

    // The try-on pair: the outfit is the player preview, the own player
    // wearing its equipment.
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) {
        m->CreatePlayerPreview();
        m->CreateTryOnSeat();
    }
    CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kMotionTryExtraSlots; ++i) {
        const ItemRecord* extra = items.GetExtraSlot(i);
        // An empty extra slot still writes null, so no look from an earlier preview stays in that
        // place. OnClose sets all five back to null.
        items.SetAppearanceSlot(extra != nullptr ? extra->Master : nullptr, i);
    }
    ReloadOwnLooks();
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);
    ShowMotionTryOutfit();

    const int32_t created = CCtrlDialog::OnCreate();
    // ShowMotion comes last because it needs the controls, the looks and this list. An empty list
    // is allowed: the record is then null and the name and loop texts are cleared.
    motions_ = BuildMotionTryList(CMotionContainer::Instance(), motionSet_);
    motionIndex_ = 0;
    ShowMotion();
    return created;
}

// Takes a snapshot of the equipment. ShowMotion dresses the character from this copy, so a change
// of equipment shows only after the next reload, at creation or by the reset button.
void CMotionTryWindow::ReloadOwnLooks() {
    currentLooks_ = OwnMotionTryLooks();
    openingLooks_ = currentLooks_;
}

// Leaves quietly when the preview character is missing, so ShowMotion can still update the texts
// and buttons without it.
void CMotionTryWindow::PlayOnPreview(int32_t action, bool loop) {
    CClientBaseChara* chara = MotionTryChara(kMotionTryOutfitId);
    if (chara == nullptr) return;
    chara->SetForceMotion(true);
    chara->PlayAction(action, 0, loop, true, false);
}

// Brings the whole window in line with motionIndex_: dresses the character, asks the model what to
// show, sets buttons and texts from the answer and starts the motion. A second call with the same
// index plays the motion again, which is all the replay button needs.
void CMotionTryWindow::ShowMotion() {
    // The outfit wears the looks (the try-on with no item put on).
    if (MotionTryChara(kMotionTryOutfitId) != nullptr) CItemManager::Instance().TryOnItem(0, 0, currentLooks_);
    shown_ = DescribeMotionTry(CMotionContainer::Instance(), mode_, motions_, motionIndex_, MotionTryOwned);
    ok_.ShowWindow(shown_.okShown ? 1 : 0);
    // Preview mode hides OK and puts Cancel in the second place; learn mode needs the first place,
    // with OK visible too.
    const Rect& at = shown_.cancelAtSecond ? cancelAt2_ : cancelAt_;
    cancel_.SetWindowPos(0, at.left, at.top, at.Width(), at.Height(), vanta::kPlaceOnly);
    previous_.EnableWindow(shown_.stepEnabled ? 1 : 0);
    next_.EnableWindow(shown_.stepEnabled ? 1 : 0);
    learned_.ShowWindow(shown_.learnedShown ? 1 : 0);
    // The pending test matters here because the player can step on while an answer is awaited;
    // without it, stepping would enable OK and allow a second choice.
    ok_.EnableWindow(shown_.okEnabled && !requestPending_ ? 1 : 0);
    if (shown_.record != nullptr) {
        name_.SetText(shown_.record->name.c_str());
        // The record's param picks the text: a param of 1 reads GAME_MOTIONTRY_LOOP1.
        loop_.SetText(LookupTextF("GAME_MOTIONTRY_LOOP%d", shown_.record->param).c_str());
    } else {
        name_.SetText(u"");
        loop_.SetText(u"");
    }
    PlayOnPreview(shown_.action, shown_.loop);
}

// Returns 1 for the commands handled here. The rest, the OK and Cancel ids 1 and 2 among them, go
// to the base dialog.
int32_t CMotionTryWindow::OnCommand(int32_t command) {
    const int32_t size = static_cast<int32_t>(motions_.size());
    switch (command) {
        case kMotionTryPreviousId:
            // With five motions, stepping back from index 0 gives 4 and stepping on from 4 gives
            // 0; an empty list stays at 0.
            motionIndex_ = WrapMotionTryIndex(motionIndex_, -1, size);
            ShowMotion();
            return 1;
        case kMotionTryNextId:
            motionIndex_ = WrapMotionTryIndex(motionIndex_, 1, size);
            ShowMotion();
            return 1;
        case kMotionTryReplayId:
            ShowMotion();
            return 1;
        case kMotionTryResetId:
            // Reset leaves motionIndex_ and the texts alone: the character wears the current
            // equipment and stands, and replay then plays the same motion as before.
            ReloadOwnLooks();
            if (MotionTryChara(kMotionTryOutfitId) != nullptr) CItemManager::Instance().TryOnItem(0, 0, currentLooks_);
            if (CClientBaseChara* chara = MotionTryChara(kMotionTryOutfitId)) chara->PlayMotion(1, true, 0, true, false, true);
            ShowMotionTryOutfit();
            return 1;
        default:
            return CCtrlDialog::OnCommand(command);
    }
}

// In learn mode OK sends nothing by itself. It asks for confirmation, and OnMessage sends the
// choice once the box answers.
void CMotionTryWindow::OnOK() {
    if (mode_ != kMotionTryLearnMode) {
        CCtrlDialog::OnOK();
        return;
    }
    // Guards the call itself and not just the button: while a request is pending, or with a motion
    // that cannot be chosen, no question is asked.
    if (requestPending_ || !shown_.okEnabled || shown_.record == nullptr) return;
    // The id passed last is what OnMessage compares with wParam to recognise the answer to this
    // question.
    ShowMsgBox(u"", FillTextArguments(LookupTextF("GAME_MOTIONTRY_CONFIRM"), {TextArgument::Text(shown_.record->name.c_str())}).c_str(),
               true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kMotionTryDialogId);
}

int32_t CMotionTryWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Message box answers end here with 1 even when the checks below fail, so the base dialog does
    // not see them.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // The confirmation's OK: the motion shown when it was asked for.
        if (wParam == static_cast<uint64_t>(kMotionTryDialogId) && mode_ == kMotionTryLearnMode && !requestPending_ &&
            shown_.record != nullptr) {
            // Only a send that returns 0 or more starts the wait. After a negative result OK stays
            // as it was, so the player can try again.
            if (SendMotionTry(shown_.record->number) >= 0) {
                requestPending_ = true;
                ok_.EnableWindow(0);
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Ends the wait begun in OnMessage. If the window has gone in the meantime the answer is dropped,
// its log line included.
void CMotionTryWindow::OnLearnResult(int32_t result, int32_t motionId) {
    if (!IsCreated()) return;
    requestPending_ = false;
    const MotionTryAnswer answer = JudgeMotionTryAnswer(CMotionContainer::Instance(), result, motionId);
    if (!answer.logLine.empty()) AddLogMessage(0, answer.logLine.c_str());
    if (answer.close) {
        CloseMotionTryWindow();
    } else {
        // The window stays for another choice, so OK returns to the state of the motion now shown.
        // That may differ from the one sent, as stepping is possible during the wait.
        ok_.EnableWindow(shown_.okEnabled ? 1 : 0);
    }
}

int32_t CMotionTryWindow::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    // The zoom buttons have no case in OnCommand; this call works them frame by frame, with the
    // frame time as its measure.
    StepPreviewZoomButtons(GetPreviewCamera(), zoomIn_, zoomOut_, GetFrameDeltaTime());
    // A motion that played once hands back to standing.
    if (CClientBaseChara* chara = MotionTryChara(kMotionTryOutfitId)) {
        const CToonModel* body = chara->GetModel();
        // Needs channel 0 to have ended, not to be looping, and the motion mode to be 1. A looping
        // motion therefore goes on until the player picks something else.
        if (body->channels[0].ended && (body->channels[0].flags & dxMotionChannel::kLoop) == 0 && chara->GetMotionMode() == 1)
            chara->PlayMotion(1, true, 0, false, false, false);
    }
    return 1;
}

int32_t CMotionTryWindow::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    (void)keys;
    // Only a turn over this window, where no other window stands above it.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{x, y});
    vanta::CCtrlBase* under = vanta::WindowFromPoint(screen.x, screen.y, 0);
    if (under == nullptr || under->GetOwnerWindow() != this) return 0;
    CCamera& camera = GetPreviewCamera();
    // Uses the equipment window's wheel rule, so a change there alters the zoom here too.
    camera.SetZoom(camera.GetZoom() + CEquipWindow::WheelZoomChange(delta, GetFrameDeltaTime()));
    return 1;
}

// The tip repeats the name control's text. With no motion shown that text is empty, and 0 means
// there is no tip.
int32_t CMotionTryWindow::GetToolTip(int32_t key, void* request, int32_t extra) {
    (void)key;
    (void)extra;
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    const char16_t* text = name_.IsCreated() ? name_.GetText() : nullptr;
    if (r == nullptr || text == nullptr || *text == u'\0') return 0;
    r->text = text;
    return 1;
}

void CMotionTryWindow::Draw() {
    // The base draws first, so that the character, the name's frame and the line come out on top
    // of it.
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const Rect dest{abs.left + preview_.left, abs.top + preview_.top, abs.left + preview_.right, abs.top + preview_.bottom};
    DrawWindowPreview(MotionTryView(), dest);
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1); frames != nullptr && name_.IsCreated()) {
        const Rect r = name_.GetAbsRect();
        // The frame is one pixel larger than the name on each side, so it does not cover the text.
        vanta::DrawFrameImages(this, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, *frames, 0xFFFFFFFF, false, 0);
    }
    ImageRecord line{};
    // The line needs a width in the layout and a sprite whose texture is present; otherwise it is
    // left out.
    if (hline_.Width() > 0 && vanta::LookupUiSpriteImage(kMotionTryLineSprite, &line) && line.texture)
        vanta::DrawImageStretched(line, abs.left + hline_.left, abs.top + hline_.top, abs.left + hline_.right,
                                  abs.top + hline_.bottom, 1.0f, 0xFFFFFFFF);
}

// Undoes what OnCreate set up outside the window: the appearance slots, the stage, the render
// target and the tooltip. The characters are left to CloseMotionTryWindow.
void CMotionTryWindow::OnClose() {
    CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kMotionTryExtraSlots; ++i) items.SetAppearanceSlot(nullptr, i);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::TryOn);
    MotionTryView().Target().Release();
    EndPreviewDrag();
    if (vanta::CCtrlDesktop* desktop = GetDesktop()) {
        if (vanta::CToolTip* tip = desktop->ToolTip()) tip->DelAllTools(this);
    }
    // Closing the learn window without a pending choice tells the server.
    if (mode_ == kMotionTryLearnMode && !requestPending_) SendMotionTry(kMotionTryNoChoice);
    requestPending_ = false;
    motions_.clear();
    open = false;
    CCtrlDialog::OnClose();
}

void CMotionTryWindow::Open(uint32_t motionSet, const std::u16string& title) {
    (void)title;  // the caption is always the window's own title text
    OpenMotionTryWindow(1, static_cast<int32_t>(motionSet));
}

void CMotionTryWindow::Close() { CloseMotionTryWindow(); }

// While the window is up it is only brought forward and the new mode and set are ignored; showing
// another set takes a close first.
void OpenMotionTryWindow(int32_t mode, int32_t motionSet) {
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // They share the try-on characters.
    CloseFaceChangeViewWnd();
    CPartTryOnWindow::Instance().Close();
    CTryOnWindow::Instance().Close();
    CloseHairTryOnWindow();
    // Must come before Create, since OnCreate already reads both values.
    window.Prepare(mode, motionSet);
    const LayoutBox base = GetLayoutBox(MotionTryLayout(), u"BASE");
    if (window.Create(LookupTextF("GAME_MOTIONTRY_TITLE").c_str(), kMotionTryStyle, Rect{0, 0, base.cx, base.cy}, desktop,
                      kMotionTryDialogId) == 0)
        return;
    if (window.IsCreated()) window.CenterWindow();
}

// The window goes before the characters it draws. The early return also matters: without it, a
// call with no window up would release characters that another try-on window may be using.
void CloseMotionTryWindow() {
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    if (!window.IsCreated()) return;
    window.Destroy();
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseTryOnCharas();
}

bool IsMotionTryWindowOpen() { return CMotionTryWindow::Instance().IsCreated(); }

void RegisterMotionTryWindow() {
    GameWindowEntry entry;
    entry.name = "MotionTryWindow";
    entry.close = CloseMotionTryWindow;
    entry.isOpen = IsMotionTryWindowOpen;
    // An open preview does not hold up other actions.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 121;
    RegisterGameWindow(std::move(entry));
}

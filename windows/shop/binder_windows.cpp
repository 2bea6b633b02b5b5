/*
 * Runs the two binder windows on one shared base: opening builds four previews, their characters
 * and buttons, each frame turns the characters and draws the targets, and closing gives the
 * targets, stage and characters back. The base reaches the slot data through virtual calls such as
 * SlotLook, SlotAsks and SlotChara, which read the process-wide tables and the character manager
 * afresh each time. A click passes through OnCommand, which either makes the request or shows a
 * message box whose answer comes back through OnMessage. Kind carries the ids, images, texts and
 * stage in which the binders differ.
 */
#include "windows/shop/binder_windows.h"

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "game/game_input_task.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr WindowParamId kBinderLayoutId = 93;  // "UI_HBSYSTEM"
constexpr uint32_t kBinderWindowStyle = 0x16C00000;
constexpr uint32_t kBinderControlStyle = 0x10000000;
constexpr int32_t kBinderShadeId = 5;
constexpr uint32_t kBinderShadeColour = 0xC8000000;
constexpr int32_t kBinderTimePanelSprite = 2419;
constexpr int32_t kBinderTimeTextX = 85, kBinderTimeTextY = 4;
constexpr int32_t kBinderDaysX = 67, kBinderHoursX = 87, kBinderMinutesX = 118, kBinderDigitsY = 4;
constexpr int32_t kFaceBinderFirstChara = 320008;
constexpr int32_t kHairBinderFirstChara = 320000;
constexpr int32_t kBinderCloseOrder = window_order::kItemDetail + 5;
constexpr int32_t kBinderMapChangeOrder = window_order::kMapChangeAfterFieldWindows + 20;

WindowParamId BinderLayout() { return PreviewLayout(u"UI_HBSYSTEM", kBinderLayoutId); }

// The layout counts its parts from 1, so "ACTION" with slot 0 looks up "ACTION_1". Widening char
// by char is enough because the part names are plain ASCII.
vanta::Rect BinderPart(const char* part, int32_t slot) {
    const std::string name = std::string(part) + "_" + std::to_string(slot + 1);
    const std::u16string wide(name.begin(), name.end());
    return PreviewLayoutPart(BinderLayout(), wide.c_str());
}

// A slot character's model built from its look and the worn pictures it
// was given, standing and shown.
void DressBinderChara(CCharacter* chara) {
    // A dynamic_cast of null gives null, so a missing character and one of another class both end
    // here.
    auto* client = dynamic_cast<CClientBaseChara*>(chara);
    if (client == nullptr) return;
    // Taken before RebuildParts, so ApplyEquipment puts on the pictures the character had before
    // the rebuild.
    const auto worn = client->GetCurrentEquipment();
    client->RebuildParts();
    client->ApplyEquipment(worn.data(), static_cast<int32_t>(worn.size()), true, true, 0, false);
    client->ReloadModel(0xFFFFFFFFu);
    client->SetShowFlag(1);
}

int32_t OwnRace() {
    const auto* own = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    // Without an own player the race is 0, which both slot cameras treat as not the angel race:
    // the face camera then aims at height 120 instead of 140.
    return own != nullptr ? own->GetBaseInfo().race : 0;
}

}  // namespace

// ---- what both binders share ----

bool CBinderWndBase::ShadeShown(int32_t slot) const {
    // At masks the index with kBinderSlots - 1, so 4 wraps to 0 and -1 to 3 instead of reading
    // outside the array. This holds only while kBinderSlots is a power of two.
    const vanta::CPicBox& s = At(shade_, slot);
    return s.IsCreated() && s.IsVisible();
}

bool CBinderWndBase::ChangeShown(int32_t slot) const {
    const vanta::CButton& b = At(change_, slot);
    return b.IsCreated() && b.IsVisible();
}

bool CBinderWndBase::ActionShown(int32_t slot) const {
    const vanta::CButton& b = At(action_, slot);
    return b.IsCreated() && b.IsVisible();
}

void CBinderWndBase::OpenBinder() {
    // An open window is only brought forward, so its selected and requested slots are kept.
    if (IsCreated()) {
        Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(BinderLayout(), u"BASE");
    // The key is passed as an argument to "%s", so it is never read as a format itself. A result
    // of 0 means no window was made, and there is nothing to centre.
    if (Create(LookupTextF("%s", kind_.titleKey).c_str(), kBinderWindowStyle, vanta::Rect{0, 0, base.cx, base.cy},
               desktop, kind_.windowId) == 0)
        return;
    CenterWindow();
}

void CBinderWndBase::CloseBinder() {
    if (IsCreated()) Destroy();
    // Runs even when no window is open. OnClose frees the targets and the stage but not the
    // characters, so they are released here.
    for (int32_t i = 0; i < kBinderSlots; ++i) ReleaseSlotChara(i);
}

int32_t CBinderWndBase::OnCreate() {
    selected_ = 0;
    requested_ = -1;
    // Filled in a loop of its own, before the previews are built from slotRects_[0].
    for (int32_t i = 0; i < kBinderSlots; ++i) At(slotRects_, i) = BinderPart("HBSYSTEX", i);
    const vanta::Rect& first = slotRects_[0];
    const int32_t race = OwnRace();
    for (int32_t i = 0; i < kBinderSlots; ++i) {
        // Every slot's target has the first slot's size.
        BuildPreview(View(i).Target(), View(i).camera, first, CameraSetup(race));
        CreateSlotChara(i);
        // Looks the character up again by its id, so CreateSlotChara must come first; if none was
        // made, DressBinderChara returns at once.
        DressBinderChara(SlotChara(i));
    }
    for (int32_t i = 0; i < kBinderSlots; ++i) {
        vanta::CPicBox& shade = At(shade_, i);
        shade.Create(kBinderControlStyle, At(slotRects_, i), this, kBinderShadeId);
        shade.SetColor(kBinderShadeColour);
        shade.EnableWindow(0);
    }
    // Automatic focus is held off while the sixteen buttons are made and must be resumed after the
    // loop.
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < kBinderSlots; ++i) {
        // Action and change share one id, as RefreshSlot shows one or the other. For the face
        // binder slot 2 gives 9904, its right button 9908 and its left 9912, so the three ranges
        // of four never overlap.
        const int32_t id = kind_.firstButtonId + i;
        CreatePreviewButton(At(action_, i), this, BinderPart("ACTION", i), id, SlotLook(i).actionImages);
        CreatePreviewButton(At(change_, i), this, BinderPart("CHANGE", i), id, kind_.changeImages);
        // Needs the slot's shade, action and change controls, so it comes after all three are
        // created.
        RefreshSlot(i);
        CreatePreviewButton(At(right_, i), this, BinderPart("RIGHT", i), id + 4, kind_.rightImages);
        CreatePreviewButton(At(left_, i), this, BinderPart("LEFT", i), id + 8, kind_.leftImages);
        BuildSlotExtras(i);
    }
    vanta::ResumeAutoFocus();
    // An empty-sized child that takes no space in the window; OnCommand hands it to ShowMsgBox to
    // receive the answer.
    relay_.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, 0);
    // Paired with ReleaseStage in OnClose, which must name the same stage.
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(kind_.stage);
    return CCtrlDialog::OnCreate();
}

// Copies the slot's current look onto its controls. They keep that look until the next call, so
// code that changes a stored slot while the window is open has to call this again.
void CBinderWndBase::RefreshSlot(int32_t slot) {
    const BinderSlotLook look = SlotLook(slot);
    if (look.shadowView) {
        const Vector3 origin{0.0f, 0.0f, 0.0f};
        View(slot).camera.SetupShadowCamera(origin, nullptr);
    }
    vanta::CButton& action = At(action_, slot);
    // A hidden action button keeps its earlier images; they are set anew when it is shown.
    if (look.action) {
        action.SetImages(look.actionImages[0], look.actionImages[1], look.actionImages[2]);
        action.SetFocusAndDisabledImages(look.actionImages[3], look.actionImages[4]);
    }
    action.ShowWindow(look.action ? 1 : 0);
    At(change_, slot).ShowWindow(look.change ? 1 : 0);
    At(shade_, slot).ShowWindow(look.shade ? 1 : 0);
}

void CBinderWndBase::SlotRequest(int32_t slot) {
    // The server has no binder request yet: the slot is only remembered.
    requested_ = slot;
}

int32_t CBinderWndBase::OnCommand(int32_t command) {
    const int32_t slot = command - kind_.firstButtonId;
    // Turn buttons start at firstButtonId + 4, so they give 4 or more and go to the dialog, as
    // does the answer id, which gives -1.
    if (slot < 0 || slot >= kBinderSlots) return CCtrlDialog::OnCommand(command);
    // Stored before the question is shown, because the answer arrives later and carries only the
    // answer id, not the slot.
    selected_ = slot;
    // The slot's state decides, not the button pressed, since both buttons send the same command.
    if (!SlotAsks(slot)) {
        SlotRequest(slot);
        return 1;
    }
    ShowMsgBox(u"", LookupTextF("%s", kind_.confirmKey).c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
               kind_.answerId);
    return 1;
}

// lParam tells a message box answer from a button's own command; everything else goes on to the
// dialog.
int32_t CBinderWndBase::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The confirmation's answer: OK makes the request, Cancel nothing (it
    // must not reach the dialog's own Cancel, which would close the binder).
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (wParam == static_cast<uint64_t>(kind_.answerId)) SlotRequest(selected_);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Reads the check state of both turn buttons as held or not, every frame. With both held, -t and
// +t cancel to exactly 0, so the plain comparison with 0.0f is enough to skip the turn.
void CBinderWndBase::TurnSlot(int32_t slot, float t) {
    const float a = BinderTurnAngle(At(right_, slot).GetCheck() == 1, At(left_, slot).GetCheck() == 1, t);
    CCharacter* chara = SlotChara(slot);
    if (chara == nullptr || a == 0.0f) return;
    // The turn is applied to the current rotation, so it adds up from frame to frame while a
    // button is held.
    chara->SetCharaRotation(TurnBinderRotation(chara->GetRotation(), a), false);
}

int32_t CBinderWndBase::Update() {
    // When the dialog reports 0, neither the turning nor the countdown runs in this frame.
    if (CCtrlDialog::Update() == 0) return 0;
    const float t = GetFrameDeltaTime();
    for (int32_t i = 0; i < kBinderSlots; ++i) TurnSlot(i, t);
    UpdateSlotExtras();
    return 1;
}

// The dialog is drawn first and the previews after it. Slot rectangles are relative to the window,
// so its absolute position is passed along with them.
void CBinderWndBase::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect abs = GetAbsRect();
    for (int32_t i = 0; i < kBinderSlots; ++i) {
        DrawPreviewTarget(View(i).Target(), At(slotRects_, i), abs);
        DrawSlotExtras(i, abs);
    }
}

void CBinderWndBase::OnClose() {
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(kind_.stage);
    // The views are static and outlive the window, so their targets are released by hand; the next
    // OnCreate builds them again.
    for (int32_t i = 0; i < kBinderSlots; ++i) View(i).Target().Release();
    // Capture is given up only if this window holds it, so another control's drag is left alone.
    if (vanta::GetCaptureCtrl() == this) {
        vanta::ReleaseCtrlCapture();
        SetWindowModelDragging(0);
    }
    CCtrlDialog::OnClose();
}

// ---- the face binder ----

CFaceBinderWnd::CFaceBinderWnd()
    : CBinderWndBase(Kind{kWindowId,
                          kFirstButton,
                          kAnswer,
                          "GAME_FACEBINDER_CHK",
                          "GAME_FACEBINDER_TITLE",
                          {2752, 2754, 2753, 2752, 2752},
                          {2760, 2763, 2761, 2762, 2764},
                          {2755, 2758, 2756, 2757, 2759},
                          CGroundModelForCli::Stage::TryOn}) {}

CFaceBinderWnd& CFaceBinderWnd::Instance() {
    static CFaceBinderWnd window;
    return window;
}

// Views are made on first use and last for the whole run, so the preview passes can hold a camera
// reference while the window is closed. The numbers 10 to 13 stay clear of the hair binder's 2 to
// 5.
WindowPreviewView& CFaceBinderWnd::SlotView(int32_t slot) {
    static std::array<WindowPreviewView, kBinderSlots> views{WindowPreviewView(10), WindowPreviewView(11),
                                                             WindowPreviewView(12), WindowPreviewView(13)};
    return views[static_cast<size_t>(slot & (kBinderSlots - 1))];
}

BinderSlotLook CFaceBinderWnd::SlotLook(int32_t slot) const {
    return FaceBinderSlotLook(GetFaceBinderSlotTable()[static_cast<size_t>(slot & (kBinderSlots - 1))]);
}

bool CFaceBinderWnd::SlotAsks(int32_t slot) const {
    return FaceBinderSlotAsks(GetFaceBinderSlotTable()[static_cast<size_t>(slot & (kBinderSlots - 1))]);
}

// Every slot asks for a character, even an empty one, whose negative code is passed on as it is.
void CFaceBinderWnd::CreateSlotChara(int32_t slot) const {
    if (CCharaMngForCli* m = CCharaMngForCli::Get())
        m->CreateFaceBinderChara(slot, GetFaceBinderSlotTable()[static_cast<size_t>(slot & (kBinderSlots - 1))]);
}

void CFaceBinderWnd::ReleaseSlotChara(int32_t slot) const {
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseFaceBinderChara(slot);
}

// Looked up on each call instead of keeping a pointer, so a released character is not held on to.
// Callers must expect null.
CCharacter* CFaceBinderWnd::SlotChara(int32_t slot) const {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // Face characters use 320008 to 320011 and hair characters 320000 to 320003, so both sets can
    // exist together.
    return m != nullptr ? m->FindWindowCharaById(kFaceBinderFirstChara + slot) : nullptr;
}

// ---- the hair binder ----

CHairBinderWnd::CHairBinderWnd()
    : CBinderWndBase(Kind{kWindowId,
                          kFirstButton,
                          kAnswer,
                          "GAME_HAIRBINDER_CHK",
                          "GAME_HAIRBINDER_TITLE",
                          {2406, 2408, 2407, 2406, 2406},
                          {2414, 2417, 2415, 2416, 2418},
                          {2409, 2412, 2410, 2411, 2413},
                          CGroundModelForCli::Stage::HairBinder}) {}

CHairBinderWnd& CHairBinderWnd::Instance() {
    static CHairBinderWnd window;
    return window;
}

WindowPreviewView& CHairBinderWnd::SlotView(int32_t slot) {
    static std::array<WindowPreviewView, kBinderSlots> views{WindowPreviewView(2), WindowPreviewView(3),
                                                             WindowPreviewView(4), WindowPreviewView(5)};
    return views[static_cast<size_t>(slot & (kBinderSlots - 1))];
}

namespace {

// Returns a reference into the shared table, so the window sees changes made elsewhere and the
// countdown at once.
HairBinderSlot& HairSlot(int32_t slot) { return GetHairBinderSlots()[static_cast<size_t>(slot & (kBinderSlots - 1))]; }

}  // namespace

BinderSlotLook CHairBinderWnd::SlotLook(int32_t slot) const { return HairBinderSlotLook(HairSlot(slot)); }

bool CHairBinderWnd::SlotAsks(int32_t slot) const { return HairBinderSlotAsks(HairSlot(slot)); }

// Uses the same running test as DrawSlotExtras, so the answer follows the data without a stored
// flag.
bool CHairBinderWnd::TimePanelShown(int32_t slot) const { return IsCreated() && HairBinderSlotRunning(HairSlot(slot)); }

TimeSplit CHairBinderWnd::TimeShown(int32_t slot) const { return HairBinderTimeShown(HairSlot(slot)); }

void CHairBinderWnd::CreateSlotChara(int32_t slot) const {
    const HairBinderSlot& s = HairSlot(slot);
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->CreateHairBinderChara(slot, s.style, s.secondPart);
}

void CHairBinderWnd::ReleaseSlotChara(int32_t slot) const {
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseHairBinderChara(slot);
}

CCharacter* CHairBinderWnd::SlotChara(int32_t slot) const {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? m->FindWindowCharaById(kHairBinderFirstChara + slot) : nullptr;
}

void CHairBinderWnd::BuildSlotExtras(int32_t slot) {
    timeRects_[static_cast<size_t>(slot & (kBinderSlots - 1))] = BinderPart("RELEASE", slot);
}

// One time is read for all four slots. A backlog, say 30 seconds without a call, is worked off one
// second a frame. The result can be ignored because the panel reads the remaining time anew when
// drawn.
void CHairBinderWnd::UpdateSlotExtras() {
    const uint32_t now = platform::TimeGetTime();
    for (HairBinderSlot& s : GetHairBinderSlots()) CountDownHairBinderSlot(s, now);
}

void CHairBinderWnd::DrawSlotExtras(int32_t slot, const vanta::Rect& windowAbs) {
    const HairBinderSlot& s = HairSlot(slot);
    if (!HairBinderSlotRunning(s)) return;
    vanta::Rect r = timeRects_[static_cast<size_t>(slot & (kBinderSlots - 1))];
    r.Offset(windowAbs.left, windowAbs.top);
    // Takes the window-relative rectangle and the window's position separately, so it gets
    // timeRects_ and not r, which is already moved to absolute coordinates for the text and
    // digits.
    DrawPreviewSprite(kBinderTimePanelSprite, timeRects_[static_cast<size_t>(slot & (kBinderSlots - 1))], windowAbs);
    // Without a font only the caption is left out; the digits are still drawn.
    if (CdxTexFont* font = vanta::GetTexFont(0)) {
        vanta::Rect text = r;
        text.Offset(kBinderTimeTextX, kBinderTimeTextY);
        font->DrawTextRect(&text, 1.0f, 0xFFFFFFFF, LookupTextF("GAME_HAIRBINDER_TIME").c_str(), 0);
    }
    // Seconds are not drawn, so a slot with 59 seconds left still shows its panel, with zeros in
    // all three places.
    const TimeSplit shown = HairBinderTimeShown(s);
    const int32_t y = r.top + kBinderDigitsY;
    UINumberImage::DrawNumberEx(r.left + kBinderDaysX, y, shown.days, 2, 0, 0, false);
    UINumberImage::DrawNumberEx(r.left + kBinderHoursX, y, shown.hours, 2, 0, 0, false);
    UINumberImage::DrawNumberEx(r.left + kBinderMinutesX, y, shown.minutes, 2, 0, 0, false);
}

// ---- openers, closers, registration ----

void OpenFaceBinderWnd() { CFaceBinderWnd::Instance().Open(); }
void OpenHairBinderWnd() { CHairBinderWnd::Instance().Open(); }
void CloseFaceBinderWnd() { CFaceBinderWnd::Instance().Close(); }
void CloseHairBinderWnd() { CHairBinderWnd::Instance().Close(); }

// The entries hold plain functions and captureless lambdas that go through Instance(), so no
// window has to exist when this runs.
void RegisterBinderWindows() {
    GameWindowEntry face;
    face.name = "FaceBinderWnd";
    face.close = CloseFaceBinderWnd;
    face.isOpen = [] { return CFaceBinderWnd::Instance().IsOpen(); };
    // An open face binder answers false here, while the hair entry keeps the default of
    // GameWindowEntry.
    face.blocksActions = [] { return false; };
    face.closeOrder = kBinderCloseOrder;
    face.fieldCloseOrder = kBinderCloseOrder;
    // One above the hair binder's value, so the two have separate places at a map change, though
    // they share the other close orders.
    face.mapChangeCloseOrder = kBinderMapChangeOrder + 1;
    RegisterGameWindow(std::move(face));
    GameWindowEntry hair;
    hair.name = "HairBinderWnd";
    hair.close = CloseHairBinderWnd;
    hair.isOpen = [] { return CHairBinderWnd::Instance().IsOpen(); };
    hair.closeOrder = kBinderCloseOrder;
    hair.fieldCloseOrder = kBinderCloseOrder;
    hair.mapChangeCloseOrder = kBinderMapChangeOrder;
    RegisterGameWindow(std::move(hair));
    // Repeating a command while its binder is open only activates the window, as OpenBinder checks
    // for that first.
    RegisterSlashCommand(u"/ui_facebinder", OpenFaceBinderWnd);
    RegisterSlashCommand(u"/ui_hairbinder", OpenHairBinderWnd);
}

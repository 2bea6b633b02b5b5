/*
 * Runs the own player's status window, which has a normal form and a mini bar at the bottom of the
 * desktop. Refresh copies the player's numbers into members and DrawAlt paints the gauges from
 * these copies, so changed numbers show only after another Refresh. One settings bit, read through
 * MainWinMini, selects the form for layout, drawing, hit testing and saving; ToggleMode flips it,
 * and savedNormal carries the normal place across. OpenMainWin restores the place and pass-through
 * state from the settings. The last functions open the default windows and reset window positions
 * through named actions.
 */
#include "ui/framework/main_win.h"

#include <map>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/fs/settings_store.h"
#include "core/thread/lock_manager.h"
#include "data/war_order_tables.h"
#include "engine3d/attribute_file.h"
#include "game/slash_commands.h"
#include "services/game_entry_state.h"
#include "ui/framework/number_image.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr const char* kSection = "MainWin";
constexpr WindowParamId kMainWinParams = 65;   // UI_MAINWIN
constexpr WindowParamId kMainWndParams = 127;  // UI_MAIN_WND
// Size of the opening rectangle and of the first step back from the bar; LayoutNormal then applies
// the BASE size read in OnCreate.
constexpr int32_t kNormalWidth = 222, kNormalHeight = 198;
constexpr int32_t kMiniWidth = 476, kMiniHeight = 21;
constexpr uint32_t kCreateStyle = 0x10C18000;
constexpr uint32_t kFinalStyle = 0x10C00000;
constexpr int32_t kLockSound = 2010;
constexpr uint32_t kMainWinWhite = 0xFFFFFFFF;

// stepX and stepY count multiples of the layout's addX and addY from the PIC_FONT origin: {2681,
// 22, 0, 1} lies at px, py + addY.
struct LabelSpec {
    int32_t sprite, width, stepX, stepY;
};
constexpr LabelSpec kLabelSpecs[CMainWin::kLabels] = {
    {2678, 17, 0, 0}, {2679, 20, 1, 0}, {2681, 22, 0, 1}, {2681, 22, 1, 1},
    {2682, 16, 0, 2}, {2683, 18, 0, 3}, {2684, 15, 0, 4}, {2685, 15, 0, 5},
};
// The frame pictures are the left end, the stretched middle and the right end.
struct GaugeSpec {
    int32_t fill, frame[3];
};
// The order matters to the drawing code: 0 and 1 are base and job experience, and gauge i from 2
// on shows current, maximum and ratio at index i - 2.
constexpr GaugeSpec kGaugeSpecs[CMainWin::kGauges] = {
    {521, {532, 533, 534}}, {521, {532, 533, 534}}, {518, {523, 524, 525}},
    {519, {526, 527, 528}}, {520, {529, 530, 531}}, {522, {535, 536, 537}},
};

// The normal-mode place, read from "MainWin" on the first opening and kept
// for the next game entry within the process.
WindowPlacement& MainWinPlacement() {
    static WindowPlacement placement(kSection);
    return placement;
}

// Returns a reference into the client settings block, so flipping the bit through it changes the
// setting itself.
int32_t& MainWinType() { return GetClientSettings().block.MainWinType; }
bool MainWinMini() { return (MainWinType() & kMainWinMiniBit) != 0; }

// Starts from 0, so a value the lookup leaves unwritten reads as 0.
int32_t ParamInt(WindowParamId id, const char16_t* path) {
    int32_t value = 0;
    GetWindowParamInt(&value, id, path);
    return value;
}

void SetButtonLook(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, -1);
}

// Also shows and enables the button, which undoes the hiding of the lock button in the mini bar.
void PlaceButton(vanta::CButton& b, const vanta::Rect& r, int32_t dx) {
    b.ShowWindow(1);
    b.EnableWindow(1);
    b.SetWindowPos(0, r.left + dx, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
}

}  // namespace

CMainWin& CMainWin::Instance() {
    static CMainWin* window = new CMainWin;  // a game window lives for the whole process
    return *window;
}

// Fill level in thousandths, rounded down: 150 of 600 gives 250. The zero test guards the division
// when no maximum is known yet.
int32_t CMainWin::Ratio(int32_t cur, int32_t max) {
    if (cur == 0 || max == 0) return 0;
    return static_cast<int32_t>(static_cast<float>(cur) / static_cast<float>(max) * 1000.0f);
}

// Converts thousandths to pixels, with 4 pixels of the gauge's width kept out: at width 90, 1000
// gives 86 and 250 gives 21 (21.5 cut down).
int32_t CMainWin::FillWidth(int32_t perMille, int32_t width) {
    return static_cast<int32_t>(static_cast<double>(perMille) * 0.001 * (width - 4));
}

void CMainWin::LoadImages() {
    for (int32_t i = 0; i < kGauges; ++i) {
        vanta::GetImage(kGaugeSpecs[i].fill, &gaugeImages_[i].fill);
        for (int32_t k = 0; k < 3; ++k) vanta::GetImage(kGaugeSpecs[i].frame[k], &gaugeImages_[i].frame[k]);
    }
}

void CMainWin::CreateLabels() {
    const LayoutBox font = GetLayoutBox(kMainWndParams, u"PIC_FONT");
    const int32_t addX = ParamInt(kMainWndParams, u"PIC_FONT/CODE[@KEY='addX']");
    const int32_t addY = ParamInt(kMainWndParams, u"PIC_FONT/CODE[@KEY='addY']");
    // The player is tested first, as the window can be created before there is one.
    const bool demPlayer = CCharaMngForCli::GetMyPlayer() && GetOwnPlayerInfo().base.race == kRaceDem;
    for (int32_t i = 0; i < kLabels; ++i) {
        const LabelSpec& s = kLabelSpecs[i];
        // For a dem player the second label uses picture 2680 at width 17. The choice is made only
        // here; Refresh doesn't revisit it.
        const bool demVariant = i == 1 && demPlayer;
        const int32_t x = font.px + s.stepX * addX, y = font.py + s.stepY * addY;
        labelRects[i] = vanta::Rect{x, y, x + (demVariant ? 17 : s.width), y + font.cy};
        labels[i].Create(vanta::kStyleVisible, labelRects[i], this, 5);
        labels[i].SetImage(demVariant ? 2680 : s.sprite);
        // Labels stay hidden until Refresh shows them.
        labels[i].ShowWindow(0);
    }
}

int32_t CMainWin::OnCreate() {
    nameText.Create(vanta::kStyleVisible, nullptr, vanta::Rect{0, -2, 111, 8}, this, 16);
    nameText.textFormat = 8;
    nameText.textColour = kMainWinWhite;
    LoadImages();
    const LayoutBox base = GetLayoutBox(kMainWndParams, u"BASE");
    normalWidth_ = base.cx;
    normalHeight_ = base.cy;
    CreateLabels();
    shortGauge_ = LayoutBoxRect(GetLayoutBox(kMainWndParams, u"IMG_GAUGE_SHORT"));
    shortStep_ = ParamInt(kMainWndParams, u"IMG_GAUGE_SHORT/CODE[@KEY='addX']");
    longGauge_ = LayoutBoxRect(GetLayoutBox(kMainWndParams, u"IMG_GAUGE_LONG"));
    longStep_ = ParamInt(kMainWndParams, u"IMG_GAUGE_LONG/CODE[@KEY='addY']");
    modeRect_ = LayoutBoxRect(GetLayoutBox(kMainWndParams, u"BTN_WINCHANGE"));
    modeMiniRect_ = LayoutBoxRect(GetLayoutBox(kMainWndParams, u"BTN_WINCHANGE_MIN"));
    modeButton.Create(vanta::kStyleVisible, modeRect_, this, kMainWinModeButton);
    SetButtonLook(modeButton, 173, 175, 174, 173);
    lockRect_ = LayoutBoxRect(GetLayoutBox(kMainWndParams, u"BTN_WINLOCK"));
    lockButton.Create(vanta::kStyleVisible, lockRect_, this, kMainWinLockButton);
    // Sets the lock button's pictures too, so it has to follow the button's creation.
    SetPassThrough(passThrough);
    ratio.fill(0);
    dem = 0;
    altDraw = 1;
    captionHeight = 0;  // the top 16 pixels still drag the window
    if (CdxTexFont* f = vanta::GetUIState().fonts[1]) nameText.SetFont(f);
    nameText.SetWindowPos(0, 5, 6, 0, 0, vanta::kMoveOnly);
    SetStyle(kFinalStyle, 1);
    // Comes before the layout step because Refresh shows all labels, and LayoutMini must then hide
    // the first four again.
    Refresh();
    if (MainWinMini()) {
        LayoutMini();
    } else {
        LayoutNormal();
    }
    return CCtrlDialog::OnCreate();
}

void CMainWin::Refresh() {
    for (vanta::CPicBox& label : labels) label.ShowWindow(1);
    // Without a player the members keep their previous values.
    if (!CCharaMngForCli::GetMyPlayer()) return;
    const OwnPlayerInfo& me = GetOwnPlayerInfo();
    const auto& w = me.status.words;
    // Index pairs into the status words: entry k = 1, for example, takes its current value from
    // word 4 and its maximum from word 5.
    constexpr int32_t kCurrent[4] = {0, 4, 6, 8}, kMaximum[4] = {2, 5, 7, 9};
    for (size_t k = 0; k < 4; ++k) {
        // Only the low 16 bits of word 0 count as the current value: 0x00010064 reads as 100.
        current[k] = k == 0 ? (w[0] & 0xFFFF) : w[static_cast<size_t>(kCurrent[k])];
        maximum[k] = w[static_cast<size_t>(kMaximum[k])];
        ratio[k] = Ratio(current[k], maximum[k]);
    }
    gold = me.holdings.gold;
    nameText.SetText(me.base.name.c_str());
    level = me.base.level;
    // A dem player gets experience as amounts, others as thousandths. Each branch leaves the
    // other's fields stale, so drawing code must test dem before it reads either.
    if (me.base.race != kRaceDem) {
        dem = 0;
        baseExpPerMille = me.holdings.baseExpPerMille;
        jobExpPerMille = me.holdings.jobExpPerMille;
        // The dual job's level takes the place of the job level as soon as a dual job id is set.
        secondLevel = me.base.dualJobId > 0 ? me.base.dualJobLevel : me.base.jobLevel;
    } else {
        dem = 1;
        baseExpAmount = static_cast<int32_t>(me.holdings.baseExp);
        jobExpAmount = static_cast<int32_t>(me.holdings.jobExp);
        secondLevel = me.base.costLimit;
    }
}

// Overridden so that the lock button's pictures follow the state whoever changes it: the button, a
// layout step or the opening code.
void CMainWin::SetPassThrough(int32_t state) {
    CCtrlDialog::SetPassThrough(state);
    if (state) {
        SetButtonLook(lockButton, 181, 183, 182, 181);
    } else {
        SetButtonLook(lockButton, 177, 179, 178, 177);
    }
}

int32_t CMainWin::OnCommand(int32_t command) {
    if (command == kMainWinLockButton) {
        vanta::PlayToolkitSound(kLockSound);
        SetPassThrough(passThrough ? 0 : 1);
        return 0;
    }
    if (command == kMainWinModeButton) {
        ToggleMode();
        return 0;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CMainWin::HitTest(int32_t screenX, int32_t screenY) {
    const int32_t code = CCtrlDialog::HitTest(screenX, screenY);
    // The bar is never dragged: inside it only its caption icons answer as such.
    if (MainWinMini() && (code == vanta::kHitCaption || code == vanta::kHitGrip)) return vanta::kHitClient;
    return code;
}

void CMainWin::ToggleMode() {
    // Flipped first, so the MainWinMini tests below already tell the new form.
    MainWinType() ^= static_cast<int32_t>(kMainWinMiniBit);
    if (MainWinMini()) {
        // Taken before LayoutMini moves the window to the desktop's bottom edge; afterwards rect
        // would no longer hold the normal place.
        savedNormal = vanta::Point{rect.left, rect.top};
        // Position and size are left alone here; LayoutMini sets them.
        SetWindowPos(-1, 0, 0, 0, 0, vanta::kNoSize | vanta::kNoMove | vanta::kNoActivate);
    } else {
        SetWindowPos(-2, savedNormal.x, savedNormal.y, kNormalWidth, kNormalHeight, vanta::kNoActivate);
    }
    if (MainWinMini()) {
        LayoutMini();
    } else {
        LayoutNormal();
    }
}

void CMainWin::LayoutMini() {
    nameText.ShowWindow(0);
    // Labels 4 to 7 stay visible: they belong to the four gauges of the bar, and DrawAlt places
    // them.
    for (int32_t i = 0; i < 4; ++i) labels[static_cast<size_t>(i)].ShowWindow(0);
    SetButtonLook(modeButton, 149, 151, 150, 149);
    PlaceButton(modeButton, modeMiniRect_, 0);
    lockButton.ShowWindow(0);
    lockButton.EnableWindow(0);
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t bottom = desktop ? desktop->Height() : 0;
    // Docks the bar at the lower left: on a desktop 768 high its top is at 747.
    SetWindowPos(0, 0, bottom - kMiniHeight, kMiniWidth, kMiniHeight, vanta::kPlaceOnly | vanta::kFrameChanged);
    // Uses the window's new rectangle, so it must follow the move above.
    vanta::PushWindowsOutOfRect(GetAbsRect(), this);
    // The bar starts with pass-through on, and its lock button is hidden.
    SetPassThrough(1);
}

void CMainWin::LayoutNormal() {
    // With the entry mode flag set, both buttons move 10 pixels right and the window grows by the
    // same 10.
    const int32_t shift = GetGameEntryState().entryModeFlag != 0 ? 10 : 0;
    nameText.ShowWindow(1);
    for (int32_t i = 0; i < kLabels; ++i) {
        vanta::CPicBox& label = labels[static_cast<size_t>(i)];
        const vanta::Rect& r = labelRects[static_cast<size_t>(i)];
        label.ShowWindow(1);
        // Puts labels 4 to 7 back as well, which DrawAlt moves along the bar in mini form.
        label.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
    }
    SetButtonLook(modeButton, 173, 175, 174, 173);
    PlaceButton(modeButton, modeRect_, shift);
    PlaceButton(lockButton, lockRect_, shift);
    SetWindowPos(1, savedNormal.x, savedNormal.y, normalWidth_ + shift, normalHeight_, vanta::kNoActivate);
    SetPassThrough(0);
}

// The pieces join at x + 4 and x + w - 8 and reach 2 pixels out on the left. For w = 90 the frame
// ends at x + 88, 2 pixels past a full fill of 86.
void CMainWin::DrawGaugeFrame(int32_t gauge, int32_t x, int32_t y, int32_t w) {
    const GaugeImages& g = gaugeImages_[static_cast<size_t>(gauge)];
    vanta::DrawImageStretched(g.frame[0], x - 2, y - 2, x + 4, y + 13, 1.0f, kMainWinWhite);
    vanta::DrawImageStretched(g.frame[1], x + 4, y - 2, x + w - 8, y + 13, 1.0f, kMainWinWhite);
    vanta::DrawImageStretched(g.frame[2], x + w - 8, y - 2, x + w - 2, y + 13, 1.0f, kMainWinWhite);
}

void CMainWin::DrawGauge(int32_t i, int32_t x, int32_t y, int32_t w, bool numbers) {
    DrawGaugeFrame(i, x, y, w);
    const bool experience = i < 2;
    // A dem player's experience comes without a ratio, so those two gauges get only the frame and,
    // below, the amount.
    if (!(experience && dem)) {
        const int32_t value = experience ? (i == 0 ? baseExpPerMille : jobExpPerMille) : ratio[static_cast<size_t>(i - 2)];
        const int32_t f = FillWidth(value, w);
        if (f > 0) vanta::DrawImageStretched(gaugeImages_[static_cast<size_t>(i)].fill, x, y, x + f, y + 11, 1.0f, kMainWinWhite);
    }
    if (!numbers) return;
    if (!experience) {
        UINumberImage::DrawSmallNumber(x + w - 90, y, current[static_cast<size_t>(i - 2)], 5, 0, 0);
        UINumberImage::DrawSmallGlyph(x + w - 48, y, 10);
        UINumberImage::DrawSmallNumber(x + w - 42, y, maximum[static_cast<size_t>(i - 2)], 5, 0, 0);
    } else if (!dem) {
        const int32_t value = i == 0 ? baseExpPerMille : jobExpPerMille;
        // Splits thousandths into whole and tenth: 873 is drawn as 87, glyph 1, 3 and glyph 0.
        UINumberImage::DrawSmallNumber(x + w - 44, y, value / 10, 2, 0, 0);
        UINumberImage::DrawSmallGlyph(x + w - 24, y + 5, 1);
        UINumberImage::DrawSmallNumber(x + w - 24, y, value % 10, 1, 0, 0);
        UINumberImage::DrawSmallGlyph(x + w - 12, y, 0);
    } else {
        UINumberImage::DrawSmallNumber(x + w - 66, y, i == 0 ? baseExpAmount : jobExpAmount, 9, 0, 0);
    }
}

void CMainWin::DrawLevels(const vanta::Rect& a) {
    // The sync id is read at each draw and not copied by Refresh. The cap affects only the drawn
    // number and its style, 6 when capped and 4 otherwise; level itself is kept.
    const SyncedLevel shown = CSyncContainer::Instance().CapLevel(GetOwnPlayerInfo().levelSyncId, level);
    const vanta::Rect& l0 = labelRects[0];
    const vanta::Rect& l1 = labelRects[1];
    UINumberImage::DrawNumberEx(a.left + l0.left + 40, a.top + l0.top - 1, shown.level, 3, shown.capped ? 6 : 4, 1,
                                false);
    UINumberImage::DrawNumberEx(a.left + l1.left + 40, a.top + l1.top - 1, secondLevel, 3, 4, 1, false);
}

void CMainWin::DrawAlt() {
    const vanta::Rect a = GetAbsRect();
    if (MainWinMini()) {
        for (int32_t k = 0; k < 4; ++k) {
            // Label offsets are 6, 118, 230 and 342; each gauge starts 20 pixels further right, at
            // 26, 138, 250 and 362.
            labels[static_cast<size_t>(k + 4)].SetWindowPos(0, 6 + 112 * k, 4, 0, 0, vanta::kMoveOnly);
        }
        // Starts at 2 because the bar has no experience gauges.
        for (int32_t i = 2; i < kGauges; ++i) {
            const int32_t x = a.left + 26 + 112 * (i - 2), y = a.top + 4;
            DrawGaugeFrame(i, x, y, 90);
            const int32_t f = FillWidth(ratio[static_cast<size_t>(i - 2)], 90);
            if (f > 0) vanta::DrawImageStretched(gaugeImages_[static_cast<size_t>(i)].fill, x, y, x + f, y + 11, 1.0f, kMainWinWhite);
            UINumberImage::DrawSmallNumber(x, y, current[static_cast<size_t>(i - 2)], 5, 0, 0);
            UINumberImage::DrawSmallGlyph(x + 42, y, 10);
            UINumberImage::DrawSmallNumber(x + 48, y, maximum[static_cast<size_t>(i - 2)], 5, 0, 0);
        }
        // The bar skips the dialog's own drawing and the levels.
        return;
    }
    CCtrlDialog::DrawAlt();
    DrawLevels(a);
    for (int32_t i = 0; i < kGauges; ++i) {
        // The two short gauges lie side by side and the four long ones are stacked: gauge 3 is the
        // long rectangle moved down by one longStep_.
        vanta::Rect r = i < 2 ? shortGauge_ : longGauge_;
        if (i < 2) {
            r.Offset(i * shortStep_, 0);
        } else {
            r.Offset(0, (i - 2) * longStep_);
        }
        DrawGauge(i, a.left + r.left + 5, a.top + r.top, i < 2 ? 90 : 207, true);
    }
}

// ---- open and close ----

bool IsMainWinOpen() { return CMainWin::Instance().IsCreated(); }

namespace {
// Keeps and writes the window's normal place and its pass-through setting.
void WriteMainWinPlace(const CMainWin& w) {
    // In mini form rect is the docked bar, so the place saved at the last switch is written
    // instead.
    const vanta::Point at = MainWinMini() ? w.savedNormal : vanta::Point{w.rect.left, w.rect.top};
    MainWinPlacement().Remember(at.x, at.y);
    WriteSettingInt(kSection, "Mousepass", w.passThrough);
}
}  // namespace

void OpenMainWin() {
    CMainWin& w = CMainWin::Instance();
    if (w.IsCreated()) return;
    RegisterSlashCommand(u"/ui_main", ToggleMainWinModeIfOpen);
    const LayoutBox base = GetLayoutBox(kMainWinParams, u"BASE");
    // The layout supplies the default place; a remembered one is handled by the placement object.
    const vanta::Rect r = MainWinPlacement().OpenRect(LayoutBox{base.px, base.py, kNormalWidth, kNormalHeight});
    const int32_t mousePass = ReadSettingInt(kSection, "Mousepass", 0);
    // Must be set before Create, since OnCreate can run LayoutNormal, which moves the window to
    // savedNormal.
    w.savedNormal = vanta::Point{r.left, r.top};
    if (!w.Create(u"", kCreateStyle, r, vanta::CCtrlBase::GetDesktop(), kMainWinId)) return;
    // Capturing w by reference is sound because the window object is never deleted, only its
    // toolkit window is destroyed.
    MainWinPlacement().Track(&w, [&w] { WriteMainWinPlace(w); });
    // Both layout functions force a pass-through state, 1 for the bar and 0 for the normal form,
    // so the saved one has to be applied after creation.
    w.SetPassThrough(mousePass);
    if (MainWinMini()) w.SetWindowPos(-1, 0, 0, 0, 0, vanta::kNoSize | vanta::kNoMove | vanta::kNoActivate);
}

void CloseMainWin() {
    CMainWin& w = CMainWin::Instance();
    if (!w.IsCreated()) return;
    // Written while the window still exists, as the place is read from its live rect.
    WriteMainWinPlace(w);
    w.Destroy();
}

void ResetMainWinPlace() { MainWinPlacement().Forget(); }

void RefreshStatusWindows() {
    if (IsMainWinOpen()) CMainWin::Instance().Refresh();
    RunWindowAction("RefreshStatusUpWin");
    RunWindowAction("RefreshStatusDualJobWin");
}

void ToggleMainWinModeIfOpen() {
    // The slash command can still be typed after the window has been closed, hence the check.
    if (IsMainWinOpen()) CMainWin::Instance().ToggleMode();
}

// ---- default windows and position resets ----

void OpenDefaultWindows() {
    // Held until the function returns, so the window actions below run under these locks too.
    LockKeeper_LoadAndContainer locks;
    dxAttributeFile file;
    uint32_t size = 0;
    if (ReadArchiveFileToBuffer(1, "defaultopenwnd.csv", &size)) {
        file.Parse(reinterpret_cast<const char*>(GetReadBuffer()), size);
    }
    const dxAttributeGroup* group = file.FindGroup("DEFAULTWND");
    // The saved setting wins, then the value from the csv, then 1. A window with no saved setting
    // and a 0 in the csv therefore stays closed.
    auto visible = [&](const char* key) {
        const dxAttribute* attribute = group ? group->FindAttribute(key) : nullptr;
        return ReadSettingInt(key, "visible", attribute ? attribute->GetInt() : 1) != 0;
    };
    if (visible("MiniMap")) RunWindowAction("ToggleMiniMap");
    // These two icon windows are opened whatever the settings say.
    RunWindowAction("OpenMapIconWnd");
    RunWindowAction("OpenGardenIconWnd");
    if (visible("EquipWin")) {
        RunWindowAction("ToggleEquipWindow");
        // The style is applied only when the equip window is among those shown, and after its
        // toggle.
        if (ReadSettingInt("EquipWin", "Style", 0) != 0) RunWindowAction("SetEquipWindowExtendedStyle");
    }
    for (const auto& [key, toggle] : kDefaultWindowToggles) {
        if (visible(key)) RunWindowAction(toggle);
    }
}

void ResetWindowPositions() {
    RunWindowAction("ResetEquipWindowPosition");
    // The docked bar is left where it is, and its savedNormal isn't changed either.
    if (!MainWinMini() && IsMainWinOpen()) {
        const LayoutBox base = GetLayoutBox(kMainWinParams, u"BASE");
        CMainWin::Instance().SetWindowPos(0, base.px, base.py, 0, 0, vanta::kMoveOnly);
    }
    for (const char* name : kPositionResetActions) RunWindowAction(name);
}

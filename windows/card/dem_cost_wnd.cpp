// The DEM cost window and its EP quantity dialog: the controls show the
// cost model and the own player's values; the raise goes out through the
// EP dialog.
#include "windows/card/dem_cost_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "effect/effect_manager.h"
#include "engine3d/image_draw.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/card/dem_part_switch_view.h"
#include "windows/card/iris_card_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCostWhite = 0xFFFFFFFF;
constexpr uint32_t kCostRight = 0x80;
constexpr uint32_t kCostColourKey = 0xFFFF00FF;
constexpr int32_t kCostCloseOrder = 154;
// Ties three places together: the callback registration, the dialog's Setup and the check that
// shows the EP labels. All must use the same mode.
constexpr int32_t kCostEpMode = 20;
constexpr int32_t kCostEpWord = 8;
constexpr float kCostPitch = 0.21816616f;
constexpr float kCostHeight = 75.0f;
constexpr const char* kCostBackground = "data/sprite/interface/dem/winBG_costlimit.bmp";
// Rows with a left value, in the order of the left statics.
constexpr int32_t kCostLeftRows[10] = {5, 6, 7, 8, 9, 10, 11, 12, 15, 16};

WindowParamId CostLayout() { return WindowParamDoc::FindWindowId(u"UI_DEMCUSTOM"); }

void CostStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, uint32_t format, int32_t id) {
    s.Create(vanta::kStyleVisible, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textFormat = format;
    s.textColour = kCostWhite;
}

// Widening char by char is enough here, as std::to_string yields only ASCII digits and a minus
// sign.
std::u16string CostNumber(int64_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

std::u16string CostText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

// Without an own player the EP reads 0, which the model treats as nothing to spend: the button
// stays off and a press only logs the error.
int32_t OwnEp() { return OwnPlayerExists() ? GetOwnPlayerInfo().status.words[kCostEpWord] : 0; }

// Needs an existing own player, which RefreshValues checks first. The selector is left at 0, so
// row 11 shows p[1] and p[4]; rows 19 and 20 read p[24] and p[25], which are not filled here and
// show 0.
DemCostSources OwnCostSources(const CMyPlayerChara& me) {
    DemCostSources in;
    const CharaStatusInfo& status = GetOwnPlayerInfo().status;
    in.status = {status.words[2], status.words[5], status.words[7]};
    in.payloadTenths = me.GetHoldings().Sum(8, 11);
    in.capacityTenths = me.GetHoldings().Sum(12, 15);
    // The client keeps the parameter block's first 19 values (the status
    // values); the rest read 0.
    // Both blocks hold signed 16-bit values.
    for (int32_t i = 0; i < 19; ++i) in.params[static_cast<size_t>(i)] = static_cast<int16_t>(me.GetStatusValue(i));
    const CMyPlayerChara::StatBlock& block = me.GetStatBlock();
    for (size_t a = 0; a < block.size(); ++a) {
        // Flattens the block in groups of eight, so block[1][0] lands in s[8]. Row 5 then shows
        // block[0][0] on the left and block[1][0] on the right.
        for (size_t b = 0; b < block[a].size(); ++b) in.stats[a * 8 + b] = static_cast<int16_t>(block[a][b]);
    }
    return in;
}

void DrawCostSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ImageRecord img{};
    // A bar of width 0 is skipped here, as is an id with no image.
    if (right > left && vanta::LookupUiSpriteImage(id, &img)) {
        vanta::DrawImageStretched(img, left, top, right, bottom, 1.0f, kCostWhite);
    }
}

}  // namespace

CDEMCostLimitWnd& CDEMCostLimitWnd::Instance() {
    static CDEMCostLimitWnd window;
    return window;
}

// Creates the controls first, then picks and sets up the preview character, and fills the texts
// last. The cost values in the model are not reset, so an info message that came before the window
// opened is shown at once.
int32_t CDEMCostLimitWnd::OnCreate() {
    // Paired with ResumeAutoFocus after the last control; a return added in between would leave
    // auto focus suspended.
    vanta::SuspendAutoFocus();
    background_ = std::make_unique<CTextureFile>();
    if (background_->Open(kCostBackground)) {
        background_->SetColorKey(kCostColourKey);
    } else {
        // A null background_ is how DrawAlt knows to skip the picture when the bitmap did not
        // open.
        background_.reset();
    }
    // Maps a row to its index in lefts_, -1 meaning no left value: row 11 gives 6, row 13 gives
    // -1, row 15 gives 8. The rows listed must match those DemCostRowValues fills on both sides.
    leftOfRow_.fill(-1);
    for (int32_t k = 0; k < 10; ++k) leftOfRow_[static_cast<size_t>(kCostLeftRows[k])] = k;
    for (int32_t i = 0; i < kDemCostRows; ++i) {
        // Two columns of eleven rows: row 10 sits at (290, 396), row 11 starts the second column
        // at (455, 226).
        const int32_t x = 290 + 165 * (i / 11), y = 226 + 17 * (i % 11);
        const auto k = static_cast<size_t>(i);
        CostStatic(labels_[k], this, Rect{x, y, x + 84, y + 12}, 1, 0, 0);
        labels_[k].SetText(LookupTextF("GAME_DEMCOST_PARAM_%d", i).c_str());
        CostStatic(rights_[k], this, Rect{x + 133, y, x + 157, y + 12}, 1, kCostRight, 0);
        if (const int32_t left = leftOfRow_[k]; left >= 0) {
            CostStatic(lefts_[static_cast<size_t>(left)], this, Rect{x + 103, y, x + 127, y + 12}, 1, kCostRight, 0);
        }
    }
    CostStatic(cost_, this, Rect{482, 143, 531, 157}, 2, kCostRight, kCostId);
    CostStatic(maximum_, this, Rect{551, 143, 600, 157}, 2, kCostRight, kMaximumId);
    CostStatic(cells_, this, Rect{592, 198, 613, 212}, 1, kCostRight, kCellsId);
    CostStatic(pages_, this, Rect{441, 147, 455, 161}, 1, kCostRight, kPagesId);
    CostStatic(ep_, this, Rect{445, 66, 466, 80}, 1, kCostRight, kEpId);
    CostStatic(level_, this, Rect{525, 194, 546, 208}, 1, kCostRight, 0);
    raise_.Create(vanta::kStyleVisible, Rect{485, 59, 615, 92}, this, kRaise);
    raise_.SetImages(2427, 2430, 2428);
    raise_.SetFocusAndDisabledImages(2427, 2431);
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();

    // A remembered level of 0 makes the first raise after opening play the level effect again.
    model_.pending = false;
    model_.rememberedLevel = 0;
    // Kept relative to the window; DrawAlt adds the window's corner each time, so the preview
    // follows a move.
    preview_ = Rect{};
    GetLayoutRect(&preview_, CostLayout(), u"DEMMDLTEX");
    // Decided once per opening. Drawing and closing reuse this flag, so the character released in
    // OnClose is the one created here even if the form changes meanwhile.
    equipPreview_ = OwnPlayerExists() && GetOwnPlayerInfo().base.form == 0;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        if (equipPreview_) {
            manager->CreateEquipLookChara();
        } else {
            manager->CreatePartsLookChara(false);
        }
    }
    SetupDemPreview(PrepareDemPreviewCamera(kCostPitch, kCostHeight), preview_.Width(), preview_.Height(), equipPreview_);
    SetMoveItemOperation(kCostEpMode, [](const MoveItemRequest& r) { CDEMCostLimitWnd::Instance().RequestRaise(r.count); });
    altDraw = 1;
    RefreshValues();
    return created;
}

// Also takes values while the window is closed: the model keeps them and RefreshValues returns
// early.
void CDEMCostLimitWnd::ApplyInfo(int32_t cost, int32_t furtherRaise, int32_t releasedCells) {
    model_.ApplyInfo(cost, furtherRaise, releasedCells);
    RefreshValues();
}

// Ignored while closed, unlike ApplyInfo. The model returns two to five effects, since the cost
// and window effects are unconditional; pending stays set until the first of them ends in
// StepEffects.
void CDEMCostLimitWnd::ApplyRaise(int32_t cost, int32_t furtherRaise, int32_t releasedCells, int32_t ownLevel) {
    if (!IsCreated()) return;
    for (const DemCostEffect& e : model_.ApplyRaise(cost, furtherRaise, releasedCells, ownLevel)) StartEffect(e);
    raise_.EnableWindow(0);
    RefreshValues();
}

int32_t CDEMCostLimitWnd::RequestRaise(int32_t amount) {
    // Only a raise that went out waits for its answer: a failed send leaves
    // the button to the frame's rule.
    const int32_t sent = SendDemCostLimitSet(amount);
    // Cleared again when an effect ends, by EndRaiseRequest, or when the window closes or is
    // reset.
    if (sent >= 0 && IsCreated()) model_.pending = true;
    return sent;
}

// Ends the wait without playing effects. The button goes off at once, and the next Update turns it
// back on if EP is left, the cost is not at MAX and no effect runs.
void CDEMCostLimitWnd::EndRaiseRequest() {
    model_.pending = false;
    if (IsCreated()) raise_.EnableWindow(0);
}

// Unlike a plain close, this also drops the cost, cells and pages, so the next opening starts from
// zeros until new info arrives.
void CDEMCostLimitWnd::Reset() {
    if (IsCreated()) Destroy();
    model_ = DemCostModel{};
}

// Runs every frame from Update and after each model change, so EP, level and parameter changes
// appear without a message of their own.
void CDEMCostLimitWnd::RefreshValues() {
    if (!IsCreated()) return;
    cost_.SetText(CostNumber(model_.cost).c_str());
    // The temporary string lives until the end of the whole statement, so the pointer is still
    // valid inside SetText.
    maximum_.SetText(model_.maxFlag ? u"MAX" : CostNumber(model_.maximum).c_str());
    cells_.SetText(CostNumber(model_.cells).c_str());
    pages_.SetText(CostNumber(model_.pages).c_str());
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || !OwnPlayerExists()) return;  // the rows keep their last texts
    ep_.SetText(CostNumber(OwnEp()).c_str());
    level_.SetText(CostNumber(GetOwnPlayerInfo().base.level).c_str());
    const std::array<DemCostRow, kDemCostRows> rows = DemCostRowValues(OwnCostSources(*me));
    for (int32_t i = 0; i < kDemCostRows; ++i) {
        const DemCostRow& row = rows[static_cast<size_t>(i)];
        rights_[static_cast<size_t>(i)].SetText(CostNumber(row.right).c_str());
        if (const int32_t left = leftOfRow_[static_cast<size_t>(i)]; left >= 0) {
            lefts_[static_cast<size_t>(left)].SetText(CostNumber(row.left).c_str());
        }
    }
}

// The model decides and this only acts on the answer. EP is tested before pending, so a press with
// no EP logs the error even while a raise is awaited; a press during the wait does nothing.
int32_t CDEMCostLimitWnd::OnCommand(int32_t command) {
    if (command != kRaise) return CCtrlDialog::OnCommand(command);
    switch (model_.OnRaisePressed(OwnEp())) {
        case DemCostRaiseStep::kNoEp:
            AddLogMessage(0, LookupTextF("GAME_DEMCOST_ERROR_1").c_str());
            break;
        case DemCostRaiseStep::kPending:
            break;
        case DemCostRaiseStep::kOpenDialog:
            // The current EP becomes the dialog's limit. Nothing is sent yet: the request goes out
            // through the callback registered for the EP mode.
            OpenMoveEPWnd(OwnEp());
            break;
    }
    return 1;
}

// Records the effect even when PlayEffect gives no positive instance. Its time still runs, so
// StepEffects can close the raise although nothing was drawn.
void CDEMCostLimitWnd::StartEffect(const DemCostEffect& effect) {
    const Vector3 at{0.0f, 0.0f, 1.0f};
    RunningEffect running;
    running.effect = effect;
    // The position is only a starting value; DrawAlt moves the instance to its place in the window
    // before drawing it.
    running.instance = CEffectManager::Instance().PlayEffect(effect.id, &at, 0.0f, true, nullptr);
    if (running.instance > 0) SetEffectFlags(running.instance, kEffectFlagDraw2D);
    effects_.push_back(running);
    // Keeps at most 20 entries, dropping the oldest. Its instance must be stopped before the entry
    // goes, or its handle would be lost.
    if (effects_.size() > 20) {
        if (effects_.front().instance > 0) CEffectManager::Instance().StopEffect(effects_.front().instance);
        effects_.erase(effects_.begin());
    }
}

void CDEMCostLimitWnd::StopEffects() {
    for (const RunningEffect& e : effects_) {
        if (e.instance > 0) CEffectManager::Instance().StopEffect(e.instance);
    }
    effects_.clear();
}

// Adds the frame's time to each effect and retires those at 1000 ms. With 250 ms frames an effect
// ends on its fourth step.
void CDEMCostLimitWnd::StepEffects(float ms) {
    bool ended = false;
    for (RunningEffect& e : effects_) {
        e.elapsedMs += ms;
        if (e.elapsedMs >= static_cast<float>(kDemCostEffectMs)) {
            if (e.instance > 0) CEffectManager::Instance().StopEffect(e.instance);
            ended = true;
        }
    }
    // Erased after the loop with the same test, because removing entries inside it would
    // invalidate the iteration.
    std::erase_if(effects_, [](const RunningEffect& e) { return e.elapsedMs >= static_cast<float>(kDemCostEffectMs); });
    if (ended) {
        // The first effect to end closes the raise.
        model_.pending = false;
        // Update applies the model's rule right after this, so the button goes off again if other
        // effects are still running.
        raise_.EnableWindow(OwnEp() > 0 && !model_.maxFlag ? 1 : 0);
    }
}

// Lists ids in starting order, including effects whose instance did not start.
std::vector<int32_t> CDEMCostLimitWnd::RunningEffects() const {
    std::vector<int32_t> ids;
    for (const RunningEffect& e : effects_) ids.push_back(e.effect.id);
    return ids;
}

int32_t CDEMCostLimitWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    // The frame time is scaled by 1000 to match the millisecond limit. Stepping comes before the
    // button rule so that effects ending in this frame no longer block it.
    StepEffects(GetFrameDeltaTime() * 1000.0f);
    // The button's present state is passed in because the model returns it unchanged while a raise
    // is pending.
    raise_.EnableWindow(model_.RaiseEnabled(raise_.IsEnabled(), OwnEp(), !effects_.empty()) ? 1 : 0);
    RefreshValues();
    return CCtrlDialog::Update();
}

// Paints back to front: the dialog, the background, the bar, the preview, then the effects on top.
// Offsets are added to the absolute window corner on each call.
void CDEMCostLimitWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (background_) DrawIrisCardTexture(background_.get(), abs.left + 1, abs.top + 16, background_->Width(), background_->Height());
    // At MAX two fixed sprites cover the strip from x 303 to 602; otherwise one sprite is
    // stretched to the model's width, so cost 50 of 200 runs from 303 to 378.
    if (model_.maxFlag) {
        DrawCostSprite(2434, abs.left + 303, abs.top + 111, abs.left + 558, abs.top + 134);
        DrawCostSprite(2435, abs.left + 558, abs.top + 111, abs.left + 602, abs.top + 134);
    } else {
        DrawCostSprite(2432, abs.left + 303, abs.top + 111, abs.left + 303 + model_.BarWidth(), abs.top + 134);
    }
    DrawDemPreview(Rect{abs.left + preview_.left, abs.top + preview_.top, abs.left + preview_.right, abs.top + preview_.bottom},
                   equipPreview_);
    for (const RunningEffect& e : effects_) {
        if (e.instance <= 0) continue;
        MoveEffect(e.instance, static_cast<float>(abs.left + e.effect.x), static_cast<float>(abs.top + e.effect.y), 1.0f);
        DrawEffectToUiList(e.instance);
    }
}

std::u16string CDEMCostLimitWnd::StaticText(int32_t id) const {
    switch (id) {
        case kCostId: return CostText(cost_);
        case kMaximumId: return CostText(maximum_);
        case kCellsId: return CostText(cells_);
        case kPagesId: return CostText(pages_);
        case kEpId: return CostText(ep_);
        // The level static was created with id 0 and has no case of its own, so any other id also
        // returns the level text.
        default: return CostText(level_);
    }
}

// The row indexes the arrays directly, here and in the two getters below, so it must be 0 to 20.
std::u16string CDEMCostLimitWnd::RowLabel(int32_t row) const { return CostText(labels_[static_cast<size_t>(row)]); }
std::u16string CDEMCostLimitWnd::RowRight(int32_t row) const { return CostText(rights_[static_cast<size_t>(row)]); }
std::u16string CDEMCostLimitWnd::RowLeft(int32_t row) const {
    const int32_t left = leftOfRow_[static_cast<size_t>(row)];
    return left >= 0 ? CostText(lefts_[static_cast<size_t>(left)]) : u"";
}

// Takes down what OnCreate and the raise built up, with the base close last. The EP dialog goes
// first, since its callback would send a raise for this window.
void CDEMCostLimitWnd::OnClose() {
    CloseMoveEPWnd();
    StopEffects();
    background_.reset();
    (equipPreview_ ? DemEquipLookPreviewView() : DemPartsLookPreviewView()).Target().Release();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->ReleaseWindowChara(equipPreview_ ? kDemEquipPreviewChara : kDemPartsPreviewChara);
    }
    // Needed here because Update no longer steps effects once the window is gone, so no ending
    // effect could clear it.
    model_.pending = false;
    SendDemCostLimitClose();
    CCtrlDialog::OnClose();
}

// ---- the EP dialog ----

CMoveEPWnd& CMoveEPWnd::Instance() {
    static CMoveEPWnd dialog;
    return dialog;
}

int32_t CMoveEPWnd::OnCreate() {
    const int32_t created = CMoveItem::OnCreate();
    for (int32_t i = 0; i < 2; ++i) {
        vanta::CStatic& s = epLabels_[static_cast<size_t>(i)];
        const int32_t x = i == 0 ? 25 : 92;
        // Created with style 0 rather than visible; Update shows the labels once the dialog is in
        // EP mode.
        s.Create(0, LookupTextF("GAME_MOVEITEM_EP_%d", i).c_str(), Rect{x, 32, x + 30, 42}, this, 0);
        s.SetFont(vanta::GetTexFont(0));
    }
    return created;
}

// Shows the two labels only while the dialog is visible in mode 20, and calls ShowWindow only when
// a label's state differs.
int32_t CMoveEPWnd::Update() {
    const int32_t shown = IsVisible() && Mode() == kCostEpMode ? 1 : 0;
    for (vanta::CStatic& label : epLabels_) {
        if (label.IsCreated() && (label.IsVisible() ? 1 : 0) != shown) label.ShowWindow(shown);
    }
    return CMoveItem::Update();
}

namespace {

// Where the EP dialog stood when it last closed, for this run (centred before).
WindowPlacement& MoveEpPlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

}  // namespace

// Creates the dialog if needed, otherwise reuses the open one with a new limit. A missing desktop
// or failed Create just returns; pending is untouched, as it is set only after a send.
void OpenMoveEPWnd(int32_t limit) {
    SetMoveItemOperation(kCostEpMode, [](const MoveItemRequest& r) { CDEMCostLimitWnd::Instance().RequestRaise(r.count); });
    CMoveEPWnd& dialog = CMoveEPWnd::Instance();
    if (!dialog.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_MOVEITEMNUM"), u"BASE");
        // Falls back to 160 by 80 when the layout gives no positive size.
        Rect r{0, 0, base.cx > 0 ? base.cx : 160, base.cy > 0 ? base.cy : 80};
        WindowPlacement& place = MoveEpPlace();
        // After an earlier close the kept corner is used with the current size, and the centring
        // style is left out so it does not override that corner.
        const bool remembered = !place.Centred();
        if (remembered) r = place.OpenRect(0, 0, r.Width(), r.Height());
        if (!dialog.Create(u"", remembered ? vanta::kStyleVisible : vanta::kStyleVisible | vanta::kStyleCentred, r, desktop,
                           CMoveEPWnd::kDialogId)) {
            return;
        }
    }
    dialog.Setup(0, nullptr, limit, kCostEpMode, 0, 0);
    dialog.ShowWindow(1);
    dialog.Activate();
    dialog.okButton.SetFocus();
}

// The rectangle must be read before Destroy. Does nothing when the dialog was never created, so
// the cost window can call it on every close.
void CloseMoveEPWnd() {
    CMoveEPWnd& dialog = CMoveEPWnd::Instance();
    if (!dialog.IsCreated()) return;
    Rect r{};
    dialog.GetWindowRect(&r);
    MoveEpPlace().Keep(r.left, r.top);
    dialog.Destroy();
}

bool IsMoveEPWndOpen() {
    const CMoveEPWnd& dialog = CMoveEPWnd::Instance();
    return dialog.IsCreated() && dialog.IsVisible();
}

// ---- openers ----

void OpenDemCostWnd() {
    // Both windows are registered once, on the first opening; later calls go straight to opening
    // the dialog.
    static bool registered = false;
    if (!registered) {
        registered = true;
        GameWindowEntry entry;
        entry.name = "CDEMCostLimitWnd";
        entry.close = CloseDemCostWnd;
        entry.isOpen = IsDemCostWndOpen;
        entry.closeOrder = kCostCloseOrder;
        entry.fieldCloseOrder = kCostCloseOrder;
        entry.logoutReset = [] { CDEMCostLimitWnd::Instance().Reset(); };
        RegisterGameWindow(std::move(entry));
        GameWindowEntry ep;
        ep.name = "CMoveEPWnd";
        ep.close = CloseMoveEPWnd;
        ep.isOpen = IsMoveEPWndOpen;
        // One below the cost window's order, 153 against 154.
        ep.closeOrder = kCostCloseOrder - 1;
        ep.fieldCloseOrder = kCostCloseOrder - 1;
        RegisterGameWindow(std::move(ep));
    }
    OpenDemCustomDialog(CDEMCostLimitWnd::Instance(), "GAME_DEMCOST_TITLE", CDEMCostLimitWnd::kWindowId);
}

// Leaves the cost values in the model for the next opening; only Reset clears them.
void CloseDemCostWnd() {
    if (IsDemCostWndOpen()) CDEMCostLimitWnd::Instance().Destroy();
}

bool IsDemCostWndOpen() { return CDEMCostLimitWnd::Instance().IsCreated(); }

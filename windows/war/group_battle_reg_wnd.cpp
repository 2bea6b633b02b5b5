/*
 * Builds and paints two small pre-battle status windows, each a singleton that lives as long as
 * the process. Opening goes through the free functions at the end, which check that knight war
 * windows are allowed and then create the dialog, and creation lays out the labels and looks up
 * the sprites. Counts and time are read from the shared registration records on every draw, so a
 * changed record shows without further calls. The map and rule texts are copied into labels
 * instead, and need RefreshTexts after a change.
 */
#include "windows/war/group_battle_reg_wnd.h"

#include "core/text/text_table.h"
#include "field/field_map.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/group_battle_wnd.h"
#include "windows/war/knight_war.h"

using vanta::Rect;

namespace group_battle_reg {
namespace {

constexpr uint32_t kRegStyle = 0x10C08000;
constexpr uint32_t kCastleStyle = 0x12C08000;
constexpr uint32_t kRegAlignCaption = 8;
constexpr int32_t kMapTagId = 1535;
constexpr int32_t kRuleTagId = 1536;
constexpr int32_t kCountFirstId = 1531;
constexpr int32_t kCastleCountFirstId = 1591;
constexpr size_t kTipChars = 255;
constexpr int32_t kEllipsisMode = 3;

}  // namespace
}  // namespace group_battle_reg

using namespace group_battle_reg;

CGroupBattleRegWnd& CGroupBattleRegWnd::Instance() {
    static CGroupBattleRegWnd window;
    return window;
}

// Picks the four emblem sprites through KnightWarEmblemSprite and keeps the mode, which also
// selects the emblem layout in Draw. OpenGroupBattleRegWnd calls it after creation, so it replaces
// the images that OnCreate loaded from the ids held until then.
void CGroupBattleRegWnd::SetMode(int32_t mode) {
    mode_ = mode;
    for (size_t k = 0; k < 4; ++k) {
        emblemIds_[k] = KnightWarEmblemSprite(static_cast<int32_t>(k));
        // Emptied before the lookup, so nothing of the previous mode's image can remain in the
        // record.
        emblems_[k] = ImageRecord{};
        vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    }
}

int32_t CGroupBattleRegWnd::OnCreate() {
    // Must be paired with ResumeAutoFocus below; a return added between the two would leave auto
    // focus suspended.
    vanta::SuspendAutoFocus();
    for (size_t k = 0; k < 4; ++k) {
        // Rows are 20 pixels apart and 16 high: row 3 spans 80 to 96. Draw repeats this spacing by
        // hand, so both have to change together.
        const auto y = static_cast<int32_t>(20 + 20 * k);
        MakeKnightWarLabel(counts_[k], this, Rect{96, y, 124, y + 16}, kCountFirstId + static_cast<int32_t>(k),
                           kValueColour, 0);
    }
    MakeKnightWarLabel(mapTag_, this, Rect{136, 20, 164, 36}, kMapTagId, kTagColour, kRegAlignCaption,
                       LookupTextF("GAME_SMSG_KNIGHTWAR_MAP"));
    MakeKnightWarLabel(ruleTag_, this, Rect{136, 60, 164, 76}, kRuleTagId, kTagColour, kRegAlignCaption,
                       LookupTextF("GAME_SMSG_KNIGHTWAR_RULE"));
    MakeKnightWarLabel(map_, this, Rect{136, 40, 316, 56}, kMapLabelId, kValueColour, 0);
    MakeKnightWarLabel(rule_, this, Rect{136, 80, 316, 96}, kRuleLabelId, kValueColour, 0);
    // The map name and rule text have a fixed width of 180 pixels; the tooltips registered below
    // give access to the longer text.
    map_.mode = kEllipsisMode;
    rule_.mode = kEllipsisMode;
    vanta::ResumeAutoFocus();
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
        for (const vanta::CStatic* label : {&map_, &rule_}) {
            // The label id doubles as the tooltip key, which is how GetToolTip tells the two
            // labels apart.
            const int32_t key = label == &map_ ? kMapLabelId : kRuleLabelId;
            // Any tool left under the same key is removed first, so creating the window again does
            // not register it twice.
            tips->DelTool(this, key);
            tips->AddTool(this, nullptr, &label->rect, key);
        }
    }
    for (size_t k = 0; k < 4; ++k) vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    vanta::LookupUiSpriteImage(707, &members_);
    vanta::LookupUiSpriteImage(665, &clock_);
    vanta::LookupUiSpriteImage(1079, &separator_);
    RefreshTexts();
    return CCtrlDialog::OnCreate();
}

void CGroupBattleRegWnd::RefreshTexts() {
    if (!IsCreated()) return;
    const KnightWarRegInfo& info = GetKnightWarRegInfo();
    // A map id of 0 or below means no map, and the label is emptied rather than keeping the former
    // name.
    map_.SetText(info.mapId > 0 ? CFieldMap::Instance().GetMapName(info.mapId).c_str() : u"");
    rule_.SetText(KnightWarRuleText(info.rule).c_str());
}

void CGroupBattleRegWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const KnightWarRegInfo& info = GetKnightWarRegInfo();
    DrawImageInto(separator_, 132, 16, 132 + separator_.width, Height() - 1);
    for (size_t k = 0; k < 4; ++k) {
        const auto i = static_cast<int32_t>(k);
        DrawFrameAround(counts_[k]);
        // Digits sit 2 pixels below the top of their label: for row 3 the label starts at 80 and
        // the digits at 82.
        DrawDigits(96, 22 + 20 * i, info.counts[k], 3);
        DrawImageAt(members_, 40, 22 + 20 * i);
        const ImageRecord& emblem = emblems_[k];
        if (mode_ == 0) {
            DrawImageAt(emblem, 4, 22 + 20 * i);
        } else {
            // Outside mode 0 the emblems are placed 21 pixels apart, starting at 16, in a box one
            // pixel shorter than the image. Row 2 runs from 58 to 57 plus the image height.
            DrawImageInto(emblem, 4, 16 + 21 * i, 4 + emblem.width, 15 + 21 * i + emblem.height);
        }
    }
    DrawImageAt(clock_, 4, 102);
    DrawClockMinutes(88, 112, 102, info.seconds);
}

int32_t CGroupBattleRegWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key != kMapLabelId && key != kRuleLabelId) return CCtrlDialog::GetToolTip(key, request, extra);
    if (request == nullptr) return 0;
    // The text is kept in a member because the request is handed its buffer, which has to outlive
    // this call.
    tip_ = KnightWarLabelText(key == kMapLabelId ? map_ : rule_);
    if (tip_.size() > kTipChars) tip_.resize(kTipChars);
    // An empty label reports no tooltip, so no blank box is asked for.
    if (tip_.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CGroupBattleRegWnd::OnClose() {
    // The tools were registered with this window and its label rectangles, so they are withdrawn
    // before the base class closes it.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CKnightWarDialog::OnClose();
}

CCSWarRegWnd& CCSWarRegWnd::Instance() {
    static CCSWarRegWnd window;
    return window;
}

int32_t CCSWarRegWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    for (size_t k = 0; k < 2; ++k) {
        const auto y = static_cast<int32_t>(20 + 20 * k);
        MakeKnightWarLabel(counts_[k], this, Rect{108, y, 136, y + 16}, kCastleCountFirstId + static_cast<int32_t>(k),
                           kValueColour, 0);
    }
    vanta::ResumeAutoFocus();
    vanta::LookupUiSpriteImage(649, &sides_[0]);
    vanta::LookupUiSpriteImage(650, &sides_[1]);
    vanta::LookupUiSpriteImage(707, &members_);
    vanta::LookupUiSpriteImage(665, &clock_);
    return CCtrlDialog::OnCreate();
}

void CCSWarRegWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const CastleWarRegInfo& info = GetCastleWarRegInfo();
    for (size_t k = 0; k < 2; ++k) {
        const auto i = static_cast<int32_t>(k);
        DrawFrameAround(counts_[k]);
        // Row 0 shows countA beside the first side image, row 1 countB beside the second.
        DrawDigits(108, 22 + 20 * i, k == 0 ? info.countA : info.countB, 3);
        DrawImageAt(sides_[k], 4, 22 + 20 * i);
        DrawImageAt(members_, 52, 22 + 20 * i);
    }
    DrawImageAt(clock_, 4, 62);
    DrawClockMinutes(100, 124, 62, info.seconds);
}

// Clears the shared castle war record as well, so a window opened later draws zeros until the
// record is filled again.
void CCSWarRegWnd::OnClose() {
    CKnightWarDialog::OnClose();
    CastleWarRegInfo& info = GetCastleWarRegInfo();
    info.seconds = 0;
    info.countA = 0;
    info.countB = 0;
}

void OpenGroupBattleRegWnd(int32_t mode) {
    if (!KnightWarWindowsAllowed()) return;
    CGroupBattleRegWnd& window = CGroupBattleRegWnd::Instance();
    // With the window already open the mode argument is ignored: emblems and layout stay as they
    // were first set.
    if (window.IsCreated()) {
        window.RefreshTexts();
        return;
    }
    if (!CreateKnightWarDialog(window, LayoutBox{0, 0, 314, 120}, LookupTextF("GAME_SMSG_KNIGHTWAR_REGSTATE"), kRegStyle,
                               CGroupBattleRegWnd::kWindowId)) {
        return;
    }
    // Reached only after successful creation, so a failed one leaves the stored mode and emblems
    // untouched.
    window.SetMode(mode);
}

void CloseGroupBattleRegWnd() {
    // The early return also protects the battle status, which is cleared only when there was a
    // window to close.
    if (!IsGroupBattleRegWndOpen()) return;
    CGroupBattleRegWnd::Instance().Destroy();
    ClearKnightWarStatus();
}

bool IsGroupBattleRegWndOpen() { return CGroupBattleRegWnd::Instance().IsCreated(); }

void OpenCSWarRegWnd() {
    if (!KnightWarWindowsAllowed() || IsCSWarRegWndOpen()) return;
    CreateKnightWarDialog(CCSWarRegWnd::Instance(), LayoutBox{0, 0, 140, 120},
                          LookupTextF("GAME_SMSG_KNIGHTWAR_REGSTATE"), kCastleStyle, CCSWarRegWnd::kWindowId);
}

void CloseCSWarRegWnd() {
    if (IsCSWarRegWndOpen()) CCSWarRegWnd::Instance().Destroy();
}

bool IsCSWarRegWndOpen() { return CCSWarRegWnd::Instance().IsCreated(); }

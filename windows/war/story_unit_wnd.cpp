/*
 * Shows the player's units in a story field as rows of three members with order buttons, together
 * with a small mode menu and a move window that picks a target on the map picture. Clicks become
 * control ids for RunStoryUnitCommand, RunStoryUnitMenuChoice and RunStoryMoveClick, and the
 * outcome appears when StoryUnitState is next read. OnCreate builds the boxes of both layouts,
 * SetStyle chooses one and places the controls, Refresh sets visibility, images and texts, and
 * Draw paints frames, gauges and the countdown. The free functions at the end drive these single
 * windows for other code.
 */
#include "windows/war/story_unit_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/combat_npc_table.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "game/story_field_world.h"
#include "game/story_unit_state.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "field/ground_attribute.h"
#include "windows/guide/map_draw.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/mini_map_state.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/story_field.h"
#include "windows/war/unit_setting_wnd.h"

using vanta::Rect;

namespace story_unit_wnd {
namespace {

constexpr const char16_t* kUnitLayout = u"UI_STORYFIELD_UNITWND";
constexpr const char* kUnitSettings = "StoryFieldUnit";
constexpr uint32_t kUnitStyle = 0x10C10000;  // visible, caption, the style icon
constexpr uint32_t kUnitButtonStyle = 0x30000000;
// Marks g_unitStyle as not yet loaded, so it has to stay outside the valid styles 0..2.
constexpr int32_t kUnitUnread = -1;
constexpr int32_t kUnitStyleIcon = 9;
// The full height of the window in style 2, where only the caption is left.
constexpr int32_t kUnitCaptionHeight = 16;
constexpr int32_t kUnitLeaderImage = 3840;
constexpr int32_t kUnitFrame = 1082;
constexpr int32_t kUnitFrameMarked = 1085;
constexpr int32_t kUnitGaugeFrame = 3853;
// Each mode owns five consecutive images, so the reaction modes fill 3860..3874 and the battle
// modes 3875..3889. Moving one base means moving its whole block of fifteen.
constexpr int32_t kUnitReactionBase = 3860;
constexpr int32_t kUnitBattleBase = 3875;
constexpr int32_t kUnitStatusBox = 3900;
constexpr int32_t kUnitCountdownBox = 3901;
// The countdown's three digits within the countdown box.
constexpr int32_t kUnitCountdownX = 52;
constexpr float kUnitSpriteOpacity = 0.9f;  // the window's own pictures
constexpr int32_t kUnitCountdownY = 5;
constexpr int32_t kUnitLine = 1078;
// Shared by the texts, damage pictures and leader marks. It lies below the command ids, so
// OnCommand passes it on to the dialog.
constexpr int32_t kUnitPlainId = 16;
constexpr int32_t kUnitMarkerMs = 5000;
constexpr int32_t kUnitPackArchive = 2;
constexpr uint32_t kUnitTagColour = 0xFF5A280F;
constexpr uint32_t kUnitValueColour = 0xFF0099FF;

WindowPlacement g_unitPlace(kUnitSettings);
// Loaded from the settings by the first OnCreate and kept in memory afterwards. OnClose updates
// both this value and the stored setting.
int32_t g_unitStyle = kUnitUnread;

Rect UnitBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) { return pp_ui::PartRect(kUnitLayout, part, dx, dy); }

int32_t UnitCode(const char16_t* key, int32_t fallback) { return pp_ui::PartCode(kUnitLayout, u"BASE", key, fallback); }

// Builds a layout part name from prefix, number and suffix: BTN, 2 and _1 give BTN2_1. The digits
// are plain ASCII, so widening them char by char is enough.
std::u16string UnitIndexed(const char16_t* prefix, int32_t n, const char16_t* suffix = u"") {
    std::u16string part(prefix);
    const std::string digits = std::to_string(n);
    part.append(digits.begin(), digits.end());
    return part + suffix;
}

// The record of the another-world capture that runs, or null.
const CaptureRecord* RunningCapture() { return CCaptureContainer::Instance().Find(CAncientArchInfoMng::Instance().captureId); }

// The unit type of unit k (0..2): the story field's record names it, or,
// outside a story field, the record of the another world's capture; -1 when
// neither exists.
int32_t UnitTypeId(int32_t unit) {
    // The story field goes first; the capture counts only when no story field record matches the
    // current id.
    if (const StoryCaptureRecord* field = CStoryFieldContainer::Instance().Find(StoryUnitState::Get().fieldId)) {
        return field->listA[unit];
    }
    if (const CaptureRecord* capture = RunningCapture()) return capture->pairFirst[unit];
    return -1;
}

// The unit type's members for unit k of the field the player is in.
const StoryUnitTypeMembers* UnitTypeOf(int32_t unit) {
    // One static entry per unit, so pointers for different units stay valid side by side. A later
    // call for the same unit rewrites that entry in place, which relies on the main thread being
    // the sole caller.
    static std::array<StoryUnitTypeMembers, 3> types;
    // Has to come before UnitTypeId, which indexes the record's list with the unit unchecked.
    if (unit < 0 || unit > 2) return nullptr;
    const int32_t typeId = UnitTypeId(unit);
    if (typeId < 0) return nullptr;
    const StoryUnitBase* base = CStoryUnitContainer::Instance().FindBase(typeId);
    if (base == nullptr) return nullptr;
    StoryUnitTypeMembers& t = types[static_cast<size_t>(unit)];
    for (int32_t m = 0; m < 3; ++m) t[static_cast<size_t>(m)] = StoryUnitTypeMember{base->a[m], base->b[m], base->c[m], base->d[m]};
    return &t;
}

// True when either source that UnitTypeId reads has a record. RefreshTitle and Draw do nothing
// without one.
bool UnitFieldKnown() {
    return CStoryFieldContainer::Instance().Find(StoryUnitState::Get().fieldId) != nullptr || RunningCapture() != nullptr;
}

// The key of the units' effects: the story field, or below 1 the capture.
int32_t UnitEffectOwner() {
    const int32_t fieldId = StoryUnitState::Get().fieldId;
    return fieldId >= 1 ? fieldId : CAncientArchInfoMng::Instance().captureId;
}

// Reorders a mode's five images into the order SetButtonImages takes. For base 3875 and mode 1 the
// block starts at 3880 and the result is 3880, 3883, 3881, 3882, 3884. A mode outside 0..2 is
// clamped, so it cannot reach into another block.
std::array<int32_t, 5> ModeImages(int32_t base, int32_t mode) {
    const int32_t b = base + 5 * std::clamp(mode, 0, 2);
    return {b, b + 3, b + 1, b + 2, b + 4};
}

void SetModeImages(vanta::CButton& button, int32_t base, int32_t mode) {
    const std::array<int32_t, 5> i = ModeImages(base, mode);
    pp_ui::SetButtonImages(button, {i[0], i[1], i[2], i[3], i[4]});
}

void SetButtonTip(vanta::CCtrlBase& owner, vanta::CButton& button, const std::u16string& text) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    // Refresh sets the mode texts again on every run, so the tip held under this id is removed
    // before the new one is added; otherwise one button would gather several.
    desktop->ToolTip()->DelTool(&owner, button.id);
    desktop->ToolTip()->AddTool(&owner, text.c_str(), &button.rect, button.id);
}

void MoveTo(vanta::CCtrlBase& c, const Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

}  // namespace
}  // namespace story_unit_wnd

using namespace story_unit_wnd;

// Pairs each formation slot's item with the two serial values the unit setting window's model
// holds for it, then lets ComputeUnitEffect turn the three triples into text. The order of the
// slots is kept.
StoryUnitEffectTexts GetUnitEffectTexts(int32_t fieldId, const std::array<int32_t, 3>& slots) {
    const UnitSettingModel& formation = CUnitSettingWnd::Instance().Model();
    UnitTriples triples;
    for (size_t m = 0; m < 3; ++m) {
        const UnitSerialValues values = formation.ValuesOf(slots[m]);
        triples[m] = UnitMemberTriple{slots[m], values.value1, values.value2};
    }
    return ComputeUnitEffect(fieldId, &triples);
}

CStoryFieldUnitWnd& CStoryFieldUnitWnd::Instance() {
    static CStoryFieldUnitWnd window;
    return window;
}

// One menu serves all units and both mode kinds. SetMenuKind tells it which it stands for after
// each opening.
CStoryFieldUnitWnd::CUnitButtonWnd& CStoryFieldUnitWnd::OrderMenu() {
    static CUnitButtonWnd menu;
    return menu;
}

// Using a member's icon does the same as a double click on its box: it marks the unit on the
// minimap.
void CStoryFieldUnitWnd::CUnitIcon::Use() { CStoryFieldUnitWnd::Instance().MarkUnit(unit, member); }

// Adds the right press to a mode button: it opens the direct choice menu instead of cycling the
// mode. The unit is the distance from the first id of its group, so id 16514 is the battle button
// of unit 1. Other messages go to the plain button.
int32_t CStoryFieldUnitWnd::CUnitButton::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN && IsStoryFieldUnitWndOpen()) {
        // The menu opens at the mouse: the press's point on the desktop.
        const Rect abs = GetAbsRect();
        const int32_t mouseX = abs.left + x, mouseY = abs.top + y;
        if (id >= kStoryUnitBattleId && id < kStoryUnitBattleId + 3) {
            CStoryFieldUnitWnd::Instance().OpenOrderMenu(id - kStoryUnitBattleId, mouseX, mouseY, 1);
        } else if (id >= kStoryUnitReactionId && id < kStoryUnitReactionId + 3) {
            CStoryFieldUnitWnd::Instance().OpenOrderMenu(id - kStoryUnitReactionId, mouseX, mouseY, 0);
        }
        // The right press is used up even when the id belongs to neither mode group.
        return 1;
    }
    return vanta::CButton::OnMouse(message, x, y, wParam, lParam);
}

int32_t CStoryFieldUnitWnd::OnCreate() {
    // Automatic focus is held back while the many child controls are created. The matching resume
    // comes before the base OnCreate, so an early return added in between would leave it
    // suspended.
    vanta::SuspendAutoFocus();
    // Each measure is passed in as its own fallback, so a code the layout lacks leaves the
    // member's present value.
    addx_ = UnitCode(u"addx", addx_);
    addy_ = UnitCode(u"addy", addy_);
    addy2_ = UnitCode(u"addy2", addy2_);
    cx_ = UnitCode(u"cx", cx_);
    cx2_ = UnitCode(u"cx2", cx2_);
    cx3_ = UnitCode(u"cx3", cx3_);
    cy_ = UnitCode(u"cy", cy_);
    cy2_ = UnitCode(u"cy2", cy2_);
    line_ = UnitBox(u"LINE");
    for (int32_t r = 0; r < 3; ++r) {
        UnitRow& row = rows[static_cast<size_t>(r)];
        // Texts 0 and 1 are fixed tags with their own colour. Texts 2 to 6 start empty, and
        // Refresh fills them with the effect's name, its three lines and the remainder.
        for (int32_t c = 0; c < 7; ++c) {
            vanta::CStatic& s = row.texts[static_cast<size_t>(c)];
            pp_ui::MakeStatic(s, this, UnitBox(UnitIndexed(u"STC", c).c_str(), 0, r * addy_), 0,
                              c < 2 ? kUnitTagColour : kUnitValueColour,
                              c < 2 ? LookupTextF("GAME_STORYFIELDUNIT_TAG%d", c) : std::u16string(), kUnitPlainId);
            s.ShowWindow(0);
        }
        pp_ui::MakeStatic(row.name, this, UnitBox(u"STC_UNIT", 0, r * addy_), 0, kUnitTagColour,
                          FillTextArguments(LookupTextF("GAME_STORYFIELDUNIT_UNITNAME"), {TextArgument::Number(r + 1)}),
                          kUnitPlainId);
        row.name.SetFont(vanta::GetTexFont(2));
        for (int32_t m = 0; m < 3; ++m) {
            // This row x 3 + member index is shared by the boxes, the formation, the member looks,
            // the pictures and the tip keys, so they must all change together.
            const size_t i = static_cast<size_t>(r * 3 + m);
            boxes_[0].icons[i] = UnitBox(u"ICON", m * addx_, r * addy_);
            boxes_[0].gauges[i] = UnitBox(u"GAUGE", m * addx_, r * addy_);
            boxes_[0].leaders[i] = UnitBox(u"LEADER", m * addx_, r * addy_);
            // Boxes for style 1 are computed here as well, with their own row step but the same
            // column step. Switching styles then only moves controls.
            boxes_[1].icons[i] = UnitBox(u"ICON2", m * addx_, r * addy2_);
            boxes_[1].gauges[i] = UnitBox(u"GAUGE2", m * addx_, r * addy2_);
            boxes_[1].leaders[i] = UnitBox(u"LEADER2", m * addx_, r * addy2_);
            CUnitIcon& icon = row.icons[static_cast<size_t>(m)];
            icon.unit = r;
            icon.member = m;
            // Icon ids run from 16501 to 16509, right up to the first reaction id at 16510. A
            // fourth member or row would collide with the order buttons.
            icon.Create(vanta::kStyleVisible, boxes_[0].icons[i], this, kStoryUnitFirstIconId + r * 3 + m);
            icon.SetSkin(kUnitFrame);
            icon.SetDragEnabled(0);
            icon.ShowWindow(0);
            // The tip is tied to the window and the box rather than to the icon control, because
            // the icon stays hidden for members that have no item. GetToolTip supplies the text.
            pp_ui::AddTip(this, boxes_[0].icons[i], kStoryUnitFirstIconId + r * 3 + m);
            row.damage[static_cast<size_t>(m)].Create(vanta::kStyleVisible, boxes_[0].icons[i], this, kUnitPlainId);
            row.damage[static_cast<size_t>(m)].ShowWindow(0);
            row.leader[static_cast<size_t>(m)].Create(vanta::kStyleVisible, boxes_[0].leaders[i], this, kUnitPlainId);
            row.leader[static_cast<size_t>(m)].SetImage(kUnitLeaderImage);
            row.leader[static_cast<size_t>(m)].ShowWindow(0);
        }
        // The order here must match kFirstIds and the layout parts BTN0 to BTN4. Other methods
        // also rely on it: Draw takes box 4 as the revive place and OpenMoveWnd takes box 3 as the
        // point button.
        vanta::CButton* buttons[5] = {&row.reaction, &row.battle, &row.follow, &row.point, &row.revive};
        static constexpr int32_t kFirstIds[5] = {kStoryUnitReactionId, kStoryUnitBattleId, kStoryUnitFollowId,
                                                 kStoryUnitPointId, kStoryUnitReviveId};
        for (int32_t b = 0; b < 5; ++b) {
            const Rect box = UnitBox(UnitIndexed(u"BTN", b).c_str(), 0, r * addy_);
            boxes_[0].buttons[static_cast<size_t>(r)][static_cast<size_t>(b)] = box;
            boxes_[1].buttons[static_cast<size_t>(r)][static_cast<size_t>(b)] =
                UnitBox(UnitIndexed(u"BTN", b, u"_1").c_str(), 0, r * addy2_);
            // The row is added to the group's first id, so the battle button of row 2 gets 16513 +
            // 2 = 16515.
            buttons[b]->Create(kUnitButtonStyle, box, this, kFirstIds[b] + r);
        }
        SetModeImages(row.reaction, kUnitReactionBase, 0);
        SetModeImages(row.battle, kUnitBattleBase, 0);
        pp_ui::SetButtonImages(row.follow, {3890, 3893, 3891, 3892, 3894});
        pp_ui::SetButtonImages(row.point, {3895, 3898, 3896, 3897, 3899});
        pp_ui::SetButtonImages(row.revive, {3902, 3904, 3903, 3902, -1});
        SetButtonTip(*this, row.reaction, LookupTextF("GAME_STORYFIELDUNIT_HELP_REACTION%d", 0));
        SetButtonTip(*this, row.battle, LookupTextF("GAME_STORYFIELDUNIT_HELP_BATTLE%d", 0));
        SetButtonTip(*this, row.follow, LookupTextF("GAME_STORYFIELDUNIT_HELP_MOVE0"));
        SetButtonTip(*this, row.point, LookupTextF("GAME_STORYFIELDUNIT_HELP_MOVE1"));
        // Revive stays hidden and disabled until the unit's order record says it is revivable.
        row.revive.ShowWindow(0);
        row.revive.EnableWindow(0);
    }
    // Drops a wait left over from an earlier opening, since commands are not sent while a request
    // is pending.
    GetStoryFieldState().unit.pending = false;
    if (g_unitStyle == kUnitUnread) g_unitStyle = ReadSettingInt(kUnitSettings, "Style", 0);
    // The stored setting can hold any number, and the style is later used as an index into boxes_.
    style_ = std::clamp(g_unitStyle, 0, 2);
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Comes last because it moves, sizes and refreshes controls that must all exist by now, and it
    // needs both box tables filled.
    SetStyle(style_);
    return result;
}

// Switches the layout and wraps at both ends, so 3 becomes 0 and -1 becomes 2. Styles 0 and 1 show
// the rows; style 2 shrinks the window to its caption.
void CStoryFieldUnitWnd::SetStyle(int32_t style) {
    if (style < 0) style = 2;
    if (style > 2) style = 0;
    style_ = style;
    const int32_t width = style == 0 ? cx_ : style == 1 ? cx2_ : cx3_;
    const int32_t height = style == 0 ? cy_ : style == 1 ? cy2_ : kUnitCaptionHeight;
    // This is the height for the bare style. For styles 0 and 1 Refresh sets it again from the
    // unit count; for style 2 Refresh leaves early and the caption height stands.
    SetWindowPos(0, 0, 0, width, height, vanta::kSizeOnly);
    // Only entries 0 and 1 of boxes_ are filled, so PlaceStyle must not run for style 2.
    if (style != 2) PlaceStyle();
    Refresh();
}

// Moves the icons, damage pictures, leader marks and buttons to the current style's boxes. It
// changes no visibility; SetStyle calls Refresh afterwards for that.
void CStoryFieldUnitWnd::PlaceStyle() {
    const StyleBoxes& b = boxes_[static_cast<size_t>(style_)];
    vanta::CCtrlDesktop* desktop = GetDesktop();
    for (int32_t r = 0; r < 3; ++r) {
        UnitRow& row = rows[static_cast<size_t>(r)];
        for (int32_t m = 0; m < 3; ++m) {
            const size_t i = static_cast<size_t>(r * 3 + m);
            MoveTo(row.icons[static_cast<size_t>(m)], b.icons[i]);
            MoveTo(row.damage[static_cast<size_t>(m)], b.icons[i]);
            MoveTo(row.leader[static_cast<size_t>(m)], b.leaders[i]);
            // A member's tip covers a fixed box, so it is removed and added again at the new place
            // under the same key.
            if (desktop != nullptr && desktop->ToolTip() != nullptr) {
                desktop->ToolTip()->DelTool(this, kStoryUnitFirstIconId + static_cast<int32_t>(i));
            }
            pp_ui::AddTip(this, b.icons[i], kStoryUnitFirstIconId + static_cast<int32_t>(i));
        }
        vanta::CButton* buttons[5] = {&row.reaction, &row.battle, &row.follow, &row.point, &row.revive};
        for (int32_t k = 0; k < 5; ++k) MoveTo(*buttons[k], b.buttons[static_cast<size_t>(r)][static_cast<size_t>(k)]);
    }
}

// Rebuilds what the controls show from the current record: hide everything, then show what
// applies. It can be called at any time, and does nothing while the window is not created.
void CStoryFieldUnitWnd::Refresh() {
    if (!IsCreated()) return;
    // Hiding all first means that a unit or member gone from the record needs no handling of its
    // own below.
    for (UnitRow& row : rows) {
        row.name.ShowWindow(0);
        for (vanta::CStatic& s : row.texts) s.ShowWindow(0);
        for (CUnitIcon& icon : row.icons) icon.ShowWindow(0);
        for (vanta::CPicBox& p : row.damage) p.ShowWindow(0);
        for (vanta::CPicBox& p : row.leader) p.ShowWindow(0);
        for (vanta::CButton* b : {static_cast<vanta::CButton*>(&row.reaction), static_cast<vanta::CButton*>(&row.battle),
                                  &row.follow, &row.point, &row.revive}) {
            b->ShowWindow(0);
        }
    }
    ReleaseMemberIcons();
    // Must follow the hiding loop, because it shows leader marks and damage pictures again. It
    // also runs in style 2, where the caption still carries the count of members alive.
    RefreshTitle();
    if (style_ == 2) return;
    LoadMemberIcons();
    StoryUnitState& state = StoryUnitState::Get();
    const int32_t unitCount = state.GetUnitCount();
    const int32_t base = style_ == 0 ? cy_ : cy2_;
    // The base height already holds one row, so three units make the window two row steps taller
    // than one unit does.
    SetWindowPos(0, 0, 0, rect.right - rect.left, StoryUnitWndHeight(unitCount, RowStep(), base),
                 vanta::kSizeOnly);
    CItemManager& items = CItemManager::Instance();
    for (int32_t k = 0; k < 3; ++k) {
        UnitRow& row = rows[static_cast<size_t>(k)];
        const StoryUnitTypeMembers* type = UnitTypeOf(k);
        for (int32_t m = 0; m < 3; ++m) {
            CUnitIcon& icon = row.icons[static_cast<size_t>(m)];
            const FormationSlot& slot = state.formation[static_cast<size_t>(k * 3 + m)];
            // A member id of 0 or below is an empty slot and is not looked up.
            const ItemRecord* item = slot.memberId > 0 ? items.FindItem(slot.memberId) : nullptr;
            icon.SetSkin(type != nullptr && (*type)[static_cast<size_t>(m)].frame != 0 ? kUnitFrameMarked : kUnitFrame);
            // Without an item the icon stays hidden, and Draw paints the unit type's own picture
            // in that box instead.
            if (item == nullptr) continue;
            icon.SetItemId(slot.memberId, static_cast<int32_t>(item->ItemId), 0);
            icon.ShowWindow(1);
            // The first member with an item brings up the row's order buttons; for later members
            // they are already visible.
            if (!row.reaction.IsVisible()) {
                row.reaction.ShowWindow(1);
                row.battle.ShowWindow(1);
                row.follow.ShowWindow(1);
                row.point.ShowWindow(1);
            }
        }
        // No status means the unit is not on the field, so its buttons keep their earlier images
        // and tips.
        if (state.FindUnitStatus(k) != nullptr) {
            const UnitOrder& order = state.orders[static_cast<size_t>(k)];
            SetModeImages(row.reaction, kUnitReactionBase, order.reaction);
            SetModeImages(row.battle, kUnitBattleBase, order.battle);
            SetButtonTip(*this, row.reaction, LookupTextF("GAME_STORYFIELDUNIT_HELP_REACTION%d", order.reaction));
            SetButtonTip(*this, row.battle, LookupTextF("GAME_STORYFIELDUNIT_HELP_BATTLE%d", order.battle));
            // The active order is shown by using the button's second image as its normal one. With
            // move 0, follow rests on 3893 and point on 3895; with any other move, follow rests on
            // 3890 and point on 3898.
            pp_ui::SetButtonImages(row.follow, {order.move == 0 ? 3893 : 3890, 3893, 3891, 3892, 3894});
            pp_ui::SetButtonImages(row.point, {order.move != 0 ? 3898 : 3895, 3898, 3896, 3897, 3899});
            row.revive.ShowWindow(order.revivable != 0 ? 1 : 0);
            row.revive.EnableWindow(order.revivable != 0 ? 1 : 0);
            // Every unit on the field can be given orders, members shown or not.
            row.reaction.ShowWindow(1);
            row.battle.ShowWindow(1);
            row.follow.ShowWindow(1);
            row.point.ShowWindow(1);
        }
        // Only style 0 has room for the name and the effect texts, and only rows within the unit
        // count get them.
        if (style_ == 0 && k < unitCount) {
            row.name.ShowWindow(1);
            for (vanta::CStatic& s : row.texts) s.ShowWindow(1);
            // The unit's three formation slots lie next to each other: unit 1 uses entries 3, 4
            // and 5.
            const std::array<int32_t, 3> slots{state.formation[static_cast<size_t>(k * 3)].memberId,
                                               state.formation[static_cast<size_t>(k * 3 + 1)].memberId,
                                               state.formation[static_cast<size_t>(k * 3 + 2)].memberId};
            const StoryUnitEffectTexts effect = GetUnitEffectTexts(UnitEffectOwner(), slots);
            row.texts[2].SetText(effect.name.c_str());
            for (int32_t l = 0; l < 3; ++l) row.texts[static_cast<size_t>(3 + l)].SetText(effect.lines[static_cast<size_t>(l)].c_str());
            row.texts[6].SetText(effect.more.c_str());
        }
    }
}

// Updates the leader marks, the damage pictures and the caption from one count of the members, so
// the caption's numbers and the pictures come from the same reading of the record.
void CStoryFieldUnitWnd::RefreshTitle() {
    if (!IsCreated() || !UnitFieldKnown()) return;
    const StoryUnitCount count = CountStoryUnitMembers(StoryUnitState::Get(), UnitTypeOf, style_);
    for (int32_t k = 0; k < 3; ++k) {
        UnitRow& row = rows[static_cast<size_t>(k)];
        for (int32_t m = 0; m < 3; ++m) {
            const StoryUnitMemberLook& look = count.members[static_cast<size_t>(k * 3 + m)];
            row.leader[static_cast<size_t>(m)].ShowWindow(look.leader ? 1 : 0);
            vanta::CPicBox& damage = row.damage[static_cast<size_t>(m)];
            // Image 0 stands for no damage picture, so the box is hidden and keeps its old image
            // rather than being given 0.
            if (look.exists && look.damageImage != 0) damage.SetImage(look.damageImage);
            damage.ShowWindow(look.exists && look.damageImage != 0 ? 1 : 0);
        }
    }
    SetText(FillTextArguments(LookupTextF("GAME_STORYFIELDUNIT_TITLE"),
                              {TextArgument::Number(count.alive), TextArgument::Number(count.total)})
                .c_str());
}

// Loads the type's portraits for Draw. Members of kind 2 are skipped because the player's own item
// takes that place and has its icon control.
void CStoryFieldUnitWnd::LoadMemberIcons() {
    for (int32_t k = 0; k < 3; ++k) {
        const StoryUnitTypeMembers* type = UnitTypeOf(k);
        if (type == nullptr) continue;
        for (int32_t m = 0; m < 3; ++m) {
            const StoryUnitTypeMember& member = (*type)[static_cast<size_t>(m)];
            if (member.icon <= 0 || member.kind == 2) continue;
            char name[32];
            // Icon 1234 gives 1234p.tga. The icon is positive here, so the longest name is ten
            // digits, five characters and the terminator, 16 of the 32 bytes.
            std::snprintf(name, sizeof name, "%dp.tga", member.icon);
            memberPictures_[static_cast<size_t>(k * 3 + m)].Load(kUnitPackArchive, name);
        }
    }
}

void CStoryFieldUnitWnd::ReleaseMemberIcons() {
    for (StoryArchivePicture& p : memberPictures_) p.Clear();
}

// Paints what the child controls do not cover. Health and countdown are read from the record on
// each call, so the gauges move without a Refresh.
void CStoryFieldUnitWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated() || style_ == 2 || !UnitFieldKnown()) return;
    StoryUnitState& state = StoryUnitState::Get();
    const StoryUnitCount count = CountStoryUnitMembers(state, UnitTypeOf, style_);
    const StyleBoxes& b = boxes_[static_cast<size_t>(style_)];
    for (int32_t k = 0; k < 3; ++k) {
        const StoryUnitTypeMembers* type = UnitTypeOf(k);
        const UnitStatus* status = state.FindUnitStatus(k);
        // A row needs both a type, which gives frames and portraits, and a status, which gives
        // health.
        if (type == nullptr || status == nullptr) continue;
        UnitRow& row = rows[static_cast<size_t>(k)];
        for (int32_t m = 0; m < 3; ++m) {
            const size_t i = static_cast<size_t>(k * 3 + m);
            const int32_t frameSprite = (*type)[static_cast<size_t>(m)].frame != 0 ? kUnitFrameMarked : kUnitFrame;
            pp_ui::DrawSprite(*this, frameSprite, b.icons[i], kUnitSpriteOpacity);
            // The frame above is drawn for an empty place too; the portrait and the gauge need a
            // member that exists.
            if (!count.members[i].exists) continue;
            if (!row.icons[static_cast<size_t>(m)].IsVisible()) DrawStoryPicture(*this, memberPictures_[i], b.icons[i]);
            const Rect& g = b.gauges[i];
            pp_ui::DrawSprite(*this, kUnitGaugeFrame, g, kUnitSpriteOpacity);
            const int32_t health = status->health[static_cast<size_t>(m)];
            // Health counts as a percentage of the gauge's inner width, one pixel in from each
            // side. In a gauge 52 wide, health 40 gives 40 x 50 / 100 = 20 pixels. The division
            // rounds down, so health 1 gives 0 and no bar is drawn.
            const int32_t width = health * (g.right - g.left - 2) / 100;
            if (width > 0) {
                pp_ui::DrawSprite(*this, count.members[i].barSprite,
                                  Rect{g.left + 1, g.top + 1, g.left + 1 + width, g.bottom - 1}, kUnitSpriteOpacity);
            }
        }
        const UnitOrder& order = state.orders[static_cast<size_t>(k)];
        // The countdown read further down can make a unit revivable with no Refresh in between, so
        // the button is also brought up here, on the following Draw. The status box is skipped
        // because the button takes the same place.
        if (order.revivable != 0) {
            if (!row.revive.IsVisible()) {
                row.revive.ShowWindow(1);
                row.revive.EnableWindow(1);
            }
            continue;
        }
        const Rect& box = b.buttons[static_cast<size_t>(k)][4];
        // The countdown is read only while it runs: reading it at its end makes the unit revivable.
        const int32_t countdown = order.reviveCountdown >= 1 ? state.GetReviveCountdown(k) : 0;
        pp_ui::DrawSprite(*this, countdown >= 1 ? kUnitCountdownBox : kUnitStatusBox, box, kUnitSpriteOpacity);
        if (countdown >= 1) {
            const Rect abs = GetAbsRect();
            // The digits are placed in desktop coordinates, hence the window's absolute corner is
            // added, while DrawSprite gets boxes local to the window. The value is capped at 999
            // to fit three digits.
            UINumberImage::DrawNumberEx(abs.left + box.left + kUnitCountdownX, abs.top + box.top + kUnitCountdownY,
                                        std::min(countdown, 999), 3, 0, 0, false);
        }
    }
    const int32_t unitCount = state.GetUnitCount();
    // Starts at 1 because lines stand between rows: three units get two lines, one unit gets none.
    // The right end follows the window's actual width, which differs by style.
    for (int32_t k = 1; k < unitCount; ++k) {
        const int32_t dy = k * RowStep();
        pp_ui::DrawSprite(*this, kUnitLine, Rect{line_.left, line_.top + dy, rect.right - rect.left - 2, line_.bottom + dy},
                          kUnitSpriteOpacity);
    }
}

// Handles ids 16510 to 16524, the five button groups of three, and leaves all others to the
// dialog. The two callbacks let the shared rules open windows without knowing this class.
int32_t CStoryFieldUnitWnd::OnCommand(int32_t id) {
    if (id < kStoryUnitReactionId || id >= kStoryUnitReviveId + 3) return CCtrlDialog::OnCommand(id);
    StoryUnitCommandContext context;
    context.openMiniMap = [] {
        OpenMiniMap();
        // Opening may leave the minimap hidden, so the answer is its state after the call rather
        // than a fixed yes.
        return IsMiniMapOpen();
    };
    context.openMoveWnd = [this](int32_t unit) { OpenMoveWnd(unit); };
    return RunStoryUnitCommand(id, context);
}

// Puts a five second marker on the minimap at the unit's position. The record holds one position
// per unit, so all three members mark the same spot; the member only decides whether there is
// anyone to mark.
void CStoryFieldUnitWnd::MarkUnit(int32_t unit, int32_t member) const {
    const UnitStatus* status = StoryUnitState::Get().FindUnitStatus(unit);
    if (status == nullptr || status->present == 0 || member < 0 || member > 2) return;
    // A member with no health left is not marked, even when the others of the unit are alive.
    if (status->health[static_cast<size_t>(member)] == 0) return;
    // Earlier markers go first, so that marking one unit after another does not leave several on
    // the map.
    CMiniMap::Instance().ClearMarkers();
    CMiniMap::Instance().SetMarker(0, StoryUnitState::kGimmickMarkerEffect, status->x, status->y, kUnitMarkerMs, 0);
}

int32_t CStoryFieldUnitWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The desktop hands the point over local to the window.
    if (message == platform::WM_LBUTTONDBLCLK && style_ != 2) {
        // The boxes are tested directly because a member drawn without an item has a hidden icon
        // control that cannot take the click. Box 5 is unit 1, member 2.
        const StyleBoxes& b = boxes_[static_cast<size_t>(style_)];
        for (int32_t i = 0; i < 9; ++i) {
            if (b.icons[static_cast<size_t>(i)].Contains(vanta::Point{x, y})) {
                MarkUnit(i / 3, i % 3);
                return 1;
            }
        }
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    // The dialog's own answer is dropped and the window reports the message as handled.
    return 1;
}

int32_t CStoryFieldUnitWnd::OnButtonIcon(int32_t type) {
    if (type == kUnitStyleIcon) {
        SetStyle(style_ + 1);
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

// Names a member from the npc table. The key is the icon id, so 16506 is index 5, which is unit 1,
// member 2. It returns 0 when there is nothing to show.
int32_t CStoryFieldUnitWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kStoryUnitFirstIconId || key >= kStoryUnitFirstIconId + 9) return CCtrlDialog::GetToolTip(key, request, extra);
    const int32_t unit = (key - kStoryUnitFirstIconId) / 3, m = (key - kStoryUnitFirstIconId) % 3;
    const StoryUnitTypeMembers* type = UnitTypeOf(unit);
    if (type == nullptr) return 0;
    const StoryUnitTypeMember& member = (*type)[static_cast<size_t>(m)];
    // A member of kind 2 is the player's own item, so the type's npc name would not fit it.
    if (member.npcId <= 0 || member.kind == 2) return 0;
    const CombatNpcRecord* npc = CCombatNPCContainer::Instance().Find(member.npcId);
    return npc != nullptr && pp_ui::AnswerTip(request, npc->name) ? 1 : 0;
}

// Stores place and style for the next opening and tidies up what belongs to this window. The base
// OnClose runs last, after the position has been read and the tips removed.
void CStoryFieldUnitWnd::OnClose() {
    const Rect r = GetAbsRect();
    g_unitPlace.Remember(r.left, r.top);
    g_unitStyle = style_;
    WriteSettingInt(kUnitSettings, "Style", g_unitStyle);
    // The move window and the order menu are created on the desktop, not as children of this
    // window, so they have to be closed explicitly.
    CloseStoryUnitMoveWnd();
    CloseStoryUnitOrderMenu();
    ReleaseMemberIcons();
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// Opens the mode menu at a desktop point for one unit; kind 0 is reaction and 1 is battle. A menu
// still open is closed first, so the new one is created afresh at the new point.
void CStoryFieldUnitWnd::OpenOrderMenu(int32_t unit, int32_t x, int32_t y, int32_t kind) {
    CloseStoryUnitOrderMenu();
    vanta::CCtrlDesktop* desktop = GetDesktop();
    if (desktop == nullptr) return;
    const Rect menuBox = UnitBox(u"SUB_BTNMENU_BASE");
    const platform::Rect placed = PlaceStoryUnitMenu(platform::Rect{menuBox.left, menuBox.top, menuBox.right, menuBox.bottom},
                                                     x, y, platform::Rect{desktop->rect.left, desktop->rect.top,
                                                                          desktop->rect.right, desktop->rect.bottom});
    CUnitButtonWnd& menu = OrderMenu();
    if (!menu.Create(u"", vanta::kStyleVisible, Rect{placed.left, placed.top, placed.right, placed.bottom}, desktop,
                     kStoryUnitMenuId)) {
        return;
    }
    // Must come after Create, because the menu's OnCreate builds the buttons and resets unit and
    // kind to -1.
    menu.SetMenuKind(unit, kind);
}

// ---- the order menu ---------------------------------------------------------------

int32_t CStoryFieldUnitWnd::CUnitButtonWnd::OnCreate() {
    const Rect first = UnitBox(u"SUB_BTNMENU_BTN");
    const Rect base = UnitBox(u"SUB_BTNMENU_BASE");
    // Without a step in the layout, the buttons are spaced by their width plus two pixels.
    const int32_t step = pp_ui::PartCode(kUnitLayout, u"SUB_BTNMENU_BTN", u"addx", first.right - first.left + 2);
    for (int32_t i = 0; i < 3; ++i) {
        // The layout gives base and button in the same coordinates, so the base corner is
        // subtracted to make the button local to the menu. With base left 100, button left 104 and
        // step 26, the buttons start at 4, 30 and 56.
        const Rect r{first.left - base.left + i * step, first.top - base.top, first.right - base.left + i * step,
                     first.bottom - base.top};
        buttons[static_cast<size_t>(i)].Create(kUnitButtonStyle, r, this, kStoryUnitMenuFirstButtonId + i);
    }
    unit_ = kind_ = -1;
    return CCtrlDialog::OnCreate();
}

// Gives button i the picture and tip of mode i, so the button's position is itself the choice that
// OnCommand sends.
void CStoryFieldUnitWnd::CUnitButtonWnd::SetMenuKind(int32_t unit, int32_t kind) {
    unit_ = unit;
    kind_ = kind;
    for (int32_t i = 0; i < 3; ++i) {
        vanta::CButton& b = buttons[static_cast<size_t>(i)];
        SetModeImages(b, kind == 0 ? kUnitReactionBase : kUnitBattleBase, i);
        SetButtonTip(*this, b, kind == 0 ? LookupTextF("GAME_STORYFIELDUNIT_HELP_REACTION%d", i)
                                         : LookupTextF("GAME_STORYFIELDUNIT_HELP_BATTLE%d", i));
    }
}

int32_t CStoryFieldUnitWnd::CUnitButtonWnd::OnCommand(int32_t id) {
    if (id < kStoryUnitMenuFirstButtonId || id >= kStoryUnitMenuFirstButtonId + 3) return 0;
    return RunStoryUnitMenuChoice(unit_, kind_, id - kStoryUnitMenuFirstButtonId);
}

// The menu closes itself as soon as another window is active. It returns right after Destroy, so
// the base update does not run on a destroyed window.
int32_t CStoryFieldUnitWnd::CUnitButtonWnd::Update() {
    if (IsCreated() && GetActiveWindow() != this) {
        Destroy();
        return 0;
    }
    return CCtrlDialog::Update();
}


// ---- the move window ----------------------------------------------------------------

namespace story_unit_wnd {
namespace {

constexpr uint32_t kMoveStyle = 0x12C00000;  // visible, caption, close icon
constexpr int32_t kMoveLeft = 5;
constexpr int32_t kMoveTop = 16;
constexpr int32_t kMoveSmall = 128;
constexpr int32_t kMoveOwnSprite = 1290;
constexpr int32_t kMoveUnitSprites[3] = {1345, 1346, 1347};

// The longer side of the minimap picture, or 0 without one, which makes OpenMoveWnd choose the
// small window.
int32_t MovePictureSize() {
    const dxTexture* t = CMiniMap::Instance().PictureTexture();
    return t != nullptr ? static_cast<int32_t>(std::max(t->width, t->height)) : 0;
}

}  // namespace
}  // namespace story_unit_wnd

CStoryFieldUnitWnd::CUnitMoveWnd& CStoryFieldUnitWnd::MoveWnd() {
    static CUnitMoveWnd window;
    return window;
}

// Opens the move window for a unit, or turns an open one over to that unit.
void CStoryFieldUnitWnd::OpenMoveWnd(int32_t unit) {
    vanta::CCtrlDesktop* desktop = GetDesktop();
    if (desktop == nullptr || unit < 0 || unit > 2) return;
    const bool large = MovePictureSize() > kMoveSmall;
    // The sizes are the map area plus its borders: 256 + 5 + 5 = 266 wide and 16 + 256 + 5 = 277
    // high, or 138 by 149 for an area of 128. They must follow kMoveLeft and kMoveTop if those
    // change.
    const int32_t width = large ? 266 : 138, height = large ? 277 : 149;
    const std::u16string title =
        FillTextArguments(LookupTextF("GAME_STORYFIELDUNIT_MOVESETWND"), {TextArgument::Number(unit + 1)});
    CUnitMoveWnd& w = MoveWnd();
    // An open window keeps its place and size; only the title and, below, the unit change.
    if (w.IsCreated()) {
        w.SetText(title.c_str());
    } else {
        const Rect abs = GetAbsRect();
        // The window opens at the unit's point button. Style 2 has no boxes, so it falls back to
        // those of style 0.
        const Rect& point = boxes_[static_cast<size_t>(style_ == 1 ? 1 : 0)].buttons[static_cast<size_t>(unit)][3];
        const platform::Rect placed =
            PlaceStoryUnitMenu(platform::Rect{0, 0, width, height}, abs.left + point.left, abs.top + point.top,
                               platform::Rect{desktop->rect.left, desktop->rect.top, desktop->rect.right, desktop->rect.bottom});
        if (!w.Create(title.c_str(), kMoveStyle, Rect{placed.left, placed.top, placed.right, placed.bottom}, desktop,
                      kStoryUnitMoveWndId)) {
            return;
        }
        w.SetFont(vanta::GetTexFont(1));
    }
    // Must follow Create, since OnCreate sets the unit back to -1 and the area to its default.
    w.SetUnit(unit);
}

int32_t CStoryFieldUnitWnd::CUnitMoveWnd::OnCreate() {
    unit_ = -1;
    area_ = StoryMoveArea{};
    // A target still waiting from an earlier opening would make RunStoryMoveClick ignore presses
    // in the new window.
    GetStoryFieldState().unitMove.pending = false;
    return CCtrlDialog::OnCreate();
}

// Works out the map area and offsets from the minimap picture and the ground grid. Draw and the
// click handling share this area_, so the pressed point and the drawn map agree. Without a picture
// the sizes are passed as 0.
void CStoryFieldUnitWnd::CUnitMoveWnd::SetUnit(int32_t unit) {
    unit_ = unit;
    const dxTexture* t = CMiniMap::Instance().PictureTexture();
    area_ = FitStoryMoveArea(t != nullptr ? static_cast<int32_t>(t->width) : 0, t != nullptr ? static_cast<int32_t>(t->height) : 0,
                             CGroundAttribute::Current().Width(), CGroundAttribute::Current().Height());
}

int32_t CStoryFieldUnitWnd::CUnitMoveWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        // The point is local to the window, and presses outside the map send nothing. The result
        // is not needed, as the press goes on to the dialog either way.
        RunStoryMoveClick(unit_, area_, x, y, CGroundAttribute::Current().Width(), CGroundAttribute::Current().Height());
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

// Like the order menu, the window closes itself once it is no longer the active one.
int32_t CStoryFieldUnitWnd::CUnitMoveWnd::Update() {
    if (IsCreated() && GetActiveWindow() != this) {
        Destroy();
        return 0;
    }
    return CCtrlDialog::Update();
}

void CStoryFieldUnitWnd::CUnitMoveWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    // Black fills the area inside the borders, so it shows around a map picture smaller than the
    // area, or alone when there is no picture. The left border's width also serves as the right
    // and bottom border.
    vanta::FillRect(Rect{abs.left + kMoveLeft, abs.top + kMoveTop, abs.right - kMoveLeft, abs.bottom - kMoveLeft}, 1.0f,
                    0xFF000000);
    const dxTexture* t = CMiniMap::Instance().PictureTexture();
    if (t == nullptr) return;
    // The corner of the map picture on the desktop. The picture is drawn at its own size, so a
    // unit's position is added to this corner without scaling.
    const int32_t left = abs.left + area_.offsetX + kMoveLeft, top = abs.top + area_.offsetY + kMoveTop;
    DrawMapTexture(*t, ImageRect{0, 0, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height)},
                   platform::Rect{left, top, left + static_cast<int32_t>(t->width), top + static_cast<int32_t>(t->height)},
                   0xFFFFFFFF);
    const int32_t maxX = abs.left + kMoveLeft + area_.area, maxY = abs.top + kMoveTop + area_.area;
    const StoryUnitState& state = StoryUnitState::Get();
    for (const auto& [index, status] : state.units) {
        // The units are held by key, so the index is checked before it reaches the orders and the
        // three sprites. Absent and down units are not drawn.
        if (index < 0 || index > 2 || status.present == 0 || state.orders[static_cast<size_t>(index)].IsDown()) continue;
        // Keeps the mark at least 4 pixels inside the map area. With the window at 0 and an area
        // of 128, x stays within 9 and 129, so a unit beyond the edge still shows at the border.
        const int32_t x = std::clamp(left + status.x + 1, abs.left + kMoveLeft + 4, maxX - 4);
        const int32_t y = std::clamp(top + status.y + 1, abs.top + kMoveTop + 4, maxY - 4);
        DrawMapSprite(kMoveUnitSprites[index], x, y, 0xFFFFFFFF, 0.0f);
    }
    const MiniMapState& own = MiniMapState::Instance();
    // Drawn last, so the player's own mark lies on top of the units' marks.
    DrawMapSprite(kMoveOwnSprite, left + own.ownX, top + own.ownY, 0xFFFFFFFF, -own.facing);
}

// ---- the handlers' side --------------------------------------------------------------

bool IsStoryFieldUnitWndOpen() { return CStoryFieldUnitWnd::Instance().IsCreated() != 0; }

// Lets callers report a changed record without checking whether the window is open.
void RefreshStoryFieldUnitWnd() {
    if (IsStoryFieldUnitWndOpen()) CStoryFieldUnitWnd::Instance().Refresh();
}

bool IsStoryUnitOrderMenuOpen() { return CStoryFieldUnitWnd::OrderMenu().IsCreated() != 0; }

void CloseStoryUnitOrderMenu() {
    if (IsStoryUnitOrderMenuOpen()) CStoryFieldUnitWnd::OrderMenu().Destroy();
}

// The menu's buttons are fixed; the unit's modes show on the unit window.
void RefreshStoryUnitOrderMenu() {}

// The menu opens from a mode button's right press, at the pointer.
void OpenStoryUnitOrderMenuNow() {}

bool IsStoryUnitMoveWndOpen() { return CStoryFieldUnitWnd::MoveWnd().IsCreated() != 0; }

// Opens the window for the unit it last served, or for unit 0 when none has been set.
void OpenStoryUnitMoveWndNow() {
    const int32_t unit = CStoryFieldUnitWnd::MoveWnd().Unit();
    CStoryFieldUnitWnd::Instance().OpenMoveWnd(unit >= 0 ? unit : 0);
}

void CloseStoryUnitMoveWnd() {
    if (IsStoryUnitMoveWndOpen()) CStoryFieldUnitWnd::MoveWnd().Destroy();
}

// The move window draws the state every frame.
void RefreshStoryUnitMoveWnd() {}

// Creates the window unless it is already there or no desktop exists, so repeated calls do no harm
// to an open one.
void CreateStoryFieldUnitWnd() {
    CStoryFieldUnitWnd& w = CStoryFieldUnitWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (w.IsCreated() || desktop == nullptr) return;
    LayoutBox base = pp_ui::BaseBox(kUnitLayout);
    // Used when the layout gives no usable size. OnCreate sets the size of the chosen style
    // afterwards in any case.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 300, 120};
    // The remembered place is applied at creation, and tracking starts only when the window was
    // really created.
    if (w.Create(u"", kUnitStyle, g_unitPlace.OpenRect(base), desktop, kStoryUnitWndId)) g_unitPlace.Track(&w);
}

void DestroyStoryFieldUnitWnd() {
    if (IsStoryFieldUnitWndOpen()) CStoryFieldUnitWnd::Instance().Destroy();
}

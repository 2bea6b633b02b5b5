/*
 * Drives the window a player has open in a room and on its stage map: the target's HP gauge,
 * points, wave and placed counts, and three tabs, one with the members and stage details and two
 * with skill lists. UpdateLayout is the centre: it sizes the window for the current tab and fills
 * that page, and each page filler hides the other page's controls. Update watches scrolling and
 * tab changes and lays out again. Questions raised by buttons or the popup menu are answered
 * through the relay in OnMessage, where the request goes out. Height, position and expanded state
 * live in a record that outlasts the window and are saved on close.
 */
#include "windows/partner/partner_protect_menu.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/partner_protect.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "session/lobby_social_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_room_set.h"
#include "windows/partner/partner_protect_stage.h"

using vanta::Rect;

namespace pp_menu {
namespace {

constexpr const char16_t* kMenuLayout = u"UI_PARTNERPROTECT_MENU_WND";
constexpr const char* kMenuSection = "PartnerProtectMenu";
constexpr uint32_t kMenuStyle = 0x10C48000;  // visible, caption, sizable, pass-through icon
// The sizable bit within kMenuStyle. UpdateLayout sets it on the skill tabs and clears it on the
// member tab; the collapsed window has it cleared too.
constexpr uint32_t kMenuSizable = 0x40000;
// Marks a height not yet read from the settings. Only the first opening reads it; later openings
// use the height in memory.
constexpr int32_t kMenuUnread = -1;
constexpr int32_t kMenuStageMapKind = 17;
// One notch of the mouse wheel, the standard Windows wheel delta.
constexpr int32_t kMenuWheelStep = 120;
// Control id of the popup menu of member row 0. The row is added to it, so OnMessage can tell from
// lParam alone which row the menu belonged to: 911 is row 2.
constexpr int32_t kMenuMemberPopup = 909;
constexpr int32_t kMenuTipFirst = 10000;
constexpr int32_t kMenuLeaveCommand = 8440;
constexpr int32_t kMenuBreakCommand = 8441;
constexpr int32_t kMenuKickCommand = 8442;
constexpr int32_t kMenuFriendCommand = 14100;
constexpr int32_t kMenuMemberRowStep = 16;
constexpr uint32_t kMenuTextRight = 0x80;
// Name colours by the member's head value. RefreshMemberRows clamps that value to 0 to 9, so the
// table must keep ten entries.
constexpr uint32_t kMenuSlotColours[10] = {0xFF00AA00, 0xFFFF6600, 0xFFFF3A3A, 0xFF3A6EFF, 0xFF009999,
                                       0xFF9933FF, 0xFFFF53F0, 0xFF007E00, 0xFFFFFFFF, 0xFF86411F};
// These two skill ids are left out of the skill tabs by LoadSkillLists, even when the table has
// entries for them.
constexpr int32_t kMenuGroundSkill = 5600;
constexpr int32_t kMenuTargetSkill = 5601;

// What is remembered of the window between openings: its position, the height used on the skill
// tabs, and whether it was expanded (1) or collapsed (0).
struct MenuPlace {
    WindowPlacement at{kMenuSection};
    int32_t cy = kMenuUnread;
    int32_t style = 1;
};
// The one record shared by opening, resizing, collapsing and closing. Being static, it keeps its
// values while the window is destroyed.
MenuPlace& MenuRememberedPlace() {
    static MenuPlace place;
    return place;
}

Rect MenuBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kMenuLayout, part, 0, dy); }

bool MenuOnStageMap() { return GetCharaWorld().GetMapKind() == kMenuStageMapKind; }

// Turns a row into its member. Rows hold character ids, not pointers, so a member who has left
// since the last refresh gives null instead of a stale entry. An id of -1 marks an unused row.
const MemberEntry* MenuMemberOfRow(const std::array<int32_t, kPPMenuMemberRows>& ids, int32_t row) {
    if (row < 0 || row >= kPPMenuMemberRows || ids[static_cast<size_t>(row)] == -1) return nullptr;
    return CPPMemberMng::GetInstance().FindMember(ids[static_cast<size_t>(row)]);
}

// The own partner (worn in the partner slot, as the member list carries it)
// is below the recommended level of the room's stage.
bool MenuPartnerBelowRecommendedLevel() {
    const MemberEntry* own = CPartnerProtectMng::OwnMember();
    const PartnerProtectEntry* e =
        CPartnerProtectContainer::Instance().FindEntry(CPartnerProtectMng::Rooms().current.stageEntryId);
    // Missing data counts as no warning: no own entry, an unknown stage or no partner worn gives
    // false. A level equal to the recommended one is enough; with 50 recommended, 49 is below and
    // 50 is not.
    return own != nullptr && e != nullptr && own->partnerItemId > 0 && own->partnerLevel < e->values[1];
}

std::u16string MenuGrouped(int64_t value) {
    std::u16string text;
    FormatGroupedNumber(value, &text);
    return text;
}

}  // namespace
}  // namespace pp_menu

using namespace pp_menu;

CPartnerProtectMenuWnd& CPartnerProtectMenuWnd::Instance() {
    static CPartnerProtectMenuWnd window;
    return window;
}

// Builds the controls of both pages at once; later only their visibility and content change. The
// lists are loaded near the end because LoadSkillLists goes on to lay out controls that must exist
// by then.
int32_t CPartnerProtectMenuWnd::OnCreate() {
    // An empty picture box that draws nothing. The message boxes of this window send their answers
    // to it, and OnMessage handles them.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    gaugeBg_ = MenuBox(u"GAUGEBG");
    gaugeFill_ = MenuBox(u"GAUGE");
    gaugeScale_ = MenuBox(u"GAUGESCALE");
    pp_ui::MakeButton(viewButton, this, MenuBox(u"BTN_VIEW"), kPPMenuView, {3417, 3420, 3418, 3419, 3417});
    const char16_t* labelParts[4] = {u"STC_HP", u"STC_HAVEPP", u"STC_WAVE", u"STC_OBJECTMAX"};
    const char* labelKeys[4] = {"GAME_PARTNERPROTECT_MENU_HP", "GAME_PARTNERPROTECT_MENU_HAVEPP",
                                "GAME_PARTNERPROTECT_MENU_WAVE", "GAME_PARTNERPROTECT_MENU_OBJECTNUM"};
    for (size_t i = 0; i < labels.size(); ++i) {
        pp_ui::MakeStatic(labels[i], this, MenuBox(labelParts[i]), kMenuTextRight, pp_ui::kBrown, pp_ui::Text(labelKeys[i]));
    }
    pp_ui::MakeStatic(points, this, MenuBox(u"NUM_HAVEPP"), kMenuTextRight, pp_ui::kWhite);
    pp_ui::MakeStatic(wave, this, MenuBox(u"NUM_WAVE"), vanta::kTextCentred, pp_ui::kWhite);
    pp_ui::MakeStatic(placed, this, MenuBox(u"NUM_OBJECTMAX"), vanta::kTextCentred, pp_ui::kWhite);
    tabs.Create(vanta::kStyleVisible | vanta::kStyleTabStop, MenuBox(u"TAB"), this, 0);
    tabs.SetTabCount(3);
    tabs.tabWidth = 84;
    tabs.tabHeight = 17;
    tabs.leftOffset = 0;
    tabs.gap = 0;
    for (int32_t c = 0; c < 3; ++c) {
        vanta::CTabCtrl::Tab tab;
        // Each tab takes two neighbouring images, the selected one first: tab 2 uses 3455 when
        // selected and 3456 otherwise. A disabled tab looks like an unselected one.
        vanta::LookupUiSpriteImage(3452 + 2 * c, &tab.normal);
        vanta::LookupUiSpriteImage(3451 + 2 * c, &tab.selected);
        vanta::LookupUiSpriteImage(3452 + 2 * c, &tab.disabled);
        tabs.SetTabImages(c, tab);
    }
    pp_ui::MakeButton(expandButton, this, MenuBox(u"BTN_EXP"), kPPMenuExpand, {1109, 1112, 1110, 1111, 1109});
    skillBar.Create(vanta::kStyleVisible, MenuBox(u"SCBAR"), this, 0);
    skillBar.SetImages(97);
    skillBar.page = 8;
    rowStep_ = pp_ui::PartCode(kMenuLayout, u"LIST_ICON", u"addy", 22);
    for (int32_t r = 0; r < kPPMenuSkillRows; ++r) {
        SkillRowControls& row = skillRows[static_cast<size_t>(r)];
        const int32_t dy = r * rowStep_;
        row.icon.Create(vanta::kStyleVisible, MenuBox(u"LIST_ICON", dy), this, 401);
        row.icon.dragEnabled = 0;
        // Each row owns two ids, the even offset for up and the odd one for down: row 3 has
        // offsets 6 and 7. OnCommand takes the row and the direction back out of the id.
        pp_ui::MakeButton(row.up, this, MenuBox(u"LIST_UP", dy), kPPMenuFirstLevel + 2 * r, {951, 954, 952, 953, 955});
        pp_ui::MakeButton(row.down, this, MenuBox(u"LIST_DOWN", dy), kPPMenuFirstLevel + 2 * r + 1,
                          {956, 959, 957, 958, 960});
        pp_ui::MakeStatic(row.name, this, MenuBox(u"LIST_STC", dy), 0, pp_ui::kWhite);
        pp_ui::MakeStatic(row.cost, this, MenuBox(u"LIST_PP", dy), vanta::kTextCentred, pp_ui::kWhite);
        pp_ui::MakeStatic(row.use, this, MenuBox(u"LIST_USE", dy), vanta::kTextCentred, pp_ui::kWhite);
    }
    const int32_t headerIcons[3] = {735, 764, 768};
    for (int32_t c = 0; c < 3; ++c) {
        // The column number is added as a single character, which works because there are fewer
        // than ten columns.
        const std::u16string part = u"SORTBTN_" + std::u16string(1, static_cast<char16_t>(u'0' + c));
        headers[static_cast<size_t>(c)].Create(vanta::kStyleVisible, MenuBox(part.c_str()), this, 13041 + c);
        headers[static_cast<size_t>(c)].SetParts(1419, headerIcons[c]);
        // The headers only label the columns here. Disabling them keeps these sort buttons from
        // taking clicks.
        headers[static_cast<size_t>(c)].EnableWindow(0);
        const std::u16string cell = u"STC_MEMBER_" + std::u16string(1, static_cast<char16_t>(u'0' + c));
        const std::u16string frame = u"FRAME_MEMBER_" + std::u16string(1, static_cast<char16_t>(u'0' + c));
        memberFrames_[static_cast<size_t>(c)] = MenuBox(frame.c_str());
        for (int32_t r = 0; r < kPPMenuMemberRows; ++r) {
            const Rect box = MenuBox(cell.c_str(), r * kMenuMemberRowStep);
            pp_ui::MakeStatic(memberCells[static_cast<size_t>(c)][static_cast<size_t>(r)], this, box,
                              vanta::kTextCentred, pp_ui::kWhite);
            // The key is 100 * row + column on top of the base, so row 2, column 1 has 10201. The
            // tips stay registered on the skill tabs, and GetToolTip ignores them there.
            pp_ui::AddTip(this, box, kMenuTipFirst + 100 * r + c);
        }
    }
    infoTag.Create(vanta::kStyleVisible, MenuBox(u"TAG_INFO"), this, 0);
    infoTag.SetImage(732);
    frameInfo_ = MenuBox(u"FRAME_INFO");
    textInfo_ = MenuBox(u"STC_INFO");
    infoBar.Create(vanta::kStyleVisible, MenuBox(u"BAR_INFO"), this, 0);
    infoBar.SetImages(97);
    infoBar.page = pp_ui::kStageInfoLines;
    pp_ui::MakeButton(exitButton, this, MenuBox(u"BTN_EXIT"), kPPMenuExit, {3441, 3444, 3442, 3443, 3445});
    pp_ui::MakeButton(editButton, this, MenuBox(u"BTN_EDIT"), kPPMenuEdit, {3446, 3449, 3447, 3448, 3450});
    line_ = MenuBox(u"LINE");
    lastSkillBar_ = lastInfoBar_ = 0;
    // The current value is passed along as the fallback, so a layout without the code leaves the
    // size as it was.
    cx_ = pp_ui::PartCode(kMenuLayout, u"BASE", u"cx", cx_);
    cy_ = pp_ui::PartCode(kMenuLayout, u"BASE", u"cy", cy_);
    miny_ = pp_ui::PartCode(kMenuLayout, u"BASE", u"miny", miny_);
    miny2_ = pp_ui::PartCode(kMenuLayout, u"BASE", u"miny2", miny2_);
    // The window may have been created with a remembered height that no longer fits the layout, so
    // it is brought between the smallest and the full height. The width is fixed.
    const int32_t height = std::clamp(static_cast<int32_t>(rect.bottom - rect.top), miny_, cy_);
    SetWindowPos(0, 0, 0, cx_, height, vanta::kSizeOnly);
    expanded_ = true;
    LoadSkillLists();
    // On the stage map the window opens on the first skill tab, since skills are what is used
    // there. The page for it is laid out when OpenPartnerProtectMenu calls SetExpanded after
    // creation.
    if (MenuOnStageMap()) tabs.SetCurSel(1);
    // Recording the tab here keeps the first Update from taking it for a change.
    lastTab_ = tabs.GetCurSel();
    return CCtrlDialog::OnCreate();
}

// Rebuilds both skill lists and the stage description for the current room, then lays out the
// window. It must run again when the room's stage changes. Levels the player has picked are lost,
// as each row starts over at the first level of its entry.
void CPartnerProtectMenuWnd::LoadSkillLists() {
    skills_[0].clear();
    skills_[1].clear();
    const RoomRecord& room = CPartnerProtectMng::Rooms().current;
    for (const PartnerProtectSkillEntry& e : CPartnerProtectSkillContainer::Instance().Entries()) {
        // A key0 of -1 fits every stage; another value must equal the room's stage entry.
        if (e.key0 != -1 && e.key0 != room.stageEntryId) continue;
        // Entries without levels are dropped here because the row below reads the first level
        // without a check.
        if (e.key1 == kMenuGroundSkill || e.key1 == kMenuTargetSkill || e.levels.empty()) continue;
        if (e.value6 != 0 && e.value6 != 1) continue;
        // value6 picks the list, 0 for the first skill tab and 1 for the second. The row keeps a
        // pointer to the table entry, so the table must stay in place as long as the lists are in
        // use.
        skills_[static_cast<size_t>(e.value6)].push_back({e.key1, e.levels.begin()->first, &e});
    }
    const pp_ui::StageOfEntry stage = pp_ui::FindStageOfEntry(room.stageEntryId);
    pp_ui::BuildStageInfoLines(lines_, stage.stageNumber, stage.difficulty);
    // A collapsed window leaves the scroll bar alone; RefreshMemberRows sets the range again when
    // the member page is next shown.
    if (expanded_) {
        infoBar.SetRange(0, static_cast<int32_t>(lines_.size()));
        infoBar.SetPos(0);
    }
    if (stage.stageNumber >= 0) picture_.Load(stage.stageNumber);
    UpdateLayout();
    RefreshStatus();
}

// Switches between the full window and the short one that keeps only the status part. Expanding
// leaves the choice of controls to UpdateLayout, while collapsing has to hide the controls of both
// pages itself, since UpdateLayout does nothing in that state.
void CPartnerProtectMenuWnd::SetExpanded(bool on) {
    // The flag is set before any resizing. With it cleared, OnSize does not refill the skill rows,
    // which would store the collapsed height as the remembered one.
    expanded_ = on;
    MenuRememberedPlace().style = on ? 1 : 0;
    if (on) {
        pp_ui::SetButtonImages(expandButton, {1109, 1112, 1110, 1111, 1109});
        tabs.ShowWindow(1);
        UpdateLayout();
        return;
    }
    pp_ui::SetButtonImages(expandButton, {1104, 1107, 1105, 1106, 1104});
    SetWindowPos(0, 0, 0, rect.right - rect.left, miny2_, vanta::kSizeOnly);
    SetStyle(style & ~kMenuSizable, 0);
    tabs.ShowWindow(0);
    skillBar.ShowWindow(0);
    for (SkillRowControls& row : skillRows) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.icon, &row.up, &row.down, &row.name,
                                                                           &row.cost, &row.use}) {
            c->ShowWindow(0);
        }
    }
    HideMemberPage();
}

// Lets the user drag the height only: the width is put back to the fixed one and the height is
// held between the smallest and the full value.
void CPartnerProtectMenuWnd::OnSizing(int32_t* width, int32_t* height) {
    *width = cx_;
    *height = std::clamp(*height, miny_, cy_);
}

// Refits the skill rows while the user drags the edge. The member page has a fixed height and
// needs no refit. A size message can come before OnCreate has made the controls, hence the checks
// on the bar and the tabs.
void CPartnerProtectMenuWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (expanded_ && skillBar.IsCreated() && tabs.IsCreated() && tabs.GetCurSel() != 0) RefreshSkillRows();
}

// Sizes the window for the current tab and refills its page. Call it after a change to the tab, a
// scroll position, a skill level or the member list. It does nothing while the window is
// collapsed.
void CPartnerProtectMenuWnd::UpdateLayout() {
    if (!IsCreated() || !expanded_) return;
    const int32_t width = rect.right - rect.left;
    if (tabs.GetCurSel() == 0) {
        // The member page always takes the full height. The remembered height is not touched, so
        // going back to a skill tab restores it.
        SetWindowPos(0, 0, 0, width, cy_, vanta::kSizeOnly);
        SetStyle(style & ~kMenuSizable, 0);
        RefreshMemberRows();
    } else {
        const MenuPlace& place = MenuRememberedPlace();
        // The remembered height is clamped, as it may come from the settings; zero or less means
        // the full height. For example, a window dragged to 300 on a skill tab returns to 300
        // after a visit to the member tab, if 300 is within the limits.
        SetWindowPos(0, 0, 0, width, place.cy > 0 ? std::clamp(place.cy, miny_, cy_) : cy_,
                     vanta::kSizeOnly);
        SetStyle(style | kMenuSizable, 0);
        RefreshSkillRows();
    }
}

// Shows the member page and hides the skill page. The rows are taken in the order of the member
// list, and memberIds records who stands in which row for clicks, tips and drawing.
void CPartnerProtectMenuWnd::RefreshMemberRows() {
    for (SkillRowControls& row : skillRows) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.icon, &row.up, &row.down, &row.name,
                                                                           &row.cost, &row.use}) {
            c->ShowWindow(0);
        }
    }
    skillBar.ShowWindow(0);
    infoBar.ShowWindow(1);
    infoTag.ShowWindow(1);
    for (CSortButton& h : headers) h.ShowWindow(1);
    exitButton.ShowWindow(1);
    editButton.ShowWindow(CPartnerProtectMng::IsRoomMaster() ? 1 : 0);
    infoBar.SetRange(0, static_cast<int32_t>(lines_.size()));
    // Clearing first makes rows beyond the member count read as unused. Members beyond the last
    // row are not listed.
    memberIds.fill(-1);
    size_t n = 0;
    for (const MemberEntry& e : CPPMemberMng::GetInstance().Entries()) {
        if (n >= memberIds.size()) break;
        memberIds[n++] = e.charaId;
    }
    for (int32_t r = 0; r < kPPMenuMemberRows; ++r) {
        const MemberEntry* m = MenuMemberOfRow(memberIds, r);
        vanta::CStatic& name = memberCells[0][static_cast<size_t>(r)];
        vanta::CStatic& partner = memberCells[1][static_cast<size_t>(r)];
        vanta::CStatic& state = memberCells[2][static_cast<size_t>(r)];
        if (m == nullptr) {
            name.ShowWindow(0);
            partner.ShowWindow(0);
            state.ShowWindow(0);
            continue;
        }
        name.SetText(pp_ui::CutLineWithLeader(m->name, name.rect.Width() - 2 * name.marginX).c_str());
        // The clamp keeps the index within the ten colours: a head of 12 uses the last one.
        name.textColour = kMenuSlotColours[static_cast<size_t>(std::clamp(m->head, 0, 9))];
        name.ShowWindow(1);
        // With no partner worn, or an item that is not known, the partner cell is hidden instead
        // of showing an empty name.
        const ItemMasterRecord* item = m->partnerItemId > 0 ? pp_ui::KnownItem(m->partnerItemId) : nullptr;
        partner.SetText(
            item != nullptr ? pp_ui::CutLineWithLeader(item->name, partner.rect.Width() - 2 * partner.marginX).c_str() : u"");
        partner.ShowWindow(item != nullptr ? 1 : 0);
        // The state cell has no text. It only marks the place where Draw centres the ready
        // picture.
        state.SetText(u"");
        state.ShowWindow(1);
    }
}

// Draws the tab from its image alone. If the image or its texture is not there, the base class
// draws the tab instead.
void CPartnerProtectMenuWnd::CPPTabCtrl::DrawTab(int32_t index, const vanta::Rect& r) {
    const ImageRecord* image = TabImage(index);
    if (image == nullptr || image->texture == nullptr) {
        CTabCtrl::DrawTab(index, r);
        return;
    }
    vanta::DrawImageAt(*image, r.left, r.top, 0.9f, 0xFFFFFFFF);
}

// Hides what RefreshMemberRows shows. Both the skill page and the collapsed window use it, so a
// control added to the member page must be hidden here as well.
void CPartnerProtectMenuWnd::HideMemberPage() {
    for (auto& column : memberCells) {
        for (vanta::CStatic& s : column) s.ShowWindow(0);
    }
    for (CSortButton& h : headers) h.ShowWindow(0);
    infoBar.ShowWindow(0);
    infoTag.ShowWindow(0);
    exitButton.ShowWindow(0);
    editButton.ShowWindow(0);
}

// Shows the skill page: works out how many rows fit, sets the scroll bar to match and fills the
// rows from the scroll position on. Rows past the list or the window's lower edge are hidden.
void CPartnerProtectMenuWnd::RefreshSkillRows() {
    HideMemberPage();
    skillBar.ShowWindow(1);
    // The height is remembered here because this runs after each resize on a skill tab, which
    // makes it the latest height the user chose.
    MenuRememberedPlace().cy = rect.bottom - rect.top;
    const std::vector<PPSkillRow>& list = skills_[tabs.GetCurSel() == 2 ? 1 : 0];
    const int32_t count = static_cast<int32_t>(list.size());
    const int32_t height = (rect.bottom - rect.top) - skillBar.rect.top - 15;
    // Only whole rows count. With a window 300 high, the bar starting at 100 and a step of 22, 185
    // is left and 8 rows fit, fewer if the list is shorter. The check on the step avoids a
    // division by zero.
    const int32_t shown = std::clamp(rowStep_ > 0 ? height / rowStep_ : 0, 0, std::min(count, kPPMenuSkillRows));
    skillBar.SetWindowPos(0, 0, 0, skillBar.rect.right - skillBar.rect.left, std::max(height, 16),
                          vanta::kSizeOnly);
    // The page stays at least 1 even when no row fits or the list is empty.
    skillBar.page = std::max(shown, 1);
    skillBar.SetRange(0, count);
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    for (int32_t r = 0; r < kPPMenuSkillRows; ++r) {
        SkillRowControls& row = skillRows[static_cast<size_t>(r)];
        const int32_t i = skillBar.position + r;
        const bool visible = r < shown && i >= 0 && i < count;
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.icon, &row.up, &row.down, &row.name,
                                                                           &row.cost, &row.use}) {
            c->ShowWindow(visible ? 1 : 0);
        }
        if (!visible) continue;
        const PPSkillRow& skill = list[static_cast<size_t>(i)];
        const PartnerProtectSkillEntry& e = *skill.entry;
        row.icon.SetSkill(skill.skillId, skill.level);
        // A skill with a single level gets no level buttons. This has to follow the loop above,
        // which has just shown all the row's controls.
        const bool fixed = e.minLevel == e.maxLevel;
        row.up.ShowWindow(fixed ? 0 : 1);
        row.down.ShowWindow(fixed ? 0 : 1);
        // At the highest or lowest level the button stays visible but is disabled, so the limits
        // can be seen.
        row.up.EnableWindow(skill.level < e.maxLevel ? 1 : 0);
        row.down.EnableWindow(skill.level > e.minLevel ? 1 : 0);
        if (const SkillEffectRecord* record =
                FindSkillEffectRecord(static_cast<int16_t>(skill.skillId), static_cast<uint8_t>(skill.level))) {
            row.name.SetText(record->name.c_str());
        }
        const auto level = e.levels.find(skill.level);
        // The cost belongs to the chosen level, so it changes with the level buttons. A level
        // missing from the table counts as 0 and is shown with the text for no cost.
        const int32_t cost = level != e.levels.end() ? level->second.value3 : 0;
        row.cost.SetText(cost < 1 ? pp_ui::Text("GAME_PARTNERPROTECT_MENU_P_NONE").c_str()
                                  : FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_MENU_P"),
                                                      {TextArgument::Number(cost)})
                                        .c_str());
        // A value4 below 1 means the skill has no limit on its number. Otherwise the placed count
        // is shown against the limit and turns red once it is reached: 3 of 5 is white, 5 of 5 is
        // red.
        if (e.value4 < 1) {
            row.use.SetText(pp_ui::Text("GAME_PARTNERPROTECT_MENU_NUM_NONE").c_str());
            row.use.textColour = pp_ui::kWhite;
        } else {
            const auto found = rooms.placedCounts.find(skill.skillId);
            const int32_t used = found != rooms.placedCounts.end() ? found->second : 0;
            row.use.SetText(pp_ui::Fraction(used, e.value4).c_str());
            row.use.textColour = used < e.value4 ? pp_ui::kWhite : pp_ui::kRed;
        }
    }
}

// Updates the parts that do not depend on the tab: the look of the main button, the edit button,
// points, wave and placed count. It works in the collapsed window as well.
void CPartnerProtectMenuWnd::RefreshStatus() {
    if (!IsCreated()) return;
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    if (MenuOnStageMap()) {
        // This condition picks the start look of the button and must match the one in OnCommand,
        // which decides between starting the stage and changing the view. Otherwise the picture
        // would promise something else than the click does.
        if (CPartnerProtectMng::IsRoomMaster() && rooms.stagePhase == 0) {
            pp_ui::SetButtonImages(viewButton, {3421, 3424, 3422, 3423, 3421});
        } else {
            pp_ui::SetButtonImages(viewButton, {3417, 3420, 3418, 3419, 3417});
        }
        editButton.EnableWindow(0);
    } else {
        // Off the stage map the button shows start for the master and ready or not ready for
        // others. Without an own entry the picture is left as it was.
        if (const MemberEntry* own = CPartnerProtectMng::OwnMember()) {
            if (CPartnerProtectMng::IsRoomMaster()) {
                pp_ui::SetButtonImages(viewButton, {3436, 3439, 3437, 3438, 3436});
            } else if (own->ready != 0) {
                pp_ui::SetButtonImages(viewButton, {3431, 3434, 3432, 3433, 3431});
            } else {
                pp_ui::SetButtonImages(viewButton, {3426, 3429, 3427, 3428, 3426});
            }
        }
        // Room settings can be edited only before the stage map is entered. Whether the button is
        // visible at all is decided by RefreshMemberRows.
        editButton.EnableWindow(1);
    }
    points.SetText((MenuGrouped(rooms.points) + pp_ui::Text("GAME_PARTNERPROTECT_MENU_PP")).c_str());
    wave.SetText(pp_ui::Fraction(rooms.currentWave, rooms.waveCount).c_str());
    placed.SetText(pp_ui::Fraction(rooms.placedTotal, kPPMenuPlacedLimit).c_str());
    placed.textColour = rooms.placedTotal < kPPMenuPlacedLimit ? pp_ui::kWhite : pp_ui::kRed;
}

void CPartnerProtectMenuWnd::SendReadyRequest() {
    const MemberEntry* own = CPartnerProtectMng::OwnMember();
    if (own == nullptr) return;
    // For a member this is a toggle: ready 0 sends 1, anything else sends 0. The master sends 1 in
    // either state.
    CPartnerProtectMng::RequestReady(CPartnerProtectMng::IsRoomMaster() || own->ready == 0 ? 1 : 0);
}

int32_t CPartnerProtectMenuWnd::OnCommand(int32_t id) {
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    if (id == kPPMenuView) {
        // Off the stage map the button asks to get ready, or to start when the player is the
        // master. Both questions share one answer code, and SendReadyRequest tells the roles apart
        // later.
        if (!MenuOnStageMap()) {
            const std::u16string text = pp_ui::Text(CPartnerProtectMng::IsRoomMaster() ? "GAME_FRIEND_ROOM_START_MSG"
                                                                                       : "GAME_FRIEND_ROOM_READY_MSG");
            ShowMsgBox2(nullptr, nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPReadyAnswer);
        } else if (!CPartnerProtectMng::IsRoomMaster() || rooms.stagePhase != 0) {
            CPartnerProtectMng::NextViewMode();
        } else {
            const std::u16string text = pp_ui::Text("GAME_FRIEND_ROOM_START2_MSG");
            ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPStartAnswer);
        }
        return 1;
    }
    if (id == kPPMenuExpand) {
        SetExpanded(!expanded_);
        return 1;
    }
    if (id >= kPPMenuFirstLevel && id < kPPMenuFirstLevel + 2 * kPPMenuSkillRows) {
        std::vector<PPSkillRow>& list = skills_[tabs.GetCurSel() == 2 ? 1 : 0];
        // The reverse of the ids given in OnCreate, plus the scroll position: offset 7 is row 3,
        // down, and with the bar at 4 it means list entry 7. The index is checked because the list
        // can be shorter than the rows.
        const int32_t i = (id - kPPMenuFirstLevel) / 2 + skillBar.position;
        if (i < 0 || i >= static_cast<int32_t>(list.size())) return 1;
        PPSkillRow& row = list[static_cast<size_t>(i)];
        // Changes the level only in this window's list; nothing is sent. The level stops at the
        // entry's limits, and the layout call after it shows the new cost and button states.
        row.level = (id - kPPMenuFirstLevel) % 2 == 0 ? std::min(row.level + 1, row.entry->maxLevel)
                                                      : std::max(row.level - 1, row.entry->minLevel);
        UpdateLayout();
        return 1;
    }
    if (id == kPPMenuExit) {
        const std::u16string title = pp_ui::Text("GAME_CONFIRM"), text = pp_ui::Text("GAME_PARTNERPROTECT_LIST_LEAVE");
        ShowMsgBox(title.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPLeaveAnswer);
        return 1;
    }
    if (id == kPPMenuEdit) {
        OpenPartnerProtectEdit();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Sorts messages by their origin: a tab change, a choice from a member's popup menu, whose lParam
// holds the row, and the answer to a message box. The rest goes to the base class.
int32_t CPartnerProtectMenuWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        skillBar.SetPos(0);
        UpdateLayout();
        return 1;
    }
    if (message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    const auto command = static_cast<int32_t>(wParam);
    if (lParam >= kMenuMemberPopup && lParam < kMenuMemberPopup + kPPMenuMemberRows) {
        const MemberEntry* m = MenuMemberOfRow(memberIds, static_cast<int32_t>(lParam) - kMenuMemberPopup);
        // The member may have left while the menu was open; the choice is then dropped.
        if (m == nullptr) return 1;
        const std::u16string confirm = pp_ui::Text("GAME_CONFIRM");
        if (command == kMenuLeaveCommand && CPartnerProtectMng::OwnMember() != nullptr) {
            const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_LIST_LEAVE");
            ShowMsgBox(confirm.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPLeaveAnswer);
        } else if (command == kMenuBreakCommand) {
            const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_LIST_BREAK");
            ShowMsgBox(confirm.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPBreakAnswer);
        } else if (command == kMenuKickCommand) {
            // Nobody can be kicked in stage phase 1; the player gets a log line instead of the
            // question.
            if (CPartnerProtectMng::Rooms().stagePhase == 1) {
                AddLogMessage(0, pp_ui::Text("GAME_PARTNERPROTECT_LIST_KICK_DISABLE").c_str());
            } else {
                const std::u16string text = FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_LIST_KICK"),
                                                              {TextArgument::Text(m->name.c_str())});
                // The answer brings back only its code, so the member to be kicked is stored
                // before the box opens.
                kickSlot_ = m->head;
                CPartnerProtectMng::Rooms().kickName = m->name;
                ShowMsgBox(confirm.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPKickAnswer);
            }
        } else if (command == kMenuFriendCommand) {
            // The friend request goes out at once, without a question.
            SendFriendRequest(static_cast<uint32_t>(m->charaId));
        }
        return 1;
    }
    if (lParam != kMsgBoxCtrlId) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    switch (command) {
        case kPPReadyAnswer: {
            const MemberEntry* own = CPartnerProtectMng::OwnMember();
            if (own == nullptr) return 1;
            // The level warning comes only when the player is about to get ready, not when taking
            // ready back. It opens a second box, and the request is sent from that box's answer
            // instead.
            if (own->ready == 0 && MenuPartnerBelowRecommendedLevel()) {
                const std::u16string title = pp_ui::Text("GAME_CONFIRM");
                const std::u16string text = pp_ui::Text("GAME_PARTNERPROTECT_ROOM_LV_WARNING");
                ShowMsgBox(title.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPLevelWarningAnswer);
                return 1;
            }
            SendReadyRequest();
            return 1;
        }
        case kPPLevelWarningAnswer: SendReadyRequest(); return 1;
        case kPPLeaveAnswer: SendPartnerProtectLeave(); return 1;
        case kPPBreakAnswer: SendPartnerProtectOut(); return 1;  // 9067: break the room up
        case kPPKickAnswer:
            if (kickSlot_ >= 0) SendPartnerProtectReady(kickSlot_);  // 9073: the kick
            return 1;
        case kPPStartAnswer: SendPartnerProtectCancel(); return 1;  // 9078: the stage starts
        default: return 1;
    }
}

int32_t CPartnerProtectMenuWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Only the name column of the expanded member page has a popup menu. A right click on an empty
    // row is used up without opening one.
    if (message == platform::WM_RBUTTONDOWN && expanded_ && tabs.GetCurSel() == 0) {
        // The point is the window's own; the menu opens at it on the desktop.
        const Rect abs = GetAbsRect();
        for (int32_t r = 0; r < kPPMenuMemberRows; ++r) {
            const Rect& c = memberCells[0][static_cast<size_t>(r)].rect;
            if (x < c.left || x >= c.right || y < c.top || y >= c.bottom) continue;
            const MemberEntry* m = MenuMemberOfRow(memberIds, r);
            if (m == nullptr) return 1;
            // Both arrays are static because the items point to the texts and the menu is still
            // open after this method returns. The fourth item leaves room for the end mark.
            static std::array<std::u16string, 3> texts;
            static std::array<PopupMenuItem, 4> items;
            // Compares addresses, which relies on both lookups returning the same entry of the
            // member list.
            const bool own = CPartnerProtectMng::OwnMember() == m;
            const bool master = CPartnerProtectMng::IsRoomMaster();
            size_t n = 0;
            const auto add = [&](const std::u16string& text, int32_t command) {
                texts[n] = text;
                items[n] = PopupMenuItem{texts[n].c_str(), kMenuItemColour, command};
                ++n;
            };
            // The entries depend on who was clicked: the player's own row offers leaving, and
            // breaking up the room too for the master. Another member's row offers a friend
            // request, with kicking added for the master.
            if (own && !master) {
                add(LookupTextF("GAME_PARTNERPROTECT_LIST_MENU_%d", 0), kMenuLeaveCommand);
            } else if (own) {
                add(LookupTextF("GAME_PARTNERPROTECT_LIST_MENU_M_%d", 0), kMenuBreakCommand);
                add(LookupTextF("GAME_PARTNERPROTECT_LIST_MENU_M_%d", 1), kMenuLeaveCommand);
            } else {
                if (master) add(LookupTextF("GAME_PARTNERPROTECT_LIST_MENU_OTHER_%d", 0), kMenuKickCommand);
                add(pp_ui::Text("GAME_FRIEND_INVITE_FRIEND"), kMenuFriendCommand);
            }
            // The empty item ends the list, since ShowPopupMenu is given no count.
            items[n] = PopupMenuItem{};
            ShowPopupMenu(abs.left + x, abs.top + y, items.data(), this, kMenuMemberPopup + r, 2);
            return 1;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// Only adds up the wheel movement. Update turns the sum into scroll steps once per pass, so
// several turns within one pass are applied together.
int32_t CPartnerProtectMenuWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The wheel arrives through whichever control of the window holds the
    // focus; it scrolls the lists only with the pointer over the window.
    if (GetAbsRect().Contains(vanta::Point{x, y})) wheel_ += delta;
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CPartnerProtectMenuWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    std::u16string tip;
    // The cells may show shortened names, and the tip gives them in full. It works only while the
    // member page is on screen, as the cells are hidden otherwise.
    if (key >= kMenuTipFirst && key < kMenuTipFirst + 10000 && expanded_ && tabs.GetCurSel() == 0) {
        const int32_t row = (key - kMenuTipFirst) / 100, column = (key - kMenuTipFirst) % 100;
        if (const MemberEntry* m = row <= 9 ? MenuMemberOfRow(memberIds, row) : nullptr) {
            if (column == 0) {
                tip = m->name;
            } else if (column == 1 && m->partnerItemId > 0) {
                if (const ItemMasterRecord* item = pp_ui::KnownItem(m->partnerItemId)) tip = item->name;
            }
        }
    }
    if (pp_ui::AnswerTip(request, tip)) return 1;
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// Looks for changes once per pass: the wheel, the tab and both scroll bars. The rows follow a
// scroll bar only through the comparison made here, so the last seen positions must be kept up to
// date.
int32_t CPartnerProtectMenuWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    CPartnerProtectMng::WatchTargetHp();
    if (IsVisible() && GetActiveWindow() == this && wheel_ / kMenuWheelStep != 0) {
        vanta::CScrollBar& bar = tabs.GetCurSel() == 0 ? infoBar : skillBar;
        // Turning the wheel up gives a positive sum and moves the list back: 240 lowers the
        // position by 2. The bar moved is that of the page the tab shows.
        bar.SetPos(bar.position - wheel_ / kMenuWheelStep);
    }
    // Cleared even when the window is not active, so that old wheel movement does not scroll it
    // later.
    wheel_ = 0;
    if (tabs.GetCurSel() != lastTab_) {
        lastTab_ = tabs.GetCurSel();
        skillBar.SetPos(0);
        UpdateLayout();
    }
    if (skillBar.position != lastSkillBar_ || infoBar.position != lastInfoBar_) {
        lastSkillBar_ = skillBar.position;
        lastInfoBar_ = infoBar.position;
        UpdateLayout();
    }
    // Brings a hidden window back while the stage is running, except during screenshot mode, which
    // would otherwise be undone at once.
    if (!IsVisible() && ScreenshotMode == 0 && MenuOnStageMap() && CPartnerProtectMng::IsInStage()) ShowWindow(1);
    return CCtrlDialog::Update();
}

// Draws over the base window what the controls do not: the gauge, the frames, and on the member
// page the state pictures and stage details.
void CPartnerProtectMenuWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    pp_ui::DrawSprite(*this, 1078, line_);
    const Rect& bg = gaugeBg_;
    // The gauge's background has end pieces 8 wide, with the middle piece filling whatever width
    // remains.
    pp_ui::DrawSprite(*this, 3465, Rect{bg.left, bg.top, bg.left + 8, bg.bottom});
    pp_ui::DrawSprite(*this, 3466, Rect{bg.left + 8, bg.top, bg.right - 8, bg.bottom});
    pp_ui::DrawSprite(*this, 3467, Rect{bg.right - 8, bg.top, bg.right, bg.bottom});
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    const float ratio = CPartnerProtectMng::TargetHpRatio();
    // The fill grows from the left with the target's HP: 200 wide at a ratio of 0.35 gives 70.
    // Below one whole unit nothing is drawn.
    const int32_t fill = static_cast<int32_t>(static_cast<float>(gaugeFill_.right - gaugeFill_.left) * ratio);
    if (fill > 0) {
        // The damage phase picks one of four fill pictures, 3468 to 3471; the clamp keeps other
        // values within them.
        pp_ui::DrawSprite(*this, 3468 + std::clamp(rooms.damagePhase, 0, 3),
                          Rect{gaugeFill_.left, gaugeFill_.top, gaugeFill_.left + fill, gaugeFill_.bottom});
    }
    pp_ui::DrawSprite(*this, 3472, gaugeScale_);
    for (vanta::CStatic* value : {&wave, &placed}) pp_ui::DrawFrame(*this, value->rect, 2);
    pp_ui::DrawFrame(*this, Rect{points.rect.left, points.rect.top + 4, points.rect.right, points.rect.bottom + 4}, 2);
    if (!expanded_) return;
    if (tabs.GetCurSel() != 0) {
        for (SkillRowControls& row : skillRows) {
            // RefreshSkillRows shows or hides a row's cost together with the rest of the row, so
            // its visibility tells whether the row is in use.
            if (!row.cost.IsVisible()) continue;
            pp_ui::DrawFrame(*this, row.cost.rect, 2);
            pp_ui::DrawFrame(*this, row.use.rect, 2);
        }
        return;
    }
    for (const Rect& frame : memberFrames_) pp_ui::DrawFrame(*this, frame, 1);
    const CPPMemberMng& members = CPPMemberMng::GetInstance();
    for (int32_t r = 0; r < kPPMenuMemberRows; ++r) {
        const MemberEntry* m = MenuMemberOfRow(memberIds, r);
        if (m == nullptr) continue;
        const vanta::CStatic& cell = memberCells[2][static_cast<size_t>(r)];
        int32_t w = 0, h = 0;
        // Ready values 0, 1 and 2 have the pictures 1416 to 1418. The picture is centred in the
        // empty state cell: one 20 wide in a cell from 100 to 160 starts at 120.
        const int32_t image = 1416 + std::clamp(m->ready, 0, 2);
        if (pp_ui::SpriteSize(image, &w, &h)) {
            const int32_t x = (cell.rect.left + cell.rect.right - w) / 2, y = (cell.rect.top + cell.rect.bottom - h) / 2;
            pp_ui::DrawSprite(*this, image, Rect{x, y, x + w, y + h});
        }
        // The master's mark stands 20 to the left of the name. The check for a positive id keeps
        // an unset master from matching a row.
        if (members.masterId > 0 && m->charaId == members.masterId && pp_ui::SpriteSize(1460, &w, &h)) {
            const vanta::CStatic& name = memberCells[0][static_cast<size_t>(r)];
            const int32_t x = name.rect.left - 20, y = (name.rect.top + name.rect.bottom - h) / 2;
            pp_ui::DrawSprite(*this, 1460, Rect{x, y, x + w, y + h});
        }
    }
    pp_ui::DrawFrame(*this, frameInfo_, 2);
    const pp_ui::StageOfEntry stage = pp_ui::FindStageOfEntry(rooms.current.stageEntryId);
    pp_ui::DrawStageInfo(*this, lines_, picture_, stage.difficulty, infoBar.position, frameInfo_, textInfo_);
}

// Stores the window's state while its rectangle can still be read, and only then lets the base
// class close it. The windows that belong to the room go first.
void CPartnerProtectMenuWnd::OnClose() {
    ClosePartnerProtectRespawn();
    ClosePartnerProtectEdit();
    MenuPlace& place = MenuRememberedPlace();
    place.style = expanded_ ? 1 : 0;
    // The height counts only on an expanded skill tab. The member page is always at full height
    // and the collapsed window at its short one, and neither should replace the user's choice.
    if (expanded_ && tabs.GetCurSel() != 0) place.cy = rect.bottom - rect.top;
    WriteSettingInt(kMenuSection, "cy", place.cy);
    place.at.Remember(rect.left, rect.top);
    WriteSettingInt(kMenuSection, "Style", place.style);
    CCtrlDialog::OnClose();
}

// Opens the window at its remembered place, or brings an open one to the front and refreshes its
// content. Without a desktop nothing is opened.
void OpenPartnerProtectMenu() {
    CPartnerProtectMenuWnd& w = CPartnerProtectMenuWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        w.UpdateLayout();
        w.RefreshStatus();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = pp_ui::BaseBox(kMenuLayout);
    MenuPlace& place = MenuRememberedPlace();
    if (place.cy == kMenuUnread) place.cy = ReadSettingInt(kMenuSection, "cy", base.cy);
    place.style = ReadSettingInt(kMenuSection, "Style", place.style);
    // The height is kept at 1 or more so that the rectangle is not empty; OnCreate then brings it
    // into the allowed range.
    if (!w.Create(pp_ui::Text("GAME_PARTNERPROTECT_MENU_TITLE").c_str(), kMenuStyle,
                  place.at.OpenRect(base.px, base.py, base.cx, std::max(place.cy, 1)), desktop, kPPMenuId)) {
        return;
    }
    place.at.Track(&w);
    // Applied after creation, because OnCreate builds the window in its expanded form. This call
    // also lays out the tab chosen there.
    w.SetExpanded(place.style != 0);
}

void ClosePartnerProtectMenu() {
    if (IsPartnerProtectMenuOpen()) CPartnerProtectMenuWnd::Instance().Destroy();
}

bool IsPartnerProtectMenuOpen() { return CPartnerProtectMenuWnd::Instance().IsCreated() != 0; }

// Puts the window back at 100, 110 from the desktop's corner, or from 0, 0 without a desktop. An
// open window moves at once; a closed one gets the place kept for its next opening. The size is
// left alone.
void ResetPartnerProtectMenuPos() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t x = (desktop != nullptr ? desktop->rect.left : 0) + 100;
    const int32_t y = (desktop != nullptr ? desktop->rect.top : 0) + 110;
    CPartnerProtectMenuWnd& w = CPartnerProtectMenuWnd::Instance();
    if (w.IsCreated()) {
        w.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
    } else {
        MenuRememberedPlace().at.Keep(x, y);
    }
}

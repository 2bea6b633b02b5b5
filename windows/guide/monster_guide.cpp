/*
 * Runs the monster guide: a tabbed quick search, a paged result list, a detail panel with notes
 * and a turning preview of the selected monster. Conditions, results, filter and current monster
 * live in the shared MonsterGuideState; the window keeps the page, the tab and a copy of the
 * filtered results. Commands change the edited conditions, RunSearch stores them and starts the
 * search, RefreshList rebuilds the rows, and SelectMonster fills the panel and the preview.
 * RefreshList must run before display_ or pageCount_ is used, since it alone fills them. Opening
 * hands a pending request to the state first, because OnCreate applies it.
 */
#include "windows/guide/monster_guide.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_look_copy.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/world_map_tables.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "game/item_manager.h"
#include "core/thread/frame_timer.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/account_flags.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/monster_guide_controls.h"
#include "windows/guide/monster_guide_search.h"
#include "windows/guide/monster_guide_state.h"
#include "windows/guide/monster_notes.h"
#include "windows/guide/world_map.h"

using vanta::Rect;

namespace {

// The guide is the window under the pointer: no other window stands over
// it there.
bool GuideUnderPointer(vanta::CCtrlBase* guide) {
    // The pointer is read in client coordinates while WindowFromPoint takes screen ones, hence the
    // conversion. The window found may be one of the guide's own controls, so its owner window is
    // compared, not the hit itself.
    platform::Point cursor{};
    GetMousePos(&cursor);
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{cursor.x, cursor.y});
    vanta::CCtrlBase* under = vanta::WindowFromPoint(screen.x, screen.y, 0);
    return under != nullptr && under->GetOwnerWindow() == guide;
}

constexpr uint32_t kGuideWndStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kGuideControlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kGuideStaticId = 10300;
constexpr int32_t kGuideCaptionIcon = 3326;
constexpr int32_t kGuideRacePopupId = 10;
constexpr uint32_t kGuideTagColour = 0xFFC0C0C0;
constexpr uint32_t kGuideBrownColour = 0xFF86411F;
constexpr uint32_t kGuideRareColour = 0xFF007E00;
constexpr uint32_t kGuideEditingColour = 0xFFFF0033;
constexpr uint32_t kGuideCurrentColour = 0xFF0099FF;
constexpr uint32_t kGuideWhite = 0xFFFFFFFF;
constexpr int32_t kGuideRaceEntryColour = 82;
constexpr int32_t kGuideRowHeight = 14;
constexpr const char* kGuideSection = "MonsterGuideWin";
// info indexes: name 0, labels 1..5, values 6..10, boss 11, drops 12..17, rare 18..19
constexpr int32_t kInfoName = 0, kInfoLabel = 1, kInfoValue = 6, kInfoBoss = 11, kInfoDrop = 12, kInfoRare = 18;

// Set by SelectMonster and put back to 0 by CloseMonsterGuideWnd. It stands outside the window
// object so that the camera's material query can read it through a static method.
int32_t g_guideShownMonster = 0;

WindowParamId GuideLayoutId() { return WindowParamDoc::FindWindowId(u"UI_MONSTERGUIDE_WND"); }

std::u16string GuideText(const char* key) { return LookupTextF("%s", key); }
std::u16string GuideTextN(const char* format, int32_t n) { return LookupTextF(format, n); }

Rect GuideRect(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    return guide_controls::PartRect(GuideLayoutId(), part, dx, dy);
}

int32_t GuideCode(const char16_t* part, const char16_t* key) {
    return guide_controls::PartCode(GuideLayoutId(), part, key);
}

using guide_controls::NumberOf;
using guide_controls::ButtonImages;

void GuideStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t font, uint32_t colour) {
    guide_controls::MakeStatic(s, owner, r, font, colour, kGuideStaticId);
}

std::u16string GuideNumber(int64_t n) { return guide_controls::NumberText(n); }

const MonsterMasterRecord* GuideMonsterRow(int32_t id) { return CMonsterContainer::Instance().Find(id); }

// The rare drops' label of a monster, empty when its race has none.
std::u16string GuideRareLabel(const MonsterMasterRecord& m) {
    // The info flag goes before the race: such a monster gets this label even when its race is in
    // the table below.
    if (m.flags & kGuideFlagInfo) return GuideText("GAME_MONSTERGUIDEWND_RACE_RARE13");
    static constexpr std::pair<int32_t, const char*> kLabels[] = {
        {1, "GAME_MONSTERGUIDEWND_RACE9"},  {2, "GAME_MONSTERGUIDEWND_RACE2"},        {3, "GAME_MONSTERGUIDEWND_RACE3"},
        {4, "GAME_MONSTERGUIDEWND_RACE4"},  {5, "GAME_MONSTERGUIDEWND_RACE6"},        {6, "GAME_MONSTERGUIDEWND_RACE1"},
        {8, "GAME_MONSTERGUIDEWND_RACE5"},  {9, "GAME_MONSTERGUIDEWND_RACE8"},        {13, "GAME_MONSTERGUIDEWND_RACE_RARE11"},
        {14, "GAME_MONSTERGUIDEWND_RACE12"}, {16, "GAME_MONSTERGUIDEWND_RACE10"},     {17, "GAME_MONSTERGUIDEWND_RACE7"}};
    // A race that is not in the table, such as 7 or 15, falls through to the empty text, and
    // ShowMonsterInfo then shows the tag for "no rare drops".
    for (const auto& [race, key] : kLabels) {
        if (m.kind == race) return GuideText(key);
    }
    return {};
}

// A drop's row text: "？？？" for 0, the item's name otherwise.
std::u16string GuideDropName(int32_t id) {
    if (id == 0) return u"\uFF1F\uFF1F\uFF1F";
    const ItemMasterRecord* item = CItemContainer::Instance().Find(id);
    // An id without a record gives an empty row, unlike id 0, which shows the question marks.
    return item != nullptr ? item->name : std::u16string();
}

MonsterGuideState& Guide() { return MonsterGuideState::Instance(); }

// The field(s) a quick-search tab edits, copied from one set of conditions
// into another.
void CopyGuideTabFields(int32_t tab, const MonsterGuideCriteria& from, MonsterGuideCriteria& to) {
    // The level tab owns two fields and the map tab three, which describe one map and must move
    // together. RunSearch uses this to carry one tab into blank conditions, Update to put one tab
    // back to its applied values. A new field has to be added to its tab here, or both will miss
    // it.
    switch (tab) {
        case 0:
            to.levelLow = from.levelLow;
            to.levelHigh = from.levelHigh;
            break;
        case 1: to.name = from.name; break;
        case 2: to.item = from.item; break;
        case 3: to.elements = from.elements; break;
        case 4: to.race = from.race; break;
        default:
            to.area = from.area;
            to.mapName = from.mapName;
            to.mapId = from.mapId;
            break;
    }
}

// Null when the current map has no row; the map button is then greyed and its command changes
// nothing.
const MapListRecord* GuideCurrentMapRecord() { return CMapListContainer::Instance().FindRow(GetCurrentMapId()); }

}  // namespace

// ---- the edits and the list ----

int32_t CMonsterGuideEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Enter hands the edit's id to the guide, which stores the typed value without starting a
    // search. Other keys, and Enter while the guide is closed, go to the plain edit.
    if (key == platform::VK_RETURN && IsMonsterGuideWndOpen()) {
        CMonsterGuideWnd::Instance().TakeEdit(id);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

int32_t CMonsterGuideListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (!IsMonsterGuideWndOpen()) return vanta::CListBox::OnKeyDown(key, repeat, flags);
    CMonsterGuideWnd& guide = CMonsterGuideWnd::Instance();
    // At least 1, so that the remainder below never divides by zero when there are no results.
    const int32_t pages = std::max(guide.PageCount(), 1);
    if (key == platform::VK_LEFT || key == platform::VK_RIGHT) {
        // Left and right wrap around the pages. With 3 pages, left on page 0 gives (0 + 2) % 3 = 2
        // and right on page 2 gives (2 + 1) % 3 = 0.
        guide.SetPage((guide.Page() + (key == platform::VK_LEFT ? pages - 1 : 1)) % pages);
        // SetPage rebuilds the rows, so the selection can be set only after it.
        SetCurSel(0);
        return 1;
    }
    const int32_t rows = GetCount();
    if (key == platform::VK_UP && GetCurSel() == 0 && rows > 0) {
        SetCurSel(rows - 1);
        return 1;
    }
    // Up and down wrap within the page. The test for rows matters here: in an empty list rows - 1
    // is -1, which equals the value for no selection, and row 0 would be selected although there
    // is none.
    if (key == platform::VK_DOWN && GetCurSel() == rows - 1 && rows > 0) {
        SetCurSel(0);
        return 1;
    }
    return vanta::CListBox::OnKeyDown(key, repeat, flags);
}

// ---- the window ----

CMonsterGuideWnd& CMonsterGuideWnd::Instance() {
    static CMonsterGuideWnd window;
    return window;
}

int32_t CMonsterGuideWnd::GetShownMonsterId() { return g_guideShownMonster; }
void CMonsterGuideWnd::SetShownMonsterId(int32_t id) { g_guideShownMonster = id; }

const std::u16string& CMonsterGuideWnd::InfoText(int32_t index) const {
    return infoTexts_[static_cast<size_t>(index)];
}

// The text is kept beside the control so that InfoText can return it. The index must be one of the
// info slots, 0 to 19. OnCreate writes the five labels straight to their controls, so they do not
// pass through this copy.
void CMonsterGuideWnd::SetInfo(int32_t index, const std::u16string& text) {
    infoTexts_[static_cast<size_t>(index)] = text;
    info[static_cast<size_t>(index)].SetText(text.c_str());
}

int32_t CMonsterGuideWnd::OnCreate() {
    SetIconImage(kGuideCaptionIcon);
    SetCaptionFont(vanta::GetTexFont(1));
    // The notes and their scroll bar.
    notes.Create(kGuideControlStyle | vanta::kStyleDisabled | vanta::kEditMultiLine | vanta::kEditVScroll, vanta::kInputAny,
                 Rect{465, 422, 693, 551}, this, kGuideNotesEdit);
    notes.SetFont(vanta::GetTexFont(1));
    notes.SetLimitText(static_cast<int32_t>(kMonsterNoteChars));
    // The edit's own bar, right of it: the bar and the lines follow each other.
    if (vanta::CScrollBar* bar = notes.GetScrollBar()) {
        // The bar starts at 693, the right edge of the edit, and is 129 high, the edit's height
        // from 422 to 551. A change to the edit's box has to be repeated here.
        bar->SetWindowPos(0, 693, 422, 16, 129, vanta::kPlaceOnly);
        bar->SetImages(97);
    }
    // The tabs.
    tabs.Create(kGuideControlStyle, GuideRect(u"STC_TAB"), this, kGuideTabId);
    tabs.SetTabCount(6);
    tabs.tabWidth = 80;
    tabs.tabHeight = 16;
    tabs.leftOffset = 0;
    tabs.gap = 0;
    // Each tab takes two pictures in a row, the second for the selected state; the disabled state
    // reuses the first. Tab 0 uses 2841 and 2842, tab 5 uses 2851 and 2852.
    for (int32_t t = 0; t < 6; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(2841 + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(2842 + 2 * t, &tab.selected);
        vanta::LookupUiSpriteImage(2841 + 2 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    // The quick search.
    GuideStatic(searchStatics[0], this, GuideRect(u"STC_SEARCH_TAG", 4, 4), 1, kGuideTagColour);
    GuideStatic(searchStatics[1], this, GuideRect(u"STC_SEARCH_LV", 4, 4), 1, kGuideBrownColour);
    searchStatics[1].SetText(u"\uFF5E");
    GuideStatic(searchStatics[2], this, GuideRect(u"STC_SEARCH_NOWMAP", 4, 4), 1, kGuideBrownColour);
    GuideStatic(raceStatic, this, GuideRect(u"STC_SEARCH_RACE"), 1, kGuideWhite);
    const Rect race = GuideRect(u"STC_SEARCH_RACE");
    // The race text is placed without the shift of 4 used for most quick-search parts, so the
    // button adds it here. The result is a 14 by 14 box starting 6 right of the text's right edge
    // and 3 below its top.
    raceButton.Create(kGuideControlStyle, Rect{race.right + 2 + 4, race.top - 1 + 4, race.right + 16 + 4, race.top + 13 + 4},
                      this, kGuideRaceButton);
    ButtonImages(raceButton, 117, 119, 118, 120, 117);
    const Rect level = GuideRect(u"EDIT_SEARCH_LV", 4, 4);
    const int32_t levelStep = GuideCode(u"EDIT_SEARCH_LV", u"addx");
    levelLow.Create(kGuideControlStyle, vanta::kInputDigits, level, this, kGuideLevelLowEdit);
    // Both level edits come from one layout box; the second is the first moved right by the
    // layout's "addx" step.
    levelHigh.Create(kGuideControlStyle, vanta::kInputDigits, Rect{level.left + levelStep, level.top, level.right + levelStep, level.bottom},
                     this, kGuideLevelHighEdit);
    for (CMonsterGuideEdit* e : {&levelLow, &levelHigh}) e->SetLimitText(3);
    nameEdit.Create(kGuideControlStyle, vanta::kInputAny, GuideRect(u"EDIT_SEARCH_NAME", 4, 4), this, kGuideNameEdit);
    nameEdit.SetLimitText(16);
    itemEdit.Create(kGuideControlStyle, vanta::kInputAny, GuideRect(u"EDIT_SEARCH_ITEM", 4, 4), this, kGuideItemEdit);
    itemEdit.SetLimitText(18);
    for (CMonsterGuideEdit* e : {&levelLow, &levelHigh, &nameEdit, &itemEdit}) e->SetFont(vanta::GetTexFont(1));
    detailButton.Create(kGuideControlStyle, GuideRect(u"BTN_DETAILSEARCH"), this, kGuideDetailSearch);
    ButtonImages(detailButton, 2858, 2859, 2860, 2861, 2862);
    ownLevelButton.Create(kGuideControlStyle, GuideRect(u"BTN_SEARCH_MYLV", 6, 6), this, kGuideOwnLevelButton);
    ButtonImages(ownLevelButton, 2863, 2864, 2865, 2866);
    // The pictures come in threes but are not in button order. A button's index, not its picture,
    // is its bit in the elements mask, so only this table may be reordered freely.
    static constexpr int32_t kElementImages[7] = {2885, 2867, 2870, 2876, 2873, 2882, 2879};
    const Rect element = GuideRect(u"BTN_SEARCH_ELEM", 4, 4);
    const int32_t elementStep = GuideCode(u"BTN_SEARCH_ELEM", u"addx");
    for (int32_t i = 0; i < 7; ++i) {
        vanta::CButton& b = elementButtons[static_cast<size_t>(i)];
        b.Create(kGuideControlStyle, Rect{element.left + i * elementStep, element.top, element.right + i * elementStep,
                                          element.bottom},
                 this, kGuideElementFirst + i);
        b.buttonType = vanta::kButtonToggle;
        ButtonImages(b, kElementImages[i], kElementImages[i] + 1, kElementImages[i] + 2);
    }
    mapButton.Create(kGuideControlStyle, GuideRect(u"BTN_SEARCH_MAP", 4, 4), this, kGuideMapButton);
    ButtonImages(mapButton, 2888, 2889, 2890, 2891, 2892);
    const Rect search = GuideRect(u"BTN_SEARCH", 4, 4);
    const int32_t searchStep = GuideCode(u"BTN_SEARCH", u"addx");
    for (int32_t i = 0; i < 3; ++i) {
        vanta::CButton& b = searchButtons[static_cast<size_t>(i)];
        b.Create(kGuideControlStyle, Rect{search.left + i * searchStep, search.top, search.right + i * searchStep,
                                          search.bottom},
                 this, kGuideSearchTab + i);
        // Five pictures for each button: button 0 takes 2893 to 2897, button 2 takes 2903 to 2907.
        const int32_t first = 2893 + 5 * i;
        ButtonImages(b, first, first + 1, first + 2, first + 3, first + 4);
    }
    // The list and its pages.
    list.Create(kGuideControlStyle, GuideRect(u"LISTBOX_LIST"), this, kGuideListId);
    list.SetFont(vanta::GetTexFont(2));
    list.backColour = 0;
    list.RecalcRows();
    static constexpr const char16_t* kPageParts[4] = {u"BTN_LIST_LARGELEFT", u"BTN_LIST_LEFT", u"BTN_LIST_RIGHT",
                                                      u"BTN_LIST_LARGERIGHT"};
    static constexpr int32_t kPageImages[4] = {2382, 2385, 2388, 2391};
    for (int32_t i = 0; i < 4; ++i) {
        vanta::CButton& b = pageButtons[static_cast<size_t>(i)];
        b.Create(kGuideControlStyle, GuideRect(kPageParts[i]), this, kGuidePageFirst + i);
        // The pictures are stored as normal, hover, pressed, but ButtonImages takes the pressed
        // one before the hover one, so the last two are swapped. The filter buttons below do the
        // same.
        ButtonImages(b, kPageImages[i], kPageImages[i] + 2, kPageImages[i] + 1);
    }
    pageEdit.Create(kGuideControlStyle, vanta::kInputDigits, GuideRect(u"EDIT_LIST_PAGENOW"), this, kGuidePageEdit);
    pageEdit.SetLimitText(2);
    pageEdit.SetFont(vanta::GetTexFont(1));
    GuideStatic(pageMax, this, GuideRect(u"STC_LIST_PAGEMAX"), 1, kGuideWhite);
    const Rect filter = GuideRect(u"TXTBTN_LIST_FILTER");
    const int32_t filterStep = GuideCode(u"TXTBTN_LIST_FILTER", u"addx");
    for (int32_t i = 0; i < 3; ++i) {
        vanta::CButton& b = filterButtons[static_cast<size_t>(i)];
        b.Create(kGuideControlStyle, Rect{filter.left + i * filterStep, filter.top, filter.right + i * filterStep,
                                          filter.bottom},
                 this, kGuideFilterFirst + i);
        b.buttonType = vanta::kButtonToggle;
        ButtonImages(b, 2955 + 3 * i, 2957 + 3 * i, 2956 + 3 * i);
    }
    // The detail panel.
    static constexpr const char16_t* kTagParts[4] = {u"STC_INFO_TAG_ITEM", u"STC_INFO_TAG_RAREITEM",
                                                     u"STC_INFO_TAG_MEMO", u"STC_INFO_TAG_EDITING"};
    static constexpr const char* kTagKeys[4] = {"GAME_MONSTERGUIDEWND_INFO_TAG_ITEM", "GAME_MONSTERGUIDEWND_INFO_TAG_RAREITEM",
                                                "GAME_MONSTERGUIDEWND_INFO_TAG_MEMO", "GAME_MONSTERGUIDEWND_INFO_TAG_EDITING"};
    for (size_t i = 0; i < 4; ++i) {
        GuideStatic(infoTags[i], this, GuideRect(kTagParts[i], 4, 4), 1, i == 3 ? kGuideEditingColour : kGuideTagColour);
        infoTags[i].SetText(GuideText(kTagKeys[i]).c_str());
    }
    // The "editing" tag stays hidden until the notes button starts an edit; EndNotesEditing hides
    // it again.
    infoTags[3].ShowWindow(0);
    GuideStatic(info[kInfoName], this, GuideRect(u"STC_INFO_NAME", 4, 4), 2, kGuideBrownColour);
    const Rect param = GuideRect(u"STC_INFO_PARAM", 4, 4);
    const int32_t paramDown = GuideCode(u"STC_INFO_PARAM", u"addy"), paramRight = GuideCode(u"STC_INFO_PARAM", u"addx");
    static constexpr const char* kParamKeys[5] = {"GAME_MONSTERGUIDEWND_SEARCH_0", "GAME_MONSTERGUIDEWND_INFO_PARAMTAG_EXP",
                                                  "GAME_MONSTERGUIDEWND_INFO_PARAMTAG_JOB", "GAME_MONSTERGUIDEWND_SEARCH_3",
                                                  "GAME_MONSTERGUIDEWND_SEARCH_4"};
    // Six rows at the layout's "addy" step, with each value moved right of its label by "addx".
    // The sixth row has no label: it holds only the boss text, in slot 11 instead of 6 + i.
    for (int32_t i = 0; i < 6; ++i) {
        Rect r = param;
        r.top += i * paramDown;
        r.bottom += i * paramDown;
        if (i < 5) {
            GuideStatic(info[static_cast<size_t>(kInfoLabel + i)], this, r, 1, kGuideWhite);
            info[static_cast<size_t>(kInfoLabel + i)].SetText(GuideText(kParamKeys[i]).c_str());
        }
        r.left += paramRight;
        r.right += paramRight;
        GuideStatic(info[static_cast<size_t>(i < 5 ? kInfoValue + i : kInfoBoss)], this, r, 1, kGuideWhite);
    }
    const Rect drop = GuideRect(u"STC_INFO_ITEM", 4, 4);
    const Rect rare = GuideRect(u"STC_INFO_RAREITEM", 4, 4);
    const int32_t dropDown = GuideCode(u"STC_INFO_ITEM", u"addy");
    // The first six slots are the normal drops and the last two the rare ones, counted from 0
    // again on their own box: i = 7 gives n = 1 and slot 19. Both groups use the row step of the
    // normal drops.
    for (int32_t i = 0; i < 8; ++i) {
        const Rect& base = i < 6 ? drop : rare;
        const int32_t n = i < 6 ? i : i - 6;
        GuideStatic(info[static_cast<size_t>(kInfoDrop + i)], this,
                    Rect{base.left, base.top + n * dropDown, base.right, base.bottom + n * dropDown}, 1,
                    i < 6 ? kGuideBrownColour : kGuideRareColour);
    }
    habitatButton.Create(kGuideControlStyle, GuideRect(u"BTN_INFO_LIVEMAP"), this, kGuideHabitatButton);
    ButtonImages(habitatButton, 2908, 2909, 2910, 2911, 2912);
    notesButton.Create(kGuideControlStyle, GuideRect(u"BTN_INFO_MEMOSAVE", 4, 4), this, kGuideNotesButton);
    ButtonImages(notesButton, 2913, 2914, 2915, 2916);
    CreatePreview();
    // A reopened window is the same object, so the state left from the last opening is cleared
    // here. The notes edit was created disabled, which matches notesEditing_ being false.
    notesEditing_ = false;
    raceListOpen_ = false;
    infoTexts_ = {};

    // The request and the first search.
    const int32_t requestedTab = Guide().ApplyOpenRequest();
    // A negative tab means the request asks for none, and the control keeps its own selection.
    if (requestedTab >= 0) tabs.SetCurSel(requestedTab);
    // Read back from the control before the first frame. If the two differed, Update would take it
    // for a tab change and overwrite the fields of the tab in tab_ with the applied ones.
    tab_ = tabs.GetCurSel();
    page_ = 0;
    RefreshList(true);
    // Runs after RefreshList, which fills the display_ list that it takes the first monster from.
    SelectFirst();
    return CCtrlDialog::OnCreate();
}

// ---- the preview ----

namespace {

// The guide uses one character under this id: CreatePreview makes it, SetupPreview dresses it
// again for each selection, and CloseMonsterGuideWnd releases it.
constexpr int32_t kGuidePreviewCharaId = 320012;
constexpr int32_t kGuidePreviewCameraMode = 21;
constexpr int32_t kGuidePreviewShowFlag = 11;
constexpr uint32_t kGuideFlagMirror = 1u << 17;
constexpr uint32_t kGuideFlagPartnerMirror = 1u << 25;
constexpr int32_t kGuidePartnerPlace = 18;

// Null when there is no character manager, no character under the id, or one of another type.
CClientBaseChara* GuidePreviewChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(kGuidePreviewCharaId))
                              : nullptr;
}

// A mirror monster looks like the own player: its look, its worn
// equipment and its scale.
void DressGuideMirror(CClientBaseChara& chara) {
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    chara.SetBaseInfoRaw(own->GetBaseInfo());
    chara.SetTypeId(own->GetTypeId());
    CopyOwnLookValues(own->Look(), chara.GetBaseInfo());
    // The parts are rebuilt only after the type and the look values are copied, so that they are
    // built from the own player's look and not from the monster shown before.
    chara.RebuildParts();
    // The weapons in both hands as the own player holds them.
    chara.SetRightWeaponType(own->GetRightWeaponType());
    chara.SetLeftWeaponType(own->GetLeftWeaponType());
    for (int32_t g = 0; g < 2; ++g) {
        chara.SetRightWeaponGraphic(g, own->GetRightWeaponGraphic(g));
        chara.SetLeftWeaponGraphic(g, own->GetLeftWeaponGraphic(g));
    }
    const auto worn = own->GetCurrentEquipment();
    chara.ApplyEquipment(worn.data(), static_cast<int32_t>(worn.size()), false, true, 0, false);
    // Only the x scale is read and used for all three axes. A scale of 0 or less is replaced by 1,
    // since the character could not be seen with it.
    const float scale = own->GetScaleVec().x > 0.0f ? own->GetScaleVec().x : 1.0f;
    chara.StartScaleChange(scale, 0.0f);
    chara.SetScaleVec(scale, scale, scale);
    chara.RefreshAuraEffect(true);
    chara.RefreshPictEffect(true);
    chara.ReloadModel(0xFFFFFFFFu);
}

// A partner-mirror monster looks like the partner in the own partner
// place; false when there is none (the character is then not shown).
bool DressGuidePartnerMirror(CClientBaseChara& chara) {
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kGuidePartnerPlace);
    // The way goes from the worn item to its item record and from there to the partner row. An
    // empty place, an item id of 0, an item without a record or an unknown partner number each end
    // in a null row and the result false.
    const ItemMasterRecord* item = worn != nullptr && worn->ItemId != 0 ? CItemContainer::Instance().Find(static_cast<int32_t>(worn->ItemId)) : nullptr;
    const PartnerTableRow* row = item != nullptr ? CPartnerTables::Instance().FindPartner(item->partnerNo) : nullptr;
    if (row == nullptr) return false;
    DressPreviewChara(chara, row->pictureId, row->scale, row->rightMotionTable);
    return true;
}

std::array<Rect, kPreviewCamButtonCount> GuideCameraButtonRects() {
    static constexpr const char16_t* kParts[kPreviewCamButtonCount] = {
        u"CAMMOVELEFTBTN", u"CAMMOVERIGHTBTN", u"CAMMOVEUPBTN", u"CAMMOVEDOWNBTN",
        u"CAMZOOMINBTN",   u"CAMZOOMOUTBTN",   u"CAMZOOMRESETBTN"};
    std::array<Rect, kPreviewCamButtonCount> rects{};
    for (size_t i = 0; i < rects.size(); ++i) rects[i] = GuideRect(kParts[i]);
    return rects;
}

}  // namespace

// Runs inside OnCreate before the first selection, because SetupPreview does nothing when the
// character does not exist yet. The box is relative to the window; Draw adds the window's place.
// The mouse stays without effect on the preview until UpdatePreviewButtons finds a known monster.
void CMonsterGuideWnd::CreatePreview() {
    previewRect_ = GuideRect(u"TRYCHRTEX");
    preview.Open(previewRect_.Width(), previewRect_.Height(), kGuidePreviewCameraMode);
    preview.CreateButtons(this, GuideCameraButtonRects());
    previewInteractive_ = false;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateBlankChara(kGuidePreviewCharaId);
}

void CMonsterGuideWnd::ResetCamera() { ResetPreviewCamera(preview.Camera()); }

// Dresses the one preview character for the current monster. The record's flags choose how: the
// own mirror is tested first, then the partner mirror, and everything else takes the picture and
// scale of its own record. Without a monster record the character is blanked but still gets its
// show flag.
void CMonsterGuideWnd::SetupPreview() {
    CClientBaseChara* chara = GuidePreviewChara();
    if (chara == nullptr) return;
    const MonsterMasterRecord* m = GuideMonsterRow(Guide().currentMonster);
    if (m == nullptr) {
        chara->Release();
        chara->SetBlankLook();
        chara->SetShowFlag(kGuidePreviewShowFlag);
        return;
    }
    if (m->flags & kGuideFlagMirror) {
        chara->Release();
        chara->SetLive(true);
        DressGuideMirror(*chara);
    } else if (m->flags & kGuideFlagPartnerMirror) {
        // With no partner to copy, the character is blanked and set not live, and the return skips
        // the show flag below.
        if (!DressGuidePartnerMirror(*chara)) {
            chara->Release();
            chara->SetBlankLook();
            chara->SetLive(false);
            return;
        }
    } else {
        DressPreviewChara(*chara, m->pictureId, m->scale, m->value9);
    }
    chara->SetShowFlag(kGuidePreviewShowFlag);
}

// Decides whether the preview can be moved at all: only a monster that counts as known gets the
// camera buttons. The same flag gates the right drag, the wheel and the turning in Update, so it
// has to be refreshed after each change of monster. A known material gets the first group of
// buttons without the second.
void CMonsterGuideWnd::UpdatePreviewButtons() {
    const MonsterMasterRecord* m = GuideMonsterRow(Guide().currentMonster);
    previewInteractive_ = m != nullptr && IsMonsterGuideKnown(*m);
    const bool material = m != nullptr && (m->flags & kGuideFlagMaterial) != 0;
    preview.ShowButtons(previewInteractive_, previewInteractive_ && !material);
    // A drag begun on a known monster must not go on when the selection moves to an unknown one.
    if (!previewInteractive_) preview.EndDrag();
}

// A left press on the race (its box moved by 4, 4) opens or closes the race
// list; one elsewhere in the window leaves the list closed and the focus on
// the quick-search tag. The point is the window's own (statics take no press).
bool CMonsterGuideWnd::TakeRacePress(int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    // The point arrives relative to the window, while the race text reports an absolute box, so
    // the point is made absolute first. The box is then moved by 4, 4 to lie where the text is
    // seen.
    const vanta::Point at{abs.left + x, abs.top + y};
    Rect race = raceStatic.GetAbsRect();
    race.Offset(4, 4);
    // Taken before the branches, so the mark is used up by this press wherever it lands. A mark
    // left over would make a later press on the race do nothing.
    const bool cancelled = raceListCancel_.Take();
    if (raceStatic.IsVisible() && race.Contains(at)) {
        // The press already closed an open list on its way here.
        if (!cancelled) ToggleRaceList();
        return true;
    }
    // The press itself is not used up here: false is returned and it goes on to the control or
    // window below it.
    if (raceListOpen_ || cancelled) {
        raceListOpen_ = false;
        searchStatics[0].SetFocus();
    }
    return false;
}

int32_t CMonsterGuideWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // A press taken by the race text stops here. The right button's messages only begin or end the
    // drag and still reach the base class.
    if (message == platform::WM_LBUTTONDOWN && TakeRacePress(x, y)) return 1;
    if (message == platform::WM_RBUTTONDOWN && previewInteractive_) {
        preview.BeginDrag(this);
    } else if (message == platform::WM_RBUTTONUP) {
        // Ends the drag without asking previewInteractive_, so a drag cannot survive a change of
        // that flag between press and release.
        preview.EndDrag();
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CMonsterGuideWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (!previewInteractive_) return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
    // The frame update zooms; the message only keeps the turn to the guide.
    return GuideUnderPointer(this) ? 1 : 0;
}

// The quick search's own controls (the tag and the search buttons aside).
std::vector<vanta::CCtrlBase*> CMonsterGuideWnd::QuickSearchControls() {
    // These are the inputs of all tabs together. Both modes first hide the whole set, and
    // ShowQuickSearch then brings back those of the current tab. An input added to a tab must be
    // listed here, or it stays visible on the others.
    std::vector<vanta::CCtrlBase*> controls{&searchStatics[1], &searchStatics[2], &raceStatic, &raceButton,
                                            &levelLow,         &levelHigh,        &nameEdit,         &itemEdit,
                                            &ownLevelButton,   &mapButton};
    for (vanta::CButton& b : elementButtons) controls.push_back(&b);
    return controls;
}

// While the detail search window is open it stands in for the quick search:
// the tag names it, the inputs go and the search buttons are greyed.
void CMonsterGuideWnd::ShowDetailSearchMode() {
    searchStatics[0].SetText(GuideText("GAME_MONSTERGUIDEWND_SEARCH_DETAIL").c_str());
    searchStatics[0].ShowWindow(1);
    for (vanta::CCtrlBase* ctrl : QuickSearchControls()) {
        ctrl->ShowWindow(0);
        ctrl->EnableWindow(0);
    }
    for (vanta::CButton& b : searchButtons) b.EnableWindow(0);
}

// Fills the current tab from the edited conditions, not from what the controls show. Text typed
// but not yet stored is therefore overwritten, which is why TakeEdit and RunSearch store the
// conditions before they refresh the list.
void CMonsterGuideWnd::ShowQuickSearch() {
    const MonsterGuideCriteria c = Guide().GetEditCriteria();
    searchStatics[0].SetText(GuideTextN("GAME_MONSTERGUIDEWND_SEARCH_%d", tab_).c_str());
    searchStatics[0].ShowWindow(1);
    // The tab's inputs come back enabled (the detail search greyed them).
    for (vanta::CCtrlBase* ctrl : QuickSearchControls()) {
        ctrl->ShowWindow(0);
        ctrl->EnableWindow(1);
    }
    // The loop above has just enabled this button with the rest; only the map tab enables it
    // again, and only when the current map has a row.
    mapButton.EnableWindow(0);
    for (vanta::CButton& b : searchButtons) b.ShowWindow(1);
    const bool changed = Guide().IsCriteriaChanged(false);
    searchButtons[1].EnableWindow(changed ? 1 : 0);
    // With no element chosen there can be no search, so buttons 0 and 2 are grey while the mask is
    // 0. Button 2 needs both tests to pass, button 1 only the first.
    const bool searchable = c.elements != 0 && Guide().IsCriteriaChanged(true);
    searchButtons[0].EnableWindow(searchable ? 1 : 0);
    searchButtons[2].EnableWindow(searchable && changed ? 1 : 0);
    switch (tab_) {
        case 0:
            levelLow.SetText(GuideNumber(c.levelLow).c_str());
            levelHigh.SetText(GuideNumber(c.levelHigh).c_str());
            for (vanta::CCtrlBase* ctrl : std::initializer_list<vanta::CCtrlBase*>{&levelLow, &levelHigh, &searchStatics[1],
                                                                                   &ownLevelButton}) {
                ctrl->ShowWindow(1);
            }
            break;
        case 1:
            nameEdit.SetText(c.name.c_str());
            nameEdit.ShowWindow(1);
            break;
        case 2:
            itemEdit.SetText(c.item.c_str());
            itemEdit.ShowWindow(1);
            break;
        case 3:
            for (int32_t i = 0; i < 7; ++i) {
                vanta::CButton& b = elementButtons[static_cast<size_t>(i)];
                b.ShowWindow(1);
                // The shift binds before the "and", so this reads bit i. A mask of 5 presses
                // buttons 0 and 2. The state is set directly, so the picture has to be set with
                // it.
                b.state = (c.elements >> i & 1) ? 1 : 0;
                b.SetImageState(b.state);
            }
            break;
        case 4:
            raceStatic.SetText(GuideTextN("GAME_MONSTERGUIDEWND_RACE%d", c.race).c_str());
            raceStatic.ShowWindow(1);
            raceButton.ShowWindow(1);
            break;
        default:
            // A map id below 1 means that no map is chosen, and the hint is shown in place of a
            // name.
            searchStatics[2].SetText(c.mapId >= 1 ? GetMapNameById(c.mapId).c_str()
                                                  : GuideText("GAME_MONSTERGUIDEWND_MAP_MSG").c_str());
            searchStatics[2].ShowWindow(1);
            mapButton.ShowWindow(1);
            mapButton.EnableWindow(GuideCurrentMapRecord() != nullptr ? 1 : 0);
            break;
    }
}

// Rebuilds the visible page from the shared state and does nothing while the window is closed, so
// it may be called at any time. It clears the list's selection by resetting the rows; callers that
// need one set it afterwards. focusSearch chooses between the first search button and the list as
// the new focus.
void CMonsterGuideWnd::RefreshList(bool focusSearch) {
    if (!IsCreated()) return;
    const bool detail = Guide().detailWindowOpen;
    if (detail) ShowDetailSearchMode();
    display_ = Guide().FilteredResults();
    list.ResetContent();
    // Rounds up, so one result more than a full page adds a page; no results give 0 pages.
    pageCount_ = static_cast<int32_t>((display_.size() + kGuideRowsPerPage - 1) / kGuideRowsPerPage);
    // A new filter or search can leave fewer pages than before. The page then falls back to the
    // last one, or to 0 when there is none.
    if (page_ >= pageCount_) page_ = std::max(pageCount_ - 1, 0);
    // -1 marks a row without a monster, and Draw skips its mark. Rows past the end of the results
    // keep it.
    rowKinds_.fill(-1);
    knownMask_ = 0;
    for (int32_t row = 0; row < kGuideRowsPerPage; ++row) {
        const size_t at = static_cast<size_t>(page_ * kGuideRowsPerPage + row);
        if (at >= display_.size()) break;
        const MonsterMasterRecord* m = GuideMonsterRow(display_[at]);
        if (m == nullptr) continue;
        list.AddString(m->name.c_str(), m->id == Guide().currentMonster ? kGuideCurrentColour : kGuideWhite);
        if (IsMonsterGuideKnown(*m)) knownMask_ |= 1u << row;
        int8_t kind = 0;
        if (m->flags & kGuideFlagMaterial) kind = 1;
        // Tested after the material flag, so a listing of 2 wins when a monster has both.
        if (m->guideListing == 2) kind = 2;
        rowKinds_[static_cast<size_t>(row)] = kind;
    }
    // Pages count from 0 inside and from 1 on screen; TakeEdit turns a typed number back.
    pageEdit.SetText(GuideNumber(page_ + 1).c_str());
    pageMax.SetText(FillTextArguments(u"/  %d", {TextArgument::Number(pageCount_)}).c_str());
    // While the detail search is open the quick search stays greyed, so its controls, the filter
    // buttons and the focus are left as they are.
    if (detail) return;
    ShowQuickSearch();
    ShowFilterButtons();
    if (focusSearch) {
        searchButtons[0].SetFocus();
    } else {
        list.SetFocus();
    }
}

// The filters: "all" always; the other two only for the kinds the results
// hold, a filter without results greyed in its hover picture.
void CMonsterGuideWnd::ShowFilterButtons() {
    const uint8_t kinds = Guide().KindsPresent();
    for (int32_t i = 0; i < 3; ++i) {
        vanta::CButton& b = filterButtons[static_cast<size_t>(i)];
        const int32_t normal = 2955 + 3 * i, pressed = normal + 2, hover = normal + 1;
        // Filter 0 is always there; filter 1 looks at bit 0 of the kinds and filter 2 at bit 1.
        // With kinds at 2 the results hold only the second kind, so filter 1 is greyed and filter
        // 2 can be pressed.
        const bool present = i == 0 || (kinds >> (i - 1) & 1) != 0;
        if (present) {
            ButtonImages(b, normal, pressed, hover);
        } else {
            ButtonImages(b, hover, hover, hover, hover, hover);
        }
        b.EnableWindow(present ? 1 : 0);
        b.state = Guide().listFilter == i ? 1 : 0;
        b.SetImageState(b.state);
    }
}

// Any number may be passed. With no results the page commands can hand in pageCount_ - 1 = -1,
// which the clamp turns into 0. The shown monster does not change with the page.
void CMonsterGuideWnd::SetPage(int32_t page) {
    page_ = std::clamp(page, 0, std::max(pageCount_ - 1, 0));
    RefreshList(false);
}

// Takes the first of all filtered results, not of the current page, so its callers set page_ to 0
// beforehand. With no results the last monster stays current and only the list selection is
// cleared.
void CMonsterGuideWnd::SelectFirst() {
    if (!display_.empty()) {
        SelectMonster(display_.front());
        return;
    }
    list.SetCurSel(-1);
    UpdatePreviewButtons();
}

void CMonsterGuideWnd::EndNotesEditing() {
    notesEditing_ = false;
    notes.EnableWindow(0);
    infoTags[3].ShowWindow(0);
}

// Makes a monster current and brings the whole window in line with it. The id is stored first
// because the row colours, the info panel, the preview and its buttons all read it from the shared
// state. The notes text is replaced without saving, so the list and search commands refuse to come
// here while an edit is open.
void CMonsterGuideWnd::SelectMonster(int32_t monsterId) {
    Guide().currentMonster = monsterId;
    SetShownMonsterId(monsterId);
    RefreshList(false);
    ShowMonsterInfo();
    notes.SetText(LoadMonsterNote(monsterId).c_str());
    notes.SyncScrollBar();  // the bar takes the new notes' length at once
    EndNotesEditing();
    SetupPreview();
    ResetCamera();
    UpdatePreviewButtons();
    // The habitat display belongs to the monster it was asked for, so a new selection ends it.
    Guide().habitat = false;
    const auto at = std::find(display_.begin(), display_.end(), monsterId);
    const int32_t index = at == display_.end() ? -1 : static_cast<int32_t>(at - display_.begin());
    // The selection comes last because RefreshList has emptied it. The quotient is the page and
    // the remainder the row: if a page held 10 rows, index 23 would be row 3 of page 2. A monster
    // on another page, or one the filter hides, leaves no row selected.
    list.SetCurSel(index >= 0 && index / kGuideRowsPerPage == page_ ? index % kGuideRowsPerPage : -1);
}

// All the values and drops are emptied first, so a monster without a record leaves a blank panel
// and a shorter drop list leaves no rows from the last one. The labels are not touched.
void CMonsterGuideWnd::ShowMonsterInfo() {
    const MonsterMasterRecord* m = GuideMonsterRow(Guide().currentMonster);
    for (int32_t i : {kInfoName, kInfoValue, kInfoValue + 1, kInfoValue + 2, kInfoValue + 3, kInfoValue + 4, kInfoBoss}) {
        SetInfo(i, u"");
    }
    for (int32_t i = 0; i < 8; ++i) SetInfo(kInfoDrop + i, u"");
    if (m == nullptr) return;
    SetInfo(kInfoName, m->name);
    SetInfo(kInfoValue, GuideNumber(m->level));
    SetInfo(kInfoValue + 1, GuideNumber(m->baseExp));
    SetInfo(kInfoValue + 2, GuideNumber(m->jobExp));
    // Clamped to 0 to 6, the range of the seven elements, so the text key always names one of
    // them.
    SetInfo(kInfoValue + 3, GuideTextN("GAME_MONSTERGUIDEWND_ELEM%d", std::clamp(m->mainElement, 0, 6)));
    SetInfo(kInfoValue + 4, GuideTextN("GAME_MONSTERGUIDEWND_RACE%d", MonsterGuideRaceChoiceOf(m->kind)));
    // Either boss flag is enough, but race 19 is not shown as a boss even when it has one.
    const bool boss = (m->flags & (kGuideFlagBoss | kGuideFlagSpBoss)) != 0 && m->kind != 19;
    SetInfo(kInfoBoss, boss ? GuideText("GAME_MONSTERGUIDEWND_RACE14") : u"");
    int32_t row = 0;
    for (int32_t id : m->dropItems) {
        // An entry of -1 is an unused place and takes no row, so the names close up. A list of -1,
        // 501, 0 puts the name of 501 in the first row and question marks in the second. The rare
        // drops work the same way.
        if (id != -1) SetInfo(kInfoDrop + row++, GuideDropName(id));
    }
    row = 0;
    for (int32_t id : m->rareDropItems) {
        if (id != -1) SetInfo(kInfoRare + row++, GuideDropName(id));
    }
    const std::u16string label = GuideRareLabel(*m);
    // The temporary strings behind c_str live until this statement ends, so the pointers are used
    // within it and not stored.
    infoTags[1].SetText(label.empty() ? GuideText("GAME_MONSTERGUIDEWND_INFO_TAG_NORAREITEM").c_str()
                                      : FillTextArguments(GuideText("GAME_MONSTERGUIDEWND_INFO_TAG_RAREITEM"),
                                                          {TextArgument::Text(label.c_str())})
                                            .c_str());
}

// Stores the conditions, searches and shows the first result. readEdits takes the typed text from
// the controls first; allTabs keeps the conditions of every tab, otherwise only those of the
// current one.
void CMonsterGuideWnd::RunSearch(bool allTabs, bool readEdits) {
    MonsterGuideCriteria copy = Guide().GetEditCriteria();
    if (readEdits) {
        copy.levelLow = std::max(NumberOf(levelLow.GetText()), 0);
        copy.levelHigh = std::max(NumberOf(levelHigh.GetText()), 0);
        copy.name = nameEdit.GetText() != nullptr ? nameEdit.GetText() : u"";
        copy.item = itemEdit.GetText() != nullptr ? itemEdit.GetText() : u"";
    }
    MonsterGuideCriteria next = copy;
    if (!allTabs) {
        // A search by one tab starts from blank conditions and copies in that tab's fields alone.
        // The other tabs go back to their defaults, in the stored conditions as well, and not just
        // for this search.
        next = MonsterGuideCriteria{};
        CopyGuideTabFields(tab_, copy, next);
    }
    // Search takes no arguments and works from the shared state, so the conditions must be stored
    // before it runs.
    Guide().SetEditCriteria(next);
    list.SetCurSel(0);
    page_ = 0;
    Guide().Search();
    RefreshList(false);
    SelectFirst();
}

// Stores one edit's value when Enter is pressed. It does not search; the refresh shows the value
// as it was stored and moves the focus to the first search button. An unknown id changes nothing.
void CMonsterGuideWnd::TakeEdit(int32_t id) {
    MonsterGuideCriteria c = Guide().GetEditCriteria();
    switch (id) {
        case kGuideLevelLowEdit: c.levelLow = std::max(NumberOf(levelLow.GetText()), 0); break;
        case kGuideLevelHighEdit: c.levelHigh = std::max(NumberOf(levelHigh.GetText()), 0); break;
        case kGuideNameEdit: c.name = nameEdit.GetText() != nullptr ? nameEdit.GetText() : u""; break;
        case kGuideItemEdit: c.item = itemEdit.GetText() != nullptr ? itemEdit.GetText() : u""; break;
        case kGuidePageEdit: {
            const int32_t typed = NumberOf(pageEdit.GetText());
            // The typed page counts from 1. With 5 pages, 3 gives page_ 2, 9 is cut to the last
            // page, 4, and 0 gives the first. Without results the page count is taken as 1, so the
            // result stays 0.
            page_ = typed < 1 ? 0 : std::min(typed, std::max(pageCount_, 1)) - 1;
            break;
        }
        default: return;
    }
    Guide().SetEditCriteria(c);
    RefreshList(true);
}

// True means that a notes edit is open and the command must stop; the message has been shown by
// then. It protects the typed notes, which SelectMonster would replace.
bool CMonsterGuideWnd::RefusedWhileEditing(const char* key) {
    if (!notesEditing_) return false;
    ShowMsgBox(u"", GuideText(key).c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
    return true;
}

void CMonsterGuideWnd::ToggleRaceList() {
    if (raceListOpen_) {
        ClosePopupMenus();
        raceListOpen_ = false;
        return;
    }
    // Static because the menu stays open after this function returns, while its entries point into
    // these texts.
    static std::array<std::u16string, kGuideRaceChoices> texts;
    static std::array<PopupMenuItem, kGuideRaceChoices + 1> items;
    for (int32_t i = 0; i < kGuideRaceChoices; ++i) {
        texts[static_cast<size_t>(i)] = GuideTextN("GAME_MONSTERGUIDEWND_RACE%d", i);
        items[static_cast<size_t>(i)] = PopupMenuItem{};
        items[static_cast<size_t>(i)].text = texts[static_cast<size_t>(i)].c_str();
        items[static_cast<size_t>(i)].colourIndex = kGuideRaceEntryColour;
        // Commands count from 1, which leaves 0 free; OnMessage takes 1 off again and treats
        // values outside the range as a cancelled list.
        items[static_cast<size_t>(i)].command = i + 1;
    }
    // One blank entry after the last choice ends the list, as the menu is given no count.
    items[kGuideRaceChoices] = PopupMenuItem{};
    const Rect r = raceStatic.GetAbsRect();
    raceListOpen_ = ShowPopupMenuWithTarget(r.left + 10, r.bottom + 15, items.data(), this, &raceButton,
                                            kGuideRacePopupId, 2);
}

// Stores the race among the edited conditions and shows it; the results do not change until a
// search is run.
void CMonsterGuideWnd::OnRaceChosen(int32_t choice) {
    MonsterGuideCriteria c = Guide().GetEditCriteria();
    c.race = std::clamp(choice, 0, kGuideRaceChoices - 1);
    Guide().SetEditCriteria(c);
    RefreshList(false);
}

int32_t CMonsterGuideWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kGuideRacePopupId) {
        const auto value = static_cast<int32_t>(wParam);
        // The flag is cleared before the menus are closed, so the list already counts as closed
        // while that call runs.
        raceListOpen_ = false;
        ClosePopupMenus();
        if (value >= 1 && value <= kGuideRaceChoices) {
            OnRaceChosen(value - 1);
        } else {
            raceListCancel_.Mark();  // a press elsewhere cancelled it
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMonsterGuideWnd::OnCommand(int32_t id) {
    const auto refresh = [this] { RefreshList(false); };
    // A working copy: a change to it counts only once SetEditCriteria has been called, so each
    // branch that alters it must store it before it refreshes.
    MonsterGuideCriteria c = Guide().GetEditCriteria();
    if (id >= kGuideElementFirst && id < kGuideElementFirst + 7) {
        // The mask is built anew from all seven buttons, not by flipping the bit of the pressed
        // one, so it cannot drift from what is shown. Buttons 0 and 3 down give 1 + 8 = 9.
        uint8_t mask = 0;
        for (int32_t i = 0; i < 7; ++i) {
            if (elementButtons[static_cast<size_t>(i)].state != 0) mask |= static_cast<uint8_t>(1u << i);
        }
        c.elements = mask;
        Guide().SetEditCriteria(c);
        refresh();
        return 1;
    }
    if (id >= kGuideFilterFirst && id < kGuideFilterFirst + 3) {
        Guide().listFilter = static_cast<uint8_t>(id - kGuideFilterFirst);
        // The filter changes which results are listed, so the old page number means nothing; the
        // first page and its first monster are shown.
        page_ = 0;
        RefreshList(true);
        SelectFirst();
        return 1;
    }
    switch (id) {
        case kGuideRaceButton: ToggleRaceList(); return 1;
        case kGuideOwnLevelButton: {
            const int32_t own = GetOwnPlayerInfo().base.level;
            // Five levels to either side, but not below 0: level 3 gives 0 to 8, level 50 gives 45
            // to 55.
            c.levelLow = std::max(own - 5, 0);
            c.levelHigh = own + 5;
            Guide().SetEditCriteria(c);
            refresh();
            return 1;
        }
        case kGuideMapButton:
            if (const MapListRecord* here = GuideCurrentMapRecord()) {
                c.mapId = here->mapId;
                c.area = here->area;
                c.mapName = here->subArea;
                Guide().SetEditCriteria(c);
            }
            refresh();
            return 1;
        case kGuideSearchTab:
            if (!RefusedWhileEditing("GAME_MONSTERGUIDEWND_EDITING_ERR2")) RunSearch(false, true);
            return 1;
        case kGuideSearchReset:
            if (RefusedWhileEditing("GAME_MONSTERGUIDEWND_EDITING_ERR3")) return 1;
            // The conditions are reset first and the edits are not read, because they still show
            // the old text and would bring it back.
            Guide().ResetCriteria();
            RunSearch(true, false);
            return 1;
        case kGuideSearchAll:
            if (!RefusedWhileEditing("GAME_MONSTERGUIDEWND_EDITING_ERR2")) RunSearch(true, true);
            return 1;
        case kGuideListId: {
            if (RefusedWhileEditing("GAME_MONSTERGUIDEWND_EDITING_ERR1")) return 1;
            const int32_t row = list.GetCurSel();
            const size_t at = static_cast<size_t>(page_ * kGuideRowsPerPage + row);
            // The row is tested before the index is used: a row of -1 can turn the unsigned index
            // into a huge number, or on a later page into one that belongs to the page before.
            if (row >= 0 && at < display_.size()) {
                SelectMonster(display_[at]);
                // SelectMonster rebuilds the rows and so loses the selection; the clicked row is
                // selected again.
                list.SetCurSel(row);
            }
            return 1;
        }
        // The outer buttons move 5 pages and stop at the end, but wrap when they start from it.
        // With 12 pages counted from 0, back from page 3 gives 0 and back from 0 gives 11; forward
        // from page 9 gives 11 and forward from 11 gives 0.
        case kGuidePageFirst: SetPage(page_ > 0 ? std::max(page_ - 5, 0) : pageCount_ - 1); return 1;
        case kGuidePageFirst + 1: SetPage(page_ > 0 ? page_ - 1 : pageCount_ - 1); return 1;
        case kGuidePageFirst + 2: SetPage(page_ + 1 < pageCount_ ? page_ + 1 : 0); return 1;
        case kGuidePageFirst + 3: SetPage(page_ + 1 < pageCount_ ? std::min(page_ + 5, pageCount_ - 1) : 0); return 1;
        case kGuideHabitatButton:
            // Set before the map is opened, so that the map can already see it while it opens, and
            // taken back when the map does not open.
            Guide().habitat = true;
            // An open map is only brought forward, since a toggle would close it.
            if (IsWorldMapOpen()) {
                CWorldMap::Instance().Activate();
            } else if (ToggleWorldMap() == 0 || !IsWorldMapOpen()) {
                Guide().habitat = false;
                ShowMsgBox(u"", GuideText("GAME_MONSTERGUIDEWND_NOWORLDMAP_ERR").c_str(), true, kMsgBoxOk, 0, 0, 0,
                           nullptr, 0);
                return 1;
            }
            CWorldMap::Instance().CheckMonsterPoints();
            return 1;
        case kPreviewCamResetButton:
            ResetCamera();
            RefreshList(false);
            return 1;
        case kGuideDetailSearch:
            OpenMonsterGuideSearchWnd();
            return 1;
        case kGuideNotesButton:
            if (!notesEditing_) {
                notesEditing_ = true;
                notes.EnableWindow(1);
                infoTags[3].ShowWindow(1);
            } else {
                const char16_t* text = notes.GetText();
                // The text is saved under the monster that is current now. SelectMonster ends the
                // editing when it changes the monster, so the text belongs to that id. A null text
                // is saved as an empty note.
                SaveMonsterNote(Guide().currentMonster, text != nullptr ? text : u"");
                EndNotesEditing();
            }
            notes.SetFocus();
            return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

int32_t CMonsterGuideWnd::Update() {
    raceListCancel_.NewFrame();
    // A tab change is found by comparing with the control each frame; there is no command for it
    // in OnCommand.
    if (IsCreated() && IsVisible() && tabs.GetCurSel() != tab_) {
        // Unsearched typing on the tab being left is dropped.
        const MonsterGuideCriteria applied = Guide().GetAppliedCriteria();
        MonsterGuideCriteria c = Guide().GetEditCriteria();
        CopyGuideTabFields(tab_, applied, c);
        Guide().SetEditCriteria(c);
        // Only now, after the copy: CopyGuideTabFields above needs the number of the tab being
        // left. The refresh then fills the new tab.
        tab_ = tabs.GetCurSel();
        RefreshList(false);
    }
    if (IsCreated()) {
        const float seconds = GetFrameDeltaTime();
        preview.Update(seconds);
        if (previewInteractive_) TurnPreviewCameraByDrag(preview.Camera());
        // The frame's wheel zooms the preview while the guide is the active
        // window and the window under the pointer, whichever control holds
        // the focus (the monster list takes the wheel message itself).
        const int32_t wheel = GetMouseWheelDelta();
        if (previewInteractive_ && wheel != 0 && GetActiveWindow() == this && GuideUnderPointer(this))
            preview.Wheel(wheel, seconds);
    }
    return CCtrlDialog::Update();
}

void CMonsterGuideWnd::Draw() {
    // The base class draws first, so that the frames, the bands, the row marks and the preview lie
    // over the window.
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    const auto frame = [this, frames](Rect r) {
        if (frames != nullptr && r.right > r.left) {
            vanta::DrawClientFrameImages(this, r, *frames, kGuideWhite, 2);
        }
    };
    const auto at = [](const vanta::CCtrlBase& c) { return c.GetAlignedRect(); };
    // The quick search's input is framed while the detail search is closed.
    if (!Guide().detailWindowOpen) {
        // One frame goes around both level edits and the sign between them, from the top left of
        // the first to the bottom right of the second.
        if (tab_ == 0) frame(Rect{at(levelLow).left, at(levelLow).top, at(levelHigh).right, at(levelHigh).bottom});
        if (tab_ == 1) frame(at(nameEdit));
        if (tab_ == 2) frame(at(itemEdit));
        if (tab_ == 4) frame(at(raceStatic));
    }
    frame(at(pageEdit));
    frame(at(list));
    vanta::ImageRecord band{};
    if (vanta::GetImage(1078, &band)) {
        for (int32_t y : {35, 60}) {
            vanta::DrawImageStretched(band, abs.left + 4, abs.top + y, abs.right - 4, abs.top + y + 2, 1.0f, kGuideWhite);
        }
    }
    if (vanta::GetImage(1079, &band)) {
        vanta::DrawImageStretched(band, abs.left + 230, abs.top + 60, abs.left + 232, abs.bottom - 4, 1.0f, kGuideWhite);
    }
    for (int32_t row = 0; row < kGuideRowsPerPage; ++row) {
        const int8_t kind = rowKinds_[static_cast<size_t>(row)];
        if (kind < 0) continue;
        const bool known = (knownMask_ >> row & 1) != 0;
        // A known monster's mark follows its kind, 2853 to 2855. An unknown one has just two
        // pictures: 2857 for kind 1 and 2856 for the others.
        const int32_t image = known ? 2853 + kind : (kind == 1 ? 2857 : 2856);
        vanta::ImageRecord mark{};
        if (!vanta::GetImage(image, &mark)) continue;
        // Rows are 14 high and the marks 12, so they do not touch. Row 3 starts at 69 + 3 * 14 =
        // 111 below the window's top. A change to the list's place or font must be matched here.
        const int32_t y = abs.top + 69 + row * kGuideRowHeight;
        vanta::DrawImageStretched(mark, abs.left + 10, y, abs.left + 22, y + 12, 1.0f, kGuideWhite);
    }
    preview.Draw(Rect{abs.left + previewRect_.left, abs.top + previewRect_.top, abs.left + previewRect_.right,
                      abs.top + previewRect_.bottom});
}

void CMonsterGuideWnd::OnClose() {
    if (raceListOpen_) {
        ClosePopupMenus();
        raceListOpen_ = false;
    }
    // The request has served its opening; left in place, it would be applied again by the next
    // one. The habitat display ends with the window too.
    Guide().openKind = kGuideOpenNone;
    Guide().openId = -1;
    Guide().habitat = false;
    CloseMonsterGuideSearchWnd();
    preview.Close();
    previewInteractive_ = false;
    Rect r;
    // The place is read and saved before the base class closes the window, while it still has its
    // box.
    GetRect(&r);
    px = r.left;
    py = r.top;
    WriteSettingInt(kGuideSection, "px", px);
    WriteSettingInt(kGuideSection, "py", py);
    CCtrlDialog::OnClose();
}

void OpenMonsterGuideWnd() {
    // The request is taken at once: one the guide cannot take (the feature
    // is off, the guide is already open) is dropped, not kept for a later
    // opening.
    const MonsterGuideSearch request = std::exchange(GetMonsterGuideSearch(), MonsterGuideSearch{});
    // Without bit 0 of the account flags the guide does not open, and a log line says so.
    if ((GetAccountFlags() & 0x1) == 0) {
        AddLogMessage(0, GuideText("GAME_SYSTEM_ON_RESULT").c_str());
        return;
    }
    CMonsterGuideWnd& window = CMonsterGuideWnd::Instance();
    if (window.IsCreated()) {
        // An open guide is not built again: its place is saved, it is brought forward, and its
        // search and selection stay.
        Rect r;
        window.GetRect(&r);
        window.px = r.left;
        window.py = r.top;
        WriteSettingInt(kGuideSection, "px", window.px);
        WriteSettingInt(kGuideSection, "py", window.py);
        window.Activate();
        return;
    }
    // Handed over before Create, because OnCreate applies the request while the window is being
    // made.
    Guide().openKind = request.mode;
    Guide().openId = request.value;
    const LayoutBox base = GetLayoutBox(GuideLayoutId(), u"BASE");
    const std::u16string title = GuideText("GAME_MONSTERGUIDEWND_TITTLE");
    // A negative place means that none is stored. The window is then created at 0 on that axis,
    // and a negative x has it centred afterwards.
    const int32_t x = std::max(window.px, 0), y = std::max(window.py, 0);
    if (!window.Create(title.c_str(), kGuideWndStyle, Rect{x, y, x + base.cx, y + base.cy},
                       vanta::CCtrlBase::GetDesktop(), kGuideWndCommand)) {
        return;
    }
    if (window.px < 0) window.CenterWindow();
    window.Activate();
}

void CloseMonsterGuideWnd() {
    // Runs even when the guide itself is not open, so a detail search window does not stay behind.
    CloseMonsterGuideSearchWnd();
    if (IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().Destroy();
    CMonsterGuideWnd::SetShownMonsterId(0);
    // The preview character stays for the next opening, hidden.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleaseWindowChara(kGuidePreviewCharaId);
}

bool IsMonsterGuideWndOpen() { return CMonsterGuideWnd::Instance().IsCreated(); }

// A negative coordinate leaves the stored one as it is. An open window is moved only when x is
// given; otherwise the values wait for the next opening.
void SetMonsterGuideWndPos(int32_t x, int32_t y) {
    CMonsterGuideWnd& window = CMonsterGuideWnd::Instance();
    if (x >= 0) window.px = x;
    if (y >= 0) window.py = y;
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, window.px, window.py, 0, 0, vanta::kMoveOnly);
}

// An open window is centred at once, and OnClose later saves that place. A closed one gets -1,
// which makes the next opening centre it.
void ResetMonsterGuideWndPos() {
    CMonsterGuideWnd& window = CMonsterGuideWnd::Instance();
    if (window.IsCreated()) {
        window.CenterWindow();
    } else {
        window.px = -1;
        window.py = -1;
    }
}

void OpenMonsterGuideOnMonster(int32_t monsterId) {
    // The guide is closed first because an open one drops the request and only comes forward. The
    // request is then set just before the opening, which takes it and clears it.
    CloseMonsterGuideWnd();
    GetMonsterGuideSearch() = MonsterGuideSearch{kGuideOpenMonster, monsterId};
    OpenMonsterGuideWnd();
}

void RegisterMonsterGuideWindows() {
    GameWindowEntry entry;
    entry.name = "MonsterGuideWnd";
    entry.close = CloseMonsterGuideWnd;
    entry.isOpen = IsMonsterGuideWndOpen;
    entry.closeOrder = 100;
    // The own character goes at a logout or a character change: its
    // registrations and its search conditions go with it (a server change
    // keeps the character).
    entry.logoutReset = [] { MonsterGuideState::Instance().ForgetCharacter(); };
    entry.resetWhenLeaving = false;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenMonsterGuideWnd", OpenMonsterGuideWnd);
    RegisterWindowAction("CloseMonsterGuideWnd", CloseMonsterGuideWnd);
    RegisterWindowAction("RefreshMonsterGuideWnd", [] {
        if (IsMonsterGuideWndOpen()) CMonsterGuideWnd::Instance().RefreshList(false);
    });
    RegisterWindowAction("ResetMonsterGuideWndPosition", ResetMonsterGuideWndPos);
    RegisterWindowAction("ResetMonsterGuideSearchWndPosition", ResetMonsterGuideSearchWndPos);
    // The preview's camera looks only from above at a material.
    SetGuideMaterialQuery([] {
        // Asks for the shown id through the static method, so the camera can call this without a
        // window; an id without a record counts as no material.
        const MonsterMasterRecord* monster = CMonsterContainer::Instance().Find(CMonsterGuideWnd::GetShownMonsterId());
        return monster != nullptr && (monster->flags & kGuideFlagMaterial) != 0;
    });
}

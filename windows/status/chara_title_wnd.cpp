/*
 * Runs the title book, with one list and a detail panel in battle mode and three part lists in
 * composing mode. pendingIds_ holds what is picked in the lists and setIds_ what SendSetIds sends;
 * in both, indices 0 to 2 are left part, connector and right part, and 3 is the battle title.
 * RebuildLists fills state_ and ends in ShowPage, which draws the current pages, while SortLists
 * only reorders and redraws. Update polls the lists and the scroll bar, so a new selection or
 * position takes effect there. Favourites are kept in favorites_ and written through store_ on
 * each change.
 */
#include "windows/status/chara_title_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "game/slash_commands.h"
#include "services/input_snapshot.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/chara_title_search_sort.h"
#include "windows/status/chara_titles.h"

using vanta::Rect;

namespace {

constexpr uint32_t kTitleWndStyle = 0x12C00000;
constexpr int32_t kTitleWndNoCommand = 16;
constexpr int32_t kTitleWndBandAcross = 1078, kTitleWndBandUpright = 1079;
constexpr int32_t kTitleWndModeTabId = 17901, kTitleWndTypeTabId = 17902, kTitleWndParamTabId = 17934;
constexpr int32_t kTitleWndSetId = 17903, kTitleWndRemoveBattleId = 17938, kTitleWndSearchId = 17904, kTitleWndSortId = 17905;
constexpr int32_t kTitleWndClearFirstId = 17906;
// The five sortable headers in the order left rarity, left name, centre name, right rarity, right
// name. CreateControls, TitleSortMarks and OnCommand rely on this order.
constexpr int32_t kTitleWndHeaderIds[5] = {17910, 17911, 17912, 17914, 17915};
constexpr int32_t kTitleWndFavHeaderIds[3] = {17909, 17997, 17913};
// The first of the twelve pieces of the column headers.
constexpr int32_t kTitleWndHeaderParts = 1419, kTitleWndFavHeaderParts = 1431;
constexpr int32_t kTitleWndListIds[3] = {17916, 17917, 17918};
// Each list takes 17 ids in a row from its first one, so the last list uses 17980 to 17996. An
// 18th row would run into 17997, which is the centre favourite header.
constexpr int32_t kTitleWndFavPicFirst[3] = {17940, 17960, 17980};
// Four ids per list, in the order of kTitleWndPageSteps: list 1 has 17923 to 17926.
constexpr int32_t kTitleWndPageFirstIds[3] = {17919, 17923, 17927};
constexpr int32_t kTitleWndPageEditIds[3] = {17931, 17932, 17933};
constexpr int32_t kTitleWndFavButtonId = 17935;
constexpr int32_t kTitleWndPartFavIds[3] = {17936, 17998, 17937};
constexpr int32_t kTitleWndMessageCommand = 273;
constexpr int32_t kTitleWndEnterKey = 13;
// The rarity pictures come in pairs, owned then not owned, for rarities 0 to 5. They fill 3975 to
// 3986, right up to the favourite picture at 3987.
constexpr int32_t kTitleWndFavOn = 3987, kTitleWndFavOff = 3988, kTitleWndRarityFirst = 3975, kTitleWndNewPicture = 4004;
constexpr uint32_t kTitleWndOwnedColour = 0xFFFFFFFF, kTitleWndMissingColour = 0xFF505050;
constexpr uint32_t kTitleWndTagColour = 0xFF5A280F, kTitleWndValueColour = 0xFF86411F;
// The part previews stand in the controls' dark frames.
constexpr uint32_t kTitleWndPreviewColour = 0xFFF0E8C8;
constexpr uint32_t kTitleWndPlusColour = 0xFF0099FF, kTitleWndMinusColour = 0xFFFF0033;
constexpr int32_t kTitleWndParamRows = 19;
constexpr int32_t kTitleWndTextOffsets[3] = {64, 25, 64};
constexpr const char16_t* kTitleWndSides[3] = {u"_L", u"_C", u"_R"};
// The steps, layout parts and images of the page buttons share one index, and so do the button
// ids. A change of order has to be made in all of them.
constexpr int32_t kTitleWndPageSteps[4] = {-5, -1, 1, 5};
constexpr const char16_t* kTitleWndPageParts[4] = {u"BTN_PAGE%s_LL", u"BTN_PAGE%s_L", u"BTN_PAGE%s_R", u"BTN_PAGE%s_RR"};
constexpr int32_t kTitleWndPageImages[4][3] = {{2382, 2384, 2383}, {2385, 2387, 2386}, {2388, 2390, 2389}, {2391, 2393, 2392}};

WindowParamId TitleLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARATITLE_WND"); }

// Puts the side in place of "%s": "BTN_PAGE%s_LL" with "_L" becomes "BTN_PAGE_L_LL". Looking one
// character ahead is fine at the end of the text, where it meets the terminator.
std::u16string TitlePart(const char16_t* pattern, const char16_t* side) {
    std::u16string out;
    for (const char16_t* p = pattern; *p; ++p) {
        if (p[0] == u'%' && p[1] == u's') {
            out += side;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Turns the layout's position and size into edges and moves them down by dy. A box at 10, 20 sized
// 30 by 16 with dy 36 becomes 10, 56, 40, 72; this is how one layout part serves for a whole
// column of rows.
Rect TitleBox(const std::u16string& part, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(TitleLayoutId(), part.c_str());
    return Rect{b.px, b.py + dy, b.px + b.cx, b.py + b.cy + dy};
}

// The distance between rows from the layout, or the fallback when the lookup does not succeed.
int32_t TitleRowStep(const char16_t* path, int32_t fallback) {
    int32_t value = fallback;
    return GetWindowParamInt(&value, TitleLayoutId(), path) ? value : fallback;
}

std::u16string TitleText(const char* key) { return LookupTextF("%s", key); }

// The digits and the minus sign are plain ASCII, so copying character by character is a correct
// conversion. ShowParams counts on the minus being there.
std::u16string TitleNumber(int64_t v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

void TitleStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const std::u16string& part, const std::u16string& text,
                 int32_t font, uint32_t colour, int32_t dy = 0) {
    s.Create(vanta::kStyleVisible, text.c_str(), TitleBox(part, dy), parent, kTitleWndNoCommand);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
}

void TitleButton(vanta::CButton& b, vanta::CCtrlBase* parent, const std::u16string& part, int32_t id, int32_t normal,
                 int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, TitleBox(part), parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// The pressed picture is the favourite mark and the other four are the empty one, so the button
// shows its state and does not change under the mouse.
void TitleToggle(vanta::CButton& b, vanta::CCtrlBase* parent, const std::u16string& part, int32_t id) {
    TitleButton(b, parent, part, id, kTitleWndFavOff, kTitleWndFavOn, kTitleWndFavOff, kTitleWndFavOff, kTitleWndFavOff);
    b.buttonType = vanta::kButtonToggle;
}

void SetToggleState(vanta::CButton& b, bool on) { b.SetImageState(on ? 1 : 0); }

// A control's own tip (the text of the key), replacing any it had.
void TitleControlTip(vanta::CCtrlBase& control, const char* key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    desktop->ToolTip()->DelAllTools(&control);
    desktop->ToolTip()->AddTool(&control, TitleText(key).c_str(), nullptr, 0);
}

// Hands a kept tip to a tooltip request; 0 for an empty tip.
int32_t TitleAnswerTip(void* request, const std::u16string& tip) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (r == nullptr || tip.empty()) return 0;
    r->text = tip.c_str();
    return 1;
}

// First of the keys for the window's own tooltip regions. Offset 0 and 1 exist in both modes, 2
// and 3 in battle mode, 4 to 6 in composing mode, and 7 to 12 are the six favourite regions.
constexpr int32_t kTitleWndTipFirst = 18050;

// Each image triple holds the normal, selected and disabled picture of one tab, so images needs at
// least count entries.
void TitleTabs(CTabCtrl2& tabs, vanta::CCtrlBase* parent, const char16_t* part, int32_t id, int32_t count,
               const int32_t (*images)[3]) {
    tabs.Create(vanta::kStyleVisible, TitleBox(part), parent, id);
    tabs.SetTabCount(count);
    for (int32_t t = 0; t < count; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(images[t][0], &tab.normal);
        vanta::LookupUiSpriteImage(images[t][1], &tab.selected);
        vanta::LookupUiSpriteImage(images[t][2], &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
}

CMyPlayerChara* TitleOwnPlayer() { return OwnPlayerChara(); }

const TitleRecord* FindTitleRecord(int32_t id) { return CCharaTitleContainer::Instance().FindTitle(id); }

std::u16string TitlePartName(int32_t id) {
    const TitleRecord* t = FindTitleRecord(id);
    return t != nullptr ? TitleNameOf(*t) : std::u16string();
}

// The query keeps a reference to the window for the favourites, so it must not outlive it.
// RebuildLists uses it as a temporary for a single call.
TitleListQuery OwnTitleQuery(const CCharaTitleWnd& window) {
    return TitleListQuery{
        [](int32_t id) { return CCharaTitleMng::Instance().IsOwned(id); },
        [](int32_t id) { return IsTitleAvailable(id); },
        [&window](int32_t id) { return window.IsFavorite(id); },
        [&window](int32_t id) { return window.IsConnectorFavorite(id); },
    };
}

// Null for an id outside the known title ranges. The caller then has to combine the set with
// TitleBitOffset to find the bit.
TitleBits* FavoriteSetOf(TitleFavoriteSets& sets, int32_t id) {
    const int32_t range = TitleRangeOf(id);
    return range < 0 ? nullptr : &sets.titles[range];
}

inline void MoveTitleCtrl(vanta::CCtrlBase& c, const vanta::Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

}  // namespace

// CTitleList

int32_t CCharaTitleWnd::CTitleList::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Keys from 1000 are rows of the left list and keys from 2000 rows of the right one, as
    // RegisterToolTips hands them out: 1016 is the last left row, 2003 the fourth right row. Lower
    // keys belong to the list box itself.
    if (key < 1000) return vanta::CListBox::GetToolTip(key, request, extra);
    CCharaTitleWnd& window = CCharaTitleWnd::Instance();
    if (!window.IsCreated()) return 0;
    tip = key < 2000 ? window.GetRarityToolTip(0, key - 1000) : window.GetRarityToolTip(2, key - 2000);
    return TitleAnswerTip(request, tip);
}

// The key is the tab index. The mode tabs use texts 1_1 and 1_2, the type tabs share one text, and
// the parameter tabs use 2_11 and 2_12.
int32_t CCharaTitleWnd::CTitleTab::GetToolTip(int32_t key, void* request, int32_t) {
    if (key < 0 || key >= GetTabCount()) return 0;
    if (kind == 0) {
        tip = LookupTextF("GAME_CHARATITLE_TOOL_1_%d", key + 1);
    } else if (kind == 1) {
        tip = TitleText("GAME_CHARATITLE_TOOL_2_3");
    } else {
        tip = LookupTextF("GAME_CHARATITLE_TOOL_2_%d", key + 11);
    }
    return TitleAnswerTip(request, tip);
}

// The font's line height (its size, not the taller glyph cell of a real
// face) and 4: the rows then stand on the marks placed at the layout's step.
int32_t CCharaTitleWnd::CTitleList::GetItemHeight() const {
    return (font != nullptr ? font->GetCellSize().cy : 12) + 4;
}

// Moves the text to the right to leave room for the row's pictures. The outer lists carry
// favourite and rarity marks and need 64, the centre list has just the favourite mark and needs
// 25.
void CCharaTitleWnd::CTitleList::DrawItem(int32_t index, int32_t x, int32_t y) {
    vanta::CListBox::DrawItem(index, x + textOffset, y);
}

// Left and right turn the page, up and down wrap around within the rows of the page. The lists
// hidden in battle mode do not turn pages.
int32_t CCharaTitleWnd::CTitleList::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
    if ((key == kLeft || key == kRight) && (list == 0 || w.Mode() == kTitleModeCompose)) {
        // Read before the page turns, because ShowPage refills the list and sets its own
        // selection.
        const int32_t sel = GetCurSel();
        w.PageStep(list, key == kLeft ? -1 : 1);
        // The same line on another page is another title. Without this reset UpdateSelection would
        // see an unchanged index and keep the old one.
        w.lastListSel_[static_cast<size_t>(list)] = -1;
        if (sel >= 0) SetCurSel(std::min(sel, GetCount() - 1));
        return 1;
    }
    if (key == kUp && GetCurSel() == 0 && GetCount() > 0) {
        SetCurSel(GetCount() - 1);
        return 1;
    }
    if (key == kDown && GetCurSel() == GetCount() - 1 && GetCount() > 0) {
        SetCurSel(0);
        return 1;
    }
    return vanta::CListBox::OnKeyDown(key, repeat, flags);
}

// CFavPictBox

int32_t CCharaTitleWnd::CFavPictBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    constexpr uint32_t kLeftDown = 0x201;
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    // The press is taken here and does not reach the picture box, since ClickFavorite also selects
    // the row and sets the focus.
    if (message == kLeftDown && w.IsCreated()) {
        w.ClickFavorite(list, row);
        return 1;
    }
    return vanta::CPicBox::OnMouse(message, x, y, wParam, lParam);
}

// CCharaTitleWnd

CCharaTitleWnd& CCharaTitleWnd::Instance() {
    static CCharaTitleWnd window;
    return window;
}

CCharaTitleWnd::~CCharaTitleWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Before the tabs exist this gives battle mode, so the methods may ask at any time.
int32_t CCharaTitleWnd::Mode() const {
    return modeTab_.IsCreated() && modeTab_.GetCurSel() == 1 ? kTitleModeCompose : kTitleModeBattle;
}

// Creates the controls of both modes at once. Nothing here depends on the mode; ApplyMode shows,
// hides and moves them afterwards, which is why OnCreate has to call Refresh after this.
void CCharaTitleWnd::CreateControls() {
    static constexpr int32_t kModeImages[2][3] = {{3963, 3964, 3963}, {3965, 3966, 3965}};
    static constexpr int32_t kTypeImages[4][3] = {{3967, 3968, 3967}, {3969, 3970, 3969}, {3971, 3972, 3971},
                                                  {3973, 3974, 3973}};
    static constexpr int32_t kParamImages[2][3] = {{1223, 1224, 1225}, {1226, 1227, 1228}};
    // Taken before TitleTabs creates the tabs again, so the choice from the last opening can be
    // put back below. A negative value, for no selection, becomes the first tab there.
    const int32_t mode = modeTab_.GetCurSel(), type = typeTab_.GetCurSel(), param = paramTab_.GetCurSel();
    modeTab_.kind = 0;
    typeTab_.kind = 1;
    paramTab_.kind = 2;
    TitleTabs(modeTab_, this, u"TAB_MODE", kTitleWndModeTabId, 2, kModeImages);
    modeTab_.tabWidth = 64;
    modeTab_.tabHeight = 17;
    TitleTabs(typeTab_, this, u"TAB_TYPE", kTitleWndTypeTabId, 4, kTypeImages);
    typeTab_.tabWidth = 40;
    typeTab_.tabHeight = 17;
    typeTab_.SetTabSize(2, {72, 17});
    typeTab_.SetTabSize(3, {72, 17});
    TitleTabs(paramTab_, this, u"TAB_PARAM", kTitleWndParamTabId, 2, kParamImages);
    paramTab_.tabWidth = 40;
    paramTab_.tabHeight = 17;
    // The tabs reopen where they were.
    modeTab_.SetCurSel(std::max(mode, 0));
    typeTab_.SetCurSel(std::max(type, 0));
    paramTab_.SetCurSel(std::max(param, 0));

    TitleStatic(rareTag_, this, u"TAG_RARE_NUM", TitleText("GAME_CHARATITLE_RARITY_NUM"), 2, kTitleWndTagColour);
    for (int32_t r = 0; r < 6; ++r) {
        const std::u16string n = TitleNumber(r);
        rarePics_[static_cast<size_t>(r)].Create(vanta::kStyleVisible, TitleBox(u"PICT_RARE" + n), this, kTitleWndNoCommand);
        rarePics_[static_cast<size_t>(r)].SetImage(kTitleWndRarityFirst + 2 * r);
        TitleStatic(rareCounts_[static_cast<size_t>(r)], this, u"STC_RARE" + n, u"0", 2, kTitleWndValueColour);
    }
    TitleButton(setButton_, this, u"BTN_SET", kTitleWndSetId, 4000, 4003, 4001, 4002, 4000);
    TitleButton(removeBattle_, this, u"TITLE_BTN_BATTLE", kTitleWndRemoveBattleId, 1074, 1077, 1075, 1076, 1074);
    TitleButton(searchButton_, this, u"BTN_SEARCH", kTitleWndSearchId, 2893, 2894, 2895, 2896, 2897);
    TitleButton(sortButton_, this, u"BTN_SORT", kTitleWndSortId, 3991, 3994, 3992, 3993, 3991);
    TitleToggle(favButton_, this, u"CHK_FAV", kTitleWndFavButtonId);
    TitleStatic(titleTag_, this, u"TAG_TITLE", u"", 3, kTitleWndTagColour);
    TitleStatic(currentTitle_, this, u"STC_TITLE", u"", 3, kTitleWndValueColour);
    static constexpr const char16_t* kFavParts[3] = {u"CHK_FAV_LEFT", u"CHK_FAV_CENTER", u"CHK_FAV_RIGHT"};
    static constexpr const char16_t* kFavLabelParts[4] = {u"STC_FAV_LEFT", u"STC_FAV_CENTER", u"STC_FAV_RIGHT", u"STC_FAV"};
    for (size_t i = 0; i < 3; ++i) {
        TitleStatic(partPreview_[i], this, u"TITLE" + std::u16string(kTitleWndSides[i]), u"", 2, kTitleWndPreviewColour);
        TitleButton(partClear_[i], this, u"TITLE_BTN" + std::u16string(kTitleWndSides[i]), kTitleWndClearFirstId + static_cast<int32_t>(i),
                    1074, 1077, 1075, 1076, 1074);
        TitleToggle(partFav_[i], this, kFavParts[i], kTitleWndPartFavIds[i]);
    }
    for (size_t i = 0; i < 4; ++i) {
        TitleStatic(favLabels_[i], this, kFavLabelParts[i], TitleText("GAME_CHARATITLE_FAVORITE"), 2, kTitleWndTagColour);
    }
    static constexpr const char16_t* kFavHeaderParts[3] = {u"SB_FAV_L", u"SB_FAV_C", u"SB_FAV_R"};
    for (size_t i = 0; i < 3; ++i) {
        favHeaders_[i].Create(vanta::kStyleVisible, TitleBox(kFavHeaderParts[i]), this, kTitleWndFavHeaderIds[i]);
        favHeaders_[i].SetParts(kTitleWndFavHeaderParts);
        // The favourite headers are plain captions: they are disabled, and OnCommand has no branch
        // for their ids.
        favHeaders_[i].EnableWindow(0);
    }
    static constexpr const char16_t* kHeaderParts[5] = {u"SB_RARE_L", u"SB_NAME_L", u"SB_NAME_C", u"SB_RARE_R", u"SB_NAME_R"};
    for (size_t i = 0; i < 5; ++i) {
        headers_[i].Create(vanta::kStyleVisible, TitleBox(kHeaderParts[i]), this, kTitleWndHeaderIds[i]);
        headers_[i].SetParts(kTitleWndHeaderParts);
    }
    static constexpr const char16_t* kHeaderTextParts[3] = {u"SB_NAME_L", u"SB_NAME_C", u"SB_NAME_R"};
    for (size_t i = 0; i < 3; ++i) {
        TitleStatic(headerTexts_[i], this, kHeaderTextParts[i],
                    TitleText(i == 1 ? "GAME_CHARATITLE_CENTER_NAME" : "GAME_CHARATITLE_SORT_NAME"), 1, 0xFFFFFFFF);
    }
    const int32_t rowStep = TitleRowStep(u"PIC_FAV_L/CODE[@KEY='addy']", 18);
    for (size_t l = 0; l < 3; ++l) {
        const std::u16string side = kTitleWndSides[l];
        CTitleList& list = lists_[l];
        list.list = static_cast<int32_t>(l);
        list.textOffset = kTitleWndTextOffsets[l];
        list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, TitleBox(u"LIST_NAME" + side), this, kTitleWndListIds[l]);
        if (CdxTexFont* f = vanta::GetTexFont(2)) list.SetFont(f);
        for (int32_t r = 0; r < kTitleRowsPerPage; ++r) {
            CFavPictBox& fav = favPics_[l][static_cast<size_t>(r)];
            fav.list = static_cast<int32_t>(l);
            fav.row = r;
            // The row pictures start without the visible style. ShowPage turns them on for the
            // rows that have a title.
            fav.Create(0, TitleBox(u"PIC_FAV" + side, rowStep * r), this, kTitleWndFavPicFirst[l] + r);
            // The centre list has no rarity, so rarityPics_ holds two columns: 0 for the left list
            // and 1 for the right list. Code that goes from a list to its column has to map 2 to
            // 1.
            if (l != 1) {
                rarityPics_[l == 0 ? 0 : 1][static_cast<size_t>(r)].Create(0, TitleBox(u"PIC_RARE" + side, rowStep * r), this,
                                                                         kTitleWndNoCommand);
            }
            if (l == 0) newPics_[static_cast<size_t>(r)].Create(0, TitleBox(u"PIC_NEW_L", rowStep * r), this, kTitleWndNoCommand);
        }
        for (size_t b = 0; b < 4; ++b) {
            TitleButton(pageButtons_[l][b], this, TitlePart(kTitleWndPageParts[b], side.c_str()), kTitleWndPageFirstIds[l] + static_cast<int32_t>(b),
                        kTitleWndPageImages[b][0], kTitleWndPageImages[b][1], kTitleWndPageImages[b][2], kTitleWndPageImages[b][0], kTitleWndPageImages[b][0]);
        }
        CNumRtnEdit& edit = pageEdits_[l];
        edit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputDigits, TitleBox(u"EDIT_PAGENOW" + side), this,
                    kTitleWndPageEditIds[l]);
        // Three digits allow pages up to 999; PageTyped clamps what the list does not have.
        edit.SetLimitText(3);
        if (CdxTexFont* f = vanta::GetTexFont(2)) edit.SetFont(f);
        TitleStatic(pageMax_[l], this, u"EDIT_PAGEMAX" + side, u"/ 1", 2, kTitleWndValueColour);
    }
    TitleStatic(countTag_, this, u"TAG_NUM", TitleText("GAME_CHARATITLE_NUM"), 2, kTitleWndTagColour);
    TitleStatic(count_, this, u"STC_NUM", u"", 2, kTitleWndValueColour);
    TitleStatic(battleTag_, this, u"TAG_BATTLE_TITLE", TitleText("GAME_CHARATITLE_TITLE_NAME"), 2, kTitleWndTagColour);
    TitleStatic(battleName_, this, u"STC_BATTLE_TITLE", u"", 2, kTitleWndValueColour);
    TitleStatic(categoryTag_, this, u"TAG_CATEGORY", TitleText("GAME_CHARATITLE_CATEGORY"), 2, kTitleWndTagColour);
    TitleStatic(category_, this, u"STC_CATEGORY", u"", 2, kTitleWndValueColour);
    TitleStatic(rarityTag_, this, u"TAG_RARITY", TitleText("GAME_CHARATITLE_RARITY"), 2, kTitleWndTagColour);
    rarity_.Create(vanta::kStyleVisible, TitleBox(u"PIC_RARITY"), this, kTitleWndNoCommand);
    TitleStatic(infoTag_, this, u"TAG_INFO", TitleText("GAME_CHARATITLE_INFO"), 2, kTitleWndTagColour);
    // A multi-line edit is used in place of a static so that the text can be scrolled by lines and
    // its line count can set the scroll bar.
    info_.Create(vanta::kStyleVisible | vanta::kEditMultiLine, vanta::kInputClosed, TitleBox(u"STC_INFO"), this, kTitleWndNoCommand);
    info_.SetLimitText(4096);
    info_.textColour = kTitleWndValueColour;
    if (CdxTexFont* f = vanta::GetTexFont(2)) info_.SetFont(f);
    TitleStatic(paramTag_, this, u"TAG_PARAM", TitleText("GAME_CHARATITLE_PARAM"), 2, kTitleWndTagColour);
    TitleStatic(difTag_, this, u"TAG_DIF", TitleText("GAME_CHARATITLE_PARAM_DIF"), 2, kTitleWndTagColour);
    const int32_t paramStep = TitleRowStep(u"STC_PARAM/CODE[@KEY='addy']", 16);
    static constexpr const char16_t* kParamParts[3] = {u"STC_PARAM", u"STC_PARAM2", u"STC_PARAM3"};
    // One line per visible parameter with three cells: name, value and difference to the worn
    // title. ShowParams fills them from the scroll position on.
    for (int32_t r = 0; r < kTitleWndParamRows; ++r) {
        for (size_t c = 0; c < 3; ++c) {
            TitleStatic(params_[static_cast<size_t>(r)][c], this, kParamParts[c], u"", 2, kTitleWndValueColour, paramStep * r);
        }
    }
    TitleStatic(paramNone_, this, u"STC_PARAM_NONE", TitleText("GAME_CHARATITLE_PARAM_NONE"), 2, kTitleWndValueColour);
    paramNone_.ShowWindow(0);
    bar_.Create(vanta::kStyleVisible, TitleBox(u"BAR0"), this, kTitleWndNoCommand);
    bar_.SetRange(0, 0);
}

// Tooltips and favourites have to be ready before Refresh: it replaces some of the tips by those
// of the mode, and the rows it builds ask for the favourites.
int32_t CCharaTitleWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateControls();
    // Forgets the selections handled in an earlier opening, so that the first row selected now
    // counts as a change.
    lastListSel_ = {-1, -1, -1};
    page_ = {};
    battlePage_ = 0;
    if (CMyPlayerChara* me = TitleOwnPlayer()) {
        const auto& ids = me->GetBattleInfo().titles;
        // The picks start as the titles now worn, which makes ShowPage select them in the lists
        // when they are on the page.
        for (size_t i = 0; i < 4; ++i) setIds_[i] = pendingIds_[i] = static_cast<int32_t>(ids[i]);
        partPreview_[0].SetText(TitlePartName(setIds_[0]).c_str());
        // The centre part is a connector with a table of its own, so its text cannot come from
        // TitlePartName.
        const TitleConnectorRecord* c = CCharaTitleContainer::Instance().FindConnector(setIds_[1]);
        partPreview_[1].SetText(c != nullptr ? c->text2.c_str() : u"");
        partPreview_[2].SetText(TitlePartName(setIds_[2]).c_str());
        // The file name is built from the server, the character's id and its name, which gives
        // each character its own favourites.
        store_.emplace(TitleFavoriteFolder(),
                       TitleFavoriteFileStem(GetClientSettings().loginServerName, me->GetCharaId(), me->GetBaseInfo().name));
    } else {
        // Without a player there is no file to name. The load and save methods test store_ and
        // then do nothing.
        store_.reset();
    }
    state_.sortState = {2, 2, 2};
    state_.sortDesc = {};
    for (auto& s : state_.searchText) s.clear();
    state_.battleSortState = 2;
    state_.battleSortDesc = false;
    state_.keepFavRows = false;
    RegisterToolTips();
    LoadFavorites();
    Refresh();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Sets the tips that hold for the whole life of the window and a first set for those that depend
// on the mode. SetModeToolTips later replaces the tips of the search button and the first two
// headers, and adds the one of the set button.
void CCharaTitleWnd::RegisterToolTips() {
    TitleControlTip(removeBattle_, "GAME_CHARATITLE_TOOL_2_2");
    TitleControlTip(searchButton_, "GAME_CHARATITLE_TOOL_2_4");
    TitleControlTip(favButton_, "GAME_CHARATITLE_TOOL_2_7");
    TitleControlTip(partClear_[0], "GAME_CHARATITLE_TOOL_3_5");
    TitleControlTip(partClear_[1], "GAME_CHARATITLE_TOOL_3_7");
    TitleControlTip(partClear_[2], "GAME_CHARATITLE_TOOL_3_9");
    TitleControlTip(sortButton_, "GAME_CHARATITLE_TOOL_2_5");
    static constexpr const char* kHeaderTips[5] = {"GAME_CHARATITLE_TOOL_2_8", "GAME_CHARATITLE_TOOL_2_9",
                                                   "GAME_CHARATITLE_TOOL_3_14", "GAME_CHARATITLE_TOOL_3_11",
                                                   "GAME_CHARATITLE_TOOL_3_12"};
    for (size_t i = 0; i < headers_.size(); ++i) TitleControlTip(headers_[i], kHeaderTips[i]);
    for (vanta::CButton& fav : partFav_) TitleControlTip(fav, "GAME_CHARATITLE_TOOL_3_10");
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    vanta::CToolTip& tip = *desktop->ToolTip();
    // The rarity pictures of the list rows, relative to their list.
    const int32_t rowStep = TitleRowStep(u"PIC_FAV_L/CODE[@KEY='addy']", 18);
    // Steps from the left list to the right one; the centre list has no rarity pictures.
    for (size_t l = 0; l < 3; l += 2) {
        const std::u16string side = kTitleWndSides[l];
        const Rect list = TitleBox(u"LIST_NAME" + side);
        tip.DelAllTools(&lists_[l]);
        for (int32_t r = 0; r < kTitleRowsPerPage; ++r) {
            const Rect pic = TitleBox(u"PIC_RARE" + side, rowStep * r);
            // The layout places list and picture in the window, while the tip belongs to the list.
            // With the list at 20, 100 and a picture at 40, 136 the tip's corner is 20, 36.
            const Rect rel{pic.left - list.left, pic.top - list.top, pic.right - list.left, pic.bottom - list.top};
            // No text is given, only a key, because the rarity under the mouse changes with the
            // page. The list's GetToolTip looks it up when asked.
            tip.AddTool(&lists_[l], nullptr, &rel, (l == 0 ? 1000 : 2000) + r);
        }
    }
    // The window's own regions of the layout (a part the layout lacks has none).
    tip.DelAllTools(this);
    const auto region = [this, &tip](const std::u16string& part, int32_t key) {
        const Rect r = TitleBox(part);
        if (r.Width() > 0 && r.Height() > 0) tip.AddTool(this, nullptr, &r, key);
    };
    region(u"TOOL_1_3", kTitleWndTipFirst);
    region(u"TOOL_2_1", kTitleWndTipFirst + 1);
    for (int32_t i = 1; i <= 6; ++i) region(u"TOOL_3_10_" + TitleNumber(i), kTitleWndTipFirst + 6 + i);
}

// Swaps the tips that differ between the modes. ApplyMode calls it on every refresh, so tips
// already registered are removed before they are added again.
void CCharaTitleWnd::SetModeToolTips(bool compose) {
    TitleControlTip(searchButton_, compose ? "GAME_CHARATITLE_TOOL_3_3" : "GAME_CHARATITLE_TOOL_2_4");
    TitleControlTip(headers_[0], compose ? "GAME_CHARATITLE_TOOL_3_11" : "GAME_CHARATITLE_TOOL_2_8");
    TitleControlTip(headers_[1], compose ? "GAME_CHARATITLE_TOOL_3_12" : "GAME_CHARATITLE_TOOL_2_9");
    TitleControlTip(setButton_, compose ? "GAME_CHARATITLE_TOOL_3_15" : "GAME_CHARATITLE_TOOL_2_13");
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    vanta::CToolTip& tip = *desktop->ToolTip();
    // Removes the regions of both modes, whichever was active, so that none of the other mode
    // stays behind.
    for (int32_t key = kTitleWndTipFirst + 2; key <= kTitleWndTipFirst + 6; ++key) tip.DelTool(this, key);
    const auto region = [this, &tip](const std::u16string& part, int32_t key) {
        const Rect r = TitleBox(part);
        if (r.Width() > 0 && r.Height() > 0) tip.AddTool(this, nullptr, &r, key);
    };
    if (compose) {
        region(u"TOOL_3_4", kTitleWndTipFirst + 4);
        region(u"TOOL_3_6", kTitleWndTipFirst + 5);
        region(u"TOOL_3_8", kTitleWndTipFirst + 6);
        for (int32_t i = 1; i <= 6; ++i) {
            // These six regions already exist from RegisterToolTips; deleting each first keeps it
            // from being registered twice.
            tip.DelTool(this, kTitleWndTipFirst + 6 + i);
            region(u"TOOL_3_10_" + TitleNumber(i), kTitleWndTipFirst + 6 + i);
        }
    } else {
        region(u"TOOL_2_6", kTitleWndTipFirst + 2);
        region(u"TOOL_2_7", kTitleWndTipFirst + 3);
    }
}

// Turns a region key into a text by mode. The same key can mean different texts: 18051 gives 3_1
// when composing and 2_1 in battle mode. A key without a text in the current mode goes to the
// dialog.
int32_t CCharaTitleWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const bool compose = Mode() == kTitleModeCompose;
    const char* text = nullptr;
    if (key == kTitleWndTipFirst) {
        text = "GAME_CHARATITLE_TOOL_1_3";
    } else if (compose) {
        if (key == kTitleWndTipFirst + 1) text = "GAME_CHARATITLE_TOOL_3_1";
        if (key == kTitleWndTipFirst + 4) text = "GAME_CHARATITLE_TOOL_3_4";
        if (key == kTitleWndTipFirst + 5) text = "GAME_CHARATITLE_TOOL_3_6";
        if (key == kTitleWndTipFirst + 6) text = "GAME_CHARATITLE_TOOL_3_8";
        if (key >= kTitleWndTipFirst + 7 && key <= kTitleWndTipFirst + 12) text = "GAME_CHARATITLE_TOOL_3_10";
    } else {
        if (key == kTitleWndTipFirst + 1) text = "GAME_CHARATITLE_TOOL_2_1";
        if (key == kTitleWndTipFirst + 2) text = "GAME_CHARATITLE_TOOL_2_6";
        if (key == kTitleWndTipFirst + 3 || key == kTitleWndTipFirst + 7) text = "GAME_CHARATITLE_TOOL_2_7";
    }
    if (text == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    windowTip_ = TitleText(text);
    return TitleAnswerTip(request, windowTip_);
}

// Empty for the centre list, for a row outside the page and for a line without a title, so no tip
// appears there. The row counts from the top of the current page.
std::u16string CCharaTitleWnd::GetRarityToolTip(int32_t list, int32_t row) const {
    if (row < 0 || row >= kTitleRowsPerPage || (list != 0 && list != 2)) return {};
    const TitleListData* data = RowAt(list, row);
    return data != nullptr ? LookupTextF("GAME_CHARATITLE_RARE_%d", data->rarity) : std::u16string();
}

// Shows the controls of the current mode and hides the others. It only sets the frame: row
// pictures are hidden here and come back in ShowPage, and ShowDetail decides on the detail panel,
// so both have to run afterwards.
void CCharaTitleWnd::ApplyMode() {
    const bool compose = Mode() == kTitleModeCompose;
    SetModeToolTips(compose);
    titleTag_.SetText(TitleText(compose ? "GAME_CHARATITLE_TITLE_VIEWTITLE" : "GAME_CHARATITLE_TITLE_BATTLETITLE").c_str());
    for (size_t i = 0; i < 3; ++i) {
        partPreview_[i].ShowWindow(compose);
        partClear_[i].ShowWindow(compose);
        partFav_[i].ShowWindow(compose);
        favLabels_[i].ShowWindow(compose);
    }
    for (size_t l = 1; l < 3; ++l) {
        lists_[l].ShowWindow(compose);
        for (auto& b : pageButtons_[l]) b.ShowWindow(compose);
        pageEdits_[l].ShowWindow(compose);
        pageMax_[l].ShowWindow(compose);
        // Hidden even when composing, since which rows have a title is not known until ShowPage
        // runs.
        for (auto& p : favPics_[l]) p.ShowWindow(0);
    }
    favHeaders_[1].ShowWindow(compose);
    favHeaders_[2].ShowWindow(compose);
    headers_[2].ShowWindow(compose);
    headers_[3].ShowWindow(compose);
    headers_[4].ShowWindow(compose);
    headerTexts_[1].ShowWindow(compose);
    headerTexts_[2].ShowWindow(compose);
    for (auto& p : rarityPics_[1]) p.ShowWindow(0);
    // The left page controls sit at their own places in each mode.
    const std::u16string suffix = compose ? u"" : u"2";
    for (size_t b = 0; b < 4; ++b) MoveTitleCtrl(pageButtons_[0][b], TitleBox(TitlePart(kTitleWndPageParts[b], u"_L") + suffix));
    MoveTitleCtrl(pageEdits_[0], TitleBox(u"EDIT_PAGENOW_L" + suffix));
    MoveTitleCtrl(pageMax_[0], TitleBox(u"EDIT_PAGEMAX_L" + suffix));
    sortButton_.ShowWindow(!compose);
    countTag_.ShowWindow(!compose);
    count_.ShowWindow(!compose);
    battleTag_.ShowWindow(!compose);
    battleName_.ShowWindow(!compose);
    paramTab_.ShowWindow(!compose);
    favButton_.ShowWindow(!compose);
    favLabels_[3].ShowWindow(!compose);
    removeBattle_.ShowWindow(!compose);
    if (compose) {
        setButton_.SetImages(3996, 3999, 3997);
        setButton_.SetFocusAndDisabledImages(3998, 3996);
        setButton_.ShowWindow(1);
        // Progress is shown just in the battle detail, so composing mode has no use for a watched
        // title.
        CCharaTitleMng::Instance().StopWatch();
    } else {
        setButton_.SetImages(4000, 4003, 4001);
        setButton_.SetFocusAndDisabledImages(4002, 4000);
        // Hidden until ShowDetail finds that the picked title is owned; a missing title cannot be
        // set.
        setButton_.ShowWindow(0);
    }
}

// Brings the whole window in line with the mode tab and the player. ApplyMode comes first because
// the later steps show controls again that it hides.
void CCharaTitleWnd::Refresh() {
    if (!IsCreated()) return;
    // Makes the next UpdateSelection handle the left list's row again, even when its line number
    // has not changed.
    lastListSel_[0] = -1;
    state_.mode = Mode();
    ApplyMode();
    // Runs before the rows are drawn: a picked title whose new flag is cleared here no longer gets
    // the new mark in ShowPage.
    if (state_.mode == kTitleModeBattle) OnBattleTitleSelected();
    RebuildLists();
    ShowCurrentTitle();
    ShowDetail();
    ShowParams();
}

// Needed whenever something changes which titles are listed, such as the type tab or a search
// text. For a mere change of order SortLists is enough.
void CCharaTitleWnd::RebuildLists() {
    if (!IsCreated()) return;
    // Has to come before RarityCounts is read below, so that the numbers include titles obtained
    // since the last rebuild.
    CCharaTitleMng::Instance().CountOwnedByRarity();
    state_.mode = Mode();
    state_.typeTab = std::max(typeTab_.GetCurSel(), 0);
    RebuildTitleRows(state_, CCharaTitleContainer::Instance(), OwnTitleQuery(*this));
    for (size_t l = 0; l < 3; ++l) pageMax_[l].SetText((u"/ " + TitleNumber(state_.pageCount[l])).c_str());
    if (state_.mode == kTitleModeBattle) {
        // The owned and listed numbers are shown for the first two type tabs; on the other two
        // both the caption and the value disappear.
        const bool counted = state_.typeTab <= 1;
        countTag_.ShowWindow(counted);
        // The joined string is a temporary that lives until the end of the statement, so c_str()
        // is valid for the call.
        count_.SetText(counted ? (TitleNumber(state_.ownedCount) + u" / " + TitleNumber(state_.listedCount)).c_str() : u"");
    }
    const auto& counts = CCharaTitleMng::Instance().RarityCounts();
    for (size_t r = 0; r < 6; ++r) rareCounts_[r].SetText(TitleNumber(counts[r]).c_str());
    ShowPage();
}

void CCharaTitleWnd::SortLists() {
    if (!IsCreated()) return;
    SortTitleRows(state_);
    ShowPage();
}

// The left list has a separate page number for each mode, so turning pages in one mode does not
// move the other. The result is a reference, and callers write to it and then let ShowPage clamp
// it.
int32_t& CCharaTitleWnd::PageOf(int32_t list) {
    if (list == 0 && Mode() == kTitleModeBattle) return battlePage_;
    return page_[static_cast<size_t>(std::clamp(list, 0, 2))];
}

const TitleListData* CCharaTitleWnd::RowAt(int32_t list, int32_t row) const {
    const auto& rows = state_.rows[static_cast<size_t>(list)];
    const int32_t page = list == 0 && state_.mode == kTitleModeBattle ? battlePage_ : page_[static_cast<size_t>(list)];
    const int32_t index = page * kTitleRowsPerPage + row;
    return row >= 0 && index >= 0 && index < static_cast<int32_t>(rows.size()) ? &rows[static_cast<size_t>(index)] : nullptr;
}

// Redraws lines, pictures, sort marks and page numbers from state_, without building or sorting
// anything. The lists' selections are set again from pendingIds_, so a pick survives sorting and
// shows up again when its page does.
void CCharaTitleWnd::ShowPage() {
    if (!IsCreated()) return;
    const bool battle = Mode() == kTitleModeBattle;
    // A filter may have left fewer pages than before, so the page numbers are brought back into
    // range before RowAt uses them.
    battlePage_ = ClampTitlePage(battlePage_, state_.pageCount[0]);
    for (size_t l = 0; l < 3; ++l) page_[l] = ClampTitlePage(page_[l], state_.pageCount[l]);
    const auto marks = TitleSortMarks(state_);
    for (size_t i = 0; i < 5; ++i) headers_[i].marked = marks[i];
    for (size_t l = 0; l < 3; ++l) {
        CTitleList& list = lists_[l];
        list.ResetContent();
        for (auto& p : favPics_[l]) p.ShowWindow(0);
        if (l != 1) {
            for (auto& p : rarityPics_[l == 0 ? 0 : 1]) p.ShowWindow(0);
        }
        if (l == 0) {
            for (auto& p : newPics_) p.ShowWindow(0);
        }
        // In battle mode the centre and right lists are emptied above and stay so.
        if (battle && l > 0) continue;
        const int32_t pending = pendingIds_[battle ? 3 : l];
        int32_t select = -1;
        for (int32_t r = 0; r < kTitleRowsPerPage; ++r) {
            const TitleListData* row = RowAt(static_cast<int32_t>(l), r);
            // The rows have no gaps, so the first missing one ends the page.
            if (row == nullptr) break;
            // Grey marks titles not owned, in battle mode only; the composing lists draw their
            // rows in the normal colour.
            list.AddString(row->text.c_str(), !battle || row->owned ? kTitleWndOwnedColour : kTitleWndMissingColour);
            CFavPictBox& fav = favPics_[l][static_cast<size_t>(r)];
            fav.SetImage((l == 1 ? IsConnectorFavorite(row->id) : IsFavorite(row->id)) ? kTitleWndFavOn : kTitleWndFavOff);
            fav.ShowWindow(1);
            if (l != 1) {
                vanta::CPicBox& rare = rarityPics_[l == 0 ? 0 : 1][static_cast<size_t>(r)];
                // The odd picture of a pair stands for a title not owned: rarity 4 gives 3983 when
                // owned and 3984 when not.
                rare.SetImage(kTitleWndRarityFirst + 2 * row->rarity + (row->owned ? 0 : 1));
                rare.ShowWindow(1);
            }
            if (battle && CCharaTitleMng::Instance().IsNew(row->id)) {
                newPics_[static_cast<size_t>(r)].SetImage(kTitleWndNewPicture);
                newPics_[static_cast<size_t>(r)].ShowWindow(1);
            }
            // Stays at -1 when the picked title is on another page or filtered out. The pick
            // itself is kept, since UpdateSelection ignores a missing row.
            if (row->id == pending) select = r;
        }
        // The next update takes a selection that differs from the last one
        // handled: the parts' favourite buttons follow the rows shown.
        list.SetCurSel(select);
        pageEdits_[l].SetText(TitleNumber((l == 0 && battle ? battlePage_ : page_[l]) + 1).c_str());
    }
}

// Works for the page buttons with steps of 1 and 5 and for the arrow keys. StepTitlePage needs the
// page count of the last rebuild to wrap at the ends.
void CCharaTitleWnd::PageStep(int32_t list, int32_t step) {
    int32_t& page = PageOf(list);
    page = StepTitlePage(page, state_.pageCount[static_cast<size_t>(list)], step);
    ShowPage();
}

// Reads digits up to the first other character; the edit shows pages from 1, so "12" becomes page
// 11. An empty edit gives -1, which ShowPage clamps.
void CCharaTitleWnd::PageTyped(int32_t list) {
    const std::u16string text = pageEdits_[static_cast<size_t>(list)].GetText();
    int32_t typed = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // The cap keeps a long number from overflowing and still lies above any page three digits
        // can name.
        typed = std::min(typed * 10 + (c - u'0'), 1000);
    }
    PageOf(list) = typed - 1;
    ShowPage();
}

// Selects by code in the same way as a click, but handles it at once and does not wait for the
// next Update.
void CCharaTitleWnd::SelectRow(int32_t list, int32_t row) {
    if (list < 0 || list > 2 || RowAt(list, row) == nullptr) return;
    lists_[static_cast<size_t>(list)].SetCurSel(row);
    UpdateSelection();
}

// Compares each list's selection with the one last handled and acts on a difference only. This
// catches clicks, keys and the selections made by ShowPage in one place; code that needs a row
// handled again sets lastListSel_ to -1.
void CCharaTitleWnd::UpdateSelection() {
    const bool battle = Mode() == kTitleModeBattle;
    for (size_t l = 0; l < 3; ++l) {
        if (battle && l > 0) break;
        const int32_t sel = lists_[l].GetCurSel();
        if (sel == lastListSel_[l]) continue;
        lastListSel_[l] = sel;
        const TitleListData* row = RowAt(static_cast<int32_t>(l), sel);
        // No selection, or a line without a title, leaves the earlier pick and its preview as they
        // are.
        if (row == nullptr) continue;
        if (battle) {
            // The pick has to be stored first, because both calls below read the title from
            // pendingIds_[3].
            pendingIds_[3] = row->id;
            ShowDetail();
            OnBattleTitleSelected();
        } else {
            partPreview_[l].SetText(row->text.c_str());
            pendingIds_[l] = row->id;
            // The centre list holds connectors, whose ids have their own favourite set; looking
            // them up among the titles would test the wrong bit.
            SetToggleState(partFav_[l], l == 1 ? IsConnectorFavorite(row->id) : IsFavorite(row->id));
            bar_.SetRange(0, 0);
        }
    }
}

int32_t CCharaTitleWnd::Update() {
    if (IsCreated()) {
        UpdateSelection();
        // The wheel over the detail panel scrolls its bar (the information
        // text or the parameter rows follow the bar below).
        if (Mode() == kTitleModeBattle && GetActiveWindow() == this) {
            // The wheel reports 120 per notch, positive when turned away from the user. The sign
            // is turned around so that this scrolls up: a delta of -240 moves the bar 2 lines
            // down.
            if (const int32_t delta = GetMouseWheelDelta(); delta != 0) {
                platform::Point p{};
                GetMousePos(&p);
                const Rect abs = GetAbsRect();
                const Rect area = TitleBox(u"RECT_INFO2");
                const Rect shown{abs.left + area.left, abs.top + area.top, abs.left + area.right, abs.top + area.bottom};
                if (shown.Contains(vanta::Point{p.x, p.y})) bar_.Scroll(-(delta / 120));
            }
        }
        // The bar sends nothing here, so its position is compared with the last one seen.
        // Parameter rows are filled anew from the position, while the information text just
        // scrolls.
        if (Mode() == kTitleModeBattle && bar_.position != lastBarPos_) {
            lastBarPos_ = bar_.position;
            if (paramTab_.GetCurSel() == 1) {
                ShowParams();
            } else {
                info_.ScrollToLine(lastBarPos_);
            }
        }
    }
    return CCtrlDialog::Update();
}

// Fills the battle detail for pendingIds_[3] and shows the controls of the chosen tab. It sets
// which controls are visible and the scroll bar's place; the contents come from ShowInfoText or
// ShowParams.
void CCharaTitleWnd::ShowDetail() {
    if (!IsCreated()) return;
    // A new title or tab starts at the top, not at the scroll position of the one before.
    bar_.SetRange(0, 0);
    bar_.SetPos(0);
    const bool battle = Mode() == kTitleModeBattle;
    const bool paramsTab = paramTab_.GetCurSel() == 1;
    const auto showInfo = [&](bool on) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&categoryTag_, &category_, &rarityTag_, &rarity_,
                                                                           &infoTag_, &info_}) {
            c->ShowWindow(on);
        }
    };
    const auto showParams = [&](bool on) {
        paramTag_.ShowWindow(on);
        difTag_.ShowWindow(on);
        for (auto& row : params_) {
            for (auto& cell : row) cell.ShowWindow(on);
        }
    };
    // Composing mode has no detail panel, so both groups and the notice for titles without
    // parameters are hidden.
    if (!battle) {
        showInfo(false);
        showParams(false);
        paramNone_.ShowWindow(0);
        return;
    }
    const int32_t id = pendingIds_[3];
    if (const TitleRecord* t = FindTitleRecord(id)) {
        const bool owned = CCharaTitleMng::Instance().IsOwned(id);
        SetToggleState(favButton_, IsFavorite(id));
        battleName_.SetText(owned ? TitleNameOf(*t).c_str() : (TitleText("GAME_CHARATITLE_NOT") + TitleNameOf(*t)).c_str());
        // This is what brings the set button back in battle mode after ApplyMode has hidden it.
        setButton_.ShowWindow(owned);
        category_.SetText(TitleCategoryOf(*t).c_str());
        rarity_.SetImage(kTitleWndRarityFirst + 2 * TitleRarityOf(*t) + (owned ? 0 : 1));
    }
    if (paramsTab) {
        showInfo(false);
        showParams(true);
        paramNone_.ShowWindow(0);
        // Emptied so that ShowInfoText finds no old text when the information tab returns, and
        // writes the new one even before progress is held.
        info_.SetText(u"");
        MoveTitleCtrl(bar_, TitleBox(u"BAR1"));
        bar_.page = kTitleWndParamRows;
        ShowParams();
    } else {
        showInfo(true);
        showParams(false);
        paramNone_.ShowWindow(0);
        MoveTitleCtrl(bar_, TitleBox(u"BAR0"));
        bar_.page = kTitleWndParamRows;
        ShowInfoText();
    }
}

// Does nothing unless the information tab of battle mode is showing, so it may be called whenever
// progress changes.
void CCharaTitleWnd::ShowInfoText() {
    if (!IsCreated() || Mode() != kTitleModeBattle || paramTab_.GetCurSel() != 0) return;
    const TitleRecord* t = FindTitleRecord(pendingIds_[3]);
    if (t == nullptr) return;
    const CCharaTitleMng& mng = CCharaTitleMng::Instance();
    const bool owned = mng.IsOwned(t->id);
    const std::u16string text = TitleInfoText(*t, owned, mng.ProgressTitleId(), mng.ProgressValues(),
                                              CCharaTitleContainer::Instance(), TitleText("GAME_CHARATITLE_STARTUP"));
    const std::u16string shown = info_.GetText();
    // For a title not owned while no progress is held, text already in the box stays until a later
    // call has progress to show. An empty box is filled at once, with the texts TitleInfoText
    // gives without progress.
    if (owned || mng.ProgressTitleId() >= 0 || shown.empty()) info_.SetText(text.c_str());
    info_.ScrollToLine(0);
    bar_.SetRange(0, info_.GetLineCount());
}

// Fills the visible lines from the bar's position and is called again for each scroll step. Like
// ShowInfoText it returns at once when its tab is not showing.
void CCharaTitleWnd::ShowParams() {
    if (!IsCreated() || Mode() != kTitleModeBattle || paramTab_.GetCurSel() != 1) return;
    // Emptied first, since the title may have fewer rows than the last one and the loop below
    // stops at its final row.
    for (auto& row : params_) {
        for (auto& cell : row) cell.SetText(u"");
    }
    const TitleRecord* t = FindTitleRecord(pendingIds_[3]);
    if (t == nullptr) return;
    // The parameters of a title not owned stay hidden: a single placeholder text takes the first
    // cell and there is nothing to scroll.
    if (!CCharaTitleMng::Instance().IsOwned(t->id)) {
        params_[0][0].SetText(TitleText("GAME_CHARATITLE_HATENA").c_str());
        bar_.SetRange(0, 0);
        return;
    }
    CMyPlayerChara* me = TitleOwnPlayer();
    // Index 3 is the battle title now worn, the base of the differences. It is null when there is
    // no player or no such title, and the difference column then stays empty.
    const TitleRecord* worn = me != nullptr ? FindTitleRecord(static_cast<int32_t>(me->GetBattleInfo().titles[3])) : nullptr;
    const std::vector<TitleParamRow> rows = TitleParamRows(*t, worn);
    const bool none = TitleRarityOf(*t) == 0;
    paramNone_.ShowWindow(none);
    // For a title of rarity 0 the first line is left to the notice, and the rows begin on the
    // second.
    const int32_t first = none ? 1 : 0;
    const int32_t scroll = bar_.position;
    for (int32_t r = first; r < kTitleWndParamRows; ++r) {
        const int32_t entry = r - first + scroll;
        if (entry < 0 || entry >= static_cast<int32_t>(rows.size())) break;
        const TitleParamRow& p = rows[static_cast<size_t>(entry)];
        auto& cells = params_[static_cast<size_t>(r)];
        // The key's fixed part has 22 characters and an int32_t needs at most 11, so 40 leaves
        // room with the terminator.
        char key[40];
        std::snprintf(key, sizeof key, "GAME_CHARATITLE_PARAM_%d", p.param);
        cells[0].SetText(TitleText(key).c_str());
        cells[1].SetText(TitleNumber(p.value).c_str());
        if (worn != nullptr && p.diff != 0) {
            // Only the plus has to be added; a negative number brings its own sign.
            cells[2].SetText(((p.diff > 0 ? u"+" : u"") + TitleNumber(p.diff)).c_str());
            cells[2].textColour = p.diff > 0 ? kTitleWndPlusColour : kTitleWndMinusColour;
        }
    }
    bar_.SetRange(0, static_cast<int32_t>(rows.size()));
}

// Reads the worn titles from the player again, so setIds_ follows what the player really has. The
// picks in pendingIds_ are not touched.
void CCharaTitleWnd::ShowCurrentTitle() {
    if (!IsCreated()) return;
    if (CMyPlayerChara* me = TitleOwnPlayer()) {
        for (size_t i = 0; i < 4; ++i) setIds_[i] = static_cast<int32_t>(me->GetBattleInfo().titles[i]);
    }
    std::u16string text;
    if (Mode() == kTitleModeCompose) {
        text = CCharaTitleContainer::Instance().ComposeTitle(setIds_[0], setIds_[1], setIds_[2]);
    } else {
        text = TitlePartName(setIds_[3]);
    }
    currentTitle_.SetText(text.c_str());
}

// Reports a picked title as seen and asks for its progress when it is missing. The caller has to
// store the pick in pendingIds_[3] beforehand; a negative one is ignored.
void CCharaTitleWnd::OnBattleTitleSelected() {
    if (!IsCreated() || Mode() != kTitleModeBattle || pendingIds_[3] < 0) return;
    const int32_t id = pendingIds_[3];
    CCharaTitleMng& mng = CCharaTitleMng::Instance();
    // The new flag goes only after the send returned a non-negative result. Otherwise it stays,
    // and the next selection tries again.
    if (mng.IsNew(id) && SendTitleSeen(id) >= 0) mng.SetNew(id, false);
    if (paramTab_.GetCurSel() != 0) return;
    if (mng.IsOwned(id)) {
        // An owned title needs no progress, so what is held for an earlier title is dropped.
        mng.SetProgress(-1, nullptr, 0);
    } else {
        mng.WatchTitle(id);
        ShowInfoText();
    }
}

// The current mode decides where the text goes: battle mode has a single text and ignores the row,
// composing mode has one per list. Rebuilding applies the new filter and updates the page counts.
void CCharaTitleWnd::SetSearchText(int32_t row, const std::u16string& text) {
    if (Mode() != kTitleModeCompose) {
        state_.battleSearchText = text;
    } else if (row >= 0 && row < 3) {
        state_.searchText[static_cast<size_t>(row)] = text;
    }
    RebuildLists();
}

// A title id is split into a range and a bit offset within it. Ids outside the ranges are never
// favourites.
bool CCharaTitleWnd::IsFavorite(int32_t id) const {
    const int32_t range = TitleRangeOf(id);
    return range >= 0 && TestTitleBit(favorites_.titles[range], TitleBitOffset(id));
}

// Connector ids count from 1 and the bits from 0, so id 1 is bit 0.
bool CCharaTitleWnd::IsConnectorFavorite(int32_t id) const { return TestTitleBit(favorites_.connectors, id - 1); }

// Redraws and writes the file only when SetTitleBit reports success. Unknown ids end at the null
// set.
void CCharaTitleWnd::SetFavorite(int32_t id, bool flag) {
    TitleBits* set = FavoriteSetOf(favorites_, id);
    if (set == nullptr || !SetTitleBit(*set, TitleBitOffset(id), flag)) return;
    ShowPage();
    SaveFavorites();
}

void CCharaTitleWnd::SetConnectorFavorite(int32_t id, bool flag) {
    if (!SetTitleBit(favorites_.connectors, id - 1, flag)) return;
    ShowPage();
    SaveConnectorFavorites();
}

void CCharaTitleWnd::LoadFavorites() {
    if (store_) store_->Load(favorites_);
}

void CCharaTitleWnd::SaveFavorites() {
    // A failed write is only logged; the change still holds while the window's sets are in memory.
    if (store_ && !store_->SaveTitles(favorites_)) WriteClientLogF(1, 0, "title favourites not written");
}

void CCharaTitleWnd::SaveConnectorFavorites() {
    if (store_ && !store_->SaveConnectors(favorites_)) WriteClientLogF(1, 0, "connector favourites not written");
}

// Sets the four toggle buttons from the favourite sets and the current picks. It runs after each
// click on one of them, so that a button shows the stored state, and a button without a pick shows
// as off.
void CCharaTitleWnd::UpdateFavoriteButtons() {
    SetToggleState(partFav_[0], pendingIds_[0] >= 0 && IsFavorite(pendingIds_[0]));
    SetToggleState(partFav_[2], pendingIds_[2] >= 0 && IsFavorite(pendingIds_[2]));
    SetToggleState(partFav_[1], pendingIds_[1] >= 0 && IsConnectorFavorite(pendingIds_[1]));
    SetToggleState(favButton_, pendingIds_[3] >= 0 && IsFavorite(pendingIds_[3]));
}

// Flips the favourite of the clicked row, selects that row and gives its list the focus. The
// redraw in between does not rebuild or sort, so the line still stands for the same title
// afterwards.
void CCharaTitleWnd::ClickFavorite(int32_t list, int32_t row) {
    if (list < 0 || list > 2 || (list > 0 && Mode() == kTitleModeBattle)) return;
    const TitleListData* data = RowAt(list, row);
    if (data == nullptr) return;
    const int32_t id = data->id;
    if (list == 1) {
        SetConnectorFavorite(id, !IsConnectorFavorite(id));
    } else {
        SetFavorite(id, !IsFavorite(id));
    }
    SelectRow(list, row);
    UpdateFavoriteButtons();
    lists_[static_cast<size_t>(list)].SetFocus();
}

// Sends the four ids together even if one changed, so setIds_ has to hold the current value of the
// others as well.
void CCharaTitleWnd::SendSetIds() {
    SendTitleSet(setIds_.data(), 4);
}

int32_t CCharaTitleWnd::OnCommand(int32_t id) {
    const bool compose = Mode() == kTitleModeCompose;
    if (id == kTitleWndSetId) {
        if (compose) {
            // Takes over the three parts and leaves the battle title at index 3; battle mode does
            // the reverse.
            std::copy_n(pendingIds_.begin(), 3, setIds_.begin());
        } else {
            setIds_[3] = pendingIds_[3];
        }
        SendSetIds();
        return 1;
    }
    if (id == kTitleWndRemoveBattleId) {
        if (!compose) {
            // Taking the battle title off is sent at once, without the set button.
            setIds_[3] = 0;
            SendSetIds();
        }
        return 1;
    }
    if (id == kTitleWndSearchId) {
        CCharaTitleMng::Instance().OpenSearchWnd(Mode());
        return 1;
    }
    if (id == kTitleWndSortId) {
        CCharaTitleMng::Instance().OpenSortWnd();
        return 1;
    }
    // Empties one part of the composed title in the window; nothing is sent from here.
    if (id >= kTitleWndClearFirstId && id < kTitleWndClearFirstId + 3) {
        const size_t part = static_cast<size_t>(id - kTitleWndClearFirstId);
        if (compose) {
            setIds_[part] = 0;
            partPreview_[part].SetText(u"");
            lists_[part].SetCurSel(-1);
            // Matches the selection just removed, so UpdateSelection sees no change on the next
            // update.
            lastListSel_[part] = -1;
            pendingIds_[part] = -1;
        }
        return 1;
    }
    for (size_t h = 0; h < 5; ++h) {
        if (id != kTitleWndHeaderIds[h]) continue;
        // Headers 0 and 3 are the rarity columns and ask for sort state 0, the name headers for 2.
        // A second click on the same header flips the direction in TitleHeaderClick.
        const int32_t wanted = h == 0 || h == 3 ? 0 : 2;
        if (!compose) {
            if (h < 2) TitleHeaderClick(state_.battleSortState, state_.battleSortDesc, wanted);
        } else {
            // Headers 0 and 1 belong to the left list, 2 to the centre one, 3 and 4 to the right
            // one.
            const size_t list = h < 2 ? 0 : h == 2 ? 1 : 2;
            TitleHeaderClick(state_.sortState[list], state_.sortDesc[list], wanted);
        }
        SortLists();
        return 1;
    }
    for (int32_t l = 0; l < 3; ++l) {
        if (id >= kTitleWndPageFirstIds[l] && id < kTitleWndPageFirstIds[l] + 4) {
            // Id 17925 is list 1, button 2, and gives a step of 1.
            PageStep(l, kTitleWndPageSteps[id - kTitleWndPageFirstIds[l]]);
            return 1;
        }
    }
    if (id == kTitleWndFavButtonId) {
        if (pendingIds_[3] >= 0) SetFavorite(pendingIds_[3], !IsFavorite(pendingIds_[3]));
        UpdateFavoriteButtons();
        return 1;
    }
    for (size_t p = 0; p < 3; ++p) {
        if (id != kTitleWndPartFavIds[p]) continue;
        const int32_t pending = pendingIds_[p];
        if (pending >= 0) {
            if (p == 1) {
                SetConnectorFavorite(pending, !IsConnectorFavorite(pending));
            } else {
                SetFavorite(pending, !IsFavorite(pending));
            }
        }
        UpdateFavoriteButtons();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Handles the three tab controls and the Enter key of the page edits; other messages go to the
// dialog.
int32_t CCharaTitleWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsCreated() && message == vanta::kTabSelectionMessage) {
        const int32_t id = static_cast<int32_t>(wParam);
        if (id == kTitleWndModeTabId) {
            // The search and sort windows were opened for the mode being left, so they close
            // before the new one is shown.
            CloseCharaTitleSearchWnd();
            CloseCharaTitleSortWnd();
            Refresh();
            return 1;
        }
        if (id == kTitleWndTypeTabId) {
            RebuildLists();
            return 1;
        }
        if (id == kTitleWndParamTabId) {
            // ShowDetail swaps the panel's controls, and the call after it then starts the watch
            // that the information tab needs for a title not owned.
            ShowDetail();
            OnBattleTitleSelected();
            return 1;
        }
    }
    if (IsCreated() && message == kTitleWndMessageCommand && lParam == kTitleWndEnterKey) {
        // wParam carries the id of the edit in which Enter was pressed.
        for (int32_t l = 0; l < 3; ++l) {
            if (static_cast<int32_t>(wParam) == kTitleWndPageEditIds[l]) {
                PageTyped(l);
                return 1;
            }
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The frames and bands are drawn after the dialog's own drawing, from the controls' rectangles
// moved to the window's place on the screen.
void CCharaTitleWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const bool compose = Mode() == kTitleModeCompose;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        // Hidden controls get no frame, which is how the parts of the other mode drop out. grow
        // widens all four sides and right just the right one.
        const auto frame = [&](const vanta::CCtrlBase& c, int32_t grow, int32_t right) {
            if (!c.IsVisible()) return;
            const Rect r = c.rect;
            vanta::DrawPanelFrame(abs.left + r.left - grow, abs.top + r.top - grow, abs.left + r.right + grow + right,
                                  abs.top + r.bottom + grow, *set, false, 0xFFFFFFFF);
        };
        for (const auto& preview : partPreview_) frame(preview, 0, 4);
        for (const auto& edit : pageEdits_) frame(edit, 0, 4);
        frame(lists_[0], 4, 0);
        if (compose) {
            frame(lists_[1], 4, 0);
            frame(lists_[2], 4, 0);
        }
    }
    // The bands between the window's areas: three across in both modes and
    // a fourth under the battle title; three upright and four more between
    // the composing lists.
    const auto bands = [&](int32_t sprite, const char16_t* name, int32_t count) {
        vanta::ImageRecord image;
        if (vanta::LookupUiSpriteImage(sprite, &image) == 0) return;
        for (int32_t i = 0; i < count; ++i) {
            // The part names end in a single digit, "LINE_H0", "LINE_H1" and so on, so a count
            // above 10 would not work.
            const Rect r = TitleBox(std::u16string(name) + static_cast<char16_t>(u'0' + i));
            vanta::DrawImageStretched(image, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom,
                                      1.0f, 0xFFFFFFFF);
        }
    };
    bands(kTitleWndBandAcross, u"LINE_H", compose ? 3 : 4);
    bands(kTitleWndBandUpright, u"LINE_V", compose ? 7 : 3);
    if (!compose && paramTab_.GetCurSel() == 0) {
        if (vanta::FrameImageSet* info = vanta::GetFrameImageSet(1)) {
            const Rect r = TitleBox(u"RECT_INFO");
            vanta::DrawPanelFrame(abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom, *info, false,
                                  0xFFFFFFFF);
        }
    }
}

// The two helper windows write into this window's state, so they do not outlive it, and the
// progress watch ends with the view that shows it.
void CCharaTitleWnd::OnClose() {
    CloseCharaTitleSearchWnd();
    CloseCharaTitleSortWnd();
    CCharaTitleMng::Instance().StopWatch();
    CCtrlDialog::OnClose();
}

// A second call leaves an open window as it is, with its place, page and picks.
void OpenCharaTitleWnd() {
    CCharaTitleWnd& window = CCharaTitleWnd::Instance();
    if (window.IsCreated()) return;
    const LayoutBox base = GetLayoutBox(TitleLayoutId(), u"BASE");
    const std::u16string title = TitleText("GAME_CHARATITLE_TITLE");
    window.Create(title.c_str(), kTitleWndStyle, Rect{0, 0, base.cx, base.cy}, vanta::CCtrlBase::GetDesktop(),
                  kCharaTitleWndId);
    if (window.IsCreated()) window.CenterWindow();
}

void CloseCharaTitleWnd() {
    if (IsCharaTitleWndOpen()) CCharaTitleWnd::Instance().Destroy();
}

bool IsCharaTitleWndOpen() { return CCharaTitleWnd::Instance().IsCreated(); }

void ToggleCharaTitleWnd() {
    if (IsCharaTitleWndOpen()) {
        CloseCharaTitleWnd();
    } else {
        OpenCharaTitleWnd();
    }
}

void CenterCharaTitleWnd() {
    if (IsCharaTitleWndOpen()) CCharaTitleWnd::Instance().CenterWindow();
}

// Entry points for code that does not hold the window. The methods behind them return at once when
// the window is not created, so no check is needed before a call.
void RefreshCharaTitleWnd() { CCharaTitleWnd::Instance().Refresh(); }
void CharaTitleWndShowPage() { CCharaTitleWnd::Instance().ShowPage(); }
void CharaTitleWndShowInfoText() { CCharaTitleWnd::Instance().ShowInfoText(); }
void CharaTitleWndShowCurrentTitle() { CCharaTitleWnd::Instance().ShowCurrentTitle(); }
void CharaTitleWndBattleTitleSelected() { CCharaTitleWnd::Instance().OnBattleTitleSelected(); }

// Makes the window known to the close-all handling and to the named actions, and adds the slash
// command that toggles it. The action names are looked up as strings, so renaming one breaks its
// callers without a compile error.
void RegisterCharaTitleWnd() {
    GameWindowEntry entry;
    entry.name = "CharaTitleWnd";
    entry.close = CloseCharaTitleWnd;
    entry.isOpen = IsCharaTitleWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenCharaTitleWnd", OpenCharaTitleWnd);
    RegisterWindowAction("ToggleCharaTitleWnd", ToggleCharaTitleWnd);
    RegisterWindowAction("CloseCharaTitleWnd", CloseCharaTitleWnd);
    RegisterWindowAction("ResetCharaTitleWndPosition", CenterCharaTitleWnd);
    RegisterWindowAction("RefreshTitleWindows", RefreshCharaTitleWnd);
    RegisterSlashAction(u"/ui_title", [](const std::vector<std::u16string>&) { ToggleCharaTitleWnd(); });
}

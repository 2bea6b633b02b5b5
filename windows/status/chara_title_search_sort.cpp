/*
 * Implements the two helper windows of the title book, one for the search texts and one for the
 * sort order. Neither keeps a result of its own: both write into the state of CCharaTitleWnd,
 * which then rebuilds or sorts its lists. In the search window the edits hold what is typed and
 * the title window holds the filter in force, and UpdateButtons compares the two sides to enable
 * the buttons. The search window's mode must be set before it is created, because it decides the
 * number of rows shown.
 */
#include "windows/status/chara_title_search_sort.h"

#include <algorithm>
#include <string>

#include "core/text/text_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/status/chara_title_wnd.h"

using vanta::Rect;

namespace {

constexpr uint32_t kSearchSortStyle = 0x12C00000;
constexpr int32_t kSearchWndId = 18000, kSearchEditFirst = 18001, kSearchButtonFirst = 18004, kResetButtonFirst = 18007;
constexpr int32_t kSortWndId = 18020, kSortButtonId = 18021, kSortListId = 17916;
constexpr uint32_t kSearchTagColour = 0xFF86411F;

WindowParamId SearchLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARATITLESEARCH_WND"); }
WindowParamId SortLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARATITLESORT_WND"); }

Rect SearchBox(const char16_t* part, int32_t dy) {
    const LayoutBox b = GetLayoutBox(SearchLayoutId(), part);
    return Rect{b.px, b.py + dy, b.px + b.cx, b.py + b.cy + dy};
}

// The filter in force for a row, as opposed to the text typed in its edit. Composing mode has one
// per list; battle mode has a single one, so the row is ignored there.
const std::u16string& SearchStoredText(int32_t mode, int32_t row) {
    TitleListState& s = CCharaTitleWnd::Instance().State();
    return mode == 1 ? s.searchText[static_cast<size_t>(row)] : s.battleSearchText;
}

}  // namespace

// Each override below takes the text before the base call and passes it here, so keys that change
// nothing cost no button update. The created check keeps edits from reaching for the buttons of a
// window that is not there.
void CCharaTitleSearchWnd::CTitleSearchEdit::ButtonsAfterChange(const std::u16string& before) {
    if (before != GetText() && CCharaTitleSearchWnd::Instance().IsCreated()) CCharaTitleSearchWnd::Instance().UpdateButtons();
}

int32_t CCharaTitleSearchWnd::CTitleSearchEdit::SetText(const char16_t* text) {
    const std::u16string before = GetText();
    const int32_t result = vanta::CEditLine::SetText(text);
    ButtonsAfterChange(before);
    return result;
}

void CCharaTitleSearchWnd::CTitleSearchEdit::InputChar(const char16_t* text) {
    const std::u16string before = GetText();
    vanta::CEditLine::InputChar(text);
    ButtonsAfterChange(before);
}

void CCharaTitleSearchWnd::CTitleSearchEdit::InsertText(const char16_t* text) {
    const std::u16string before = GetText();
    vanta::CEditLine::InsertText(text);
    ButtonsAfterChange(before);
}

void CCharaTitleSearchWnd::CTitleSearchEdit::DeleteBack() {
    const std::u16string before = GetText();
    vanta::CEditLine::DeleteBack();
    ButtonsAfterChange(before);
}

void CCharaTitleSearchWnd::CTitleSearchEdit::DeleteForward() {
    const std::u16string before = GetText();
    vanta::CEditLine::DeleteForward();
    ButtonsAfterChange(before);
}

void CCharaTitleSearchWnd::CTitleSearchEdit::DeleteSelection() {
    const std::u16string before = GetText();
    vanta::CEditLine::DeleteSelection();
    ButtonsAfterChange(before);
}

void CCharaTitleSearchWnd::CTitleSearchEdit::Clear() {
    const std::u16string before = GetText();
    vanta::CEditLine::Clear();
    ButtonsAfterChange(before);
}

CCharaTitleSearchWnd& CCharaTitleSearchWnd::Instance() {
    static CCharaTitleSearchWnd window;
    return window;
}

CCharaTitleSearchWnd::~CCharaTitleSearchWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CCharaTitleSearchWnd::OnCreate() {
    // The 26 is the row distance used when the layout gives none; rows then stand at offsets 0, 26
    // and 52.
    int32_t step = 26;
    GetWindowParamInt(&step, SearchLayoutId(), u"TAG_TITLE/CODE[@KEY='addy']");
    // The three rows are created in both modes, and those beyond Rows() just lack the visible
    // style. Loops over Rows() leave the hidden ones alone.
    for (int32_t r = 0; r < 3; ++r) {
        const size_t i = static_cast<size_t>(r);
        const bool shown = r < Rows();
        const std::u16string tag =
            mode == 1 ? LookupTextF("GAME_CHARATITLESEARCH_TAG%d", r) : LookupTextF("%s", "GAME_CHARATITLESEARCH_BATTLE_TAG");
        tags_[i].Create(shown ? vanta::kStyleVisible : 0, tag.c_str(), SearchBox(u"TAG_TITLE", step * r), this, 16);
        if (CdxTexFont* f = vanta::GetTexFont(2)) tags_[i].SetFont(f);
        tags_[i].textColour = kSearchTagColour;
        edits_[i].Create((shown ? vanta::kStyleVisible : 0) | vanta::kStyleTabStop, vanta::kInputAny,
                         SearchBox(u"EDIT_TITLE", step * r), this, kSearchEditFirst + r);
        if (CdxTexFont* f = vanta::GetTexFont(2)) edits_[i].SetFont(f);
        edits_[i].SetLimitText(32);
        edits_[i].SetText(CCharaTitleWnd::Instance().State().searchText[i].c_str());
        search_[i].Create(shown ? vanta::kStyleVisible : 0, SearchBox(u"BTN_SEARCH", step * r), this, kSearchButtonFirst + r);
        search_[i].SetImages(2893, 2894, 2895);
        search_[i].SetFocusAndDisabledImages(2896, 2897);
        reset_[i].Create(shown ? vanta::kStyleVisible : 0, SearchBox(u"BTN_RESET", step * r), this, kResetButtonFirst + r);
        reset_[i].SetImages(2898, 2899, 2900);
        reset_[i].SetFocusAndDisabledImages(2901, 2902);
    }
    edits_[0].SetFocus();
    UpdateButtons();
    return CCtrlDialog::OnCreate();
}

// Search needs something typed, while reset needs a filter in force. After typing a new word
// without applying it, search is enabled and reset still reflects the old filter.
void CCharaTitleSearchWnd::UpdateButtons() {
    for (int32_t r = 0; r < Rows(); ++r) {
        const size_t i = static_cast<size_t>(r);
        search_[i].EnableWindow(std::u16string(edits_[i].GetText()).empty() ? 0 : 1);
        reset_[i].EnableWindow(SearchStoredText(mode, r).empty() ? 0 : 1);
    }
}

// Ids run on by row from their first one: 18005 is the search button of row 1 and 18008 its reset
// button. Ids that match no shown row go on to the dialog.
int32_t CCharaTitleSearchWnd::OnCommand(int32_t id) {
    for (int32_t r = 0; r < Rows(); ++r) {
        if (id == kSearchButtonFirst + r) {
            CCharaTitleWnd::Instance().SetSearchText(r, edits_[static_cast<size_t>(r)].GetText());
        } else if (id == kResetButtonFirst + r) {
            edits_[static_cast<size_t>(r)].SetText(u"");
            CCharaTitleWnd::Instance().SetSearchText(r, u"");
        } else {
            continue;
        }
        // Emptying the edit above already updated the buttons, but the old filter was still stored
        // then. This second update sees the new one and disables reset.
        UpdateButtons();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Applies the row whose edit has the focus and leaves the window open, since the base handler is
// not called. Unlike the search button it also takes an empty text, which lifts that row's filter.
void CCharaTitleSearchWnd::OnOK() {
    for (int32_t r = 0; r < Rows(); ++r) {
        if (vanta::CCtrlBase::GetFocus() != &edits_[static_cast<size_t>(r)]) continue;
        CCharaTitleWnd::Instance().SetSearchText(r, edits_[static_cast<size_t>(r)].GetText());
        UpdateButtons();
        return;
    }
}

void CCharaTitleSearchWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(2);
    if (set == nullptr) return;
    const Rect abs = GetAbsRect();
    // The frame lies 2 pixels outside each edit, whose rectangle is relative to the window and is
    // moved by the window's absolute position.
    for (int32_t r = 0; r < Rows(); ++r) {
        const Rect e = edits_[static_cast<size_t>(r)].rect;
        vanta::DrawPanelFrame(abs.left + e.left - 2, abs.top + e.top - 2, abs.left + e.right + 2, abs.top + e.bottom + 2, *set,
                              false, 0xFFFFFFFF);
    }
}

CCharaTitleSortWnd& CCharaTitleSortWnd::Instance() {
    static CCharaTitleSortWnd window;
    return window;
}

CCharaTitleSortWnd::~CCharaTitleSortWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CCharaTitleSortWnd::OnCreate() {
    list_.Create(vanta::kStyleVisible, LayoutBoxRect(GetLayoutBox(SortLayoutId(), u"LIST")), this, kSortListId);
    if (CdxTexFont* f = vanta::GetTexFont(2)) list_.SetFont(f);
    list_.backMode = 0xFF000000;  // the default frame behind the white rows
    // The strings are added in the order of the sort numbers, so the index of the selected line is
    // the sort state itself. Reordering them would change what OnCommand stores.
    for (int32_t i = 0; i < kTitleSortOrders; ++i) {
        list_.AddString(LookupTextF("GAME_CHARATITLESORT_LIST%d", i).c_str(), 0xFFFFFFFF);
    }
    bar_.Create(vanta::kStyleVisible, LayoutBoxRect(GetLayoutBox(SortLayoutId(), u"BAR")), this, 16);
    bar_.SetImages(97);
    // A list too low for a whole row would report no visible rows, so the page is kept at 1 or
    // more.
    bar_.page = std::max(1, list_.visibleRows);
    bar_.SetRange(0, list_.GetCount());
    bar_.SetPos(0);
    lastSyncedTop_ = 0;
    sort_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, LayoutBoxRect(GetLayoutBox(SortLayoutId(), u"BTN_SORT")), this,
                 kSortButtonId);
    sort_.SetImages(3991, 3994, 3992);
    sort_.SetFocusAndDisabledImages(3993, 3991);
    return CCtrlDialog::OnCreate();
}

// Keeps list and scroll bar together whichever of them moved. A bar that left the last common
// position wins and moves the list; otherwise a list scrolled by itself moves the bar. Dragging
// the bar from 0 to 5 sets the list's top to 5, and a later move of the list to 6 brings the bar
// to 6.
int32_t CCharaTitleSortWnd::Update() {
    if (IsCreated()) {
        if (bar_.position != lastSyncedTop_) {
            list_.top = bar_.position;
            lastSyncedTop_ = bar_.position;
        }
        if (list_.top != bar_.position) {
            bar_.SetPos(list_.top);
            bar_.ClampPos();
            lastSyncedTop_ = bar_.position;
        }
    }
    return CCtrlDialog::Update();
}

// An order picked here starts ascending, even if the header had flipped the direction before.
// Without a selection nothing is sorted, and the window closes either way.
int32_t CCharaTitleSortWnd::OnCommand(int32_t id) {
    if (id != kSortButtonId) return CCtrlDialog::OnCommand(id);
    const int32_t item = list_.GetCurSel();
    if (item >= 0 && item < kTitleSortOrders) {
        TitleListState& s = CCharaTitleWnd::Instance().State();
        if (CCharaTitleWnd::Instance().Mode() == kTitleModeCompose) {
            s.sortState[0] = item;
            s.sortDesc[0] = false;
        } else {
            s.battleSortState = item;
            s.battleSortDesc = false;
        }
        CCharaTitleWnd::Instance().SortLists();
    }
    Destroy();
    return 1;
}

// A window already open is only brought forward and keeps the mode it was built with. That stays
// right because the title window closes it when its mode tab changes.
void OpenCharaTitleSearchWnd(int32_t mode) {
    CCharaTitleSearchWnd& w = CCharaTitleSearchWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    w.mode = mode;
    // The battle layout has its own base box, for a window with a single row.
    const LayoutBox base = GetLayoutBox(SearchLayoutId(), mode == 1 ? u"BASE" : u"BASE2");
    const std::u16string title = LookupTextF("%s", "GAME_CHARATITLESEARCH_TITLE");
    w.Create(title.c_str(), kSearchSortStyle, Rect{0, 0, base.cx, base.cy}, vanta::CCtrlBase::GetDesktop(), kSearchWndId);
    if (w.IsCreated()) w.CenterWindow();
}

void OpenCharaTitleSortWnd() {
    CCharaTitleSortWnd& w = CCharaTitleSortWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(SortLayoutId(), u"BASE");
    const std::u16string title = LookupTextF("%s", "GAME_CHARATITLESORT_TITLE");
    w.Create(title.c_str(), kSearchSortStyle, Rect{0, 0, base.cx, base.cy}, vanta::CCtrlBase::GetDesktop(), kSortWndId);
    // Centring is left out when the creation did not succeed.
    if (w.IsCreated()) w.CenterWindow();
}

void CloseCharaTitleSearchWnd() {
    if (CCharaTitleSearchWnd::Instance().IsCreated()) CCharaTitleSearchWnd::Instance().Destroy();
}

void CloseCharaTitleSortWnd() {
    if (CCharaTitleSortWnd::Instance().IsCreated()) CCharaTitleSortWnd::Instance().Destroy();
}

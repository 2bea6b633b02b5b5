/*
 * Runs the transfer candidate list, from the search request to the rows on screen. A request is
 * built from the shared search state, which outlives the window. The answer's entries must be in
 * CHartTransListMng before OpenHartTransListWnd runs, because creating or refreshing the window
 * fills the rows from there. The tabs, arrows, update button and page edit then change the search
 * state and send a new request, unless the last one is too recent. Row numbers in hit tests,
 * tooltips and the selection are indexes into the stored entries.
 */
#include "windows/minigame/hart_trans_list.h"

#include <algorithm>
#include <string>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/member_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "protocol/lobby_services.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/event_text.h"
#include "windows/minigame/hart_trans_status.h"

namespace hart_trans_list {
namespace {

using vanta::Rect;

constexpr WindowParamId kListLayout = 43;  // UI_HARTTRANS_LIST
constexpr uint32_t kListStyle = 0x12C00000;
constexpr int32_t kListStaticId = 16;
constexpr int32_t kListLabelColour = 0xFF86411F;
constexpr int32_t kListTabCount = 6;
// One past the last real tab (0 to 5), so it cannot be mistaken for one; OpenHartTransListWnd
// replaces it with the stored tab.
constexpr int32_t kRememberedTab = 6;
// Marks a WM_COMMAND that carries a key press from an edit: the control id is then in the low 16
// bits of wParam and the key in lParam.
constexpr uint64_t kListEditKeyFlag = 0x1000000;

struct HartListPlaceState : WindowPlacement {
    HartListPlaceState() : WindowPlacement("HartTransListWin") {}
    // Set by the first opening; from then on the tab in the search state counts, not the one in
    // the settings.
    bool tabRead = false;
};

HartListPlaceState& HartListPlace() {
    static HartListPlaceState place;
    return place;
}

Rect ListBox(const char16_t* part) { return LayoutBoxRect(GetLayoutBox(kListLayout, part)); }

Rect ListMoved(Rect r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

std::u16string ListNumber(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Reads the leading digits and stops at the first other character, so "12a" gives 12 and an empty
// edit gives 0. No digit is added once the value reaches 100000, so the result is at most 999999
// and cannot overflow.
int32_t ListEditValue(const vanta::CEditLine& edit) {
    const char16_t* text = edit.GetText();
    int32_t value = 0;
    for (const char16_t* c = text; c != nullptr && *c >= u'0' && *c <= u'9' && value < 100000; ++c) {
        value = value * 10 + (*c - u'0');
    }
    return value;
}

// The five images are in the order the two setters take them: three for SetImages, then the focus
// image and the disabled image.
void MakeListButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                    std::array<int32_t, 5> images) {
    b.Create(0x30000000, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void MakeListEdit(CNumEdit& e, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t chars) {
    e.Create(0x30000000, 3, r, parent, id);
    e.SetLimitText(chars);
    e.SetFont(vanta::GetTexFont(1));
}

}  // namespace
}  // namespace hart_trans_list

using namespace hart_trans_list;

// ---- the list and the search ----

CHartTransListMng& CHartTransListMng::GetInstance() {
    static CHartTransListMng mng;
    return mng;
}

// The two flags are looked up once, when the entry is stored. A later change in the friend or ring
// list does not show until the entries are added again.
void CHartTransListMng::Add(int32_t id, int32_t level, int32_t jobClass, const std::u16string& name,
                            const std::u16string& info, int32_t rate) {
    // The values follow the field order of HartTransListEntry, where rate stands before the two
    // flags; reordering the fields would silently mix up these integers.
    HartTransListEntry e{id, level, jobClass, rate, 0, 0, name, info};
    e.isFriend = CFriendlistMng::GetInstance().FindMember(id) != nullptr ? 1 : 0;
    e.ringMember = CRingMng::GetInstance().FindMember(id) != nullptr ? 1 : 0;
    entries_.push_back(std::move(e));
}

HartTransSearchState& GetHartTransSearch() {
    static HartTransSearchState search;
    return search;
}

// Sets only the level range and the page; the tab and the friends option stay as the player left
// them. Level 2 gives 1 to 6, and level 108 gives 104 to 110.
void HartTransSearchState::Defaults(int32_t ownLevel) {
    // Levels past 110 (none are) would not fit the request's bytes: both ends stay within 1-110.
    lowerLevel = std::clamp(ownLevel - 4, 1, 110);
    upperLevel = std::clamp(ownLevel + 4, 1, 110);
    page = 0;
}

// Brings typed values into range: an empty level edit (0) becomes 1, and an empty page edit (-1
// after the subtraction) becomes page 0. The two levels may still be in reverse order; RequestList
// sorts them.
void HartTransSearchState::Clamp() {
    lowerLevel = std::clamp(lowerLevel, 1, 110);
    upperLevel = std::clamp(upperLevel, 1, 110);
    page = std::clamp(page, 0, kPageCount - 1);
}

// ---- the window ----

CHartTransListWnd& CHartTransListWnd::Instance() {
    static CHartTransListWnd window;
    return window;
}

// Builds the controls from the layout. The tab control comes first because the columns, icons and
// selection box are placed relative to its page, and FillRows comes last because it writes into
// the finished controls.
int32_t CHartTransListWnd::OnCreate() {
    // Stays in force until ResumeAutoFocus near the end, so a return added in between would have
    // to resume it as well.
    vanta::SuspendAutoFocus();
    HartTransSearchState& search = GetHartTransSearch();
    selected_ = -1;
    // Cleared so that a window opening on an empty answer shows no message; FillRows reports an
    // empty list only after one with entries.
    search.hadResults = false;
    int32_t cx = 0;
    if (!GetWindowParamInt(&cx, kListLayout, u"BASE/CODE[@KEY='cx']")) cx = 554;
    const Rect tabBox = ListBox(u"TABCTRL");
    tabs.Create(0x30000000, Rect{tabBox.left, tabBox.top, cx - 1, tabBox.bottom}, this, kTabsId);
    tabs.SetTabCount(kListTabCount);
    tabs.tabWidth = 45;
    tabs.tabHeight = 17;
    for (int32_t t = 0; t < kListTabCount; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab takes two neighbouring sprites: tab 2 uses 3026 when normal and 3027 when
        // selected. The disabled look reuses the normal one.
        vanta::LookupUiSpriteImage(3022 + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(3023 + 2 * t, &tab.selected);
        vanta::LookupUiSpriteImage(3022 + 2 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
    Rect page{};
    tabs.GetPageRect(&page);
    // The column parts are laid out relative to the tab page, but the controls are children of the
    // window, so this offset converts between the two.
    const int32_t ox = tabBox.left + page.left, oy = tabBox.top + page.top;

    CdxTexFont* font1 = vanta::GetTexFont(1);
    for (int32_t c = 0; c < kColumns; ++c) {
        const std::u16string part = u"BUTTON_" + ListNumber(c) + u"_DEF";
        const Rect column = ListMoved(ListBox(part.c_str()), ox, oy);
        CSortButton& header = headers[static_cast<size_t>(c)];
        header.CreateColumnHeader(this, Rect{column.left, column.top, column.right, column.bottom + 5},
                                  kFirstHeaderId + c, LookupTextF("GAME_HARTTRANSLIST_SORT_%d", c), font1);
        // The last column keeps its controls but shows no header; Draw leaves out its frame too.
        if (c == kColumns - 1) header.ShowWindow(0);
        for (int32_t r = 0; r < kRows; ++r) {
            vanta::CStatic& cell = rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
            // Row 0 lies one pitch (20 pixels) below the header and row 9 lies 200 pixels below
            // it.
            cell.Create(vanta::kStyleVisible, u"", ListMoved(column, 0, kRowPitch * (r + 1)), this, kListStaticId);
            cell.SetFont(vanta::GetTexFont(2));
            cell.textColour = kListLabelColour;
            cell.EnableWindow(0);  // presses on a row reach the window
            if ((c == 2 || c == 3) && vanta::CCtrlBase::GetDesktop() != nullptr &&
                vanta::CCtrlBase::GetDesktop()->ToolTip() != nullptr) {
                const Rect tip = ListMoved(column, 0, kRowPitch * (r + 1));
                // The key holds both row and column: 0 to 9 for the names in column 2, 10 to 19
                // for the infos in column 3. GetToolTip decodes it again.
                vanta::CCtrlBase::GetDesktop()->ToolTip()->AddTool(this, nullptr, &tip, c == 2 ? r : 10 + r);
            }
        }
    }
    const Rect iconBox = ListMoved(ListBox(u"BUTTON_ICON_DEF"), ox, oy + kRowPitch);
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        const Rect first = ListMoved(iconBox, 20, kRowPitch * r);
        row.friendPicture.Create(vanta::kStyleVisible, first, this, kListStaticId);
        row.friendPicture.SetImage(3034);
        row.friendPicture.ShowWindow(0);
        row.friendPicture.EnableWindow(0);
        // The ring picture starts one picture width plus 20 pixels to the right of the friend
        // picture; FillRows moves it when there is no friend picture to show.
        row.ringPicture.Create(vanta::kStyleVisible, ListMoved(first, first.right - first.left + 20, 0), this, kListStaticId);
        row.ringPicture.SetImage(3035);
        row.ringPicture.ShowWindow(0);
        row.ringPicture.EnableWindow(0);
    }

    const auto makeLabel = [this, font1](vanta::CStatic& s, const Rect& r, const std::u16string& text) {
        s.Create(vanta::kStyleVisible, text.c_str(), r, this, kListStaticId);
        s.SetFont(font1);
        s.SetAlign(0);
        s.textColour = kListLabelColour;
    };
    makeLabel(searchLabel, ListBox(u"STC_SEARCH"), LookupTextF("%s", "GAME_HARTTRANSLIST_LV"));
    makeLabel(searchTilde, ListMoved(ListBox(u"STC_SEARCH_LV"), 4, 4), u"\uFF5E");
    const Rect levelEdit = ListMoved(ListBox(u"EDIT_SEARCH_LV"), 4, 4);
    // Horizontal distance from the lower level edit to the upper one, which has no layout part of
    // its own.
    int32_t addx = 0;
    GetWindowParamInt(&addx, kListLayout, u"EDIT_SEARCH_LV/CODE[@KEY='addx']");
    MakeListEdit(lowerEdit, this, levelEdit, kLowerEditId, 3);
    MakeListEdit(upperEdit, this, ListMoved(levelEdit, addx, 0), kUpperEditId, 3);
    MakeListButton(updateButton, this, ListBox(u"BTN_LIST_UPDATE"), kUpdateId, {987, 990, 988, 989, 987});
    MakeListButton(leftButton, this, ListBox(u"BTN_LIST_LEFT"), kLeftId, {2385, 2387, 2386, 2385, 2385});
    MakeListButton(rightButton, this, ListBox(u"BTN_LIST_RIGHT"), kRightId, {2388, 2390, 2389, 2388, 2388});
    MakeListEdit(pageEdit, this, ListBox(u"EDIT_LIST_PAGENOW"), kPageEditId, 2);
    makeLabel(pageMax, ListBox(u"STC_LIST_PAGEMAX"), u"");
    checkBox.Create(0x30000002, ListBox(u"CHECK_BOX"), this, kCheckId);
    checkBox.buttonType = vanta::kButtonToggle;
    checkBox.SetImages(971, 972, 971);
    // The box must start in step with the stored option, because OnCommand flips friendsOnly by
    // itself and does not read the box.
    checkBox.state = search.friendsOnly != 0 ? 1 : 0;
    checkBox.RefreshImage();
    makeLabel(checkLabel, ListBox(u"CHECK_STC"), LookupTextF("%s", "GAME_HARTTRANSLIST_CHK"));
    for (int32_t j = 0; j < 5; ++j) jobNames_[static_cast<size_t>(j)] = LookupTextF("GAME_HARTTRANSLIST_JOB_%d", j);
    // Covers the first row; HitTestRow measures from its top and Draw shifts it down to the
    // selected row.
    selectBox_ = ListMoved(ListBox(u"SELECT_BOX"), ox, oy + kRowPitch);
    FillRows();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Shows the stored search and entries. The edits are overwritten with the values kept in the
// search state, so text typed but not applied is lost when an answer arrives.
void CHartTransListWnd::FillRows() {
    HartTransSearchState& search = GetHartTransSearch();
    if (IsCreated()) {
        lowerEdit.SetText(ListNumber(search.lowerLevel).c_str());
        upperEdit.SetText(ListNumber(search.upperLevel).c_str());
        // Pages count from 0 in the state and from 1 on screen; ApplySearch subtracts the 1 again.
        pageEdit.SetText(ListNumber(search.page + 1).c_str());
        pageMax.SetText(FormatEventText(u"/  %d", 32, HartTransSearchState::kPageCount).c_str());
    }
    // The rows may now show other characters, so the old row number no longer means the same one.
    selected_ = -1;
    const std::vector<HartTransListEntry>& entries = CHartTransListMng::GetInstance().Entries();
    if (!entries.empty()) {
        // The flag makes the "nothing" message appear once, when a list with entries is followed
        // by an empty one; further empty answers stay silent.
        search.hadResults = true;
    } else if (search.hadResults) {
        ShowMsgBox(nullptr, LookupTextF("%s", "GAME_HARTTRANSSTATUS_NOTHING").c_str(), true, kMsgBoxOk, 0, 0, 0,
                   nullptr, 1);
        search.hadResults = false;
    }
    if (!IsCreated()) return;
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        // Rows past the last entry are hidden. Entries past the tenth would have no row.
        if (r >= static_cast<int32_t>(entries.size())) {
            for (vanta::CStatic& cell : row.cells) cell.ShowWindow(0);
            row.friendPicture.ShowWindow(0);
            row.ringPicture.ShowWindow(0);
            continue;
        }
        const HartTransListEntry& e = entries[static_cast<size_t>(r)];
        for (vanta::CStatic& cell : row.cells) cell.ShowWindow(1);
        // Level 0 shows as blank. The temporary number string lives until the call ends, so the
        // pointer stays valid during SetText.
        row.cells[0].SetText(e.level == 0 ? u"" : ListNumber(e.level).c_str());
        // A job class outside the five names shows no name.
        row.cells[1].SetText(e.jobClass >= 0 && e.jobClass < 5 ? jobNames_[static_cast<size_t>(e.jobClass)].c_str() : u"");
        row.cells[2].SetText(e.name.c_str());
        row.cells[2].textColour = kListLabelColour;
        row.cells[3].SetText(e.info.c_str());
        row.cells[4].SetText(u"");
        row.cells[5].SetText(u"");
        row.friendPicture.ShowWindow(e.isFriend != 0 ? 1 : 0);
        Rect ringAt = row.friendPicture.rect;
        // Without a friend picture the ring picture takes its place; with one it moves right by
        // the width plus 20, which is 36 for a picture 16 pixels wide.
        if (e.isFriend != 0) ringAt = ListMoved(ringAt, ringAt.right - ringAt.left + 20, 0);
        row.ringPicture.SetWindowPos(0, ringAt.left, ringAt.top, ringAt.right - ringAt.left, ringAt.bottom - ringAt.top, vanta::kNoZOrder);
        row.ringPicture.ShowWindow(e.ringMember != 0 ? 1 : 0);
    }
}

// Takes window coordinates, like the mouse handler. A point 45 pixels below the top of the box
// gives 45 / 20 = row 2. Points outside the ten rows, or on a row without an entry, give -1.
int32_t CHartTransListWnd::HitTestRow(int32_t x, int32_t y) const {
    if (x < selectBox_.left || x >= selectBox_.right || y < selectBox_.top || y >= selectBox_.top + kRows * kRowPitch) {
        return -1;
    }
    const int32_t row = (y - selectBox_.top) / kRowPitch;
    if (row > kRows - 1 || row >= static_cast<int32_t>(CHartTransListMng::GetInstance().Entries().size())) return -1;
    return row;
}

// Sends without checking the time since the last request; the handlers ask MayRequest first, while
// the opening request goes out regardless. The time noted at the end is what MayRequest compares
// against.
void CHartTransListWnd::RequestList(bool useDefaults) {
    HartTransSearchState& search = GetHartTransSearch();
    // Without an own character the range of the previous search is kept.
    if (useDefaults && OwnPlayerChara() != nullptr) search.Defaults(GetOwnPlayerInfo().base.level);
    // While the window exists its tab control decides; before it is created the stored tab is
    // used.
    if (IsCreated()) search.tab = tabs.GetCurSel();
    HartTransSearch request;
    request.page = static_cast<uint16_t>(search.page);
    request.flag = static_cast<uint8_t>(search.friendsOnly);
    // The levels may be typed in either order: 50 and 30 ask for 30 to 50. Narrowing to a byte
    // loses nothing because both were limited to 110 before.
    request.lowestLevel = static_cast<uint8_t>(std::min(search.lowerLevel, search.upperLevel));
    request.highestLevel = static_cast<uint8_t>(std::max(search.lowerLevel, search.upperLevel));
    request.jobTab = search.JobFilter();
    if (search.friendsOnly != 0) {
        for (const MemberEntry& m : CRingMng::GetInstance().Entries()) request.ringMemberIds.push_back(static_cast<uint32_t>(m.charaId));
    } else {
        request.withFriends = false;
    }
    RequestHartTransList(request);
    search.lastRequestMs = platform::TimeGetTime();
}

void CHartTransListWnd::ClampAndRequest() {
    // Must come before the request, which narrows the page and levels to smaller unsigned types.
    GetHartTransSearch().Clamp();
    RequestList(false);
}

void CHartTransListWnd::ApplySearch() {
    HartTransSearchState& search = GetHartTransSearch();
    // Checked before the edits are read, so a refused search leaves the stored values unchanged
    // and the typed text in place.
    if (!search.MayRequest(platform::TimeGetTime())) return;
    search.lowerLevel = ListEditValue(lowerEdit);
    search.upperLevel = ListEditValue(upperEdit);
    // A typed 1 is page 0; a typed 15 becomes 14, which Clamp lowers to 9.
    search.page = ListEditValue(pageEdit) - 1;
    ClampAndRequest();
}

int32_t CHartTransListWnd::OnCommand(int32_t id) {
    HartTransSearchState& search = GetHartTransSearch();
    switch (id) {
        case kUpdateId: ApplySearch(); break;
        case kLeftId:
        case kRightId:
            if (!search.MayRequest(platform::TimeGetTime())) break;
            // Both directions wrap around: left from page 0 goes to page 9. The levels are the
            // stored ones, not text that was typed but not applied.
            if (id == kLeftId) {
                search.PageLeft();
            } else {
                search.PageRight();
            }
            ClampAndRequest();
            break;
        // Only changes the option; it takes effect with the next request.
        case kCheckId: search.friendsOnly = search.friendsOnly != 0 ? 0 : 1; break;
        default: break;
    }
    return 0;
}

int32_t CHartTransListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kTabsId) {
        HartTransSearchState& search = GetHartTransSearch();
        if (!search.MayRequest(platform::TimeGetTime())) {
            // Too soon for a request: the control goes back to the tab last stored, so the tab
            // shown still matches the rows.
            tabs.SetCurSel(search.tab);
        } else {
            // Another tab is another list, so it starts at its first page. RequestList reads the
            // new tab from the control.
            search.page = 0;
            ClampAndRequest();
        }
        return 1;
    }
    // Enter moves from the lower level to the upper level and on to the update button; in the page
    // edit it searches at once.
    if (message == platform::WM_COMMAND && (wParam & kListEditKeyFlag) != 0 && lParam == platform::VK_RETURN) {
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        if (id == kLowerEditId) {
            upperEdit.SetFocus();
            return 1;
        }
        if (id == kUpperEditId) {
            updateButton.SetFocus();
            return 1;
        }
        if (id == kPageEditId) {
            ApplySearch();
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CHartTransListWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) {
        const int32_t row = HitTestRow(x, y);
        // A press outside the filled rows keeps the current selection.
        if (row >= 0) selected_ = row;
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        // The row is found afresh from the point, so opening a candidate does not depend on the
        // selection.
        const int32_t row = HitTestRow(x, y);
        const std::vector<HartTransListEntry>& entries = CHartTransListMng::GetInstance().Entries();
        if (row >= 0 && row < static_cast<int32_t>(entries.size())) {
            const HartTransListEntry& e = entries[static_cast<size_t>(row)];
            OpenHartTransStatusWnd(e.characterId, e.jobClass, e.rate);
        }
    }
    return 1;
}

int32_t CHartTransListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < 0 || key >= 2 * kRows) return CCtrlDialog::GetToolTip(key, request, extra);
    const std::vector<HartTransListEntry>& entries = CHartTransListMng::GetInstance().Entries();
    // Key 13 is row 3 of the second group, so it shows that entry's info; key 3 would show its
    // name.
    const int32_t row = key % kRows;
    if (request == nullptr || row >= static_cast<int32_t>(entries.size())) return 0;
    // The request receives only a pointer, so the text must outlive this call; it stays valid
    // until the next tooltip on the same thread.
    thread_local std::u16string text;
    text = key < kRows ? entries[static_cast<size_t>(row)].name : entries[static_cast<size_t>(row)].info;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

void CHartTransListWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    if (selected_ >= 0) {
        // The box is in window coordinates and the fill takes screen ones, hence the window's
        // corner; row 3 adds another 60 pixels.
        const Rect r = ListMoved(selectBox_, abs.left, abs.top + kRowPitch * selected_);
        vanta::FillRect(r, 1.0f, vanta::CCtrlBase::GetActiveWindow() == this ? 0xC00000FF : 0x800000FF);
    }
    if (vanta::FrameImageSet* edits = vanta::GetFrameImageSet(2)) {
        for (const CNumEdit* e : {&lowerEdit, &upperEdit, &pageEdit}) {
            const Rect r = e->GetAbsRect();
            // The edit's rectangle moved by 2, grown by 2 and 5 pixels shorter.
            vanta::DrawFrameImages(this, r.left, r.top, r.right + 4, r.bottom - 1, *edits, 0xFFFFFFFF, false, 0);
        }
    }
    if (vanta::FrameImageSet* columns = vanta::GetFrameImageSet(1)) {
        for (int32_t c = 0; c < kColumns - 1; ++c) {
            const Rect h = headers[static_cast<size_t>(c)].rect;
            // The height of 220 is eleven row pitches, so the frame encloses the header line and
            // all ten rows.
            vanta::DrawClientFrameImages(this, Rect{h.left - 1, h.top - 1, h.right + 1, h.top + 220}, *columns,
                                         0xFFFFFFFF);
        }
    }
}

// The position is noted before the base class closes the window, and the tab is written to the
// settings for the first opening of a later run.
void CHartTransListWnd::OnClose() {
    HartListPlace().Remember(rect.left, rect.top);
    WriteSettingInt("HartTransListWin", "Tab", GetHartTransSearch().tab);
    SendHartTransListClose();
    CCtrlDialog::OnClose();
}

// ---- openers ----

void ShowHartTransList() {
    CHartTransListWnd& window = CHartTransListWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    window.RequestList(true);
}

void OpenHartTransListWnd(int32_t tab) {
    CHartTransListWnd& window = CHartTransListWnd::Instance();
    LayoutBox base = GetLayoutBox(kListLayout, u"BASE");
    // Falls back to a fixed size when the layout gives no usable one, since the window could not
    // be shown with an empty rectangle.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 554, 330};
    HartListPlaceState& p = HartListPlace();
    p.Read(base.px, base.py);
    if (!p.tabRead) {
        p.tabRead = true;
        // Values from the settings are forced into 0 to 5. If the first opening names a tab
        // itself, the setting is not consulted later either.
        if (tab == kRememberedTab) GetHartTransSearch().tab = std::clamp(ReadSettingInt("HartTransListWin", "Tab", 0), 0, 5);
    }
    if (tab == kRememberedTab) tab = GetHartTransSearch().tab;
    // An open window only shows the new entries; the tab passed in is not applied, so the player's
    // choice stays.
    if (window.IsCreated()) {
        window.Activate();
        window.FillRows();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (window.Create(LookupTextF("%s", "GAME_HARTTRANSLIST_TITLE").c_str(), kListStyle,
                      Rect{p.x, p.y, p.x + base.cx, p.y + base.cy}, desktop, CHartTransListWnd::kWindowId) == 0) {
        return;
    }
    // A position of exactly 0, 0 counts as no position and centres the window.
    if (p.x == 0 && p.y == 0) window.CenterWindow();
    // Has to follow Create, because OnCreate selects tab 0. Storing the result afterwards gives
    // OnMessage the right tab to return to.
    window.tabs.SetCurSel(std::clamp(tab, 0, 5));
    GetHartTransSearch().tab = window.tabs.GetCurSel();
}

void CloseHartTransListWnd() {
    CHartTransListWnd& window = CHartTransListWnd::Instance();
    if (!window.IsCreated()) return;
    // The position is read while the window still exists, before Destroy.
    HartListPlace().Keep(window.rect.left, window.rect.top);
    window.Destroy();
}

bool IsHartTransListWndOpen() { return CHartTransListWnd::Instance().IsCreated(); }

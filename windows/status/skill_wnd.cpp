/*
 * Runs the skill window in two layouts, a grid of icons (style 1) and a list with level buttons
 * (style 2), together with the box that confirms raising or learning a skill. A refresh flows one
 * way: RefreshSkillHeader works out the tabs, SetSkillTabPage picks the page, BuildSkillList fills
 * entries_ for the selected tab, ApplySkillWndStyle and UpdateSkillLayout place the controls, and
 * RefreshSkillRows copies the scrolled part of entries_ into the controls. The window is one
 * static object that outlives being closed, so sizes, position and chosen levels carry over to the
 * next opening. Free functions at the end open, close and refresh it, and RegisterSkillWnd
 * publishes them by name.
 */
#include "windows/status/skill_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "effect/skill_records.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "services/window_wheel.h"
#include "session/game_send.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/status/skill_info_wnd.h"

using vanta::Rect;

namespace {

constexpr uint32_t kSkillWndStyle = 0x12C50000;
constexpr uint32_t kSkillCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kSkillStaticStyle = vanta::kStyleVisible;
constexpr int32_t kSkillPlainId = 16;
constexpr int32_t kSkillPicId = 403;
constexpr int32_t kSkillCaptionIcon = 3317;
constexpr int32_t kSkillSeparatorSprite = 1078;
constexpr int32_t kSkillRowHeight = 36;
// A 36-pixel icon plus a 4-pixel gap; UpdateSkillLayout divides the free width and height by this
// to get columns and rows.
constexpr int32_t kSkillGridPitch = 40;
constexpr int32_t kSkillLayoutIconType = 9;
constexpr int32_t kSkillGridSkin = 189;
constexpr int32_t kSkillListSkin = 193;
constexpr int32_t kSkillShortcutBit = 0x2000;
// Caps only the number shown in the bottom line, where it is also the figure after the count. It
// does not limit how many skills are listed.
constexpr int32_t kSkillMaxCount = 40;
// Handled in OnMessage, with the tab control's id in wParam and the tab's index on the current
// page in lParam.
constexpr int32_t kSkillTabMessage = 0x130C;
constexpr const char* kSkillSection = "SkillWin";
constexpr const char* kSkillListSection = "SkillWinEx";

// The box now open, or null. The constructor sets it and the destructor clears it, and
// ShowSkillConfirm refuses to open a second box while it is set.
CSkillMsgBox* g_skillMsgBox = nullptr;

WindowParamId SkillLayoutId() { return WindowParamDoc::FindWindowId(u"UI_SKILL"); }
// The key goes in as an argument to a fixed "%s", so a percent sign inside a key is not read as a
// format.
std::u16string SkillText(const char* key) { return LookupTextF("%s", key); }

// Digits and a minus sign are plain ASCII, so widening char by char gives valid UTF-16.
std::u16string SkillDecimal(int32_t v) {
    const std::string text = std::to_string(v);
    return std::u16string(text.begin(), text.end());
}

// The first three images go to SetImages, the last two are the focus and disabled images. Callers
// must keep that order.
void SkillButtonImages(vanta::CButton& b, const std::array<int32_t, 5>& images) {
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void SkillStyleStatic(vanta::CStatic& s, uint32_t colour, uint32_t format) {
    if (CdxTexFont* font = vanta::GetTexFont(1)) s.SetFont(font);
    s.textColour = colour;
    s.textFormat = format;
}

// Without a desktop control the screen is taken to be 768 pixels high.
int32_t SkillWndBottom() {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->GetAbsRect().bottom : 768;
}

int32_t SkillWinBottomMargin() {
    int32_t margin = 0;
    GetWindowParamInt(&margin, SkillLayoutId(), u"ETC/CODE[@KEY='winbottomfromscrbottom']");
    return margin;
}

// The own player's skill points (thirds) and job level of a table.
void SkillTablePoints(int32_t table, bool isDem, int32_t* points, int32_t* jobLevel) {
    // Four pools serve the tables: tables 0, 1 and 2 use the pool of their own number, but table 6
    // uses pool 3.
    const std::array<uint16_t, 4>& held = GetOwnPlayerValues().skillPoints;
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    *points = 0;
    *jobLevel = 0;
    switch (table) {
        case 0:
            // For a Dem, table 0 keeps both zeros set above, as do the tables that have no case
            // here.
            if (!isDem) *points = held[0], *jobLevel = base.jobLevel;
            break;
        case 1: *points = held[1], *jobLevel = base.firstTierLevel; break;
        case 2: *points = held[2], *jobLevel = base.secondTierLevel; break;
        case 6: *points = held[3], *jobLevel = base.thirdTierLevel; break;
        default: break;
    }
}

// The base information's job field beside the job holds the joint job while
// one is set; the dual job is a value of the own player of its own.
bool SkillJointJob() { return GetOwnPlayerInfo().base.dualJobId > 0; }
bool SkillDualJob() { return GetOwnPlayerValues().dualJobIndex > 0; }

// A skill of the another-world book, which the player cannot use outside
// the book's state.
bool SkillOutsideBookState(int32_t skillId) {
    constexpr uint32_t kBookStateBit = 0x4000000;
    constexpr int32_t kBookStateWord = 8;
    const CMyPlayerChara* own = OwnPlayerChara();
    // With no own player, or with the state bit set, the skill counts as usable and the book's
    // table is not asked.
    if (own == nullptr || (own->GetStatusWord(kBookStateWord) & kBookStateBit) != 0) return false;
    return CAnotherPageContainer::Instance().HasPairValue(own->GetServerValue(), skillId);
}

}  // namespace

// ---- the confirmation ----

CSkillMsgBox::CSkillMsgBox() { g_skillMsgBox = this; }

CSkillMsgBox::~CSkillMsgBox() {
    // Clears the pointer only if it still means this box, so a late destructor cannot wipe out the
    // record of a newer one.
    if (g_skillMsgBox == this) g_skillMsgBox = nullptr;
}

void CSkillMsgBox::OnOK() {
    // The level is remembered only for a request that went out.
    if (kind == 0 && SendSkillLevelUp(skillId) >= 0) CSkillWnd::Instance().selectedLevels[skillId] = static_cast<int8_t>(level);
    // Learning sets no chosen level here, unlike the raise above.
    if (kind == 1) SendSkillLearn(skillId);
    CMsgBox2::OnOK();
}

CSkillMsgBox* GetSkillMsgBox() { return g_skillMsgBox; }

void ShowSkillConfirm(int32_t kind, int32_t skillId, int32_t level) {
    // Kind 0 raises a known skill and kind 1 learns a new one. Other kinds are dropped, and so is
    // a request made while a box is already open.
    if (g_skillMsgBox != nullptr || kind >= 2 || kind < 0) return;
    // The record supplies the name for the message. The clamp keeps the level within a byte for
    // the lookup, so 300 would be looked up as 255 and not wrap round to 44.
    const SkillEffectRecord* record =
        FindSkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(std::clamp(level, 0, 255)));
    if (record == nullptr) return;
    std::u16string format = SkillText(kind == 0 ? "GAME_SKILL_LV_UP" : "GAME_SKILL_LEARN");
    // A built-in wording stands in when the text table has nothing for the key. It must keep the
    // one %s that takes the skill's name.
    if (format.empty()) format = kind == 0 ? u"%s level up" : u"%s learning";
    const std::u16string text = FillTextArguments(format, {TextArgument::Text(record->name.c_str())}, 255);
    auto* box = new (std::nothrow) CSkillMsgBox;
    if (box == nullptr) return;
    box->kind = kind;
    box->skillId = static_cast<uint16_t>(skillId);
    box->level = static_cast<uint8_t>(level);
    const std::u16string title = SkillText("GAME_CONFIRM");
    if (ShowMsgBox2(box, title.c_str(), text.c_str(), false, kMsgBoxOkCancel, 0, 0, 0, nullptr, kIdOk) == nullptr) return;
    box->createdTick = platform::TimeGetTime();
    box->CenterWindow();
}

void CloseSkillMsgBox() {
    if (g_skillMsgBox != nullptr) CloseMsgBox(g_skillMsgBox);
}

// ---- the window ----

CSkillWnd& CSkillWnd::Instance() {
    // Built on first use and kept until the program ends. Destroying the control does not destroy
    // this object, which is why the remembered sizes and levels survive a close.
    static CSkillWnd window;
    return window;
}

CSkillWnd::~CSkillWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CSkillWnd::CreateGauge() {
    struct GaugePic {
        Rect rect;
        int32_t image;
    };
    // The order matters to ShowSkillPoints, which swaps the images of entries 1, 2 and 3 by index.
    // Entries 0 and 4 keep the image given here.
    const GaugePic pics[5] = {{{9, 23, 69, 35}, 718},
                              {{71, 23, 83, 35}, 1723},
                              {{88, 23, 100, 35}, 1723},
                              {{272, 21, 288, 37}, 1723},
                              {{293, 23, 353, 35}, 719}};
    for (size_t i = 0; i < gauge_.size(); ++i) {
        gauge_[i].Create(vanta::kStyleVisible, pics[i].rect, this, kSkillPicId);
        gauge_[i].SetImage(pics[i].image);
    }
    gaugeNumber_.Create(kSkillStaticStyle, u"0", Rect{305, 21, 331, 37}, this, kSkillPlainId);
    SkillStyleStatic(gaugeNumber_, GetTextColor(82), vanta::kTextCentred);
}

void CSkillWnd::CreateRows() {
    const int32_t w = Width();
    for (int32_t r = 0; r < kSkillWndRows; ++r) {
        SkillListRow& row = rows_[static_cast<size_t>(r)];
        // Rows are 36 pixels high from y 51, so row 1 covers 87 to 123. SetSkillJobMode repeats
        // this arithmetic when it moves the rows, so a change of offsets must be made in both
        // places.
        const int32_t x = 9, y = 51 + kSkillRowHeight * r, right = w - 36, bottom = y + kSkillRowHeight;
        // Three ids in a row per line: increase, decrease, raise. Row 2 gets first + 6, + 7 and +
        // 8, and OnCommand takes them apart again with / 3 and % 3.
        const int32_t base = kSkillWndFirstRowId + 3 * r;
        row.rect = Rect{x, y, right, bottom};
        row.icon.Create(vanta::kStyleVisible, Rect{x, y, x + 36, y + 36}, this, kSkillIconId);
        row.increase.Create(kSkillCtrlStyle, Rect{x + 34, y + 3, x + 48, y + 17}, this, base);
        SkillButtonImages(row.increase, {951, 954, 952, 951, 955});
        row.decrease.Create(kSkillCtrlStyle, Rect{x + 34, y + 18, x + 48, y + 32}, this, base + 1);
        SkillButtonImages(row.decrease, {956, 959, 957, 956, 960});
        row.raise.Create(kSkillCtrlStyle, Rect{right - 78, bottom - 17, right, bottom}, this, base + 2);
        row.levelPic.Create(vanta::kStyleVisible, Rect{x + 100, y + 20, x + 160, y + 32}, this, kSkillPicId);
        row.levelPic.SetImage(720);
        row.name.Create(kSkillStaticStyle, u"00", Rect{x + 48, y, right, y + 12}, this, kSkillPlainId);
        SkillStyleStatic(row.name, GetTextColor(82), 0);
        row.level.Create(kSkillStaticStyle, u"00", Rect{x + 130, y + 17, x + 160, y + 29}, this, kSkillPlainId);
        SkillStyleStatic(row.level, GetTextColor(82), 0);
    }
}

// Creates the child controls for both layouts at once; changing layout later only shows, hides and
// moves them. Automatic focus is held off while the children are made and has to be resumed before
// returning.
int32_t CSkillWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    SetIconImage(kSkillCaptionIcon);
    jobMode = 0;
    currentTable_ = 0;
    const CMyPlayerChara* own = OwnPlayerChara();
    // Worked out once per opening. The later tab, point and placing code reads this flag and does
    // not look at the race again.
    isDem_ = own != nullptr && GetOwnPlayerInfo().base.race == kRaceDem;
    scroll_.Create(vanta::kStyleVisible, style_ == 1 ? Rect{w - 20, 21, w - 5, h - 7} : Rect{w - 20, 51, w - 5, h - 37},
                   this, kSkillWndScrollId);
    scroll_.SetImages(97);
    CreateGauge();
    CreateRows();
    const char* labels[2] = {"GAME_SKILL_TOTALSKILL", "GAME_SKILL_TOTALEXPOINT"};
    const Rect bottomRects[4] = {{8, 0, 74, 12}, {90, 0, 132, 12}, {200, 0, 266, 12}, {292, 0, 334, 12}};
    // Even entries are labels and odd entries their values, so labels[i / 2] gives entry 0 the
    // first label and entry 2 the second. RefreshSkillHeader later writes entries 1 and 3.
    for (size_t i = 0; i < bottom_.size(); ++i) {
        const std::u16string text = i % 2 == 0 ? SkillText(labels[i / 2]) : u"0";
        bottom_[i].Create(kSkillStaticStyle, text.c_str(), bottomRects[i], this, kSkillPlainId);
        SkillStyleStatic(bottom_[i], GetTextColor(17), 0x28);
    }
    tabs.Create(vanta::kStyleVisible, Rect{0, 20, w, 37}, this, kSkillWndTabsId);
    tabs.SetImage(-1);
    tabs.leftOffset = 5;
    tabs.gap = 3;
    pageLeft_.Create(kSkillCtrlStyle, Rect{5, 20, 21, 35}, this, kSkillWndPageLeftId);
    SkillButtonImages(pageLeft_, {1244, 1245, 1244, 1244, 1244});
    pageRight_.Create(kSkillCtrlStyle, Rect{w - 21, 20, w - 5, 35}, this, kSkillWndPageRightId);
    SkillButtonImages(pageRight_, {1246, 1247, 1246, 1246, 1246});
    // Both page buttons start hidden; SetSkillTabPage shows them when there is a page to turn to.
    pageLeft_.ShowWindow(0);
    pageRight_.ShowWindow(0);
    for (CSkillIcon& icon : grid_) {
        // Created without the visible style, so an icon appears only once RefreshSkillRows gives
        // it a skill.
        icon.Create(0, Rect{0, 0, 36, 36}, this, kSkillIconId);
    }
    // The page and page count need sound values before RefreshSkillHeader. That call runs through
    // to placing rows, grid icons and page buttons, so it must also come after all of them are
    // created.
    tabPage_ = 0;
    tabs_.pageCount = 1;
    RefreshSkillHeader();
    tabs.SetCurSel(0);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

int32_t CSkillWnd::TabsOnPage() const { return SkillTabsOnPage(tabs_, tabPage_); }

// Rewrites the bottom line and the set of tabs from the own player's data, then lets
// SetSkillTabPage rebuild the list. The page is kept if it still exists.
void CSkillWnd::RefreshSkillHeader() {
    tabs.tabWidth = 63;
    tabs.tabHeight = 17;
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without an own player the tabs are built from a default input and the bottom texts stay as
    // they were.
    if (own == nullptr) {
        tabs_ = BuildSkillTabs(SkillTabInput{});
        SetSkillTabPage(tabPage_);
        return;
    }
    const LearnedSkillTable& skills = own->GetSkillList();
    int32_t total = 0;
    // The total sums the table's values over all kinds, not just the tab on show. A total of 43 is
    // displayed as 40 of 40.
    for (int32_t count : skills.kindValues) total += count;
    const std::u16string count = FillTextArguments(
        SkillText("GAME_SKILL_SKILLNUM"),
        {TextArgument::Number(std::min(total, kSkillMaxCount)), TextArgument::Number(kSkillMaxCount)});
    bottom_[1].SetText(count.c_str());
    const auto extraPoints = static_cast<int16_t>(GetOwnPlayerValues().skillExtraPoints);
    const std::u16string extra = FillTextArguments(SkillText("GAME_SKILL_EXPOINTNUM"),
                                                   {TextArgument::Number(extraPoints), TextArgument::Number(3)});
    bottom_[3].SetText(extra.c_str());
    const int32_t job = GetOwnPlayerInfo().base.jobId;
    tabs_ = BuildSkillTabs(SkillTabInputOf(job, isDem_, SkillJointJob(), SkillDualJob(), own->GetServerValue() > 0));
    SetSkillTabPage(tabPage_);
}

// Moves to a page of tabs and rebuilds what depends on it: page buttons, tab images, window width
// and list. Any page number may be passed, since it is clamped; with a page count of 0 the result
// is page 0.
void CSkillWnd::SetSkillTabPage(int32_t page) {
    const int32_t clamped = std::clamp(page, 0, std::max(0, tabs_.pageCount - 1));
    // Compared before tabPage_ is overwritten: a real change of page starts at its first tab,
    // while a refresh of the same page keeps the selection.
    if (clamped != tabPage_) tabs.selected = 0;
    tabPage_ = clamped;
    const bool list = style_ == 2;
    // The page buttons belong to the list layout. The left one shows from the second page on, the
    // right one up to the last page but one.
    const bool left = tabs_.pageCount > 1 && list && tabPage_ > 0;
    const bool right = tabs_.pageCount > 1 && list && tabPage_ < tabs_.pageCount - 1;
    pageLeft_.ShowWindow(left ? 1 : 0);
    pageRight_.ShowWindow(right ? 1 : 0);
    const int32_t onPage = TabsOnPage();
    // The tab control keeps at least one tab even when the page has none; the loop below then sets
    // no images.
    tabs.SetTabCount(std::max(1, onPage));
    for (int32_t t = 0; t < onPage; ++t) {
        const int32_t table = tabs_.tables[static_cast<size_t>(tabPage_ * kSkillTabsPerPage + t)];
        vanta::CTabCtrl::Tab tab;
        // The images come in pairs per table, normal then selected: table 0 uses 1735 and 1736,
        // table 6 uses 1747 and 1748.
        vanta::LookupUiSpriteImage(1735 + 2 * table, &tab.normal);
        vanta::LookupUiSpriteImage(1736 + 2 * table, &tab.selected);
        tabs.SetTabImages(t, tab);
    }
    if (list) {
        // In the list layout the width is not the user's choice but follows from the number of
        // tabs and page buttons, so it is worked out again on each change of page. The window is
        // resized only if the width differs.
        const int32_t width = SkillListLayoutWidth(onPage, (left ? 1 : 0) + (right ? 1 : 0));
        if (width != Width()) SetWindowPos(0, 0, 0, width, Height(), vanta::kSizeOnly);
        pageRight_.SetWindowPos(0, Width() - 21, 20, 16, 15, vanta::kMoveOnly | vanta::kSizeOnly);
        // Each visible page button takes 20 pixels from the tab strip. In a window 300 wide with
        // both showing, the strip starts at 20 and is 260 wide.
        const int32_t x = left ? 20 : 0;
        tabs.SetWindowPos(0, x, 20, Width() - x - (right ? 20 : 0), 17, vanta::kPlaceOnly);
    }
    // The page may now hold fewer tabs than before. The selection must be valid before
    // BuildSkillList uses it as an index into the tables.
    if (tabs.selected < 0 || tabs.selected >= onPage) tabs.selected = 0;
    BuildSkillList();
}

// Refills entries_ for the selected tab and redraws everything that depends on it. It takes the
// tab from tabs.selected, so callers set that first.
void CSkillWnd::BuildSkillList() {
    for (CSkillIcon& icon : grid_) icon.SetSkillRecord(nullptr, 0);
    entries_.clear();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) {
        // With no own player the list is empty, but the layout still runs so that old rows and
        // icons are hidden.
        ApplySkillWndStyle();
        return;
    }
    const int32_t sel = tabs.selected;
    // tabs_.tables is one flat array over all pages, so the selected index is counted from the
    // page's first tab. A negative table marks an unused position and falls back to table 0 below.
    const int32_t position = tabPage_ * kSkillTabsPerPage + sel;
    if (sel >= 0 && sel < TabsOnPage() && position < kSkillTableCount && tabs_.tables[static_cast<size_t>(position)] >= 0) {
        currentTable_ = tabs_.tables[static_cast<size_t>(position)];
    } else {
        currentTable_ = 0;
        tabs.selected = 0;
    }
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    SetSkillJobMode(SkillJobMode(base.jobId, SkillJointJob(), SkillDualJob()));
    SkillListInput in;
    in.skills = &own->GetSkillList();
    in.currentTable = currentTable_;
    // The entries depend on the layout, so changing layout needs a rebuild and not just a redraw.
    in.listLayout = style_ == 2;
    in.isDem = isDem_;
    in.jobId = base.jobId;
    in.jobMode = jobMode;
    in.baseLevel = base.level;
    SkillTablePoints(currentTable_, isDem_, &in.points, &in.jobLevel);
    currentPoints_ = in.points;
    ShowSkillPoints(in.points);
    // The chosen levels are handed in from selectedLevels, which is how a player's choice survives
    // this rebuild.
    entries_ = BuildSkillEntries(in, selectedLevels);
    ApplySkillWndStyle();
}

// Takes points in thirds and shows the whole points as a number, with entries 1 and 2 as the pips
// and entry 3 as the light for whole points. 1723 is the lit image, 1724 the unlit one.
void CSkillWnd::ShowSkillPoints(int32_t thirds) {
    const SkillPointGauge g = SkillPointsGauge(thirds);
    gaugeNumber_.SetText(SkillDecimal(g.whole).c_str());
    gauge_[3].SetImage(g.wholeLit ? 1723 : 1724);
    gauge_[1].SetImage(g.pips[0] ? 1723 : 1724);
    gauge_[2].SetImage(g.pips[1] ? 1723 : 1724);
}

void CSkillWnd::ApplySkillWndStyle() {
    const bool list = style_ == 2;
    // The gauge and bottom line show only for tables that have points. PlaceSkillWndControls names
    // the tables the other way round, as 0, 1, 2 and 6, and leaves the layout out of its flag; a
    // new table has to be considered in both.
    const bool points = list && !isDem_ && currentTable_ != 3 && currentTable_ != 4 && currentTable_ != 5 &&
                        currentTable_ != 7 && currentTable_ != 8;
    for (vanta::CPicBox& pic : gauge_) pic.ShowWindow(points ? 1 : 0);
    gaugeNumber_.ShowWindow(points ? 1 : 0);
    for (vanta::CStatic& s : bottom_) s.ShowWindow(points ? 1 : 0);
    for (SkillListRow& row : rows_) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.icon, &row.increase, &row.decrease,
                                                                             &row.raise, &row.levelPic, &row.name,
                                                                             &row.level}) {
            // Rows are only hidden here, not shown. In the list layout RefreshSkillRow decides for
            // each control, since a row may be empty or lack a button. The grid icons below are
            // treated the same way in reverse.
            if (!list) c->ShowWindow(0);
        }
    }
    tabs.ShowWindow(list ? 1 : 0);
    if (!list) {
        pageLeft_.ShowWindow(0);
        pageRight_.ShowWindow(0);
    }
    for (CSkillIcon& icon : grid_) {
        if (list) icon.ShowWindow(0);
    }
    // Comes before UpdateSkillLayout, which reads the pointsVisible_ set here and sets the scroll
    // bar's range.
    PlaceSkillWndControls(Width(), Height());
    const int32_t layout = GetButtonIconIndex(vanta::kStyleIcon9);
    // A negative index means the window has no such caption icon, so there is no skin to change.
    if (layout >= 0) {
        BtnIcon(layout)->Set(kSkillLayoutIconType, BtnIcon(layout)->rect, list ? kSkillListSkin : kSkillGridSkin);
    }
    UpdateSkillLayout();
}

// Places the scroll bar and the bottom line for a window size, and sets pointsVisible_, on which
// the row placing and the row count depend.
void CSkillWnd::PlaceSkillWndControls(int32_t w, int32_t h) {
    const bool list = style_ == 2;
    pointsVisible_ = !isDem_ && (currentTable_ == 0 || currentTable_ == 1 || currentTable_ == 2 || currentTable_ == 6);
    int32_t y = list ? 70 : 21;
    int32_t height = list ? h - 77 : h - 28;
    if (isDem_ || (list && !pointsVisible_)) {
        y = 40;
        height = h - 47;
    }
    // Leaves room for the bottom line. A list 298 high with points has its bar from 70 with a
    // height of 298 - 77 - 24 = 197, ending at 267; without points it starts at 40 and is 251
    // high.
    if (list && pointsVisible_) height -= 24;
    scroll_.SetWindowPos(0, w - 24, y, 16, std::max(16, height), vanta::kPlaceOnly);
    const int32_t xs[4] = {8, 90, 200, 292};
    for (size_t i = 0; i < bottom_.size(); ++i) {
        bottom_[i].SetWindowPos(0, xs[i], h - 17, bottom_[i].Width(), bottom_[i].Height(), vanta::kPlaceOnly);
    }
}

// Stores the mode and moves the rows and the gauge to suit the present width. OnSize calls it with
// the unchanged mode just for the moving.
void CSkillWnd::SetSkillJobMode(int32_t mode) {
    jobMode = mode;
    // The gauge row needs 19 pixels, which puts the first row at 51 + 19 = 70, level with the top
    // of the scroll bar. pointsVisible_ is read as PlaceSkillWndControls last left it.
    const int32_t offset = pointsVisible_ && style_ == 2 ? 19 : 0;
    const int32_t w = Width();
    for (int32_t r = 0; r < kSkillWndRows; ++r) {
        SkillListRow& row = rows_[static_cast<size_t>(r)];
        const int32_t x = 9, y = 51 + offset + kSkillRowHeight * r, right = w - 36, bottom = y + kSkillRowHeight;
        row.rect = Rect{x, y, right, bottom};
        row.icon.SetWindowPos(0, x, y, 36, 36, vanta::kMoveOnly);
        row.increase.SetWindowPos(0, x + 34, y + 3, 14, 14, vanta::kMoveOnly);
        row.decrease.SetWindowPos(0, x + 34, y + 18, 14, 14, vanta::kMoveOnly);
        row.raise.SetWindowPos(0, right - 78, bottom - 17, 78, 17, vanta::kPlaceOnly);
        row.levelPic.SetWindowPos(0, x + 100, y + 20, 60, 12, vanta::kMoveOnly);
        row.name.SetWindowPos(0, x + 48, y, right - x - 48, 12, vanta::kPlaceOnly);
        row.level.SetWindowPos(0, x + 130, y + 17, 30, 12, vanta::kMoveOnly);
    }
    // The gauge row sits between the tabs and the rows.
    gauge_[0].SetWindowPos(0, 9, 23 + offset, 60, 12, vanta::kMoveOnly);
    gauge_[1].SetWindowPos(0, 71, 23 + offset, 12, 12, vanta::kMoveOnly);
    gauge_[2].SetWindowPos(0, 88, 23 + offset, 12, 12, vanta::kMoveOnly);
    // The last two gauge pictures and the number are measured from the right edge, so they follow
    // the width while the first three stay at the left.
    gauge_[3].SetWindowPos(0, w - 68, 21 + offset, 16, 16, vanta::kMoveOnly);
    gauge_[4].SetWindowPos(0, w - 47, 23 + offset, 40, 12, vanta::kPlaceOnly);
    gaugeNumber_.SetWindowPos(0, w - 35, 21 + offset, 26, 16, vanta::kMoveOnly);
}

// Works out how much fits, gives the scroll bar its range and page, and then refreshes the rows.
// The scroll bar counts lines of icons in the grid but single skills in the list.
void CSkillWnd::UpdateSkillLayout() {
    const std::u16string title = SkillText("GAME_SKILL_TITLE");
    SetText(title.c_str());
    const int32_t w = Width(), h = Height();
    if (style_ == 1) {
        int32_t count = 0;
        for (const SkillListEntry& e : entries_) count += e.learnedLevel > 0 ? 1 : 0;
        columns_ = std::max(0, w - 10) / kSkillGridPitch;
        gridRows_ = std::max(0, h - 26) / kSkillGridPitch;
        // The first try gives the icons the full width. If they do not all fit, the columns are
        // counted again with 14 pixels less for the scroll bar. At 170 by 150 there are 4 columns
        // and 3 rows, enough for 12; with 13 skills it becomes 3 columns.
        if (columns_ * gridRows_ < count) columns_ = std::max(0, w - 24) / kSkillGridPitch;
        // Fewer than three columns leaves the caption blank.
        if (columns_ < 3) SetText(u"");
        // Rounds up: 13 skills in 3 columns need (13 + 2) / 3 = 5 lines. The test on columns_
        // prevents a division by zero in a very narrow window.
        const int32_t lines = columns_ > 0 && count > 0 ? (count + columns_ - 1) / columns_ : 0;
        scroll_.SetRange(0, lines);
        scroll_.page = std::max(1, gridRows_);
        // The range may have shrunk, so the position is brought back into it before
        // RefreshSkillRows uses it as the first line.
        scroll_.ClampPos();
        scroll_.UpdateThumb();
        for (int32_t k = 0; k < kSkillWndGridIcons; ++k) {
            const int32_t column = columns_ > 0 ? k % columns_ : 0, row = columns_ > 0 ? k / columns_ : 0;
            grid_[static_cast<size_t>(k)].SetWindowPos(0, 5 + kSkillGridPitch * column, 21 + kSkillGridPitch * row, 36,
                                                       36, vanta::kPlaceOnly);
        }
    } else {
        const int32_t limit = h - (pointsVisible_ ? 29 : 5);
        visibleRows_ = 0;
        // Counts only rows that fit whole above the limit. At height 298 with points the limit is
        // 269 and the shifted rows end at 106, 142, 178, 214 and 250, so five fit and the next,
        // ending at 286, does not.
        for (const SkillListRow& row : rows_) visibleRows_ += row.rect.bottom < limit ? 1 : 0;
        scroll_.SetRange(0, static_cast<int32_t>(entries_.size()));
        scroll_.page = std::max(1, visibleRows_);
        scroll_.ClampPos();
        scroll_.UpdateThumb();
    }
    RefreshSkillRows();
}

void CSkillWnd::RefreshSkillRows() {
    const int32_t start = scroll_.position;
    // Remembers the position drawn. Update and OnMessage compare against it, so a move of the bar
    // causes one refresh and not one per frame.
    lastScrollPos_ = start;
    if (style_ == 1) {
        const int32_t shown = columns_ * gridRows_;
        for (int32_t j = 0; j < kSkillWndGridIcons; ++j) {
            CSkillIcon& icon = grid_[static_cast<size_t>(j)];
            // The position counts lines, so it is multiplied by the columns: with 4 columns
            // scrolled down 2 lines, icon 1 shows entry 9.
            const size_t at = static_cast<size_t>(start * columns_ + j);
            if (j < shown && at < entries_.size() && entries_[at].learnedLevel > 0) {
                icon.SetSkill(entries_[at].skillId, entries_[at].selectedLevel);
                icon.ShowWindow(1);
            } else {
                icon.SetSkillRecord(nullptr, 0);
                icon.ShowWindow(0);
            }
        }
        return;
    }
    for (int32_t r = 0; r < kSkillWndRows; ++r) {
        SkillListRow& row = rows_[static_cast<size_t>(r)];
        const size_t at = static_cast<size_t>(start + r);
        // Rows past the window or past the end of the list get skill id -1, which RefreshSkillRow
        // takes as empty. Otherwise the row holds a copy of the entry, so changes must be made in
        // entries_.
        row.entry = r < visibleRows_ && at < entries_.size() ? entries_[at] : SkillListEntry{-1, 0, 0, 0, 0};
        RefreshSkillRow(row);
    }
}

void CSkillWnd::RefreshSkillRow(SkillListRow& row) {
    const SkillListEntry& e = row.entry;
    // An empty row hides its seven controls and drops the icon's record, so that no earlier skill
    // lingers in it.
    if (e.skillId == -1) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.icon, &row.increase, &row.decrease,
                                                                             &row.raise, &row.levelPic, &row.name,
                                                                             &row.level}) {
            c->ShowWindow(0);
        }
        row.icon.SetSkillRecord(nullptr, 0);
        return;
    }
    // SetSkill hands back the record it found, possibly null. Without one the name text is left
    // alone and the raise button and level choice are hidden.
    const SkillEffectRecord* record = row.icon.SetSkill(e.skillId, e.selectedLevel);
    row.icon.dimmed = SkillOutsideBookState(e.skillId) ? 1 : 0;
    row.icon.ShowWindow(1);
    row.name.ShowWindow(1);
    const bool learned = e.learnedLevel > 0;
    if (record != nullptr) {
        row.name.SetText(record->name.c_str());
        // A learned skill below its top level gets one set of button images; an unlearned or fully
        // raised one gets the other. Whether the button shows and can be pressed comes from the
        // entry.
        if (learned && e.learnedLevel != record->maxLevel) {
            SkillButtonImages(row.raise, {1725, 1728, 1726, 1725, 1729});
        } else {
            SkillButtonImages(row.raise, {1730, 1733, 1731, 1730, 1734});
        }
        row.raise.EnableWindow(e.canRaise ? 1 : 0);
        row.raise.ShowWindow(e.showRaise ? 1 : 0);
    } else {
        row.raise.ShowWindow(0);
    }
    // Choosing a level makes sense only with two or more learned and a record that allows it. The
    // buttons are disabled at the ends: at level 3 of 3 only decrease works, at level 1 only
    // increase.
    const bool choose = e.learnedLevel >= 2 && record != nullptr && SkillLevelSelectable(*record);
    row.increase.ShowWindow(choose ? 1 : 0);
    row.decrease.ShowWindow(choose ? 1 : 0);
    row.increase.EnableWindow(e.selectedLevel != e.learnedLevel ? 1 : 0);
    row.decrease.EnableWindow(e.selectedLevel != 1 ? 1 : 0);
    row.levelPic.ShowWindow(learned ? 1 : 0);
    row.level.ShowWindow(learned ? 1 : 0);
    if (learned) row.level.SetText(SkillDecimal(e.learnedLevel).c_str());
}

// Acts on a row's button: offset 0 raises the chosen level, 1 lowers it, 2 asks to raise or learn
// the skill.
void CSkillWnd::RowCommand(int32_t r, int32_t offset) {
    const int32_t skillId = rows_[static_cast<size_t>(r)].entry.skillId;
    // The row has only a copy, so the entry itself is looked up by skill id. The search runs from
    // the end, so if an id were listed twice the later entry would be changed.
    auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                              [skillId](const SkillListEntry& e) { return e.skillId == skillId; });
    if (skillId == -1 || found == entries_.rend()) return;
    SkillListEntry& e = *found;
    if (offset == 0 || offset == 1) {
        if (offset == 0 && e.selectedLevel < e.learnedLevel) ++e.selectedLevel;
        if (offset == 1 && e.selectedLevel >= 2) --e.selectedLevel;
        // Also stored by skill id, because entries_ is thrown away at the next rebuild.
        selectedLevels[skillId] = e.selectedLevel;
        RefreshSkillRows();
        return;
    }
    // The entry is checked again and not just the button's state. A skill without a level 1 record
    // opens no box.
    if (e.canRaise == 0 || FindSkillEffectRecord(static_cast<int16_t>(skillId), 1) == nullptr) return;
    // A skill not yet learned opens the learning box, a known one the raising box. Nothing is sent
    // until the player confirms, in CSkillMsgBox::OnOK.
    if (e.learnedLevel <= 0) {
        ShowSkillConfirm(1, skillId, 1);
    } else {
        ShowSkillConfirm(0, skillId, e.selectedLevel + 1);
    }
}

int32_t CSkillWnd::OnCommand(int32_t id) {
    if (id == kSkillWndPageLeftId || id == kSkillWndPageRightId) {
        // No range check is needed, as SetSkillTabPage clamps the page.
        SetSkillTabPage(tabPage_ + (id == kSkillWndPageLeftId ? -1 : 1));
        return 1;
    }
    // Undoes the numbering from CreateRows: first + 7 is row 7 / 3 = 2 and offset 7 % 3 = 1, its
    // decrease button.
    if (id >= kSkillWndFirstRowId && id < kSkillWndFirstRowId + 3 * kSkillWndRows) {
        RowCommand((id - kSkillWndFirstRowId) / 3, (id - kSkillWndFirstRowId) % 3);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CSkillWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kSkillTabMessage && static_cast<int32_t>(wParam) == kSkillWndTabsId) {
        const int32_t position = tabPage_ * kSkillTabsPerPage + static_cast<int32_t>(lParam);
        // A tab index outside the page counts as table 0. The position is checked before it is
        // used as an index.
        const int32_t table = lParam >= 0 && lParam < TabsOnPage() && position < kSkillTableCount
                                  ? tabs_.tables[static_cast<size_t>(position)]
                                  : 0;
        // Clicking the tab already shown keeps the list and its scroll position. For another table
        // the bar goes to the top first, as the rebuild draws from its position.
        if (table != currentTable_) {
            scroll_.SetPos(0);
            BuildSkillList();
        }
        return 1;
    }
    if (message == vanta::kWmVScroll) {
        if (scroll_.position != lastScrollPos_) RefreshSkillRows();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Each frame: the wheel scrolls the list while the window is active and the
// pointer is over it, and rows follow the scroll bar however it moved.
int32_t CSkillWnd::Update() {
    if (IsVisible()) {
        const int32_t notches = WheelNotchesOver(*this);
        // The sign is turned round, so positive notches move towards the start of the list.
        if (notches != 0) scroll_.Scroll(-notches);
        if (scroll_.position != lastScrollPos_) RefreshSkillRows();
    }
    return CCtrlDialog::Update();
}

// The wheel message goes to the control with the focus wherever the pointer
// is; the frame's update scrolls, so the message is only taken here.
int32_t CSkillWnd::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

int32_t CSkillWnd::OnButtonIcon(int32_t type) {
    if (type != kSkillLayoutIconType) return CCtrlDialog::OnButtonIcon(type);
    ToggleSkillWndStyle();
    return 1;
}

void CSkillWnd::ToggleSkillWndStyle() {
    Rect r{};
    GetRect(&r);
    // The right edge stays in place when the layout changes: with the edge at 800 and a new width
    // of 300, the window starts at 500.
    const int32_t right = r.right;
    if (style_ == 1) {
        // The size of the layout being left is kept, so switching back restores it.
        gridCx = Width();
        gridCy = Height();
        style_ = 2;
        const int32_t onPage = TabsOnPage();
        // Counts the page buttons the list layout will have. They are hidden in the grid, so their
        // visibility cannot be used here as it is in OnSizing.
        const int32_t buttons = tabs_.pageCount > 1 ? (tabPage_ > 0) + (tabPage_ < tabs_.pageCount - 1) : 0;
        const int32_t width = SkillListLayoutWidth(onPage, buttons);
        // OnSize lays out by style_, so style_ is switched before this resize. A list height never
        // set keeps the present height.
        SetWindowPos(0, right - width, r.top, width, listCy > 0 ? listCy : Height(), vanta::kPlaceOnly);
        SetSkillTabPage(tabPage_);
    } else {
        pageLeft_.ShowWindow(0);
        pageRight_.ShowWindow(0);
        listCx = Width();
        listCy = Height();
        style_ = 1;
        const int32_t width = gridCx > 0 ? gridCx : Width();
        SetWindowPos(0, right - width, r.top, width, gridCy > 0 ? gridCy : Height(), vanta::kPlaceOnly);
    }
    // Lines of icons and single skills are different units, so the old position means nothing in
    // the new layout. It is reset before the rebuild draws from it.
    scroll_.SetPos(0);
    BuildSkillList();
}

void CSkillWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive while the window is still being created; the controls are left
    // alone until the tabs exist.
    if (!IsCreated() || !tabs.IsCreated()) return;
    // Goes first because it sets pointsVisible_, which both calls below read. UpdateSkillLayout
    // goes last, since it counts the rows by the rectangles SetSkillJobMode has just set.
    PlaceSkillWndControls(Width(), Height());
    SetSkillJobMode(jobMode);
    UpdateSkillLayout();
}

void CSkillWnd::OnSizing(int32_t* width, int32_t* height) {
    // The grid may be resized both ways within limits: 286 wide gives (286 - 10) / 40 = 6 columns,
    // 110 wide gives 2.
    if (style_ == 1) {
        *width = std::clamp(*width, 110, 286);
        *height = std::clamp(*height, 110, 275);
        return;
    }
    // In the list layout only the height is free, from 203 to 298. The width is forced to what the
    // tabs and visible page buttons need.
    const int32_t buttons = (pageLeft_.IsVisible() ? 1 : 0) + (pageRight_.IsVisible() ? 1 : 0);
    *width = SkillListLayoutWidth(TabsOnPage(), buttons);
    *height = std::clamp(*height, 203, 298);
}

void CSkillWnd::Draw() {
    // The base draws first, so the bands lie on top of it.
    CCtrlDialog::Draw();
    if (style_ != 2) return;
    const Rect abs = GetAbsRect();
    vanta::ImageRecord band{};
    if (!vanta::LookupUiSpriteImage(kSkillSeparatorSprite, &band)) return;
    // Thin bands: under the tabs, and around the gauge row and the bottom
    // line while the points show.
    if (pointsVisible_) {
        vanta::DrawImageStretched(band, abs.left + 4, abs.top + 57, abs.right - 4, abs.top + 59, 1.0f, 0xFFFFFFFF);
        vanta::DrawImageStretched(band, abs.left + 4, abs.bottom - 24, abs.right - 4, abs.bottom - 22, 1.0f, 0xFFFFFFFF);
    }
    vanta::DrawImageStretched(band, abs.left + 2, abs.top + 37, abs.right - 2, abs.top + 39, 1.0f, 0xFFFFFFFF);
}

void CSkillWnd::OnClose() {
    // Only the current layout's size is read from the window; the other keeps what was stored when
    // it was last left. Size and position are taken before the base class handles the close.
    savedStyle = style_;
    if (style_ == 1) {
        gridCx = Width();
        gridCy = Height();
    } else {
        listCx = Width();
        listCy = Height();
    }
    Rect r{};
    GetRect(&r);
    px = r.left;
    py = r.top;
    WriteSettingInt(kSkillSection, "cx", gridCx);
    WriteSettingInt(kSkillSection, "cy", gridCy);
    WriteSettingInt(kSkillSection, "px", px);
    WriteSettingInt(kSkillSection, "py", py);
    WriteSettingInt(kSkillSection, "Style", savedStyle);
    WriteSettingInt(kSkillListSection, "cx", listCx);
    WriteSettingInt(kSkillListSection, "cy", listCy);
    jobMode = 0;
    CCtrlDialog::OnClose();
}

// Drops the records from the icons of both layouts, hidden ones too. entries_ is untouched, so the
// next RefreshSkillRows sets the skills again by id.
void CSkillWnd::ForgetIconRecords() {
    for (CSkillIcon& icon : grid_) icon.SetSkillRecord(nullptr, 0);
    for (SkillListRow& row : rows_) row.icon.SetSkillRecord(nullptr, 0);
}

void CSkillWnd::RefreshIconStates() {
    for (CSkillIcon& icon : grid_) {
        if (icon.IsVisible()) icon.Refresh();
    }
    for (SkillListRow& row : rows_) {
        if (row.icon.IsVisible()) row.icon.Refresh();
    }
}

// Selects the tab that shows a table, turning the page if needed. A table that has no tab leaves
// the selection as it is.
void CSkillWnd::SelectSkillTable(int32_t table) {
    for (int32_t position = 0; position < tabs_.count; ++position) {
        if (tabs_.tables[static_cast<size_t>(position)] != table) continue;
        // The page turns before the tab is selected, because SetSkillTabPage resets the selection
        // to the first tab on a change of page. The list is then rebuilt for the right tab.
        if (position / kSkillTabsPerPage != tabPage_) SetSkillTabPage(position / kSkillTabsPerPage);
        tabs.selected = position % kSkillTabsPerPage;
        BuildSkillList();
        return;
    }
}

// ---- free operations ----

void OpenSkillWnd() {
    CSkillWnd& window = CSkillWnd::Instance();
    // An open window is only brought forward; nothing is reloaded.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const LayoutBox base1 = GetLayoutBox(SkillLayoutId(), u"BASE1");
    const LayoutBox base2 = GetLayoutBox(SkillLayoutId(), u"BASE2");
    const int32_t bottom = SkillWndBottom() - SkillWinBottomMargin();
    Rect rect{0, 0, base1.cx, base1.cy + 16};
    window.savedStyle = ReadSettingInt(kSkillSection, "Style", 2);
    if (window.savedStyle == 2) rect = Rect{0, 0, base2.cx, base2.cy};
    // -1 means not yet read. The settings are read once, and later openings use the values kept in
    // the object, which OnClose updates.
    if (window.px == -1) {
        window.px = ReadSettingInt(kSkillSection, "px", base1.px);
        window.py = ReadSettingInt(kSkillSection, "py", bottom);
    }
    if (window.gridCy == -1) {
        window.gridCx = ReadSettingInt(kSkillSection, "cx", base1.cx);
        window.gridCy = ReadSettingInt(kSkillSection, "cy", base1.cy);
    }
    if (window.listCx == -1) {
        window.listCx = ReadSettingInt(kSkillListSection, "cx", base2.cx);
        window.listCy = ReadSettingInt(kSkillListSection, "cy", base2.cy);
    }
    if (window.savedStyle == 1) {
        if (window.gridCx > 0) rect.right = window.gridCx;
        if (window.gridCy > 0) rect.bottom = window.gridCy;
    } else if (window.listCy > 0) {
        rect.bottom = window.listCy;
    }
    const int32_t y = window.py;
    const std::u16string title = SkillText("GAME_SKILL_TITLE");
    // Must precede Create, because OnCreate and the layout it triggers read the style. Any saved
    // value other than 1 opens the list.
    window.SetStyleForOpen(window.savedStyle == 1 ? 1 : 2);
    window.Create(title.c_str(), kSkillWndStyle, Rect{window.px, y, window.px + rect.right, y + rect.bottom},
                  vanta::CCtrlBase::GetDesktop(), kSkillWndId);
    window.BuildSkillList();
}

void CloseSkillWnd() {
    if (CSkillWnd::Instance().IsCreated()) CSkillWnd::Instance().Destroy();
}

bool IsSkillWndOpen() { return CSkillWnd::Instance().IsCreated(); }

void ToggleSkillWnd() {
    if (IsSkillWndOpen()) {
        CloseSkillWnd();
    } else {
        OpenSkillWnd();
    }
}

void SetSkillWndPos(int32_t x, int32_t y) {
    CSkillWnd& window = CSkillWnd::Instance();
    // A negative coordinate leaves the remembered one unchanged. On a closed window the new
    // position takes effect at the next opening.
    if (x >= 0) window.px = x;
    if (y >= 0) window.py = y;
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void ResetSkillWndPos() {
    CSkillWnd& window = CSkillWnd::Instance();
    // The same defaults OpenSkillWnd uses when no position is saved.
    window.px = GetLayoutBox(SkillLayoutId(), u"BASE1").px;
    window.py = SkillWndBottom() - SkillWinBottomMargin();
    if (window.IsCreated()) window.SetWindowPos(0, window.px, window.py, 0, 0, vanta::kMoveOnly);
}

void SaveSkillWndVisible() { WriteSettingInt(kSkillSection, "visible", IsSkillWndOpen() ? 1 : 0); }

void TrackSkillWndLevels(int32_t table) {
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    CSkillWnd& window = CSkillWnd::Instance();
    // Works with the window closed as well, since both level maps belong to the lasting window
    // object.
    TrackLearnedSkillLevels(own->GetSkillList(), table, window.knownLevels, window.selectedLevels);
}

void RefreshSkillIconStates() {
    if (IsSkillWndOpen()) CSkillWnd::Instance().RefreshIconStates();
    // Done whether or not the skill window is open.
    RefreshSkillInfoIcon();
}

void RefreshSkillWndAndShortcuts() {
    CSkillWnd& window = CSkillWnd::Instance();
    if (window.IsCreated()) {
        window.RefreshSkillHeader();
        window.BuildSkillList();
        window.SelectSkillTable(window.CurrentTable());
        ActivateDesktop();
    }
    // Outside the test above, so shortcut icons are refreshed even while the window is closed.
    RefreshShortcutIcons(kSkillShortcutBit);
}

void ForgetSkillWndIconRecords() {
    if (IsSkillWndOpen()) CSkillWnd::Instance().ForgetIconRecords();
}

void RegisterSkillWnd() {
    GameWindowEntry entry;
    entry.name = "SkillWnd";
    entry.close = CloseSkillWnd;
    entry.isOpen = IsSkillWndOpen;
    // Neither the window nor its box stops the player's other actions while open.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    GameWindowEntry box;
    box.name = "SkillMsgBox";
    box.close = CloseSkillMsgBox;
    box.isOpen = [] { return GetSkillMsgBox() != nullptr; };
    box.blocksActions = [] { return false; };
    box.closeOrder = 100;
    RegisterGameWindow(std::move(box));
    RegisterWindowAction("OpenSkillWnd", OpenSkillWnd);
    RegisterWindowAction("ToggleSkillWnd", ToggleSkillWnd);
    RegisterWindowAction("CloseSkillWnd", CloseSkillWnd);
    RegisterWindowAction("RefreshSkillWnd", RefreshSkillWndAndShortcuts);
    RegisterWindowAction("RefreshSkillIconStates", RefreshSkillIconStates);
    RegisterWindowAction("ResetSkillWndPosition", ResetSkillWndPos);
    RegisterWindowAction("SaveSkillWndVisible", SaveSkillWndVisible);
    // Any words typed after the command are ignored.
    RegisterSlashAction(u"/ui_skill", [](const std::vector<std::u16string>&) { ToggleSkillWnd(); });
}

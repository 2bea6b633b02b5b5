/*
 * Runs the daily dungeon choice from the server's offer to the entry request. OpenDailyDungeonWnd
 * stores the offer before it creates the list window, because OnCreate lays out its rows from that
 * store. Choosing a row and pressing OK opens the admission window, which counts down and then
 * sends the chosen id; closing the list without a choice sends `kDailyDungeonNone`. Both windows
 * advance their clocks from Draw, so a Tick may destroy the window in the middle of drawing. The
 * window objects are static, and OnCreate has to reset what the last opening left.
 */
#include "windows/war/daily_dungeon.h"

#include <algorithm>
#include <utility>

#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/util/time_split.h"
#include "data/item_container.h"
#include "data/daily_tables.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/social/browser_window.h"
#include "windows/war/war_layout.h"
#include "windows/war/war_window_entries.h"

using vanta::Rect;

namespace daily_dungeon {
namespace {

constexpr const char16_t* kDungeonLayout = u"UI_DAILYDUNGEON_WND";
constexpr const char16_t* kAdmissionLayout = u"UI_DAILYDUNGEONADMISSION_WND";
constexpr uint32_t kDungeonStyle = 0x12C80000;  // visible, caption, close icon, help icon
constexpr uint32_t kAdmissionStyle = 0x10000000;
constexpr uint32_t kDungeonLabel = 0xFF5A280F;
constexpr uint32_t kDungeonText = 0xFF86411F;
constexpr uint32_t kDungeonNote = 0xFFFF0033;
constexpr uint32_t kDungeonSelection = 0x7F0000FF;
// Taken off the offer's remaining time, so the list counts down to one hour before the offer ends.
constexpr int32_t kDungeonHourSeconds = 3600;
constexpr int32_t kDungeonIconStep = 36;
constexpr int32_t kDungeonIconId = 5402;
constexpr int32_t kDungeonIconSkin = 1082;
constexpr int32_t kDungeonSeparator = 1078;
constexpr int32_t kDungeonSeparatorMaxHeight = 2;
constexpr int32_t kDungeonHelpImage = 209;
constexpr uint8_t kDungeonDemRace = 3;
constexpr int32_t kDungeonLogChars = 127;
constexpr int32_t kDungeonCloseOrder = 337;

// Built on first use and shared by every opening, under the name its settings are kept by.
WindowPlacement& DungeonPlace() {
    static WindowPlacement place("DailyDungeonWin");
    return place;
}

Rect DungeonBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kDungeonLayout, part, 0, dy); }

int32_t DungeonCode(const char16_t* part, const char16_t* key, int32_t fallback) {
    return pp_ui::PartCode(kDungeonLayout, part, key, fallback);
}

// The leading decimal number of a text (0 without one).
int32_t DungeonTextInt(const std::u16string& text) {
    // Reads digits up to the first other character, so "640px" gives 640 and "-5" gives 0. Reading
    // stops once the value is above 100000, which keeps the result at 1000009 or less and within
    // 32 bits.
    int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9' || value > 100000) break;
        value = value * 10 + (c - u'0');
    }
    return static_cast<int32_t>(value);
}

bool IsDemRace() { return GetOwnPlayerInfo().base.race == kDungeonDemRace; }

bool DailyFlag() { return GetOwnPlayerValues().dailyDungeonFlag; }

void DungeonLabel(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, uint32_t colour, const std::u16string& text) {
    pp_ui::MakeStatic(s, owner, r, 0, colour, text, kDailyDungeonId);
}

// Moves each edge outward by the given amount, so width and height grow by twice that.
Rect Grown(const Rect& r, int32_t by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Turns a list row into the offered dungeon id. It gives -1 for a row outside the offer, so
// callers can pass an unchecked row and handle the missing entry instead.
int32_t OfferedId(int32_t row) {
    const DailyDungeonOffer& offer = GetDailyDungeonOffer();
    return row >= 0 && row < offer.count ? offer.ids[static_cast<size_t>(row)] : -1;
}

// Puts the known items side by side from the left, so a skipped id leaves no gap: ids 0, 501, 502
// fill icons 0 and 1 if both items are known. Icons past the last item are not touched, so the
// caller must clear the row first. `ids` must hold `count` values.
void FillIconRow(CItemIcon* icons, size_t count, const int32_t* ids) {
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        if (ids[i] <= 0) continue;
        const ItemMasterRecord* item = pp_ui::KnownItem(ids[i]);
        if (item == nullptr) continue;
        icons[next++].SetItem(-1, item, 0);
    }
}

}  // namespace
}  // namespace daily_dungeon

using namespace daily_dungeon;

DailyDungeonOffer& GetDailyDungeonOffer() {
    static DailyDungeonOffer offer;
    return offer;
}

void ResetDailyDungeonOffer() {
    DailyDungeonOffer& offer = GetDailyDungeonOffer();
    offer.ids = {};
    offer.count = 0;
    offer.seconds = 0;
}

// Searches the table row by row and returns null for an unknown id. The pointer refers to the
// container's own row, and the callers here use it at once without keeping it.
const DailyDungeonRecord* FindDailyDungeonEntry(int32_t id) {
    for (const DailyDungeonRecord& row : CDailyDgnContainer::Instance().Rows()) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Whole seconds until one hour before the offer ends; zero or less means the time is up. An offer
// of 7200 seconds, looked at 60 seconds after opening, gives 7200 - 60 - 3600 = 3540. The unsigned
// subtraction stays right when the millisecond clock wraps between the two readings.
int32_t DailyDungeonSecondsLeft(int32_t offerSeconds, uint32_t openMs, uint32_t nowMs) {
    return offerSeconds - static_cast<int32_t>((nowMs - openMs) / 1000) - kDungeonHourSeconds;
}

// Shows hours and minutes while either is above zero: 3540 seconds gives 0 and 59. The last 59
// seconds use a fixed text without numbers, and no time left gives an empty string.
std::u16string DailyDungeonTimeText(int32_t secondsLeft) {
    if (secondsLeft <= 0) return {};
    TimeSplit split{};
    SplitSeconds(&split, static_cast<uint32_t>(secondsLeft));
    if (split.hours != 0 || split.minutes != 0) {
        return FillTextArguments(LookupTextF("GAME_DAILYDUNGEONWND_TIME"),
                                 {TextArgument::Number(split.hours), TextArgument::Number(split.minutes)});
    }
    return LookupTextF("GAME_DAILYDUNGEONWND_TIME_ONLY");
}

// ---- the list window ----------------------------------------------------------

CDailyDungeonWnd& CDailyDungeonWnd::Instance() {
    static CDailyDungeonWnd window;
    return window;
}

// Lays the window out for the current offer, so the offer must already be stored. Everything below
// the category rows is placed with `extra`, and the rest of the state is reset before
// RefreshDetails fills in the first row's rewards.
int32_t CDailyDungeonWnd::OnCreate() {
    const DailyDungeonOffer& offer = GetDailyDungeonOffer();
    const int32_t step = DungeonCode(u"BASE", u"addy", 16);
    // The layout already has room for one row, so only the further ones add height. Three rows at
    // a step of 16 give 32, and an empty offer gives 0.
    const int32_t extra = (std::max(offer.count, 1) - 1) * step;
    dem_ = IsDemRace() ? 1 : 0;
    vanta::SuspendAutoFocus();
    DungeonLabel(labels_[0], this, DungeonBox(u"STC_CATEGORY"), kDungeonLabel, pp_ui::Text("GAME_DAILYDUNGEONWND_CATEGORY"));
    // Limited by the number of label controls too, since the offer could hold more ids than that.
    for (int32_t r = 0; r < offer.count && r < static_cast<int32_t>(categories_.size()); ++r) {
        const Rect box = DungeonBox(u"STC_LIST", r * step);
        const DailyDungeonRecord* entry = FindDailyDungeonEntry(OfferedId(r));
        vanta::CStatic& category = categories_[static_cast<size_t>(r)];
        // An id missing from the table still gets its row, with an empty text, so that row numbers
        // keep matching the offer.
        DungeonLabel(category, this, box, pp_ui::kWhite, entry ? entry->texts[0] : std::u16string());
        category.SetMargins(2, 0);  // one text line high
        category.mode = 3;
        pp_ui::AddTip(this, box, kDailyDungeonTipFirst + r);
    }
    time_ = DungeonBox(u"STC_TIME", extra);
    DungeonLabel(labels_[1], this, DungeonBox(u"STC_REWARD_TAG", extra), kDungeonLabel,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_TAG"));
    DungeonLabel(labels_[2], this, DungeonBox(u"STC_REWARD", extra), kDungeonLabel,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_0"));
    DungeonLabel(rewardInfo_, this, DungeonBox(u"STC_REWARD_INFO", extra), kDungeonText, u"");
    DungeonLabel(notes_[0], this, DungeonBox(u"STC_COMENT_0", extra + 4), kDungeonNote,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_INFO_0"));
    DungeonLabel(labels_[3], this, DungeonBox(u"STC_ITEM", extra), kDungeonText, pp_ui::Text("GAME_DAILYDUNGEONWND_ITEM_0"));
    // Both icon rows start from this one box. Icon 2 lies 72 to the right of it, and the second
    // row lies `itemStep` lower.
    const Rect icon = DungeonBox(u"ICON_ITEM", extra);
    for (size_t i = 0; i < firstRow_.size(); ++i) {
        firstRow_[i].Create(vanta::kStyleVisible, MovedRect(icon, kDungeonIconStep * static_cast<int32_t>(i), 0), this,
                            kDungeonIconId);
        firstRow_[i].SetSkin(kDungeonIconSkin);
        firstRow_[i].SetDragEnabled(0);
    }
    const int32_t rewardStep = DungeonCode(u"STC_REWARD", u"addy", 60);
    // The layout describes only the first reward heading; the second one is the same box moved
    // down by `rewardStep`.
    const Rect secondReward = DungeonBox(u"STC_REWARD", extra + rewardStep);
    DungeonLabel(labels_[4], this, secondReward, kDungeonLabel, pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_1"));
    const Rect note1 = DungeonBox(u"STC_COMENT_1", extra);
    // Left and right come from the note's own part, but top and bottom follow the second heading,
    // so the note stays on its line when `rewardStep` changes.
    DungeonLabel(notes_[1], this, Rect{note1.left, secondReward.top + 4, note1.right, secondReward.bottom + 4}, kDungeonNote,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_INFO_1"));
    // This note applies only while the daily flag is set. The same flag picks between the two info
    // texts below.
    notes_[1].ShowWindow(DailyFlag() ? 1 : 0);
    const int32_t itemStep = DungeonCode(u"STC_ITEM", u"addy", 60);
    DungeonLabel(labels_[5], this, DungeonBox(u"STC_ITEM", extra + itemStep), kDungeonText,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_ITEM_1"));
    for (size_t i = 0; i < secondRow_.size(); ++i) {
        secondRow_[i].Create(vanta::kStyleVisible, MovedRect(icon, kDungeonIconStep * static_cast<int32_t>(i), itemStep), this,
                             kDungeonIconId);
        secondRow_[i].SetSkin(kDungeonIconSkin);
        secondRow_[i].SetDragEnabled(0);
    }
    DungeonLabel(notes_[2], this, DungeonBox(u"STC_COMENT_2", extra + 4), kDungeonNote,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_REWARD_INFO_2"));
    DungeonLabel(labels_[6], this, DungeonBox(u"STC_GETINFO_TAG", extra), kDungeonLabel,
                 pp_ui::Text("GAME_DAILYDUNGEONWND_GETINFO_TAG"));
    DungeonLabel(info_, this, DungeonBox(u"STC_GETINFO", extra), kDungeonText,
                 LookupTextF("GAME_DAILYDUNGEONWND_GETINFO_%d", DailyFlag() ? 1 : 0));
    pp_ui::MakeButton(start_, this, DungeonBox(u"BTN_START", extra), kIdOk, {3436, 3439, 3437, 3438, 3440});
    DungeonLabel(warning_, this, DungeonBox(u"STC_WARNING", extra), kDungeonNote,
                 pp_ui::Text(dem_ ? "GAME_DAILYDUNGEONWND_WARNING_1" : "GAME_DAILYDUNGEONWND_WARNING_0"));
    warning_.mode = 5;
    vanta::ResumeAutoFocus();
    // A negative index means the caption has no such icon, and then there is nothing to set up.
    if (const int32_t index = GetButtonIconIndex(vanta::kStyleHelpIcon2); index >= 0) {
        vanta::CtrlButtonIcon* help = BtnIcon(index);
        // The icon gets its own type, which is how OnButtonIcon tells it from the standard caption
        // icons.
        help->Set(kDailyDungeonHelpIcon, help->rect, kDungeonHelpImage);
        pp_ui::AddTip(this, help->rect, kDailyDungeonHelpTip);
    }
    Rect base{};
    GetWindowRect(&base);
    int32_t sepWidth = 0, sepHeight = 2;
    pp_ui::SpriteSize(kDungeonSeparator, &sepWidth, &sepHeight);
    const Rect startRect = DungeonBox(u"BTN_START", extra);
    // A line above the start button, however tall the picture is.
    separator_ = Rect{1, startRect.top - 10, (base.right - base.left) - 2,
                      startRect.top - 10 + std::min(sepHeight, kDungeonSeparatorMaxHeight)};
    // The starting point for Tick. The offer's seconds are counted from the creation of the
    // window.
    openMs_ = platform::TimeGetTime();
    // Left at 1 by an earlier start, this would block OnOK and keep OnClose from sending its
    // answer.
    started_ = 0;
    selection_ = 0;
    RefreshDetails();
    return CCtrlDialog::OnCreate();
}

// Shows the rewards of the selected row. Icons and text are cleared first, because FillIconRow
// writes only the items it finds and an unknown entry ends the method early; otherwise the
// previous row's rewards would remain.
void CDailyDungeonWnd::RefreshDetails() {
    for (CItemIcon& icon : firstRow_) icon.SetItem(-1, nullptr, 0);
    for (CItemIcon& icon : secondRow_) icon.SetItem(-1, nullptr, 0);
    rewardInfo_.SetText(u"");
    const DailyDungeonRecord* entry = FindDailyDungeonEntry(OfferedId(selection_));
    if (entry == nullptr) return;
    FillIconRow(firstRow_.data(), firstRow_.size(), entry->values);
    // The entry keeps both rows in one array, with the second row's ids directly after the
    // first's.
    FillIconRow(secondRow_.data(), secondRow_.size(), entry->values + firstRow_.size());
    rewardInfo_.SetText((dem_ ? entry->texts[2] : entry->texts[1]).c_str());
}

// Ignores rows outside the offer and the row already selected, so a repeated click does not
// rebuild the icons.
void CDailyDungeonWnd::SelectRow(int32_t row) {
    if (row < 0 || row >= GetDailyDungeonOffer().count || row == selection_) return;
    selection_ = row;
    RefreshDetails();
}

// Selects the category under a left press. It returns 1 for every mouse message, whether or not a
// row was hit.
int32_t CDailyDungeonWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != platform::WM_LBUTTONDOWN) return 1;
    // The point is local to the window, like the statics' rectangles.
    for (int32_t r = 0; r < GetDailyDungeonOffer().count && r < static_cast<int32_t>(categories_.size()); ++r) {
        const vanta::CStatic& category = categories_[static_cast<size_t>(r)];
        if (!category.IsCreated()) continue;
        if (category.rect.Contains(vanta::Point{x, y})) {
            SelectRow(r);
            break;
        }
    }
    return 1;
}

// Closes the window when the time is up. The text is cleared beforehand and `started_` is still 0
// when nothing was chosen, so OnClose then tells the server that no dungeon was taken.
void CDailyDungeonWnd::Tick(uint32_t nowMs) {
    const int32_t left = DailyDungeonSecondsLeft(GetDailyDungeonOffer().seconds, openMs_, nowMs);
    if (left <= 0) {
        timeText_.clear();
        CloseDailyDungeonWnd();
        return;
    }
    timeText_ = DailyDungeonTimeText(left);
    start_.EnableWindow(1);
}

// Draws the frame and selection, then runs the clock, and prints the remaining time last. The
// countdown therefore moves only while the window is being drawn.
void CDailyDungeonWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const DailyDungeonOffer& offer = GetDailyDungeonOffer();
    const int32_t rows = std::min<int32_t>(offer.count, static_cast<int32_t>(categories_.size()));
    if (rows > 0) {
        const Rect first = categories_[0].rect, last = categories_[static_cast<size_t>(rows - 1)].rect;
        // One frame surrounds all rows from the first top to the last bottom. For a single row
        // {10, 20, 110, 36}, growing by 2 and moving by 2 gives {10, 20, 114, 40}.
        pp_ui::DrawFrame(*this, MovedRect(Grown(Rect{first.left, first.top, first.right, last.bottom}, 2), 2, 2), 2);
    }
    if (selection_ >= 0 && selection_ < rows) {
        const Rect abs = GetAbsRect();
        // DrawBevelRect gets no window to work from, so the window's absolute position is added
        // here. The frame above is passed in window coordinates.
        const Rect s = MovedRect(Grown(categories_[static_cast<size_t>(selection_)].rect, 1), 3 + abs.left, 3 + abs.top);
        vanta::DrawBevelRect(s, 1.0f, kDungeonSelection, kDungeonSelection, kDungeonSelection, 0);
    }
    pp_ui::DrawSprite(*this, kDungeonSeparator, separator_);
    Tick(platform::TimeGetTime());
    // Tick may just have destroyed the window, so its state is tested again before drawing goes
    // on.
    if (!IsCreated() || timeText_.empty()) return;
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const Rect abs = GetAbsRect();
        Rect r = MovedRect(time_, abs.left, abs.top);
        font->DrawTextRect(&r, 1.0f, kDungeonText, timeText_.c_str(), 0);
    }
}

// `started_` is set before the base class handles OK, because OnClose reads it and would otherwise
// send `kDailyDungeonNone` for a dungeon that was chosen. It also makes a second OK do nothing.
void CDailyDungeonWnd::OnOK() {
    if (selection_ < 0 || started_ != 0) return;
    started_ = 1;
    OpenDailyDungeonAdmissionWnd(OfferedId(selection_));
    CCtrlDialog::OnOK();
}

void CDailyDungeonWnd::OnClose() {
    if (started_ == 0) SendDailyDungeonEnter(kDailyDungeonNone);
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// The help icon works as a switch: it closes the browser if that already shows the help address,
// and otherwise opens the address there. The size comes from text entries, hence the conversion to
// numbers.
int32_t CDailyDungeonWnd::OnButtonIcon(int32_t type) {
    if (type != kDailyDungeonHelpIcon) return CCtrlDialog::OnButtonIcon(type);
    const std::u16string address = pp_ui::Text("GAME_OPEN_DAILYDUNGEON_GAMEHELP_JPN");
    CBrowserWnd* browser = GetBrowserWnd();
    if (IsBrowserWindowOpen() && browser != nullptr && browser->GetUrl() == address) {
        CloseBrowserWindow();
    } else {
        OpenBrowserWindow(pp_ui::Text("GAME_HELP_TITLE"), address, DungeonTextInt(pp_ui::Text("GAME_HELP_WIDTH")),
                          DungeonTextInt(pp_ui::Text("GAME_HELP_HEIGHT")), -1, -1, 0);
    }
    return 1;
}

// Answers for the help icon and for five category rows; row 2, for example, has the key
// `kDailyDungeonTipFirst + 2`. A row's tip is its name, an empty line and its description. A row
// without a table entry gets no tip.
int32_t CDailyDungeonWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kDailyDungeonHelpTip) {
        tip_ = pp_ui::Text("GAME_STATUSICONWND_HELP");
        return pp_ui::AnswerTip(request, tip_) ? 1 : 0;
    }
    if (key < kDailyDungeonTipFirst || key >= kDailyDungeonTipFirst + 5) return CCtrlDialog::GetToolTip(key, request, extra);
    const DailyDungeonRecord* entry = FindDailyDungeonEntry(OfferedId(key - kDailyDungeonTipFirst));
    if (entry == nullptr) return 0;
    tip_ = FillTextArguments(u"%s\n\n%s", {TextArgument::Text(entry->texts[0].c_str()),
                                           TextArgument::Text(entry->description.c_str())});
    return pp_ui::AnswerTip(request, tip_) ? 1 : 0;
}

std::u16string CDailyDungeonWnd::CategoryText(int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(categories_.size())) return {};
    const vanta::CStatic& s = categories_[static_cast<size_t>(row)];
    // Only the labels of offered rows are created, so the others are checked before their text is
    // read.
    return s.IsCreated() && s.GetText() ? std::u16string(s.GetText()) : std::u16string();
}

std::u16string CDailyDungeonWnd::RewardInfo() const {
    return rewardInfo_.GetText() ? std::u16string(rewardInfo_.GetText()) : std::u16string();
}

// Row 0 is the first icon row and row 1 the second. `index` counts icons as shown, not the entry's
// values, since FillIconRow closes gaps. An empty icon or a position outside the rows gives 0.
int32_t CDailyDungeonWnd::RewardItemId(int32_t row, int32_t index) const {
    const CItemIcon* icon = nullptr;
    if (row == 0 && index >= 0 && index < static_cast<int32_t>(firstRow_.size())) icon = &firstRow_[static_cast<size_t>(index)];
    if (row == 1 && index >= 0 && index < static_cast<int32_t>(secondRow_.size())) icon = &secondRow_[static_cast<size_t>(index)];
    return icon != nullptr && icon->master != nullptr ? icon->master->id : 0;
}

// ---- the admission window -------------------------------------------------------

CDailyDungeonAdmissionWnd& CDailyDungeonAdmissionWnd::Instance() {
    static CDailyDungeonAdmissionWnd window;
    return window;
}

int32_t CDailyDungeonAdmissionWnd::OnCreate() {
    message_ = pp_ui::PartRect(kAdmissionLayout, u"MSG");
    count_ = pp_ui::PartRect(kAdmissionLayout, u"STR");
    openMs_ = platform::TimeGetTime();
    // No remaining time equals -1, so the first Tick always writes a log line, and Draw prints no
    // number before that.
    lastShown_ = -1;
    SetActiveLook(1);
    return CCtrlDialog::OnCreate();
}

// Counts whole seconds since the window opened. If the countdown were 10, then 3400 ms would make
// `elapsed` 3 and leave 7. At the end the request is sent first and the window closed after it,
// which makes this the only place here that sends a chosen id.
void CDailyDungeonAdmissionWnd::Tick(uint32_t nowMs) {
    const auto elapsed = static_cast<int32_t>((nowMs - openMs_) / 1000);
    if (elapsed >= kDailyDungeonCountdown) {
        SendDailyDungeonEnter(chosenId);
        CloseDailyDungeonAdmissionWnd();
        return;
    }
    const int32_t left = kDailyDungeonCountdown - elapsed;
    // Draw calls this far more often than once a second, so a log line is written only when the
    // number changes.
    if (left == lastShown_) return;
    lastShown_ = left;
    std::u16string line = FillTextArguments(pp_ui::Text("GAME_DAILYDUNGEONADMISSIONWND_LOG"), {TextArgument::Number(left)});
    if (line.size() > kDungeonLogChars) line.resize(kDungeonLogChars);
    AddLogMessage(0, line.c_str());
}

// Draws the message, runs the clock, then prints the number Tick has just stored. As in the list
// window, Tick may close the window, so that is checked before the number is drawn.
void CDailyDungeonAdmissionWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (CdxTexFont* font = vanta::GetTexFont(3)) {
        Rect r = MovedRect(message_, abs.left, abs.top);
        font->DrawTextRect(&r, 1.0f, kDungeonText, pp_ui::Text("GAME_DAILYDUNGEONADMISSIONWND_MSG").c_str(), 0);
    }
    Tick(platform::TimeGetTime());
    if (!IsCreated() || lastShown_ < 0) return;
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        Rect r = MovedRect(count_, abs.left, abs.top);
        const std::u16string text =
            FillTextArguments(pp_ui::Text("GAME_DAILYDUNGEONADMISSIONWND_STR"), {TextArgument::Number(lastShown_)});
        font->DrawTextRect(&r, 1.0f, kDungeonNote, text.c_str(), 0);
    }
}

// ---- openers ----------------------------------------------------------------------

void OpenDailyDungeonWnd(const uint8_t* ids, int32_t length, int32_t seconds) {
    DailyDungeonOffer& offer = GetDailyDungeonOffer();
    // A negative length becomes 0 and a long one is cut to the array size, so the copy below stays
    // inside `offer.ids`. `ids` must hold at least that many bytes.
    offer.count = std::clamp(length, 0, static_cast<int32_t>(DailyDungeonOffer::kMaxIds));
    offer.ids = {};
    for (int32_t i = 0; i < offer.count; ++i) offer.ids[static_cast<size_t>(i)] = ids[i];
    offer.seconds = seconds;
    CDailyDungeonWnd& w = CDailyDungeonWnd::Instance();
    LayoutBox base = pp_ui::BaseBox(kDungeonLayout);
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 300, 400};
    if (IsDemRace()) base.cy = DungeonCode(u"BASE", u"cy_min", base.cy);
    // Adds the same height per further row that OnCreate uses to move the lower parts; the two
    // must agree, or the start button would no longer fit the window.
    base.cy += (std::max(offer.count, 1) - 1) * DungeonCode(u"BASE", u"addy", 16);
    WindowPlacement& place = DungeonPlace();
    place.Read(base.px, base.py);
    if (w.IsCreated()) {
        w.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const Rect rect{place.x, place.y, place.x + base.cx, place.y + base.cy};
        if (!w.Create(pp_ui::Text("GAME_DAILYDUNGEONWND_TITLE").c_str(), kDungeonStyle, rect, desktop, kDailyDungeonId)) return;
    }
    // A position of 0, 0 is treated as no stored place, and the window is centred.
    if (place.x == 0 && place.y == 0) w.CenterWindow();
}

bool IsDailyDungeonWndOpen() { return CDailyDungeonWnd::Instance().IsCreated() != 0; }

void CloseDailyDungeonWnd() {
    if (IsDailyDungeonWndOpen()) CDailyDungeonWnd::Instance().Destroy();
}

// Opens the countdown for one dungeon. If a countdown is already running it keeps its own id, and
// the new one is dropped.
void OpenDailyDungeonAdmissionWnd(int32_t id) {
    CDailyDungeonAdmissionWnd& w = CDailyDungeonAdmissionWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (w.IsCreated() || desktop == nullptr) return;
    LayoutBox base = pp_ui::BaseBox(kAdmissionLayout);
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 240, 80};
    if (!w.Create(u"", kAdmissionStyle, Rect{0, 0, base.cx, base.cy}, desktop, kDailyDungeonAdmissionId)) return;
    w.CenterWindow();
    // Set after creation, which is early enough because only Tick reads it, once the countdown has
    // run out.
    w.chosenId = id;
}

bool IsDailyDungeonAdmissionWndOpen() { return CDailyDungeonAdmissionWnd::Instance().IsCreated() != 0; }

void CloseDailyDungeonAdmissionWnd() {
    if (IsDailyDungeonAdmissionWndOpen()) CDailyDungeonAdmissionWnd::Instance().Destroy();
}

void RequestDailyDungeon() {
    if (IsDailyDungeonWndOpen()) {
        SendDailyDungeonEnter(kDailyDungeonNone);
        CloseDailyDungeonWnd();
    } else {
        SendDailyDungeonMenu();
    }
}

// Registers both windows as one entry: it counts as open while either is up, and closing it closes
// both and empties the offer. The named action lets other windows ask for the dungeon through
// RunWindowAction without knowing these classes.
void RegisterDailyDungeonWindows() {
    GameWindowEntry entry = WarWindowEntry(
        "CDailyDungeonWnd",
        [] {
            // The admission window closes without its choice; the list sends 0xFF.
            CloseDailyDungeonAdmissionWnd();
            CloseDailyDungeonWnd();
            ResetDailyDungeonOffer();
        },
        [] { return IsDailyDungeonWndOpen() || IsDailyDungeonAdmissionWndOpen(); }, kDungeonCloseOrder);
    entry.fieldCloseOrder = kDungeonCloseOrder;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("RequestDailyDungeon", RequestDailyDungeon);
}

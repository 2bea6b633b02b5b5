/*
 * Shows the running battle in a small window whose labels follow the shared record behind
 * GetKnightWarStatus(). OpenGroupBattleWnd creates the window, OnCreate builds its labels, SetMode
 * picks the emblems, and Refresh decides which labels show, where they stand and how tall the
 * window is. Draw reads points, totals, state, gauge and seconds straight from the record, but
 * changed rules, handicaps or item counts appear only after another Refresh. Drawing also drives
 * the battle clock: each Draw calls CountDown, which lowers the seconds in the shared record. In
 * the rules state Update rewrites the rule times between refreshes.
 */
#include "windows/war/group_battle_wnd.h"

#include <algorithm>

#include "core/task/task.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "platform/os/clock.h"
#include "services/task_roots.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/knight_war.h"

using vanta::Rect;

namespace group_battle {
namespace {

constexpr uint32_t kBattleStyle = 0x12C08000;
constexpr int32_t kGameEntryTask = 12;
// A rule row is two text lines high, so this must stay twice kLinePitch: Refresh turns rule rows
// into lines with 2 * r.
constexpr int32_t kRulePitch = 32;
constexpr int32_t kLinePitch = 16;
constexpr uint32_t kBattleAlignTag = 10;
constexpr uint32_t kAlignRight = 0x80;

// "Moved": the layout's rectangles are shifted by (-4, -4).
Rect Moved(int32_t l, int32_t t, int32_t r, int32_t b, int32_t dy = 0) { return Rect{l - 4, t - 4 + dy, r - 4, b - 4 + dy}; }

void MakeBattleLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, uint32_t colour, uint32_t align,
                     const std::u16string& text = {}) {
    MakeKnightWarLabel(s, parent, r, CGroupBattleWnd::kWindowId, colour, align, text);
}

// A hidden label is disabled as well, so the two states have to change together.
void ShowLabel(vanta::CStatic& s, bool show) {
    s.ShowWindow(show ? 1 : 0);
    s.EnableWindow(show ? 1 : 0);
}

// The rectangle holds edges while SetWindowPos takes a size: {192, 19, 228, 35} becomes 36 wide
// and 16 high.
void PlaceLabel(vanta::CStatic& s, const Rect& r) {
    s.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

// Both states show the rule part of the window, but the gauge needs kKnightWarStateRules; Draw
// tests for that separately.
bool RulePartShown(int32_t state) { return state == kKnightWarStateOpen || state == kKnightWarStateRules; }

}  // namespace
}  // namespace group_battle

using namespace group_battle;

// The entry task is looked for among the game task's children, so a missing game task already
// means no.
bool KnightWarWindowsAllowed() {
    TaskNode* game = GetGameTask();
    return game != nullptr && Task_Find(game->firstChild, kTagPeld, kGameEntryTask) != nullptr;
}

CGroupBattleWnd& CGroupBattleWnd::Instance() {
    static CGroupBattleWnd window;
    return window;
}

// The sprite ids come from the groups' world records through KnightWarEmblemSprite, not from the
// mode itself. Each image record is blanked before its lookup so that nothing of the former emblem
// stays in it.
void CGroupBattleWnd::SetMode(int32_t mode) {
    mode_ = mode;
    for (size_t k = 0; k < 4; ++k) {
        emblemIds_[k] = KnightWarEmblemSprite(static_cast<int32_t>(k));
        emblems_[k] = ImageRecord{};
        vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    }
}

int32_t CGroupBattleWnd::OnCreate() {
    // Auto focus is held off while the labels are made and must be resumed after the last one; a
    // return between the two calls would leave it suspended.
    vanta::SuspendAutoFocus();
    for (size_t k = 0; k < 4; ++k) {
        const auto y = static_cast<int32_t>(20 + 20 * k);
        MakeBattleLabel(groupFrames_[k], this, Rect{40, y, 100, y + 16}, kValueColour, 0);
    }
    MakeBattleLabel(totalFrames_[0], this, Rect{192, 20, 228, 36}, kValueColour, 0);
    MakeBattleLabel(totalFrames_[1], this, Rect{192, 40, 228, 56}, kValueColour, 0);
    // The favour, handicap and item tags are all made at the same height, top 108 after the shift.
    // That is only a starting place: Refresh moves the handicap and item tags before it shows
    // them.
    MakeBattleLabel(favourTag_, this, Moved(5, 112, 41, 128), kTagColour, kBattleAlignTag,
                    LookupTextF("GAME_SMSG_KNIGHTWAR_FAVOR_TAG"));
    for (size_t k = 0; k < 4; ++k) {
        // Each rule takes a text line and, below it, a time line. For k = 2 the shift is 64, so
        // the text starts at 112 - 4 + 64 = 172 and the time tag at 188.
        const auto dy = static_cast<int32_t>(kRulePitch * k);
        MakeBattleLabel(rules_[k], this, Moved(45, 112, 225, 128, dy), kValueColour, 2);
        MakeBattleLabel(timeTags_[k], this, Moved(128, 128, 176, 144, dy), kTagColour, kBattleAlignTag,
                        LookupTextF("GAME_SMSG_KNIGHTWAR_FREERULE_TIME_TAG"));
        MakeBattleLabel(timeValues_[k], this, Moved(192, 126, 216, 142, dy), kValueColour, kAlignRight);
    }
    MakeBattleLabel(handicapTag_, this, Moved(5, 112, 65, 128), kTagColour, kBattleAlignTag,
                    LookupTextF("GAME_SMSG_KNIGHTWAR_HANDI_TAG"));
    for (size_t k = 0; k < 4; ++k) {
        MakeBattleLabel(handicaps_[k], this, Moved(70, 112, 214, 128, static_cast<int32_t>(kLinePitch * k)),
                        kValueColour, 0);
    }
    MakeBattleLabel(itemTag_, this, Moved(5, 112, 139, 128), kTagColour, kBattleAlignTag,
                    LookupTextF("GAME_SMSG_KNIGHTWAR_ITEM_TAG"));
    MakeBattleLabel(itemValue_, this, Moved(144, 112, 214, 128), kValueColour, kAlignRight);
    vanta::ResumeAutoFocus();
    vanta::LookupUiSpriteImage(1079, &separator_);
    // These ids are the defaults or those of an earlier SetMode; OpenGroupBattleWnd calls SetMode
    // after creation and looks the images up again.
    for (size_t k = 0; k < 4; ++k) vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    vanta::LookupUiSpriteImage(705, &pointsMark_);
    vanta::LookupUiSpriteImage(706, &totalA_);
    vanta::LookupUiSpriteImage(676, &totalB_);
    vanta::LookupUiSpriteImage(665, &clock_);
    for (size_t k = 0; k < 3; ++k) vanta::LookupUiSpriteImage(523 + static_cast<int32_t>(k), &gaugeFrame_[k]);
    vanta::LookupUiSpriteImage(518, &gaugeFill_);
    nowJoin_ = LookupTextF("GAME_SMSG_KNIGHTWAR_NOWJOIN");
    // The countdown starts from the moment of creation. With an old lastDrawMs_ the first
    // CountDown would take the whole time since the last draw off the battle's seconds at once.
    lastDrawMs_ = platform::TimeGetTime();
    accumulatorMs_ = 0;
    return CCtrlDialog::OnCreate();
}

// Lays the variable part out anew: everything in it is hidden first, then the rule rows, handicap
// lines and item line that the record calls for are placed from top to bottom. The number of lines
// used then gives the window height.
void CGroupBattleWnd::Refresh() {
    if (!IsCreated()) return;
    const KnightWarStatus& s = GetKnightWarStatus();
    const bool open = RulePartShown(s.state);
    const bool world = mode_ == kKnightWarWorldMode;
    ShowLabel(favourTag_, false);
    ShowLabel(handicapTag_, false);
    ShowLabel(itemTag_, false);
    ShowLabel(itemValue_, false);
    for (size_t k = 0; k < 4; ++k) {
        ShowLabel(rules_[k], false);
        ShowLabel(timeTags_[k], false);
        ShowLabel(timeValues_[k], false);
        ShowLabel(handicaps_[k], false);
    }
    int32_t rows = 0;
    if (open) {
        // KnightWarRuleRows gives at most one row for each of its four slots, which is what keeps
        // r inside the four-element label arrays.
        for (const KnightWarRuleRow& row : KnightWarRuleRows(mode_, platform::TimeGetTime())) {
            const auto r = static_cast<size_t>(rows++);
            rules_[r].SetText(row.text.c_str());
            rules_[r].textColour = row.colour;
            timeValues_[r].SetText(row.time.c_str());
            ShowLabel(rules_[r], true);
            ShowLabel(timeTags_[r], true);
            ShowLabel(timeValues_[r], true);
        }
    }
    int32_t k = 0;
    if (world) {
        // While the rule part is open it takes one row even without rules, because the favour tag
        // stands there. The handicap tag then starts at 108 + 32 = 140; with the rule part closed
        // r is 0 and it moves up to 108.
        const int32_t r = open ? std::max(rows, 1) : rows;
        PlaceLabel(handicapTag_, Moved(5, 112, 65, 128, kRulePitch * r));
        ShowLabel(handicapTag_, true);
        const std::vector<std::u16string> lines = KnightWarHandicapLines();
        int32_t j = 0;
        for (const std::u16string& line : lines) {
            vanta::CStatic& label = handicaps_[static_cast<size_t>(j)];
            label.SetText(line.c_str());
            label.textColour = kKnightWarMeritColour;
            // Two lines are skipped for each rule row. With r = 2 the second handicap line (j = 1)
            // is shifted by 16 * 5 = 80 and starts at 188.
            PlaceLabel(label, Moved(70, 112, 214, 128, kLinePitch * (j + 2 * r)));
            ShowLabel(label, true);
            ++j;
        }
        // The handicap tag needs its line even when no handicap is listed, so at least one is
        // counted. From here k is the number of lines below the rules.
        k = std::max(j, 1);
        if (open && s.itemMax > 0) {
            PlaceLabel(itemTag_, Moved(5, 112, 139, 128, kLinePitch * (k + 2 * r)));
            PlaceLabel(itemValue_, Moved(144, 112, 214, 128, kLinePitch * (k + 2 * r)));
            const std::u16string value = FillTextArguments(
                u"%d / %d", {TextArgument::Number(s.itemCount), TextArgument::Number(s.itemMax)});
            itemValue_.SetText(value.c_str());
            ShowLabel(itemTag_, true);
            ShowLabel(itemValue_, true);
            ++k;
        }
        // Widens the row pitch from 20 to 22: the tops 20, 40, 60, 80 become 19, 41, 63, 85. Draw
        // uses the same pitch in a world battle and starts its digits two pixels lower, at 21, so
        // the two places must change together.
        static constexpr int32_t kGroupShift[4] = {-1, 1, 3, 5};
        for (size_t g = 0; g < 4; ++g) {
            const auto y = static_cast<int32_t>(20 + 20 * g) + kGroupShift[g];
            PlaceLabel(groupFrames_[g], Rect{40, y, 100, y + 16});
        }
        PlaceLabel(totalFrames_[0], Rect{192, 19, 228, 35});
        PlaceLabel(totalFrames_[1], Rect{192, 41, 228, 57});
        // With the rule part open the height also depends on the rule rows and is set once,
        // further down.
        if (!open) SetWindowPos(0, 0, 0, kBaseWidth, kBaseHeight + kLinePitch * k, vanta::kSizeOnly);
    }
    if (open) {
        ShowLabel(favourTag_, true);
        // Adds two lines per rule, or two for the favour tag alone. In a world battle with three
        // rules and k = 2 the height is 120 + 16 * 8 = 248.
        SetWindowPos(0, 0, 0, kBaseWidth, kBaseHeight + kLinePitch * (k + (rows > 0 ? 2 * rows : 2)), vanta::kSizeOnly);
    }
}

// Builds the caption from the own group and the joining text cached in OnCreate. In the direction
// mode a missing own character (-2) clears the caption while a character without a group (-1)
// leaves it alone; in a world battle both leave it alone.
void CGroupBattleWnd::UpdateCaption() {
    const int32_t group = OwnKnightWarGroup();
    if (mode_ == kKnightWarWorldMode) {
        if (group < 0) return;
        const int32_t id = GetKWarGroupId(group);
        if (id <= 0) return;
        const KWarGroupRecord record = FindKWarGroupRecord(id);
        if (record.groupId < 1) {
            caption_.clear();
        } else if (record.groupKind >= 0 && record.groupKind <= 3) {
            static constexpr const char* kWorldKeys[] = {
                "GAME_SMSG_KNIGHTWAR_BRIMSA_GRP", "GAME_SMSG_KNIGHTWAR_CORVALE_GRP", "GAME_SMSG_KNIGHTWAR_TOLMUND_GRP",
                "GAME_SMSG_KNIGHTWAR_HASKEL_GRP"};
            caption_ = LookupTextF("%s", kWorldKeys[record.groupKind]) + nowJoin_;
        }
    } else {
        static constexpr const char* kDirectionKeys[] = {"GAME_SMSG_KNIGHTWAR_EAST_GRP", "GAME_SMSG_KNIGHTWAR_WEST_GRP",
                                                         "GAME_SMSG_KNIGHTWAR_SOUTH_GRP", "GAME_SMSG_KNIGHTWAR_NORTH_GRP"};
        if (group == -2) {
            caption_.clear();
        } else if (group >= 0) {
            // The index needs no upper check, since OwnKnightWarGroup returns 3 at most.
            caption_ = LookupTextF("%s", kDirectionKeys[group]) + nowJoin_;
        } else {
            return;
        }
    }
    // This runs with every draw, so the text is set only when it differs. Comparing with the
    // window's own text also restores the caption after the window was created again with an empty
    // one.
    const char16_t* shown = GetText();
    if (shown == nullptr || caption_ != shown) SetText(caption_.c_str());
}

// Takes whole seconds off the shared record and carries the rest: 2350 ms removes 2 seconds and
// keeps 350. The unsigned subtraction stays right when the millisecond clock wraps around.
void CGroupBattleWnd::CountDown() {
    const uint32_t now = platform::TimeGetTime();
    accumulatorMs_ += now - lastDrawMs_;
    lastDrawMs_ = now;
    if (accumulatorMs_ <= 1000) return;
    KnightWarStatus& s = GetKnightWarStatus();
    s.seconds -= static_cast<int32_t>(accumulatorMs_ / 1000);
    accumulatorMs_ %= 1000;
}

void CGroupBattleWnd::Draw() {
    // Comes before the base class draws, so that a changed caption is already set in this frame.
    UpdateCaption();
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const KnightWarStatus& s = GetKnightWarStatus();
    const Rect abs = GetAbsRect();
    const bool world = mode_ == kKnightWarWorldMode;
    if (!RulePartShown(s.state) && !world && separator_.width > 0) {
        vanta::DrawImageStretched(separator_, abs.left + 118, abs.top + 16, abs.left + 118 + separator_.width,
                                  abs.bottom - 1, 1.0f, frameColour);
    }
    for (const vanta::CStatic& frame : groupFrames_) DrawFrameAround(frame);
    for (const vanta::CStatic& frame : totalFrames_) DrawFrameAround(frame);
    // These match the frames placed by OnCreate (20 apart) and Refresh (22 apart). The clock image
    // lands on top + 2 * pitch, which is 62 or 65, the same height that DrawClockMinutes gets
    // below.
    const int32_t pitch = world ? 22 : 20;
    const int32_t top = world ? 21 : 22;
    for (int32_t k = 0; k < 4; ++k) {
        DrawDigits(40, top + pitch * k, s.points[static_cast<size_t>(k)], 8);
        DrawImageAt(emblems_[static_cast<size_t>(k)], 8, (world ? 15 : 22) + pitch * k);
        DrawImageAt(pointsMark_, 104, top + pitch * k);
    }
    DrawDigits(192, top, s.totalA, 4);
    DrawDigits(192, top + pitch, s.totalB, 4);
    DrawImageAt(totalA_, 128, top);
    DrawImageAt(totalB_, 128, top + pitch);
    DrawImageAt(clock_, 128, top + 2 * pitch);
    // Has to precede the minutes: s refers to the record that CountDown changes, so the new value
    // is drawn in the same frame.
    CountDown();
    DrawClockMinutes(192, 216, world ? 65 : 62, s.seconds);
    if (s.state != kKnightWarStateRules) return;
    // The gauge frame is made of two end pieces 6 pixels wide and a middle one stretched over the
    // 88 pixels between them.
    const int32_t ends[4] = {128, 134, 222, 228};
    for (size_t k = 0; k < 3; ++k) DrawImageInto(gaugeFrame_[k], ends[k], 80, ends[k + 1], 95);
    // A gauge past 100 percent would run over the frame's end.
    const int32_t percent = std::clamp(s.gauge, 0, 100);
    // The full bar is 96 pixels wide: 50 percent gives 48 and ends at 178. One percent is cut down
    // to 0 pixels and draws no bar, while the digits beside it show the unclamped gauge.
    const auto fill = static_cast<int32_t>(static_cast<float>(percent) * 0.01f * 96.0f);
    if (fill > 0) DrawImageInto(gaugeFill_, 130, 82, 130 + fill, 93);
    DrawDigits(178, 82, s.gauge, 3);
    UINumberImage::DrawSmallGlyph(abs.left + 208, abs.top + 82, 0);
}

// Keeps the rule times running without a full Refresh. In the rules state it returns 1 without
// calling the base class; in other states the base class does the work.
int32_t CGroupBattleWnd::Update() {
    const KnightWarStatus& s = GetKnightWarStatus();
    if (s.state != kKnightWarStateRules) return CCtrlDialog::Update();
    const uint32_t now = platform::TimeGetTime();
    size_t row = 0;
    for (size_t slot = 0; slot < 4 && row < timeValues_.size(); ++slot) {
        if (s.ruleSeconds[slot] <= 0) continue;
        // The last argument keeps the display at 1 minute when the time has run out; Refresh,
        // through KnightWarRuleRows, can show 0.
        const int32_t minutes = KnightWarRuleMinutes(s.ruleSeconds[slot], s.ruleTicks[slot], now, true);
        timeValues_[row++].SetText(
            FillTextArguments(LookupTextF("GAME_SMSG_KNIGHTWAR_FREERULE_TIME_TEXT"), {TextArgument::Number(minutes)})
                .c_str());
    }
    return 1;
}

void CGroupBattleWnd::OnClose() {
    CKnightWarDialog::OnClose();
    // The record is wiped only if keepPlace_ is set and the player belongs to no group, so closing
    // the window in mid-battle keeps the scores.
    if (keepPlace_) ClearKnightWarStatusIfOutside();
}

std::u16string CGroupBattleWnd::RuleText(size_t row) const { return KnightWarLabelText(rules_[row]); }
std::u16string CGroupBattleWnd::RuleTime(size_t row) const { return KnightWarLabelText(timeValues_[row]); }
std::u16string CGroupBattleWnd::HandicapText(size_t row) const { return KnightWarLabelText(handicaps_[row]); }
std::u16string CGroupBattleWnd::ItemText() const { return KnightWarLabelText(itemValue_); }

// An open window keeps its mode, and the argument is then ignored. For a new one SetMode must come
// before Refresh, which reads mode_ to choose the layout; the empty title is filled by the first
// Draw.
void OpenGroupBattleWnd(int32_t mode) {
    if (!KnightWarWindowsAllowed()) return;
    CGroupBattleWnd& window = CGroupBattleWnd::Instance();
    if (window.IsCreated()) {
        window.Refresh();
        return;
    }
    const LayoutBox base{128, 0, CGroupBattleWnd::kBaseWidth, CGroupBattleWnd::kBaseHeight};
    if (!CreateKnightWarDialog(window, base, u"", kBattleStyle, CGroupBattleWnd::kWindowId)) return;
    window.SetMode(mode);
    window.Refresh();
}

void CloseGroupBattleWnd() {
    if (CGroupBattleWnd::Instance().IsCreated()) CGroupBattleWnd::Instance().Destroy();
}

bool IsGroupBattleWndOpen() { return CGroupBattleWnd::Instance().IsCreated(); }

void RefreshGroupBattleWnd() {
    if (IsGroupBattleWndOpen()) CGroupBattleWnd::Instance().Refresh();
}

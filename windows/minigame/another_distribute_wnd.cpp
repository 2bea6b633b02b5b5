/*
 * Runs the window that hands out pooled experience to the skills of one entry, with the numbers
 * kept in model_ and the controls only showing them. OnCreate builds the rows from the layout and
 * loads the entry from the book; typed amounts, the next-level buttons and the reset button all
 * change model_ and then call AfterChange, which recomputes the levels and redraws the texts. A
 * typed amount is taken over by Update or by Enter in OnMessage, and an empty amount static is the
 * mark that an edit is still to be applied. The pool is read from the book at each use, so a
 * changed pool counts from the next call on.
 */
#include "windows/minigame/another_distribute_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "effect/skill_records.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/another_book.h"

using vanta::Rect;

WindowPlacement CAnotherDistributeWnd::place{"AnotherDistributeWin", true};

namespace {

constexpr uint32_t kDistributeStyle = 0x12C00000;
constexpr uint32_t kDistributeButtonStyle = 0x30000000;
// Applies to the list parts and also to the separator line, which therefore sits at 75 - 14 = 61
// pixels below the window's top. Changing it moves both together.
constexpr int32_t kDistributeListRise = 14;
constexpr int32_t kDistributeKeyEnter = 13;
constexpr size_t kDistributeEditLimit = 12;
constexpr int32_t kDistributeCodeR = 'R';
constexpr int32_t kDistributeCodeS = 'S';
constexpr int32_t kDistributeCodeCapped = 10;
constexpr int32_t kDistributeSeparatorTop = 75;

WindowParamId DistributeLayout() { return WindowParamDoc::FindWindowId(u"UI_ANOTHERDISTRIBUTE_WND"); }

int32_t DistributeInt(const char16_t* path, int32_t fallback = 0) {
    int32_t value = 0;
    return GetWindowParamInt(&value, DistributeLayout(), path) ? value : fallback;
}

Rect DistributePart(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    Rect r{};
    GetLayoutRect(&r, DistributeLayout(), part);
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A part of the skill list: 14 pixels higher than the layout gives it.
Rect DistributeListPart(const char16_t* part, int32_t dx, int32_t dy) {
    return DistributePart(part, dx, dy - kDistributeListRise);
}

void DistributeStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                      int32_t id, int32_t font, uint32_t colour, uint32_t align = 8) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
    s.textFormat = align;
}

void DistributeButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                      std::array<int32_t, 5> images) {
    b.Create(kDistributeButtonStyle, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

std::u16string DistributeGrouped(int64_t value) {
    std::u16string text;
    FormatGroupedNumber(value, &text);
    return text;
}

std::u16string DistributeAscii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// A typed amount: a signed decimal number; a negative or unreadable one is 0,
// a larger one than fits is the largest.
int64_t DistributeParseAmount(const char16_t* text) {
    // Reading stops at the first character that is not a digit, so "12a3" gives 12 and an empty
    // text gives 0.
    if (text == nullptr) return 0;
    size_t i = 0;
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+') negative = text[i++] == u'-';
    int64_t n = 0;
    for (; text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Tested before the multiplication, because signed overflow is undefined. The limit is the
        // largest n for which n * 10 + 9 still fits, so it holds whichever digit follows.
        if (n > (INT64_MAX - 9) / 10) return negative ? 0 : INT64_MAX;
        n = n * 10 + (text[i] - u'0');
    }
    return negative ? 0 : n;
}

// A sprite that cannot be looked up or has no texture is left out, and the rest of the window
// still draws.
void DrawDistributeSprite(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

int64_t DistributePool() { return GetAnotherTalewindBook().experiencePool; }

}  // namespace

// The request receives only a pointer to the text, so the string is kept in tip_, which outlives
// this call; a local string would leave the pointer dangling. The row and side were set when the
// window made the icon. An empty tip falls through to the plain skill icon's own.
int32_t CAnoDisSkillIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request != nullptr && IsAnotherDistributeWndOpen()) {
        tip_ = CAnotherDistributeWnd::Instance().IconTip(row, side);
        if (!tip_.empty()) {
            static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
            return 1;
        }
    }
    return CSkillIcon::GetToolTip(key, request, extra);
}

// The same object serves every opening, so its members keep their values after a close. OnCreate
// has to set again whatever must not carry over, as it does with model_.
CAnotherDistributeWnd& CAnotherDistributeWnd::Instance() {
    static CAnotherDistributeWnd window;
    return window;
}

int32_t CAnotherDistributeWnd::OnCreate() {
    const uint32_t colourR = GetTextColor(kDistributeCodeR);
    const uint32_t colourS = GetTextColor(kDistributeCodeS);
    const int32_t tagStep = DistributeInt(u"EXP_TAG/CODE[@KEY='addy']", 16);
    const int32_t valueStep = DistributeInt(u"EXP/CODE[@KEY='addy']", 16);
    static constexpr const char* kTags[2] = {"GAME_ANOTHERDISTRIBUTEWND_EXP0_TAG", "GAME_ANOTHERDISTRIBUTEWND_EXP1_TAG"};
    for (int32_t i = 0; i < 2; ++i) {
        const size_t k = static_cast<size_t>(i);
        DistributeStatic(expTag_[k], this, DistributePart(u"EXP_TAG", 0, tagStep * i), LookupTextF(kTags[k]),
                         kAnotherDistributeWndId, 1, colourS);
        DistributeStatic(expValue_[k], this, DistributePart(u"EXP", 0, valueStep * i), u"", kAnotherDistributeWndId, 1,
                         colourR, 10);
    }
    const int32_t pitch = DistributeInt(u"LIST_STC_NAME/CODE[@KEY='addy']", 40);
    const int32_t iconStep = DistributeInt(u"LIST_ICON_SKILL/CODE[@KEY='addx']", 80);
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    // Kept outside this function's locals because the AddTool calls below pass only its character
    // pointer.
    nextTip_ = LookupTextF("GAME_ANOTHERDISTRIBUTEWND_NEXTBTN");
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t dy = pitch * r;
        DistributeStatic(row.name, this, DistributeListPart(u"LIST_STC_NAME", 0, dy), u"", 13600, 3, colourR);
        const Rect edit = DistributeListPart(u"LIST_EDIT_EXP", 0, dy);
        row.edit.Create(kDistributeButtonStyle, 3, edit, this, kAnotherDistributeEditId + r);
        row.edit.SetFont(vanta::GetTexFont(1));
        row.edit.SetLimitText(kDistributeEditLimit);
        row.edit.textFormat = 10;
        // The amount static lies over the edit line, 3 pixels higher. Only one of the two texts is
        // meant to be seen at a time: the static without the focus, the edit's own text with it.
        DistributeStatic(row.amount, this, Rect{edit.left, edit.top - 3, edit.right, edit.bottom - 3}, u"", 13600, 3,
                         GetTextColor(0), 10);
        DistributeButton(row.next, this, DistributeListPart(u"LIST_BTN_LV", 0, dy), kAnotherDistributeNextId + r,
                         {3785, 3787, 3786, 3788, 3789});
        if (tips != nullptr) tips->AddTool(&row.next, nextTip_.c_str(), nullptr, 0);
        for (int32_t side = 0; side < 2; ++side) {
            const size_t s = static_cast<size_t>(side);
            const int32_t dx = iconStep * side;
            const Rect icon = DistributeListPart(u"LIST_ICON_SKILL", dx, dy);
            // Each row takes two consecutive ids, before and after: row 2 has 13654 and 13655.
            row.icons[s].Create(vanta::kStyleVisible, icon, this, 13650 + 2 * r + side);
            row.icons[s].SetDragEnabled(0);
            row.icons[s].row = r;
            row.icons[s].side = side;
            DistributeStatic(row.level[s], this, DistributeListPart(u"LIST_STC_LV", dx, dy), u"", 13600, 3, colourR, 9);
            row.gaugeBg[s] = DistributeListPart(u"LIST_IMG_GAUGE_BG", dx, dy);
            row.gauge[s] = DistributeListPart(u"LIST_IMG_GAUGE", dx, dy);
            if (tips != nullptr) {
                const Rect area = icon;
                // This tool covers the icon's area but belongs to the window and carries no text.
                // GetToolTip recognises its id and builds the text when asked, so the numbers are
                // current; OnClose removes the tools by the same ids.
                tips->AddTool(this, nullptr, &area, (side == 0 ? kAnotherDistributeTipBefore : kAnotherDistributeTipAfter) + r);
            }
        }
        DistributeStatic(row.arrow, this, DistributeListPart(u"LIST_STC_SYMBOL", 0, dy),
                         LookupTextF("GAME_ANOTHERDISTRIBUTEWND_SYMBOL_RIGHT"), 13600, 3, colourR, 9);
    }
    DistributeStatic(detail_, this, DistributePart(u"STC_DETAIL"), LookupTextF("GAME_ANOTHERDISTRIBUTEWND_DETAIL"),
                     kAnotherDistributeWndId, 1, colourS);
    DistributeButton(reset_, this, DistributePart(u"BTN_RESET"), kAnotherDistributeResetId, {3790, 3792, 3791, 3793, 3794});
    DistributeButton(send_, this, DistributePart(u"BTN_DISTRIBUTE"), kAnotherDistributeSendId,
                     {3795, 3797, 3796, 3798, 3799});
    reset_.EnableWindow(0);
    send_.EnableWindow(0);
    separatorY_ = kDistributeSeparatorTop - kDistributeListRise;
    // Loaded once the rows exist, since AfterChange writes into their controls. The book's
    // distribute record must hold the wanted entry before the window is opened; model_ works on
    // its own copy from here on.
    model_.Load(GetAnotherTalewindBook().distribute);
    AfterChange();
    return CCtrlDialog::OnCreate();
}

// Every change of an amount ends here. UpdateGauges comes first because it may cut amounts that go
// past a skill's max level, and both the button states and the texts must show the amounts after
// that cut.
void CAnotherDistributeWnd::AfterChange() {
    const bool any = model_.UpdateGauges(DistributePool());
    reset_.EnableWindow(any ? 1 : 0);
    send_.EnableWindow(any ? 1 : 0);
    Refresh();
}

void CAnotherDistributeWnd::Refresh() {
    if (!IsCreated()) return;
    const int64_t pool = DistributePool();
    expValue_[0].SetText(DistributeGrouped(pool).c_str());
    // The remaining pool below keeps its colour; only the pool itself changes colour, once it has
    // reached kPoolMax.
    expValue_[0].textColour = GetTextColor(pool < AnotherTalewindBook::kPoolMax ? kDistributeCodeR : kDistributeCodeCapped);
    expValue_[1].SetText(DistributeGrouped(model_.Rest(pool)).c_str());
    const bool hasEntry = model_.entryId >= 1;
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const size_t k = static_cast<size_t>(r);
        const bool present = hasEntry && model_.HasSkill(r);
        // All controls of a row are shown and enabled together first. The focus and max-level
        // cases further down then take single controls back, so they have to stay after this loop.
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&row.name), static_cast<vanta::CCtrlBase*>(&row.edit),
                                    static_cast<vanta::CCtrlBase*>(&row.amount), static_cast<vanta::CCtrlBase*>(&row.next),
                                    static_cast<vanta::CCtrlBase*>(&row.arrow), static_cast<vanta::CCtrlBase*>(&row.icons[0]),
                                    static_cast<vanta::CCtrlBase*>(&row.icons[1]), static_cast<vanta::CCtrlBase*>(&row.level[0]),
                                    static_cast<vanta::CCtrlBase*>(&row.level[1])}) {
            c->ShowWindow(present ? 1 : 0);
            c->EnableWindow(present ? 1 : 0);
        }
        if (!present) continue;
        const bool focused = GetFocus() == &row.edit;
        // The static of a focused row is left alone. Update takes an empty static on an unfocused
        // row as an edit to apply; text written here during typing would hide that mark and the
        // typed number would be dropped.
        if (!focused) row.amount.SetText(DistributeGrouped(model_.amounts[k]).c_str());
        row.amount.ShowWindow(focused ? 0 : 1);
        const SkillEffectRecord* before = row.icons[0].SetSkill(model_.skillIds[k], model_.recordLevels[k]);
        row.icons[1].SetSkill(model_.skillIds[k], model_.levels[k]);
        row.name.SetText(before != nullptr ? before->name.c_str() : u"");
        char text[16];
        // The space flag puts a blank before the number: level 5 gives "Lv 5" and level 12 gives
        // "Lv 12".
        std::snprintf(text, sizeof text, "Lv% 2d", model_.recordLevels[k]);
        row.level[0].SetText(DistributeAscii(text).c_str());
        std::snprintf(text, sizeof text, "Lv% 2d", model_.levels[k]);
        row.level[1].SetText(DistributeAscii(text).c_str());
        // AtMax looks at the entry's stored level, not at the level reached with the amount. A row
        // that gets to its max level only through the amount given here stays editable, so the
        // player can still lower it.
        if (model_.AtMax(r)) {
            row.edit.EnableWindow(0);
            row.next.EnableWindow(0);
            row.amount.ShowWindow(0);
        }
    }
}

// The edit must have lost the focus before this runs, otherwise Refresh skips the amount static,
// it stays empty, and the next Update applies the emptied edit as 0. The text is read before it is
// cleared, and SetAmount cuts the number to what the pool leaves.
void CAnotherDistributeWnd::ApplyEdit(int32_t row) {
    if (row < 0 || row >= kRows) return;
    CNumEdit& edit = rows_[static_cast<size_t>(row)].edit;
    model_.SetAmount(row, DistributeParseAmount(edit.GetText()), DistributePool());
    edit.SetText(u"");
    AfterChange();
}

int32_t CAnotherDistributeWnd::Update() {
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        if (!row.edit.IsVisible()) continue;
        const bool focused = GetFocus() == &row.edit;
        const char16_t* shown = row.amount.GetText();
        // Unfocused with an empty static means that typing has ended. ApplyEdit fills the static
        // again through Refresh, so the same edit is not applied on the next frame.
        if (!focused && (shown == nullptr || shown[0] == 0)) {
            ApplyEdit(r);
        } else if (focused && row.amount.IsVisible()) {
            // Typing starts here: the static is hidden and emptied as the mark for the branch
            // above. The edit gets the amount as plain digits, not grouped, because the parser
            // would stop at a grouping sign.
            row.amount.ShowWindow(0);
            row.amount.SetText(u"");
            char text[24];
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(model_.amounts[static_cast<size_t>(r)]));
            row.edit.SetText(DistributeAscii(text).c_str());
        }
    }
    return CCtrlDialog::Update();
}

int32_t CAnotherDistributeWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    const int32_t id = static_cast<int32_t>(wParam & 0xFFFF);
    if (message == platform::WM_COMMAND && lParam == kDistributeKeyEnter && id >= kAnotherDistributeEditId &&
        id < kAnotherDistributeEditId + kRows) {
        // The focus leaves the edit first: the amount static shows what was
        // applied only for an edit without the focus, and an empty static
        // would have the next frame apply the emptied edit as 0.
        expTag_[0].SetFocus();
        // The edit ids run in row order from kAnotherDistributeEditId, so the difference is the
        // row.
        ApplyEdit(id - kAnotherDistributeEditId);
        enterApplied_ = true;
        return 1;
    }
    // The edit line follows its Enter with the window's OK command; the
    // window has no OK to give, and closing would drop the amounts typed.
    const bool okAfterEnter = enterApplied_ && message == 0 && id == kIdOk;
    // The mark lasts for one message only. An OK command is swallowed when it comes directly after
    // the applied Enter; after any other message it goes to the dialog as usual.
    enterApplied_ = false;
    if (okAfterEnter) return 1;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Ids and amounts are matched by position, so all rows are sent, those without a skill included.
// The amounts stay in the model afterwards.
void CAnotherDistributeWnd::Send() {
    std::array<uint16_t, kRows> ids{};
    std::array<uint64_t, kRows> amounts{};
    for (size_t k = 0; k < static_cast<size_t>(kRows); ++k) {
        ids[k] = static_cast<uint16_t>(model_.skillIds[k]);
        // Negative values are raised to 0 before the cast, as -1 would turn into the largest
        // unsigned number.
        amounts[k] = static_cast<uint64_t>(std::max<int64_t>(model_.amounts[k], 0));
    }
    SendAnotherDistribute(model_.entryId, ids.data(), kRows, amounts.data(), kRows);
}

int32_t CAnotherDistributeWnd::OnCommand(int32_t id) {
    if (id == kAnotherDistributeResetId) {
        model_.ClearAmounts();
        // ClearAmounts resets only the amounts and the total; the levels, gauges and button states
        // follow from this call.
        AfterChange();
        return 1;
    }
    if (id == kAnotherDistributeSendId) {
        if (model_.total > 0) Send();
        return 1;
    }
    if (id >= kAnotherDistributeNextId && id < kAnotherDistributeNextId + kRows) {
        // A positive result means the pool was too small: the row has still received what was
        // left, and the log line names the missing amount. With 150 needed and 80 left, the row
        // gets 80 and the line says 70. Both 0 and -1 pass without a message.
        const int64_t missing = model_.NextLevel(id - kAnotherDistributeNextId, DistributePool());
        if (missing > 0) {
            const std::u16string line = FillTextArguments(LookupTextF("GAME_ANOTHERDISTRIBUTEWND_NEXTLV_ERR"),
                                                          {TextArgument::Text(DistributeGrouped(missing).c_str())});
            AddLogMessage(0, line.c_str());
        }
        AfterChange();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// The position is taken while the window still has its rectangle, and the tips are removed before
// the base class closes the controls they refer to. The ids must match those given to AddTool in
// OnCreate.
void CAnotherDistributeWnd::OnClose() {
    Rect r{};
    GetRect(&r);
    place.Remember(r.left, r.top);
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr) {
        for (int32_t row = 0; row < kRows; ++row) {
            tips->DelTool(this, kAnotherDistributeTipBefore + row);
            tips->DelTool(this, kAnotherDistributeTipAfter + row);
            tips->DelTool(&rows_[static_cast<size_t>(row)].next, 0);
        }
    }
    GetAnotherTalewindBook().distribute.Reset();
    CCtrlDialog::OnClose();
}

// The text reads "have / needed", both as total experience and not as a part of the current level.
// With a base of 120, an amount of 50 and the next level at 300, side 0 gives "120 / 300" and side
// 1 "170 / 300". An empty result tells the callers to use their base class's tip.
std::u16string CAnotherDistributeWnd::IconTip(int32_t row, int32_t side) const {
    if (row < 0 || row >= kRows || !model_.HasSkill(row)) return u"";
    const size_t k = static_cast<size_t>(row);
    const int32_t level = side == 0 ? model_.recordLevels[k] : model_.levels[k];
    if (level >= model_.maxLevels[k]) return LookupTextF("GAME_ANOTHERDISTRIBUTEWND_SKILLMAX");
    const int64_t have = model_.baseExp[k] + (side == 0 ? 0 : model_.amounts[k]);
    return DistributeGrouped(have) + u" / " + DistributeGrouped(model_.LevelTotal(row, level + 1));
}

int32_t CAnotherDistributeWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    int32_t row = -1, side = 0;
    if (key >= kAnotherDistributeTipBefore && key < kAnotherDistributeTipBefore + kRows) {
        row = key - kAnotherDistributeTipBefore;
    } else if (key >= kAnotherDistributeTipAfter && key < kAnotherDistributeTipAfter + kRows) {
        row = key - kAnotherDistributeTipAfter;
        side = 1;
    }
    // The row test has to come first, since row is still -1 for a foreign key and would index
    // outside rows_.
    if (row < 0 || request == nullptr || !rows_[static_cast<size_t>(row)].name.IsVisible())
        return CCtrlDialog::GetToolTip(key, request, extra);
    tip_ = IconTip(row, side);
    if (tip_.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CAnotherDistributeWnd::DrawGauge(const Rect& bg, const Rect& bar, float progress) const {
    // The end pieces are drawn as squares of the gauge's height and the middle piece is stretched
    // between them; the minimum of 1 keeps them from vanishing for a flat rectangle.
    const int32_t cap = std::max(1, bg.Height());
    DrawDistributeSprite(532, Rect{bg.left, bg.top, bg.left + cap, bg.bottom});
    DrawDistributeSprite(533, Rect{bg.left + cap, bg.top, bg.right - cap, bg.bottom});
    DrawDistributeSprite(534, Rect{bg.right - cap, bg.top, bg.right, bg.bottom});
    if (progress > 0.0f)
        DrawDistributeSprite(521, Rect{bar.left, bar.top, bar.left + static_cast<int32_t>(bar.Width() * progress), bar.bottom});
    // The cast cuts off instead of rounding, so 0.9996 shows as 99.9 and not as a full gauge. At
    // 1000 no number is drawn at all, which is the case for a skill at its max level.
    const int32_t permille = static_cast<int32_t>(progress * 1000.0f);
    if (permille >= 1000) return;
    // "12.3%" drawn leftwards from the gauge's right end.
    const int32_t y = bg.top + (bg.Height() - 7) / 2;
    const int32_t whole = permille / 10;
    const int32_t digits = whole >= 10 ? 2 : 1;
    // Adds up the widths from the right edge: a margin of 2, 6 for each whole digit and for the
    // decimal, 4 for the point and 6 for the percent sign. A progress of 0.125 gives 125, so
    // "12.5%" with two whole digits starts 30 pixels left of the edge; with one digit it is 24.
    int32_t x = bg.right - 2 - 6 * (digits + 1) - 4 - 6;
    x += UINumberImage::DrawSmallNumber(x, y, whole, 0, 2, 0);
    UINumberImage::DrawSmallGlyph(x, y, 1);
    x += 4;
    x += UINumberImage::DrawSmallNumber(x, y, permille % 10, 0, 1, 0);
    UINumberImage::DrawSmallGlyph(x, y, 0);
}

void CAnotherDistributeWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    // The stored rectangles are relative to the window, so each is shifted by this corner when
    // drawn and follows the window as it moves.
    const Rect abs = GetAbsRect();
    vanta::ImageRecord separator{};
    const int32_t lineHeight =
        vanta::LookupUiSpriteImage(1078, &separator) != 0 && separator.height > 0 ? separator.height : 2;
    DrawDistributeSprite(1078, Rect{abs.left + 1, abs.top + separatorY_, abs.right - 1, abs.top + separatorY_ + lineHeight});
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    for (int32_t r = 0; r < kRows; ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        // Refresh shows the name only for rows that hold a skill, so its visibility stands for the
        // whole row here and in GetToolTip.
        if (!row.name.IsVisible()) continue;
        // A row at its max level has a disabled edit and so gets no frame, which shows that
        // nothing can be typed there.
        if (frames != nullptr && row.edit.IsEnabled()) {
            Rect e{};
            row.edit.GetRect(&e);
            vanta::DrawFrameImages(this, abs.left + e.left, abs.top + e.top, abs.left + e.right + 4,
                                   abs.top + e.bottom - 1, *frames, 0xFFFFFFFF, false, 0);
        }
        const size_t k = static_cast<size_t>(r);
        const std::array<float, 2> progress = {model_.progressBefore[k], model_.progressAfter[k]};
        for (size_t s = 0; s < 2; ++s) {
            const Rect bg{abs.left + row.gaugeBg[s].left, abs.top + row.gaugeBg[s].top, abs.left + row.gaugeBg[s].right,
                          abs.top + row.gaugeBg[s].bottom};
            const Rect bar{abs.left + row.gauge[s].left, abs.top + row.gauge[s].top, abs.left + row.gauge[s].right,
                           abs.top + row.gauge[s].bottom};
            DrawGauge(bg, bar, progress[s]);
        }
    }
}

void ToggleAnotherDistributeWnd() {
    if (IsAnotherDistributeWndOpen()) {
        CloseAnotherDistributeWnd();
    } else {
        OpenAnotherDistributeWnd();
    }
}

void OpenAnotherDistributeWnd() {
    CAnotherDistributeWnd& window = CAnotherDistributeWnd::Instance();
    // A window that is already open is only brought forward. It keeps its entry and amounts, so a
    // new entry in the book appears only after closing and opening again.
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    WindowPlacement& place = CAnotherDistributeWnd::place;
    place.Read(-1, -1);
    const LayoutBox base = GetLayoutBox(DistributeLayout(), u"BASE");
    // Without a stored place the window is created at 0, 0 and centred afterwards, because
    // CenterWindow needs the created window.
    const bool stored = !place.Centred();
    // The stored place is offset by the layout's own.
    const vanta::Point at = stored ? ClampPlaceToArea(place.x + base.px, place.y + base.py, base.cx, base.cy, desktop->rect)
                                   : vanta::Point{0, 0};
    if (window.Create(LookupTextF("GAME_ANOTHERDISTRIBUTEWND_TITLE").c_str(), kDistributeStyle,
                      Rect{at.x, at.y, at.x + base.cx, at.y + base.cy}, desktop, kAnotherDistributeWndId) == 0) {
        return;
    }
    if (!stored) window.CenterWindow();
    // The callback captures nothing and reaches the window through Instance. It writes the same
    // place that OnClose does, so the position can be kept without waiting for the close.
    place.Track(&window, [] {
        Rect r{};
        CAnotherDistributeWnd::Instance().GetRect(&r);
        CAnotherDistributeWnd::place.Remember(r.left, r.top);
    });
}

void CloseAnotherDistributeWnd() {
    CAnotherDistributeWnd& window = CAnotherDistributeWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsAnotherDistributeWndOpen() { return CAnotherDistributeWnd::Instance().IsCreated(); }

/*
 * Shows a quest's goal and its rewards in two controls. SetQuest copies the state and has the
 * builder functions turn it into lines, which the control keeps and Draw reads at each paint; a
 * quest that changes elsewhere therefore needs another SetQuest. Child icons and buttons are
 * placed when the lines are built, but Draw works out the text positions beside them on its own.
 * The offsets in both places must be changed together.
 */
#include "windows/guide/quest_controls.h"

#include <algorithm>

#include "core/text/text_segment_list.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "services/ingame_utils.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/monster_guide.h"

using vanta::Rect;

namespace {

constexpr int32_t kQuestTextFont = 1;
constexpr int32_t kQuestLineGap = 3;
constexpr int32_t kQuestIconSide = 36;
constexpr int32_t kQuestButtonSide = 12;
constexpr int32_t kQuestDefaultColourIndex = 82;
constexpr int32_t kRewardValueX = 112;
constexpr int32_t kRewardLineStep = 20;
constexpr int32_t kRewardTop = 4;
constexpr int32_t kQuestIconSkin = 1082;

CdxTexFont* QuestFont() { return vanta::GetTexFont(kQuestTextFont); }

// The gap is part of the height, so a font of size 12 gives 15. The lower bound keeps lines moving
// down even if the font reports 0.
int32_t QuestLineHeight(CdxTexFont& font) { return std::max(font.Size(), 1) + kQuestLineGap; }

// The colour of a text run: the field's own colour or the default one.
uint32_t RunColour(const QuestTextBlock& block, const std::u16string& name, uint32_t fallback, bool* field) {
    // The first field of that name decides the colour. The flag tells the caller whether the name
    // is known, which the colour alone cannot show, as a field may use the default colour.
    for (const QuestTextField& f : block.fields) {
        if (f.name == name) {
            *field = true;
            return f.colour;
        }
    }
    *field = false;
    return fallback;
}

// The position and line count are passed on from run to run, so the next run continues where this
// one ended. For "ab\ncd" it draws "ab", returns to the left edge one line lower, draws "cd",
// leaves x behind it and adds 1 to the lines. An empty piece draws nothing, but its line feed
// still moves down.
void DrawQuestRun(CdxTexFont& font, int32_t& x, int32_t& y, int32_t left, const std::u16string& text,
                  uint32_t colour, int32_t& lines) {
    size_t at = 0;
    while (at <= text.size()) {
        const size_t feed = text.find(u'\n', at);
        const std::u16string piece = text.substr(at, feed == std::u16string::npos ? std::u16string::npos : feed - at);
        if (!piece.empty()) {
            font.DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, colour, piece.c_str(),
                          static_cast<uint32_t>(TextFlagsForColor(colour)));
            x += font.GetTextExtent(piece.c_str()).cx;
        }
        if (feed == std::u16string::npos) break;
        x = left;
        y += QuestLineHeight(font);
        ++lines;
        at = feed + 1;
    }
}

}  // namespace

// Returns the number of lines used, 0 for an empty block. A segment "{n}" with a field n of value
// "5" draws 5 in the field's colour; without such a field the segment is drawn as it stands,
// braces included.
int32_t DrawQuestTextBlock(CdxTexFont& font, int32_t x, int32_t y, const QuestTextBlock& block,
                           uint32_t defaultColour) {
    if (block.Empty()) return 0;
    TextSegmentList segments;
    segments.Parse(block.templ);
    int32_t lines = 1;
    int32_t cx = x, cy = y;
    for (size_t i = 0; i < segments.Count(); ++i) {
        const std::u16string& text = segments.Segment(i).text;
        // Three characters are the least that leave a name between the braces, so "{}" counts as
        // plain text.
        if (text.size() >= 3 && text.front() == u'{' && text.back() == u'}') {
            bool field = false;
            const uint32_t colour = RunColour(block, text.substr(1, text.size() - 2), defaultColour, &field);
            if (field) {
                for (const QuestTextField& f : block.fields) {
                    if (f.name == text.substr(1, text.size() - 2)) DrawQuestRun(font, cx, cy, x, f.value, colour, lines);
                }
                continue;
            }
        }
        DrawQuestRun(font, cx, cy, x, text, defaultColour, lines);
    }
    return lines;
}

// ---- the goal text ----

int32_t CQuestDetail::Create(const Rect& rect, vanta::CCtrlBase* owner, int32_t id) {
    // The control is created before its icons and buttons because they take it as their owner. The
    // parts start at 0,0 and get their places in BuildText. The button ids run on from
    // kQuestGuideButtonFirst, which lets OnCommand turn an id back into a line index.
    const int32_t result = vanta::CCtrl::Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, rect, owner, id);
    for (int32_t i = 0; i < 3; ++i) {
        CItemIcon& icon = icons_[static_cast<size_t>(i)];
        icon.Create(0, Rect{0, 0, kQuestIconSide, kQuestIconSide}, this, 0);
        icon.SetSkin(kQuestIconSkin);
        vanta::CButton& button = buttons_[static_cast<size_t>(i)];
        button.Create(0, Rect{0, 0, kQuestButtonSide, kQuestButtonSide}, this, kQuestGuideButtonFirst + i);
        button.SetImages(2975, 2978, 2976);
        button.SetFocusAndDisabledImages(2977, -1);
    }
    return result;
}

void CQuestDetail::OnParentLayout() {
    vanta::CCtrl::OnParentLayout();
    for (CItemIcon& icon : icons_) icon.OnParentLayout();
    for (vanta::CButton& button : buttons_) button.OnParentLayout();
}

void CQuestDetail::HideParts() {
    for (CItemIcon& icon : icons_) icon.ShowWindow(0);
    for (vanta::CButton& button : buttons_) button.ShowWindow(0);
}

void CQuestDetail::ShowWindow(int32_t show) {
    // The base call must come first: BuildText gives up while the control is not visible. Showing
    // the control thus rebuilds the text from the kept quest state.
    vanta::CCtrl::ShowWindow(show);
    if (show != 0) {
        BuildText();
    } else {
        HideParts();
    }
}

void CQuestDetail::SetQuest(const QuestState& state) {
    quest_ = state;
    BuildText();
}

void CQuestDetail::BuildText() {
    // Parts and text are emptied before the early return, so nothing of an earlier quest stays for
    // Draw or OnCommand. While the control is hidden, SetQuest only stores the state and the text
    // is built on showing.
    HideParts();
    goal_ = QuestGoalText{};
    if (!IsCreated() || !IsVisible() || quest_.state == kQuestStateNone) return;
    goal_ = BuildQuestGoalText(quest_);
    const auto lines = static_cast<int32_t>(goal_.lines.size());
    if (goal_.kind == kQuestKindSubjugate) {
        for (int32_t k = 0; k < lines && k < 3; ++k) {
            vanta::CButton& button = buttons_[static_cast<size_t>(k)];
            // The button rows start below the place lines: with two place lines the second button
            // (k = 1) sits at 2 + 30 + 15 = 47.
            button.SetWindowPos(0, 2, 2 + 15 * goal_.placeLines + 15 * k, 0, 0, vanta::kMoveOnly);
            button.ShowWindow(goal_.lines[static_cast<size_t>(k)].button ? 1 : 0);
        }
    } else if (goal_.kind == kQuestKindGather || goal_.kind == kQuestKindTransport) {
        // Gather icons sit at 2, 42 and 82; transport icons start at 30 to leave room for the main
        // text above them.
        const int32_t top = goal_.kind == kQuestKindGather ? 2 : 30;
        for (int32_t n = 0; n < lines && n < 3; ++n) {
            CItemIcon& icon = icons_[static_cast<size_t>(n)];
            icon.SetWindowPos(0, 2, top + 40 * n, 0, 0, vanta::kMoveOnly);
            icon.SetItemId(0, goal_.lines[static_cast<size_t>(n)].itemId, 0);
            icon.ShowWindow(1);
        }
    }
}

int32_t CQuestDetail::OnCommand(int32_t id) {
    const int32_t line = id - kQuestGuideButtonFirst;
    // Ids outside the three buttons return 0 as not handled. A button id without a goal line is
    // still taken, but opens nothing.
    if (line < 0 || line >= 3) return 0;
    if (line >= static_cast<int32_t>(goal_.lines.size())) return 1;
    OpenMonsterGuideOnMonster(goal_.lines[static_cast<size_t>(line)].monsterId);
    return 1;
}

void CQuestDetail::Draw() {
    vanta::CCtrl::Draw();
    CdxTexFont* font = QuestFont();
    if (font == nullptr || !IsVisible()) return;
    const Rect abs = GetAbsRect();
    const uint32_t colour = GetTextColor(kQuestDefaultColourIndex);
    const int32_t lineHeight = QuestLineHeight(*font);
    DrawQuestTextBlock(*font, abs.left + 2, abs.top + 2, goal_.main, colour);
    for (size_t n = 0; n < goal_.lines.size() && n < 3; ++n) {
        const QuestGoalLine& line = goal_.lines[n];
        if (goal_.kind == kQuestKindSubjugate) {
            const vanta::CButton& button = buttons_[n];
            // The same position as in BuildText. The text starts 16 to the right to clear the 12
            // wide button, or only 2 when the button is hidden.
            const int32_t bx = 2, by = 2 + 15 * goal_.placeLines + 15 * static_cast<int32_t>(n);
            const int32_t x = abs.left + bx + (button.IsVisible() ? 16 : 2);
            // The line height less its gap is the bare font size, so the text is centred on the
            // button: size 10 moves it down by (12 - 10) / 2 = 1.
            const int32_t y = abs.top + by + (kQuestButtonSide - (lineHeight - kQuestLineGap)) / 2;
            DrawQuestTextBlock(*font, x, y, line.text, colour);
        } else {
            const int32_t top = goal_.kind == kQuestKindGather ? 2 : 30;
            // Centred on the icon of the same row: for the first gather line and font size 12, y
            // is 2 + (36 - 12) / 2 = 14 below the top. The text starts 40 to the right, past the
            // 36 wide icon.
            const int32_t y = abs.top + top + 40 * static_cast<int32_t>(n) +
                              (kQuestIconSide - (lineHeight - kQuestLineGap)) / 2;
            DrawQuestTextBlock(*font, abs.left + 2 + 40, y, line.text, colour);
        }
    }
    if (goal_.kind == kQuestKindTransport) {
        // The closing text follows the last icon row: with two lines it starts at 30 + 80 = 110.
        DrawQuestTextBlock(*font, abs.left + 2, abs.top + 30 + 40 * static_cast<int32_t>(goal_.lines.size()),
                           goal_.second, colour);
    }
}

// ---- the rewards ----

int32_t CQuestReward::Create(const Rect& rect, vanta::CCtrlBase* owner, int32_t id) {
    const int32_t result = vanta::CCtrl::Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, rect, owner, id);
    icon_.Create(0, Rect{0, 0, kQuestIconSide, kQuestIconSide}, this, 0);
    icon_.SetSkin(kQuestIconSkin);
    return result;
}

void CQuestReward::OnParentLayout() {
    vanta::CCtrl::OnParentLayout();
    icon_.OnParentLayout();
}

// Unlike the goal text, the rewards are built even while the control is hidden; only the icon
// depends on visibility, which PlaceItemIcon tests.
void CQuestReward::SetQuest(const QuestState& state) {
    quest_ = state;
    rewards_ = BuildQuestRewardText(quest_);
    PlaceItemIcon();
}

void CQuestReward::PlaceItemIcon() {
    if (!icon_.IsCreated()) return;
    // The icon goes below the text lines, where Draw puts the item row: three lines give 4 + 20 *
    // 3 = 64.
    const auto shown = static_cast<int32_t>(std::min<size_t>(rewards_.lines.size(), 6));
    icon_.SetWindowPos(0, kRewardValueX, kRewardTop + kRewardLineStep * shown, 0, 0, vanta::kMoveOnly);
    icon_.SetItemId(0, rewards_.itemId > 0 ? rewards_.itemId : 0, 0);
    icon_.ShowWindow(rewards_.item && rewards_.itemId > 0 && IsVisible() ? 1 : 0);
}

void CQuestReward::ShowWindow(int32_t show) {
    vanta::CCtrl::ShowWindow(show);
    if (show != 0) {
        // Runs after the base call so that PlaceItemIcon sees the control as visible and can show
        // the icon.
        SetQuest(quest_);
    } else {
        icon_.ShowWindow(0);
    }
}

void CQuestReward::Draw() {
    vanta::CCtrl::Draw();
    CdxTexFont* font = QuestFont();
    if (font == nullptr || !IsVisible()) return;
    const Rect abs = GetAbsRect();
    const uint32_t colour = GetTextColor(kQuestDefaultColourIndex);
    int32_t y = abs.top + kRewardTop;
    for (const QuestRewardLine& line : rewards_.lines) {
        font->DrawText(static_cast<float>(abs.left + 2), static_cast<float>(y), 1.0f, colour, line.label.c_str(), 0);
        font->DrawText(static_cast<float>(abs.left + kRewardValueX), static_cast<float>(y), 1.0f, colour,
                       line.value.c_str(), 0);
        y += kRewardLineStep;
    }
    // Here y is already below the last reward line, so the item row needs no position of its own.
    if (!rewards_.item) return;
    font->DrawText(static_cast<float>(abs.left + 2), static_cast<float>(y), 1.0f, colour, rewards_.itemLabel.c_str(), 0);
    // Only the item's text is centred on the icon, by (36 - 12) / 2 = 12 for font size 12; its
    // label stays at the top of the row.
    const int32_t ty = y + (kQuestIconSide - font->Size()) / 2;
    font->DrawText(static_cast<float>(abs.left + kRewardValueX + 40), static_cast<float>(ty), 1.0f, colour,
                   rewards_.itemText.c_str(), 0);
}

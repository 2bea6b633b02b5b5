/*
 * Runs the window in which the picks for re-fortifying the chosen item are made and sent. Refresh
 * loads the item, options and values from ReFortifySession; Pick then sends the picks so far to
 * the server. The preview comes back through SetChanges, and UpdateLines turns it into the lines
 * that DrawAlt paints. OnOK asks first, and FinishCast sends the final request. One object serves
 * the whole run, so OnCreate, Refresh and OnClose must reset what an earlier opening left behind.
 */
#include "windows/item/refortify_window.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/armor_fusion_rules.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/item_choice_list.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kReFortifyLayout = u"UI_REFORTIFY_WND";
constexpr int32_t kReFortifyRowSkin = 1082, kReFortifyBarSkin = 97;
constexpr int32_t kReFortifySeparator = 1078, kReFortifyUpright = 1079;
constexpr int32_t kReFortifyOkOff = 861;

WindowPlacement& RememberedReFortifyPlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

void ReFortifyLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                    int32_t font) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, kReFortifyWindowId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = refortify::kTextColour;
}

void ReFortifyButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                     std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void DrawReFortifyText(CdxTexFont* font, int32_t x, int32_t y, const std::u16string& text, uint32_t colour) {
    if (font != nullptr && !text.empty()) {
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, colour, text.c_str(), 0);
    }
}

// Looks the serial up afresh on each call instead of keeping the pointer, so an item that has left
// the inventory shows up as null. Callers must test for it.
const ItemRecord* ReFortifyChosenItem() {
    return CItemManager::Instance().FindItem(static_cast<int32_t>(ReFortifySession::Instance().ChosenSerial()));
}

}  // namespace

CReFortifyWnd& CReFortifyWnd::Instance() {
    static CReFortifyWnd window;
    return window;
}

int32_t CReFortifyWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; an early return between the two would leave automatic
    // focus suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height(), m = w / 2;
    cast_ = ImproveCastSteps{};
    icon_.Create(vanta::kStyleVisible, Rect{10, 26, 46, 62}, this, kReFortifyIconId);
    icon_.SetSkin(kReFortifyRowSkin);
    icon_.SetDragEnabled(0);
    icon_.textColour = refortify::kTextColour;
    if (CdxTexFont* f = vanta::GetTexFont(1)) icon_.SetFont(f);
    // Rows are chosen by their pick buttons, not by a click on the list.
    list_.Create(vanta::kStyleVisible | vanta::kStyleDisabled, Rect{4, 87, m - 24, h - 72}, this, kReFortifyListId);
    list_.SetFrameImage(kReFortifyRowSkin);
    // The row names stand left of the pick buttons.
    list_.textRight = 156;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    // The buttons stand 40 pixels apart, so button 0 covers y 102 to 114 and button 5 covers 302
    // to 314. They belong to places on the screen, not to rows; Pick adds the scroll position.
    for (int32_t k = 0; k < kReFortifyPickButtons; ++k) {
        ReFortifyButton(pickButtons_[static_cast<size_t>(k)], this, Rect{160, 102 + 40 * k, 172, 114 + 40 * k},
                        kReFortifyFirstPickId + k, {951, 953, 952, 951, 951});
    }
    bar_.Create(vanta::kStyleVisible, Rect{m - 20, 87, m - 4, h - 72}, this, kReFortifyBarId);
    bar_.SetImages(kReFortifyBarSkin);
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetPos(0);
    lastBar_ = 0;
    lastTop_ = 0;
    ReFortifyLabel(material_, this, Rect{10, 67, m + 10, 83}, LookupTextF("%s", "GAME_REFORTIFY_MATERIAL"), 1);
    ReFortifyLabel(after_, this, Rect{m + 15, 67, w, 83}, LookupTextF("%s", "GAME_REFORTIFY_AFTER"), 1);
    // The pick texts start at their places and run to the right.
    ReFortifyLabel(picked_, this, Rect{100, h - 60, 290, h - 35}, u"", 2);
    ReFortifyLabel(pickLimit_, this, Rect{300, h - 60, w - 10, h - 35}, u"", 2);
    ReFortifyButton(ok_, this, Rect{m - 132, h - 23, m - 76, h - 7}, kReFortifyOkId, {857, 859, 858, 860, 861});
    ReFortifyButton(reset_, this, Rect{m - 25, h - 23, m + 31, h - 7}, kReFortifyResetId,
                    {1040, 1043, 1041, 1042, 1044});
    ReFortifyButton(cancel_, this, Rect{m + 76, h - 23, m + 132, h - 7}, kReFortifyCancelId,
                    {862, 864, 863, 865, 866});
    EnableOk(false);
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kReFortifyWindowId);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The disabled state puts one picture into each image place, so the button looks the same whatever
// the pointer does.
void CReFortifyWnd::EnableOk(bool enabled) {
    if (enabled) {
        ok_.SetImages(857, 859, 858);
        ok_.SetFocusAndDisabledImages(860, kReFortifyOkOff);
    } else {
        ok_.SetImages(kReFortifyOkOff, kReFortifyOkOff, kReFortifyOkOff);
        ok_.SetFocusAndDisabledImages(kReFortifyOkOff, kReFortifyOkOff);
    }
    ok_.EnableWindow(enabled ? 1 : 0);
}

// Order matters: the list and values_ must be filled before ResetPicks, because that runs
// UpdateLines, which reads both. Picks made before are dropped.
void CReFortifyWnd::Refresh() {
    if (!IsCreated()) return;
    const ItemRecord* item = ReFortifyChosenItem();
    if (item == nullptr) {
        Destroy();
        return;
    }
    icon_.SetItem(static_cast<int32_t>(item->Serial), item->Master, static_cast<int32_t>(item->Value1));
    list_.ResetContent();
    const std::vector<ReFortifyOption>& options = ReFortifySession::Instance().Options();
    for (const ReFortifyOption& o : options) {
        list_.AddEntry(IconListEntry::kItem, o.iconItemId, refortify::kTextColour, 0, 0, 0);
    }
    // With four options, buttons 0 to 3 are shown; with nine, all six are shown and the later rows
    // are reached by scrolling.
    for (int32_t k = 0; k < kReFortifyPickButtons; ++k) {
        pickButtons_[static_cast<size_t>(k)].ShowWindow(k < static_cast<int32_t>(options.size()) ? 1 : 0);
    }
    // Every category's lines show the item's own values (the table holds
    // them for the DEM parts as well).
    values_.fill(0);
    // Without a master record the values stay at the 0 just filled in, not at those of the item
    // shown before.
    if (item->Master != nullptr) {
        for (int32_t s = 0; s < refortify::kStatusCount; ++s) {
            values_[static_cast<size_t>(s)] = refortify::StatusValue(*item->Master, s);
        }
    }
    picks_.Reset(armor_fusion::ReinforceLevelOf(*item));
    ResetPicks();
    list_.SetTopIndex(0);
    bar_.SetRange(0, list_.GetCount());
    bar_.SetPos(0);
    // Recording the positions just set keeps the next Update from taking them for a scroll by the
    // user.
    lastBar_ = bar_.position;
    lastTop_ = list_.top;
}

void CReFortifyWnd::ResetPicks() {
    picks_.Clear();
    changes_.fill(0);
    UpdateLines();
    EnableOk(false);
}

// The values are copied from the front: a count of 3 sets entries 0 to 2 and leaves the rest at 0.
// A null pointer or a negative count copies nothing, and a count above kStatusCount is cut to it,
// so the copy cannot run past changes_.
void CReFortifyWnd::SetChanges(const int16_t* values, int32_t count) {
    changes_.fill(0);
    const int32_t n = values != nullptr ? std::clamp(count, 0, refortify::kStatusCount) : 0;
    std::copy(values, values + n, changes_.begin());
    UpdateLines();
}

void CReFortifyWnd::AddLine(int32_t change, const std::u16string& name, int32_t value) {
    lines_.push_back(refortify::MakeLine(change, name, value));
}

// Rebuilds the lines from scratch. A list row leads through its icon item id to the session's
// option, and the option's kind together with the session's category gives the line rules. A row
// without a matching option adds no lines.
void CReFortifyWnd::UpdateLines() {
    lines_.clear();
    const ReFortifySession& session = ReFortifySession::Instance();
    for (int32_t row = 0; row < list_.GetCount(); ++row) {
        const IconListEntry* entry = list_.GetEntry(row);
        if (entry == nullptr || entry->id < 1) continue;
        const auto& options = session.Options();
        const auto option = std::find_if(options.begin(), options.end(),
                                         [entry](const ReFortifyOption& o) { return o.iconItemId == entry->id; });
        if (option == options.end()) continue;
        // A rule holds two separate indexes: change points into the server's change list, status
        // into the item's own values. One option may add several lines.
        for (const refortify::LineRule& rule : refortify::LinesOf(session.Category(), option->kind)) {
            AddLine(changes_[static_cast<size_t>(rule.change)], LookupTextF("%s", refortify::StatusKey(rule.status)),
                    values_[static_cast<size_t>(rule.status)]);
        }
    }
    if (!IsCreated()) return;
    const int32_t count = picks_.Count(), maximum = picks_.Maximum();
    picked_.SetText(
        FillTextArguments(LookupTextF("%s", "GAME_REFORTIFY_SATIC_1"), {TextArgument::Number(count)}, 255).c_str());
    pickLimit_.SetText(FillTextArguments(LookupTextF("%s", "GAME_REFORTIFY_SATIC_2"),
                                         {TextArgument::Number(count), TextArgument::Number(maximum)}, 255)
                           .c_str());
}

// Gives up before sending when the button is out of range, the picks are full or there is no
// option behind the row. The pick is added first and sent after, because the message carries the
// whole list including the new pick.
bool CReFortifyWnd::Pick(int32_t button) {
    if (button < 0 || button >= kReFortifyPickButtons || picks_.Full()) return false;
    // With the bar at 2, button 3 means row 5; a row without an entry gives no option.
    const IconListEntry* entry = list_.GetEntry(bar_.position + button);
    const auto& options = ReFortifySession::Instance().Options();
    const auto option =
        entry == nullptr ? options.end()
                         : std::find_if(options.begin(), options.end(),
                                        [entry](const ReFortifyOption& o) { return o.iconItemId == entry->id; });
    if (option == options.end() || !picks_.Add(option->kind)) return false;
    const std::vector<uint8_t>& bytes = picks_.Bytes();
    // A pick that cannot go out is taken back: the server previews only
    // what it was sent.
    if (SendReFortify(static_cast<int32_t>(ReFortifySession::Instance().ChosenSerial()), bytes.data(),
                      static_cast<int32_t>(bytes.size())) < 0) {
        picks_.Undo();
        return false;
    }
    if (picks_.Full()) EnableOk(true);
    // Brings the pick count up to date; the changes shown remain those of the last preview until
    // SetChanges is called.
    UpdateLines();
    return true;
}

// Keeps list and bar at the same row while the window is visible. FollowListAndBar may move either
// of them, so both positions are noted before and compared after.
int32_t CReFortifyWnd::Update() {
    if (IsVisible()) {
        const int32_t bar = bar_.position, top = list_.top;
        FollowListAndBar(bar_, list_, lastBar_, lastTop_);
        if (bar != bar_.position || top != list_.top) UpdateLines();
    }
    return CImproveCastWnd::Update();
}

// Stores the chosen item's id in the session before the request goes out, as 0 if the item is no
// longer owned; the request itself carries the serial and the picks.
void CReFortifyWnd::FinishCast() {
    ReFortifySession& session = ReFortifySession::Instance();
    const ItemRecord* item = ReFortifyChosenItem();
    session.SetChosenItemId(item != nullptr ? static_cast<int32_t>(item->ItemId) : 0);
    const std::vector<uint8_t>& bytes = picks_.Bytes();
    // A request that cannot go out waits for no answer: the window comes back.
    if (SendReFortifyName(static_cast<int32_t>(session.ChosenSerial()), bytes.data(),
                          static_cast<int32_t>(bytes.size())) < 0) {
        ImproveCastSteps::ShowAgain(*this);
    }
}

// Ids 9020 to 9025 become buttons 0 to 5. A pick counts as handled even when Pick refuses it; an
// unknown id returns 0.
int32_t CReFortifyWnd::OnCommand(int32_t command) {
    if (command >= kReFortifyFirstPickId && command < kReFortifyFirstPickId + kReFortifyPickButtons) {
        Pick(command - kReFortifyFirstPickId);
        return 1;
    }
    switch (command) {
        case kReFortifyOkId: OnOK(); return 1;
        case kReFortifyResetId: ResetPicks(); return 1;
        case kReFortifyCancelId: Destroy(); return 1;
        default: return 0;
    }
}

// Sends nothing itself: it opens the question, and the request follows from FinishCast after the
// cast. The button's state is tested as well, since OnOK can be called without a click on it.
void CReFortifyWnd::OnOK() {
    // OK waits for all picks (an item at level 0 allows none).
    if (!picks_.Full() || picks_.Count() == 0 || !ok_.IsEnabled()) return;
    AskBeforeCast(LookupTextF("%s", "GAME_REFORTIFY_MSBGBOX"));
}

// When Closing returns false, the close message is sent to end the session on the server. This
// happens while the window still exists, before the base class closes it.
void CReFortifyWnd::OnClose() {
    if (!cast_.Closing(*this, CReFortifyListWnd::Instance(), RememberedReFortifyPlace())) SendReinforceClose();
    lines_.clear();
    CCtrlDialog::OnClose();
}

void CReFortifyWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const int32_t w = Width(), h = Height(), m = w / 2;
    vanta::ImageRecord band{};
    if (vanta::GetImage(kReFortifySeparator, &band) && band.texture != nullptr) {
        for (const int32_t y : {64, 79, h - 70, h - 30}) {
            vanta::DrawImageStretched(band, abs.left, abs.top + y, abs.right, abs.top + y + band.height, 0.9f,
                                      backColour);
        }
    }
    vanta::ImageRecord upright{};
    if (vanta::GetImage(kReFortifyUpright, &upright) && upright.texture != nullptr) {
        vanta::DrawImageStretched(upright, abs.left + m, abs.top + 84, abs.left + m + upright.width, abs.top + h - 72,
                                  0.9f, backColour);
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    int32_t y = 87;
    // At a width of 550 the names start at 284, the values at 421 and the changes at 451, measured
    // from the window's left edge.
    const int32_t x = abs.left + m + 9;
    for (const ReFortifyLine& l : lines_) {
        DrawReFortifyText(font, x, abs.top + y, l.name, l.nameColour);
        DrawReFortifyText(font, x + w / 4, abs.top + y, l.value, l.valueColour);
        // Clear of a three-digit value.
        DrawReFortifyText(font, x + w / 4 + 30, abs.top + y, l.change, l.changeColour);
        y += 16;
    }
}

// ---- openers ----

void OpenReFortifyWnd() {
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    // The reference caught by the lambda stays valid however long it is kept, since the window is
    // a static object.
    OpenImproveWindow(w, CReFortifyListWnd::Instance(), kReFortifyLayout, "GAME_REFORTIFY_TITLE", kReFortifyWindowId,
                      RememberedReFortifyPlace(), 550, 400, [&w] { w.Refresh(); });
}

void CloseReFortifyWnd() {
    CReFortifyWnd& w = CReFortifyWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsReFortifyWndOpen() { return CReFortifyWnd::Instance().IsCreated(); }
bool IsReFortifyOpen() { return IsReFortifyWndOpen() || IsReFortifyListWndOpen(); }

/*
 * Shows the session's chosen item and offers, and leads the player from a selected potential to
 * the request. Opening creates the controls and runs Refresh, which fills the list, the bonus
 * numbers and the lines for the selected row. Update then watches the selection each time it runs
 * and rebuilds the lines when another item is selected, while DrawAlt paints them. OnOK stores the
 * potential in the session and asks the question; after the cast FinishCast sends the request from
 * the session's values. The single window object is reused, so OnCreate and OnClose reset what the
 * last opening left behind.
 */
#include "windows/item/potential_force_window.h"

#include <algorithm>

#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/item_choice_list.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kPotentialForceLayout = u"UI_REINFORCE";
constexpr int32_t kPotentialForceRowSkin = 1082, kPotentialForceBarSkin = 97;
constexpr int32_t kPotentialForceSeparator = 1078, kPotentialForceUpright = 1079;

// The opener and OnClose share this one placement, so what is remembered at closing is there for
// the next opening.
WindowPlacement& RememberedPotentialForcePlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

std::u16string PotentialForceText(const char* key) { return LookupTextF("%s", key); }

void PotentialForceLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                         int32_t font, uint32_t colour, bool centred) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, kPotentialForceWindowId);
    // When the font is missing the label is still created and keeps the font it has.
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = centred ? vanta::kTextCentred : 0;
}

// Find can answer with the shared default record, recognised here by its address. Turning it into
// null leaves callers a single test for an unknown item.
const ItemMasterRecord* PotentialForceMaster(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    return m != nullptr && m != &CItemContainer::DefaultRecord() ? m : nullptr;
}

void DrawPotentialForceText(CdxTexFont* font, int32_t x, int32_t y, const std::u16string& text, uint32_t colour) {
    if (font != nullptr && !text.empty()) {
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, colour, text.c_str(), 0);
    }
}

}  // namespace

CPotentialForceWnd& CPotentialForceWnd::Instance() {
    static CPotentialForceWnd window;
    return window;
}

int32_t CPotentialForceWnd::OnCreate() {
    // Held until every control exists; the matching resume stands before the base OnCreate, and an
    // early return between them would leave auto focus suspended.
    vanta::SuspendAutoFocus();
    // The layout hangs on the middle m. At a width of 400, m is 200: the list runs from 4 to 176,
    // the bar from 180 to 196, and the right half holds the changes and the bonus.
    const int32_t w = Width(), h = Height(), m = w / 2;
    // The window object outlives each opening, so the cast steps and the shown item start afresh
    // here.
    cast_ = ImproveCastSteps{};
    shownItemId_ = 0;
    icon_.Create(vanta::kStyleVisible, Rect{10, 26, 46, 62}, this, kPotentialForceIconId);
    icon_.SetSkin(kPotentialForceRowSkin);
    icon_.SetDragEnabled(0);
    icon_.textColour = potential_force::kTextColour;
    if (CdxTexFont* f = vanta::GetTexFont(1)) icon_.SetFont(f);
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 87, m - 24, h - 32}, this, kPotentialForceListId);
    list_.SetFrameImage(kPotentialForceRowSkin);
    // This equals the list's own width, from 4 to m - 24: 172 when m is 200.
    list_.textRight = m - 28;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    bar_.Create(vanta::kStyleVisible, Rect{m - 20, 87, m - 4, h - 32}, this, kPotentialForceBarId);
    bar_.SetImages(kPotentialForceBarSkin);
    // A list too low for a whole row would give a page of 0; the bar gets at least 1.
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetPos(0);
    lastBar_ = 0;
    lastTop_ = 0;
    const uint32_t text = potential_force::kTextColour;
    PotentialForceLabel(material_, this, Rect{10, 67, m + 10, 83}, PotentialForceText("GAME_POTENTIALFORCE_MATERIAL"),
                        1, text, false);
    PotentialForceLabel(after_, this, Rect{m + 15, 67, w, 83}, PotentialForceText("GAME_POTENTIALFORCE_AFTER"), 1, text,
                        false);
    CreateOkCancelButtons(ok_, cancel_, this, Rect{m - 76, h - 23, m - 20, h - 7}, Rect{m + 20, h - 23, m + 76, h - 7});
    PotentialForceLabel(bpTag_, this, Rect{m, h - 100, w, h - 85}, PotentialForceText("GAME_POTENTIALFORCE_BP"), 1,
                        text, true);
    PotentialForceLabel(bpExp_, this, Rect{m + 5, h - 85, w - m, h - 70},
                        PotentialForceText("GAME_POTENTIALFORCE_BP_EXP"), 1, text, false);
    PotentialForceLabel(bpNum_, this, Rect{m + m / 2 + 5, h - 85, w, h - 70}, u"", 1, text, false);
    PotentialForceLabel(bpWarning_, this, Rect{m + 5, h - 65, w, h - 50},
                        PotentialForceText("GAME_POTENTIALFORCE_BP_WARNING"), 0, potential_force::kWarningColour,
                        false);
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kPotentialForceWindowId);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CPotentialForceWnd::Refresh() {
    if (!IsCreated()) return;
    const PotentialForceSession& session = PotentialForceSession::Instance();
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(session.ChosenSerial()));
    // The item may have left the bag since it was chosen. Nothing after Destroy may touch the
    // controls, hence the return.
    if (item == nullptr) {
        Destroy();
        return;
    }
    icon_.SetItem(static_cast<int32_t>(item->Serial), item->Master, static_cast<int32_t>(item->Value1));
    list_.ResetContent();
    for (const PotentialOffer& offer : session.Offers()) {
        list_.AddEntry(IconListEntry::kItem, offer.itemId, potential_force::kTextColour, 0, 0, 0);
    }
    ShowBonus();
    // The selection comes before UpdateLines, which reads it. Each refresh goes back to the first
    // row, or to -1 when there are no offers.
    list_.SetCurSel(list_.GetCount() > 0 ? 0 : -1);
    UpdateLines();
    bar_.SetRange(0, list_.GetCount());
    bar_.SetPos(0);
    // Both positions are noted after the reset, so the next Update does not take the reset for a
    // scroll to follow.
    lastBar_ = bar_.position;
    lastTop_ = list_.top;
}

void CPotentialForceWnd::ShowBonus() {
    const PotentialForceSession& session = PotentialForceSession::Instance();
    const bool bonus = session.BonusMode();
    for (vanta::CStatic* s : {&bpTag_, &bpExp_, &bpNum_}) s->ShowWindow(bonus ? 1 : 0);
    // The warning and the numbers are cleared before the checks below, so an early return leaves
    // no values from an earlier item or rate.
    bpWarning_.ShowWindow(0);
    bpNum_.SetText(u"");
    const CMyPlayerChara* own = OwnPlayerChara();
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(session.ChosenSerial()));
    if (!bonus || own == nullptr || item == nullptr || item->Master == nullptr) return;
    // Both rates are percentages that include the plain 100, so one 100 is taken off: 150 and 120
    // give 170, the two extras added rather than multiplied.
    const int32_t rate = session.Rate() + GetActiveEntryRate() - 100;
    const potential_force::BonusExp exp = potential_force::ComputeBonusExp(
        own->GetBaseInfo().level, own->GetCurrentJobLevel(), item->Master->equipLevel, rate);
    bpNum_.SetText(
        FillTextArguments(u"+ %d/%d", {TextArgument::Number(exp.first), TextArgument::Number(exp.second)}, 255)
            .c_str());
    // Outside the level band the numbers take the warning colour and the warning label appears;
    // they are still shown.
    bpNum_.textColour = exp.warning ? potential_force::kWarningColour : potential_force::kTextColour;
    bpWarning_.ShowWindow(exp.warning ? 1 : 0);
}

void CPotentialForceWnd::UpdateLines() {
    lines_.clear();
    const IconListEntry* row = list_.GetEntry(list_.GetCurSel());
    // Noted before the early return, so that Update finds the ids equal and does not rebuild on
    // every call while nothing is selected.
    shownItemId_ = row != nullptr ? row->id : 0;
    if (shownItemId_ <= 0) return;
    const PotentialOffer* offer = PotentialForceSession::Instance().FindOffer(shownItemId_);
    PotentialLine line;
    // At most one line results. An id without an offer or a type outside the table leaves the
    // right side empty.
    if (offer != nullptr && potential_force::LineOf(*offer, &line)) lines_.push_back(std::move(line));
}

int32_t CPotentialForceWnd::Update() {
    if (IsVisible()) {
        FollowListAndBar(bar_, list_, lastBar_, lastTop_);
        const IconListEntry* row = list_.GetEntry(list_.GetCurSel());
        // The item id is compared, not the row index; no selection counts as 0, the same value
        // UpdateLines stores.
        if ((row != nullptr ? row->id : 0) != shownItemId_) UpdateLines();
    }
    return CImproveCastWnd::Update();
}

int32_t CPotentialForceWnd::OnCommand(int32_t command) {
    // A command from the list acts like OK on its selected row; other commands are reported as not
    // handled.
    if (command == kPotentialForceListId) {
        OnOK();
        return 1;
    }
    return 0;
}

void CPotentialForceWnd::OnOK() {
    // A second OK while the question stands must not replace the potential that the question
    // names.
    if (QuestionOpen()) return;
    const IconListEntry* row = list_.GetEntry(list_.GetCurSel());
    const ItemMasterRecord* potential = row != nullptr ? PotentialForceMaster(row->id) : nullptr;
    if (potential == nullptr) return;
    // Stored before asking because the request goes out only after the cast and takes the
    // potential from the session, not from the list.
    PotentialForceSession::Instance().ChoosePotential(row->id);
    const std::u16string text = FillTextArguments(PotentialForceText("GAME_POTENTIALFORCE_MSBGBOX"),
                                                  {TextArgument::Text(potential->name.c_str())}, 255);
    AskBeforeCast(text);
}

void CPotentialForceWnd::FinishCast() {
    // A request that cannot go out waits for no answer: the window comes back.
    if (PotentialForceSession::Instance().SendRequest() < 0) ShowAgain();
}

void CPotentialForceWnd::ShowAgain() { ImproveCastSteps::ShowAgain(*this); }

void CPotentialForceWnd::OnClose() {
    // Closing gets the list window and the remembered place; only when it returns false is the
    // server told that the session has ended.
    if (!cast_.Closing(*this, CPotentialForceListWnd::Instance(), RememberedPotentialForcePlace())) {
        SendPotentialForceClose();
    }
    lines_.clear();
    CCtrlDialog::OnClose();
}

void CPotentialForceWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // The same middle as in OnCreate; the bands and columns below must move together with the
    // controls placed there.
    const int32_t w = Width(), h = Height(), m = w / 2;
    vanta::ImageRecord band{};
    if (vanta::GetImage(kPotentialForceSeparator, &band) && band.texture != nullptr) {
        auto across = [&](int32_t left, int32_t y) {
            vanta::DrawImageStretched(band, abs.left + left, abs.top + y, abs.right, abs.top + y + band.height, 0.9f,
                                      backColour);
        };
        // The bands at 64 and 79 enclose the two headings, the one at h - 30 lies above the
        // buttons, and bonus mode adds one over the right half above its labels.
        across(0, 64);
        across(0, 79);
        across(0, h - 30);
        if (PotentialForceSession::Instance().BonusMode()) across(m, h - 104);
    }
    vanta::ImageRecord upright{};
    if (vanta::GetImage(kPotentialForceUpright, &upright) && upright.texture != nullptr) {
        vanta::DrawImageStretched(upright, abs.left + m, abs.top + 84, abs.left + m + upright.width, abs.top + h - 32,
                                  0.9f, backColour);
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    int32_t y = 87;
    // Columns start 9 right of the middle. At a width of 400 the name stands at 209, the lowest
    // change at 309, the wave sign at 329 and the highest at 349.
    const int32_t x = m + 9;
    for (const PotentialLine& l : lines_) {
        DrawPotentialForceText(font, abs.left + x, abs.top + y, l.name, l.nameColour);
        DrawPotentialForceText(font, abs.left + x + w / 4, abs.top + y, l.lowest, l.lowestColour);
        DrawPotentialForceText(font, abs.left + x + w / 4 + 20, abs.top + y, u"\uFF5E", potential_force::kTextColour);
        DrawPotentialForceText(font, abs.left + x + w / 4 + 40, abs.top + y, l.highest, l.highestColour);
        y += 16;
    }
}

// ---- openers ----

void OpenPotentialForceWnd() {
    CPotentialForceWnd& w = CPotentialForceWnd::Instance();
    // Refresh is handed over as a callback; its captured reference stays valid because the window
    // is a static object.
    OpenImproveWindow(w, CPotentialForceListWnd::Instance(), kPotentialForceLayout, "GAME_POTENTIALFORCE_TITLE",
                      kPotentialForceWindowId, RememberedPotentialForcePlace(), 550, 440, [&w] { w.Refresh(); });
}

void ClosePotentialForceWnd() {
    CPotentialForceWnd& w = CPotentialForceWnd::Instance();
    // Instance() exists even when no window is open, so the check keeps Destroy to a created one.
    if (w.IsCreated()) w.Destroy();
}

bool IsPotentialForceWndOpen() { return CPotentialForceWnd::Instance().IsCreated(); }
bool IsPotentialForceOpen() { return IsPotentialForceWndOpen() || IsPotentialForceListWndOpen(); }
// Does nothing while the window is closed, since Refresh returns at once when it is not created.
void RefreshPotentialForceWnd() { CPotentialForceWnd::Instance().Refresh(); }

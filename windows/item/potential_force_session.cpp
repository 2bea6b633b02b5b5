/*
 * Holds the state of a potential force run and turns each server answer into window changes. A
 * list of serials opens the list window, choosing one sends the selection, and the offers that
 * come back open the potential force window, which reads what it shows from here. ChooseItem and
 * ChoosePotential must have stored their values before SendRequest reads them. OnResult then
 * returns to the list, brings the window back with a new rate or closes both windows.
 */
#include "windows/item/potential_force_session.h"

#include <algorithm>

#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/potential_force_window.h"

namespace potential_force {

namespace {

// The status names of the six potential types.
constexpr const char* kPotentialStatusKeys[] = {"GAME_ITEM_RISE_STATUS_0", "GAME_ITEM_RISE_STATUS_3",
                                                "GAME_ITEM_RISE_STATUS_5", "GAME_ITEM_RISE_STATUS_2",
                                                "GAME_ITEM_RISE_STATUS_4", "GAME_ITEM_RISE_STATUS_1"};

}  // namespace

// The minus comes from the number itself, so only a rise needs a sign in its format: 3 gives "+3",
// -3 gives "-3 ".
void ChangeText(int32_t change, std::u16string* text, uint32_t* colour) {
    if (change > 0) {
        *text = FillTextArguments(u"+%d", {TextArgument::Number(change)}, 32);
        *colour = kRiseColour;
    } else if (change < 0) {
        *text = FillTextArguments(u"%d ", {TextArgument::Number(change)}, 32);
        *colour = kFallColour;
    } else {
        text->clear();
        *colour = kTextColour;
    }
}

bool LineOf(const PotentialOffer& offer, PotentialLine* line) {
    // The type indexes the key table, whose order differs from the status numbers: type 1 reads
    // GAME_ITEM_RISE_STATUS_3. A refused type leaves the line untouched.
    if (offer.type < 0 || offer.type > 5) return false;
    line->name = LookupTextF("%s", kPotentialStatusKeys[offer.type]);
    line->nameColour = kTextColour;
    ChangeText(offer.lowest, &line->lowest, &line->lowestColour);
    ChangeText(offer.highest, &line->highest, &line->highestColour);
    return true;
}

BonusExp ComputeBonusExp(int32_t baseLevel, int32_t jobLevel, int32_t itemLevel, int32_t rate) {
    BonusExp out;
    const PotentialExpRow* k = CItemPotentialExpContainer::Instance().Find(baseLevel);
    if (k == nullptr) return out;
    // Both ends belong to the band: with low 10 and high 20, levels 10 and 20 give 1, 9 gives 0
    // and 21 gives 2.
    const int32_t band = itemLevel < k->low ? 0 : itemLevel <= k->high ? 1 : 2;
    out.warning = band != 1;
    const int32_t first = band == 0 ? k->baseBelow[0] : band == 1 ? k->baseWithin[0] : k->baseAbove[0];
    // The job value uses the base level's band, not one of its own, and stays 0 when the job level
    // has no row.
    int32_t second = 0;
    if (const PotentialExpRow* v = CItemPotentialExpContainer::Instance().Find(jobLevel)) {
        second = band == 0 ? v->jobBelow[0] : band == 1 ? v->jobWithin[0] : v->jobAbove[0];
    }
    // Multiplied in 64 bits so a large rate cannot overflow before the division; fractions are
    // dropped, so rate 150 on 33 gives 49.
    out.first = static_cast<int32_t>(static_cast<int64_t>(rate) * first / 100);
    out.second = static_cast<int32_t>(static_cast<int64_t>(rate) * second / 100);
    return out;
}

}  // namespace potential_force

namespace {

// Result lines are the system's own (no speaker).
constexpr int32_t kPotentialForceLogSpeaker = 0;

void ShowPotentialForceBox(const std::u16string& text) {
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

void ClosePotentialForceWindows() {
    ClosePotentialForceWnd();
    ClosePotentialForceListWnd();
}

}  // namespace

PotentialForceSession& PotentialForceSession::Instance() {
    static PotentialForceSession session;
    return session;
}

void PotentialForceSession::SetItemList(const uint32_t* serials, int32_t count) {
    // A null pointer or a count below 1 gives 0, so nothing is copied and the empty list closes
    // both windows.
    const size_t n = serials != nullptr && count > 0 ? std::min(static_cast<size_t>(count), kMaxSerials) : 0;
    serials_.assign(serials, serials + n);
    chosenSerial_ = 0;
    if (serials_.empty()) {
        ClosePotentialForceWindows();
        return;
    }
    // The list opens first: the other window's closing goes back to an open list, and without one
    // it would end the session.
    OpenPotentialForceListWnd();
    ClosePotentialForceWnd();
}

int32_t PotentialForceSession::ChooseItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= serials_.size()) return -1;
    chosenSerial_ = serials_[static_cast<size_t>(index)];
    return SendPotentialForceSelect(static_cast<int32_t>(chosenSerial_));
}

void PotentialForceSession::SetOffers(std::vector<PotentialOffer> offers, int8_t bonus, int16_t rate) {
    if (offers.size() > kMaxSerials) offers.resize(kMaxSerials);
    offers_ = std::move(offers);
    bonus_ = bonus;
    rate_ = rate;
    if (!offers_.empty()) OpenPotentialForceWnd();
}

// The first match wins. The pointer leads into offers_ and must not be kept across SetOffers.
const PotentialOffer* PotentialForceSession::FindOffer(int32_t itemId) const {
    for (const PotentialOffer& o : offers_) {
        if (o.itemId == itemId) return &o;
    }
    return nullptr;
}

int32_t PotentialForceSession::SendRequest() {
    chosenItemId_ = 0;
    // The id stays 0 when the serial is no longer found; OnResult then logs its line without a
    // name.
    if (const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(chosenSerial_))) {
        chosenItemId_ = static_cast<int32_t>(item->ItemId);
    }
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return -1;
    return SendPotentialForce(static_cast<int32_t>(chosenSerial_), chosenPotential_, own->GetBaseInfo().level,
                              own->GetCurrentJobLevel(), GetActiveEntryRate(), rate_);
}

void PotentialForceSession::OnResult(int8_t result, uint16_t value) {
    if (result == 0) {
        // Named by the item the request was sent for: the answer may come
        // after the item changed or left the bag.
        const ItemMasterRecord* master = chosenItemId_ > 0 ? FindKnownItem(chosenItemId_) : nullptr;
        const std::u16string name = master != nullptr ? master->name : std::u16string();
        AddLogMessage(kPotentialForceLogSpeaker, (name + LookupTextF("%s", "GAME_POTENTIALFORCE_OK")).c_str());
        // Back to the list: it is shown again when the window closes.
        CPotentialForceListWnd::Instance().HideForFeature();
        ClosePotentialForceWnd();
        return;
    }
    // The signed byte is read as unsigned, so -6 becomes 250 and -1 becomes 255.
    const int32_t code = static_cast<uint8_t>(result);
    if (code == 250) {
        AddLogMessage(kPotentialForceLogSpeaker, LookupTextF("%s", "GAME_POTENTIALFORCE_ERR6").c_str());
        ShowPotentialForceBox(LookupTextF("%s", "GAME_POTENTIALFORCE_ERR6_DLG"));
        // The new rate must be stored before Refresh, which computes the bonus numbers from it.
        rate_ = static_cast<int16_t>(value);
        CPotentialForceWnd::Instance().ShowAgain();
        CPotentialForceWnd::Instance().Refresh();
        return;
    }
    // Codes 251 to 255 map to texts ERR5 down to ERR1; 1 to 249 close the windows without a
    // message.
    if (code >= 251) {
        const std::u16string text = LookupTextF("GAME_POTENTIALFORCE_ERR%d", 256 - code);
        AddLogMessage(kPotentialForceLogSpeaker, text.c_str());
        ShowPotentialForceBox(text);
    }
    ClosePotentialForceWindows();
}

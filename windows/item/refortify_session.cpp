/*
 * Holds the state of one re-fortify exchange and the tables that turn an offered kind into display
 * lines. A serial list arrives first, a choice from it is sent on and fixes the category, and the
 * option bytes that follow become kinds with icons. Category and kind together select the line
 * rules, whose status numbers index the key and value tables. Kinds travel as bytes one higher
 * than their value, both in the options read and in the picks stored.
 */
#include "windows/item/refortify_session.h"

#include <algorithm>
#include <array>

#include "core/text/text_arguments.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/refortify_window.h"

int32_t ReFortifyCategoryOf(int32_t code) {
    auto in = [code](int32_t low, int32_t high) { return code >= low && code <= high; };
    if (in(93, 109) || in(112, 121) || code == 130) return 0;
    if (in(54, 61) || code == 63 || code == 64 || in(67, 81) || code == 127) return 1;
    if (in(122, 125)) return 2;
    return -1;
}

namespace refortify {

namespace {

// The change list's statuses: 0 the first rise, 1..8 statuses, 9..14 the
// six attributes.
constexpr std::array<const char*, kStatusCount> kReFortifyStatusKeys = {
    "GAME_ITEM_RISE_0",   "GAME_ITEM_STATUS_0", "GAME_ITEM_STATUS_1",  "GAME_ITEM_STATUS_2",  "GAME_ITEM_STATUS_3",
    "GAME_ITEM_STATUS_4", "GAME_ITEM_STATUS_6", "GAME_ITEM_STATUS_14", "GAME_ITEM_STATUS_15", "GAME_ITEM_ATTR_1",
    "GAME_ITEM_ATTR_2",   "GAME_ITEM_ATTR_3",   "GAME_ITEM_ATTR_4",    "GAME_ITEM_ATTR_5",    "GAME_ITEM_ATTR_6"};

// Where each status sits in the item table's record: rise 0, status n,
// attribute n.
constexpr std::array<int32_t, kStatusCount> kReFortifyStatusIndex = {0, 0, 1, 2, 3, 4, 6, 14, 15, 1, 2, 3, 4, 5, 6};

}  // namespace

const char* StatusKey(int32_t status) {
    return status >= 0 && status < kStatusCount ? kReFortifyStatusKeys[static_cast<size_t>(status)] : nullptr;
}

// The status picks the array and the index table the slot in it: status 7 reads status[14], while
// status 10 reads elementAttr[2]. The range check must come first because both lookups are
// unchecked.
int32_t StatusValue(const ItemMasterRecord& m, int32_t status) {
    if (status < 0 || status >= kStatusCount) return 0;
    const auto at = static_cast<size_t>(kReFortifyStatusIndex[static_cast<size_t>(status)]);
    if (status == 0) return m.rise[at];
    if (status <= 8) return m.status[at];
    return m.elementAttr[at];
}

// Category -1 yields no lines, so an item of no known category shows nothing.
std::vector<LineRule> LinesOf(int32_t category, int32_t kind) {
    if (category < 0 || category > 2 || kind < 0 || kind > 9) return {};
    // Kinds 4 to 9 are the attributes and ignore the category: kind 4 gives status 9, kind 9 gives
    // status 14.
    if (kind >= 4) return {{kind + 5, kind + 5}};
    switch (kind) {
        case 0:
            if (category == 0) return {};
            return {{0, 0}};
        case 1:
            // Three statuses share change entry 1, so one change figure is shown on all three
            // lines.
            if (category == 0) return {{1, 1}, {2, 1}, {3, 1}};
            if (category == 1) return {{5, 5}};
            return {{1, 1}, {2, 2}, {3, 3}, {5, 5}};
        case 2:
            if (category == 0) return {{4, 4}};
            if (category == 1) return {{6, 6}};
            return {{4, 4}, {6, 6}};
        default:
            if (category == 0) return {{7, 7}};
            if (category == 1) return {{8, 8}};
            return {{7, 7}, {8, 8}};
    }
}

ReFortifyLine MakeLine(int32_t change, const std::u16string& name, int32_t value) {
    ReFortifyLine line;
    line.name = name;
    line.nameColour = kTextColour;
    if (change > 0) {
        line.change = FillTextArguments(u"+ %d", {TextArgument::Number(change)});
        line.changeColour = kRiseColour;
    } else if (change < 0) {
        // The sign is part of the text, so the number is negated first: -3 reads "- 3".
        line.change = FillTextArguments(u"- %d", {TextArgument::Number(-change)});
        line.changeColour = kFallColour;
    }
    line.value = FillTextArguments(u"%d", {TextArgument::Number(value)});
    line.valueColour = kTextColour;
    return line;
}

void Picks::Reset(int32_t maximum) {
    // With a maximum of 0 or less, Full() holds at once and Add refuses everything.
    maximum_ = std::clamp(maximum, 0, kMaxPicks);
    bytes_.clear();
}

bool Picks::Add(int32_t kind) {
    if (Full() || kind < 0 || kind >= kMaxOptions) return false;
    bytes_.push_back(static_cast<uint8_t>(kind + 1));
    return true;
}

}  // namespace refortify

ReFortifySession& ReFortifySession::Instance() {
    static ReFortifySession session;
    return session;
}

void ReFortifySession::SetItemList(const uint32_t* serials, int32_t count) {
    // A null pointer or a count of 0 or less gives an empty list; anything beyond kMaxSerials is
    // dropped.
    const size_t n = serials != nullptr && count > 0 ? std::min(static_cast<size_t>(count), kMaxSerials) : 0;
    serials_.assign(serials, serials + n);
    chosenSerial_ = 0;
    category_ = 0;
    OpenReFortifyListWnd();
    CloseReFortifyWnd();
}

int32_t ReFortifySession::ChooseItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= serials_.size()) return -1;
    chosenSerial_ = serials_[static_cast<size_t>(index)];
    chosenItemId_ = 0;
    const int32_t sent = SendReFortifySelect(static_cast<int32_t>(chosenSerial_));
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(chosenSerial_));
    if (item != nullptr && item->Master != nullptr) category_ = ReFortifyCategoryOf(item->Master->kind);
    return sent;
}

void ReFortifySession::SetOptions(const uint8_t* bytes, int32_t count) {
    options_.clear();
    const int32_t n = bytes != nullptr ? std::clamp(count, 0, refortify::kMaxOptions) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = bytes[i] - 1;
        // A skipped byte leaves no gap, so an option's position need not match its byte's. Byte 3
        // becomes kind 2 with icon 90000045.
        if (kind < 0 || kind >= refortify::kMaxOptions) continue;
        options_.push_back({refortify::kFirstIconItem + kind, static_cast<int16_t>(kind)});
    }
    if (!options_.empty()) OpenReFortifyWnd();
}

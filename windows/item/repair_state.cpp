/*
 * Decides which offered serials become rows, and holds the scrolling, hit-test and text rules that
 * the repair windows share. A list message goes through BuildRepairList or BuildMaxRepairList into
 * Fill, which numbers the qualifying serials from 0; the window then scrolls and selects by those
 * numbers. Pet entries take a separate path through SetPets, which turns flags into states and
 * sorts by them. Both lists live in the one RepairState instance, so a builder must run before its
 * window opens and must not replace the rows while that window shows them.
 */
#include "windows/item/repair_state.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/util/item_record.h"
#include "windows/item/repair_window.h"

namespace repair {

namespace {

int16_t RepairDurability(const ItemRecord& item) { return static_cast<int16_t>(item.Words[0]); }
int16_t RepairMaxDurability(const ItemRecord& item) { return static_cast<int16_t>(item.Words[1]); }

// The master's base maximum durability; 0 without a master (no repair).
int16_t RepairBaseMax(const ItemRecord& item) { return item.Master != nullptr ? item.Master->maxDurability : 0; }

}  // namespace

// Durability max - 1 counts as full: with a maximum of 100, an item at 99 is refused and one at 98
// is offered. A maximum of 1 is refused whatever the durability, and so is a base maximum of 0.
bool QualifiesForRepair(const ItemRecord* item) {
    if (item == nullptr) return false;
    const int16_t max = RepairMaxDurability(*item);
    return max != 1 && RepairDurability(*item) != max - 1 && RepairBaseMax(*item) != 0;
}

bool QualifiesForMaxRepair(const ItemRecord* item) {
    return item != nullptr && RepairMaxDurability(*item) != 0 && RepairBaseMax(*item) != 0;
}

// The order of the tests decides when several bits are set: flags 0x3 give state 1, because 0x2 is
// looked at before 0x1.
int32_t PetStateOf(uint32_t flags) {
    if ((flags & 0x2u) != 0) return 1;
    if ((flags & 0x1u) != 0) return 2;
    if ((flags & 0x4u) != 0) return 3;
    return 4;
}

uint32_t PetStateFill(int32_t state) {
    switch (state) {
        case 1: return 0xC0FF0000;
        case 2: return 0xC0FFFF00;
        case 3: return 0xC000FF00;
        case 4: return 0xC0AAAAFF;
        default: return 0xFFFFFFFF;
    }
}

uint32_t PetNameColour(int32_t state) {
    if (state == 1) return 0xFFCFC0C0;
    if (state == 4) return 0xFF009999;
    return 0xFFFFFFFF;
}

const char* PetRefusalKey(int32_t state) {
    switch (state) {
        case 1: return "GAME_REPAIR_NOT_TRANCE_1";
        case 2: return "GAME_REPAIR_NOT_TRANCE_0";
        case 3: return "GAME_REPAIR_NOT_TRANCE_2";
        default: return nullptr;
    }
}

int32_t RowAt(int32_t x, int32_t y, int32_t width, int32_t firstTop) {
    if (x < 16 || x >= width - 32) return -1;
    for (int32_t i = 0; i < kRows; ++i) {
        // With firstTop 40, row 1 covers y 86 to 121; y 76 to 85 is the gap below row 0 and gives
        // -1.
        const int32_t top = firstTop + 46 * i;
        if (y >= top && y < top + 36) return i;
    }
    return -1;
}

int32_t WheelPosition(int32_t p, int32_t delta, int32_t count) {
    // The division drops part notches, so a delta of 60 gives 0 and moves nothing. A positive
    // delta scrolls up, hence p - n below: p 3 of 10 rows with delta -240 gives 5, clamped to 4,
    // the last position that still fills six rows.
    const int32_t n = delta / 120;
    if (n == 0) return p;
    if (n > 0 && p <= 0) return p;
    if (n < 0 && (count <= kRows || p >= count - kRows)) return p;
    return std::clamp(p - n, 0, std::max(count - kRows, 0));
}

int32_t PetWheelPosition(int32_t first, int32_t delta, int32_t count) {
    const int32_t n = delta / 120;
    if (n == 0) return first;
    if (n > 0) return first > 0 ? std::max(0, first - n) : first;
    return std::clamp(first - n, 0, std::max(0, count - kRows));
}

std::u16string PetTermsText(const std::vector<uint16_t>& values) {
    std::u16string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // A skipped value keeps its index, so {0, 5} uses only GAME_REPAIR_PARAM_1.
        if (values[i] == 0) continue;
        const std::u16string format = LookupTextF("GAME_REPAIR_PARAM_%d", static_cast<int>(i));
        text += FillTextArguments(format, {TextArgument::Number(values[i])}, 255);
    }
    text += LookupTextF("%s", "GAME_REPAIR_TRANCE");
    return text;
}

}  // namespace repair

RepairState& RepairState::Instance() {
    static RepairState state;
    return state;
}

bool RepairState::SerialOf(int32_t key, uint32_t* serial) const {
    const auto it = candidates_.find(key);
    if (it == candidates_.end()) return false;
    if (serial != nullptr) *serial = it->second;
    return true;
}

bool RepairState::Fill(const std::vector<uint32_t>& serials, int32_t listMode) {
    candidates_.clear();
    int32_t key = 0;
    CItemManager& items = CItemManager::Instance();
    for (const uint32_t serial : serials) {
        const ItemRecord* item = items.FindItem(static_cast<int32_t>(serial));
        // Mode 2 doesn't look at the item, so a serial that isn't owned also gets a row; the other
        // modes refuse it because the lookup gives null.
        const bool qualifies = listMode == repair::kModePotentialReset ? true
                               : listMode == repair::kModeMaxRepair    ? repair::QualifiesForMaxRepair(item)
                                                                       : repair::QualifiesForRepair(item);
        // The key advances only for a kept serial, so the keys have no gaps and a scroll position
        // can serve directly as the key of the first row.
        if (qualifies) candidates_[key++] = serial;
    }
    return !candidates_.empty();
}

void RepairState::SetPets(uint32_t titleNumber, const std::vector<uint32_t>& serials,
                          const std::vector<std::u16string>& names, const std::vector<uint32_t>& flags) {
    pets_.clear();
    petTitle_ = titleNumber;
    for (size_t i = 0; i < serials.size(); ++i) {
        PetRepairEntry e;
        e.serial = serials[i];
        // The serials set the length of the list. Where flags are short the entry reads as 0 and
        // so gets state 4; where names are short the name is empty.
        e.state = repair::PetStateOf(i < flags.size() ? flags[i] : 0);
        e.name = i < names.size() ? names[i].substr(0, repair::kPetNameChars) : std::u16string();
        pets_.push_back(std::move(e));
    }
    std::stable_sort(pets_.begin(), pets_.end(),
                     [](const PetRepairEntry& a, const PetRepairEntry& b) { return a.state > b.state; });
}

std::u16string RepairState::PetName(uint32_t serial) const {
    for (const PetRepairEntry& e : pets_) {
        if (e.serial == serial) return e.name;
    }
    return {};
}

bool BuildRepairList(const std::vector<uint32_t>& serials, int32_t mode) {
    if (IsRepairWndOpen()) return false;
    // A mode other than 2 is filled by the rules of mode 0. The mode only picks the test here; the
    // mode member is set when the window opens.
    return RepairState::Instance().Fill(serials, mode == repair::kModePotentialReset ? mode : repair::kModeRepair);
}

bool BuildMaxRepairList(const std::vector<uint32_t>& serials) {
    if (IsRepairWndOpen()) return false;
    return RepairState::Instance().Fill(serials, repair::kModeMaxRepair);
}

/*
 * Handles the server's answers about fishing: it plays the catch motion, writes result and error
 * lines to the system log, shows the spot's information and updates the bait and guide book
 * windows. Result codes arrive as unsigned bytes and are read as signed, so 255 means -1, and
 * negative codes select an error text. The guide book's answers touch its window only while it is
 * open.
 */
#include "protocol/fishing.h"

#include <string>

#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "field/castle_lists.h"
#include "game/castle_state.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/castle/farm_windows.h"

namespace {

constexpr int32_t kWaterTypes = 3;
constexpr int32_t kCatchMonsterKind = 1;
// Kinds 2 to 6 are looked up in the item table, kind 1 among the monsters.
constexpr int32_t kCatchItemKindLast = 6;

// The motion of a catch: 535/536 with the alternative byte, else 532/533;
// the first of each pair when something was caught.
int32_t CatchMotion(bool alternative, bool caught) {
    if (alternative) return caught ? 535 : 536;
    return caught ? 532 : 533;
}

std::u16string CatchName(int32_t kind, int32_t id) {
    // An empty name is the sign for "no such catch"; the result handler then writes no line.
    if (id <= 0) return {};
    if (kind == kCatchMonsterKind) {
        const MonsterMasterRecord* monster = CMonsterContainer::Instance().Find(id);
        return monster != nullptr ? monster->name : std::u16string();
    }
    return ItemTableName(id);
}

}  // namespace

int32_t OnFishingWaterValue(const RecordView<FishingWaterValueMsg>& msg) {
    CastleWaterValue() = static_cast<int8_t>(msg.Get<1>());
    return 0;
}

int32_t OnFishingResult(const RecordView<FishingResultMsg>& msg) {
    const wire::ByteSpan kinds = msg.Get<0>();
    const wire::Span<uint32_t> ids = msg.Get<1>();
    // Must come before the loop, which indexes ids with positions taken from kinds.
    if (!ListsCover(FishingResultMsg::kId, kinds.count, {ids.count})) return 0;
    // The first kind alone decides. Kinds {1, 0} count as a catch, {0, 3} as none, and the second
    // entry is then not reported.
    const bool caught = kinds.count > 0 && kinds.data[0] != 0;
    GetHousingSends().playMotion(CatchMotion(msg.Get<2>() != 0, caught), 0);
    if (!caught) {
        LogKey("GAME_FCFISHING_RESULT_0");
        return 0;
    }
    for (int32_t i = 0; i < kinds.count; ++i) {
        const int32_t kind = kinds.data[i];
        // Skips an unused entry of kind 0 and kinds above 6, for which no line is written.
        if (kind < kCatchMonsterKind || kind > kCatchItemKindLast) continue;
        const std::u16string name = CatchName(kind, static_cast<int32_t>(ids[i]));
        if (name.empty()) continue;
        // The kind is part of the text key: kind 3 uses GAME_FCFISHING_RESULT_3 with the name
        // filled in.
        LogSystemLine(FillTextArguments(LookupTextF("GAME_FCFISHING_RESULT_%d", kind), {TextArgument::Text(name.c_str())}));
    }
    return 0;
}

int32_t OnFishingError(const RecordView<FishingErrorMsg>& msg) {
    const auto code = static_cast<int8_t>(msg.Get<0>());
    // A byte of 254 reads as -2 and shows text 2. Codes outside -1 to -6 are ignored.
    if (code <= -1 && code >= -6) LogSystemLine(LookupTextF("GAME_FCFISHING_SYSMSG_ERROR_%d", -code));
    return 0;
}

int32_t OnFishingSpotInfo(const RecordView<FishingSpotInfoMsg>& msg) {
    const int32_t water = msg.Get<1>();
    // Water types 0 to 2 pass; the value comes from an unsigned byte and cannot be negative. The
    // check keeps the text key below within the known types.
    if (water >= kWaterTypes) {
        WriteClientLogF(1, 0, "fishing spot information with water type %d, dropped", water);
        return 0;
    }
    const std::optional<CastleUnitEntry> unit =
        CastleUnitStateList::Instance().GetEntry(static_cast<int32_t>(msg.Get<0>()));
    const std::u16string waterName = LookupTextF("GAME_FCASTLE_ATTRACTION_WATER_TYPE_%d", water);
    // For a unit not in the list the level is shown as 0 and the box still opens.
    std::u16string text =
        FillTextArguments(LookupTextF("GAME_FCASTLE_ATTRACTION_INFO_UNITLV"), {TextArgument::Number(unit ? unit->unitLevel : 0)});
    text += FillTextArguments(LookupTextF("GAME_FCASTLE_ATTRACTION_WATER_TITLE"), {TextArgument::Text(waterName.c_str())});
    text += FillTextArguments(LookupTextF("GAME_FCASTLE_ATTRACTION_WATER_REGULATION"),
                              {TextArgument::Number(static_cast<int8_t>(msg.Get<2>()))});
    const std::u16string title = LookupTextF("GAME_FCASTLE_ATTRACTION_INFO_TITLE");
    ShowMsgBox(title.c_str(), text.c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

int32_t OnFishingBaitEquipResult(const RecordView<FishingBaitEquipResultMsg>& msg) {
    const uint32_t serial = msg.Get<0>();
    const auto state = static_cast<int8_t>(msg.Get<1>());
    if (state == CBaitEquipWnd::kShowBait) {
        if (IsBaitEquipWndOpen()) {
            CBaitEquipWnd::Instance().SetBait(serial, CBaitEquipWnd::kShowBait);
        } else {
            OpenBaitEquipWnd(serial);
        }
    } else if (state == CBaitEquipWnd::kNoBait) {
        // Unlike the case above, this one does not open the window; it only updates one that is
        // already open.
        if (IsBaitEquipWndOpen()) CBaitEquipWnd::Instance().SetBait(serial, CBaitEquipWnd::kNoBait);
    } else if (state <= -1 && state >= -3) {
        // These texts count from 0, so -1 shows text 0 and -3 shows text 2.
        LogSystemLine(LookupTextF("GAME_FCFISHING_BAITEQUIP_ERR_%d", -state - 1));
    }
    return 0;
}

int32_t OnFishGuideBookOpen(const RecordView<FishGuideBookOpenMsg>&) {
    OpenFishGuideBookWnd();
    return 0;
}

int32_t OnFishGuideBookPage(const RecordView<FishGuideBookPageAnswerMsg>& msg) {
    // The player may have closed the window before the answer came; it is then dropped and the
    // instance is not touched.
    if (!IsFishGuideBookWndOpen()) return 0;
    CFishGuideBookWnd& window = CFishGuideBookWnd::Instance();
    window.SetRequestInFlight(false);
    window.SetCaughtMask(msg.Get<0>(), msg.Get<1>());
    return 0;
}

int32_t OnFishGuideBookRewardResult(const RecordView<FishGuideBookRewardResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<0>());
    if (result == -3 || result == -2) {
        // Here the number is the plain negated code, without the shift used for the bait errors:
        // -2 shows ERROR2 and -3 shows ERROR3.
        LogSystemLine(LookupTextF("GAME_FCFISH_GUIDEBOOKWND_REWARD_ERROR%d", -result));
    } else if (result == 0 && IsFishGuideBookWndOpen()) {
        // Result 0 disables the reward button, so the reward cannot be requested through it again
        // while it stays disabled.
        CFishGuideBookWnd::Instance().RewardButton().EnableWindow(0);
    }
    return 0;
}

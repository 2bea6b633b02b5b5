/*
 * Applies the server's farm messages to the shared plot list, the plot objects on the map and the
 * farm windows. Plot messages all go through one helper that stores the state and then creates the
 * object, so list and map change together. Result messages turn negative codes into log lines,
 * with -3 and -4 sharing common texts, and refresh or open a window on success. The guide book
 * also keeps a request flag, set when a page request goes out and cleared when a page arrives.
 */
#include "protocol/farm.h"

#include <algorithm>
#include <array>
#include <string>

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "field/map_services.h"
#include "game/member_manager.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/castle/farm_windows.h"
#include "windows/golem/golem_warehouse.h"

namespace {

using PlotState = std::array<int32_t, 8>;

// Replaces the plot's state and (re)creates its object at the table's
// position on the ground.
void SetPlot(int32_t index, const PlotState& s) {
    // An index without a table record is ignored before anything is stored, which also covers bad
    // indexes from the server.
    const SeedBedRecord* bed = CFarmContainer::Instance().Find(index);
    if (bed == nullptr) return;
    FarmUnitList& plots = FarmUnitList::Instance();
    // The state has to be stored first, because the model name below is looked up by index in this
    // same list.
    plots.Upsert(index, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Without a character manager the state is still kept; only the object is not created.
    if (manager == nullptr) return;
    const auto x = static_cast<int16_t>(bed->x);
    const auto z = static_cast<int16_t>(bed->z);
    // The object id is the base plus the index, so plot 7 is object 95007. The ground height is
    // taken at the same 16-bit position that the object gets.
    manager->CreateFarmPlot(kFarmPlotObjectBase + index, plots.FindModelName(index), x, GroundHeightAt(x, z), z, 0, 0);
}

// The code is negated for the text key, so -3 picks the text ending in 3.
void LogCommonError(int32_t result) { LogSystemLine(LookupTextF("GAME_FCFARM_COMMON_ERROR_%d", -result)); }

bool OwnPlayerInRing() { return CRingMng::GetInstance().FindMember(OwnCharaIdOrNone()) != nullptr; }

}  // namespace

int32_t OnFarmUnitLevel(const RecordView<FarmUnitLevelMsg>& msg) {
    const auto objectId = static_cast<int32_t>(msg.Get<0>());
    const uint8_t level = msg.Get<1>();
    CastleUnitStateList& units = CastleUnitStateList::Instance();
    // The old level has to be read before SetByte overwrites it, or the comparison further down
    // would not see a rise. An unknown unit counts as level 0.
    const std::optional<CastleUnitEntry> entry = units.GetEntry(objectId);
    const int32_t old = entry ? entry->unitLevel : 0;
    units.SetByte(objectId, level);
    if (GetMapKind(GetCurrentMapId()) == kFarmMapKind) {
        for (int32_t i = 0; i < kFarmPlots; ++i) {
            const SeedBedRecord* bed = CFarmContainer::Instance().Find(i);
            // Only plots that need exactly the new level are set up, with an all-zero state. Plots
            // with a lower requirement are left alone and keep their crops.
            if (bed != nullptr && bed->requiredFarmLevel == static_cast<int8_t>(level)) SetPlot(i, PlotState{});
        }
    }
    // The lines are logged only when the level rises and the own player is a member of the ring,
    // so a repeated message with the same level stays silent.
    if (old < level && OwnPlayerInRing()) {
        LogKeyWith("GAME_FCFARM_SYSMSG_UNITLVUP0", {TextArgument::Number(level)});
        LogKey("GAME_FCFARM_SYSMSG_UNITLVUP1");
    }
    return 0;
}

int32_t OnFarmPlots(const RecordView<FarmPlotsMsg>& msg) {
    std::array<wire::Span<uint32_t>, 8> lists;
    // The record is stored by column: list k holds state word k for all plots, so plot i is put
    // together from element i of each list.
    for (int k = 0; k < 8; ++k) lists[static_cast<size_t>(k)] = msg.Get<0>(k);
    const int32_t n = lists[0].count;
    if (!ListsCover(FarmPlotsMsg::kId, n,
                    {lists[1].count, lists[2].count, lists[3].count, lists[4].count, lists[5].count, lists[6].count,
                     lists[7].count})) {
        return 0;
    }
    // Runs over all 40 plots, not just the n received: with n = 12, plots 12 to 39 are reset to
    // zero state.
    for (int32_t i = 0; i < kFarmPlots; ++i) {
        PlotState state{};
        if (i < n) {
            for (size_t k = 0; k < 8; ++k) state[k] = static_cast<int32_t>(lists[k][i]);
        }
        SetPlot(i, state);
    }
    return 0;
}

int32_t OnFarmPlot(const RecordView<FarmPlotMsg>& msg) {
    const auto index = static_cast<int32_t>(msg.Get<0>(0));
    PlotState state{};
    // Word 0 is the plot index, so state word k is message word k + 1.
    for (int k = 0; k < 8; ++k) state[static_cast<size_t>(k)] = static_cast<int32_t>(msg.Get<0>(k + 1));
    SetPlot(index, state);
    // A window open on this plot would go on showing the replaced state, so it is closed and the
    // player told why. Windows on other plots stay open.
    if (IsSowSeedWndOpen() && CSowSeedWnd::Instance().BedId() == index) {
        CloseSowSeedWnd();
        LogKey("GAME_FCFARM_SOWSEEDWND_COMPELCLOSE");
    }
    if (IsCropInfoWndOpen() && CCropInfoWnd::Instance().BedId() == index) {
        CloseCropInfoWnd();
        LogKey("GAME_FCFARM_CROPINFOWND_COMPELCLOSE");
    }
    return 0;
}

int32_t OnFarmPlotValues(const RecordView<FarmPlotValuesMsg>& msg) {
    const auto v = [&](int k) { return static_cast<int32_t>(msg.Get<0>(k)); };
    // Updates the plot's values in the list without creating its object again, so the open crop
    // window only needs a refresh.
    FarmUnitList::Instance().SetValues(v(0), v(1), v(2), v(3), v(4));
    CCropInfoWnd::Instance().RefreshIfOpen();
    return 0;
}

int32_t OnFarmSowResult(const RecordView<FarmSowResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    // Success only plays the sowing motion; the plot itself is not touched here.
    if (result == 0) {
        GetHousingSends().playMotion(kSowMotion, 0);
    } else if (result == -3 || result == -4) {
        LogCommonError(result);
    } else if (result == -2) {
        LogKey("GAME_FCFARM_SOWSEEDWND_ERROR");
    }
    return 0;
}

int32_t OnFarmCropActionResult(const RecordView<FarmCropActionResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) {
        CCropInfoWnd::Instance().RefreshIfOpen();
    } else if (result == -2 || result == -5 || result == -6) {
        LogSystemLine(LookupTextF("GAME_FCFARM_CROPINFOWND_ERROR_%d", -result));
    } else if (result == -3 || result == -4) {
        LogCommonError(result);
    }
    return 0;
}

int32_t OnFarmCropAction2Result(const RecordView<FarmCropAction2ResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) {
        CCropInfoWnd::Instance().RefreshIfOpen();
    } else if (result == -3 || result == -4) {
        LogCommonError(result);
    }
    return 0;
}

int32_t OnFarmCropList(const RecordView<FarmCropListMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == 0) {
        const wire::Span<uint32_t> items = msg.Get<1>();
        const wire::ByteSpan counts = msg.Get<2>();
        // Checked before any window changes, so a mismatched record leaves the crop info window
        // open.
        if (!ListsCover(FarmCropListMsg::kId, items.count, {counts.count})) return 0;
        CloseCropInfoWnd();
        OpenCropListWnd();
        // Comes after the open call, so the result goes to the newly opened list.
        CCropListWnd::Instance().SetResult(items.data, items.count, counts.data);
    } else if (result == -6) {
        LogKey("GAME_FCFARM_CROPLISTWND_ERROR_6_0");
        LogKey("GAME_FCFARM_CROPLISTWND_ERROR_6_1");
    } else if (result == -2 || result == -5) {
        LogSystemLine(LookupTextF("GAME_FCFARM_CROPLISTWND_ERROR_%d", -result));
    } else if (result == -3 || result == -4) {
        LogCommonError(result);
    }
    return 0;
}

int32_t OnHarvestBoxList(const RecordView<HarvestBoxListMsg>& msg) {
    const wire::Span<uint32_t> items = msg.Get<0>();
    const wire::ByteSpan counts = msg.Get<1>();
    if (!ListsCover(HarvestBoxListMsg::kId, items.count, {counts.count})) return 0;
    CHarvestBoxManager& box = CHarvestBoxManager::Instance();
    box.OpenWindow();
    // The harvest goes to the manager first, and the window is refreshed afterwards so that it
    // shows the added items.
    box.AddHarvest(items.data, items.count, counts.data);
    if (IsHarvestBoxOpen()) CHarvestBoxWnd::Instance().Refresh();
    return 0;
}

int32_t OnHarvestBoxTakeResult(const RecordView<HarvestBoxTakeResultMsg>& msg) {
    CHarvestBoxManager::Instance().ShowError(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnFarmGuideBookOpen(const RecordView<FarmGuideBookOpenMsg>&) {
    OpenFarmGuideBookWnd();
    return 0;
}

int32_t OnFarmGuideBookPage(const RecordView<FarmGuideBookPageMsg>& msg) {
    // A page that arrives after the window was closed is dropped.
    if (!IsFarmGuideBookWndOpen()) return 0;
    CFarmGuideBookWnd& window = CFarmGuideBookWnd::Instance();
    // Clears the flag that OnFarmGuideBookResult checks before it asks for a page; left set, it
    // would block that request.
    window.SetRequestInFlight(false);
    const wire::Span<uint16_t> counts = msg.Get<3>();
    std::array<int16_t, CFarmGuideBookWnd::kSlots> registered{};
    // Limited to the array's size, so surplus entries are dropped, while slots not received stay
    // 0.
    const int32_t n = std::min(counts.count, CFarmGuideBookWnd::kSlots);
    for (int32_t i = 0; i < n; ++i) registered[static_cast<size_t>(i)] = static_cast<int16_t>(counts[i]);
    window.SetPageData(static_cast<int32_t>(msg.Get<0>()), registered.data(), n, msg.Get<1>(), msg.Get<2>());
    return 0;
}

int32_t OnFarmGuideBookResult(const RecordView<FarmGuideBookResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    if (result == -3 || result == -4) {
        LogCommonError(result);
    } else if (result == -2) {
        if (IsFarmGuideBookWndOpen()) {
            CFarmGuideBookWnd& window = CFarmGuideBookWnd::Instance();
            window.ShowErrorBox();
            // The test comes first, so nothing is sent while a page request is pending. The flag
            // is set only when the send returns 0 or more; a failed send leaves it clear for
            // another try.
            if (!window.RequestInFlight() &&
                GetHousingSends().farmGuideBookPage(static_cast<uint32_t>(window.EntryId())) >= 0) {
                window.SetRequestInFlight(true);
            }
        }
        LogKey("GAME_FCFARM_GUIDEBOOKWND_ERROR");
    }
    return 0;
}

int32_t OnFarmGuideBookRewardResult(const RecordView<FarmGuideBookRewardResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    const bool open = IsFarmGuideBookWndOpen();
    CFarmGuideBookWnd& window = CFarmGuideBookWnd::Instance();
    if (result == 0 && open) {
        window.SetEntryId(static_cast<int32_t>(msg.Get<1>()));
        window.SetRewardState(static_cast<int8_t>(msg.Get<2>()));
    } else if (result == -3 || result == -4) {
        LogCommonError(result);
    } else if (result == -2) {
        LogKey("GAME_FCFARM_GUIDEBOOKWND_REWARDERROR");
    }
    // Applies to any negative code, including those without a log line, and runs after the
    // branches above so that it has the last word.
    if (result < 0 && open) window.SetRewardState(-1);
    return 0;
}

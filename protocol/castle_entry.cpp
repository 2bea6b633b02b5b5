/*
 * Keeps the client's castle state in step with the received messages. Entering stores the core
 * furniture, fills the model slots, sets the editing rights and then hands a warp to the event
 * queue and the character manager. The list handlers fill the shared CastleListData and show it,
 * while most information handlers write a field or two of the shared FCastleInfo and refresh its
 * window. The ring id saved on entry later decides whether a reset concerns the castle the player
 * is in.
 */
#include "protocol/castle_entry.h"

#include <string>

#include "app/desktop/desktop.h"
#include "app/loading_task.h"
#include "services/log/log_lines.h"
#include "app/map_change.h"
#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "game/castle_state.h"
#include "game/furniture_placement.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "protocol/event_words.h"
#include "protocol/housing_support.h"
#include "windows/castle/castle_list_wnd.h"
#include "windows/castle/castle_windows.h"
#include "windows/castle/fcastle_info_wnd.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/item/item_delivery.h"

namespace {

constexpr uint32_t kCastleEntryMode = 2;
constexpr float kReleaseFadeSeconds = 0.3f;
constexpr int32_t kStateLogChannel = -12;
constexpr size_t kListTextChars = 256;
constexpr size_t kCastleNameChars = 255;

void RefreshInfo() { CFCastleInfoWnd::Instance().RefreshIfOpen(); }

// A level that rises from a known (positive) level announces itself.
void StoreLevel(int32_t& level, int32_t& value, uint32_t newLevel, uint32_t newValue, const char* key) {
    // The level is a reference that the next line overwrites, so the old number is saved first.
    // Going from 3 to 4 logs a line with 4; going from 0 to 5 is silent because 0 counts as not
    // yet known, and an equal or lower level is silent too.
    const int32_t old = level;
    level = static_cast<int32_t>(newLevel);
    value = static_cast<int32_t>(newValue);
    if (old > 0 && old < level) LogKeyWith(key, {TextArgument::Number(level)});
    RefreshInfo();
}

// Shared by the four section messages, which have the same layout: level in field 0, value in
// field 1. The section number picks the same place in both arrays, and the callers pass 0 to 3.
template <class M>
int32_t SectionLevel(const RecordView<M>& msg, int32_t section, const char* key) {
    FCastleInfo& info = GetFCastleInfo();
    StoreLevel(info.sectionLevels[static_cast<size_t>(section)], info.sectionValues[static_cast<size_t>(section)],
               msg.template Get<0>(), msg.template Get<1>(), key);
    return 0;
}

// The callers pass 0 to 2 for base times 1 to 3, so the index is one less than the number in the
// message's name.
int32_t BaseTime(int32_t index, uint32_t time) {
    GetFCastleInfo().baseTimes[static_cast<size_t>(index)] = time;
    RefreshInfo();
    return 0;
}

// Serves both visit answers. Two codes have their own text, any other nonzero code gets the
// general one, and 0 logs nothing. The list window closes in each case, also after a refusal.
int32_t VisitResult(int32_t result) {
    if (result == -102) {
        LogKey("GAME_CASTLELIST_NOTACCESS_ERR");
    } else if (result == -101) {
        LogKey("GAME_CASTLELIST_ADMISSION_ERR_0");
    } else if (result != 0) {
        LogKey("GAME_CASTLELIST_ADMISSION_ERR_1");
    }
    CloseCastleListWnd();
    return 0;
}

void LogStateLine(const std::u16string& text) {
    // A lookup that yields no text adds no blank line to the log.
    if (!text.empty()) AddLogMessage(kStateLogChannel, text.c_str());
}

}  // namespace

// The furniture and placement state are set up before the warp is posted, so they are in place by
// the time the map change is handled.
int32_t OnFCastleEnter(const RecordView<FCastleEnterMsg>& msg) {
    const wire::Span<uint32_t> items = msg.Get<3>();
    CFieldMap::CastleCoreFurniture pending;
    // The first item is the castle's core furniture and goes to the field map; an empty list gives
    // id 0.
    pending.furnitureId = items.count > 0 ? static_cast<int32_t>(items[0]) : 0;
    pending.hidden = msg.Get<5>() != 0 ? 1 : 0;
    // The coordinates travel as unsigned 16-bit numbers and the cast restores the sign: 65535
    // becomes -1. The direction stays unsigned in this record.
    pending.x = static_cast<int16_t>(msg.Get<4>(0));
    pending.z = static_cast<int16_t>(msg.Get<4>(1));
    pending.direction = msg.Get<4>(2);
    CFieldMap::Instance().SetCastleCoreFurniture(pending);
    if (CCastleModelSet* models = GetCastleModels()) {
        // The remaining items go to the model slot one above their index: items[1] to slot 2 and
        // items[2] to slot 3. These are the slots that the castle equipment uses when a piece is
        // set later.
        for (int32_t i = 1; i < items.count; ++i) {
            models->loadMask = CCastleModelSet::kMaskRooms;
            models->SetFurniture(static_cast<int32_t>(items[i]), 0, i + 1);
        }
    }
    const auto ringId = static_cast<int32_t>(msg.Get<2>());
    HousingPlacementState& placement = GetHousingPlacementState();
    placement.housingMode = false;
    SetGardenSettingMode(false);
    // Furniture may be edited only when the castle belongs to the own player's ring.
    placement.editPermission = ringId == OwnRingId();
    GetFCastleInfo().ringId = ringId;
    // Cleared on each entry, so that the notice can be shown again for this visit.
    GetFCastleInfo().hideNoticeShown = false;
    const uint8_t entry[3] = {msg.Get<1>(0), msg.Get<1>(1), msg.Get<1>(2)};
    const EventWords warp = EntryWarpRecord(entry, msg.Get<0>(), kCastleEntryMode, msg.Get<6>());
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The warp is posted at once only when no map change is being counted, or when there is no
    // manager to count one. The manager, if present, is given the event bytes in both cases, after
    // the counter has been tested.
    if (manager == nullptr || manager->GetMapChangeCounter() == 0) warp.Post(COMM_WARP);
    if (manager != nullptr) manager->NoteMapChangeEvent(warp.Bytes().data(), warp.Bytes().size());
    return 0;
}

// Stores the number that holds the loading screen; the release message sets it back to 0.
int32_t OnFCastleLoadingTicket(const RecordView<FCastleLoadingTicketMsg>& msg) {
    SetLoadingHoldValue(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnFCastleLoadingRelease(const RecordView<FCastleLoadingReleaseMsg>& msg) {
    SetLoadingHoldValue(0);
    // The hold is already lifted at this point. A zero field ends the work here, and only a
    // nonzero one also removes the loading task and fades the desktop in.
    if (msg.Get<0>() == 0) return 0;
    KillLoadingTask();
    CDesktop& desktop = GetDesktop();
    // The windows are shown and the fade hold cleared before the fade starts.
    desktop.ShowAllWindows(true);
    desktop.SetFadeHold(0);
    desktop.StartFade(1, kReleaseFadeSeconds, 0, 0);
    return 0;
}

// Asks for the page now shown again and sends the stamp of the data already held, the same stamp
// that the page handler compares with the answer.
int32_t OnFCastleListChanged(const RecordView<FCastleListChangedMsg>&) {
    const CastleListData& data = CastleListData::Instance();
    GetHousingSends().castleListPage(data.stamp, static_cast<uint32_t>(data.currentPage));
    return 0;
}

int32_t OnFCastleListPage(const RecordView<FCastleListPageMsg>& msg) {
    const wire::Span<uint32_t> ringIds = msg.Get<1>();
    const wire::Span<uint32_t> levels = msg.Get<2>();
    const wire::ByteSpan needAccess = msg.Get<3>();
    const wire::Span<const char*> ringNames = msg.Get<4>();
    const wire::Span<const char*> castleNames = msg.Get<5>();
    const wire::Span<const char*> comments = msg.Get<6>();
    // The loop below indexes all the lists with the ring ids' index, so a page with a shorter list
    // is dropped before anything is changed.
    if (!ListsCover(FCastleListPageMsg::kId, ringIds.count,
                    {levels.count, needAccess.count, ringNames.count, castleNames.count, comments.count})) {
        return 0;
    }
    CastleListData& data = CastleListData::Instance();
    const uint32_t stamp = msg.Get<0>(0);
    // An equal stamp means the entries held are still current, so they are kept and just the own
    // castle and the window are updated.
    if (stamp != data.stamp) {
        data.BeginPage(static_cast<int32_t>(msg.Get<0>(1)), static_cast<int32_t>(msg.Get<0>(2)));
        for (int32_t i = 0; i < ringIds.count; ++i) {
            CastleListEntry entry;
            entry.ringId = ringIds[i];
            entry.castleName = HousingText(castleNames[i], kListTextChars);
            entry.level = levels[i];
            entry.ringName = HousingText(ringNames[i], kListTextChars);
            entry.comment = HousingText(comments[i], kListTextChars);
            entry.accessFlag = needAccess.data[i];
            data.AddEntry(std::move(entry));
        }
        // Saved after the entries are in, so the stamp describes a filled page.
        data.stamp = stamp;
    }
    const FCastleInfo& info = GetFCastleInfo();
    data.SetOwnCastle(info.ringValue, info.castleName);
    OpenCastleListWnd();
    data.pending = false;
    return 0;
}

int32_t OnFCastleVisitOwnResult(const RecordView<FCastleVisitOwnResultMsg>& msg) {
    return VisitResult(static_cast<int32_t>(msg.Get<0>()));
}

int32_t OnFCastleVisitResult(const RecordView<FCastleVisitResultMsg>& msg) {
    return VisitResult(static_cast<int32_t>(msg.Get<0>()));
}

int32_t OnFCastleInfo(const RecordView<FCastleInfoMsg>&) {
    RefreshInfo();
    return 0;
}

int32_t OnFCastleRingValue(const RecordView<FCastleRingValueMsg>& msg) {
    // The ring window and the castle window are both refreshed after this; the castle list takes
    // the same value for the own castle.
    GetFCastleInfo().ringValue = msg.Get<0>();
    CRingMng::GetInstance().RefreshWindow();
    RefreshInfo();
    return 0;
}

int32_t OnFCastleState(const RecordView<FCastleStateMsg>& msg) {
    const uint8_t received = msg.Get<0>();
    // A received 4 is stored as 3, so a change from 3 to 4 or back counts as no change and logs
    // nothing.
    const uint8_t state = received == 4 ? 3 : received;
    FCastleInfo& info = GetFCastleInfo();
    // Compared before the new state is stored, as afterwards the two would always be equal.
    const bool changed = state != info.state;
    info.state = state;
    // The ring's castle state: the friend list's castle button follows it.
    CRingMng& ring = CRingMng::GetInstance();
    ring.castleState = static_cast<int8_t>(state);
    ring.RefreshWindow();
    // A received 0 is stored but not announced. For a received 4 the keys are built from the
    // stored 3, giving ..._3_0 and ..._3_1; only 2 has a third numbered line. The line without a
    // number closes the group.
    if (changed && received != 0) {
        LogStateLine(LookupTextF("GAME_FCASTLE_STATE_LOGMSG_%d_0", state));
        LogStateLine(LookupTextF("GAME_FCASTLE_STATE_LOGMSG_%d_1", state));
        if (received == 2) LogStateLine(LookupTextF("GAME_FCASTLE_STATE_LOGMSG_%d_2", 2));
        LogStateLine(LookupTextF("GAME_FCASTLE_STATE_LOGMSG"));
    }
    RefreshInfo();
    return 0;
}

int32_t OnFCastleLevel(const RecordView<FCastleLevelMsg>& msg) {
    FCastleInfo& info = GetFCastleInfo();
    // The castle's own level follows the same rule as the section levels, with its own pair of
    // fields and its own text.
    StoreLevel(info.level, info.levelValue, msg.Get<0>(), msg.Get<1>(), "GAME_FCASTLE_INFO_MSG_CASTLE_LV_UP");
    return 0;
}

int32_t OnFCastleRight(const RecordView<FCastleRightMsg>& msg) {
    GetFCastleInfo().right = msg.Get<0>();
    RefreshInfo();
    return 0;
}

int32_t OnFCastleName(const RecordView<FCastleNameMsg>& msg) {
    GetFCastleInfo().castleName = HousingText(msg.Get<0>().Text(), kCastleNameChars + 1);
    RefreshInfo();
    return 0;
}

int32_t OnFCastleMaterialPoints(const RecordView<FCastleMaterialPointsMsg>& msg) {
    GetFCastleInfo().materialPoints = static_cast<int32_t>(msg.Get<0>());
    RefreshInfo();
    return 0;
}

int32_t OnFCastleSecondPoints(const RecordView<FCastleSecondPointsMsg>& msg) {
    GetFCastleInfo().secondPoints = static_cast<int32_t>(msg.Get<0>());
    RefreshInfo();
    return 0;
}

int32_t OnFCastleThirdPoints(const RecordView<FCastleThirdPointsMsg>& msg) {
    GetFCastleInfo().thirdPoints = msg.Get<0>();
    RefreshInfo();
    return 0;
}

int32_t OnFCastleFtLevel(const RecordView<FCastleFtLevelMsg>& msg) {
    return SectionLevel(msg, 0, "GAME_FCASTLE_INFO_MSG_FTSECT_LV_UP");
}
int32_t OnFCastleSuLevel(const RecordView<FCastleSuLevelMsg>& msg) {
    return SectionLevel(msg, 1, "GAME_FCASTLE_INFO_MSG_SUSECT_LV_UP");
}
int32_t OnFCastleBpLevel(const RecordView<FCastleBpLevelMsg>& msg) {
    return SectionLevel(msg, 2, "GAME_FCASTLE_INFO_MSG_BPSECT_LV_UP");
}
int32_t OnFCastleDemLevel(const RecordView<FCastleDemLevelMsg>& msg) {
    return SectionLevel(msg, 3, "GAME_FCASTLE_INFO_MSG_DEMSECT_LV_UP");
}

int32_t OnFCastleBaseTime1(const RecordView<FCastleBaseTime1Msg>& msg) { return BaseTime(0, msg.Get<0>()); }
int32_t OnFCastleBaseTime2(const RecordView<FCastleBaseTime2Msg>& msg) { return BaseTime(1, msg.Get<0>()); }
int32_t OnFCastleBaseTime3(const RecordView<FCastleBaseTime3Msg>& msg) { return BaseTime(2, msg.Get<0>()); }

int32_t OnFCastleReset(const RecordView<FCastleResetMsg>& msg) {
    // The furniture is deleted only if the reset names the castle whose ring id was stored on
    // entry; for another ring just the information window is refreshed.
    if (static_cast<int32_t>(msg.Get<0>()) == GetFCastleInfo().ringId) {
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DeleteAllFurniture();
        RefreshFurnitureListWnd();
    }
    RefreshInfo();
    return 0;
}

int32_t OnFCastleValue(const RecordView<FCastleValueMsg>& msg) {
    GetFCastleInfo().value = static_cast<int32_t>(msg.Get<0>());
    RefreshInfo();
    return 0;
}

int32_t OnFCastleAreaAdd(const RecordView<FCastleAreaAddMsg>& msg) {
    // Done before the model check, so the core furniture is spawned even when there is no model
    // set.
    CFieldMap::Instance().SpawnCastleCoreFurniture();
    CCastleModelSet* models = GetCastleModels();
    if (models == nullptr) return 0;
    const auto key = static_cast<int32_t>(msg.Get<0>());
    // Removing the key first makes a repeated message replace the area instead of adding it a
    // second time; the key is also what the remove message names.
    models->RemoveTriggerArea(key);
    models->AddTriggerArea(key, static_cast<int32_t>(msg.Get<1>()), static_cast<int16_t>(msg.Get<2>(0)),
                           static_cast<int16_t>(msg.Get<2>(1)), static_cast<int16_t>(msg.Get<2>(2)));
    return 0;
}

int32_t OnFCastleAreaRemove(const RecordView<FCastleAreaRemoveMsg>& msg) {
    if (CCastleModelSet* models = GetCastleModels()) models->RemoveTriggerArea(static_cast<int32_t>(msg.Get<0>()));
    return 0;
}

int32_t OnFCastleAreaEnterResult(const RecordView<FCastleAreaEnterResultMsg>& msg) {
    if (msg.Get<0>() != 0) return 0;
    // The answer does not say which area it is for, so the key of the last one triggered is used.
    // A nonzero result leaves the area in place.
    if (CCastleModelSet* models = GetCastleModels()) models->RemoveTriggerArea(models->GetLastTriggerKey());
    return 0;
}

int32_t OnItemDeliveryOpen(const RecordView<ItemDeliveryOpenMsg>&) {
    OpenItemDeliveryWnd();
    return 0;
}

int32_t OnItemDeliveryResult(const RecordView<ItemDeliveryResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<0>());
    // Here -1 logs and closes the window, 0 closes it silently, and other codes leave it open.
    if (result == -1) LogKey("GAME_ITEM_DELIVERY_ERRLOG");
    if (result == -1 || result == 0) CloseItemDeliveryWnd();
    return 0;
}

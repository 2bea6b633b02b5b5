/*
 * Turns the server's replies for pet repair, item services, refortifying and recycling into window
 * calls and stored state. Most handlers only convert fields to the signed or widened form a window
 * expects and pass them on. The recycle handlers share one RecycleState: start and end messages
 * switch the campaign, open and delivery messages store gauge and points before their window
 * opens, and the delivery message decides whether later world point lines are shown. The refortify
 * handlers share a session that lives until its list window is closed.
 */
#include "protocol/pet_services.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/chat_balloons.h"
#include "game/recycle_npc_figures.h"
#include "protocol/event_words.h"
#include "protocol/fusion_services.h"
#include "protocol/item_services.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "windows/card/material_window.h"
#include "game/item_manager.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/refortify_recycle.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"
#include "windows/item/repair_window.h"
#include "windows/status/chara_info_wnd.h"

namespace {

constexpr size_t kWorldPointChars = 255;

// Has one OK button and no callback, so nothing waits for the player's answer.
void ShowBox(const std::u16string& text, bool modal = true) {
    ShowMsgBox(nullptr, text.c_str(), modal, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

template <class T>
std::vector<T> VectorOf(wire::Span<T> s) {
    // Copies the elements, so the vector does not depend on the received message; a count of 0
    // gives an empty vector.
    return std::vector<T>(s.data, s.data + s.count);
}

// A centred system announcement.
void Announce(const char* key) { ShowChatBalloon(0, LookupTextF("%s", key), 1, nullptr, 0); }

// The member lists' recycle display, and the point window when it is open
// (which takes a new row count too).
void RefreshRecycleViews(RecycleState& state) {
    // The counter is raised even with the point window closed, so the member lists can notice a
    // change on their own.
    ++state.memberDisplayRefreshes;
    RefreshRecycleWndIfOpen();
}

// The gauge (a signed 16-bit value) and the points (widened with their sign).
void StoreGaugePoints(RecycleState& state, uint16_t gauge, uint32_t points) {
    // The 16 bits are taken as signed: 0xFFFF is stored as -1, not 65535.
    state.SetGauge(static_cast<int16_t>(gauge));
    state.points = static_cast<int32_t>(points);
}

}  // namespace

int32_t OnPetItemValues(const RecordView<PetItemValuesMsg>& msg) {
    using namespace pet_service;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* me = manager ? manager->GetMyPlayerChara() : nullptr;
    const uint32_t serial = msg.Get<Serial>();
    // Serial 0 means no pet item, so it is ruled out before the comparison; otherwise a message
    // with serial 0 would match a player without one.
    if (!me || me->GetPetItemSerial() == 0 || serial != me->GetPetItemSerial()) return 0;
    // B is passed before A, and both are cut from 64 to their low 32 bits.
    me->SetPetItemValues(static_cast<uint32_t>(msg.Get<ValueB64>()), static_cast<uint32_t>(msg.Get<ValueA64>()));
    UpdateCharaInfoWndsForObject(me->GetPetId());  // the pet's plate, not the item's serial
    return 0;
}

int32_t OnPetRepairList(const RecordView<PetRepairListMsg>& msg) {
    using namespace pet_service;
    const wire::Span<uint32_t> serials = msg.Get<PetIds>();
    const wire::Span<const char*> names = msg.Get<PetNames>();
    const wire::Span<uint32_t> flags = msg.Get<PetValues>();
    // The serials govern the list: a short name or flag array is dropped.
    if (names.count < serials.count || flags.count < serials.count) {
        WriteClientLogF(1, 0, "pet repair: %d pets, %d names, %d flags; dropped", serials.count, names.count,
                        flags.count);
        return 0;
    }
    std::vector<uint32_t> serialList;
    std::vector<std::u16string> nameList;
    std::vector<uint32_t> flagList;
    for (int32_t i = 0; i < serials.count; ++i) {
        serialList.push_back(serials[i]);
        // Names are converted with their own length limit; the three vectors grow together, so one
        // index names the same pet in each.
        nameList.push_back(ReceivedText(names[i], repair::kPetNameChars));
        flagList.push_back(flags[i]);
    }
    SetPetRepairList(msg.Get<Value>(), serialList, nameList, flagList);
    return 0;
}

int32_t OnPetRepairParams(const RecordView<PetRepairParamsMsg>& msg) {
    OpenPetRepairSetWnd(msg.Get<pet_service::Value>(), VectorOf(msg.Get<pet_service::Params>()));
    return 0;
}

int32_t OnPetValues(const RecordView<PetValuesMsg>& msg) {
    using namespace pet_service;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The cast yields null both for a missing character and for one that is not a CPet, so a
    // single check covers the two.
    auto* pet = dynamic_cast<CPet*>(manager ? manager->FindPet(static_cast<int32_t>(msg.Get<PetId>())) : nullptr);
    if (pet) pet->SetOwnerValues(msg.Get<ValueA8>(), static_cast<int32_t>(msg.Get<ValueB32>()), msg.Get<ValueC8>());
    return 0;
}

int32_t OnDemReinforceList(const RecordView<DemReinforceListMsg>& msg) {
    const wire::Span<uint32_t> serials = msg.Get<pet_service::Ids>();
    // Reinforcing has no use for the last two arguments, which the extension list fills from its
    // message, and passes 0.
    OpenMaterialRequest(MaterialFamily::kReinforce, serials.data, serials.count, msg.Get<pet_service::Value>(), 0, 0);
    return 0;
}

int32_t OnDemReinforceResult(const RecordView<DemReinforceResultMsg>& msg) {
    // The byte is read as signed, so 0xFF reaches the window as -1.
    CDemReinforceWnd::Instance().OnResult(static_cast<int8_t>(msg.Get<pet_service::Result>()), 0);
    return 0;
}

int32_t OnCardExtensionList(const RecordView<CardExtensionListMsg>& msg) {
    using namespace pet_service;
    const wire::Span<uint32_t> serials = msg.Get<Ids>();
    // The word is made signed before it is passed, as the result handler below does with its own.
    OpenMaterialRequest(MaterialFamily::kExtension, serials.data, serials.count, msg.Get<Value>(), msg.Get<Byte>(),
                        static_cast<int16_t>(msg.Get<Word>()));
    return 0;
}

int32_t OnCardExtensionResult(const RecordView<CardExtensionResultMsg>& msg) {
    CIrisCardExtensionWnd::Instance().OnResult(static_cast<int8_t>(msg.Get<pet_service::Result>()),
                                               static_cast<int16_t>(msg.Get<pet_service::Word>()));
    return 0;
}

int32_t OnReFortifyList(const RecordView<ReFortifyListMsg>& msg) {
    std::vector<uint32_t> serials = VectorOf(msg.Get<pet_service::Ids>());
    // An open window has its list replaced in place; only a closed one needs the event.
    if (IsReFortifyListWndOpen()) {
        ReFortifySession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
        return 0;
    }
    EventWords words;
    // The count goes first so the receiver knows how many serials follow: serials 10 and 11 are
    // posted as 2, 10, 11.
    words.Word(static_cast<uint32_t>(serials.size()));
    for (uint32_t s : serials) words.Word(s);
    words.Post(kEventReFortifyList);
    return 0;
}

int32_t OnReFortifyData(const RecordView<ReFortifyDataMsg>& msg) {
    const wire::ByteSpan data = msg.Get<pet_service::Data>();
    ReFortifySession::Instance().SetOptions(data.data, data.count);
    return 0;
}

int32_t OnReFortifyValues(const RecordView<ReFortifyValuesMsg>& msg) {
    const std::vector<uint16_t> values = VectorOf(msg.Get<pet_service::FortifyValues>());
    std::vector<int16_t> changes(values.size());
    // Changes can be negative: a received 65535 becomes -1 and 3 stays 3.
    std::transform(values.begin(), values.end(), changes.begin(), [](uint16_t v) { return static_cast<int16_t>(v); });
    CReFortifyWnd::Instance().SetChanges(changes.data(), static_cast<int32_t>(changes.size()));
    return 0;
}

int32_t OnReFortifyResult(const RecordView<ReFortifyResultMsg>& msg) {
    if (msg.Get<pet_service::Result32>() == 0) {
        // Named by the item the request was sent for.
        const ReFortifySession& session = ReFortifySession::Instance();
        // Looked up while the session still holds the choice, since closing the list below ends
        // it.
        const ItemRecord* chosen = CItemManager::Instance().FindItem(static_cast<int32_t>(session.ChosenSerial()));
        // The item id kept in the session comes first, so the name is found even if the item has
        // left the inventory. The inventory is the second source, and 0 remains when neither knows
        // it.
        const int32_t id = session.ChosenItemId() > 0 ? session.ChosenItemId()
                           : chosen != nullptr       ? static_cast<int32_t>(chosen->ItemId)
                                                     : 0;
        LogSystemLine(ServiceItemName(static_cast<uint32_t>(id)) + LookupTextF("GAME_REFORTIFY_OK"));
    } else {
        const std::u16string text = LookupTextF("GAME_REFORTIFY_ERR");
        LogSystemLine(text);
        ShowBox(text);
    }
    // Closing the list ends the session itself; the end goes out here only
    // when no list was left to close (never twice).
    const bool listOpen = IsReFortifyListWndOpen();
    // The open state was read just before this; asked after the two closes it would be false and
    // the end would go out a second time.
    CloseReFortifyWnd();
    CloseReFortifyListWnd();
    if (!listOpen) SendServiceClose(GetItemServiceSends().reFortifyEnd);
    return 0;
}

int32_t OnRecycleEventStart(const RecordView<RecycleEventStartMsg>& msg) {
    RecycleState& state = RecycleState::Instance();
    state.endTime = static_cast<int32_t>(msg.Get<pet_service::EventNumber>());
    // A negative number means no campaign; zero and above is its end time.
    state.campaign = state.endTime >= 0;
    state.SetMask(msg.Get<pet_service::Value>());
    if (state.campaign) {
        Announce("GAME_RECYCLEWND_START_ANNOUNCE");
        // Set only when the campaign runs; a negative start message leaves the gauge as it was.
        state.SetGauge(recycle::kCampaignGauge);
    }
    // Comes after the state is complete, because the open window is refreshed from it.
    RefreshRecycleViews(state);
    SetRecycleEventActive(state.campaign);
    ApplyRecycleNpcFigures();
    return 0;
}

int32_t OnRecycleEventEnd(const RecordView<RecycleEventEndMsg>& msg) {
    RecycleState& state = RecycleState::Instance();
    const auto endTime = static_cast<int32_t>(msg.Get<pet_service::EventNumber>());
    // Needs the old campaign flag, so it stands before the assignment below. A second end message
    // then finds the flag false and does not announce again.
    if (endTime < 0 && state.campaign) {
        Announce("GAME_RECYCLEWND_END_ANNOUNCE");
        state.SetGauge(0);
    }
    // An end message may carry a new end time instead: the campaign goes on with the gauge at the
    // campaign value and without an announcement. With -1 the old end time stays stored.
    if (endTime >= 0) {
        state.endTime = endTime;
        state.SetGauge(recycle::kCampaignGauge);
    }
    state.campaign = endTime >= 0;
    state.SetMask(msg.Get<pet_service::Value>());
    RefreshRecycleViews(state);
    SetRecycleEventActive(state.campaign);
    ApplyRecycleNpcFigures();
    return 0;
}

int32_t OnRecyclePoints(const RecordView<RecyclePointsMsg>& msg) {
    // Only the points change; the gauge and the member display counter are left alone.
    RecycleState::Instance().points = static_cast<int32_t>(msg.Get<pet_service::Points>());
    RefreshRecycleWndIfOpen();
    return 0;
}

int32_t OnRecycleOpen(const RecordView<RecycleOpenInfoMsg>& msg) {
    // Stored first so that the window opens with the new values.
    StoreGaugePoints(RecycleState::Instance(), msg.Get<pet_service::Rate>(), msg.Get<pet_service::Points>());
    OpenRecycleWnd();
    return 0;
}

int32_t OnRecycleDelivery(const RecordView<RecycleDeliveryInfoMsg>& msg) {
    using namespace pet_service;
    RecycleState& state = RecycleState::Instance();
    StoreGaugePoints(state, msg.Get<Rate>(), msg.Get<Points>());
    // The third field is rate B, the fourth rate A (percent).
    state.rateB = msg.Get<DeliveryA>();
    state.rateA = msg.Get<DeliveryB>();
    // World points apply only below the campaign gauge. The flag stays in the state and is read by
    // OnRecycleWorldPoint.
    state.worldPoint = state.gauge < recycle::kCampaignGauge;
    OpenRecycleDeliveryWnd();
    return 0;
}

int32_t OnRecycleResult(const RecordView<RecycleResultMsg>& msg) {
    using namespace pet_service;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    // Any result but 0 ends here, before the points are touched; -2 has its own text and the
    // others share one.
    if (result != 0) {
        LogSystemLine(LookupTextF(result == -2 ? "GAME_RECYCLEDELIVERYWND_ERRMSG" : "GAME_ITEM_DELIVERY_ERRLOG"));
        return 0;
    }
    FinishRecycleDelivery(static_cast<int16_t>(msg.Get<Rate>()), static_cast<int32_t>(msg.Get<Points>()));
    // Compares the points held in the state after the finish call, not the message field. Reaching
    // the limit exactly already shows the box.
    if (RecycleState::Instance().points >= kRecycleResultBoxPoints) {
        ShowBox(LookupTextF("GAME_RECYCLEDELIVERYWND_RESULT_POINT"));
    }
    return 0;
}

int32_t OnRecycleWorldPoint(const RecordView<RecycleWorldPointMsg>& msg) {
    // Uses the flag of the last delivery message, so no line appears if that one had the gauge at
    // or above the campaign value.
    if (!RecycleState::Instance().worldPoint) return 0;
    LogSystemLine(FillTextArguments(LookupTextF("GAME_RECYCLEDELIVERY_WORLDPOINT_LOG"),
                          {TextArgument::Number(static_cast<int64_t>(msg.Get<pet_service::WorldPoints>()))},
                          kWorldPointChars));
    return 0;
}

/*
 * Hands the server's fusion, card assembly and potential force messages to the item windows. Most
 * handlers unpack the record and make one window call. The two serial lists first look at the
 * Deferred field: 0 fills the session object at once, anything else queues the list as an event
 * for a later frame. When queuing fails, the service is closed by a message to the server instead.
 */
#include "protocol/fusion_services.h"

#include <string>
#include <vector>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "protocol/event_words.h"
#include "protocol/item_services.h"
#include "protocol/notice_box.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/card/material_window.h"
#include "windows/item/armor_fusion_window.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/potential_force_session.h"

namespace {

// Copies s.count serials into a vector the handler owns; an empty span gives an empty vector.
std::vector<uint32_t> SerialsOf(wire::Span<uint32_t> s) { return std::vector<uint32_t>(s.data, s.data + s.count); }

// The list of a deferred list message: the count, then the serials.
bool PostList(int32_t type, const std::vector<uint32_t>& serials) {
    // Three serials become four words, with 3 in front. A false return means that the event was
    // not queued, and the caller must then end the service itself.
    EventWords words;
    words.Word(static_cast<uint32_t>(serials.size()));
    for (uint32_t s : serials) words.Word(s);
    return words.TryPost(type);
}

}  // namespace

int32_t OnArmorFusionReset(const RecordView<ArmorFusionResetMsg>&) {
    OpenArmorFusionWnd();
    return 0;
}

int32_t OnArmorFusionResult(const RecordView<ArmorFusionResultMsg>& msg) {
    // The unsigned result byte is read as signed, so 255 reaches the window as -1.
    OnArmorFusionAnswer(static_cast<int8_t>(msg.Get<fusion::Result>()));
    return 0;
}

int32_t OnDemArmorFusionReset(const RecordView<DemArmorFusionResetMsg>&) {
    OpenDemArmorFusionWnd();
    return 0;
}

int32_t OnIrisCardAssembleList(const RecordView<IrisCardAssembleListMsg>& msg) {
    using namespace fusion;
    const wire::Span<uint32_t> serials = msg.Get<Serials>();
    // Value3 travels unsigned but is passed on as signed: 65535 becomes -1.
    OpenMaterialRequest(MaterialFamily::kAssemble, serials.data, serials.count, msg.Get<Value1>(), msg.Get<Value2>(),
                        static_cast<int16_t>(msg.Get<Value3>()));
    return 0;
}

int32_t OnIrisCardAssembleResult(const RecordView<IrisCardAssembleResultMsg>& msg) {
    CIrisCardAssembleWnd::Instance().OnResult(static_cast<int8_t>(msg.Get<fusion::Result>()),
                                              static_cast<int16_t>(msg.Get<fusion::Value>()));
    return 0;
}

int32_t OnPotentialForceList(const RecordView<PotentialForceListMsg>& msg) {
    std::vector<uint32_t> serials = SerialsOf(msg.Get<fusion::Serials>());
    if (msg.Get<fusion::Deferred>() == 0) {
        PotentialForceSession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
    } else if (!PostList(kEventPotentialForceList, serials)) {
        // Without the event no list will be shown, so the service is closed rather than left open.
        SendServiceClose(GetItemServiceSends().potentialForceClose);
    }
    return 0;
}

int32_t OnFusionReleaseList(const RecordView<FusionReleaseListMsg>& msg) {
    std::vector<uint32_t> serials = SerialsOf(msg.Get<fusion::Serials>());
    if (msg.Get<fusion::Deferred>() == 0) {
        FusionReleaseSession::Instance().SetItemList(serials.data(), static_cast<int32_t>(serials.size()));
    } else if (!PostList(kEventFusionReleaseList, serials)) {
        SendServiceClose(GetItemServiceSends().fusionReleaseClose);
    }
    return 0;
}

int32_t OnFusionReleaseResult(const RecordView<FusionReleaseResultMsg>& msg) {
    const uint8_t result = msg.Get<fusion::Result>();
    if (result == 0 || result >= 253) {
        // Failure codes count down from 256: 255 looks up ERR1 and 253 looks up ERR3, while 0
        // keeps ERR0. Results 1 to 252 show no text.
        const std::u16string text = LookupTextF("GAME_FUSIONRELEASE_ERR%d", result == 0 ? 0 : 256 - result);
        LogSystemLine(text);
        ShowNoticeBox(text);
    }
    // Both windows close on every result, failures included.
    CloseFusionReleaseListWnd();
    CloseFusionReleaseWnd();
    return 0;
}

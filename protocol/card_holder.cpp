/*
 * Handles the answers for the card holder and the DEM windows. The list fills or opens the holder
 * window, and a take-out answer is completed from the slot and count kept in the shared holder
 * state, since the message has only a result. The cost messages feed the cost window and keep the
 * own player's cost limit in step with it. Failures end in a notice box or a system line.
 */
#include "protocol/card_holder.h"

#include <algorithm>
#include <string>

#include "chara/own_player_info.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/game_support.h"
#include "protocol/notice_box.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"
#include "ui/framework/main_win.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_wnd.h"
#include "windows/card/card_holder.h"
#include "windows/card/dem_cost_wnd.h"
#include "windows/card/dem_part_switch_wnd.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/simple_ai_setting_wnd.h"

namespace {

constexpr size_t kHolderNameChars = 64;  // 63 characters and the terminator

}  // namespace

void EndDemCostRequest() { CDEMCostLimitWnd::Instance().EndRaiseRequest(); }

int32_t RequestDemCostAddition(uint16_t amount) { return CDEMCostLimitWnd::Instance().RequestRaise(amount); }

int32_t OnCardHolderList(const RecordView<CardHolderListMsg>& msg) {
    using namespace card_holder;
    // The field is unsigned on the wire; the cast turns 0xFFFFFFFF into the -1 tested below.
    const auto result = static_cast<int32_t>(msg.Get<Result>());
    if (result == -1) {
        ShowNoticeBox(LookupTextF("GAME_CARDHOLDER_CREATE_ERR"));
    } else if (result == 0) {
        const wire::ByteSpan counts = msg.Get<Slots>();
        if (IsCardHolderWndOpen()) {
            CCardHolderWnd::Instance().ApplyHolderCounts(counts.data, counts.count);
        } else {
            // The opening fill reads only the counts that were sent; slots
            // past them are not held.
            for (int32_t i = 0; i < CCardHolderWnd::kSlots; ++i) {
                // With 3 counts sent, slots 0 to 2 take their signed byte and the slots from 3 on
                // become 0.
                const int32_t count = i < counts.count ? static_cast<int8_t>(counts.data[i]) : 0;
                SetCardHolderSlot(1, i, count, i);
            }
            OpenCardHolderWnd();
        }
    }
    // Enabled again after a failure too, otherwise the window would stay locked if it was disabled
    // while waiting.
    if (IsCardHolderWndOpen()) CCardHolderWnd::Instance().EnableWindow(1);
    return 0;
}

int32_t OnCardHolderOwner(const RecordView<CardHolderOwnerMsg>& msg) {
    GetCardHolderState().ownerName = ReceivedText(msg.Get<card_holder::Name>().Text(), kHolderNameChars);
    return 0;
}

int32_t OnCardHolderTakeOut(const RecordView<CardHolderTakeOutResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<card_holder::Result>());
    CardHolderState& state = GetCardHolderState();
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_CARDHOLDER_GET_ERR"));
    } else if (result == 0) {
        // The pending slot and count must still be those of the request when this answer arrives.
        if (IsCardHolderWndOpen()) CCardHolderWnd::Instance().ApplyTakeOut(state.pendingSlot, state.pendingCount);
        LogSystemLine(LookupTextF("GAME_CARDHOLDER_GET_OK"));
    }
    if (IsCardHolderWndOpen()) CCardHolderWnd::Instance().EnableWindow(1);
    return 0;
}

int32_t OnCardHolderStored(const RecordView<CardHolderStoredMsg>& msg) {
    using namespace card_holder;
    if (msg.Get<Result>() != 0) {
        ShowNoticeBox(LookupTextF("GAME_CARDHOLDER_ERR_IN"));
        return 0;
    }
    const wire::Span<uint32_t> codes = msg.Get<ResultCodes>();
    const wire::Span<uint16_t> ids = msg.Get<CardIds>();
    // Each result names its card by the id at the same place; a result
    // without one is dropped rather than read past the sent ids.
    if (ids.count < codes.count) {
        WriteClientLogF(1, 0, "card holder: %d results for %d cards; the rest dropped", codes.count, ids.count);
    }
    // With 5 codes and 3 ids, the first 3 pairs are added and the result window still opens.
    const int32_t n = std::min(codes.count, ids.count);
    for (int32_t i = 0; i < n; ++i) AddCardHolderResult(static_cast<int32_t>(codes[i]), ids[i]);
    OpenCardHolderResultWnd();
    return 0;
}

int32_t OnDemCostInfo(const RecordView<DemCostInfoMsg>& msg) {
    using namespace card_holder;
    // The cost limit below is read from the own player's record, so nothing opens without one.
    if (!OwnPlayerExists()) return 0;
    OpenDemCostWnd();
    // The released cells are the own player's count.
    CDEMCostLimitWnd::Instance().ApplyInfo(msg.Get<UsedCost>(), msg.Get<AddedCost>(),
                                           static_cast<uint16_t>(GetOwnPlayerInfo().base.costLimit));
    return 0;
}

int32_t OnDemCostResult(const RecordView<DemCostResultMsg>& msg) {
    using namespace card_holder;
    const auto result = static_cast<int8_t>(msg.Get<SmallResult>());
    if (result == 0) {
        const uint16_t cells = msg.Get<NewCost>();
        // Level 0 stands in when there is no own player.
        const int32_t level = OwnPlayerExists() ? GetOwnPlayerInfo().base.level : 0;
        CDEMCostLimitWnd::Instance().ApplyRaise(msg.Get<UsedCost>(), msg.Get<AddedCost>(), cells, level);
        // Stored so that the next OnDemCostInfo, which takes the limit from this record, shows the
        // raised number.
        if (OwnPlayerExists()) GetOwnPlayerInfo().base.costLimit = static_cast<int16_t>(cells);
        RefreshStatusWindows();
        return 0;
    }
    // The codes count down from -1 while the text keys count up from 0: -1 gives ERROR_0 and -4
    // gives ERROR_3. Other codes log nothing but still end the request.
    if (result >= -4 && result <= -1) LogSystemLine(LookupTextF("GAME_DEMCOST_ERROR_%d", -result - 1));
    EndDemCostRequest();
    return 0;
}

int32_t OnDemFormResult(const RecordView<DemFormResultMsg>& msg) {
    const uint8_t result = msg.Get<card_holder::SmallResult>();
    if (result == 0) {
        CPartnerDetailWnd::Instance().Close();
        CloseAICustomSettingWnd();
        CloseSimpleAISettingWnd();
    } else {
        // The byte is compared unsigned here, so 254 is what a signed reading would call -2; other
        // nonzero values share the first text.
        LogSystemLine(LookupTextF(result == 254 ? "GAME_DEMFORM_ERROR2" : "GAME_DEMFORM_ERROR1"));
    }
    // All mask bits are set, so no shortcut group is left out; this runs after a refusal as well
    // as after a change.
    RefreshShortcutIcons(~0u);
    if (IsShortcutWndOpen()) CShortcutWnd::Instance().LayoutIcons();
    return 0;
}

int32_t OnDemCustomOpen(const RecordView<DemCustomOpenMsg>&) {
    OpenDemPartSwitchWnd();
    return 0;
}

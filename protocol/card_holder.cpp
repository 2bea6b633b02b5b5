#include "protocol/card_holder.h"

#include <string>

#include "chara/own_player_info.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/game_support.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"
#include "ui/framework/main_win.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_wnd.h"
#include "windows/card/card_holder.h"
#include "windows/card/dem_windows.h"
#include "windows/partner/partner_setting_windows.h"

namespace {

constexpr size_t kHolderNameChars = 64;

void ShowBox(const std::u16string& text) { ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1); }

}  // namespace

void EndDemCostRequest() {
    CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
    window.SetRequestMark(false);
    window.EnableRequestControl(false);
}

int32_t RequestDemCostAddition(uint16_t amount) {
    CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
    if (window.IsOpen()) window.SetRequestMark(true);
    return SendDemCostLimitSet(amount);
}

int32_t OnCardHolderData(const RecordView<CardHolderDataMsg>& msg) {
    using namespace card_holder;
    const auto result = static_cast<int32_t>(msg.Get<Result>());
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    if (result == -1) {
        ShowBox(LookupTextF("GAME_CARDHOLDER_CREATE_ERR"));
    } else if (result == 0) {
        const wire::ByteSpan slots = msg.Get<Slots>();
        if (window.IsOpen()) {
            window.SetSlots(slots.data, static_cast<size_t>(slots.count));
        } else {
            window.Open(slots.data, static_cast<size_t>(slots.count));
        }
    }
    if (window.IsOpen()) window.Enable();
    return 0;
}

int32_t OnCardHolderName(const RecordView<CardHolderNameMsg>& msg) {
    CCardHolderWnd::Instance().SetName(ReceivedText(msg.Get<card_holder::Name>().Text(), kHolderNameChars + 1));
    return 0;
}

int32_t OnCardHolderTakeResult(const RecordView<CardHolderTakeResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<card_holder::Result>());
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_CARDHOLDER_GET_ERR"));
    } else if (result == 0) {
        window.ApplyPendingTake();
        LogSystemLine(LookupTextF("GAME_CARDHOLDER_GET_OK"));
    }
    window.Enable();
    return 0;
}

int32_t OnCardHolderResult(const RecordView<CardHolderResultMsg>& msg) {
    using namespace card_holder;
    if (msg.Get<Result>() != 0) {
        ShowBox(LookupTextF("GAME_CARDHOLDER_ERR_IN"));
        return 0;
    }
    const wire::Span<uint32_t> ids = msg.Get<CardIds>();
    const wire::Span<uint16_t> counts = msg.Get<Counts>();
    if (ids.count != counts.count) {
        WriteClientLogF(1, 0, "card holder: %d cards for %d counts; dropped", ids.count, counts.count);
        return 0;
    }
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    for (int32_t i = 0; i < ids.count; ++i) window.AddResult({ids[i], counts[i]});
    window.OpenResultWindow();
    return 0;
}

int32_t OnDemCostInfo(const RecordView<DemCostInfoMsg>& msg) {
    using namespace card_holder;
    if (!OwnPlayerExists()) return 0;
    const int32_t used = msg.Get<UsedCost>();
    const int32_t added = msg.Get<AddedCost>();
    CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
    window.Open();
    SetDemCostLimitValues(used, used + added, GetOwnPlayerInfo().base.costLimit);
    window.SetNoAddition(added == 0);
    return 0;
}

int32_t OnDemCostResult(const RecordView<DemCostResultMsg>& msg) {
    using namespace card_holder;
    const uint8_t result = msg.Get<SmallResult>();
    if (result == 0) {
        const int32_t used = msg.Get<UsedCost>();
        const int32_t added = msg.Get<AddedCost>();
        const uint16_t cost = msg.Get<NewCost>();
        CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
        if (window.IsOpen()) {
            SetDemCostLimitValues(used, used + added, cost);
            window.Redraw();
            window.SetNoAddition(added == 0);
        }
        if (OwnPlayerExists()) GetOwnPlayerInfo().base.costLimit = static_cast<int16_t>(cost);
        RefreshStatusWindows();
        return 0;
    }
    if (result >= 252) LogSystemLine(LookupTextF("GAME_DEMCOST_ERROR_%d", 255 - result));
    EndDemCostRequest();
    return 0;
}

int32_t OnDemFormResult(const RecordView<DemFormResultMsg>& msg) {
    const uint8_t result = msg.Get<card_holder::SmallResult>();
    if (result == 0) {
        CPartnerDetailWnd::Instance().Close();
        CAICustomSettingWnd::Instance().Close();
        CAISimpleSettingWnd::Instance().Close();
    } else {
        LogSystemLine(LookupTextF(result == 254 ? "GAME_DEMFORM_ERROR2" : "GAME_DEMFORM_ERROR1"));
    }
    RefreshShortcutIcons(~0u);
    if (IsShortcutWndOpen()) CShortcutWnd::Instance().LayoutIcons();
    return 0;
}

int32_t OnDemCustomOpen(const RecordView<DemCustomOpenMsg>&) {
    CDemCustomWnd::Instance().Open();
    return 0;
}

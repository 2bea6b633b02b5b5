/*
 * Applies the server's messages about the DEM chip panel to DemicPanelStore and to the panel's
 * windows. Page numbers arrive in wire form and go through demic::PageFromWire, where a negative
 * outcome means the number names no page. The answers to an edit start, a page save and an engage
 * change set the store's requestIdle to true, on refusal as well as on success.
 */
#include "protocol/demic_panel.h"

#include <algorithm>
#include <string>

#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "protocol/card_holder.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/card/demic_window.h"
#include "windows/card/demic_panel_store.h"

namespace {

constexpr int32_t kDemicEffectX = 175;
constexpr int32_t kDemicEffectY = 212;

}  // namespace

int32_t OnDemicInit(const RecordView<DemicInitMsg>& msg) {
    using namespace demic_panel;
    DemicPanelStore::Instance().Init(msg.Get<ReleasedCells>(), msg.Get<ExtraPageFlags>(0) != 0,
                                     msg.Get<ExtraPageFlags>(1) != 0);
    return 0;
}

int32_t OnDemicPage(const RecordView<DemicPageMsg>& msg) {
    using namespace demic_panel;
    const int32_t page = demic::PageFromWire(msg.Get<WirePage>());
    if (page < 0) {
        WriteClientLogF(1, 0, "demic: page %u names no panel page; dropped", msg.Get<WirePage>());
        return 0;
    }
    const wire::Span<uint16_t> ids = msg.Get<ChipIds>();
    const wire::Span<uint16_t> amounts = msg.Get<Amounts>();
    // Only entries present in both lists are loaded: 81 ids with 80 amounts load 80, so no id is
    // read without its amount.
    DemicPanelStore::Instance().LoadDemicPage(page, ids.data, amounts.data,
                                              static_cast<int32_t>(std::min(ids.count, amounts.count)));
    if (CDemicWnd::Instance().IsOpen()) CDemicWnd::Instance().PageChanged();
    return 0;
}

int32_t OnDemicOpen(const RecordView<DemicWindowOpenMsg>&) {
    OpenDemicWnd();
    CDemicWnd::Instance().ShowFrame(true);
    return 0;
}

int32_t OnDemicEditStart(const RecordView<DemicEditStartMsg>& msg) {
    using namespace demic_panel;
    DemicPanelStore& store = DemicPanelStore::Instance();
    CDemicWnd& window = CDemicWnd::Instance();
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    const int32_t page = demic::PageFromWire(msg.Get<WirePage>());
    // A good result for an unknown page falls through both branches and changes nothing but
    // requestIdle.
    if (result >= 0 && page >= 0) {
        store.SetDemicPageEditMode(page, true);
        window.ShowFrame(false);
        window.PageChanged();
        window.PlayEffect(CDemicWnd::kEditStartEffect, kDemicEffectX, kDemicEffectY, 1000);
    } else if (result <= -1 && result >= -3) {
        // Results -1, -2 and -3 select error texts 0, 1 and 2: byte 0xFE is -2, and 2 - 1 gives 1.
        LogSystemLine(LookupTextF("GAME_DEMIC_RESET_ERROR_%d", -result - 1));
    }
    store.requestIdle = true;
    return 0;
}

int32_t OnDemicPageSave(const RecordView<DemicPageSaveMsg>& msg) {
    using namespace demic_panel;
    DemicPanelStore& store = DemicPanelStore::Instance();
    CDemicWnd& window = CDemicWnd::Instance();
    // Set ahead of the early returns, so every outcome of a save leaves it true. Setting it after
    // RunPendingPageOperation would overwrite whatever that call left in the flag.
    store.requestIdle = true;
    const uint8_t result = msg.Get<Result>();
    if (result == 0) {
        const int32_t page = demic::PageFromWire(msg.Get<WirePage>());
        if (page < 0) {
            WriteClientLogF(1, 0, "demic: save answer for page %u; dropped", msg.Get<WirePage>());
            return 0;
        }
        store.SetDemicPageEditMode(page, false);
        // Read before the pending operation runs, so the choice below rests on the operation that
        // was waiting for this save. After a close, the saved effect and the frame are skipped.
        const bool closing = store.pendingOp == DemicPendingOp::kClose;
        window.RunPendingPageOperation();
        if (!closing) {
            window.PlayEffect(CDemicWnd::kSavedEffect, kDemicEffectX, kDemicEffectY, 2000);
            window.ShowFrame(true);
        }
        return 0;
    }
    // Results 248 to 255 select lock errors 7 down to 0, such as 253 for error 2, and 246 selects
    // error 8. Any other nonzero byte is shown as a signed number in a message box: 247 as -9, 5
    // as 5.
    if (result >= 248 || result == 246) {
        LogSystemLine(LookupTextF("GAME_DEMIC_LOCK_ERROR_%d", result == 246 ? 8 : 255 - result));
        return 0;
    }
    const std::string number = std::to_string(static_cast<int8_t>(result));
    // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 text.
    const std::u16string text(number.begin(), number.end());
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

int32_t OnDemicEstimate(const RecordView<DemicEstimateMsg>& msg) {
    using namespace demic_panel;
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    // The estimate needs the own player's weapon type, so without a player the message is ignored
    // and the test window is not opened.
    if (me == nullptr) return 0;
    const wire::Span<uint16_t> values = msg.Get<EstimateValues>();
    const wire::Span<uint32_t> words = msg.Get<EstimateWords>();
    DemicPanelStore::Instance().FillEstimateResult(values.data, static_cast<int32_t>(values.count), words.data,
                                                   static_cast<int32_t>(words.count), msg.Get<EstimateA>(),
                                                   msg.Get<EstimateB>(), me->GetWeaponType());
    OpenDemicTestWnd();
    return 0;
}

int32_t OnDemicEngage(const RecordView<DemicEngageMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<demic_panel::Result>());
    CDemicWnd& window = CDemicWnd::Instance();
    if (window.IsOpen()) window.OnEngageAnswer(result == 0);
    if (result == -1 || result == -2) {
        // The text number is the negated result itself, 1 for -1 and 2 for -2, without the shift
        // by one that edit start errors use.
        LogSystemLine(LookupTextF("GAME_DEMIC_ENGAGE_ERROR_%d", -result));
        EndDemCostRequest();
    }
    DemicPanelStore::Instance().requestIdle = true;
    return 0;
}

#include "protocol/look_change.h"

#include <algorithm>

#include "services/log/log_lines.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "core/text/text_table.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "windows/item/item_select_manager.h"
#include "windows/shop/look_change_windows.h"

namespace {

template <class T>
T At(wire::Span<T> values, int32_t i) {
    return i < values.count ? values[i] : T{};
}

// The shared answer of the face, hair and hair colour changes.
int32_t OnExtendResult(uint8_t result, const char* successKey) {
    if ((result & 0x80) != 0) {
        LogSystemLine(LookupTextF("GAME_LOOKCHGEXTENDMSG_ERR%d", static_cast<int8_t>(result)));
    } else if (result == 0) {
        LogSystemLine(LookupTextF("%s", successKey));
        LookDataRequestSender()();
        if (CLookChangeWnd::Instance().IsOpen()) {
            CLookChangeWnd::Instance().ForgetMsgBoxes();
            CLookChgExtendWnds::Instance().CloseBoth();
        }
    }
    CItemSelectManager::Instance().SetRequestPending(false);
    return 0;
}

}  // namespace

std::function<int32_t()>& LookDataRequestSender() {
    static std::function<int32_t()> sender = [] { return SendLookDataRequest(); };
    return sender;
}

int32_t OnLookChoices(const RecordView<LookChoicesMsg>& msg) {
    using namespace look_change;
    CItemSelectManager& select = CItemSelectManager::Instance();
    select.ClearLookChoices();
    const auto first = msg.Get<Codes>(0);
    for (int32_t i = 0; i < first.count; ++i) select.AddLookChoice(LookChoice{0, first[i], 0, 0});
    const auto second = msg.Get<Codes>(1);
    const auto third = msg.Get<Codes>(2);
    const auto prices = msg.Get<Prices>();
    const int32_t pairs = std::max({second.count, third.count, prices.count});
    for (int32_t i = 0; i < pairs; ++i) select.AddLookChoice(LookChoice{1, At(second, i), At(third, i), At(prices, i)});
    const wire::ByteSpan fourth = msg.Get<Fourth>();
    for (int32_t i = 0; i < fourth.count; ++i) select.AddLookChoice(LookChoice{2, fourth.data[i], 0, 0});
    OpenLookChangeWnd();
    return 0;
}

int32_t OnLookChangeResult(const RecordView<LookChangeResultMsg>& msg) {
    using namespace look_change;
    const uint8_t result = msg.Get<Result>();
    if (result == 0) {
        CLookChangeWnd::Instance().Close();
        LogSystemLine(LookupTextF("GAME_LOOKCHANGEWND_ERR0"));
    } else if ((result & 0x80) != 0) {
        LogSystemLine(LookupTextF("GAME_LOOKCHANGEWND_ERR%d", static_cast<int8_t>(result)));
    }
    return 0;
}

int32_t OnFaceChangeResult(const RecordView<FaceChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_FACE_ERR0");
}

int32_t OnHairChangeResult(const RecordView<HairChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_HAIR_ERR0");
}

int32_t OnHairColorChangeResult(const RecordView<HairColorChangeResultMsg>& msg) {
    using namespace look_change;
    return OnExtendResult(msg.Get<Result>(), "GAME_LOOKCHGEXTENDMSG_HAIRCOLOR_ERR0");
}

int32_t OnLookValues(const RecordView<LookValuesMsg>& msg) {
    if (!OwnPlayerExists()) return 0;
    OwnPlayerValues& v = GetOwnPlayerValues();
    v.look1 = msg.Get<0>();
    v.look2 = msg.Get<1>();
    v.look3 = msg.Get<2>();
    v.look4 = msg.Get<3>();
    v.look5 = msg.Get<4>();
    CLookChangeWnd& window = CLookChangeWnd::Instance();
    if (!window.IsOpen()) return 0;
    window.ForgetMsgBoxes();
    CItemSelectManager::Instance().RebuildLookData();
    window.Rebuild();
    CLookChgExtendWnds::Instance().CloseBoth();
    return 0;
}

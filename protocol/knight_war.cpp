#include "protocol/knight_war.h"

#include <algorithm>
#include <string>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/chat_balloons.h"
#include "protocol/chara_entry.h"
#include "protocol/record_lists.h"
#include "session/server_link.h"
#include "windows/war/knight_war.h"

namespace {

constexpr size_t kKnightWarNameChars = 256;
constexpr uint32_t kKeepPrevious = 0xFFFFFFFFu;
constexpr uint32_t kStateModeBoth = 2;
constexpr uint8_t kWarGroupBits = 0x0F;

int32_t BattleKind() { return GetOwnEntryValues().battleKind; }

void TakeOrderIds(KnightWarState& war, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    war.orderIds = {a, b, c, d};
    if (BattleKind() == kBattleKindKnightWar) ++war.emblemRefreshes;
}

// The own player is in the war: its state is kept over a new war state.
bool OwnPlayerAtWar() {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    const CClientBaseChara* own = me ? FindClientChara(me->GetObjectIdSigned()) : nullptr;
    return own && (own->GetBaseInfo().knightWarGroup & kWarGroupBits) != 0;
}

void OpenBattle() { GetKnightWarState().battle.OpenWith(BattleKind()); }

}  // namespace

int32_t OnKnightWarRegister(const RecordView<KnightWarRegisterMsg>& msg) {
    using knight_war::RegisterValues;
    KnightWarState& war = GetKnightWarState();
    war.header = {msg.Get<RegisterValues>(0), msg.Get<RegisterValues>(1), msg.Get<RegisterValues>(2),
                  msg.Get<RegisterValues>(3), msg.Get<RegisterValues>(4), msg.Get<RegisterValues>(9),
                  msg.Get<RegisterValues>(10)};
    TakeOrderIds(war, msg.Get<RegisterValues>(5), msg.Get<RegisterValues>(6), msg.Get<RegisterValues>(7),
                 msg.Get<RegisterValues>(8));
    war.registration.OpenWith(BattleKind());
    return 0;
}

int32_t OnKnightWarState(const RecordView<KnightWarStateMsg>& msg) {
    using knight_war::StateValues;
    KnightWarState& war = GetKnightWarState();
    const uint32_t previousMode = war.header[0];
    const uint32_t previousLast = war.header[5];
    if (!OwnPlayerAtWar()) {
        KnightWarState cleared;
        cleared.registration = war.registration;
        cleared.battle = war.battle;
        cleared.result = war.result;
        cleared.emblemRefreshes = war.emblemRefreshes;
        cleared.markRefreshes = war.markRefreshes;
        war = std::move(cleared);
    }
    const uint32_t mode = msg.Get<StateValues>(0);
    const uint32_t last = msg.Get<StateValues>(9);
    war.header[0] = mode == kKeepPrevious ? previousMode : mode;
    war.header[5] = last == kKeepPrevious ? previousLast : last;
    for (int k = 0; k < 4; ++k) war.scores[static_cast<size_t>(k)] = msg.Get<StateValues>(1 + k);
    TakeOrderIds(war, msg.Get<StateValues>(5), msg.Get<StateValues>(6), msg.Get<StateValues>(7),
                 msg.Get<StateValues>(8));
    OpenBattle();
    return 0;
}

int32_t OnKnightWarScore(const RecordView<KnightWarScoreMsg>& msg) {
    KnightWarState& war = GetKnightWarState();
    for (int k = 0; k < 4; ++k) war.scores[static_cast<size_t>(k)] = msg.Get<knight_war::Scores>(k);
    OpenBattle();
    return 0;
}

int32_t OnKnightWarMerit(const RecordView<KnightWarMeritMsg>& msg) {
    using namespace knight_war;
    KnightWarMerit merit;
    merit.order = msg.Get<MeritOrder>();
    merit.bytes = {msg.Get<MeritBytes>(0), msg.Get<MeritBytes>(1), msg.Get<MeritBytes>(2)};
    merit.values = {msg.Get<MeritValue4>(), msg.Get<MeritValue6>(), msg.Get<MeritValue8>(), msg.Get<MeritValue10>()};
    merit.marks = {msg.Get<MeritMark5>(), msg.Get<MeritMark7>(), msg.Get<MeritMark9>()};
    GetKnightWarState().merits.push_back(merit);
    OpenBattle();
    return 0;
}

int32_t OnKnightWarMark(const RecordView<KnightWarMarkMsg>& msg) {
    const wire::Span<uint16_t> marks = msg.Get<knight_war::Marks>();
    if (marks.count < 1) {
        WriteClientLogF(1, 0, "knight war: a state mark without a value; dropped");
        return 0;
    }
    KnightWarState& war = GetKnightWarState();
    if (marks[0] != 0) {
        war.state = 2;
        war.stateMark = marks[0];
    } else {
        war.state = 0;
        if (war.header[0] == kStateModeBoth) war.firstStateFlag = true;
    }
    OpenBattle();
    return 0;
}

int32_t OnKnightWarOrderValues(const RecordView<KnightWarOrderValuesMsg>& msg) {
    GetKnightWarState().orderValues = {msg.Get<knight_war::OrderValue2>(), msg.Get<knight_war::OrderValue1>()};
    OpenBattle();
    return 0;
}

int32_t OnKnightWarValues(const RecordView<KnightWarValuesMsg>& msg) {
    GetKnightWarState().values = {msg.Get<knight_war::Value1>(), msg.Get<knight_war::Value2>()};
    OpenBattle();
    return 0;
}

int32_t OnKnightWarCharaFlags(const RecordView<KnightWarCharaFlagsMsg>& msg) {
    CClientBaseChara* chara = FindClientChara(static_cast<int32_t>(msg.Get<knight_war::ObjectId>()));
    if (!chara) return 0;
    const uint32_t flags = msg.Get<knight_war::Flags>();
    chara->SetEffect4146((flags & kKnightWarLeaderBit) != 0);
    chara->GetBaseInfo().knightWarGroup = static_cast<uint8_t>(flags & 0xFF);
    chara->SetKnightWarEffect((flags & kKnightWarSecondMarkBit) != 0);
    GroupBattleWindow& battle = GetKnightWarState().battle;
    if (battle.IsOpen()) battle.Refresh();
    return 0;
}

int32_t OnKnightWarMapMark(const RecordView<KnightWarMapMarkMsg>& msg) {
    using namespace knight_war;
    KnightWarState& war = GetKnightWarState();
    ++war.markRefreshes;
    const uint8_t kind = msg.Get<MarkKind>();
    if (kind == 1) war.mapMarks.push_back({msg.Get<CellX>(), msg.Get<CellY>()});
    if (kind == 2) ShowChatBalloon(0, LookupTextF("GAME_SMSG_KNIGHTWAR_ANNOUNCE_NOLEADER"), 1, nullptr, 0);
    return 0;
}

int32_t OnKnightWarResult(const RecordView<KnightWarResultMsg>& msg) {
    using namespace knight_war;
    KnightWarState& war = GetKnightWarState();
    const wire::ByteSpan flags = msg.Get<ResultFlags>();
    const wire::Span<uint32_t> ids = msg.Get<ResultOrderIds>();
    war.resultOrders.clear();
    for (int32_t i = 0; i < std::min(flags.count, ids.count); ++i) war.resultOrders.emplace_back(flags.data[i], ids[i]);
    war.resultValues[0] = msg.Get<Value1>();
    for (int k = 0; k < 7; ++k) war.resultValues[static_cast<size_t>(k + 1)] = msg.Get<ResultValues>(k);
    const auto& v = war.resultValues;
    war.resultTotals = {v[1] + v[2] + v[3], v[4] + v[5] + v[6]};
    war.result.OpenWith(BattleKind());
    return 0;
}

int32_t OnKnightWarRanking(const RecordView<KnightWarRankingMsg>& msg) {
    using namespace knight_war;
    const uint8_t order = msg.Get<Order>();
    KnightWarState& war = GetKnightWarState();
    if (order >= war.rankings.size()) {
        WriteClientLogF(1, 0, "knight war: a ranking of order %u; dropped", order);
        return 0;
    }
    const wire::Span<const char*> names = msg.Get<RankNames>();
    if (!ListsCover(names.count, {msg.Get<RankIds>().count}, "knight war ranking")) return 0;
    KnightWarRanking& ranking = war.rankings[order];
    ranking = KnightWarRanking{};
    ranking.value = msg.Get<Value>();
    for (int32_t i = 0; i < names.count; ++i) {
        ranking.entries[static_cast<size_t>(i)] = {msg.Get<RankIds>()[i], ReceivedText(names[i], kKnightWarNameChars)};
    }
    war.result.OpenWith(BattleKind());
    return 0;
}

int32_t OnKnightWarValue(const RecordView<KnightWarValueMsg>& msg) {
    GetKnightWarState().value = msg.Get<knight_war::Value>();
    return 0;
}

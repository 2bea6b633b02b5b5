/*
 * Passes the knight war messages on to the war's stored state and then shows the change. A typical
 * handler converts the unsigned wire values to signed ones, stores them through a setter and opens
 * the battle, registration or result window, so the window is built from values already in place.
 * Group ids also feed the name plates, and in a world battle the map marks and minimap pictures.
 * The server mode from the own entry values decides which form the windows take. Malformed
 * handicap and prize messages are logged and dropped without opening a window.
 */
#include "protocol/knight_war.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "game/chat_balloons.h"
#include "game/group_battle_state.h"
#include "platform/os/clock.h"
#include "protocol/chara_entry.h"
#include "protocol/record_lists.h"
#include "services/log/log_lines.h"
#include "session/server_link.h"
#include "windows/war/group_battle_reg_wnd.h"
#include "windows/war/group_battle_result_wnd.h"
#include "windows/war/group_battle_wnd.h"
#include "windows/guide/mini_map_state.h"
#include "windows/war/knight_war.h"

namespace {

// One more than the 47 of the PrizeNames field in the header; the two numbers have to change
// together.
constexpr size_t kPrizeNameChars = 48;
constexpr int32_t kRuleLogSpeaker = -8;

// The server mode of message 511: 1 when the war's groups are worlds.
int32_t ServerMode() { return GetOwnEntryValues().battleKind; }

// Keeps the bits, so a received 0xFFFFFFFF is handed on as -1.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// The ids are stored before the sprites are loaded, because the sprites are chosen by the groups
// just set. The refresh counter is raised after both, so whoever follows it finds the new groups.
void TakeGroupIds(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    SetKWarGroupIds(Signed(a), Signed(b), Signed(c), Signed(d));
    // The name plates' group marks show the groups' worlds.
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->LoadKnightWarGroupSprites();
    // In a world battle the map marks and the characters' group colours
    // follow the new groups.
    if (ServerMode() == kKnightWarWorldMode) ++GetKnightWarMapMarks().refreshes;
}

void OpenBattle() { OpenGroupBattleWnd(ServerMode()); }

// The minimap's area pictures follow the groups in a world battle.
void LoadMiniMapGroupSprites() {
    if (ServerMode() == kKnightWarWorldMode) MiniMapState::Instance().LoadKWarGroupSprites();
}

}  // namespace

int32_t OnKnightWarRegister(const RecordView<KnightWarRegisterMsg>& msg) {
    using knight_war::RegisterValues;
    const auto f = [&msg](int i) { return Signed(msg.Get<RegisterValues>(i)); };
    // The eleven values are not stored in one run: 0 to 4 and then 9 and 10 describe the
    // registration, while 5 to 8 between them are the four group ids.
    SetKnightWarRegInfo(f(0), f(1), f(2), f(3), f(4), f(9), f(10));
    TakeGroupIds(msg.Get<RegisterValues>(5), msg.Get<RegisterValues>(6), msg.Get<RegisterValues>(7),
                 msg.Get<RegisterValues>(8));
    // Has to come after the group ids are stored, since it loads the pictures of the current
    // groups.
    LoadMiniMapGroupSprites();
    OpenGroupBattleRegWnd(ServerMode());
    return 0;
}

int32_t OnKnightWarState(const RecordView<KnightWarStateMsg>& msg) {
    using knight_war::StateValues;
    const auto f = [&msg](int i) { return Signed(msg.Get<StateValues>(i)); };
    // Done before anything from this message is stored, so that the clearing cannot wipe the new
    // scores and groups.
    ClearKnightWarStatusIfOutside();
    // Values 5 to 8 are skipped here because they are the group ids, taken in the next step; the
    // last score argument is value 9.
    SetKnightWarScores(f(0), f(1), f(2), f(3), f(4), f(9));
    TakeGroupIds(msg.Get<StateValues>(5), msg.Get<StateValues>(6), msg.Get<StateValues>(7), msg.Get<StateValues>(8));
    LoadMiniMapGroupSprites();
    OpenBattle();
    return 0;
}

int32_t OnKnightWarScore(const RecordView<KnightWarScoreMsg>& msg) {
    const auto f = [&msg](int i) { return Signed(msg.Get<knight_war::Scores>(i)); };
    // The points message has just the four middle values. The -1 at either end stands in the
    // places that the state message fills with its values 0 and 9.
    SetKnightWarScores(-1, f(0), f(1), f(2), f(3), -1);
    OpenBattle();
    return 0;
}

int32_t OnKnightWarRules(const RecordView<KnightWarRulesMsg>& msg) {
    using namespace knight_war;
    KnightWarRules rules;
    rules.gauge = msg.Get<Gauge>();
    rules.startFlag = msg.Get<StartFlag>();
    rules.merit = msg.Get<MeritRule>();
    rules.meritTarget = msg.Get<MeritTarget>();
    rules.demerits = {msg.Get<Demerit1>(), msg.Get<Demerit2>(), msg.Get<Demerit3>()};
    // Times in the order merit, then demerits 1 to 3. In the message each time follows its own
    // rule, so the order here is not that of one block of fields.
    rules.seconds = {Signed(msg.Get<MeritSeconds>()), Signed(msg.Get<Demerit1Seconds>()),
                     Signed(msg.Get<Demerit2Seconds>()), Signed(msg.Get<Demerit3Seconds>())};
    // The setter compares nothing on the wire itself: it gets the rules, the mode and the current
    // tick count, and returns the lines to log and the text to announce. Either may be empty, in
    // which case nothing is shown for it.
    const KnightWarAnnouncement said = SetKnightWarRules(rules, ServerMode(), platform::TimeGetTime());
    for (const std::u16string& line : said.logLines) AddLogMessage(kRuleLogSpeaker, line.c_str());
    if (!said.text.empty()) ShowChatBalloon(kBalloonAnnouncement, said.text, 0, nullptr, 0);
    OpenBattle();
    return 0;
}

int32_t OnKnightWarHandicap(const RecordView<KnightWarHandicapMsg>& msg) {
    const wire::Span<uint16_t> values = msg.Get<knight_war::Handicaps>();
    // The list may arrive empty, so the count is tested before the first value is read.
    if (values.count < 1) {
        WriteClientLogF(1, 0, "knight war: a handicap list without a value; dropped");
        return 0;
    }
    SetKnightWarHandicap(values[0]);
    OpenBattle();
    return 0;
}

int32_t OnKnightWarItems(const RecordView<KnightWarItemsMsg>& msg) {
    // The count goes first here although the maximum comes first in the message. Both bytes are
    // read as signed, so 0xFF becomes -1.
    SetKnightWarItemCount(static_cast<int8_t>(msg.Get<knight_war::ItemCount>()),
                          static_cast<int8_t>(msg.Get<knight_war::ItemMax>()));
    OpenBattle();
    return 0;
}

int32_t OnKnightWarTotals(const RecordView<KnightWarTotalsMsg>& msg) {
    SetKnightWarTotals(Signed(msg.Get<knight_war::TotalA>()), Signed(msg.Get<knight_war::TotalB>()));
    OpenBattle();
    return 0;
}

int32_t OnKnightWarCharaFlags(const RecordView<KnightWarCharaFlagsMsg>& msg) {
    CClientBaseChara* chara = FindClientChara(static_cast<int32_t>(msg.Get<knight_war::ObjectId>()));
    // A message about a character this client does not have is ignored, without a log line.
    if (!chara) return 0;
    const uint32_t flags = msg.Get<knight_war::Flags>();
    chara->SetEffect4146((flags & kKnightWarLeaderBit) != 0);
    // The low byte is stored whole, mark bits included: flags 0x112 turn the leader effect on and
    // the second mark off, and store 0x12 as the group value.
    chara->GetBaseInfo().knightWarGroup = static_cast<uint8_t>(flags & 0xFF);
    chara->SetKnightWarEffect((flags & kKnightWarSecondMarkBit) != 0);
    RefreshGroupBattleWnd();
    return 0;
}

int32_t OnKnightWarMapMark(const RecordView<KnightWarMapMarkMsg>& msg) {
    using namespace knight_war;
    ++GetKnightWarMapMarks().refreshes;
    // The minimap's leader point: the last message's only.
    std::vector<MiniMapPoint>& leaders = MiniMapState::Instance().leaderPoints;
    // Cleared for any kind, so a message of a kind other than 1 leaves the minimap without a
    // leader point; kind 2 also announces it.
    leaders.clear();
    const uint8_t kind = msg.Get<MarkKind>();
    if (kind == 1) leaders.push_back({msg.Get<CellX>(), msg.Get<CellY>()});
    if (kind == 2) ShowChatBalloon(0, LookupTextF("GAME_SMSG_KNIGHTWAR_ANNOUNCE_NOLEADER"), 1, nullptr, 0);
    return 0;
}

int32_t OnKnightWarResult(const RecordView<KnightWarResultMsg>& msg) {
    using namespace knight_war;
    const wire::ByteSpan groups = msg.Get<SideGroups>();
    const wire::Span<uint32_t> values = msg.Get<SideValues>();
    std::vector<int32_t> sideGroups, sideValues;
    // The group bytes are signed, so 0xFF becomes -1. Groups and values are copied by their own
    // counts and may differ in length.
    for (int32_t i = 0; i < groups.count; ++i) sideGroups.push_back(static_cast<int8_t>(groups.data[i]));
    for (int32_t i = 0; i < values.count; ++i) sideValues.push_back(Signed(values[i]));
    std::array<int32_t, 7> g{};
    for (int k = 0; k < 7; ++k) g[static_cast<size_t>(k)] = Signed(msg.Get<ResultValues>(k));
    SetKnightWarResult(Signed(msg.Get<ResultKind>()), sideGroups, sideValues, g);
    OpenGroupBattleResultWnd(ServerMode());
    return 0;
}

int32_t OnKnightWarPrize(const RecordView<KnightWarPrizeMsg>& msg) {
    using namespace knight_war;
    const uint8_t index = msg.Get<TableIndex>();
    const wire::Span<uint32_t> values = msg.Get<PrizeValues>();
    const wire::Span<const char*> names = msg.Get<PrizeNames>();
    std::vector<int32_t> tableValues;
    std::vector<std::u16string> tableNames;
    for (int32_t i = 0; i < values.count; ++i) tableValues.push_back(Signed(values[i]));
    for (int32_t i = 0; i < names.count; ++i) tableNames.push_back(ReceivedText(names[i], kPrizeNameChars));
    // The setter checks the index and returns false when there is no such table; the window is
    // then not opened for this message.
    if (!SetKnightWarPrizeTable(index, Signed(msg.Get<PrizeKind>()), tableValues, tableNames)) {
        WriteClientLogF(1, 0, "knight war: a prize table %u outside the nine tables; dropped", index);
        return 0;
    }
    OpenGroupBattleResultWnd(ServerMode());
    return 0;
}

int32_t OnKnightWarArea(const RecordView<KnightWarAreaMsg>& msg) {
    // Stored without opening or refreshing a window.
    SetKnightWarAreaId(Signed(msg.Get<knight_war::AreaId>()));
    return 0;
}

#include "protocol/bond_titles.h"

#include <algorithm>
#include <vector>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_bond_list.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "protocol/chara_entry.h"
#include "protocol/record_lists.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "windows/social/friend_bond_view.h"
#include "windows/status/chara_titles.h"

namespace {

constexpr size_t kBondTitlesBondNameChars = 256;
constexpr int8_t kRemove = -1;
constexpr int32_t kTitleDisplaySlot = 3;

template <class S>
std::vector<uint64_t> ListOf(const S& list) {
    return ListVector<uint64_t>(list);
}

// Table 0 takes 9547, table 1 9546: the listed ids with their two values;
// a list shorter than the ids gives 0 for the rest.
template <class M>
void StoreTitleTable(const RecordView<M>& msg, int32_t table) {
    using namespace bond_title_msgs;
    const auto ids = msg.template Get<TitleIds>();
    const auto a = msg.template Get<TitleValues>(0);
    const auto b = msg.template Get<TitleValues>(1);
    CCharaTitleMng& titles = CCharaTitleMng::Instance();
    for (int32_t i = 0; i < ids.count; ++i) {
        const uint64_t va = i < a.count ? a[i] : 0;
        const uint64_t vb = i < b.count ? b[i] : 0;
        if (!titles.SetEntry(table, ids[i], va, vb)) WriteClientLogF(1, 0, "title id %u past the table, dropped", ids[i]);
    }
    RedrawCharaTitleList();
}

}  // namespace

int32_t OnBondList(const RecordView<BondListMsg>& msg) {
    using namespace bond_title_msgs;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    const auto position = static_cast<int8_t>(msg.Get<Position>());
    const uint32_t charaId = msg.Get<CharaId>();
    const uint32_t own = GetMyPlayerEntryValues().characterId;
    OwnBondList& bond = GetOwnBondList();
    if (position == kRemove) {
        bond.Remove(charaId, own);
    } else if (position >= 0) {
        bond.Store(position, {charaId, ReceivedText(msg.Get<Name>().Text(), kBondTitlesBondNameChars), msg.Get<ValueA>(),
                              msg.Get<ValueB>()},
                   own);
    } else {
        WriteClientLogF(1, 0, "bond entry of %u at position %d, dropped", charaId, position);
        return 0;
    }
    RefreshFriendBondView();
    return 0;
}

int32_t OnBondCount(const RecordView<BondCountMsg>& msg) {
    using namespace bond_title_msgs;
    if (OwnPlayerChara() == nullptr) return 0;
    OwnBondList& bond = GetOwnBondList();
    const auto count = static_cast<int8_t>(msg.Get<Count>());
    if (bond.count < count) AddLogMessage(kSystemLogChannel, LookupTextF("GAME_BOND_BONDNUM_ADD").c_str());
    bond.value = msg.Get<Value>();
    bond.count = count;
    bond.bondValue = msg.Get<BondValue>();
    RefreshFriendBondView();
    return 0;
}

int32_t OnTitleSet(const RecordView<TitleSetMsg>& msg) {
    using namespace bond_title_msgs;
    CMyPlayerChara* me = OwnPlayerChara();
    if (msg.Get<Result>() != 0 || me == nullptr) return 0;
    const auto ids = msg.Get<ShownTitles>();
    auto& titles = me->GetBattleInfo().titles;
    titles.fill(0);
    std::copy_n(ids.data, std::min<int32_t>(ids.count, static_cast<int32_t>(titles.size())), titles.begin());
    ShowOwnTitle(titles[kTitleDisplaySlot]);
    RedrawCharaTitleList();
    return 0;
}

int32_t OnPlayerTitles(const RecordView<PlayerTitlesMsg>& msg) {
    using namespace bond_title_msgs;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<CharaId>())) : nullptr;
    if (player == nullptr) return 0;
    const auto ids = msg.Get<PlayerTitles>();
    auto& titles = player->GetBattleInfo().titles;
    for (int32_t i = 0; i < 3; ++i) titles[static_cast<size_t>(i)] = i < ids.count ? ids[i] : 0;
    return 0;
}

int32_t OnTitleTableB(const RecordView<TitleTableBMsg>& msg) {
    StoreTitleTable(msg, 1);
    return 0;
}

int32_t OnTitleTableA(const RecordView<TitleTableAMsg>& msg) {
    StoreTitleTable(msg, 0);
    return 0;
}

int32_t OnTitleFlags(const RecordView<TitleFlagsMsg>& msg) {
    using namespace bond_title_msgs;
    CCharaTitleMng::Instance().SetLists(ListOf(msg.Get<Flags1>()), ListOf(msg.Get<Values1>()),
                                        ListOf(msg.Get<Flags2>()), ListOf(msg.Get<Values2>()));
    RebuildCharaTitleList();
    return 0;
}

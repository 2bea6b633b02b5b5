/*
 * Updates the own player's bond list and the character titles, then refreshes the windows that
 * show them. Title ownership arrives either as listed words with their indexes or as words without
 * an index list, and both forms end in the two bit ranges of CCharaTitleMng. Titles on display are
 * a separate matter: they are set on the character itself, by one handler for the own player and
 * another for a player looked up by id. The bond handlers do nothing while there is no own player.
 */
#include "protocol/bond_titles.h"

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
#include "windows/status/chara_title_wnd.h"
#include "windows/status/chara_titles.h"

namespace {

constexpr size_t kBondTitlesBondNameChars = 256;
// The position arrives as a byte and is read as signed, so 255 means removal.
constexpr int8_t kRemove = -1;
// Index of the battle title both in the message's list and in the titles of the battle info.
constexpr int32_t kTitleDisplaySlot = 3;

// 9546 (range 2) and 9547 (range 1): listed words of the owned and new
// bits; the newly owned titles are announced before the words are stored.
template <class M>
void StoreTitleWords(const RecordView<M>& msg, int32_t range) {
    using namespace bond_title_msgs;
    const auto indexes = msg.template Get<TitleIds>();
    const auto owned = msg.template Get<TitleValues>(0);
    const auto news = msg.template Get<TitleValues>(1);
    CCharaTitleMng& titles = CCharaTitleMng::Instance();
    // A selector, not the range number: 0 works on range 1 and 1 works on range 2.
    if (range == 0) {
        // Finding what is newly owned takes the old words, so storing first would leave nothing to
        // announce.
        titles.NotifyNewBits1(owned.data, owned.count, indexes.data, indexes.count);
        titles.SetBits1(owned.data, news.data, owned.count, indexes.data, indexes.count, news.count);
    } else {
        titles.NotifyNewBits2(owned.data, owned.count, indexes.data, indexes.count);
        titles.SetBits2(owned.data, news.data, owned.count, indexes.data, indexes.count, news.count);
    }
    RefreshCharaTitleWnd();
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
    // Removal goes by character id, not by position. Positions from 0 up store an entry, while -2
    // and below are logged and dropped without a refresh.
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
    // Compared before the new count overwrites the old one: going from 2 to 3 logs the line, while
    // an equal or smaller count logs nothing.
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
    // A failed change keeps the titles that are shown now.
    if (msg.Get<Result>() != 0 || me == nullptr) return 0;
    const auto ids = msg.Get<ShownTitles>();
    // Missing ids read as 0, so a short list resets the rest: with two ids, the third part and the
    // battle title both become 0.
    const auto at = [&ids](int32_t i) { return i < ids.count ? ids[i] : 0u; };
    // The three parts compose the title over the own player; the fourth is the battle title.
    me->SetTitles(at(0), at(1), at(2));
    auto& titles = me->GetBattleInfo().titles;
    titles[kTitleDisplaySlot] = at(kTitleDisplaySlot);
    ShowOwnTitle(titles[kTitleDisplaySlot]);
    RefreshCharaTitleWnd();
    CharaTitleWndShowCurrentTitle();
    return 0;
}

int32_t OnPlayerTitles(const RecordView<PlayerTitlesMsg>& msg) {
    using namespace bond_title_msgs;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // A missing manager and a player that is not found end in the same null check.
    CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<CharaId>())) : nullptr;
    if (player == nullptr) return 0;
    const auto ids = msg.Get<PlayerTitles>();
    const auto at = [&ids](int32_t i) { return i < ids.count ? ids[i] : 0u; };
    // Only the three composed parts are set; the battle title of this player is not touched here.
    player->SetTitles(at(0), at(1), at(2));
    return 0;
}

int32_t OnTitleTableB(const RecordView<TitleTableBMsg>& msg) {
    StoreTitleWords(msg, 1);
    return 0;
}

int32_t OnTitleTableA(const RecordView<TitleTableAMsg>& msg) {
    StoreTitleWords(msg, 0);
    return 0;
}

int32_t OnTitleFlags(const RecordView<TitleFlagsMsg>& msg) {
    using namespace bond_title_msgs;
    // Range 2's owned and new words, then range 1's.
    const auto owned2 = msg.Get<Flags1>();
    const auto new2 = msg.Get<Values1>();
    const auto owned1 = msg.Get<Flags2>();
    const auto new1 = msg.Get<Values2>();
    CCharaTitleMng& titles = CCharaTitleMng::Instance();
    // The null index list with count 0 marks words that come without indexes. No announcement is
    // made on this path, unlike for the listed words.
    titles.SetBits2(owned2.data, new2.data, owned2.count, nullptr, 0, new2.count);
    titles.SetBits1(owned1.data, new1.data, owned1.count, nullptr, 0, new1.count);
    RefreshCharaTitleWnd();
    return 0;
}

/*
 * Turns single lobby messages into calls on the windows and managers that show them, and builds a
 * few requests going the other way. The list handlers walk parallel lists from one record and
 * combine the values at the same index into a row; the small helpers below supply a zero or an
 * empty text where a list is shorter. The rows go to a singleton, whose window is then opened.
 * Handlers with a result field stop early when it is not 0, and the return value is 0 either way.
 */
#include "protocol/lobby_services.h"

#include <algorithm>

#include "game/friend_list.h"
#include "platform/os/clock.h"
#include "session/account_session.h"
#include "session/lobby_session.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "windows/castle/fish_ranking_wnd.h"
#include "windows/minigame/hart_trans_list.h"
#include "windows/minigame/pvp_ranking_wnd.h"
#include "windows/social/gift_mng.h"
#include "windows/war/abyss_ranking.h"

int32_t SendLobbyGuestIdRequest(const char* text) {
    return SendLobbyMsg<LobbyGuestIdRequestMsg>(kLobbyProtocolVersion, TextField(text));
}

int32_t SendPostNotice(uint32_t time) { return SendLobbyMsg<LobbyPostNoticeMsg>(time); }

int32_t OnLobbyGuestIdResult(const RecordView<LobbyGuestIdResultMsg>& msg) {
    DisconnectLobbyServer();
    ApplyGuestIdResult(static_cast<int32_t>(msg.Get<LobbyGuestCode>()), msg.Get<LobbyGuestId>().Text(),
                       msg.Get<LobbyGuestPassword>().Text(), msg.Get<LobbyGuestMessage>().Text());
    return 0;
}

namespace {
// For race 3 the job is fixed: -100 as a signed byte has the same bits as 156 (256 - 100), the job
// number the header names.
constexpr uint8_t kRaceWithOwnJob = 3;
constexpr int8_t kJobOfRace3 = -100;
constexpr size_t kPvpNameChars = 19;
constexpr size_t kLobbyServicesListTextChars = 256;

// The i-th text of a list, or an empty text past its end.
std::u16string ListText(wire::Span<const char*> texts, int32_t i, size_t chars = kLobbyServicesListTextChars) {
    // Only the upper end is checked, so i must not be negative.
    return i < texts.count ? ReceivedText(texts[i], chars) : std::u16string();
}
template <class T>
T ListValue(wire::Span<T> values, int32_t i) {
    // T{} is 0 for the number types used here, so a short list gives zeros and is not read past
    // its end.
    return i < values.count ? values[i] : T{};
}
uint8_t ListByte(wire::ByteSpan bytes, int32_t i) { return i < bytes.count ? bytes.data[i] : uint8_t{0}; }
}  // namespace

int32_t OnPvpRanking(const RecordView<LobbyPvpRankingMsg>& msg) {
    CPVPRankingWnd& wnd = CPVPRankingWnd::GetInstance();
    // Old rows go first; otherwise a shorter answer would leave the tail of the previous ranking
    // in place.
    wnd.ClearRows();
    const auto ranks = msg.Get<0>();
    const auto names = msg.Get<1>();
    const auto races = msg.Get<2>();
    const auto levels = msg.Get<3>();
    const auto jobLevels = msg.Get<4>();
    const auto jobs = msg.Get<5>();
    const auto scores = msg.Get<6>();
    const auto bonuses = msg.Get<7>();
    // The rank list alone decides the number of rows, capped at kPVPRankingRows. With 5 ranks and
    // 3 names, rows 3 and 4 are still set, with empty names.
    for (int32_t i = 0; i < ranks.count && i < kPVPRankingRows; ++i) {
        PVPRankingRow row;
        row.rank = static_cast<int32_t>(ranks[i]);
        row.name = ListText(names, i, kPvpNameChars);
        row.race = ListByte(races, i);
        row.level = ListByte(levels, i);
        row.jobLevel = ListByte(jobLevels, i);
        // Race 3 ignores the job byte on the wire. For the other races the byte is taken as
        // signed, so 200 is stored as -56.
        row.job = row.race == kRaceWithOwnJob ? kJobOfRace3 : static_cast<int8_t>(ListByte(jobs, i));
        row.score = ListValue(scores, i);
        row.bonus = ListValue(bonuses, i);
        wnd.SetRow(i, row);
    }
    // Nothing above returns early, so the flag is cleared even by an empty ranking.
    wnd.pending = false;
    OpenPVPRankingWnd();
    wnd.ShowOwnRow();
    wnd.ShowRows();
    return 0;
}

// Names and values are copied each to its own length, so the two vectors can differ in size when
// SetRanking gets them. The values pass through int32_t before they are widened: 0xFFFFFFFF
// arrives as -1 and not as 4294967295.
int32_t OnFishRanking(const RecordView<LobbyFishRankingMsg>& msg) {
    const auto names = msg.Get<0>();
    const auto values = msg.Get<1>();
    std::vector<std::u16string> nameList;
    std::vector<int64_t> valueList;
    for (int32_t i = 0; i < names.count; ++i) nameList.push_back(ListText(names, i));
    // The scores are signed on the wire: a negative one counts as none.
    for (int32_t i = 0; i < values.count; ++i) valueList.push_back(static_cast<int32_t>(ListValue(values, i)));
    OpenFishRankingWnd();
    CFishRankingWnd::GetInstance().SetRanking(nameList, valueList);
    return 0;
}

// The two spans only point at the caller's arrays, which must stay valid during the call.
int32_t SendHartTransListRequest(uint16_t page, uint8_t flag, uint8_t lowest_level, uint8_t highest_level,
                                 uint8_t job_tab, const uint32_t* friend_ids, int32_t friend_count,
                                 const uint32_t* ring_member_ids, int32_t ring_member_count) {
    return SendLobbyMsg<LobbyHartTransListRequestMsg>(page, flag, lowest_level, highest_level, job_tab,
                                                      wire::Span<uint32_t>{friend_ids, friend_count},
                                                      wire::Span<uint32_t>{ring_member_ids, ring_member_count});
}

int32_t RequestHartTransList(const HartTransSearch& search) {
    // The ids are held in a named local because the call below takes a bare pointer to them.
    // Without withFriends the vector is empty and the count sent is 0.
    const std::vector<uint32_t> friends =
        search.withFriends ? CFriendlistMng::GetInstance().CharacterIds() : std::vector<uint32_t>{};
    return SendHartTransListRequest(search.page, search.flag, search.lowestLevel, search.highestLevel, search.jobTab,
                                    friends.data(), static_cast<int32_t>(friends.size()), search.ringMemberIds.data(),
                                    static_cast<int32_t>(search.ringMemberIds.size()));
}

int32_t OnHartTransList(const RecordView<LobbyHartTransListMsg>& msg) {
    // A failed search returns before Clear, so the entries of the last successful one stay as they
    // are.
    if (msg.Get<ListResult>() != 0) return 0;
    CHartTransListMng& list = CHartTransListMng::GetInstance();
    list.Clear();
    const auto ids = msg.Get<HartTransIds>();
    // The id list sets the number of entries. A value absent from one of the other lists becomes 0
    // or an empty text, and the entry is still added.
    for (int32_t i = 0; i < ids.count; ++i) {
        list.Add(static_cast<int32_t>(ids[i]), ListByte(msg.Get<HartTransBytes1>(), i),
                 ListByte(msg.Get<HartTransBytes2>(), i), ListText(msg.Get<RankNames>(), i),
                 ListText(msg.Get<RankTexts>(), i), ListValue(msg.Get<HartTransValues>(), i));
    }
    OpenHartTransListWnd(6);
    return 0;
}

int32_t OnAbyssRanking(const RecordView<LobbyAbyssRankingMsg>& msg) {
    CAbyssRankingMng& ranking = CAbyssRankingMng::GetInstance();
    ranking.SetPageInfo(static_cast<int16_t>(msg.Get<ListPage>()));
    // The page above has been taken over by now even for a failed answer; the deepest floor, the
    // entries and the window are left alone.
    if (msg.Get<ListResult>() != 0) return 0;
    ranking.deepestFloor = static_cast<int32_t>(msg.Get<RankTotal>());
    const auto names = msg.Get<RankNames>();
    const auto teams = msg.Get<RankTexts>();
    const auto floors = msg.Get<RankValues>();
    // Only the entries all three lists cover.
    const int32_t n = std::min({names.count, teams.count, floors.count});
    // Unlike the other lists, incomplete entries are dropped and not padded: 10 names, 10 teams
    // and 8 floors add 8 entries.
    for (int32_t i = 0; i < n; ++i) {
        ranking.AddEntry(ListText(names, i), ListText(teams, i), static_cast<int32_t>(floors[i]));
    }
    OpenAbyssRankingWnd();
    return 0;
}

int32_t OnLobbyGift(const RecordView<LobbyGiftMsg>& msg) {
    // Items and counts are handed over with a length each; nothing here pairs them up or makes the
    // lengths agree.
    const auto items = msg.Get<GiftItems>();
    const auto counts = msg.Get<GiftCounts>();
    CGiftMng::GetInstance().OnGiftArrived(static_cast<int32_t>(msg.Get<GiftId>()),
                                          ReceivedText(msg.Get<PlayerName>().Text(), kLobbyServicesListTextChars),
                                          ReceivedText(msg.Get<GiftText>().Text(), kLobbyServicesListTextChars),
                                          items.data, static_cast<size_t>(items.count), counts.data,
                                          static_cast<size_t>(counts.count), msg.Get<GiftTime>());
    return 0;
}

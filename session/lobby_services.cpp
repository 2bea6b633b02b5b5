/*
 * Sends two small lobby requests and handles three lobby answers. The guest id answer ends the
 * lobby connection and goes on to ApplyGuestIdResult, while the two ranking answers are unpacked
 * from parallel lists into their singleton windows. In those lists the same index belongs to the
 * same ranked place, and a list that is too short is filled up with zeros or empty names.
 */
#include "session/lobby_services.h"

#include "session/account_session.h"
#include "session/lobby_session.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "windows/minigame/ranking_windows.h"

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
constexpr uint8_t kRaceWithOwnJob = 3;
constexpr int32_t kJobOfRace3 = 156;
}  // namespace

int32_t OnPvpRanking(const RecordView<LobbyPvpRankingMsg>& msg) {
    CPVPRankingWnd& wnd = CPVPRankingWnd::GetInstance();
    // Entries are appended below, so those of an earlier answer have to go first.
    wnd.Clear();
    const auto values1 = msg.Get<0>();
    const auto names = msg.Get<1>();
    const auto races = msg.Get<2>();
    const auto bytes2 = msg.Get<3>();
    const auto bytes3 = msg.Get<4>();
    const auto jobs = msg.Get<5>();
    const auto values2 = msg.Get<6>();
    const auto values3 = msg.Get<7>();
    // The first list alone sets the number of entries. With 5 values and 3 names, entries 3 and 4
    // get an empty name; names beyond the fifth would be ignored.
    for (int32_t i = 0; i < values1.count; ++i) {
        PvpRankingEntry e;
        e.value1 = values1[i];
        e.name = i < names.count ? ReceivedText(names[i], 19) : std::u16string();
        e.race = i < races.count ? races.data[i] : 0;
        e.byte2 = i < bytes2.count ? bytes2.data[i] : 0;
        e.byte3 = i < bytes3.count ? bytes3.data[i] : 0;
        // For race 3 the received job is not looked at: a 20 in the list still becomes 156.
        e.job = e.race == kRaceWithOwnJob ? kJobOfRace3 : (i < jobs.count ? jobs.data[i] : 0);
        e.value2 = i < values2.count ? values2[i] : 0;
        e.value3 = i < values3.count ? values3[i] : 0;
        wnd.AddEntry(e);
    }
    wnd.Show();
    return 0;
}

int32_t OnFishRanking(const RecordView<LobbyFishRankingMsg>& msg) {
    OpenFishRankingWindow();
    CFishRankingWnd& wnd = CFishRankingWnd::GetInstance();
    const auto names = msg.Get<0>();
    const auto values = msg.Get<1>();
    // Runs over all places, not just the received ones, so that nothing of an earlier answer stays
    // in the window.
    for (size_t i = 0; i < CFishRankingWnd::kPlaces; ++i) {
        const auto n = static_cast<int32_t>(i);
        wnd.names[i] = n < names.count ? ReceivedText(names[n], 256) : std::u16string();
        // Read as signed so that a value with the top bit set counts as negative: 0xFFFFFFFF
        // becomes -1 and is stored as 0.
        const int32_t v = n < values.count ? static_cast<int32_t>(values[n]) : 0;
        wnd.values[i] = v > 0 ? static_cast<uint32_t>(v) : 0;
    }
    return 0;
}

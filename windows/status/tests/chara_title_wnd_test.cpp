// The title book on the real road: the realm's title words arrive through
// the handlers, the earned title's notice waits for the game entry, the
// window lists the titles, asks for the progress of one not held, clears a
// new mark, wears a battle title and composes a title, each request read
// back from the peer; favourites go to the character's file and return.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "game/slash_commands.h"
#include "nmw/pack.h"
#include "platform/os/file_system.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_titles.h"
#include "tools/title_samples.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/status/chara_title_notify.h"
#include "windows/status/chara_title_wnd.h"
#include "windows/status/chara_titles.h"

namespace {

using game_peer_test::PollUntil;

constexpr uint32_t kTitleOwnObjectId = 5001;

uint32_t TitleU32At(const std::vector<uint8_t>& r, int index) {
    uint32_t v = 0;
    EXPECT_GE(nmw_get_u32(r.data(), static_cast<int>(r.size()), index, &v), 0);
    return v;
}

std::vector<uint32_t> TitleU32Array(const std::vector<uint8_t>& r) {
    std::array<uint32_t, 8> ids{};
    int capacity = static_cast<int>(ids.size());
    EXPECT_GE(nmw_get_u32_array(r.data(), static_cast<int>(r.size()), 2, ids.data(), &capacity), 0);
    return std::vector<uint32_t>(ids.begin(), ids.begin() + std::max(capacity, 0));
}

class CharaTitleWndTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        const std::string texts = tools::TitleSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        CCharaTitleContainer& titles = CCharaTitleContainer::Instance();
        const std::string rows = tools::TitleSampleTitleRows(), conditions = tools::TitleSampleConditionRows(),
                          connectors = tools::TitleSampleConnectorRows();
        ASSERT_TRUE(titles.LoadTitles(rows.data(), rows.size()));
        ASSERT_TRUE(titles.LoadConditions(conditions.data(), conditions.size()));
        ASSERT_TRUE(titles.LoadConnectors(connectors.data(), connectors.size()));
        ResetCharaTitleRecords();
        RegisterCharaTitleWnd();
        InitGameTasks();
        realm::EnteringCharacter chara;
        chara.objectId = kTitleOwnObjectId;
        const std::vector<uint8_t> entry = realm::GamePeer::MyCharacterInfoRecord(chara);
        ParseGameServerMessage(nullptr, 0, entry.data(), static_cast<int32_t>(entry.size()));
        ASSERT_NE(CCharaMngForCli::Get()->GetMyPlayerChara(), nullptr);
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseCharaTitleWnd();
        CloseCharaTitleNotifyWnd();
        CCharaTitleWnd::Instance().ModeTab().SetCurSel(0);
        connection_.Close();
        ReleaseMyPlayer();
        KillRootTask();
        ResetCharaTitleRecords();
        GetTextTable().Clear();
        IconTest::TearDown();
    }
    void HandOverTitles() {
        realm::OwnTitles titles;
        for (const std::vector<uint8_t>& r : titles.EntryRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CCharaTitleMng::Instance().IsOwned(5); }));
    }
    static int32_t RowOf(const std::u16string& text) {
        CCharaTitleWnd& w = CCharaTitleWnd::Instance();
        for (int32_t i = 0; i < w.List(0).GetCount(); ++i) {
            if (w.List(0).GetItemText(i) == text) return i;
        }
        return -1;
    }
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(CharaTitleWndTest, TheEarnedTitleWaitsForTheEntryAndTheBookAsksWearsAndComposes) {
    HandOverTitles();
    CCharaTitleMng& mng = CCharaTitleMng::Instance();
    EXPECT_TRUE(mng.IsNew(2));
    CCharaTitleNotifyWnd& notice = CCharaTitleNotifyWnd::Instance();
    EXPECT_FALSE(notice.IsCreated()) << "before the game entry the notice only waits";
    EXPECT_EQ(notice.Queue().size(), 1u);
    mng.OnEnterGame();
    ASSERT_TRUE(notice.IsCreated());
    EXPECT_EQ(std::u16string(notice.Text().GetText()), u"New title: Sharp Eye");
    notice.Advance(3.1f);
    EXPECT_FALSE(notice.IsCreated()) << "the last notice closes after its three seconds";

    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // Battle mode, names ascending; Dragon Bane (battle kind, not held) is left out.
    ASSERT_EQ(w.List(0).GetCount(), 6);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Brave");
    EXPECT_EQ(std::u16string(w.Count().GetText()), u"5 / 6");

    // Rune Seeker is not held: its progress is asked for and shown.
    const int32_t seeker = RowOf(u"Rune Seeker");
    ASSERT_GE(seeker, 0);
    w.SelectRow(0, seeker);
    const std::vector<uint8_t>* watch = connection_.AwaitAnswer(9243);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(TitleU32At(*watch, 2), 4u);
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.InfoText().GetText()).find(u"Read 3 of 5") != std::u16string::npos; }));
    EXPECT_EQ(std::u16string(w.InfoText().GetText()), u"Read 3 of 5 rune stones\nWalk 1 of 3 fields");
    EXPECT_EQ(std::u16string(w.BattleName().GetText()), u"(not held) Rune Seeker");

    // Wanderer is held and new: the seen mark goes out, the watch stops.
    w.SelectRow(0, RowOf(u"Wanderer"));
    const std::vector<uint8_t>* seen = connection_.AwaitAnswer(9548);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(TitleU32At(*seen, 2), 2u);
    EXPECT_FALSE(mng.IsNew(2));
    const std::vector<uint8_t>* stop = connection_.AwaitAnswer(9243);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(TitleU32At(*stop, 2), 0u);
    EXPECT_EQ(std::u16string(w.InfoText().GetText()), u"Walk 10 of 10 fields") << "a held title shows its targets";

    // Wearing it: 9240 with the parts and the battle title; the answer shows it.
    w.OnCommand(17903);
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{0, 0, 0, 2}));
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.TitleLine().GetText()) == u"Wanderer"; }));
    EXPECT_EQ(connection_.Peer().Titles().Shown()[3], 2u);

    // Composing: Brave + " of the " + Newcomer.
    w.ModeTab().SetCurSel(1);
    w.OnMessage(vanta::kTabSelectionMessage, 17901, 0, nullptr);
    ASSERT_EQ(w.Mode(), kTitleModeCompose);
    w.SelectRow(0, 0);  // Brave
    w.SelectRow(1, 0);  // the first connector
    w.SelectRow(2, 1);  // Newcomer
    w.OnCommand(17903);
    set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{3, 1, 1, 2}));
    ASSERT_TRUE(PollUntil([&w] { return std::u16string(w.TitleLine().GetText()) == u"Brave of the Newcomer"; }));
    // A cleared part goes out as 0.
    w.OnCommand(17907);
    w.OnCommand(17903);
    set = connection_.AwaitAnswer(9240);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TitleU32Array(*set), (std::vector<uint32_t>{3, 0, 1, 2}));
}

TEST_F(CharaTitleWndTest, AFavouriteGoesToTheCharactersFileAndComesBack) {
    HandOverTitles();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    CCharaTitleWnd& w = CCharaTitleWnd::Instance();
    ASSERT_NE(w.Store(), nullptr);
    w.ClickFavorite(0, 0);  // Brave
    EXPECT_TRUE(w.IsFavorite(3));
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(w.Store()->TitlePath(), bytes), platform::ReadStatus::Ok);
    EXPECT_EQ(ParseTitleFavorites(bytes, 3)[0], TitleBits{4}) << "title 3 is bit 2 of word 0";
    EXPECT_EQ(w.Store()->TitlePath().rfind(GetBaseDirectory() + "/data/title/", 0), 0u);

    // The favourites tab keeps it; the file is read again on reopening.
    CloseCharaTitleWnd();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_title"));
    EXPECT_TRUE(w.IsFavorite(3));
    w.TypeTab().SetCurSel(3);
    w.OnMessage(vanta::kTabSelectionMessage, 17902, 0, nullptr);
    ASSERT_EQ(w.List(0).GetCount(), 1);
    EXPECT_EQ(std::u16string(w.List(0).GetItemText(0)), u"Brave");
    w.TypeTab().SetCurSel(0);
}

}  // namespace

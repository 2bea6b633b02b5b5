// The own player's status records through the game receive table: values
// stored where the windows and the rules read them, other players' name
// lines and rings, the god soul announcements and the camera lock; records
// without their character, or cut short, change nothing.
#include <gtest/gtest.h>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "chara/own_status_points.h"
#include "field/camera.h"
#include "field/free_camera.h"
#include "platform/os/clock.h"
#include "protocol/tests/own_player_fixture.h"
#include "game/member_manager.h"
#include "windows/status/bonus_state_wnd.h"
#include "windows/minigame/another_book.h"
#include "windows/status/element_win.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/status_windows.h"

namespace player_status_tests {

using namespace own_player_test;

// Just the two god soul announcements need a text here; the other tests in this group compare
// stored values or the client log.
constexpr char kPlayerStatusTexts[] =
    "GAME_GODSOUL_ON,\"soul on\"\n"
    "GAME_GODSOUL_OFF,\"soul off\"\n";

class PlayerStatusTest : public Fixture {
protected:
    PlayerStatusTest() : Fixture(kPlayerStatusTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        ringRefreshes_ = 0;
        lastRefreshedTab_ = -1;
        // The hook stands in for the friend list's refresh and keeps the number of calls and the
        // last tab, so a test can tell "not refreshed" from "refreshed with another tab".
        GetMemberWindowHooks().refreshTab = [this](int32_t tab) {
            ++ringRefreshes_;
            lastRefreshedTab_ = tab;
        };
    }
    void TearDown() override {
        // The hook points into this fixture and is removed before the fixture goes away.
        GetMemberWindowHooks().refreshTab = nullptr;
        Fixture::TearDown();
    }
    int32_t ringRefreshes_ = 0;
    int32_t lastRefreshedTab_ = -1;
};

TEST_F(PlayerStatusTest, ExperienceValuesKeepOnePairAndMarkTheOther) {
    // The third argument is the mode: 0 means the first two are amounts, 1 means they are per
    // mille. The fourth goes to experienceValue and the last to the talewind points.
    EXPECT_EQ(Parse(realm::ExperienceValuesRecord(1, 2, 0, 3, 0)), 0);
    EXPECT_EQ(GetOwnPlayerValues().experienceValue, 0u) << "ignored without an own player";
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    PlayerHoldings& h = GetOwnPlayerInfo().holdings;

    // In mode 0 the word 0xFFFFFFFF is a real amount and widens to -1. The -1 in baseExpPerMille
    // is something else: it marks the pair that this record did not bring.
    EXPECT_EQ(Parse(realm::ExperienceValuesRecord(0xFFFFFFFFu, 70, 0, 9, 0)), 0);
    EXPECT_EQ(h.baseExp, -1) << "mode 0: the amounts, widened with their sign";
    EXPECT_EQ(h.jobExp, 70);
    EXPECT_EQ(h.baseExpPerMille, -1);
    EXPECT_EQ(GetOwnPlayerValues().experienceValue, 9u);
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, 0);

    EXPECT_EQ(Parse(realm::ExperienceValuesRecord(500, 250, 1, 9, 1ull << 40)), 0);
    EXPECT_EQ(h.baseExpPerMille, 500);
    EXPECT_EQ(h.jobExpPerMille, 250);
    EXPECT_EQ(h.baseExp, -1);
    // This is the line that shows the marking, since jobExp goes from 70 to -1. baseExp already
    // was -1 from the record before.
    EXPECT_EQ(h.jobExp, -1);
    // A value of 1 << 40 would become 0 if it passed through 32 bits anywhere on its way to the
    // player or the book.
    EXPECT_EQ(GetOwnPlayerValues().talewindPoints, 1ull << 40);
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, int64_t{1} << 40) << "the book's pool";
}

TEST_F(PlayerStatusTest, StatusTablesGoToThePlayerAndTheirWindows) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    std::vector<uint16_t> base(19);
    // Entry i holds 100 + i, so a value read back names its own position: 114 must come from entry
    // 14. Entry 0 is the run speed.
    for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint16_t>(100 + i);
    EXPECT_EQ(Parse(realm::BaseStatusValuesRecord(base)), 0);
    EXPECT_EQ(me->GetRunSpeed(), 100);
    EXPECT_EQ(me->GetStatusValue(14), 114);
    EXPECT_EQ(me->GetStatusValue(18), 118);
    // A record may bring fewer values than the table has. Only entry 0 is written here, and entry
    // 1 keeps its 101.
    EXPECT_EQ(Parse(realm::BaseStatusValuesRecord({420})), 0);
    EXPECT_EQ(me->GetRunSpeed(), 420);
    EXPECT_EQ(me->GetStatusValue(1), 101) << "values past the record's keep theirs";

    // Three tables of different lengths. In the third, index 6 holds 10 and index 7 holds 11, and
    // these two also go to the own status points.
    EXPECT_EQ(Parse(realm::StatusBonusValuesRecord({{{1, 2}, {3}, {4, 5, 6, 7, 8, 9, 10, 11}}})), 0);
    EXPECT_EQ(me->GetStatBlock()[0][1], 2);
    EXPECT_EQ(me->GetStatBlock()[2][7], 11);
    EXPECT_EQ(GetOwnStatusPoints().points, 10) << "the third table's seventh value";
    EXPECT_EQ(GetOwnStatusPoints().extraValue, 11);
    // The third table now has two entries and does not reach index 6, so there are no new points
    // to take and the old 10 remain.
    EXPECT_EQ(Parse(realm::StatusBonusValuesRecord({{{1, 2}, {3}, {4, 5}}})), 0);
    EXPECT_EQ(GetOwnStatusPoints().points, 10) << "a short table keeps the points";
    // A preview answer with the sheet closed changes nothing.
    EXPECT_EQ(Parse(realm::StatusUpValuesRecord(base, {7, 8, 9}, 10, 11)), 0);
    EXPECT_FALSE(CStatusUpWin::Instance().PreviewShown());

    // The two lists fill the two rows of the element window, the first with all seven values and
    // the second with a single one.
    EXPECT_EQ(Parse(realm::ElementValuesRecord({1, 2, 3, 4, 5, 6, 7}, {9})), 0);
    EXPECT_EQ(CElementWin::Instance().Row(0)[6], 7);
    EXPECT_EQ(CElementWin::Instance().Row(1)[0], 9);

    // One byte feeds two places, the player's status flags and the cap flags in the status sheet's
    // snapshot. Both must agree, so both are checked.
    EXPECT_EQ(Parse(realm::ByteRecord(605, 0x25)), 0);
    EXPECT_EQ(GetOwnPlayerValues().statusFlags, 0x25);
    EXPECT_EQ(TakeStatusUpSnapshot().points.highCapFlags, 0x25) << "the sheet's caps";

    EXPECT_EQ(Parse(realm::JobValueRecord(61)), 0);
    EXPECT_EQ(GetOwnPlayerValues().jobValue, 61);
    EXPECT_EQ(Parse(realm::WordRecord(2541, 77)), 0);
    EXPECT_EQ(Parse(realm::PlayerValues529Record(3, 4)), 0);
    EXPECT_EQ(GetOwnPlayerValues().value2541, 77u);
    EXPECT_EQ(GetOwnPlayerValues().values529, (std::array<uint8_t, 2>{3, 4}));

    // Arrays over their capacity: nothing changes.
    EXPECT_EQ(Parse(realm::BaseStatusValuesRecord(std::vector<uint16_t>(20, 1))), 0);
    EXPECT_EQ(me->GetRunSpeed(), 420);
    // Eight values for a row of seven. The record's values are all 1 and the row's first entry is
    // 1 anyway, so it is the second entry, still 2, that proves the record was dropped.
    EXPECT_EQ(Parse(realm::ElementValuesRecord(std::vector<uint16_t>(8, 1), {})), 0);
    EXPECT_EQ(CElementWin::Instance().Row(0)[0], 1);
    EXPECT_EQ(CElementWin::Instance().Row(0)[1], 2);
}

TEST_F(PlayerStatusTest, NameLineAndRingOfPresentPlayers) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    CPlayer* other = PlaceOtherPlayer();
    ASSERT_NE(other, nullptr);
    // Name line and ring records find their player by character id, so the other player has to be
    // placed first.
    EXPECT_EQ(Parse(realm::CharaSubNameRecord(kOtherId, "Wanderer")), 0);
    EXPECT_EQ(other->GetSubName(), u"Wanderer");
    EXPECT_EQ(Parse(realm::CharaRingRecord(kOtherId, 42, "Oak")), 0);
    EXPECT_EQ(other->GetRingId(), 42);
    EXPECT_EQ(other->GetRingName(), u"Oak");
    EXPECT_EQ(ringRefreshes_, 0) << "only the own ring refreshes the friend list";

    // The ring id is stored even though the name is empty; the name alone decides about the
    // refresh. The same id sent again with a name then refreshes once.
    EXPECT_EQ(Parse(realm::CharaRingRecord(kOwnId, 7, "")), 0);
    EXPECT_EQ(me->GetRingId(), 7);
    EXPECT_EQ(ringRefreshes_, 0) << "an empty own ring name refreshes nothing";
    EXPECT_EQ(Parse(realm::CharaRingRecord(kOwnId, 7, "Ash")), 0);
    EXPECT_EQ(ringRefreshes_, 1);
    EXPECT_EQ(lastRefreshedTab_, 1);

    // A pet carries its ring too; a monster does not.
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // The pet is made directly in the manager's pet map under id 20001 and set live, with no
    // appearance record. The ring record has to reach it by that id, just as it reaches a player.
    CPet* pet = m->GetOrCreatePet(m->Map(CCharacterManager::kPets), 20001);
    ASSERT_NE(pet, nullptr);
    pet->SetLive(true);
    EXPECT_EQ(Parse(realm::CharaRingRecord(20001, 44, "Yew")), 0);
    EXPECT_EQ(pet->GetRingId(), 44);
    EXPECT_EQ(pet->GetRingName(), u"Yew");

    // kOtherId is 5001, so this id belongs to nobody. The record is passed over with a line in the
    // client log, and Parse still returns 0.
    EXPECT_EQ(Parse(realm::CharaSubNameRecord(kOtherId + 1, "Nobody")), 0);
    EXPECT_NE(ClientLogText().find(u"unknown player 5002"), std::u16string::npos);
    // A valid record with its last byte taken off. It carries the new id 43, so the ring id
    // staying 42 shows that nothing is stored from a record that is not complete.
    std::vector<uint8_t> cut = realm::CharaRingRecord(kOtherId, 43, "Elm");
    cut.pop_back();
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(other->GetRingId(), 42) << "a record cut short is dropped";
}

TEST_F(PlayerStatusTest, GodSoulIsAnnouncedOnceUntilItEnds) {
    platform::ManualClock clock;
    // The end time is worked out from the clock, so the clock is replaced by one that stands still
    // for this scope. It must be in place before the first record is parsed.
    platform::ScopedClock scoped(clock);
    clock.SetSeconds(5.0);
    EXPECT_EQ(Parse(realm::GodSoulRecord(3, 60)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "ignored without an own player";
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(realm::GodSoulRecord(3, 60)), 0);
    // A second record while the soul is on renews state and end time without a new announcement.
    // The clock stands at 5 seconds, so 30 seconds more give 5000 + 30000 = 35000 ms.
    EXPECT_EQ(Parse(realm::GodSoulRecord(4, 30)), 0);
    EXPECT_EQ(GetOwnPlayerValues().godSoulState, 4u);
    EXPECT_EQ(GetOwnPlayerValues().godSoulEndMs, 35000u);
    // State 0 ends the soul and clears the way for the next announcement, which is why "soul on"
    // appears a second time after it.
    EXPECT_EQ(Parse(realm::GodSoulRecord(0, 0)), 0);
    EXPECT_EQ(Parse(realm::GodSoulRecord(3, 60)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"soul on", u"soul off", u"soul on"}));
    EXPECT_TRUE(IsBonusStateWndOpen()) << "the god soul's item shows in the bonus strip";
    EXPECT_EQ(Parse(realm::GodSoulRecord(0, 0)), 0);
    EXPECT_FALSE(IsBonusStateWndOpen()) << "switched off: nothing left to show, the strip closes itself";
}

TEST_F(PlayerStatusTest, CameraLockKeepsTheFirstRememberedMode) {
    CCamera& camera = GetMainCamera();
    camera.SetMode(kCameraModeField);
    // Value 1 frees the camera and remembers the mode it had, here the field mode.
    EXPECT_EQ(Parse(realm::ByteRecord(10022, 1)), 0);
    EXPECT_EQ(camera.GetMode(), kCameraModeFree);
    // A second lock finds the camera already free. If it remembered that mode, the unlock below
    // would return to free instead of field; value 2 must not disturb the memory either.
    EXPECT_EQ(Parse(realm::ByteRecord(10022, 1)), 0);
    EXPECT_EQ(Parse(realm::ByteRecord(10022, 2)), 0);
    EXPECT_EQ(camera.GetMode(), kCameraModeFree);
    EXPECT_EQ(Parse(realm::ByteRecord(10022, 0)), 0);
    EXPECT_EQ(camera.GetMode(), kCameraModeField);
    // A second unlock has no lock to undo and leaves the mode as it is.
    EXPECT_EQ(Parse(realm::ByteRecord(10022, 0)), 0);
    EXPECT_EQ(camera.GetMode(), kCameraModeField);
}

}  // namespace player_status_tests

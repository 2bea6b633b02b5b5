// The partner's heal time on the own information plate: the minutes shown
// for the time left, and the road from the partner's records (the ride
// partner worn in the pet place, its record 8570 and its timer 8595) to the
// plate's heal-time row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/partner_tables.h"
#include "platform/os/clock.h"
#include "data/item_container.h"
#include "tools/partner_samples.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/partner_heal_keeper.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::kCharaWindowsOwnId;
using status_window_test::PollUntil;

// Feeds the calculation directly with the seconds granted and the receive and current times in
// milliseconds. Time left is seconds minus (now - received) / 1000, rounded up to a minute: 1800 s
// after 1741000 ms leaves 59 s, shown as 1.
TEST(CharaInfoHealTime, MinutesLeftWithAStartedMinuteCountedWhole) {
    const struct {
        int32_t seconds;
        uint32_t received;
        uint32_t now;
        bool none;
        int32_t minutes;
        // Hours times 100 plus minutes, so 30 minutes gives 30 and a full hour gives 100 rather
        // than 60.
        int32_t key;
    } kRows[] = {
        {1800, 1000, 1000, false, 30, 30},
        {1799, 1000, 1000, false, 30, 30},  // a started minute counts
        {59, 1000, 1000, false, 1, 1},
        {1800, 1000, 1000 + 1741000, false, 1, 1},  // 59 seconds left
        {3600, 1000, 1000, false, 60, 100},          // an hour: 60 minutes, key 1 h 0 min
        {3599, 1000, 1000, false, 60, 100},          // 59 min 59 s rounds up into the hour
        {0, 1000, 1000, true, 0, -1},
        {-5, 1000, 1000, true, 0, -1},
        {1800, 0, 1000, true, 0, -1},  // never received
        {60, 1000, 61000, true, 0, -1},  // run out
    };
    for (const auto& row : kRows) {
        const CharaInfoHealTime view = CharaInfoPartnerHealTime(row.seconds, row.received, row.now);
        EXPECT_EQ(view.none, row.none) << row.seconds << " s";
        // With no time to show only the flag counts, so the minutes and key of such rows are not
        // compared.
        if (row.none) continue;
        EXPECT_EQ(view.minutes, row.minutes) << row.seconds << " s";
        EXPECT_EQ(view.key, row.key) << row.seconds << " s";
    }
}

// Runs the plate against a clock moved by hand, so the minutes shown depend on the steps a test
// takes and not on how long it runs.
class CharaInfoHealTimeTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        platform::SetClock(&clock_);
        // A receive time of 0 means never received in the calculation above, so the clock starts
        // well away from zero.
        clock_.SetSeconds(100.0);
    }
    void TearDown() override {
        // The current partner is shared by the whole process; left active it would give the next
        // test's plate a heal-time row.
        GetCurrentPartner().InitCurrent();
        // The clock is a member of this fixture, so it has to be unhooked before the fixture is
        // destroyed.
        platform::SetClock(nullptr);
        CharacterWindowsTest::TearDown();
    }
    // The partner record of the worn saddle (8570), then its timer (8595).
    static std::vector<uint8_t> PartnerRecord(uint32_t serial) {
        // The serial leads the record and has to be that of the worn item, which the test sends
        // first under the same 7301.
        realm::GameRecordWriter w(8570);
        w.U32(serial).U8(3).U32(0).U8(0).U8(0).U8(0).U16(0).U32(0).U8(0).U32(0).U8(1).U8(5).U8(5).U16(0);
        const uint8_t colours[6] = {0, 0, 0, 0, 0, 0};
        return w.Bytes(colours, 6).U32(0).U32(0).Record();
    }
    static std::vector<uint8_t> TimerRecord(int32_t seconds) {
        // The seconds go in the second value, the one TimerBValue gives back; the first stays 0.
        return realm::GameRecordWriter(8595).U32(0).U32(static_cast<uint32_t>(seconds)).Record();
    }
    platform::ManualClock clock_;
};

TEST_F(CharaInfoHealTimeTest, TheOwnPlateCountsThePartnersHealTimeDown) {
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemUpdateRecord(realm::RealmItemOf(7301, 5309, 18))));
    ASSERT_TRUE(connection_.Peer().Send(PartnerRecord(7301)));
    // Records arrive through the connection, so each stage is polled for: the partner must be
    // active before its timer is sent.
    ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().Active(); }));
    ASSERT_TRUE(connection_.Peer().Send(TimerRecord(1799)));
    ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().info.TimerBValue() == 1799; }));

    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId));
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->HealTimeShown());
    // The plate is 48 high without the heal-time row, as checked below, so the row adds 18.
    EXPECT_EQ(plate->PlateHeight(), 66);
    EXPECT_EQ(plate->Height(), 66);
    plate->UpdatePartnerHealTime();
    // 1799 s is 29 min 59 s, and the started minute counts whole.
    EXPECT_EQ(std::u16string(plate->HealTimeValue().GetText()), u"30 min");
    clock_.AdvanceSeconds(1741.0);  // 58 seconds left
    plate->UpdatePartnerHealTime();
    EXPECT_EQ(std::u16string(plate->HealTimeValue().GetText()), u"1 min");
    // 1801 s have now passed against 1799 granted, so the value turns to dashes instead of going
    // negative.
    clock_.AdvanceSeconds(60.0);
    plate->UpdatePartnerHealTime();
    EXPECT_EQ(std::u16string(plate->HealTimeValue().GetText()), u"-- min");

    // The partner sent home: the row goes at the next refresh.
    GetCurrentPartner().InitCurrent();
    plate->UpdateContent(nullptr);
    EXPECT_FALSE(plate->HealTimeShown());
    EXPECT_EQ(plate->Height(), 48);
}

TEST_F(CharaInfoHealTimeTest, NoRowWithoutAPartnerItemInThePetPlace) {
    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId));
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->HealTimeShown());
    EXPECT_EQ(plate->Height(), 48);
    // Updating the time must not bring the value into view when the plate has no heal-time row.
    plate->UpdatePartnerHealTime();
    EXPECT_FALSE(plate->HealTimeValue().IsVisible());
}

TEST_F(CharaInfoHealTimeTest, ThePartnerOnTheFieldShowsItsVitalsAndHealTime) {
    // The realm's ember fox: worn in the pet place with its record, then out
    // on the field with its vitals (8590) and its heal time (8595).
    const std::string rows = tools::PartnerSampleItemRows();
    // The sample item rows are loaded before any record is sent, because the entry records bring
    // in an item that these rows describe.
    ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 932));
    for (const std::vector<uint8_t>& record : realm::OwnPartner().EntryRecords())
        ASSERT_TRUE(connection_.Peer().Send(record));
    ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().Active(); }));
    for (const std::vector<uint8_t>& record : realm::PartnerOnFieldRecords(kCharaWindowsOwnId, 30, 30))
        ASSERT_TRUE(connection_.Peer().Send(record));
    ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().info.TimerBValue() == realm::kRealmPartnerHealSeconds; }));

    const auto partnerId = static_cast<int32_t>(realm::kRealmPartnerObjectId);
    // The plate is opened for the partner's own object id, not the player's, and must recognise it
    // as the own partner.
    ASSERT_TRUE(OpenCharaInfoWnd(partnerId, nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(partnerId);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Kind(), CharaInfoKind::kOwnPartner);
    // Gauges hold whole percentages of the maximum: 240 * 100 / 300 = 80.
    EXPECT_EQ(plate->Gauge(0), 80) << "240 of 300 HP";
    EXPECT_EQ(plate->Gauge(1), 80) << "80 of 100 MP";
    EXPECT_EQ(plate->Gauge(2), 50) << "45 of 90 SP";
    EXPECT_TRUE(plate->HealTimeShown());
    plate->UpdatePartnerHealTime();
    // The manual clock has not moved since the timer arrived, so the full time is still shown.
    EXPECT_EQ(std::u16string(plate->HealTimeValue().GetText()), u"30 min");

    // New vitals reach the open plate.
    realm::GameRecordWriter values(8590);
    values.U32(realm::kRealmPartnerSerial);
    // The current values come first and the maxima second, both in the order HP, MP, SP: 30 of 300
    // and 10 of 100 give 10 percent, 0 of 90 gives 0.
    realm::WriteU32List(values, {30, 10, 0});
    realm::WriteU32List(values, {300, 100, 90});
    ASSERT_TRUE(connection_.Peer().Send(values.Record()));
    // Gauge 0 stood at 80, so reaching 10 proves the record was handled; the other two gauges come
    // from the same record and need no further wait.
    ASSERT_TRUE(PollUntil([plate] { return plate->Gauge(0) == 10; }));
    EXPECT_EQ(plate->Gauge(1), 10);
    EXPECT_EQ(plate->Gauge(2), 0);
}

}  // namespace

// Equipment information and look change records through the game receive
// table: the inspected character's name and items under their raised
// serials, the window opened at the end or closed on an error; the look
// choice list, the change answers' texts and the request for the choices
// that a successful change sends; the own player's new look values.
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "protocol/look_change.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/game_send.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/appearance/look_change_extend.h"
#include "windows/appearance/look_change_list.h"
#include "windows/appearance/look_change_window.h"
#include "windows/status/chara_equip_info.h"

namespace look_change_messages_tests {

using namespace own_player_test;
using realm::RealmItem;

// Hands finished records to the receive table with Parse, without a connection, and reads the
// outcome from the window singletons, LookChangeList and the chat lines. A result byte is read as
// a signed number and picks the text whose key ends in it, so 0xFE leads to the ERR-2 entry. The
// fixture clears the shared windows and list before each test and replaces the sender of look data
// requests with a counter, so a follow-up request can be counted without sending anything.
constexpr char kLookChangeTexts[] =
    "GAME_CHARAEQUIPINFO_ERR-3,\"equip info err -3\"\n"
    "GAME_LOOKCHANGEWND_ERR0,\"look changed\"\n"
    "GAME_LOOKCHANGEWND_ERR-2,\"look err -2\"\n"
    "GAME_LOOKCHGEXTENDMSG_ERR-1,\"extend err -1\"\n"
    "GAME_LOOKCHGEXTENDMSG_FACE_ERR0,\"face changed\"\n"
    "GAME_LOOKCHGEXTENDMSG_HAIR_ERR0,\"hair changed\"\n"
    "GAME_LOOKCHGEXTENDMSG_HAIRCOLOR_ERR0,\"colour changed\"\n";

class LookChangeMessagesTest : public Fixture {
protected:
    LookChangeMessagesTest() : Fixture(kLookChangeTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        // ItemRecord gives its items the id 1001, so that is the one item the table has to hold.
        game_test::LoadItems({{1001, "POTION", {}}});
        CCharaEquipInfoWnd::Instance().Reset();
        // A desktop that already exists is used as it is. The fixture's own one is created only
        // when there is none, and TearDown destroys it only in that case.
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
        CloseLookChangeWnd();
        LookChangeList::Instance().Reset();
        // The tests set this flag by hand, so it is put back here explicitly, next to the list's
        // Reset.
        LookChangeList::Instance().extendPending = false;
        // The comma expression counts the request and then returns 0 as the result of sending.
        LookDataRequestSender() = [this] { return ++lookRequests_, 0; };
    }
    void TearDown() override {
        CloseLookChangeWnd();
        // The counting sender holds a pointer to this fixture, so the real one must be back before
        // the fixture is gone.
        LookDataRequestSender() = [] { return SendLookDataRequest(); };
        Fixture::TearDown();
        if (desktop_.IsCreated()) desktop_.Destroy();
    }
    // The message id decides where the item lands: 613 fills list 0 and 614 fills list 1.
    static std::vector<uint8_t> ItemRecord(uint16_t id, uint32_t serial) {
        RealmItem item;
        item.serial = serial;
        item.itemId = 1001;
        return realm::ItemRecordMessage(id, item);
    }
    int32_t lookRequests_ = 0;
    vanta::CCtrlDesktop desktop_;
};

TEST_F(LookChangeMessagesTest, EquipmentInformationFillsItsBufferAndOpensAtTheEnd) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // The clock stands still at 2 seconds, which makes the ready tick below exactly 2000
    // milliseconds.
    clock.SetSeconds(2.0);
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    EXPECT_EQ(Parse(realm::ByteRecord(611, 1)), 0);
    EXPECT_TRUE(window.Accepted());
    EXPECT_TRUE(window.IsDem());
    EXPECT_EQ(Parse(realm::ByteRecord(611, 0)), 0);
    EXPECT_TRUE(window.Accepted());
    EXPECT_FALSE(window.IsDem()) << "0 is a plain answer";
    EXPECT_EQ(Parse(realm::CharaEquipInfoNameRecord("Mira")), 0);
    EXPECT_EQ(Parse(ItemRecord(613, 5)), 0);
    EXPECT_EQ(Parse(ItemRecord(614, 6)), 0);
    EXPECT_EQ(Parse(ItemRecord(614, 7)), 0);
    // The name and the items are only gathered so far; the window opens with the empty message
    // 615.
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(Parse(realm::EmptyMessage(615)), 0);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.Ready());
    EXPECT_EQ(window.ReadyTick(), 2000u);
    EXPECT_EQ(window.Name(), u"Mira");
    ASSERT_EQ(window.Items(0).size(), 1u);
    // The serial 5 from the record is kept as 800000000 + 5.
    EXPECT_EQ(window.Items(0)[0].Serial, 800000005u);
    EXPECT_EQ(window.Items(1).size(), 2u);

    // The next answer starts afresh; a list stops growing at its limit.
    EXPECT_EQ(Parse(realm::ByteRecord(611, 1)), 0);
    EXPECT_TRUE(window.Items(1).empty());
    // Three items more than the limit are sent; the surplus is dropped and the size stays at
    // kListMax.
    for (size_t i = 0; i < CCharaEquipInfoWnd::kListMax + 3; ++i) Parse(ItemRecord(613, static_cast<uint32_t>(i)));
    EXPECT_EQ(window.Items(0).size(), CCharaEquipInfoWnd::kListMax);

    // -3 travels as the byte 253 and is read back as -3, which picks the ERR-3 text.
    EXPECT_EQ(Parse(realm::ByteRecord(611, static_cast<uint8_t>(-3))), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"equip info err -3"}));
}

TEST_F(LookChangeMessagesTest, LookChoicesListEveryKindAndOpenTheWindow) {
    // Faces 1, 2; hairs 21..23 with five variants and two limits (a place
    // for every position any of the three arrays fills); one colour. No own
    // player: no current look first.
    EXPECT_EQ(Parse(realm::LookChoicesRecord({{{1, 2}, {21, 22, 23}, {31, 32, 33, 34, 35}}}, {100, 0}, {7})), 0);
    const LookChangeList& list = LookChangeList::Instance();
    ASSERT_EQ(list.Entries(0).size(), 2u);
    // The longest of the three hair arrays sets the number of places: three styles, five variants
    // and two limits give five. Values belong together by position, so the second place holds
    // style 22, variant 32 and limit 0.
    ASSERT_EQ(list.Entries(1).size(), 5u);
    EXPECT_EQ(list.Entries(1)[0].variant, 31);
    EXPECT_EQ(list.Entries(1)[1].remainingSeconds, 0) << "expired";
    EXPECT_EQ(list.Entries(1)[2].remainingSeconds, -1) << "no time given: unlimited";
    EXPECT_EQ(list.Entries(1)[3].id, -1) << "no style given: an empty place";
    EXPECT_EQ(list.Entries(1)[4].variant, 35);
    // Both hairs with a limit are counted, the expired one included.
    EXPECT_EQ(list.TimeLimitedHairs(), 2);
    EXPECT_EQ(list.Count(1), 2) << "the counters start at -1 and the current look's entry is missing";
    EXPECT_EQ(list.Used(1), 0);
    EXPECT_EQ(list.Entries(2)[0].id, 7);
    EXPECT_TRUE(IsLookChangeWndOpen());

    // The message is refused before the old list is touched, so the two faces from the first
    // message remain, and the parser still returns 0.
    EXPECT_EQ(Parse(realm::LookChoicesRecord({{std::vector<uint16_t>(21, 1), {}, {}}}, {}, {})), 0);
    EXPECT_EQ(list.Entries(0).size(), 2u) << "21 codes are past the capacity: the message is dropped";
}

TEST_F(LookChangeMessagesTest, ChangeAnswers) {
    OpenLookChangeWnd();
    ASSERT_TRUE(IsLookChangeWndOpen());
    // 0xFE is -2 and logs its text. The 5 that follows has no text and logs nothing, and neither
    // closes the window; 0 does.
    EXPECT_EQ(Parse(realm::ByteRecord(693, 0xFE)), 0);
    EXPECT_EQ(Parse(realm::ByteRecord(693, 5)), 0);
    EXPECT_TRUE(IsLookChangeWndOpen());
    EXPECT_EQ(Parse(realm::ByteRecord(693, 0)), 0);
    EXPECT_FALSE(IsLookChangeWndOpen());

    // 697 with result 0 asks for the choices even while the window is closed.
    LookChangeList::Instance().extendPending = true;
    EXPECT_EQ(Parse(realm::ByteRecord(697, 0)), 0);
    EXPECT_EQ(lookRequests_, 1);
    EXPECT_FALSE(LookChangeList::Instance().extendPending);

    OpenLookChangeWnd();
    OpenLookChgExtendWnd();
    OpenLookChgHairExtendWnd();
    LookChangeList::Instance().extendPending = true;
    // A result of 3 counts as no success: it sends no request and leaves the extension window
    // open, yet the pending flag is cleared.
    EXPECT_EQ(Parse(realm::ByteRecord(695, 3)), 0);
    EXPECT_FALSE(LookChangeList::Instance().extendPending) << "cleared in every case";
    EXPECT_TRUE(IsLookChgExtendWndOpen());
    EXPECT_EQ(Parse(realm::ByteRecord(699, 0xFF)), 0);
    EXPECT_EQ(Parse(realm::ByteRecord(695, 0)), 0);
    EXPECT_EQ(Parse(realm::ByteRecord(699, 0)), 0);
    // One request for each 0 result, from 697, 695 and 699; the answers 3 and 0xFF added none.
    EXPECT_EQ(lookRequests_, 3);
    EXPECT_FALSE(IsLookChgExtendWndOpen());
    EXPECT_FALSE(IsLookChgHairExtendWndOpen());
    // The order of the lines shows which message has which text: 697 is hair, 695 is face and 699
    // is hair colour. The results 5 and 3 left no line.
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"look err -2", u"look changed", u"hair changed",
                                                        u"extend err -1", u"face changed", u"colour changed"}));
}

TEST_F(LookChangeMessagesTest, LookValuesDressTheOwnPlayerAndRefreshAnOpenLookChangeWindow) {
    EXPECT_EQ(Parse(realm::LookValuesRecord(1, 2, 3, 4, 5)), 0);
    EXPECT_EQ(GetOwnPlayerValues().look1, 0) << "ignored without an own player";
    CMyPlayerChara* own = EnterOwnPlayer();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Parse(realm::LookValuesRecord(1, 2, 3, 4, 5)), 0);
    EXPECT_EQ(GetOwnPlayerValues().look3, 3);
    EXPECT_EQ(GetOwnPlayerValues().look5, 5);
    EXPECT_EQ(own->Look().e, 1) << "hair style";
    EXPECT_EQ(own->Look().f, 2) << "hair colour";
    EXPECT_EQ(own->Look().g, 3) << "hair variant";
    EXPECT_EQ(own->Look().d, 5) << "face";
    // The realm offers face 11, but with an own player present the current face 5 is put in front
    // of it.
    EXPECT_EQ(Parse(realm::LookChoicesRecord({{{11}, {21}, {31}}}, {}, {9})), 0);
    ASSERT_TRUE(IsLookChangeWndOpen());
    EXPECT_EQ(LookChangeList::Instance().Entries(0)[0].id, 5) << "the current face first";
    OpenLookChgExtendWnd();
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    // No new choices are sent here; the look values alone replace the leading entries, so face 5
    // becomes 10 and the hair variant 3 becomes 8.
    EXPECT_EQ(Parse(realm::LookValuesRecord(6, 7, 8, 9, 10)), 0);
    EXPECT_EQ(LookChangeList::Instance().Entries(0)[0].id, 10);
    EXPECT_EQ(LookChangeList::Instance().Entries(1)[0].variant, 8);
    EXPECT_EQ(CLookChangeWnd::Instance().Chosen(0).id, 10) << "a kind left at keep follows the new look";
    EXPECT_EQ(CLookChangeWnd::Instance().Chosen(2).id, 7);
    EXPECT_FALSE(IsLookChgExtendWndOpen());
}

}  // namespace look_change_messages_tests

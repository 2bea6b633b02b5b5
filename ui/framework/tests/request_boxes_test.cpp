/*
 * Opens request message boxes through their Show functions, answers them by OnOK, OnCancel, a
 * time-out or a close by kind, and compares what reached the outside. Answers go to a recording
 * sender and page openings to a recording URL opener, so most checks are exact lists in which
 * order and repeats count. The sender, texts, drop routine and bond record are shared state
 * outside the boxes, so the fixtures install them before a box opens and take them back
 * afterwards. Time moves when a test advances the clock and updates the desktop. The last fixture
 * answers its box by a click instead of a direct call.
 */
#include "ui/framework/request_boxes.h"

#include <gtest/gtest.h>

#include "game/member_manager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "services/ingame_utils.h"
#include "services/settings/client_settings.h"
#include "chara/own_bond.h"
#include "core/text/text_table.h"
#include "platform/os/url_opener.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/tests/framework_fixture.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

// Shown by the test framework when answers differ.
void PrintTo(const AnswerMessage& m, std::ostream* os) {
    *os << (m.server == AnswerServer::Game ? "game " : "lobby ") << m.id << " {";
    for (uint32_t v : m.values) *os << v << " ";
    // The text is UTF-16 and the stream is narrow, so the failure message gives its length in code
    // units, not its characters.
    if (m.hasText) *os << "text(" << m.text.size() << ")";
    *os << "}";
}

namespace {

// Expected message without a text: hasText is false, which is a different message from one that
// carries an empty text.
AnswerMessage Game(uint16_t id, std::vector<uint32_t> values) {
    return AnswerMessage{AnswerServer::Game, id, std::move(values), false, {}};
}
// hasText is true even when the text is empty, as the party-list refusal without a name expects.
AnswerMessage GameText(uint16_t id, std::vector<uint32_t> values, std::u16string text) {
    return AnswerMessage{AnswerServer::Game, id, std::move(values), true, std::move(text)};
}
AnswerMessage Lobby(uint16_t id, std::vector<uint32_t> values) {
    return AnswerMessage{AnswerServer::Lobby, id, std::move(values), false, {}};
}

// Gives each test an empty answer record, a known text table and a recording URL opener on top of
// the framework fixture's desktop, clock and owner.
class RequestBoxTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The sender is registered by pointer, so TearDown has to detach it before this fixture
        // object ends.
        SetAnswerSender(&sender_);
        // The count lives outside the fixture. Refusals left over from an earlier test would bring
        // the block offer too soon.
        ResetFriendRefusalCount();
        // The placeholders matter: the continue box fills %s and %d itself, so their order here
        // fixes the sentences that its test searches for.
        const std::string csv =
            "GAME_FRIEND_BLOCK,\"Block friend requests?\"\r\n"
            "GAME_CONTINUE_REQ,\"Use %s? (%s)\"\r\n"
            "GAME_CONTINUE_BUY_0,\"Buy %s.\"\r\n"
            "GAME_CONTINUE_BUY_1,\"%s costs %d of %d, %d left\"\r\n"
            "GAME_CONTINUE_NOMONEY,\"Not enough coins\"\r\n";
        // A fatal failure in SetUp skips the test body, so no test runs against missing texts.
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
        platform::SetUrlOpenerBackend(&urls_);
    }
    void TearDown() override {
        // Boxes close while the sender is still attached, because closing can itself send a
        // refusal.
        CloseAllMsgBoxes();
        SetAnswerSender(nullptr);
        SetItemDropRoutine(nullptr);
        // The bond test registers a local record that is already gone when TearDown runs, so the
        // pointer must not stay behind for the next test.
        SetOwnBondRecord(nullptr);
        platform::SetUrlOpenerBackend(nullptr);
        GetTextTable().Clear();
        FrameworkTest::TearDown();
    }
    // Advances the clock by exactly one request lifetime and runs one frame. A box opened with
    // kRequestBoxMs, or a party box, is closed by this as unanswered.
    void Expire() {
        clock_.AdvanceMilliseconds(kRequestBoxMs);
        desktop.UpdateAll();
    }
    RecordingAnswerSender sender_;
    platform::RecordingUrlOpener urls_;
};

// Message 6607 comes from the close itself, so it follows every way the box can end here. The
// time-out gives it once, OK sends 6603 first, and Cancel sends its own 6607 before the one from
// closing.
TEST_F(RequestBoxTest, PartyInvitationAnswersAndAlwaysRefusesOnClosing) {
    CPartyMsgBox* box = ShowPartyMsgBox(42, u"Party", u"Join?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ShowPartyMsgBox(42, u"Party", u"Join?"), box);  // the same inviter: no second box
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);
    Expire();
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(6607, {42})}));

    sender_.sent.clear();
    // The first box has timed out by now, so the same inviter 42 gets a new box rather than the
    // old one back.
    ShowPartyMsgBox(42, u"Party", u"Join?")->OnOK();
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(6603, {42}), Game(6607, {42})}));

    sender_.sent.clear();
    ShowPartyMsgBox(43, u"Party", u"Join?")->OnCancel();
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(6607, {43}), Game(6607, {43})}));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// Opens one box of each kind side by side, then checks lookup by number, lookup by name and
// closing by a list of kinds. Ids and names are shared between kinds on purpose, so a lookup that
// ignored the kind would return the wrong box.
TEST_F(RequestBoxTest, BoxesAreFoundByKindAndKeyAndClosedByKind) {
    CBaseMsgBox* plain = ShowMsgBox(nullptr, u"notice", false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    CBaseMsgBox* friendBox = ShowFriendMsgBox(0, 7, u"F", u"x", false, kMsgBoxOkCancel, 0);
    CBaseMsgBox* ring = ShowRingMsgBox(0, 7, u"R", u"x", false, kMsgBoxOkCancel, 0);
    CBaseMsgBox* block = ShowBlockListMsgBox(u"Rowan", nullptr, u"x", false, kMsgBoxOkCancel, 0);
    // Shares the name Rowan with the block-list box; its id 5 is what the refusal sends later.
    CBaseMsgBox* bond = ShowBondListMsgBox(false, 0, 5, u"Rowan", u"B", u"x", false, kMsgBoxOkCancel, 0);
    CBaseMsgBox* attraction = ShowAttractionDeleteMsgBox(77, nullptr, u"x", true, kMsgBoxOkCancel, 0);
    ASSERT_TRUE(plain && friendBox && ring && block && bond && attraction);

    EXPECT_EQ(FindMsgBox(kFriendMsgBoxKind, 7), friendBox);  // one id, two kinds: two boxes
    EXPECT_EQ(FindMsgBox(kRingMsgBoxKind, 7), ring);
    EXPECT_EQ(FindMsgBox(kFriendMsgBoxKind, 8), nullptr);
    EXPECT_EQ(FindMsgBox(kAttractionDeleteMsgBoxKind, 77), attraction);
    EXPECT_EQ(FindMsgBox(0, 0), nullptr);  // a plain box keeps no key
    // A block-list box is keyed by name, so the number 0 must not match it by accident.
    EXPECT_EQ(FindMsgBox(kBlockListMsgBoxKind, 0), nullptr);
    EXPECT_EQ(FindMsgBoxByName(kBlockListMsgBoxKind, u"Rowan"), block);
    EXPECT_EQ(FindMsgBoxByName(kBondListMsgBoxKind, u"Rowan"), bond);
    EXPECT_EQ(FindMsgBoxByName(kBlockListMsgBoxKind, u"rowan"), nullptr);  // compared exactly
    EXPECT_EQ(FindMsgBoxByName(kBlockListMsgBoxKind, nullptr), nullptr);
    EXPECT_EQ(FindMsgBoxByName(kFriendMsgBoxKind, u"Rowan"), nullptr);

    // Closing this kind on its own first leaves friend, ring and bond for the wider call below,
    // hence its result of 3.
    const MsgBoxKind attractionOnly[] = {kAttractionDeleteMsgBoxKind};
    EXPECT_EQ(CloseMsgBoxes(attractionOnly), 1);
    EXPECT_FALSE(IsMsgBoxOpen(attraction));
    // Every kind but the block list: each box's own close runs (the ring and
    // the unanswered bond request refuse); plain and block-list boxes stay.
    sender_.sent.clear();
    EXPECT_EQ(CloseMsgBoxes(kMsgBoxKindsButBlockList), 3);
    // The friend box closes without a message, so two answers come from three closed boxes, in the
    // order in which the boxes were opened.
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(6839, {7}), Game(8163, {1, 5})}));
    EXPECT_EQ(GetOpenMsgBoxes(), (std::vector<CBaseMsgBox*>{plain, block}));
    EXPECT_EQ(CloseMsgBoxes(kMsgBoxKindsButBlockList), 0);
}

// Message 7086 carries 1 for yes or 0 for no, then the id, with the name as text. Unlike the party
// box, an accepted request sends nothing more when it closes.
TEST_F(RequestBoxTest, PartyListRequestAnswersOnceAndMarksARepeatPending) {
    CPartyListMsgBox* box = ShowPartyListMsgBox(7, u"Mira", u"t", u"x", false, kMsgBoxOkCancel, kRequestBoxMs);
    ASSERT_NE(box, nullptr);
    // Cleared by hand so that the true value below can come from nothing but the repeated call.
    box->pending = false;
    EXPECT_EQ(ShowPartyListMsgBox(7, u"Mira", u"t", u"x", false, kMsgBoxOkCancel, kRequestBoxMs), box);
    EXPECT_TRUE(box->pending);
    box->OnOK();
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{GameText(7086, {1, 7}, u"Mira")}));

    sender_.sent.clear();
    // A null name is sent as an empty text, and the message still counts as having one.
    ShowPartyListMsgBox(8, nullptr, u"t", u"x", false, kMsgBoxOkCancel, kRequestBoxMs);
    Expire();  // unanswered: refused
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{GameText(7086, {0, 8}, u"")}));
}

// Counts refusals in a row: refusing 1 gives one, accepting 2 resets to zero, and refusing 3, 4
// and 5 gives one, two and three, which opens the offer. Refusing 6 goes past three and opens
// nothing.
TEST_F(RequestBoxTest, ThirdFriendRefusalInARowOffersTheBlockBoxOnce) {
    auto ask = [&](uint32_t id) { return ShowFriendMsgBox(0, id, u"Friend", u"Be friends?", false, 1, 30000); };
    ask(1)->OnCancel();
    ask(2)->OnOK();  // an acceptance starts the count again
    ask(3)->OnCancel();
    ask(4)->OnCancel();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ask(5)->OnCancel();
    // The refused request has closed, so the one box left is the offer.
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text, u"Block friend requests?");
    ask(6)->OnCancel();  // the fourth: no second offer
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);
    // Each answer is the yes or no value followed by the id. Opening the offer adds no message of
    // its own.
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Lobby(212, {0, 1}), Lobby(212, {1, 2}), Lobby(212, {0, 3}),
                                                        Lobby(212, {0, 4}), Lobby(212, {0, 5}), Lobby(212, {0, 6})}));

    sender_.sent.clear();
    // A flag that is already set shows that OK adds to the options instead of replacing them: 0x1
    // with 0x800 added gives 0x801, and the whole value is sent.
    SetPlayerOptionFlags(0x1);
    GetOpenMsgBoxes()[0]->OnOK();
    EXPECT_EQ(GetPlayerOptionFlags(), 0x801u);
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(6750, {0x801})}));
    // The option flags are shared and outlive the test.
    SetPlayerOptionFlags(0);
}

// Runs each row through opening, one answer and the close that follows, so a message sent by
// closing appears in the expected list as well. An empty list means the box must stay silent.
TEST_F(RequestBoxTest, EachBoxSendsItsAnswersByMode) {
    // A plain function pointer is enough for open because the lambdas in the table capture
    // nothing.
    struct Case {
        const char* name;
        CBaseMsgBox* (*open)();
        bool ok;
        std::vector<AnswerMessage> sent;
    };
    const Case cases[] = {
        {"friend removal", []() -> CBaseMsgBox* { return ShowFriendMsgBox(1, 9, nullptr, u"x", false, 1, 0); }, true,
         {Lobby(215, {9})}},
        {"friend removal refused", []() -> CBaseMsgBox* { return ShowFriendMsgBox(1, 9, nullptr, u"x", false, 1, 0); },
         false, {}},
        {"ring invitation accepted", []() -> CBaseMsgBox* { return ShowRingMsgBox(0, 5, u"R", u"x", false, 1, 0); },
         true, {Game(6840, {5}), Game(6839, {5})}},
        {"ring expel", []() -> CBaseMsgBox* { return ShowRingMsgBox(1, 6, nullptr, u"x", false, 1, 0); }, true,
         {Game(6850, {6})}},
        {"ring leave", []() -> CBaseMsgBox* { return ShowRingMsgBox(2, 0, nullptr, u"x", false, 1, 0); }, true,
         {Game(6845, {})}},
        {"bond request refused", []() -> CBaseMsgBox* {
             // With 1 as second argument the answer goes out as 8167, while 0 gives 8163. The
             // first value 1 means refused, and it is sent once although the box also closes.
             return ShowBondListMsgBox(false, 1, 12, u"Ada", u"B", u"x", false, 1, 30000);
         },
         false, {Game(8167, {1, 12})}},
        {"bond request accepted", []() -> CBaseMsgBox* {
             // Here 0 means accepted, the reverse of the party-list and friend answers, where 1 is
             // yes.
             return ShowBondListMsgBox(false, 0, 12, u"Ada", u"B", u"x", false, 1, 30000);
         },
         true, {Game(8163, {0, 12})}},
        {"attraction", []() -> CBaseMsgBox* { return ShowAttractionDeleteMsgBox(77, nullptr, u"x", true, 1, 0); },
         true, {Game(8416, {77})}},
        {"attraction kept", []() -> CBaseMsgBox* { return ShowAttractionDeleteMsgBox(77, nullptr, u"x", true, 1, 0); },
         false, {}},
    };
    for (const Case& c : cases) {
        // Each row compares the full record, so answers of the row before must not remain.
        sender_.sent.clear();
        CBaseMsgBox* box = c.open();
        // A null box would be dereferenced next, so this check ends the test and names the row.
        ASSERT_NE(box, nullptr) << c.name;
        if (c.ok) {
            box->OnOK();
        } else {
            box->OnCancel();
        }
        EXPECT_EQ(sender_.sent, c.sent) << c.name;
        EXPECT_TRUE(GetOpenMsgBoxes().empty()) << c.name;
    }
}

// No button is pressed, so the refusal 1 for id 12 comes from the close alone.
TEST_F(RequestBoxTest, UnansweredBondRequestRefusesWhenItTimesOut) {
    ShowBondListMsgBox(false, 0, 12, u"Ada", u"B", u"x", false, 1, kRequestBoxMs);
    Expire();
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(8163, {1, 12})}));
}

// Each removal is one message 8168 with one id, and the own bond decides which ids. Without a
// record the given id is sent. A leader removing id 10, his own, sends every member; a leader
// removing 22 sends just 22; a member sends the leader's id 10 whatever id was given.
TEST_F(RequestBoxTest, BondRemovalFollowsTheOwnBond) {
    // Clears the record first and returns a copy, so each call yields the messages of its own
    // removal.
    auto remove = [&](uint8_t leader, uint32_t id) {
        sender_.sent.clear();
        ShowBondListMsgBox(true, leader, id, u"n", nullptr, u"x", false, 1, 30000)->OnOK();
        return sender_.sent;
    };
    EXPECT_EQ(remove(0, 30), (std::vector<AnswerMessage>{Game(8168, {30})}));  // no own player
    OwnBondRecord bond;
    bond.leaderId = 10;
    // Zero is an empty place and is skipped: the leader's own removal gives 21, 22 and 23 and no
    // message for id 0.
    bond.memberIds = {21, 0, 22, 23};
    SetOwnBondRecord(&bond);
    EXPECT_EQ(remove(1, 10), (std::vector<AnswerMessage>{Game(8168, {21}), Game(8168, {22}), Game(8168, {23})}));
    EXPECT_EQ(remove(1, 22), (std::vector<AnswerMessage>{Game(8168, {22})}));
    EXPECT_EQ(remove(0, 22), (std::vector<AnswerMessage>{Game(8168, {10})}));
}

// A name of 40 characters is kept as 31. Opening again with the full name still finds the same
// box, and both the pending name and the message carry the cut form.
TEST_F(RequestBoxTest, BlockListBoxKeepsTheCutNameForTheResult) {
    const std::u16string longName(40, u'n');
    CBlockListMsgBox* box = ShowBlockListMsgBox(longName.c_str(), nullptr, u"Block?", false, 1, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ShowBlockListMsgBox(longName.c_str(), nullptr, u"Block?", false, 1, 0), box);
    EXPECT_NE(ShowBlockListMsgBox(nullptr, nullptr, u"Block?", false, 1, 0), box);  // a null name matches nothing
    box->OnOK();
    EXPECT_EQ(CBlockListMng::GetPendingName(), std::u16string(31, u'n'));
    // Message 8006 has no numbers; the name is its whole content.
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{GameText(8006, {}, std::u16string(31, u'n'))}));
}

// One call of the drop routine. The items are compared by address.
struct DropCall {
    const void* item;
    int32_t count;
    bool confirmed;
    int32_t mode;
    friend bool operator==(const DropCall&, const DropCall&) = default;
};
// The drop routine is a lambda without captures, so it reaches its record through this function.
// The list outlives a test and has to be cleared before use.
std::vector<DropCall>& DropCalls() {
    static std::vector<DropCall> calls;
    return calls;
}

// Follows the mode through three questions: the box of mode 1 asks again with 2, the box of mode 2
// asks again with 0, and OK on mode 0 calls the routine with confirmed set.
TEST_F(RequestBoxTest, PartnerDropAsksThreeTimesThenDrops) {
    DropCalls().clear();
    static int item = 0;
    // The drop routine asks again with the mode it is given until it is confirmed.
    SetItemDropRoutine([](const void* it, int32_t serial, int32_t count, bool confirmed, int32_t mode) {
        EXPECT_EQ(serial, 77);
        DropCalls().push_back(DropCall{it, count, confirmed, mode});
        // The confirmed call must not open another box, or the questions would not end.
        if (!confirmed) ShowDropItemMsgBox(it, static_cast<uint16_t>(count), u"Drop?", mode, serial);
    });
    CDropItemMsgBox* box = ShowDropItemMsgBox(&item, 3, u"Drop the partner?", 1, 77);
    ASSERT_NE(box, nullptr);
    // A second request for the same item gives null, not the open box as the party box does.
    EXPECT_EQ(ShowDropItemMsgBox(&item, 3, u"again", 1), nullptr);  // one box per item
    EXPECT_EQ(CDropItemMsgBox::ChainHead(), box);
    box->OnOK();
    // The routine could open a new box for the same item, so the answered one no longer blocks it.
    // The head is read afresh at each step because the old pointer belongs to a closed box.
    ASSERT_NE(CDropItemMsgBox::ChainHead(), nullptr);
    EXPECT_EQ(CDropItemMsgBox::ChainHead()->mode, 2);
    CDropItemMsgBox::ChainHead()->OnOK();
    ASSERT_NE(CDropItemMsgBox::ChainHead(), nullptr);
    EXPECT_EQ(CDropItemMsgBox::ChainHead()->mode, 0);
    CDropItemMsgBox::ChainHead()->OnOK();
    EXPECT_EQ(CDropItemMsgBox::ChainHead(), nullptr);
    EXPECT_EQ(DropCalls(), (std::vector<DropCall>{{&item, 3, false, 2}, {&item, 3, false, 0}, {&item, 3, true, 0}}));
}

// The boxes are linked through next in opening order. Taking out the middle one must join a to c,
// and the time-outs must then empty the chain.
TEST_F(RequestBoxTest, DropChainKeepsOpeningOrderAndLosesClosedBoxes) {
    // Three separate variables give three addresses, so each counts as an item of its own.
    static int a = 0, b = 0, c = 0;
    CDropItemMsgBox* boxA = ShowDropItemMsgBox(&a, 1, u"a", 0);
    CDropItemMsgBox* boxB = ShowDropItemMsgBox(&b, 1, u"b", 0);
    CDropItemMsgBox* boxC = ShowDropItemMsgBox(&c, 1, u"c", 0);
    EXPECT_EQ(boxA->next, boxB);
    EXPECT_EQ(boxB->next, boxC);
    CDropItemMsgBox::RemoveForItem(&b, false);  // the item went away
    EXPECT_FALSE(IsMsgBoxOpen(boxB));
    EXPECT_EQ(boxA->next, boxC);
    clock_.AdvanceMilliseconds(10000);
    desktop.UpdateAll();  // one box closes per frame: the frame's update stops at a closed box
    desktop.UpdateAll();
    EXPECT_EQ(CDropItemMsgBox::ChainHead(), nullptr);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// Checks the purchase text with its sum, the answers to both kinds of question, what the owner is
// told, and the setting that stops the question from opening.
TEST_F(RequestBoxTest, ContinueBoxTextsAnswersAndSetting) {
    CContinueMsgBox* buy = ShowContinueMsgBox(1001, 1, true, kMsgBoxOkCancel, 0, 500, 200, 0, 0, &owner_, 3);
    ASSERT_NE(buy, nullptr);
    // The last figure is the difference, 500 - 200 = 300. The item's name is not known here, so
    // the test looks for the parts around it.
    EXPECT_NE(buy->text.find(u" costs 500 of 200, 300 left"), std::u16string::npos);
    EXPECT_NE(buy->text.find(u"Buy "), std::u16string::npos);
    buy->OnCancel();
    CContinueMsgBox* ask = ShowContinueMsgBox(1001, 0, false, kMsgBoxOkCancel, 30000, 0, 0, 0, 0, &owner_, 3);
    ask->OnOK();
    // Cancel on the purchase sends 1549 with two zeros; OK on the question sends 1547 with the
    // item 1001.
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{Game(1549, {0, 0}), Game(1547, {1001})}));
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{2, 9}, {3, 9}}));

    // With this option at 1 the question does not open and the call returns null. It goes back to
    // 0 because the settings are shared.
    GetClientSettings().block.OptionValues[15] = 1;
    EXPECT_EQ(ShowContinueMsgBox(1001, 0, false, 1, 0, 0, 0, 0, 0, nullptr, 1), nullptr);
    GetClientSettings().block.OptionValues[15] = 0;
}

// OK on the no-money box hands the address from the text table to the opener for the https case,
// while the javascript and file cases must leave the opener untouched.
TEST_F(RequestBoxTest, NoMoneyBoxOpensOnlyAWebAddress) {
    const std::pair<std::string, size_t> cases[] = {
        {"https://shop.example/coins", 1},
        {"javascript:alert(1)", 0},
        {"file:///etc/passwd", 0},
    };
    for (const auto& [address, opened] : cases) {
        // Loads the address under the same key each round, so the box reads it the way it reads
        // any other text.
        const std::string csv = "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN,\"" + address + "\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
        urls_.opened.clear();
        CContinueMsgBox* box = ShowContinueMsgBox(0, 2, false, kMsgBoxOk, 30000, 0, 0, 0, 0, nullptr, 1);
        ASSERT_NE(box, nullptr);
        box->OnOK();
        EXPECT_EQ(urls_.opened.size(), opened) << address;
    }
}

// The player's hand on the shell's desktop, for boxes answered by a click.
class RequestBoxHandTest : public HeadlessFontTest {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        DesktopTest::CreateHeadlessFontSlots();
        const std::string csv =
            "GAME_CONTINUE_NOMONEY,\"Not enough coins\"\r\n"
            "GAME_OPENLOTOFVYRPAGEBTN_URL_HALVEX_JPN,\"https://halvex.example/coins\"\r\n"
            "GAME_OPENLOTOFVYRPAGEBTN_URL_KESTRIL_JPN,\"https://kestril.example/coins\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    }
    // The boxes close while the hand still exists. The portal flag and the UI state are shared, so
    // both return to their defaults for the next test.
    void TearDown() override {
        CloseAllMsgBoxes();
        PortalStartFlag = 0;
        GetTextTable().Clear();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
    }
    std::unique_ptr<test_hand::Hand> hand_;
    platform::RecordingUrlOpener urls_;
    // Declared after urls_ because it refers to it: members end in reverse order, so the earlier
    // backend is back before the recorder goes.
    platform::ScopedUrlOpenerBackend scopedUrls_{urls_};
};

TEST_F(RequestBoxHandTest, NoMoneyOkOpensThePageOfThePortalTheClientStartedFrom) {
    // Pairs a start flag with the one page that must open: 0 takes the first address of the table
    // loaded in SetUp, 1 the second.
    const std::pair<uint8_t, const char*> cases[] = {{0, "https://halvex.example/coins"},
                                                     {1, "https://kestril.example/coins"}};
    for (const auto& [portal, page] : cases) {
        SCOPED_TRACE(portal);
        // Set before the box opens, so the result is the same whether the flag is read on opening
        // or on the click.
        PortalStartFlag = portal;
        urls_.opened.clear();
        ASSERT_NE(ShowContinueMsgBox(0, 2, false, kMsgBoxOk, 30000, 0, 0, 0, 0, nullptr, 1), nullptr);
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        // Compares the whole list, so a second opening or the other portal's page would fail.
        EXPECT_EQ(urls_.opened, std::vector<std::string>{page});
        EXPECT_TRUE(GetOpenMsgBoxes().empty());
    }
}

}  // namespace

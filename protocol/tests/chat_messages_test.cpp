// Chat lines, system texts, talk lines and sign boards in, chat log, talk
// events and characters out, through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/character.h"
#include "field/ground_attribute.h"
#include "game/chat_balloons.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/chat.h"
#include "protocol/tests/social_messages_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/social_records.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::GameRecordWriter;
using social_test::kOwnId;

// Only the first two codes of the system message test have a text here; code 27 has none, which is
// how that test gets an empty line.
constexpr char kChatTexts[] =
    "GAME_SMSG_RECV_SAVEPOINT_TEXT,\"saved\"\n"
    "GAME_SMSG_RECV_NOT_USE_PPROTECT,\"not here\"\n"
    "GAME_SMSG2_RECV_UNIT_REWARD,\"%s x%d (%d)\"\n"
    "GAME_POP_UP_WINDOW_STR_7,\"pop seven\"\n";

using protocol_test::kOtherId;

// Adds to the social fixture a second player in view, named Mallory, whom single tests put on the
// block list to try the filters.
class ChatMessagesTest : public social_test::SocialMessagesTest {
protected:
    ChatMessagesTest() : SocialMessagesTest(kChatTexts) {}
    void SetUp() override {
        SocialMessagesTest::SetUp();
        // The grid size is shared state: it is set before the other player enters, and TearDown
        // puts it back to 0.
        CGroundAttribute::SetGridSize(64, 64);
        // Message 4620 brings the other player into view; the lookup below depends on it.
        ASSERT_EQ(Parse(GameRecordWriter(4620).U32(kOtherId).U8(21).U8(20).U16(330).U8(2).U32(0xFFFFFFFF).U8(0)
                            .U32(90).U32(100).Record()),
                  0);
        CCharacter* other = CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(kOtherId));
        ASSERT_NE(other, nullptr);
        // The block list works by name, so the player needs one before a test can block it.
        other->SetName(u"Mallory");
        CItemManager::Instance().ClearAll();
    }
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        CGroundAttribute::SetGridSize(0, 0);
        SocialMessagesTest::TearDown();
    }
    // An empty log gives 0, so a test checks the number of lines before it trusts the channel.
    static int32_t LastChannel() { return GetChatLogLines().empty() ? 0 : GetChatLogLines().back()->channel; }
    // Returns a copy, which stays valid after the log is cleared.
    static std::u16string LastSpeaker() {
        return GetChatLogLines().empty() ? u"" : std::u16string(GetChatLogLines().back()->speaker);
    }
};

TEST_F(ChatMessagesTest, ChatLinesPassTheirChannelsFilters) {
    BlockList::GetInstance().Add(u"Mallory");
    struct Case {
        std::vector<uint8_t> record;
        bool shown;
        int32_t channel;
        const char* why;
    };
    // In these cases "curse" acts as the banned word and Mallory as the blocked name. A plain 1001
    // line is logged under its speaker's id as the channel, the other kinds under a fixed negative
    // number such as -3 for party and -5 for ring.
    const Case cases[] = {
        {realm::ChatRecord(kOwnId, "hello all"), true, static_cast<int32_t>(kOwnId), "a plain line"},
        {realm::ChatRecord(kOwnId, "you curse"), false, 0, "a banned word drops 1001"},
        {realm::ChatRecord(kOtherId, "from a blocked player"), false, 0, "a blocked speaker drops 1001"},
        {realm::ChatRecord(kOwnId + 7, "from afar"), false, 0, "a speaker not in view has no name to log"},
        {realm::SystemAnnounceRecord("curse the storm"), true, -10, "1005 has no filter"},
        {realm::NamedChatRecord(1031, "Ada", "party hi"), true, -3, "party line"},
        {realm::NamedChatRecord(1031, "Ada", "party curse"), false, 0, "1031 filters banned words"},
        {realm::NamedChatRecord(1041, "Mallory", "ring hi"), false, 0, "1041 filters blocked names"},
        {realm::NamedChatRecord(1041, "Ada", "ring hi"), true, -5, "ring line"},
        {realm::NamedChatRecord(1055, "Ada", "named curse"), true, -11, "1055 has no banned-word test"},
        {realm::NamedChatRecord(1055, "Mallory", "named"), false, 0, "1055 filters blocked names"},
        {realm::NamedChatRecord(1055, "Ada", ""), false, 0, "1055 drops an empty text"},
        {realm::ChannelChatRecord(1064, 0, "Ada", "pp hi"), true, -13, "PP room line"},
        {realm::ChannelChatRecord(1064, 1, "Ada", "pp other"), false, 0, "1064 on another channel"},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        // A filtered line still returns 0, as a shown one does, so only the log tells the two
        // apart.
        EXPECT_EQ(Parse(c.record), 0) << c.why;
        ASSERT_EQ(GetChatLogLines().size(), c.shown ? 1u : 0u) << c.why;
        // The announcement is checked by its line count only; its channel is left out of the
        // comparison.
        if (c.shown && c.channel != -10) {
            EXPECT_EQ(LastChannel(), c.channel) << c.why;
        }
    }
    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::NamedChatRecord(1031, "Ada", "named line")), 0);
    EXPECT_EQ(LastSpeaker(), u"Ada") << "the sender's name labels the line";
    // Message 1001 carries an id and no name, so the label comes from the character with that id,
    // whereas 1031 brings the name in the record.
    ASSERT_EQ(Parse(realm::ChatRecord(kOwnId, "mine")), 0);
    EXPECT_EQ(LastSpeaker(), u"Rowan") << "a known speaker's name labels 1001";
    ASSERT_EQ(Parse(realm::ChatRecord(kOwnId + 7, "afar")), 0);
    EXPECT_EQ(LastSpeaker(), u"Rowan") << "no line without a speaker";
}

TEST_F(ChatMessagesTest, ServerTextsAreShownAsTextNeverAsAFormat) {
    // Were this text used as a format, its marks would ask for arguments that nobody passed. It
    // has to come out byte for byte, even the doubled percent sign.
    ASSERT_EQ(Parse(realm::ChatRecord(kOwnId, "100%s %d %n%%")), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"100%s %d %n%%"});
    // The sender's name comes from the server as well, so it falls under the same rule as the
    // text.
    ASSERT_EQ(Parse(realm::NamedChatRecord(1031, "%s%s%n", "%x%x")), 0);
    EXPECT_EQ(LastSpeaker(), u"%s%s%n");
    EXPECT_EQ(ChatTexts().back(), u"%x%x");
}

TEST_F(ChatMessagesTest, TextsEndAtTheirFieldAndTakeTheFullWidthTilde) {
    // No zero byte: the text is the received bytes only.
    const std::string bytes = "open ended";
    ASSERT_EQ(Parse(GameRecordWriter(1001).U32(kOwnId).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record()), 0);
    EXPECT_EQ(ChatTexts().back(), u"open ended");
    // The three bytes are the UTF-8 form of the wave dash, which is turned into the full-width
    // tilde U+FF5E. The literal is split because a "b" right after \x9C would be read as one more
    // hex digit.
    ASSERT_EQ(Parse(realm::ChatRecord(kOwnId, "a\xE3\x80\x9C" "b")), 0);  // U+301C
    EXPECT_EQ(ChatTexts().back(), u"a\uFF5Eb");
}

TEST_F(ChatMessagesTest, SystemMessagesByCode) {
    struct Case {
        int16_t code;
        size_t lines;
        std::u16string text;
        std::u16string log;
    };
    // Known codes add a line even when the table has no text for them, as 27 shows. Unknown codes
    // add none and go to the client log, with the number padded to three places: 40 becomes " 40"
    // and -1 becomes " -1".
    const Case cases[] = {
        {0, 1, u"saved", u""},
        {39, 1, u"not here", u""},
        {27, 1, u"", u""},
        {40, 0, u"", u"talk_system, error code [ 40]"},
        {-1, 0, u"", u"talk_system, error code [ -1]"},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        ASSERT_EQ(Parse(realm::SystemMessageRecord(c.code)), 0);
        ASSERT_EQ(GetChatLogLines().size(), c.lines) << c.code;
        if (c.lines) {
            EXPECT_EQ(ChatTexts()[0], c.text) << c.code;
        }
        // An empty log field means that the client log is not looked at for this code.
        if (!c.log.empty()) {
            EXPECT_NE(ClientLogText().find(c.log), std::u16string::npos) << c.code;
        }
    }
}

TEST_F(ChatMessagesTest, UnitRewardNamesTheOwnedItem) {
    game_test::LoadItems({{3001, "POTION", {}}});
    realm::RealmItem item;
    item.serial = 77;
    item.itemId = 3001;
    // The reward names an item by serial, so the item must first be in the player's own list.
    ASSERT_EQ(Parse(realm::ItemListRecord({item})), 0);
    ASSERT_NE(CItemManager::Instance().FindItem(77), nullptr);

    // The first value is 9 in the high word and 77 in the low one, and the low word finds the
    // item. The amount keeps its full width, 5000000000, while the last value is cut to its low
    // word, 7. Code 40 without these values went to the client log in the test above.
    ASSERT_EQ(Parse(realm::UnitRewardRecord(40, (uint64_t{9} << 32) | 77, 5000000000ull, (uint64_t{1} << 32) | 7)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"Item3001 x5000000000 (7)"})
        << "found by the serial's low word; value 3's low word";
    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::UnitRewardRecord(40, 78, 1, 1)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "an item the player lacks shows nothing";
    // The item is owned this time, but code 41 is unknown, so the record ends in the client log
    // instead of the chat.
    ASSERT_EQ(Parse(realm::UnitRewardRecord(41, 77, 1, 1)), 0);
    EXPECT_TRUE(ChatTexts().empty());
    EXPECT_NE(ClientLogText().find(u"talk_system, error code [ 41]"), std::u16string::npos);
}

// Talk lines are first held back, up to 48 of them, and message 1018 then posts them to the event
// queue with an end marker behind them.
TEST_F(ChatMessagesTest, TalkLinesQueueUpToFortyEightAndTheEndMarker) {
    ASSERT_EQ(Parse(GameRecordWriter(1018).Record()), 0);
    EXPECT_TRUE(QueuedTypes().empty()) << "1018 with no lines posts nothing";

    ASSERT_EQ(Parse(realm::TalkLineRecord(20001, 3, "Welcome, traveller.", 4, "Keeper", 9)), 0);
    std::vector<std::string> many;
    for (int i = 0; i < 50; ++i) many.push_back("line " + std::to_string(i));
    // The record announces 48 texts but carries none, so nothing of it may be added to the one
    // line already waiting.
    ASSERT_EQ(Parse(GameRecordWriter(1017).U32(20001).U16(1).U8(48).Record()), 0)
        << "a list that does not read is dropped";
    std::vector<std::string> fortyEight(many.begin(), many.begin() + 48);
    // One line waits already, so 47 of these 48 fit and the last is left out: 1 + 47 = 48.
    ASSERT_EQ(Parse(realm::TalkLinesRecord(20001, 1, fortyEight, 2, "Keeper", 5, 6)), 0);
    EXPECT_EQ(ReservedMessageCount(), 48) << "the 49th and later lines are dropped";
    ASSERT_EQ(Parse(realm::TalkLinesRecord(20001, 1, many, 2, "Keeper", 5, 6)), 0)
        << "more than 48 texts do not read";
    EXPECT_EQ(ReservedMessageCount(), 48);

    ASSERT_EQ(Parse(GameRecordWriter(1018).Record()), 0);
    const std::vector<int32_t> queued = QueuedTypes();
    // 48 held lines and the end marker make 49 events.
    ASSERT_EQ(queued.size(), 49u);
    EXPECT_EQ(queued.front(), COMM_RESVMESSAGE);
    // One call for each queued event; the talk windows' data is recorded in talk_ only as the
    // events run.
    for (int i = 0; i < 49; ++i) RunEvents();
    ASSERT_EQ(talk_.size(), 49u);
    EXPECT_EQ(std::u16string(talk_[0].text.data()), u"Welcome, traveller.");
    EXPECT_EQ(std::u16string(talk_[0].name.data()), u"Keeper");
    EXPECT_EQ(talk_[0].npcId, 20001u);
    EXPECT_EQ(talk_[0].objectId, kOwnId) << "stamped with the own player's id";
    EXPECT_EQ(talk_[0].face, 9u);
    // The single line came first and keeps its place, so the list starts at index 1.
    EXPECT_EQ(std::u16string(talk_[1].text.data()), u"line 0");
    EXPECT_EQ(talk_[0].motion, 4) << "a single line's start motion";
    EXPECT_EQ(talk_[0].loop, 0) << "and no end motion";
    EXPECT_EQ(talk_[1].value, 1) << "the third motion word";
    EXPECT_EQ(talk_[1].motion, 2) << "the start motion";
    EXPECT_EQ(talk_[1].loop, 6) << "the end motion";
    EXPECT_EQ(talk_.back().index, -1) << "the end marker comes last";

    ASSERT_EQ(Parse(GameRecordWriter(1015).Record()), 0);
    EXPECT_EQ(ReservedMessageCount(), 0);
}

TEST_F(ChatMessagesTest, BlowTextGoesThroughTheEventQueue) {
    ASSERT_EQ(Parse(realm::BlowTextRecord(kOwnId, "Phew!", 250, 3000)), 0);
    // Receiving the record only queues the event; the call with its values is seen after the
    // events have run.
    ASSERT_EQ(QueuedTypes(), std::vector<int32_t>{COMM_EVENT_CHAT});
    RunEvents();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].code, COMM_EVENT_CHAT);
    // The speaker's id comes first and the record's 250 and 3000 last, both unchanged; the 6
    // between them is not among the values given to the record above.
    EXPECT_EQ(calls_[0].values, (std::vector<int64_t>{kOwnId, 6, 250, 3000}));
    EXPECT_EQ(calls_[0].text, u"Phew!");
}

TEST_F(ChatMessagesTest, SignBoardTexts) {
    CCharacter* own = CCharaMngForCli::GetMyPlayer();
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(kOwnId, "Selling apples")), 0);
    EXPECT_EQ(own->GetSignBoardText(), u"Selling apples");
    // The own sign text can be read from the character and from the manager, and both must give
    // the same.
    EXPECT_EQ(CCharaMngForCli::OwnSignBoardText(), u"Selling apples");
    EXPECT_TRUE(own->IsSignShown());
    // An empty text is how a sign is taken down, so the sign must no longer count as shown.
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(kOwnId, "")), 0);
    EXPECT_FALSE(own->IsSignShown());
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(kOwnId, "curse you")), 0);
    EXPECT_EQ(own->GetSignBoardText(), u"") << "a banned word is dropped";

    CCharacter* other = CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(kOtherId));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(kOtherId, "Buying ore")), 0);
    EXPECT_EQ(other->GetSignBoardText(), u"Buying ore");
    BlockList::GetInstance().Add(u"Mallory");
    // Blocking does more than ignore the new text: "Buying ore", set before the block, must be
    // gone as well.
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(kOtherId, "Buying more ore")), 0);
    EXPECT_EQ(other->GetSignBoardText(), u"") << "a blocked player's sign is emptied";
    // No character has this id, so the record changes nobody, and the own sign stays empty.
    ASSERT_EQ(Parse(realm::SignBoardTextRecord(777777, "nobody")), 0);
    EXPECT_EQ(CCharaMngForCli::OwnSignBoardText(), u"");
}

TEST_F(ChatMessagesTest, JobChatAndPopUpTexts) {
    // Job chat goes to a log of its own, which is why the general chat log is not looked at here.
    ASSERT_EQ(Parse(realm::ChannelChatRecord(1061, 2, "Ada", "forge at noon")), 0);
    ASSERT_EQ(GetJobChatLogLines().size(), 1u);
    EXPECT_EQ(std::u16string(GetJobChatLogLines().back()->text), u"forge at noon");
    EXPECT_EQ(std::u16string(GetJobChatLogLines().back()->speaker), u"Ada");
    BlockList::GetInstance().Add(u"Ada");
    // One line fails on the blocked name and the next on the banned word, so the job log stays at
    // one line.
    ASSERT_EQ(Parse(realm::ChannelChatRecord(1061, 2, "Ada", "again")), 0);
    ASSERT_EQ(Parse(realm::ChannelChatRecord(1061, 2, "Bo", "curse")), 0);
    EXPECT_EQ(GetJobChatLogLines().size(), 1u);

    // Boxes may be open already, so the test counts from here and expects exactly one more.
    const size_t boxes = GetOpenMsgBoxes().size();
    // The value picks the text by number: 7 leads to GAME_POP_UP_WINDOW_STR_7.
    ASSERT_EQ(Parse(realm::ValueRecord(1062, 7)), 0);
    ASSERT_EQ(GetOpenMsgBoxes().size(), boxes + 1);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"pop seven");
}

TEST_F(ChatMessagesTest, MalformedRecordsAreDroppedWithTheConnectionKept) {
    std::vector<uint8_t> tooLong = GameRecordWriter(1001).U32(kOwnId).Record();
    // At 257 bytes the text is longer than the field takes, so the whole record is refused rather
    // than shortened.
    const std::string text(257, 'a');
    tooLong = GameRecordWriter(1001).U32(kOwnId).Bytes(text.data(), static_cast<int>(text.size())).Record();
    const std::vector<std::vector<uint8_t>> bad = {
        tooLong,
        Cut(realm::ChatRecord(kOwnId, "cut short"), 8),
        Cut(realm::NamedChatRecord(1031, "Ada", "x"), 3),
        Cut(realm::SystemMessageRecord(0), 3),
        Cut(realm::BlowTextRecord(kOwnId, "x", 1, 1), 12),
    };
    for (const auto& record : bad) EXPECT_EQ(Parse(record), 0);
    // Nothing of a bad record may be acted on in part: no line is logged and no event is queued.
    EXPECT_TRUE(GetChatLogLines().empty());
    EXPECT_TRUE(QueuedTypes().empty());
}

}  // namespace

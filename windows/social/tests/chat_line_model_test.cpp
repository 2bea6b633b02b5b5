/*
 * Checks the rules behind the chat bar without a window or a connection: which mode a line goes
 * out in, what the history keeps and recalls, how whisper lines are split and words completed, and
 * what submitting a line does. Most tests run a table of cases through one function. For
 * submitting, Recorder supplies the services as small functions that note each call as text, so a
 * case compares the whole list of calls, their order included. In the history tests a line is
 * first passed to CountRepeat and added only if it was not refused.
 */
#include "windows/social/chat_line_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The virtual-key codes of the Up and Down arrows, which Recall takes to choose its direction.
constexpr uint32_t kUp = 38, kDown = 40;

TEST(ChatLineModeTest, CtrlAndAltHoldAModeAndTheSelectedModesOwnKeysGiveNormalChat) {
    struct Case {
        int32_t selected;
        bool ctrl, alt;
        int32_t effective;
    };
    // Ctrl stands for party, Alt for ring and both together for the chat room. When the keys name
    // the mode that is already selected, the result is normal chat: party with Ctrl gives normal,
    // but chat room with Ctrl alone gives party, since only both keys name the chat room.
    const Case cases[] = {
        {chat_mode::kNormal, false, false, chat_mode::kNormal},  {chat_mode::kWhisper, false, false, chat_mode::kWhisper},
        {chat_mode::kNormal, true, false, chat_mode::kParty},    {chat_mode::kParty, true, false, chat_mode::kNormal},
        {chat_mode::kParty, false, false, chat_mode::kParty},    {chat_mode::kNormal, false, true, chat_mode::kRing},
        {chat_mode::kRing, false, true, chat_mode::kNormal},     {chat_mode::kJobChat, true, true, chat_mode::kChatroom},
        {chat_mode::kChatroom, true, true, chat_mode::kNormal},  {chat_mode::kChatroom, true, false, chat_mode::kParty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectiveChatMode(c.selected, c.ctrl, c.alt), c.effective)
            << "selected " << c.selected << " ctrl " << c.ctrl << " alt " << c.alt;
    }
    EXPECT_EQ(ChatLineLimit(chat_mode::kMiniGameRoom), 32);
    EXPECT_EQ(ChatLineLimit(chat_mode::kNormal), 62);
}

TEST(ChatLineHistoryTest, KeepsTwentyDistinctLinesNewestFirstAndMovesARepeatToTheFront) {
    ChatLineHistory h;
    // An empty line is not kept, so it takes none of the twenty places.
    h.Add(u"");
    EXPECT_EQ(h.Count(), 0);
    // Adds line A to line U, 21 lines. With twenty places, U stands at 0 and B at 19, and A is
    // gone.
    for (int i = 0; i < 21; ++i) h.Add(u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    EXPECT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Line(0), u"line U");
    EXPECT_EQ(h.Line(19), u"line B") << "the 21st line drops the oldest";
    // K stood at place 10. Moving it to the front pushes U to L one place back, so L goes from 9
    // to 10, while J stays at 11.
    h.Add(u"line K");
    EXPECT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Line(0), u"line K");
    EXPECT_EQ(h.Line(1), u"line U");
    EXPECT_EQ(h.Line(10), u"line L");
    EXPECT_EQ(h.Line(11), u"line J") << "lines behind the moved one keep their places";
    // Differs from line K only in case, so it enters as a line of its own instead of moving the
    // old one. The repeat count, in contrast, ignores case.
    h.Add(u"LINE K");
    EXPECT_EQ(h.Line(0), u"LINE K") << "history compares with letter case";
}

TEST(ChatLineHistoryTest, UpAndDownWalkTheHistoryAndStopAtItsEnds) {
    ChatLineHistory h;
    std::u16string shown;
    EXPECT_FALSE(h.Recall(kUp, &shown)) << "an empty history does nothing";
    h.Add(u"oldest");
    h.Add(u"middle");
    h.Add(u"newest");
    ASSERT_TRUE(h.Recall(kDown, &shown));
    EXPECT_EQ(shown, u"oldest") << "Down without browsing shows the oldest line";
    // Browsing stands at the oldest line now, where Up would be refused. Stopping makes the next
    // Up begin at the newest line again.
    h.StopBrowsing();
    ASSERT_TRUE(h.Recall(kUp, &shown));
    EXPECT_EQ(shown, u"newest");
    ASSERT_TRUE(h.Recall(kUp, &shown));
    ASSERT_TRUE(h.Recall(kUp, &shown));
    EXPECT_EQ(shown, u"oldest");
    // The refused key must not move the position either: the two Downs that follow reach the
    // newest line by way of the middle one, which they could not if Up had stepped past the end.
    EXPECT_FALSE(h.Recall(kUp, &shown)) << "Up at the oldest line does nothing";
    ASSERT_TRUE(h.Recall(kDown, &shown));
    ASSERT_TRUE(h.Recall(kDown, &shown));
    EXPECT_EQ(shown, u"newest");
    EXPECT_FALSE(h.Recall(kDown, &shown)) << "Down at the newest line does nothing";
    // A refused recall leaves the caller's text as it was.
    EXPECT_EQ(shown, u"newest");
}

TEST(ChatLineHistoryTest, TheSameLineGoesOutFourTimesInARowAndTheFifthIsRefused) {
    ChatLineHistory h;
    // The first line is no repeat, the next three are the repeats let through, and the fifth line,
    // the fourth repeat, is refused.
    const std::u16string lines[] = {u"hello", u"HELLO", u"Hello", u"hello", u"hello"};
    std::vector<bool> refused;
    for (const std::u16string& line : lines) {
        const bool refuse = h.CountRepeat(line);
        refused.push_back(refuse);
        // A refused line does not enter the history.
        if (!refuse) h.Add(line);
    }
    EXPECT_EQ(refused, (std::vector<bool>{false, false, false, false, true})) << "letter case does not matter";
    EXPECT_FALSE(h.CountRepeat(u"something else")) << "a different line starts the count again";
    EXPECT_EQ(h.Repeats(), 0);

    ChatLineHistory slash;
    // Eight rounds go well past the four that an ordinary line is allowed.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(slash.CountRepeat(u"/where")) << "a repeated slash line is never refused";
        slash.Add(u"/where");
    }
}

TEST(WhisperLineTest, TheFirstWordIsTheNameAndTheRestTheMessageAsTyped) {
    struct Case {
        std::u16string line;
        bool parsed;
        std::u16string name, message;
    };
    // Blanks before the name are skipped and one blank ends it; the double blank inside the
    // message stays. A name alone parses with an empty message, while a line of nothing but blanks
    // does not parse at all.
    const Case cases[] = {
        {u"Brandt hi  there", true, u"Brandt", u"hi  there"},
        {u"   Brandt hi", true, u"Brandt", u"hi"},
        {u"Brandt", true, u"Brandt", u""},
        {u"Brandt ", true, u"Brandt", u""},
        {u"    ", false, u"", u""},
        {u"", false, u"", u""},
    };
    for (const Case& c : cases) {
        WhisperParts w;
        EXPECT_EQ(ParseWhisperLine(c.line, &w), c.parsed);
        // The parts are checked only for a line that parsed; a failed parse promises nothing about
        // them.
        if (!c.parsed) continue;
        EXPECT_EQ(w.name, c.name);
        EXPECT_EQ(w.message, c.message);
    }
}

TEST(ChatWordTest, CompletionKeepsTheTextUpToItsLastBlank) {
    // The last blank is at index 8, so the first nine characters stay and the name replaces Br.
    EXPECT_EQ(CompleteChatWord(u"/whisper Br", u"Brandt"), u"/whisper Brandt");
    EXPECT_EQ(CompleteChatWord(u"Br", u"Brandt"), u"Brandt");
    EXPECT_EQ(CompleteChatWord(u" x", u"Brandt"), u"Brandt") << "a blank only at the start is no word boundary";
}

// Records what a submitted line did.
struct Recorder {
    // One entry for each service called, in order: a message number or a word for the action, then
    // its arguments.
    std::vector<std::string> calls;
    // The services read these flags at the moment they are called, so a test can set them at any
    // time before it submits the line.
    bool party = true, room = false, miniRoom = false, protectRoom = false, slashKnown = false;

    // The functions returned here hold a pointer to this recorder, so it has to outlive them and
    // must not be moved while they are in use.
    ChatLineServices Services() {
        ChatLineServices s;
        auto note = [this](std::string what) { calls.push_back(std::move(what)); };
        // Turns each UTF-16 unit into one char, which is correct for ASCII only; lines used with
        // this recorder have to keep to that.
        auto utf8 = [](const std::u16string& t) { return std::string(t.begin(), t.end()); };
        s.runSlash = [this, note, utf8](const std::u16string& l) {
            note("slash " + utf8(l));
            // The answer decides what happens next: true ends the submission, false lets the line
            // go on as normal chat.
            return slashKnown;
        };
        s.sendChat = [note, utf8](const std::u16string& t) { note("1000 " + utf8(t)); return 0; };
        s.sendPartyChat = [note, utf8](const std::u16string& t) { note("1030 " + utf8(t)); return 0; };
        s.sendRingChat = [note, utf8](const std::u16string& t) { note("1040 " + utf8(t)); return 0; };
        s.sendWhisper = [note, utf8](const std::u16string& n, const std::u16string& t) {
            note("201 " + utf8(n) + "|" + utf8(t));
            return 0;
        };
        s.sendChatroomChat = [note, utf8](const std::u16string& t) { note("320 " + utf8(t)); return 0; };
        s.sendMiniGameChat = [note, utf8](const std::u16string& t) { note("395 " + utf8(t)); return 0; };
        // The number is the one handed to SubmitChatLine, noted before the text so that a case can
        // see it passed on.
        s.sendJobChat = [note, utf8](int32_t c, const std::u16string& t) {
            note("1060 " + std::to_string(c) + " " + utf8(t));
            return 0;
        };
        s.sendProtectRoomChat = [note, utf8](const std::u16string& t) { note("1063 " + utf8(t)); return 0; };
        s.hasOwnPlayer = [] { return true; };
        s.inParty = [this] { return party; };
        s.inChatroom = [this] { return room; };
        s.inMiniGameRoom = [this] { return miniRoom; };
        s.inProtectRoom = [this] { return protectRoom; };
        s.refuse = [note](int32_t mode, const char* key) { note("refuse " + std::to_string(mode) + " " + key); };
        s.showOwnWhisper = [note, utf8](const std::u16string& n, const std::u16string& t) {
            note("log -4 <" + utf8(n) + " " + utf8(t));
        };
        return s;
    }
};

TEST(SubmitChatLineTest, EachModeGoesOutOnItsMessageOrIsRefusedWithItsText) {
    struct Case {
        int32_t mode;
        std::u16string line;
        bool party, room, miniRoom, protectRoom;
        std::vector<std::string> calls;
    };
    // Nineteen characters are too many for a name, and the 200 below too many for a message. Each
    // is paired with a valid other half, so only one limit can cause the refusal.
    const std::u16string longName(19, u'n');
    const std::u16string longText(200, u't');
    // The four flags are party, chat room, mini-game room and protect room. Ring and job chat need
    // none of them. A whisper with a name but no message does nothing, not even a refusal, and a
    // sent whisper is also shown in the player's own log, after the send.
    const Case cases[] = {
        {chat_mode::kNormal, u"hi", true, false, false, false, {"1000 hi"}},
        {chat_mode::kParty, u"hi", true, false, false, false, {"1030 hi"}},
        {chat_mode::kParty, u"hi", false, false, false, false, {"refuse 1 GAME_PARTY_NO_ASSIGN"}},
        {chat_mode::kRing, u"hi", false, false, false, false, {"1040 hi"}},
        {chat_mode::kWhisper, u"Brandt hi  you", false, false, false, false, {"201 Brandt|hi  you", "log -4 <Brandt hi  you"}},
        {chat_mode::kWhisper, u"Brandt", false, false, false, false, {}},
        {chat_mode::kWhisper, longName + u" hi", false, false, false, false, {"refuse 3 GAME_NAME_TOO_LONG"}},
        {chat_mode::kWhisper, u"Brandt " + longText, false, false, false, false, {"refuse 3 GAME_CONTENT_TOO_LONG"}},
        {chat_mode::kChatroom, u"hi", false, true, false, false, {"320 hi"}},
        {chat_mode::kChatroom, u"hi", false, false, false, false, {"refuse 4 GAME_CHATROOM_NOT_IN"}},
        {chat_mode::kMiniGameRoom, u"hi", false, false, true, false, {"395 hi"}},
        {chat_mode::kMiniGameRoom, u"hi", false, false, false, false, {"refuse 5 GAME_MINIGAME_CHATROOM_NOT_IN"}},
        {chat_mode::kJobChat, u"hi", false, false, false, false, {"1060 3 hi"}},
        {chat_mode::kProtectRoom, u"hi", false, false, false, true, {"1063 hi"}},
        {chat_mode::kProtectRoom, u"hi", false, false, false, false, {"refuse 7 GAME_LOG_PPROOM_NOT_IN"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.party = c.party;
        r.room = c.room;
        r.miniRoom = c.miniRoom;
        r.protectRoom = c.protectRoom;
        // The 3 is passed in every mode but may appear only in the job chat entry.
        SubmitChatLine(r.Services(), c.mode, 3, c.line);
        EXPECT_EQ(r.calls, c.calls) << "mode " << c.mode << " line " << std::string(c.line.begin(), c.line.end());
    }
}

TEST(SubmitChatLineTest, ASlashLineNoLocalCommandTakesGoesOutUnchangedAsNormalChat) {
    // Party and whisper are tried as well to show that the mode is set aside: the line does not go
    // out as 1030, and its first word is not taken for a whisper's name.
    for (const int32_t mode : {chat_mode::kNormal, chat_mode::kParty, chat_mode::kWhisper}) {
        Recorder r;
        EXPECT_EQ(SubmitChatLine(r.Services(), mode, 0, u"/gm_summon 3 Brandt"), ChatSubmit::Sent);
        EXPECT_EQ(r.calls, (std::vector<std::string>{"slash /gm_summon 3 Brandt", "1000 /gm_summon 3 Brandt"})) << "mode " << mode;
    }
    Recorder known;
    known.slashKnown = true;
    EXPECT_EQ(SubmitChatLine(known.Services(), chat_mode::kParty, 0, u"/where"), ChatSubmit::Slash);
    // A line taken by a local command stops there; nothing is sent.
    EXPECT_EQ(known.calls, (std::vector<std::string>{"slash /where"}));
    Recorder empty;
    EXPECT_EQ(SubmitChatLine(empty.Services(), chat_mode::kNormal, 0, u""), ChatSubmit::Nothing);
    // An empty line is dropped before anything else, so not even the slash command service is
    // asked.
    EXPECT_TRUE(empty.calls.empty());
}

}  // namespace

// The mail and gift logs, the managers' rules and the mail windows: the log
// text form and the files in a folder of the test's own, what arrival,
// reading, deleting and sending do, and the gifts' arrival, receipt and
// refusal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/font/font.h"
#include "platform/os/unicode.h"
#include "services/log/log_lines.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"
#include "windows/social/mail_logs.h"
#include "windows/social/mail_mng.h"
#include "windows/social/mail_windows.h"
#include "windows/social/tests/social_desktop.h"

namespace {

namespace fs = std::filesystem;

// Builds the bytes of a log file as the tests expect them on disk: the two-byte mark FF FE for
// little-endian UTF-16, then the text, two bytes to a code unit.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    platform::AppendUtf16LeBytes(bytes, text);
    return bytes;
}

// Fills the five fields that a log or a sort needs. Fields not set here, such as the unread mark,
// keep the defaults of MailRecord.
MailRecord Mail(int32_t id, int64_t time, std::u16string name, std::u16string subject, std::u16string body) {
    MailRecord m;
    m.id = id;
    m.time = time;
    m.name = std::move(name);
    m.subject = std::move(subject);
    m.body = std::move(body);
    return m;
}

// ---- the text form ----

TEST(MailLogText, AMailComesBackWithItsLinesAndATrailingBreakAGiftAsOneLine) {
    // The body goes in without a closing line break and comes back with one: the writer ends the
    // body with "\r\n", and the parser takes the rest of the file as the body, line breaks
    // included. An exact comparison of a mail before and after the log has to allow for that.
    const MailRecord mail = Mail(7, 1700000000, u"Brandt", u"Dusk", u"Line one\r\nLine two");
    const std::string bytes = FormatMailLog(mail, u"Rowan");
    EXPECT_EQ(bytes, Utf16File(u"7 1700000000\r\nr:Rowan\r\ns:Brandt\r\nt:Dusk\r\nb:Line one\r\nLine two\r\n"));
    ParsedMailLog log;
    ASSERT_TRUE(ParseMailLog(bytes, false, u"Rowan", &log));
    EXPECT_EQ(log.id, 7);
    EXPECT_EQ(log.time, 1700000000);
    EXPECT_EQ(log.name, u"Brandt");
    EXPECT_EQ(log.subject, u"Dusk");
    EXPECT_EQ(log.body, u"Line one\r\nLine two\r\n");

    // A gift's message is kept on one line, so its inner "\r\n" is dropped and the two halves meet
    // without a space: "For you\r\nwith love" becomes "For youwith love". Unlike a mail's body it
    // also gets no trailing break.
    GiftRecord gift;
    gift.id = 3;
    gift.time = -5;
    gift.sender = u"Ilse";
    gift.message = u"For you\r\nwith love";
    ASSERT_TRUE(ParseMailLog(FormatGiftLog(gift, u"Rowan"), true, u"Rowan", &log));
    EXPECT_EQ(log.id, 3);
    EXPECT_EQ(log.time, -5) << "the time is a signed 32-bit number";
    EXPECT_EQ(log.name, u"Ilse");
    EXPECT_EQ(log.body, u"For youwith love");
}

TEST(MailLogText, FilesOfAnotherOwnerOrWithAPieceMissingAreIgnored) {
    // Except for the owner in the first row, each row breaks one step of the parse, which must
    // then return false. The row with the zero gives its length, 30 code units, because a string
    // built from the bare literal would stop at the zero. The last row adds one byte to UTF-16
    // text, which leaves half a code unit at the end.
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"another character's", Utf16File(u"1 2\r\nr:Wren\r\ns:a\r\nt:b\r\nb:c\r\n")},
        {"only the byte-order mark", "\xFF\xFE"},
        {"one byte", "\xFF"},
        {"the owner line without ':'", Utf16File(u"1 2\r\nRowan\r\ns:a\r\nt:b\r\nb:c\r\n")},
        {"no time", Utf16File(u"1\r\n")},
        {"no subject line", Utf16File(u"1 2\r\nr:Rowan\r\ns:a\r\n")},
        {"the body without ':'", Utf16File(u"1 2\r\nr:Rowan\r\ns:a\r\nt:b\r\nbody\r\n")},
        {"a zero before the body", Utf16File(std::u16string(u"1 2\r\nr:Rowan\r\ns:a\r\nt:b\r\n\0b:c\r\n", 30))},
        {"an odd byte count cut in the owner", Utf16File(u"1 2\r\nr:Row").append("\x61")},
    };
    for (const Case& c : cases) {
        ParsedMailLog log;
        EXPECT_FALSE(ParseMailLog(c.bytes, false, u"Rowan", &log)) << c.what;
    }
    // The body here has no closing "\r\n" and the file is still accepted, so the end of the file
    // also ends the body.
    ParsedMailLog log;
    EXPECT_TRUE(ParseMailLog(Utf16File(u"1 2\r\nr:\r\ns:a\r\nt:b\r\nb:c"), false, u"", &log))
        << "without an own character the owner is empty";
}

// ---- the files and the managers ----

class MailTest : public ::testing::Test {
protected:
    // The services and both managers are shared by the whole process. The services are therefore
    // copied before they are replaced, and the managers are reset so that nothing from an earlier
    // test remains. The process id in the folder's name keeps test programs running side by side
    // apart, and the first remove_all clears what a broken-off run may have left under the same
    // name.
    void SetUp() override {
        desktop_.SetUp();
        folder_ = fs::temp_directory_path() / ("vyr_mail_test_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        MailLogServices& logs = GetMailLogServices();
        saved_ = logs;
        // These functions capture the fixture, so they must not stay installed after it is
        // destroyed; TearDown puts the saved services back.
        logs.baseFolder = [this] { return folder_.string(); };
        // This world name gives the "_1" at the end of the folder names mail_1 and gift_1, which
        // the tests look into.
        logs.worldName = [] { return std::string("Realm"); };
        // The owner is read from owner_ at each call, so a test can change the character halfway
        // by assigning to it.
        logs.ownerName = [this] { return owner_; };
        logs.report = [this](const char* key) { reports_.push_back(key); };
        MailSendServices& send = GetMailSendServices();
        savedSend_ = send;
        // Records the call and answers with sendResult_. It checks no lengths itself, so a test
        // that wants a refusal has to set that value.
        send.sendMail = [this](const std::string& n, const std::string& s, const std::string& b) {
            mailsSent_.push_back({n, s, b});
            return sendResult_;
        };
        send.sendRead = [this](uint32_t id) {
            readsSent_.push_back(id);
            return 0;
        };
        send.notice = [this](int32_t v) { notice_ = v; };
        Mails() = CMailMng{};
        CGiftMng::GetInstance().Clear();
        ClearChatLogLines();
    }
    // The windows close first, while the recording services and the folder still stand: closing a
    // reading window can write a log and send a notice, and neither may reach the real services.
    // The folder goes after that, and the desktop under the windows goes last.
    void TearDown() override {
        CloseMailWindows();
        CloseGiftIconWnd();
        Mails() = CMailMng{};
        CGiftMng::GetInstance().Clear();
        GetMailLogServices() = saved_;
        GetMailSendServices() = savedSend_;
        fs::remove_all(folder_);
        desktop_.TearDown();
    }
    static CMailMng& Mails() { return CMailMng::GetInstance(); }
    // A folder that does not exist gives an empty list, so a test can ask for "no logs" before
    // anything was written. Subfolders are listed too. The names are sorted because a directory
    // iterator promises no order, and tests pick entries by index.
    std::vector<std::string> Files(const char* sub) const {
        std::vector<std::string> names;
        if (!fs::exists(folder_ / sub)) return names;
        for (const auto& e : fs::directory_iterator(folder_ / sub)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns a copy of the newest chat line's text, or an empty string when the log has no lines,
    // so a failed expectation does not read past the end of the list.
    static std::u16string LastLine() {
        const auto& lines = GetChatLogLines();
        return lines.empty() ? u"" : std::u16string(lines.back()->text);
    }

    SocialDesktop desktop_;
    fs::path folder_;
    std::u16string owner_ = u"Rowan";
    std::vector<std::string> reports_;
    // One entry for a call of sendMail, holding the names, the subject and the body in that order.
    std::vector<std::vector<std::string>> mailsSent_;
    // What sendMail answers: 0 lets the mail through, and the refusal test sets -1 and -2.
    int32_t sendResult_ = 0;
    std::vector<uint32_t> readsSent_;
    // Starts at -1 so that a notice of 0 can be told from no notice at all.
    int32_t notice_ = -1;
    MailLogServices saved_;
    MailSendServices savedSend_;
};

TEST_F(MailTest, LogsAreWrittenIntoTheWorldsFolderAndReadOnlyByTheirOwner) {
    // The manager's path has a backslash whatever the platform, while Files() looks under the
    // native path. Both meet because the path is converted before the disk is touched.
    EXPECT_EQ(MailLogFolder(false), folder_.string() + "\\mail_1") << "the realm's world is the first row";
    ASSERT_TRUE(WriteMailLog(Mail(7, 1700000000, u"Brandt", u"Hi", u"Body"), MailLogKind::Received));
    ASSERT_TRUE(WriteMailLog(Mail(8, 1700000100, u"Wren", u"Yo", u"More"), MailLogKind::Sent));
    ASSERT_EQ(Files("mail_1").size(), 2u);
    // The file name begins with the mail's id, so the sorted list puts mail 7 before mail 8. The
    // ending tells the kinds apart: .rlog for received, .slog for sent.
    EXPECT_TRUE(Files("mail_1")[0].starts_with("Mail_7_")) << Files("mail_1")[0];
    EXPECT_TRUE(Files("mail_1")[0].ends_with(".rlog"));
    EXPECT_TRUE(Files("mail_1")[1].ends_with(".slog"));

    Mails().LoadMailLogs(0);
    Mails().LoadMailLogs(0);
    ASSERT_EQ(Mails().received.size(), 1u) << "reading the folder twice adds nothing";
    EXPECT_EQ(Mails().received[0].name, u"Brandt");
    // A mail that comes from a log counts as read.
    EXPECT_EQ(Mails().received[0].unread, 0);
    EXPECT_TRUE(Mails().sent.empty()) << "the sent logs are read on their own";

    // The log files stay as they are and only the current character changes. The list is emptied
    // first, so an entry found afterwards could come only from the files, whose "r:" line still
    // says Rowan.
    owner_ = u"Wren";
    Mails().received.clear();
    Mails().LoadMailLogs(0);
    EXPECT_TRUE(Mails().received.empty()) << "another character of the player lists none of them";
}

TEST_F(MailTest, AWriteThatCannotBeMadeIsReportedAndNothingIsLeftHalfWritten) {
    // A folder where the log file would go: the rename over it fails.
    const MailRecord mail = Mail(9, 1700000000, u"Brandt", u"Hi", u"Body");
    std::string path;
    ASSERT_TRUE(MakeMailLogPath(mail, MailLogKind::Received, &path));
    // create_directories makes mail_1 as well as the folder that stands in the log's place. That
    // folder is the single entry counted below, so a leftover temporary file would make the count
    // 2.
    fs::create_directories(platform::NativePath(path));
    EXPECT_FALSE(WriteMailLog(mail, MailLogKind::Received));
    EXPECT_EQ(reports_, std::vector<std::string>{"GAME_MAIL_FAILED_MAKE_FILE"});
    EXPECT_EQ(Files("mail_1").size(), 1u) << "no temporary file stays behind";

    // The world's folder cannot be made: a file stands in its place.
    reports_.clear();
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before WriteGiftLog tries to make a folder of the same name.
    std::ofstream(folder_ / "gift_1") << "x";
    GiftRecord gift;
    gift.id = 1;
    EXPECT_FALSE(WriteGiftLog(gift));
    EXPECT_EQ(reports_, std::vector<std::string>{"GAME_MAIL_FAILED_MAKE_DIR"});
}

TEST_F(MailTest, AMailArrivingTwiceStaysOneEntryMarkedUnreadAgain) {
    Mails().OnMailArrived(5, 1700000000, 9, u"Brandt", u"Hi", u"Body");
    EXPECT_TRUE(IsMailIconWndOpen());
    EXPECT_EQ(Mails().iconSound, 1);
    // Stands for the player having read the mail, so the second arrival has a mark to set again.
    Mails().received[0].unread = 0;
    Mails().OnMailArrived(5, 1700000000, 9, u"Brandt", u"Hi again", u"Other");
    ASSERT_EQ(Mails().received.size(), 1u);
    EXPECT_EQ(Mails().received[0].unread, 1);
    EXPECT_EQ(Mails().received[0].extra, 9);
    EXPECT_EQ(Mails().anyUnread, 1);
    // Entries are matched by id and time together. Id 5 with a time one second later is therefore
    // a new mail, although sender and text are the same.
    Mails().OnMailArrived(5, 1700000001, 9, u"Brandt", u"Hi", u"Body");
    EXPECT_EQ(Mails().received.size(), 2u) << "another time is another mail";
}

TEST_F(MailTest, ReadingWithSaveWritesTheLogMarksItReadAndSendsTheNoticeOnce) {
    Mails().OnMailArrived(5, 1700000000, 0, u"Brandt", u"Hi", u"Body");
    OpenMailWnd();
    ASSERT_TRUE(IsMailWndOpen());
    ASSERT_EQ(Mails().received.size(), 1u);
    // A double click on a row opens the reading window for that entry. The unread icon already
    // goes at this point, while the notice to the server and the log wait until the window closes.
    desktop_.Hand().DoubleClick(test_hand::ListRow(GetMailWnd()->list, 0));
    CMailReadWnd* read = GetMailReadWnd();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::u16string(read->nameField.GetText()), u"Brandt");
    EXPECT_EQ(std::u16string(read->body.GetText()), u"Body");
    EXPECT_TRUE(read->saveBox.IsVisible()) << "an unread mail offers the options";
    EXPECT_FALSE(IsMailIconWndOpen()) << "no other mail is unread";
    EXPECT_EQ(notice_, 0);
    // Closing does the work here. No option box was clicked, so the default applies: the log is
    // written, the entry is marked read and the server is told the id.
    CloseMailReadWnd();
    EXPECT_EQ(readsSent_, std::vector<uint32_t>{5});
    EXPECT_EQ(Mails().received[0].unread, 0);
    EXPECT_EQ(Files("mail_1").size(), 1u) << "the kept mail's log";

    // The entry is read by now, so this opening must offer no options, and closing must not send
    // id 5 a second time.
    desktop_.Hand().DoubleClick(test_hand::ListRow(GetMailWnd()->list, 0));
    ASSERT_NE(GetMailReadWnd(), nullptr);
    EXPECT_FALSE(GetMailReadWnd()->saveBox.IsVisible()) << "a read entry shows no option boxes";
    CloseMailReadWnd();
    EXPECT_EQ(readsSent_.size(), 1u) << "closing it again sends nothing";
}

TEST_F(MailTest, KeepLeavesTheMailUnreadWithoutALogOrANotice) {
    Mails().OnMailArrived(6, 1700000000, 0, u"Brandt", u"Hi", u"Body");
    OpenMailWnd();
    desktop_.Hand().DoubleClick(test_hand::ListRow(GetMailWnd()->list, 0));
    CMailReadWnd* read = GetMailReadWnd();
    ASSERT_NE(read, nullptr);
    desktop_.Hand().CheckReach(true);
    // With keep chosen, closing skips all three steps of the default: no notice, no read mark, no
    // log.
    desktop_.Hand().Click(read->keepBox);
    EXPECT_EQ(read->keep, 1);
    EXPECT_NE(read->keepBox.GetCheck(), 0) << "the box shows its tick";
    CloseMailReadWnd();
    EXPECT_TRUE(readsSent_.empty());
    EXPECT_EQ(Mails().received[0].unread, 1);
    EXPECT_TRUE(Files("mail_1").empty());
}

TEST_F(MailTest, DeletingAnUnreadMailSendsTheNoticeAndReportsItsMissingFile) {
    Mails().OnMailArrived(5, 1700000000, 0, u"Brandt", u"Hi", u"Body");
    // DeleteMail takes a row of the current tab, and tab 0 holds the received mails.
    Mails().tab = 0;
    Mails().DeleteMail(0);
    EXPECT_EQ(readsSent_, std::vector<uint32_t>{5});
    EXPECT_TRUE(Mails().received.empty());
    // The mail arrived but was not saved, so there is no log to remove. The entry goes all the
    // same and the chat log says why no file went with it.
    EXPECT_EQ(LastLine(), u"The mail had no file of its own.");
    EXPECT_FALSE(IsMailIconWndOpen());
    EXPECT_EQ(notice_, 0);

    // The opposite case: an entry read back from its log. Its file exists and is removed, so no
    // line may appear; the chat log is cleared first because the line from the earlier deletion is
    // still in it.
    ASSERT_TRUE(WriteMailLog(Mail(4, 1700000000, u"Wren", u"a", u"b"), MailLogKind::Received));
    Mails().LoadMailLogs(0);
    ClearChatLogLines();
    Mails().DeleteMail(0);
    EXPECT_TRUE(Files("mail_1").empty()) << "the log goes with its entry";
    EXPECT_TRUE(GetChatLogLines().empty());
    Mails().DeleteMail(3);  // past the list: nothing
}

TEST_F(MailTest, AnUnreadMailWithANegativeIdIsNotDeleted) {
    // The id arrives unsigned as 4294967294 and is -2 as the signed number kept in the record.
    // DeleteMail leaves such an entry in the list while it is unread and sends no notice for it.
    Mails().OnMailArrived(static_cast<uint32_t>(-2), 1700000000, 0, u"System", u"Hi", u"Body");
    Mails().DeleteMail(0);
    EXPECT_EQ(Mails().received.size(), 1u);
    EXPECT_TRUE(readsSent_.empty());
}

TEST_F(MailTest, TheSendChecksRefuseAsTheSendWindowSays) {
    // Empty pieces between semicolons are dropped, so ";;Brandt;;" holds one name. A name of one
    // character is too short and one of 19 is too long, and a single bad name refuses the whole
    // line. The cleaned list of names is compared only for an accepted line.
    struct Case {
        std::u16string line;
        MailSendCheck check;
        std::u16string names;
    } const cases[] = {
        {u";;Brandt;;", MailSendCheck::Ok, u"Brandt"},
        {u"Brandt;Wren;Ilse", MailSendCheck::Ok, u"Brandt;Wren;Ilse"},
        {u"Brandt;W;Ilse", MailSendCheck::NameTooShort, u""},
        {u"Brandt;Abcdefghijklmnopqrs", MailSendCheck::TooLong, u""},
        {u";;;", MailSendCheck::NoNames, u""},
        {u"", MailSendCheck::NoNames, u""},
    };
    for (const Case& c : cases) {
        std::u16string names;
        EXPECT_EQ(CheckMailToSend(c.line, u"s", u"b", &names), c.check) << platform::Utf16ToUtf8(c.line).text;
        if (c.check == MailSendCheck::Ok) {
            EXPECT_EQ(names, c.names);
        }
    }
    std::u16string names;
    // The limits are inclusive: 128 characters of subject and 2048 of body pass, and one more of
    // either is refused.
    EXPECT_EQ(CheckMailToSend(u"Brandt", std::u16string(129, u'x'), u"", &names), MailSendCheck::TooLong);
    EXPECT_EQ(CheckMailToSend(u"Brandt", u"", std::u16string(2049, u'x'), &names), MailSendCheck::TooLong);
    EXPECT_EQ(CheckMailToSend(u"Brandt", std::u16string(128, u'x'), std::u16string(2048, u'x'), &names),
              MailSendCheck::Ok);
    // Counts the pieces that hold text, here a, b and c, and not the separators.
    EXPECT_EQ(CountMailNames(u";a;;b;c;"), 3);
}

TEST_F(MailTest, SendingToThreeNamesKeepsThreeCopiesWithTheirOwnIdsAndLogs) {
    OpenMailSendWnd();
    CMailSendWnd* send = GetMailSendWnd();
    ASSERT_NE(send, nullptr);
    send->names.SetText(u"Brandt;;Wren;Ilse");
    send->subject.SetText(u"Supper");
    send->body.SetText(u"At eight");
    desktop_.Hand().Click(send->sendButton);
    // The sender is called once with the names joined, without the empty piece. The copies are
    // made on this side, one for each name.
    ASSERT_EQ(mailsSent_.size(), 1u);
    EXPECT_EQ(mailsSent_[0], (std::vector<std::string>{"Brandt;Wren;Ilse", "Supper", "At eight"}));
    EXPECT_EQ(GetMailSendWnd(), nullptr) << "the window closes";
    ASSERT_EQ(Mails().sent.size(), 3u);
    // Ids run from 1 in the order of the names: Brandt 1, Wren 2, Ilse 3.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Mails().sent[static_cast<size_t>(i)].id, i + 1);
    EXPECT_EQ(Mails().sent[1].name, u"Wren");
    EXPECT_EQ(Files("mail_1").size(), 3u);

    // Closing the list window empties the sent list; the next opening reads
    // the three copies back.
    OpenMailWnd();
    CloseMailWnd();
    EXPECT_TRUE(Mails().sent.empty());
    // The logs of copies 1 to 3 are still on disk here, so the next id comes from the list in
    // memory. Copies from two sendings can therefore share an id.
    EXPECT_EQ(Mails().NextSentMailId(), 1) << "with the window closed the next copy is 1 again";
    OpenMailWnd();
    EXPECT_EQ(Mails().sent.size(), 3u);
}

// A mail the sender refuses never reached the server: nothing is kept as
// sent and the window keeps the text. 2048 three-byte characters are within
// the window's count but over the body's 4096 bytes.
TEST_F(MailTest, AMailTheSenderRefusesIsNotKeptAsSentAndTheWindowKeepsItsText) {
    // In UTF-8 this body takes 2048 times 3, or 6144 bytes. The window's own check counts
    // characters and lets it through, so the click does reach the sender.
    const std::u16string longBody(2048, u'\u72e9');
    // The two results must be shown differently: -2 opens a message box and writes no chat line,
    // and -1 writes a chat line and opens no box.
    struct Case {
        int32_t result;
        bool box;
    } const cases[] = {{-2, true}, {-1, false}};
    for (const Case& c : cases) {
        sendResult_ = c.result;
        ClearChatLogLines();
        OpenMailSendWnd();
        CMailSendWnd* send = GetMailSendWnd();
        ASSERT_NE(send, nullptr);
        send->names.SetText(u"Brandt");
        send->subject.SetText(u"Tales");
        send->body.SetText(longBody.c_str());
        desktop_.Hand().Click(send->sendButton);
        EXPECT_TRUE(Mails().sent.empty()) << c.result;
        EXPECT_TRUE(Files("mail_1").empty()) << "no sent log";
        ASSERT_NE(GetMailSendWnd(), nullptr) << "the window stays";
        EXPECT_EQ(std::u16string(send->body.GetText()), longBody);
        EXPECT_EQ(!GetOpenMsgBoxes().empty(), c.box) << c.result;
        EXPECT_EQ(GetChatLogLines().empty(), c.box) << "a refusal of another kind is named in the chat log";
        // The box and the window are closed so that the next case starts with neither left over.
        CloseAllMsgBoxes();
        CloseMailSendWnd();
    }
}

TEST_F(MailTest, TheAddressLineTakesBackAnEleventhNameAndTheEmptyLineClosesTheWindow) {
    OpenMailSendWnd();
    CMailSendWnd* send = GetMailSendWnd();
    ASSERT_NE(send, nullptr);
    send->names.SetText(u"aa;bb;cc;dd;ee;ff;gg;hh;ii;jj");
    // With ten names on the line, adding another leaves the text as it was and writes a line to
    // the chat log.
    AddMailSendName(u"kk");
    EXPECT_EQ(LastLine(), u"A mail goes to ten names at most.");
    EXPECT_EQ(CountMailNames(send->names.GetText()), 10);
    desktop_.Hand().Click(send->names);
    send->names.MoveCaretToEnd();
    // The semicolon stays because it only ends the tenth name and the count is still 10. The "k"
    // would begin an eleventh, so that character alone is taken back.
    desktop_.Hand().Type(u";k");
    EXPECT_EQ(std::u16string(send->names.GetText()), u"aa;bb;cc;dd;ee;ff;gg;hh;ii;jj;") << "the eleventh is taken back";

    // A line of separators holds no names. Sending it closes the window with a chat line, unlike a
    // refusal by the sender, which keeps the window open.
    send->names.SetText(u";;");
    desktop_.Hand().Click(send->sendButton);
    EXPECT_EQ(LastLine(), u"Enter the names to write to.");
    EXPECT_EQ(GetMailSendWnd(), nullptr);
    EXPECT_TRUE(mailsSent_.empty());
}

TEST_F(MailTest, ReplyingFromTheSentTabForwards) {
    for (int32_t tab : {0, 1}) {
        // The reply button looks at the manager's tab, not at the mail shown: tab 0 gives "Re:"
        // and tab 1 gives "Fw:". The name is filled in either way, so a forwarded mail also starts
        // addressed to Brandt.
        Mails().tab = tab;
        OpenMailReadWnd();
        CMailReadWnd* read = GetMailReadWnd();
        ASSERT_NE(read, nullptr);
        const std::u16string name = u"Brandt", subject = u"Dusk", body = u"Body";
        read->ShowMail(0, &name, &subject, &body);
        desktop_.Hand().Click(read->replyButton);
        EXPECT_EQ(GetMailReadWnd(), nullptr);
        CMailSendWnd* send = GetMailSendWnd();
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(std::u16string(send->subject.GetText()), tab == 1 ? u"Fw:Dusk" : u"Re:Dusk");
        EXPECT_EQ(std::u16string(send->names.GetText()), u"Brandt");
        CloseMailSendWnd();
    }
}

// Columns 0, 1 and 2 sort by name, subject and time. Each sort uses the current order and then
// flips it, whichever column comes next: names ascending, then times descending (30, 20, 10), then
// subjects ascending (a, b, c).
TEST_F(MailTest, SortingFlipsOneOrderForAllColumns) {
    Mails().received = {Mail(1, 30, u"Bo", u"b", u""), Mail(2, 10, u"Al", u"c", u""), Mail(3, 20, u"Ann", u"a", u"")};
    const auto ids = [] {
        std::vector<int32_t> out;
        for (const MailRecord& r : Mails().received) out.push_back(r.id);
        return out;
    };
    Mails().ascending = true;
    Mails().SortCurrent(0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3, 1})) << "Al, Ann, Bo";
    Mails().SortCurrent(2);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 3, 2})) << "the toggle flipped: newest first";
    Mails().SortCurrent(1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{3, 1, 2})) << "subjects ascending again";
}

// The wheel reaches the window through whichever of its controls holds the
// focus: it turns the list with the pointer over the list, and only then.
TEST_F(MailTest, TheWheelScrollsTheListOnlyWithThePointerOverIt) {
    // The list needs more rows than it can show at once, or the wheel would have nothing to
    // scroll. The entries go straight into the manager, past the arrival code.
    for (int32_t i = 0; i < 15; ++i) Mails().received.push_back(Mail(100 + i, 1000 + i, u"Bo", u"s", u""));
    OpenMailWnd();
    CMailWnd* w = GetMailWnd();
    ASSERT_NE(w, nullptr);
    test_hand::Hand& hand = desktop_.Hand();
    // Going to the other tab and back leaves the focus on the tabs while the received list is
    // shown again. The wheel must then work by the pointer's place and not by the focus.
    hand.Click(test_hand::TabOf(w->tabs, 1));
    hand.Click(test_hand::TabOf(w->tabs, 0));
    ASSERT_EQ(Mails().tab, 0);
    hand.Wheel(w->list, -1);
    EXPECT_EQ(w->ScrollPosition(), 1) << "a tab holds the focus";

    // Now the list itself holds the focus and the pointer is 30 below the window, so the turn must
    // change nothing.
    hand.Click(test_hand::ListRow(w->list, 0));
    const vanta::Rect abs = w->GetAbsRect();
    hand.Wheel(test_hand::At(abs.left + 100, abs.bottom + 30), -1);
    EXPECT_EQ(w->ScrollPosition(), 1) << "the pointer below the window";
    hand.Wheel(w->list, 1);
    EXPECT_EQ(w->ScrollPosition(), 0);
}

// The body's own bar stands right of the body and scrolls its lines.
TEST_F(MailTest, TheReadBodyScrollsWithItsBar) {
    // The body's font, for its rows.
    const std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    // The order of these locals matters, since they are destroyed in reverse: first the window
    // closes, then the font slots go, then the installed font system, and last the fonts
    // themselves.
    const platform::font::ScopedFontSystem scopedFonts{*fonts};
    const vanta_test::ScopedHeadlessFontSlots slots;
    struct CloseRead {
        ~CloseRead() { CloseMailReadWnd(); }  // before the slots go
    } closeRead;
    OpenMailReadWnd();
    CMailReadWnd* read = GetMailReadWnd();
    ASSERT_NE(read, nullptr);
    std::u16string text;
    for (int32_t i = 0; i < 30; ++i) text += u"line\n";
    const std::u16string name = u"Brandt", subject = u"Long";
    read->ShowMail(7, &name, &subject, &text);
    read->body.SyncScrollBar();  // as the frame's drawing of the laid-out text does
    vanta::CScrollBar* bar = read->body.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // The bar is 16 wide (409 to 425) and 138 high (74 to 212).
    EXPECT_EQ(bar->rect, (vanta::Rect{409, 74, 425, 212}));
    // The arrow can move the bar only if there is more text than a page, so this is checked before
    // the click.
    ASSERT_GT(bar->max, bar->page) << "thirty lines are more than a page";
    EXPECT_EQ(read->body.topLine, 0);
    // The bar's lower arrow, a line down.
    desktop_.Hand().Click(test_hand::At(*bar, bar->downArrow));
    EXPECT_EQ(bar->position, 1);
    EXPECT_GT(read->body.topLine, 0);
}

// The alpha is the top byte of the colour. Rising adds 15: 0xF5 is 245, and 260 is cut to 255,
// where the direction turns.
TEST(MailIcon, TheBlinkRisesToFullThenFallsToFiftyAndRisesAgain) {
    bool rising = true;
    uint32_t colour = 0xF5FFFFFF;
    colour = StepIconAlpha(colour, &rising);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_FALSE(rising);
    // Jumps near the lower end instead of stepping all the way down. The direction is still
    // falling from the step before, so 0x50, which is 80, goes to the floor of 50 and turns; the
    // next step gives 65.
    colour = 0x50FFFFFF;
    colour = StepIconAlpha(colour, &rising);
    EXPECT_EQ(colour >> 24, 50u) << "65 or less drops to 50";
    EXPECT_TRUE(rising);
    EXPECT_EQ(StepIconAlpha(colour, &rising) >> 24, 65u);
}

// ---- gifts ----

TEST_F(MailTest, AGiftDeliveredTwiceStaysOneWithItsItemsPackedToTheFront) {
    // Slots with item 0 are gaps. Packing moves an item and its count together, so 5 with 2 and 7
    // with 3 fill the first two slots and the next slot is 0.
    const uint32_t items[4] = {0, 5, 0, 7};
    const uint16_t counts[4] = {0, 2, 0, 3};
    CGiftMng& gifts = CGiftMng::GetInstance();
    EXPECT_TRUE(gifts.OnGiftArrived(70, u"Ilse", u"For you", items, 4, counts, 4, 1700000000));
    // A gift is known by its id alone. Another sender, text and time do not make it new, whereas a
    // mail with another time is a new mail.
    EXPECT_FALSE(gifts.OnGiftArrived(70, u"Other", u"again", items, 4, counts, 4, 1));
    ASSERT_EQ(gifts.gifts.size(), 1u);
    const GiftRecord& gift = gifts.gifts[0];
    EXPECT_EQ(gift.items[0], 5);
    EXPECT_EQ(gift.counts[0], 2);
    EXPECT_EQ(gift.items[1], 7);
    EXPECT_EQ(gift.counts[1], 3);
    EXPECT_EQ(gift.items[2], 0);
    EXPECT_EQ(gift.unopened, 1);
    ASSERT_EQ(Mails().gifts.size(), 1u) << "one mail-list entry";
    EXPECT_EQ(Mails().gifts[0].body, u"For you");
    EXPECT_EQ(Mails().gifts[0].unread, 1);
    EXPECT_TRUE(IsGiftIconWndOpen());
}

TEST_F(MailTest, AReceivedGiftKeepsItsLogAndComesBackFromItWithoutItems) {
    const uint32_t items[1] = {5001};
    const uint16_t counts[1] = {3};
    CGiftMng& gifts = CGiftMng::GetInstance();
    gifts.OnGiftArrived(71, u"Ilse", u"Stay safe", items, 1, counts, 1, 1700000000);
    // Receiving empties the gift's items, marks it opened, marks its mail-list entry read and
    // closes the icon once no unopened gift is left. The record itself stays in the list.
    OnGiftAccepted(71);
    EXPECT_EQ(gifts.gifts[0].unopened, 0);
    EXPECT_EQ(gifts.gifts[0].items[0], 0);
    EXPECT_EQ(Mails().gifts[0].unread, 0);
    EXPECT_FALSE(IsGiftIconWndOpen()) << "the last unopened gift was received";

    ASSERT_TRUE(WriteGiftLog(gifts.gifts[0]));
    // The gift is dropped from memory, so what SetGiftEntries puts back must come from the log in
    // gift_1. It fills the gift manager and the mail list's gift entries together.
    gifts.Clear();
    Mails().SetGiftEntries(nullptr);
    ASSERT_EQ(gifts.gifts.size(), 1u);
    EXPECT_EQ(gifts.gifts[0].sender, u"Ilse");
    EXPECT_EQ(gifts.gifts[0].message, u"Stay safe");
    EXPECT_EQ(gifts.gifts[0].items[0], 0) << "the log keeps no items";
    ASSERT_EQ(Mails().gifts.size(), 1u);

    // Deleting by id has to clear three places: the gift manager, the mail list and the folder. A
    // log left behind would bring the gift back at the next reading of the folder.
    gifts.DeleteGift(71);
    EXPECT_TRUE(gifts.gifts.empty());
    EXPECT_TRUE(Mails().gifts.empty());
    EXPECT_TRUE(Files("gift_1").empty()) << "its log goes with it";
}

}  // namespace

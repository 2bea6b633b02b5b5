/*
 * Checks how macro keys map to line numbers, how a macro document turns into XML and back, and how
 * the macro manager keeps named sets as files. The key and document tests call free functions and
 * share no state. The manager test works on the process-wide CMacroMng, so its fixture clears it
 * and points it at a scratch folder. Order matters there: sets are saved, memory is cleared, and a
 * rescan of the folder brings them back.
 */
#include "windows/social/macro_mng.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/file_system.h"

namespace {

namespace fs = std::filesystem;

class MacroMngTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vyr_macro_test_" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by an aborted run is removed first. It is
        // not created here: the first SaveSet has to make it.
        fs::remove_all(folder_);
        Mng().Clear();
        Mng().configFolder = folder_.string();
        Mng().showMessage = [this](const char* key) { messages.push_back(key); };
    }
    void TearDown() override {
        Mng().Clear();
        // Clear leaves configFolder as it is, which the save test relies on when it clears and
        // rescans, so the path is emptied separately.
        Mng().configFolder.clear();
        fs::remove_all(folder_);
    }
    static CMacroMng& Mng() { return CMacroMng::Instance(); }
    fs::path folder_;
    std::vector<std::string> messages;
};

TEST(MacroKeysTest, CtrlAndAltWithDigitsAndCapitalsNameTheSeventyTwoLines) {
    EXPECT_EQ(MacroLineIndex(false, u'0'), 0);
    // Digits take 0 to 9 and capitals 10 to 35, so Z is 10 + 25 = 35. Alt adds 36: Alt + 5 is 36 +
    // 5 = 41 and Alt + A is 36 + 10 = 46.
    EXPECT_EQ(MacroLineIndex(false, u'Z'), 35);
    EXPECT_EQ(MacroLineIndex(true, u'5'), 41);
    EXPECT_EQ(MacroLineIndex(true, u'A'), 46);
    EXPECT_EQ(MacroLineIndex(false, u'a'), -1) << "lower case runs nothing";
    EXPECT_EQ(MacroLineIndex(true, u'-'), -1);
}

TEST(MacroDocumentTest, ADocumentReadsBackWhatWasWrittenWithFortyEightCharacterLines) {
    MacroDocument d;
    d.name = u"Hunt \u72e9";
    d.lines[0] = std::u16string(48, u'x');
    d.lines[41] = u"/where";
    d.lines[71] = u"\u3053\u3093\u306b\u3061\u306f";
    d.shortcuts[0] = u"/useskill Heal 3";
    d.shortcuts[35] = u"/sit";
    const std::string xml = WriteMacroDocument(d);
    EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"utf-8\""), std::string::npos);
    EXPECT_NE(xml.find("<CODE KEY=\"5\">/where</CODE>"), std::string::npos);
    EXPECT_NE(xml.find("<CODE KEY=\"F12\">/sit</CODE>"), std::string::npos);
    MacroDocument back;
    ASSERT_TRUE(ReadMacroDocument(xml, &back));
    EXPECT_EQ(back.name, d.name);
    EXPECT_EQ(back.lines, d.lines) << "a 48-character line survives";
    EXPECT_EQ(back.shortcuts, d.shortcuts);
}

TEST(MacroDocumentTest, OverlongLinesUnknownElementsAndBadKeysAreLeftOut) {
    const std::string xml =
        "<Config><Name>S</Name><Other><CODE KEY=\"1\">x</CODE></Other>"
        "<MacroCode><CTR><CODE KEY=\"1\">" + std::string(49, 'y') + "</CODE><CODE KEY=\"a\">lower</CODE>"
        "<CODE KEY=\"2\">two</CODE><CODE>no key</CODE></CTR></MacroCode>"
        "<ShortcutCode><NONEX><CODE KEY=\"F1\">/sit</CODE></NONEX><ALT><CODE KEY=\"F13\">/sit</CODE>"
        "<CODE KEY=\"F2\">/sit</CODE></ALT></ShortcutCode></Config>";
    MacroDocument d;
    ASSERT_TRUE(ReadMacroDocument(xml, &d));
    EXPECT_TRUE(d.lines[1].empty()) << "49 characters are too long";
    EXPECT_EQ(d.lines[2], u"two");
    for (int i = 0; i < MacroDocument::kShortcuts; ++i) {
        // Each group has twelve keys and ALT is the second, so its F2 lands on 12 + 1 = 13. F13 is
        // past the group's end and must not spill into the next one.
        if (i == 13) continue;
        EXPECT_TRUE(d.shortcuts[static_cast<size_t>(i)].empty()) << i;
    }
    EXPECT_EQ(d.shortcuts[13], u"/sit");
    // The parser drops entities it does not know; the spaces left beside them
    // are joined as it joins every other run, so the text reads back the same.
    ASSERT_TRUE(ReadMacroDocument("<Config><Name>&&& S T &&</Name><MacroCode><CTR><CODE KEY=\"1\">&&& /sit &&& x</CODE>"
                                  "</CTR></MacroCode></Config>", &d));
    EXPECT_EQ(d.name, u"S T");
    EXPECT_EQ(d.lines[1], u"/sit x");
    MacroDocument back;
    ASSERT_TRUE(ReadMacroDocument(WriteMacroDocument(d), &back));
    EXPECT_EQ(back.lines, d.lines);
    EXPECT_EQ(back.name, d.name);
    EXPECT_FALSE(ReadMacroDocument("not xml <", &d));
    EXPECT_FALSE(ReadMacroDocument(std::string(100, '<') + "a>", &d));
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<a>";
    for (int i = 0; i < 70; ++i) deep += "</a>";
    EXPECT_FALSE(ReadMacroDocument(deep, &d)) << "too deep for the parser";
}

TEST_F(MacroMngTest, SetsAreSavedListedAndReadBackAndTheTwentyFirstIsRefused) {
    Mng().SetLine(5, u"/where");
    Mng().SetLine(40, std::u16string(60, u'z'));
    ASSERT_TRUE(Mng().SaveSet(u"Chara1"));
    EXPECT_TRUE(fs::exists(folder_ / "MACRO00.xml"));
    // The names run from SetB to SetT, nineteen sets that fill the limit of 20 together with
    // Chara1. SetC is therefore already listed when it is saved again below.
    for (int i = 1; i < 20; ++i) ASSERT_TRUE(Mng().SaveSet(u"Set" + std::u16string(1, static_cast<char16_t>(u'A' + i))));
    EXPECT_EQ(Mng().CountSets(), 20);
    EXPECT_FALSE(Mng().SaveSet(u"One too many"));
    EXPECT_EQ(messages, (std::vector<std::string>{"GAME_MACRO_NUM_FILE_OVER"}));
    EXPECT_FALSE(fs::exists(folder_ / "MACRO20.xml"));
    EXPECT_TRUE(Mng().SaveSet(u"SetC")) << "a listed name is saved again";

    // With the memory emptied, what the checks below find can only have come from the files.
    Mng().Clear();
    ASSERT_TRUE(Mng().ScanMacroFiles());
    EXPECT_EQ(Mng().CountSets(), 20);
    ASSERT_TRUE(Mng().SelectSet(Mng().FindSet(u"Chara1")));
    EXPECT_EQ(Mng().Line(5), u"/where");
    EXPECT_EQ(Mng().Line(40), std::u16string(48, u'z')) << "lines are kept at 48 characters";
    // Twenty sets have the indexes 0 to 19, so 20 is the first one out of range.
    EXPECT_FALSE(Mng().SelectSet(20));
    Mng().DeleteSetFile(u"Chara1");
    Mng().ScanMacroFiles();
    EXPECT_EQ(Mng().FindSet(u"Chara1"), -1);
    EXPECT_EQ(Mng().CountSets(), 19);
}

}  // namespace

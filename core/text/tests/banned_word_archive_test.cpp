// The banned-word list read from a data archive.
#include <string>

#include "core/archive/tests/archive_fixture.h"
#include "core/text/banned_word_list.h"

namespace {

constexpr ArchiveId kArchive = 1;
constexpr const char16_t* kArchiveListDelimiters = u"\t\r\n";

class BannedWordArchiveTest : public ArchiveTest {
protected:
    void TearDown() override {
        // The list is shared by the whole process, so its words would otherwise reach later tests.
        GetBannedWordList().Clear();
        ArchiveTest::TearDown();
    }
};

TEST_F(BannedWordArchiveTest, LoadsTheListFromTheArchive) {
    tools::ArchiveWriter writer;
    // The line end and the tab both cut, and the pair \r\n gives no empty word, so three words
    // remain.
    ASSERT_TRUE(writer.Add("ngword.csv", std::string_view("spam\r\negg\tham\r\n"), true));
    WritePair(kArchive, writer);
    ASSERT_TRUE(LoadArchiveIndex(kArchive));

    ASSERT_TRUE(LoadBannedWordList(kArchive, "ngword.csv", kArchiveListDelimiters));
    EXPECT_EQ(GetBannedWordList().WordCount(), 3);
    EXPECT_TRUE(ContainsBannedWord(u"no SPAM here", true));
    // Full-width "ham" matches the plain word from the file.
    EXPECT_TRUE(ContainsBannedWord(u"\uFF48\uFF41\uFF4D", false));
    // A space inside the word breaks the match.
    EXPECT_FALSE(ContainsBannedWord(u"sp am", true));

    // A name the archive does not hold is reported and keeps the list.
    EXPECT_FALSE(LoadBannedWordList(kArchive, "missing.csv", kArchiveListDelimiters));
    EXPECT_NE(LastReport().find("missing.csv"), std::string::npos);
    // The failed load returned before the list was cleared.
    EXPECT_TRUE(ContainsBannedWord(u"egg", true));
}

}  // namespace

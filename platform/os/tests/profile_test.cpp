/*
 * Checks the reading and writing of INI-style settings files through the narrow and the wide
 * profile functions. The tests put exact bytes into a file in a fresh temporary folder, call the
 * functions, then compare the returned text or the raw bytes of the file. Comparing bytes shows
 * what a rewrite preserves: comments, blank lines, line ends, encoding and spelling. The fixture
 * holds one path in UTF-8 for the narrow calls and another in UTF-16 for the wide ones, and its
 * helpers do the buffer handling.
 */
#include "platform/os/profile.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/os/file_system.h"
#include "platform/os/tests/temp_dir.h"
#include "platform/os/unicode.h"

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileSection;
using platform::WritePrivateProfileString;

// Builds the expected content of a wide settings file: the byte-order mark FF FE, then each unit
// with its low byte first, so u"A" gives FF FE 41 00.
std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

// Adds two settings paths to the temporary folder. Neither file exists when a test begins, so a
// test that needs content writes it first.
class ProfileTest : public platform::testing::TempDirTest {
protected:
    void SetUp() override {
        // The base creates the folder that PathOf builds on, so it has to run before the paths are
        // formed.
        TempDirTest::SetUp();
        path_ = PathOf("vyrwnd.ini");
        widePath_ = platform::Utf8ToUtf16(PathOf("vyr.ini")).text;
    }

    std::string Read(const char* section, const char* key, const char* fallback = "", uint32_t size = 256) {
        // Filling with '#' makes the terminator check below meaningful: a zero at position n can
        // then only come from the call. The result is cut by the returned count, not at the first
        // zero, so name lists with embedded zeros come back whole.
        std::string buffer(size, '#');
        uint32_t n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, path_);
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }

    std::u16string ReadWide(const char16_t* section, const char16_t* key, const char16_t* fallback = u"") {
        char16_t buffer[512];
        // The count is in UTF-16 units, and building the string from it keeps embedded zeros. This
        // helper reads widePath_, not path_.
        uint32_t n = GetPrivateProfileString(section, key, fallback, buffer, 512, widePath_);
        return std::u16string(buffer, n);
    }

    std::string path_;
    std::u16string widePath_;
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefaultWithoutTrailingBlanks) {
    // The file does not exist yet, so the default comes back, and its trailing blanks and tab are
    // dropped as they would be from a stored value. A null default acts as an empty one.
    EXPECT_EQ(Read("Pos", "px", "12  \t"), "12");
    EXPECT_EQ(Read("Pos", "px", nullptr), "");
    // Reading must not create the file.
    EXPECT_FALSE(platform::PathExists(path_));

    WriteBytes(path_, "[Pos]\npx=5\nempty=\n");
    EXPECT_EQ(Read("Other", "px", "d"), "d");
    EXPECT_EQ(Read("Pos", "py", "d"), "d");
    // A key that exists with an empty value is no missing key.
    EXPECT_EQ(Read("Pos", "empty", "d"), "");
}

TEST_F(ProfileTest, NamesMatchWithoutCaseAndValuesLoseBlanksAndQuotes) {
    // Each line is a case of its own: a comment, a key outside any section, blanks around names
    // and values, matched and unmatched quotes, and a line without an equals sign.
    WriteBytes(path_,
               "; comment\r\n"
               "orphan=before any section\r\n"
               "[ Window ]\r\n"
               "  PX =  -20  \r\n"
               "title=\"  spaced  \"\r\n"
               "single='x'\r\n"
               "half=\"open\r\n"
               "bare line\r\n");
    // Blanks inside the section brackets and on both sides of the key and value are ignored, so "
    // PX =  -20  " reads as -20.
    EXPECT_EQ(Read("window", "px"), "-20");
    // One matching pair of quotes is removed, and the blanks inside it stay, which is how a value
    // can keep leading or trailing blanks.
    EXPECT_EQ(Read("WINDOW", "Title"), "  spaced  ");
    EXPECT_EQ(Read("Window", "single"), "x");
    // A quote without its partner is part of the value.
    EXPECT_EQ(Read("Window", "half"), "\"open");
    // A line without an equals sign counts as a key with an empty value, so the default is not
    // used.
    EXPECT_EQ(Read("Window", "bare line", "d"), "");
    // An empty section name does not reach the lines that stand before the first header.
    EXPECT_EQ(Read("", "orphan", "d"), "d");
}

TEST_F(ProfileTest, WritingReplacesInPlaceAndKeepsEveryOtherLine) {
    WriteBytes(path_,
               "; settings\n"
               "[A]\n"
               "One=1\n"
               "; note about two\n"
               "two = 2\n"
               "\n"
               "[B]\n"
               "x=y\n");
    // Section and key differ in case from the file, yet the existing line is changed. The text up
    // to and including the equals sign is kept and what follows is replaced, so "two = 2" becomes
    // "two =22".
    ASSERT_TRUE(WritePrivateProfileString("a", "TWO", "22", path_));
    ASSERT_TRUE(WritePrivateProfileString("A", "three", "3", path_));
    // An unknown section is added at the end of the file, with no blank line before its header.
    ASSERT_TRUE(WritePrivateProfileString("C", "k", "v", path_));
    // The key keeps its spelling, a new key goes after the last line of its
    // section (before the blank separator), the file keeps its LF line ends.
    EXPECT_EQ(ReadBytes(path_),
              "; settings\n"
              "[A]\n"
              "One=1\n"
              "; note about two\n"
              "two =22\n"
              "three=3\n"
              "\n"
              "[B]\n"
              "x=y\n"
              "[C]\n"
              "k=v\n");
    EXPECT_EQ(Read("A", "two"), "22");
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection) {
    // Holds a repeated key (k and K) and a repeated section ([A] and [a]) to show that deletion
    // goes beyond the first match.
    WriteBytes(path_, "[A]\r\nk=1\r\nK=dup\r\nm=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\n");
    // Removes k=1, K=dup and also k=4 in the second section of the same name. The emptied [a]
    // header stays.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", nullptr, path_));
    EXPECT_EQ(ReadBytes(path_), "[A]\r\nm=2\r\n[B]\r\nk=3\r\n[a]\r\n");
    // With a null key both [A] and [a] go, header and lines, while [B] is untouched.
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, path_));
    EXPECT_EQ(ReadBytes(path_), "[B]\r\nk=3\r\n");
    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(WritePrivateProfileString("Z", "k", nullptr, path_));
    // A null section name is refused, unlike a null key or value, which ask for a deletion.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", path_));
    EXPECT_EQ(ReadBytes(path_), "[B]\r\nk=3\r\n");
}

TEST_F(ProfileTest, SectionWriteReplacesTheWholeSection) {
    WriteBytes(path_, "[CheckVYR]\r\nold=1\r\n\r\n[Env]\r\nx=1\r\n");
    // The entries are zero-terminated strings that end with an empty one. The literal's own
    // terminator supplies that last zero, so only the entry terminators are written out.
    ASSERT_TRUE(WritePrivateProfileSection("checkvyr", "OK\0second=2\0", path_));
    // The old entry is gone, but the header keeps its spelling and the blank line before [Env]
    // survives.
    EXPECT_EQ(ReadBytes(path_), "[CheckVYR]\r\nOK\r\nsecond=2\r\n\r\n[Env]\r\nx=1\r\n");
    ASSERT_TRUE(WritePrivateProfileSection("New", "a=1\0", path_));
    EXPECT_EQ(Read("New", "a"), "1");
    // A null list removes the section instead of emptying it.
    ASSERT_TRUE(WritePrivateProfileSection("Env", nullptr, path_));
    EXPECT_EQ(Read("Env", "x", "gone"), "gone");
    // A line that would open another section is refused.
    EXPECT_FALSE(WritePrivateProfileSection("New", "[Env]\0", path_));
    // The refused write must leave the earlier content of the section in place.
    EXPECT_EQ(Read("New", "a"), "1");
}

TEST_F(ProfileTest, ListsSectionAndKeyNamesWithTheirTerminators) {
    WriteBytes(path_, "[One]\na=1\n;c=no\nOK\n[two]\nb=2\n[ONE]\nc=3\nA=dup\n");
    // A repeated section is listed once, in its first spelling. The count covers each name and its
    // terminator but not the final one: 3 + 1 + 3 + 1 = 8.
    EXPECT_EQ(Read(nullptr, nullptr), std::string("One\0two\0", 8));
    // Keys of [One] and [ONE] are merged: the comment line is skipped, A repeats a, and OK counts
    // although it has no equals sign. The length is 2 + 3 + 2 = 7.
    EXPECT_EQ(Read("one", nullptr), std::string("a\0OK\0c\0", 7));
    EXPECT_EQ(Read("none", nullptr), "");

    // The list plus its final terminator must fit, else it is cut to size - 2.
    std::string buffer(9, '#');
    // Nine characters are an exact fit: 8 for the list and 1 for the final terminator.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, buffer.data(), 9, path_), 8u);
    EXPECT_EQ(buffer, std::string("One\0two\0\0", 9));
    buffer.assign(6, '#');
    // With 6 characters the list is cut to 4, which leaves "One" with its terminator, and two
    // zeros close the buffer.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, buffer.data(), 6, path_), 4u);
    EXPECT_EQ(buffer, std::string("One\0\0\0", 6));
}

TEST_F(ProfileTest, LongValuesAreCutToTheBuffer) {
    WriteBytes(path_, "[S]\nk=abcdef\n");
    // A buffer of 4 holds three characters and the terminator; the default in the next check is
    // cut the same way.
    EXPECT_EQ(Read("S", "k", "", 4), "abc");
    EXPECT_EQ(Read("S", "missing", "wxyz", 4), "wxy");
    char one = '#';
    // A buffer of one has room for the terminator alone. With size 0 there is not even that, and
    // the count is still 0.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", &one, 1, path_), 0u);
    EXPECT_EQ(one, '\0');
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", &one, 0, path_), 0u);
}

TEST_F(ProfileTest, RefusesTextsThatWouldNotReadBackAndLeavesTheFile) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", path_));
    const std::string before = ReadBytes(path_);
    // A line break in a value would split it into two lines, and in the next case the second part
    // would look like a section header.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\nlines", path_));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\r[Other]", path_));
    // Read back, this line would be key a with value b=v. The keys after it would pass for a
    // header and a comment, and the bracket in "S]x" would end the section name early.
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", path_));
    EXPECT_FALSE(WritePrivateProfileString("S", "[T]", "v", path_));
    EXPECT_FALSE(WritePrivateProfileString("S", ";k", "v", path_));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "v", path_));
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(ProfileTest, WideFormsCreateUtf16FilesWithAByteOrderMark) {
    const std::u16string path = widePath_;
    ASSERT_TRUE(WritePrivateProfileSection(u"CheckVYR", u"OK\0", path));
    ASSERT_TRUE(WritePrivateProfileString(u"Env", u"MacroName1", u"\u30DE\u30AF\u30ED", path));
    // A file created by the wide form starts with the byte-order mark, uses CRLF line ends and
    // stores its text as UTF-16LE.
    EXPECT_EQ(ReadBytes(PathOf("vyr.ini")), Utf16LeBytes(u"[CheckVYR]\r\nOK\r\n[Env]\r\nMacroName1=\u30DE\u30AF\u30ED\r\n"));
    EXPECT_EQ(ReadWide(u"env", u"macroname1"), u"\u30DE\u30AF\u30ED");
    // The key list of a section counts the terminator of its single name: 2 + 1 = 3.
    EXPECT_EQ(ReadWide(u"CheckVYR", nullptr), std::u16string(u"OK\0", 3));
}

TEST_F(ProfileTest, AFileKeepsItsEncodingWhicheverFormWritesIt) {
    // A settings file started with only its byte-order mark, then filled by
    // the wide writer, stays UTF-16LE; the narrow form reads it as UTF-8.
    WriteBytes(PathOf("vyr.ini"), "\xFF\xFE");
    ASSERT_TRUE(WritePrivateProfileString(u"Network", u"LoginSvName", u"\u6771\u4EAC", widePath_));
    // Points the narrow helper at the file that the wide form has just written.
    path_ = PathOf("vyr.ini");
    // The two characters come back as three UTF-8 bytes each, although the file stores two bytes
    // for each.
    EXPECT_EQ(Read("network", "loginsvname"), "\xE6\x9D\xB1\xE4\xBA\xAC");
    ASSERT_TRUE(WritePrivateProfileString("Network", "Port", "9000", path_));
    // The narrow write must add its line in UTF-16LE too; plain bytes here would leave a file of
    // mixed encodings.
    EXPECT_EQ(ReadBytes(path_), Utf16LeBytes(u"[Network]\r\nLoginSvName=\u6771\u4EAC\r\nPort=9000\r\n"));

    // A narrow file read and written through the wide form stays narrow.
    WriteBytes(PathOf("n.ini"), "[S]\nname=\xC3\xA9\n");
    const std::u16string narrowPath = platform::Utf8ToUtf16(PathOf("n.ini")).text;
    char16_t buffer[16];
    // The count is 1 because the two bytes C3 A9 become one UTF-16 unit.
    ASSERT_EQ(GetPrivateProfileString(u"S", u"name", u"", buffer, 16, narrowPath), 1u);
    EXPECT_EQ(buffer[0], u'\u00E9');
    ASSERT_TRUE(WritePrivateProfileString(u"S", u"two", u"\u00E8", narrowPath));
    EXPECT_EQ(ReadBytes(PathOf("n.ini")), "[S]\nname=\xC3\xA9\ntwo=\xC3\xA8\n");
}

TEST_F(ProfileTest, StrayBytesInANarrowFileSurviveARewrite) {
    // E9 before a line feed, FF and a lone 80 are not well-formed UTF-8. A rewrite that replaced
    // them with U+FFFD would lose the user's bytes, even in lines it was not asked to change.
    const std::string odd = "[S]\nlatin1=caf\xE9\nbinary=\x01\xFF\x80\n";
    WriteBytes(path_, odd);
    ASSERT_TRUE(WritePrivateProfileString("S", "new", "1", path_));
    EXPECT_EQ(ReadBytes(path_), odd + "new=1\n");
    EXPECT_EQ(Read("S", "latin1"), "caf\xE9");
}

TEST_F(ProfileTest, UnreadableTargetsFailWithoutDamage) {
    // A folder where the file should be: reads give the default, writes fail.
    ASSERT_TRUE(platform::CreateDirectory(path_));
    // A folder at the path is treated like a missing file when reading.
    EXPECT_EQ(Read("S", "k", "d"), "d");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path_));
    // A folder that does not exist cannot take a new file.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", PathOf("missing/x.ini")));
    EXPECT_TRUE(platform::IsDirectory(path_));
}

TEST_F(ProfileTest, RewritesLeaveNoTemporaryFilesAndKeepPermissions) {
    WriteBytes(path_, "[S]\nk=1\n");
    // Permissions of 0600 usually differ from those of a newly created file, so a rewrite that
    // lost the original mode would show up below.
    ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(WritePrivateProfileString("S", "k", std::to_string(i).c_str(), path_));
    auto entries = platform::ListDirectory(dir_.string());
    ASSERT_TRUE(entries);
    // A temporary file left by one of the five rewrites would be a second entry here.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, "vyrwnd.ini");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The mask drops the file-type bits, which stat returns in the same field.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read("S", "k"), "4");
}

TEST_F(ProfileTest, BackslashPathsNameTheSameFile) {
    // On Linux a backslash is an ordinary character in a file name. Unless the write translates
    // it, the value lands in another file and the read through path_ finds nothing.
    std::string windowsStyle = dir_.string() + "\\vyrwnd.ini";
    ASSERT_TRUE(WritePrivateProfileString("Pos", "px", "-20", windowsStyle));
    EXPECT_EQ(Read("Pos", "px"), "-20");
}

TEST_F(ProfileTest, Utf8ByteOrderMarkIsKept) {
    WriteBytes(path_, "\xEF\xBB\xBF[S]\r\nk=\xE2\x82\xAC\r\n");
    // The mark stands directly before the bracket, so it has to be skipped for the first header to
    // be recognised.
    EXPECT_EQ(Read("S", "k"), "\xE2\x82\xAC");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", path_));
    EXPECT_EQ(ReadBytes(path_), "\xEF\xBB\xBF[S]\r\nk=2\r\n");
}

}  // namespace

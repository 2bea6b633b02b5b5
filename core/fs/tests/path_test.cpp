/*
 * Checks how vntPath cuts a path into parts, answers its directory queries and normalises, by
 * running tables of inputs against expected text. SCOPED_TRACE names the input of the row that
 * failed. Str and FullPath copy engine strings into std::string, which gtest can compare and
 * print.
 */
#include "core/fs/path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const vanta::vntString& s) { return std::string(s.View()); }

std::string FullPath(const vanta::vntPath& p) {
    vanta::vntString out;
    p.GetFullPath(out);
    return Str(out);
}

struct SplitCase {
    const char* text;
    const char* directory;
    const char* stem;
    const char* extension;
    const char* full;
};

TEST(VntPath, SplitsDirectoryStemAndExtension) {
    const SplitCase cases[] = {
        {"a\\b/c.txt", "./a/b/", "c", "txt", "./a/b/c.txt"},
        {"archive.tar.gz", "./", "archive", "tar.gz", "./archive.tar.gz"},
        {"C:\\data\\x", "C:/data/", "x", "", "C:/data/x"},
        {"//srv/share/f", "//srv/share/", "f", "", "//srv/share/f"},
        {"/usr/lib/", "/usr/lib/", "", "", "/usr/lib/"},
        {"a//b", "./a/", "b", "", "./a/b"},
        {"a/./b/../c", "./a/./b/../", "c", "", "./a/./b/../c"},
        {".", "./", "", "", "./"},
        {"..", "./", "", ".", "./.."},
        {".hidden", "./", "", "hidden", "./.hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const vanta::vntPath p(c.text);
        EXPECT_EQ(Str(p.Directory()), c.directory);
        EXPECT_EQ(Str(p.Stem()), c.stem);
        EXPECT_EQ(Str(p.Extension()), c.extension);
        EXPECT_EQ(FullPath(p), c.full);
    }
}

TEST(VntPath, EmptyOrNullTextGivesAnEmptyPath) {
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        // Starts from a filled path, so a Set that left old parts behind would fail.
        vanta::vntPath p("x/y.z");
        p.Set(text);
        EXPECT_EQ(FullPath(p), "");
        EXPECT_TRUE(p.IsDirectory());
    }
}

// The last folder decides: a/../ has no name of its own, while .b merely starts with a dot and
// counts as named.
TEST(VntPath, NamedDirectories) {
    const struct {
        const char* text;
        bool directory;
        bool named;
    } cases[] = {
        {"dir/", true, true},
        {"./", true, false},
        {"../", true, false},
        {"a/../", true, false},
        {"a/.b/", true, true},
        {"dir/file", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const vanta::vntPath p(c.text);
        EXPECT_EQ(p.IsDirectory(), c.directory);
        EXPECT_EQ(p.IsNamedDirectory(), c.named);
    }
}

TEST(VntPath, NormalizeResolvesDotsAndKeepsClimbsAboveTheStart) {
    const struct {
        const char* text;
        const char* normalized;
    } cases[] = {
        {"a/./b/../c.txt", "./a/c.txt"},
        {"../x", "./../x"},
        {"/a/../../b", "/../b"},
        {"a/../../b/../../c", "./../../c"},
        {"C:\\data\\..\\x.y", "C:/x.y"},
        {"//srv/./share/../f", "//srv/f"},
        {"a\\b\\", "./a/b/"},
    };
    // In a/../../b/../../c the first .. cancels a, the second finds nothing to cancel and stays,
    // the third cancels b and the fourth stays too, giving ./../../c.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        vanta::vntString out;
        vanta::NormalizePath(out, c.text);
        EXPECT_EQ(Str(out), c.normalized);
    }
    // Normalize works in place and returns the same object; the parts read afterwards belong to
    // the new text.
    vanta::vntPath p("x/../y.tar.gz");
    EXPECT_EQ(&p.Normalize(), &p);
    EXPECT_EQ(Str(p.Directory()), "./");
    EXPECT_EQ(Str(p.Extension()), "tar.gz");
}

}  // namespace

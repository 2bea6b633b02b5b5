// Effect definition files read from the archive the start-up names.
#include <string_view>
#include <vector>

#include "core/archive/tests/archive_fixture.h"
#include "effect/effect_files.h"

namespace {

// The chosen effect archive outlives a test, so TearDown puts it back to -1, the unchosen state
// that the first read of the test below relies on.
class EffectFilesTest : public ArchiveTest {
protected:
    void TearDown() override {
        SetEffectFileArchive(-1);
        ArchiveTest::TearDown();
    }
};

TEST_F(EffectFilesTest, DefinitionsComeFromTheChosenArchiveOnly) {
    tools::ArchiveWriter effects;
    ASSERT_TRUE(effects.Add("fire.efi", std::string_view("flame 3\r\n"), true));
    // Written and indexed before it is chosen, so the first read can fail only for want of a
    // choice.
    WritePair(kEffectArchive, effects);
    ASSERT_TRUE(LoadArchiveIndex(kEffectArchive));

    // Starts filled, so the emptiness check shows that a failed read clears the caller's bytes.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(ReadEffectFile("fire.efi", &bytes));  // no archive chosen yet
    EXPECT_TRUE(bytes.empty());

    SetEffectFileArchive(kEffectArchive);
    ASSERT_TRUE(ReadEffectFile("fire.efi", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "flame 3\r\n");
    EXPECT_FALSE(ReadEffectFile("ice.efi", &bytes));  // missing: reported, nothing kept
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadEffectFile(nullptr, &bytes));
}

}  // namespace

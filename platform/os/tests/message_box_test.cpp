/*
 * Checks the text the headless backend writes, and that an installed backend receives the call and
 * supplies the answer. Both backends are locals that the library does not own, so each test
 * installs null again before its backend goes away.
 */
#include "platform/os/message_box.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, HeadlessWritesTitleAndTextAndAnswersOk) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    platform::HeadlessMessageBox headless(out);
    platform::SetMessageBoxBackend(&headless);
    EXPECT_EQ(platform::MessageBox(u"Please start from vyr_launch.", u"vyr \u30A2",
                                   platform::MB_TOPMOST | platform::MB_ICONERROR),
              platform::IDOK);
    platform::SetMessageBoxBackend(nullptr);

    // The backend wrote through this same stream, so it must be repositioned before reading from
    // it.
    std::rewind(out);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    // The title's U+30A2 becomes the three UTF-8 bytes E3 82 A2.
    EXPECT_EQ(std::string(line), "vyr \xE3\x82\xA2: Please start from vyr_launch.\n");
    std::fclose(out);
}

TEST(MessageBox, InstalledBackendGetsTheCall) {
    struct Recorder final : platform::MessageBoxBackend {
        int Show(std::u16string_view text, std::u16string_view title, uint32_t style) override {
            seen = std::u16string(title) + u"|" + std::u16string(text);
            seenStyle = style;
            // Differs from IDOK, which is 1, so the caller can only have got it from this backend.
            return 7;
        }
        std::u16string seen;
        uint32_t seenStyle = 0;
    } recorder;
    platform::SetMessageBoxBackend(&recorder);
    EXPECT_EQ(platform::MessageBox(u"text", u"title", platform::MB_ICONERROR), 7);
    platform::SetMessageBoxBackend(nullptr);
    EXPECT_EQ(recorder.seen, u"title|text");
    EXPECT_EQ(recorder.seenStyle, platform::MB_ICONERROR);
}

}  // namespace

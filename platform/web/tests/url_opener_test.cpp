/*
 * Checks which addresses OpenWebPage lets through, with a recorder installed in place of the
 * system opener so that no browser starts.
 */
#include "platform/web/url_opener.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::web;

class Recorder final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        // Reports success each time, so the result of OpenWebPage depends on the address check
        // alone.
        return true;
    }
    std::vector<std::string> opened;
};

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    Recorder recorder;
    // Declared after the recorder, so the system opener is back before the recorder is destroyed.
    ScopedUrlOpener installed(recorder);
    struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/page?a=1&b=2", true},
        {"http://example.com", true},
        {"HTTP://example.com", false},
        {"file:///etc/passwd", false},
        {"\\\\server\\share\\page.html", false},
        {"//server/share", false},
        {"https:///etc/passwd", false},
        {"https://example.com/\nX", false},
        {"javascript:alert(1)", false},
        {"-e https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenWebPage(c.url), c.opens) << c.url;
    // The refused addresses must not have reached the opener at all.
    EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://example.com/page?a=1&b=2", "http://example.com"}));
}

}  // namespace

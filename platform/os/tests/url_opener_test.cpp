/*
 * Checks which addresses count as web pages and that refused ones do not reach the opener. A
 * recording backend takes the place of the desktop one, so no browser starts.
 */
#include "platform/os/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    // Declared before the object that installs it, so it is destroyed after that object.
    platform::RecordingUrlOpener recorder;
    platform::ScopedUrlOpenerBackend installed(recorder);
    struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/page?a=1&b=2", true},
        {"http://example.com", true},
        {"HTTP://Example.com", true},  // the scheme in any case
        {"http://", false},            // no host
        {"https:///etc/passwd", false},
        {"http://\\\\server\\share", false},
        {"file:///etc/passwd", false},
        {"\\\\server\\share\\page.html", false},
        {"//server/share", false},
        {"https://example.com/\nX", false},  // a control character
        {"http://a.example/ b", false},      // a space
        {"javascript:alert(1)", false},
        {"-e https://example.com", false},   // would be an option of the opener
        {"", false},
    };
    for (const auto& c : cases) {
        // The check is tested alone and through OpenWebPage, which must agree with it.
        EXPECT_EQ(platform::IsWebAddress(c.url), c.opens) << c.url;
        EXPECT_EQ(platform::OpenWebPage(c.url), c.opens) << c.url;
    }
    // The recorded list shows that accepted addresses arrive in order and unchanged, upper case
    // included, and that nothing else was passed on.
    EXPECT_EQ(recorder.opened,
              (std::vector<std::string>{"https://example.com/page?a=1&b=2", "http://example.com", "HTTP://Example.com"}));
}

}  // namespace

/*
 * Checks the page FormPostPage builds by searching its text for the exact attributes. One test
 * covers splitting, decoding and escaping of ordinary pairs, the other data that contains markup.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/webkit_view.h"

namespace {

using platform::web::FormPostPage;

TEST(FormPostPage, EachPairBecomesAHiddenFieldDecodedAndEscaped) {
    // The double "&" holds an empty pair, which is skipped, and "flag" has no "=", so it becomes a
    // field with an empty value.
    const std::string page = FormPostPage("https://shop.example/login?a=1&b=2", "id=vyr&code=a+b%26c&%3Cx%3E=%22q%22&&flag");
    EXPECT_NE(page.find("action=\"https://shop.example/login?a=1&amp;b=2\""), std::string::npos);
    EXPECT_NE(page.find("name=\"id\" value=\"vyr\""), std::string::npos);
    EXPECT_NE(page.find("name=\"code\" value=\"a b&amp;c\""), std::string::npos);
    EXPECT_NE(page.find("name=\"&lt;x&gt;\" value=\"&quot;q&quot;\""), std::string::npos);
    EXPECT_NE(page.find("name=\"flag\" value=\"\""), std::string::npos);
    EXPECT_EQ(page.find("<x>"), std::string::npos);
}

TEST(FormPostPage, MarkupInTheDataCannotLeaveItsAttribute) {
    const std::string page = FormPostPage("https://a.example/", "x=%22%3E%3C%2Fform%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E&y=%zz%4");
    // The page has a script of its own, so the search includes the start of the injected one.
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.find("value=\"&quot;&gt;&lt;/form&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""), std::string::npos);
    // A "%" without two hex digits stays as it is.
    EXPECT_NE(page.find("name=\"y\" value=\"%zz%4\""), std::string::npos);
}

}  // namespace

// What the XML readers hand the parser: the text up to its first zero and
// four zero bytes after it, so a parser stepping over a multi-byte lead at
// the end still reads zeros.
#include <gtest/gtest.h>

#include <string>

#include "core/text/xml_nesting.h"

namespace {

TEST(XmlParserText, TheTextIsCutAtItsFirstZeroAndPaddedWithZeros) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {std::string("<a>\xEA", 4), "<a>\xEA"},           // a lead byte with nothing after it
        {std::string("<a/>\0<b>", 8), "<a/>"},             // what follows a zero is not the text
        {std::string(), std::string()},
    };
    for (const Case& c : cases) {
        const std::string got = XmlParserText(c.bytes);
        ASSERT_EQ(got.size(), c.text.size() + kXmlParserPadding);
        EXPECT_EQ(got.substr(0, c.text.size()), c.text);
        EXPECT_EQ(got.substr(c.text.size()), std::string(kXmlParserPadding, '\0'));
    }
}

}  // namespace

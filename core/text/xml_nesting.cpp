/*
 * Measures element nesting in one forward scan that keeps a running depth and its maximum, and
 * separately cuts and pads text for the parser. Tag names are not compared, so malformed markup
 * still yields a number.
 */
#include "core/text/xml_nesting.h"

#include <algorithm>
#include <cstring>

int32_t XmlNestingDepth(const char* text) {
    int32_t depth = 0;
    int32_t deepest = 0;
    const char* p = text;
    // Without an end marker p moves to the terminator, which ends the scan.
    auto skipPast = [&p](const char* end) {
        const char* found = std::strstr(p, end);
        p = found ? found + std::strlen(end) : p + std::strlen(p);
    };
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        // Comments and CDATA are tested before the general '!' case because they may contain a
        // '>'.
        if (std::strncmp(p, "<!--", 4) == 0) {
            skipPast("-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            skipPast("]]>");
        } else if (p[1] == '!' || p[1] == '?') {
            skipPast(">");
        } else if (p[1] == '/') {
            depth = std::max(0, depth - 1);
            skipPast(">");
        } else {
            char quote = 0;
            char last = 0;
            for (++p; *p && (quote || *p != '>'); ++p) {
                if (quote) {
                    if (*p == quote) quote = 0;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
                    last = *p;
                }
            }
            if (*p == '>') ++p;
            // A final unquoted slash marks an empty element, which is not counted: a holding only
            // an empty b gives 1.
            if (last != '/') deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

std::string XmlParserText(std::string_view bytes) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    text.append(kXmlParserPadding, '\0');
    return text;
}

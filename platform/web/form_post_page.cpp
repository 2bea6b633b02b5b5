/*
 * Builds a page that posts form data as soon as it loads, for a view that can only load addresses
 * and HTML. The url-encoded pairs are split, decoded, escaped for HTML and written as hidden
 * fields, and a script after the form submits it. Decoding is needed because the browser encodes
 * the fields again; without it the server would get them encoded twice.
 */
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/web/webkit_view.h"

namespace platform::web {

namespace {

// Gives -1 for anything but a hex digit, so the caller can test both digits before it combines
// them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a space, "%XY" a byte; a "%" without two hex digits
// stays as it is.
std::string DecodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%26" gives 2 * 16 + 6 = 38, the "&". The result is not scanned again, so "%2541"
            // becomes "%41" and not "A".
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Text placed inside a double-quoted attribute.
std::string EscapeAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormPostPage(const std::string& url, const std::string& postData) {
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
        "<form id=\"f\" method=\"post\" accept-charset=\"UTF-8\" action=\"" +
        EscapeAttribute(url) + "\">";
    std::string_view rest = postData;
    while (!rest.empty()) {
        // Pairs are split before they are decoded, so an encoded "%26" or "%3D" stays inside its
        // name or value.
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c". Without
        // one the whole pair is the name and the value is empty.
        const std::string name = DecodeFormComponent(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string{} : DecodeFormComponent(pair.substr(eq + 1));
        page += "<input type=\"hidden\" name=\"" + EscapeAttribute(name) + "\" value=\"" + EscapeAttribute(value) + "\">";
    }
    page += "</form><script>document.getElementById(\"f\").submit();</script></body></html>";
    return page;
}

}  // namespace platform::web

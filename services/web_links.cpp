#include "services/web_links.h"

#include <string>

#include "core/fs/client_log.h"
#include "platform/os/unicode.h"
#include "platform/os/url_opener.h"
#include "services/game_entry_state.h"
#include "services/settings/client_settings.h"

namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::u16string_view text) {
    size_t rest = 0;
    if (StartsWithNoCase(text, u"https://")) {
        rest = 8;
    } else if (StartsWithNoCase(text, u"http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (text.size() == rest || text[rest] == u'/') return false;  // no host
    for (char16_t c : text) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool OpenWebAddress(std::u16string_view text) {
    if (!IsWebAddress(text)) {
        WriteClientLogF(1, 0, "%s", "web address refused: not an http or https address\n");
        return false;
    }
    return platform::OpenUrl(platform::Utf16ToUtf8(text).text);
}

std::string ChannelPageKey(std::string_view stem) {
    const char* channel = GetGameEntryState().loginPortalKind == 3 ? "_WARRENDY_JPN"
                          : (PortalStartFlag & 1) != 0              ? "_KESTRIL_JPN"
                                                                    : "_HALVEX_JPN";
    return std::string(stem) + channel;
}

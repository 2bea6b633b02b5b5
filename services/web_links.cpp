/*
 * Converts UTF-16 addresses to UTF-8 for the platform's address test and opener, and builds text
 * keys that depend on the distribution channel.
 */
#include "services/web_links.h"

#include <string>

#include "core/fs/client_log.h"
#include "platform/os/unicode.h"
#include "platform/os/url_opener.h"
#include "services/game_entry_state.h"
#include "services/settings/client_settings.h"

bool IsWebAddress(std::u16string_view text) { return platform::IsWebAddress(platform::Utf16ToUtf8(text).text); }

bool OpenWebAddress(std::u16string_view text) {
    const std::string url = platform::Utf16ToUtf8(text).text;
    // The test sees the same converted string that is opened below.
    if (!platform::IsWebAddress(url)) {
        WriteClientLogF(1, 0, "%s", "web address refused: not an http or https address\n");
        return false;
    }
    return platform::OpenUrl(url);
}

std::string ChannelPageKey(std::string_view stem) {
    // Portal kind 3 is tested first, so it wins even when bit 0 of PortalStartFlag is set.
    const char* channel = GetGameEntryState().loginPortalKind == 3 ? "_WARRENDY_JPN"
                          : (PortalStartFlag & 1) != 0              ? "_KESTRIL_JPN"
                                                                    : "_HALVEX_JPN";
    return std::string(stem) + channel;
}

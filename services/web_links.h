#pragma once
// Web addresses taken from data texts (the text table's button and help
// addresses) open in the user's browser only when they are plain http or
// https addresses: another scheme (file:, javascript:, a program path) or a
// text with control characters or spaces is refused and logged.
#include <string>
#include <string_view>

// Whether the text is an http:// or https:// address (scheme in any case)
// with a host part and no control characters or spaces.
bool IsWebAddress(std::u16string_view text);
// Opens the address when IsWebAddress allows it; false otherwise.
bool OpenWebAddress(std::u16string_view text);

// The text key of a web page that differs by the account's distribution
// channel: "<stem>_WARRENDY_JPN" for the portal kind 3 of the account's login
// answer, else "<stem>_KESTRIL_JPN" when the client started from the partner
// portal (PortalStartFlag bit 0), else "<stem>_HALVEX_JPN".
std::string ChannelPageKey(std::string_view stem);

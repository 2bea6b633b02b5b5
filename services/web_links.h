#pragma once
// Web addresses taken from data texts (the text table's button and help
// addresses) open in the user's browser only when they are plain http or
// https addresses: another scheme (file:, javascript:, a program path) or a
// text with control characters or spaces is refused and logged.
#include <string_view>

// Whether the text is an http:// or https:// address (scheme in any case)
// with a host part and no control characters or spaces.
bool IsWebAddress(std::u16string_view text);
// Opens the address when IsWebAddress allows it; false otherwise.
bool OpenWebAddress(std::u16string_view text);

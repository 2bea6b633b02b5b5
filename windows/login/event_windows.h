#pragma once
// The web page an event hands over before it opens. Main thread only.
#include <cstdint>
#include <string>

// The address an event hands to the web page window before its deferred
// open (size and place travel in the event).
std::u16string& EventWebPageAddress();

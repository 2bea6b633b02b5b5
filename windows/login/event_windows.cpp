/*
 * Keeps one shared string that callers read and change by reference.
 */
#include "windows/login/event_windows.h"

std::u16string& EventWebPageAddress() {
    static std::u16string address;
    return address;
}

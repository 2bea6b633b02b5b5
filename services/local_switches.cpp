/*
 * Keeps one set of switches, created on first use, behind both a writable and a read-only
 * accessor, and tests text table entries by their first character alone, so "10" is on too.
 */
#include "services/local_switches.h"

#include <string>

#include "core/text/text_table.h"

LocalSystemSwitches& EditLocalSystemSwitches() {
    static LocalSystemSwitches switches;
    return switches;
}

const LocalSystemSwitches& GetLocalSystemSwitches() { return EditLocalSystemSwitches(); }

bool IsTextSwitchOn(const char* key) {
    const std::u16string& text = LookupTextF("%s", key);
    return !text.empty() && text[0] == u'1';
}

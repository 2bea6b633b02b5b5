/*
 * Copies the edit line's text, with null read as empty.
 */
#include "ui/framework/string_win.h"

std::u16string CStringWin::EditText() const {
    const char16_t* text = edit.GetText();
    return text != nullptr ? text : u"";
}

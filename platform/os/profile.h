#pragma once
// Reading and writing ini files by section and key (the roles of the Windows
// profile-string functions). The client keeps "vyr.ini" through the wide
// forms and its small settings store through the narrow forms.
//
// Narrow forms take UTF-8 texts and paths, wide forms UTF-16 texts and paths.
// Either form reads and writes files of any encoding (see IniDocument): a
// file keeps its encoding when it is rewritten; a file that does not exist
// yet is created as UTF-16LE with a byte-order mark by the wide forms and as
// narrow text by the narrow forms.
//
// Every change is written to a temporary file that then replaces the ini
// file, so a crash never leaves a half-written file. A write that fails
// leaves the old file as it was.
#include <cstdint>
#include <string_view>

namespace platform {

// Copies a value, or a list of names, into buffer (size characters, the
// terminator included):
// - section and key given: the key's value (see IniDocument::Value); when the
//   file, section or key is missing, defaultValue with its trailing blanks
//   removed (an empty text for null). A value longer than size - 1 is cut.
//   Returns the number of characters copied, without the terminator.
// - key null: the names of the section's keys; section null: the names of
//   all sections. Each name ends with a terminator and one more terminator
//   ends the list. When the list does not fit it is cut, two terminators end
//   the buffer and the result is size - 2.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 uint32_t size, std::string_view path);
uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                 char16_t* buffer, uint32_t size, std::u16string_view path);

// Sets a key ("key=value"), creating the file, the section and the key as
// needed and keeping every other line. A null value removes the key; a null
// key removes the whole section. False when section is null, when the names
// or the value cannot be stored as they are (see IniDocument::SetValue) or
// when the file cannot be read or written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, std::string_view path);
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view path);

// Replaces the whole content of a section by the lines in entries: texts
// such as "key=value", each ended by a terminator, the list ended by an empty
// text. Null entries remove the section.
bool WritePrivateProfileSection(const char* section, const char* entries, std::string_view path);
bool WritePrivateProfileSection(const char16_t* section, const char16_t* entries, std::u16string_view path);

}  // namespace platform

/*
 * Reads and edits ini files by section and key, with one set of templates behind both the narrow
 * and the wide functions. A read parses the file afresh, looks names up in UTF-16 and converts the
 * answer to the caller's character type. A write converts its arguments first, then passes an edit
 * to EditProfile, which loads, changes and replaces the file under one mutex. Reads do not take
 * that mutex.
 */
#include "platform/os/profile.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/ini_document.h"
#include "platform/os/unicode.h"

namespace platform {
namespace {

// Caller's text in the document's UTF-16; narrow text is UTF-8, with stray
// bytes escaped so that they are written back as they came.
std::u16string ToDocument(std::string_view text) { return Utf8ToUtf16(text, InvalidInput::Escape).text; }
std::u16string ToDocument(std::u16string_view text) { return std::u16string(text); }

template <class Char>
std::basic_string<Char> FromDocument(std::u16string_view text) {
    if constexpr (std::is_same_v<Char, char>) {
        return Utf16ToUtf8(text, InvalidInput::Escape).text;
    } else {
        return std::u16string(text);
    }
}

// Null stays distinct from an empty text, because the writers take null as a request to delete and
// "" as a real name or value.
template <class Char>
std::optional<std::u16string> ToDocument(const Char* text) {
    if (!text) return std::nullopt;
    return ToDocument(std::basic_string_view<Char>(text));
}

std::string FilePath(std::string_view path) { return std::string(path); }
std::string FilePath(std::u16string_view path) { return Utf16ToUtf8(path, InvalidInput::Escape).text; }

template <class Char>
constexpr IniEncoding kNewFileEncoding = std::is_same_v<Char, char> ? IniEncoding::Narrow : IniEncoding::Utf16Le;

// Read-modify-write cycles of this process do not interleave.
std::mutex& WriteMutex() {
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive together.
    static std::mutex mutex;
    return mutex;
}

// Needs size of at least 1, since size - 1 would wrap at 0; ReadProfile turns 0 away first. With
// size 4, "hello" becomes "hel" plus the terminator and the result is 3.
template <class Char>
uint32_t CopyText(std::basic_string_view<Char> text, Char* buffer, uint32_t size) {
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = Char{};
    return count;
}

// Joins the names with a terminator after each. "ab" and "c" make 5 characters, so a size of 6
// holds them with the closing terminator and returns 5. With size 5 the first 3 characters are
// kept, two terminators follow and the result is 3.
template <class Char>
uint32_t CopyNameList(const std::vector<std::u16string>& names, Char* buffer, uint32_t size) {
    std::basic_string<Char> list;
    for (const auto& name : names) {
        list += FromDocument<Char>(name);
        list.push_back(Char{});
    }
    if (list.size() + 1 <= size) {
        std::copy(list.begin(), list.end(), buffer);
        buffer[list.size()] = Char{};
        return static_cast<uint32_t>(list.size());
    }
    // With a size of 1, size - 2 would wrap to a huge count; there is room for one terminator and
    // nothing else.
    if (size < 2) {
        buffer[0] = Char{};
        return 0;
    }
    std::copy_n(list.begin(), size - 2, buffer);
    buffer[size - 2] = Char{};
    buffer[size - 1] = Char{};
    return size - 2;
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
// Leading blanks stay.
template <class Char>
std::basic_string_view<Char> WithoutTrailingBlanks(const Char* text) {
    if (!text) return {};
    std::basic_string_view<Char> view(text);
    while (!view.empty() && (view.back() == Char(' ') || view.back() == Char('\t'))) view.remove_suffix(1);
    return view;
}

template <class Char, class Path>
uint32_t ReadProfile(const Char* section, const Char* key, const Char* defaultValue, Char* buffer, uint32_t size,
                     Path path) {
    if (!buffer || size == 0) return 0;
    std::string bytes;
    // A file that is missing and one that cannot be read look the same here: both give an empty
    // document, so the lookup ends in the default or an empty list.
    bool readable = ReadWholeFile(FilePath(path), bytes) == ReadStatus::Ok;
    IniDocument document = readable ? IniDocument::FromBytes(bytes) : IniDocument();
    // The section is tested before the key, so a null section lists the sections whatever the key
    // is.
    if (!section) return CopyNameList(document.SectionNames(), buffer, size);
    std::u16string sectionName = ToDocument(std::basic_string_view<Char>(section));
    if (!key) return CopyNameList(document.KeyNames(sectionName), buffer, size);
    std::optional<std::u16string> value = document.Value(sectionName, ToDocument(std::basic_string_view<Char>(key)));
    if (!value) return CopyText(WithoutTrailingBlanks(defaultValue), buffer, size);
    // The converted string is a temporary that lives until the end of this statement, long enough
    // for CopyText to read the view of it.
    return CopyText(std::basic_string_view<Char>(FromDocument<Char>(*value)), buffer, size);
}

// Loads the file (a missing one as an empty document), applies the edit and
// writes the result back when the edit changed anything.
bool EditProfile(const std::string& path, IniEncoding newFileEncoding,
                 const std::function<bool(IniDocument&)>& edit) {
    // Held from the load to the write. Otherwise two threads could load the same text, and the
    // later write would drop the earlier one's change.
    std::lock_guard lock(WriteMutex());
    std::string bytes;
    ReadStatus status = ReadWholeFile(path, bytes);
    // A file that exists but cannot be read must not pass for a missing one, or a nearly empty
    // document would replace its contents.
    if (status == ReadStatus::Failed) return false;
    IniDocument document = status == ReadStatus::Ok ? IniDocument::FromBytes(bytes) : IniDocument(newFileEncoding);
    // A refused edit leaves the file alone, whatever it did to the document in memory. An edit
    // that changed nothing counts as success without a write.
    if (!edit(document)) return false;
    if (!document.modified()) return true;
    return WriteFileAtomically(path, document.ToBytes());
}

template <class Char, class Path>
bool WriteProfileString(const Char* section, const Char* key, const Char* value, Path path) {
    std::optional<std::u16string> sectionName = ToDocument(section);
    if (!sectionName) return false;
    std::optional<std::u16string> keyName = ToDocument(key);
    std::optional<std::u16string> text = ToDocument(value);
    // EditProfile runs the edit before it returns, so capturing these locals by reference is
    // enough.
    return EditProfile(FilePath(path), kNewFileEncoding<Char>, [&](IniDocument& document) {
        // A null key decides first, and the value is then ignored. Both deletions report success
        // without telling whether there was anything to delete.
        if (!keyName) {
            document.DeleteSection(*sectionName);
        } else if (!text) {
            document.DeleteKey(*sectionName, *keyName);
        } else {
            return document.SetValue(*sectionName, *keyName, *text);
        }
        return true;
    });
}

// Walks texts laid end to end: in "a=1\0b=2\0\0" the first line has 3 characters, so entry moves
// on by 4 to 'b', and after another 4 it meets the closing terminator. The list needs that last
// terminator, or the walk runs past its end. An empty line cannot be passed, because it ends the
// list.
template <class Char>
std::vector<std::u16string> SplitEntries(const Char* entries) {
    std::vector<std::u16string> lines;
    for (const Char* entry = entries; *entry != Char{};) {
        std::basic_string_view<Char> line(entry);
        lines.push_back(ToDocument(line));
        entry += line.size() + 1;
    }
    return lines;
}

template <class Char, class Path>
bool WriteProfileSection(const Char* section, const Char* entries, Path path) {
    std::optional<std::u16string> sectionName = ToDocument(section);
    if (!sectionName) return false;
    // Keeps null entries, which delete the section, apart from an empty list, which replaces its
    // content with no lines.
    std::optional<std::vector<std::u16string>> lines;
    if (entries) lines = SplitEntries(entries);
    return EditProfile(FilePath(path), kNewFileEncoding<Char>, [&](IniDocument& document) {
        if (!lines) {
            document.DeleteSection(*sectionName);
            return true;
        }
        return document.ReplaceSection(*sectionName, *lines);
    });
}

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 uint32_t size, std::string_view path) {
    return ReadProfile(section, key, defaultValue, buffer, size, path);
}

uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                 char16_t* buffer, uint32_t size, std::u16string_view path) {
    return ReadProfile(section, key, defaultValue, buffer, size, path);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, std::string_view path) {
    return WriteProfileString(section, key, value, path);
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view path) {
    return WriteProfileString(section, key, value, path);
}

bool WritePrivateProfileSection(const char* section, const char* entries, std::string_view path) {
    return WriteProfileSection(section, entries, path);
}

bool WritePrivateProfileSection(const char16_t* section, const char16_t* entries, std::u16string_view path) {
    return WriteProfileSection(section, entries, path);
}

}  // namespace platform

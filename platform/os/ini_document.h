#pragma once
// The text of an ini file: "[section]" lines that open sections, "key=value"
// lines inside them, ";" comment lines. Section and key names are compared
// without regard to ASCII case and to the blanks around them. Editing a value
// rewrites only the lines it touches: comments, blank lines and lines the
// reader does not understand stay as they were.
//
// The encoding follows the byte-order mark: FF FE is UTF-16LE, EF BB BF is
// UTF-8; without a mark the text is narrow, which on this system is UTF-8.
// Bytes that are not well-formed UTF-8 are kept as escapes (see
// InvalidInput::Escape) and written back unchanged, so a file with stray
// bytes loses nothing when one of its keys is rewritten.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class IniEncoding { Narrow, Utf8Bom, Utf16Le };

class IniDocument {
public:
    explicit IniDocument(IniEncoding encoding = IniEncoding::Narrow) : encoding_(encoding) {}

    // Never fails: any bytes make some document. An odd last byte of a
    // UTF-16LE file is dropped.
    static IniDocument FromBytes(std::string_view bytes);
    // The file's bytes, with the byte-order mark of its encoding; every line
    // ends with the line end the file used first (CR LF for a new file).
    std::string ToBytes() const;

    IniEncoding encoding() const { return encoding_; }
    // True once an edit changed the text.
    bool modified() const { return modified_; }

    // The value of a key with its surrounding blanks removed, and one pair of
    // matching quotes (" or ') around it; a line without '=' has the empty
    // value. When a section or key appears twice, the first one counts.
    std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
    // Section names in file order, each name once.
    std::vector<std::u16string> SectionNames() const;
    // Key names of a section in file order, each once; empty when the section
    // does not exist.
    std::vector<std::u16string> KeyNames(std::u16string_view section) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or adds the section at the end of the file. False, with
    // nothing changed, when the text would not read back as written: a line
    // break anywhere, ']' in the section, '=' in the key, or a key that would
    // read as a section or comment line.
    bool SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // Removes the key from every section of that name.
    void DeleteKey(std::u16string_view section, std::u16string_view key);
    // Removes every section of that name with all its lines.
    void DeleteSection(std::u16string_view section);
    // Makes the given lines the whole content of the section (creating it at
    // the end of the file when missing; further sections of the same name are
    // removed). False, with nothing changed, when a line holds a line break or
    // would read as a section line, or the section name is not writable.
    bool ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines);

private:
    struct Span {
        size_t header;  // index of the "[section]" line
        size_t end;     // index of the next section line, or the line count
    };
    std::vector<Span> SectionSpans(std::u16string_view section) const;
    // The line holding the key inside the section spans, if any.
    std::optional<size_t> FindKeyLine(const std::vector<Span>& spans, std::u16string_view key) const;
    // Index after the last non-blank line of the span.
    size_t InsertionPoint(const Span& span) const;
    void Insert(size_t at, std::vector<std::u16string> lines);
    void EraseLines(size_t from, size_t to);

    std::vector<std::u16string> lines_;
    std::u16string newline_ = u"\r\n";
    IniEncoding encoding_;
    bool modified_ = false;
};

}  // namespace platform

/*
 * Holds an ini file as a list of UTF-16 lines and edits that list in place. FromBytes decodes and
 * splits the bytes, and ToBytes joins and encodes the lines again. No index is kept: lookups parse
 * the lines afresh, with SectionSpans finding the line ranges of a section and FindKeyLine or a
 * loop searching inside them. Spans and line numbers go stale once Insert or EraseLines moves
 * lines, so edits of several places run from back to front.
 */
#include "platform/os/ini_document.h"

#include <algorithm>

#include "platform/os/unicode.h"

namespace platform {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    a = Trim(a);
    b = Trim(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

bool HasLineBreak(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsLineBreak); }

enum class LineKind { Blank, Comment, Section, Key };

struct ParsedLine {
    LineKind kind;
    std::u16string_view name;   // section or key name, trimmed
    std::u16string_view value;  // raw text after '=' of a key line
};

// The returned views point into line, so they must not outlive it or a change to its text.
ParsedLine ParseLine(std::u16string_view line) {
    std::u16string_view text = Trim(line);
    if (text.empty()) return {LineKind::Blank, {}, {}};
    if (text.front() == u';') return {LineKind::Comment, {}, {}};
    if (text.front() == u'[') {
        std::u16string_view inner = text.substr(1);
        size_t close = inner.rfind(u']');
        if (close != std::u16string_view::npos) inner = inner.substr(0, close);
        return {LineKind::Section, Trim(inner), {}};
    }
    // The first = splits the line: a=b=c is key a with value b=c.
    size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos) return {LineKind::Key, text, {}};
    return {LineKind::Key, Trim(text.substr(0, equals)), text.substr(equals + 1)};
}

std::u16string CleanValue(std::u16string_view raw) {
    std::u16string_view value = Trim(raw);
    // One pair of quotes goes, and blanks inside it stay. The size test keeps a lone quote from
    // being taken as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::u16string(value);
}

bool WritableSectionName(std::u16string_view section) {
    return !HasLineBreak(section) && section.find(u']') == std::u16string_view::npos;
}

bool WritableKeyName(std::u16string_view key) {
    if (HasLineBreak(key) || key.find(u'=') != std::u16string_view::npos) return false;
    // ParseLine trims before it looks at the first character, so the test does too: a blank
    // followed by ; would read back as a comment. An empty key passes, since =x reads as a key
    // with an empty name.
    std::u16string_view trimmed = Trim(key);
    return trimmed.empty() || (trimmed.front() != u'[' && trimmed.front() != u';');
}

// The first line break decides for the whole file, as ToBytes ends each line with it; mixed line
// ends become uniform on writing.
std::u16string DetectNewline(std::u16string_view text) {
    size_t at = text.find_first_of(u"\r\n");
    if (at == std::u16string_view::npos) return u"\r\n";
    if (text[at] == u'\r') return at + 1 < text.size() && text[at + 1] == u'\n' ? u"\r\n" : u"\r";
    return u"\n";
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    // A break at the end of the text adds no empty line: a, LF, b, LF gives a and b, while a, LF,
    // LF gives a and an empty line. CR LF counts as one break, hence the step of 2.
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
}

// Appends name to names unless a name equal to it is there already.
void AddUnique(std::vector<std::u16string>& names, std::u16string_view name) {
    for (const auto& known : names) {
        if (SameName(known, name)) return;
    }
    names.emplace_back(name);
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view bytes) {
    std::u16string text;
    IniEncoding encoding = IniEncoding::Narrow;
    if (bytes.starts_with(kUtf16LeMark)) {
        encoding = IniEncoding::Utf16Le;
        text = Utf16LeBytesToText(bytes.substr(kUtf16LeMark.size()));
    } else {
        if (bytes.starts_with(kUtf8Mark)) {
            encoding = IniEncoding::Utf8Bom;
            bytes.remove_prefix(kUtf8Mark.size());
        }
        text = Utf8ToUtf16(bytes, InvalidInput::Escape).text;
    }
    IniDocument document(encoding);
    document.newline_ = DetectNewline(text);
    document.lines_ = SplitLines(text);
    return document;
}

std::string IniDocument::ToBytes() const {
    std::u16string text;
    for (const auto& line : lines_) {
        text += line;
        text += newline_;
    }
    std::string bytes;
    switch (encoding_) {
        case IniEncoding::Utf16Le:
            bytes = kUtf16LeMark;
            AppendUtf16LeBytes(bytes, text);
            break;
        case IniEncoding::Utf8Bom:
            bytes = std::string(kUtf8Mark) + Utf16ToUtf8(text, InvalidInput::Escape).text;
            break;
        case IniEncoding::Narrow:
            bytes = Utf16ToUtf8(text, InvalidInput::Escape).text;
            break;
    }
    return bytes;
}

std::vector<IniDocument::Span> IniDocument::SectionSpans(std::u16string_view section) const {
    std::vector<Span> spans;
    for (size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine line = ParseLine(lines_[i]);
        if (line.kind != LineKind::Section) continue;
        // A span starts with the line count as its end, which marks it open; the next section line
        // closes it. For the lines [a], x=1, [b], [A], asking for a gives {0, 2} and {3, 4}. Lines
        // above the first section line are in no span.
        if (!spans.empty() && spans.back().end == lines_.size()) spans.back().end = i;
        if (SameName(line.name, section)) spans.push_back({i, lines_.size()});
    }
    return spans;
}

std::optional<size_t> IniDocument::FindKeyLine(const std::vector<Span>& spans, std::u16string_view key) const {
    // Spans come in file order, so the first match in the file wins, also across repeated
    // sections.
    for (const Span& span : spans) {
        for (size_t i = span.header + 1; i < span.end; ++i) {
            ParsedLine line = ParseLine(lines_[i]);
            if (line.kind == LineKind::Key && SameName(line.name, key)) return i;
        }
    }
    return std::nullopt;
}

size_t IniDocument::InsertionPoint(const Span& span) const {
    // New keys go above the blank lines that part this section from the next: with [a], x=1, a
    // blank line and [b], end is 3 and the result 2. The bound keeps the result below the header
    // when the whole section is blank.
    size_t at = span.end;
    while (at > span.header + 1 && ParseLine(lines_[at - 1]).kind == LineKind::Blank) --at;
    return at;
}

void IniDocument::Insert(size_t at, std::vector<std::u16string> lines) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    modified_ = true;
}

void IniDocument::EraseLines(size_t from, size_t to) {
    if (from >= to) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(to));
    modified_ = true;
}

std::optional<std::u16string> IniDocument::Value(std::u16string_view section, std::u16string_view key) const {
    std::optional<size_t> at = FindKeyLine(SectionSpans(section), key);
    if (!at) return std::nullopt;
    return CleanValue(ParseLine(lines_[*at]).value);
}

std::vector<std::u16string> IniDocument::SectionNames() const {
    std::vector<std::u16string> names;
    for (const auto& text : lines_) {
        ParsedLine line = ParseLine(text);
        if (line.kind == LineKind::Section) AddUnique(names, line.name);
    }
    return names;
}

std::vector<std::u16string> IniDocument::KeyNames(std::u16string_view section) const {
    std::vector<std::u16string> names;
    for (const Span& span : SectionSpans(section)) {
        for (size_t i = span.header + 1; i < span.end; ++i) {
            ParsedLine line = ParseLine(lines_[i]);
            if (line.kind == LineKind::Key) AddUnique(names, line.name);
        }
    }
    return names;
}

bool IniDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    if (!WritableSectionName(section) || !WritableKeyName(key) || HasLineBreak(value)) return false;
    std::vector<Span> spans = SectionSpans(section);
    std::optional<size_t> at = FindKeyLine(spans, key);
    if (at) {
        // Keep the key as the file spells it; only the value changes.
        std::u16string& line = lines_[*at];
        size_t equals = line.find(u'=');
        // The text before = stays with its blanks, so Key = 1 set to 2 becomes Key =2. A line
        // without = is kept whole and gains one.
        std::u16string updated = (equals == std::u16string::npos ? line : line.substr(0, equals)) + u"=";
        updated += value;
        // Writing the same text again leaves modified_ alone.
        if (updated != line) {
            line = std::move(updated);
            modified_ = true;
        }
        return true;
    }
    std::u16string entry = std::u16string(key) + u"=" + std::u16string(value);
    if (!spans.empty()) {
        Insert(InsertionPoint(spans.front()), {std::move(entry)});
    } else {
        Insert(lines_.size(), {u"[" + std::u16string(section) + u"]", std::move(entry)});
    }
    return true;
}

void IniDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
    std::vector<Span> spans = SectionSpans(section);
    // Back to front, so that earlier indexes stay valid.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        // The decrement in the test makes i run from end - 1 down to header + 1. Going down
        // matters because each erase shifts the lines after it. Repeated keys all go, where
        // SetValue changes just the first.
        for (size_t i = span->end; i-- > span->header + 1;) {
            ParsedLine line = ParseLine(lines_[i]);
            if (line.kind == LineKind::Key && SameName(line.name, key)) EraseLines(i, i + 1);
        }
    }
}

void IniDocument::DeleteSection(std::u16string_view section) {
    std::vector<Span> spans = SectionSpans(section);
    // A span reaches to the next section line, so comments standing just above that line are
    // removed as well.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) EraseLines(span->header, span->end);
}

bool IniDocument::ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& lines) {
    if (!WritableSectionName(section)) return false;
    for (const auto& line : lines) {
        if (HasLineBreak(line) || ParseLine(line).kind == LineKind::Section) return false;
    }
    std::vector<Span> spans = SectionSpans(section);
    if (spans.empty()) {
        std::vector<std::u16string> added{u"[" + std::u16string(section) + u"]"};
        added.insert(added.end(), lines.begin(), lines.end());
        Insert(lines_.size(), std::move(added));
        return true;
    }
    // Later spans go first; they lie after the first span, so its header and end stay valid for
    // the code below.
    for (size_t i = spans.size(); i-- > 1;) EraseLines(spans[i].header, spans[i].end);
    const Span& first = spans.front();
    std::vector<std::u16string> current(lines_.begin() + static_cast<std::ptrdiff_t>(first.header + 1),
                                        lines_.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(first)));
    // current leaves out the blank lines at the end, so they stay as a gap before the next
    // section, and equal content does not mark the document as modified.
    if (current != lines) {
        // Only first.header is used after this erase, as first.end no longer fits.
        EraseLines(first.header + 1, InsertionPoint(first));
        Insert(first.header + 1, lines);
    }
    return true;
}

}  // namespace platform

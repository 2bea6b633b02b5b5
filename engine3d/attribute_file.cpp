/*
 * Turns description text into groups of typed attributes and back. Parse cuts the input into lines
 * and fields as views on the caller's bytes, then hands each value to ParseAttributeValue, which
 * picks the type from the text and copies the result into a dxAttribute. The typed setters clear
 * the attribute first, so it holds one kind of value at a time. Attributes and groups are owned
 * through unique_ptr, so the raw pointers the find methods return survive growth of the vectors
 * but not a Clear of the file. ToText writes the stored values, not the source text.
 */
#include "engine3d/attribute_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/os/file_system.h"

namespace {

// The result is a view on the same bytes, so it lasts only as long as they do.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// With trim, blanks around a field do not count: "<1, , 3>" has an empty second element.
std::vector<std::string_view> Split(std::string_view s, char separator, bool trim = false) {
    // n separators give n + 1 fields; an empty text still gives one empty field, so fields[0] can
    // be read without a test.
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = s.find(separator);
        fields.push_back(trim ? Trim(s.substr(0, at)) : s.substr(0, at));
        if (at == std::string_view::npos) return fields;
        s.remove_prefix(at + 1);
    }
}

// The standard conversions on a bounded copy: the text never runs past its field.
double ToDouble(std::string_view s) { return std::strtod(std::string(s).c_str(), nullptr); }

// Reads the leading digits and stops at the first other character: "-12ab" gives -12, and a text
// without leading digits gives 0.
int32_t ToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    uint32_t value = 0;  // wraps like the 32-bit conversion instead of overflowing
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(s[i] - '0');
    // Negating the unsigned value lets "-2147483648" come out right, where negating a signed one
    // would overflow.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// The text between the opening character at 0 and the first closing one;
// false when it is shorter than 3 bytes or the inner text is empty.
bool Enclosed(std::string_view text, char close, std::string_view* inner) {
    if (text.size() < 3) return false;
    const size_t end = text.find(close, 1);
    // Text after the closing character is dropped: "<1>x" gives "1".
    if (end == std::string_view::npos || end == 1) return false;
    *inner = text.substr(1, end - 1);
    return true;
}

std::unique_ptr<dxAttribute> ParseVector(std::unique_ptr<dxAttribute> a, std::string_view inner) {
    const auto elements = Split(inner, ',', true);
    bool any = false;
    for (auto e : elements) any = any || !e.empty();
    // A text such as "<,>" has only empty elements and yields no attribute.
    if (!any) return nullptr;
    dxAttribute::Vector4 v{};
    // Stops at the first empty element and leaves the rest 0: "<1, 2>" gives 1, 2, 0, 0 and "<1, ,
    // 3>" gives 1, 0, 0, 0.
    for (size_t i = 0; i < elements.size() && i < 4 && !elements[i].empty(); ++i) {
        v[i] = static_cast<float>(ToDouble(elements[i]));
    }
    a->SetVector(v);
    return a;
}

std::unique_ptr<dxAttribute> ParseMatrix(std::unique_ptr<dxAttribute> a, std::string_view inner) {
    const auto elements = Split(inner, ',', true);
    size_t filled = 0;
    for (auto e : elements) filled += e.empty() ? 0 : 1;
    // Sixteen filled elements imply at least sixteen positions, so the loop below stays in range.
    // Positions after the sixteenth are ignored, even when an earlier one is empty.
    if (filled < 16) return nullptr;
    dxAttribute::Matrix16 m{};
    // An empty element among the first sixteen reads as 0 (it is not converted).
    for (size_t i = 0; i < 16; ++i) m[i] = elements[i].empty() ? 0.0f : static_cast<float>(ToDouble(elements[i]));
    a->SetMatrix(m);
    return a;
}

void AppendFloat(std::string& out, float value, const char* after) {
    char buffer[400];
    // "%f" prints six decimals and a point, and the point is what makes ParseAttributeValue read
    // the number back as a float: 2 is written "2.000000".
    std::snprintf(buffer, sizeof buffer, "%f%s", static_cast<double>(value), after);
    out += buffer;
}

}  // namespace

uint32_t dxAttribute::GetSize() const {
    switch (kind_) {
        // Counts a terminating zero: "abc" has size 4.
        case Kind::String: return static_cast<uint32_t>(text_.size() + 1);
        case Kind::Float:
        case Kind::Int: return 4;
        case Kind::Vector: return 16;
        case Kind::Matrix: return 64;
        case Kind::None: break;
    }
    return 0;
}

// Name and source text stay. ParseAttributeValue stores the source text before it calls a setter,
// and the setters start here.
void dxAttribute::Clear() {
    kind_ = Kind::None;
    int_ = 0;
    float_ = 0.0f;
    text_.clear();
    vector_ = {};
    matrix_ = {};
}

// The text must not be a view on this attribute's own string, because Clear empties that before
// the copy.
void dxAttribute::SetString(std::string_view text, size_t length) {
    Clear();
    // A given length may take in zero bytes and is cut at the end of the text; length 0 stops at
    // the first zero byte.
    if (length != 0) {
        text = text.substr(0, length);
    } else {
        text = text.substr(0, text.find('\0'));
    }
    if (text.empty()) return;
    text_.assign(text);
    kind_ = Kind::String;
}

void dxAttribute::SetFloat(float value) {
    Clear();
    float_ = value;
    kind_ = Kind::Float;
}

void dxAttribute::SetInt(int32_t value) {
    Clear();
    int_ = value;
    kind_ = Kind::Int;
}

void dxAttribute::SetVector(const Vector4& value) {
    Clear();
    vector_ = value;
    kind_ = Kind::Vector;
}

void dxAttribute::SetMatrix(const Matrix16& value) {
    Clear();
    matrix_ = value;
    kind_ = Kind::Matrix;
}

// A linear search in insertion order. Both ways of adding an attribute look here first, which
// keeps keys unique within a group.
dxAttribute* dxAttributeGroup::FindAttribute(std::string_view key) const {
    for (const auto& a : attributes_) {
        if (a->GetName() == key) return a.get();
    }
    return nullptr;
}

dxAttribute* dxAttributeGroup::FindOrAddAttribute(std::string_view key) {
    if (dxAttribute* found = FindAttribute(key)) return found;
    attributes_.push_back(std::make_unique<dxAttribute>(std::string(key)));
    return attributes_.back().get();
}

bool dxAttributeGroup::Add(std::unique_ptr<dxAttribute> attribute) {
    // Null is what ParseAttributeValue returns for a malformed value, so Parse can pass its result
    // on untested.
    if (!attribute || FindAttribute(attribute->GetName())) return false;
    attributes_.push_back(std::move(attribute));
    return true;
}

std::unique_ptr<dxAttribute> ParseAttributeValue(std::string key, std::string_view value) {
    auto a = std::make_unique<dxAttribute>(std::move(key));
    a->SetSourceText(value);
    std::string_view inner;
    if (!value.empty() && value.front() == '"') {
        if (!Enclosed(value, '"', &inner)) return nullptr;
        // Enclosed never yields an empty inner text, so the length passed is never the 0 that
        // SetString treats specially.
        a->SetString(inner, inner.size());
        return a;
    }
    if (!value.empty() && value.front() == '<') {
        return Enclosed(value, '>', &inner) ? ParseVector(std::move(a), inner) : nullptr;
    }
    if (!value.empty() && value.front() == '(') {
        return Enclosed(value, ')', &inner) ? ParseMatrix(std::move(a), inner) : nullptr;
    }
    // Only a point selects a float: "1.5" is Float 1.5, "10" is Int 10 and "1e3" is Int 1. An
    // empty value becomes Int 0.
    if (value.find('.') != std::string_view::npos) {
        a->SetFloat(static_cast<float>(ToDouble(value)));
    } else {
        a->SetInt(ToInt(value));
    }
    return a;
}

dxAttributeGroup* dxAttributeFile::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->GetName() == name) return g.get();
    }
    return nullptr;
}

dxAttributeGroup* dxAttributeFile::FindOrAddGroup(std::string_view name) {
    if (dxAttributeGroup* found = FindGroup(name)) return found;
    groups_.push_back(std::make_unique<dxAttributeGroup>(std::string(name)));
    return groups_.back().get();
}

bool dxAttributeFile::Parse(const char* text, size_t size) {
    Clear();
    if (!text) return true;
    std::string_view rest(text, size);
    dxAttributeGroup* current = nullptr;
    while (!rest.empty()) {
        const size_t feed = rest.find('\n');
        std::string_view line = rest.substr(0, feed);
        // A last line without a line feed may be one byte longer.
        if (line.size() > (feed == std::string_view::npos ? kMaxLine + 1 : kMaxLine)) break;
        rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
        // The length test above has already counted this carriage return.
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The cut comes before values are looked at, so a "#" inside quotes ends the line too.
        line = line.substr(0, line.find('#'));
        if (line.empty()) continue;

        const auto fields = Split(line, '=');
        // The positions of the non-empty fields decide what the line is. "a=b" and "a=b=" fill 0
        // and 1 and are a key; "a==b" fills 0 and 2 and is skipped. Blanks count as content here.
        std::vector<size_t> counted;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].empty()) counted.push_back(i);
        }
        if (counted.size() == 1 && counted[0] == 0) {
            const std::string_view header = Trim(fields[0]);
            const size_t close = header.find(']');
            // close > 1 refuses an empty name. A line that fails this test leaves current alone,
            // so later keys still go to the previous group; a repeated name reopens its group.
            if (header.size() >= 3 && header.front() == '[' && close != std::string_view::npos && close > 1) {
                current = FindOrAddGroup(header.substr(1, close - 1));
            }
        } else if (counted.size() == 2 && counted[0] == 0 && counted[1] == 1 && current) {
            std::string key(Trim(fields[0]));
            // A key whose value was malformed was never added, so a later line can still supply
            // it.
            if (current->FindAttribute(key)) continue;  // the first occurrence wins
            current->Add(ParseAttributeValue(std::move(key), Trim(fields[1])));
        }
    }
    // Also reached after an over-long line, with everything before that line kept.
    return true;
}

bool dxAttributeFile::LoadFile(const std::string& path) {
    Clear();
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    // Parse copies names and values into strings, so bytes may go away on return.
    return Parse(bytes.data(), bytes.size());
}

std::string dxAttributeFile::ToText() const {
    std::string out;
    for (const auto& g : groups_) {
        out += "[" + g->GetName() + "]\n";
        for (const auto& a : g->Attributes()) {
            const std::string& key = a->GetName();
            switch (a->GetKind()) {
                case dxAttribute::Kind::String: out += key + " = \"" + a->GetString() + "\"\n"; break;
                case dxAttribute::Kind::Float:
                    out += key + " = ";
                    AppendFloat(out, a->GetFloat(), "\n");
                    break;
                case dxAttribute::Kind::Int: out += key + " = " + std::to_string(a->GetInt()) + "\n"; break;
                case dxAttribute::Kind::Vector:
                    out += key + " = <";
                    for (size_t i = 0; i < 4; ++i) AppendFloat(out, a->GetVector()[i], i < 3 ? ", " : ">\n");
                    break;
                case dxAttribute::Kind::Matrix:
                    out += key + " = (";
                    for (size_t i = 0; i < 16; ++i) AppendFloat(out, a->GetMatrix()[i], i < 15 ? ", " : ")\n");
                    break;
                // An attribute without a value leaves no line in the text.
                case dxAttribute::Kind::None: break;
            }
        }
        out += "\n";
    }
    return out;
}

bool dxAttributeFile::Write(const std::string& path) const { return platform::WriteFileAtomically(path, ToText()); }

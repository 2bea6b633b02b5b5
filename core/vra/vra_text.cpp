/*
 * Converts resource documents between their text form and a tree of vntVRANode objects.
 * ReadVraText pulls tokens from a TextTokenizer over the caller's text, keeps a stack of open
 * nodes and hands each "(" to ParseVraTextValue, which sizes a value first and then fills it
 * through ValueParser. In the other direction FormatVraText walks a tree with TextWriter, and
 * DumpVraText puts that text in a file. Both directions share the keyword table, and the writer's
 * quoting, number forms and omissions follow what the reader accepts, so a change to one side
 * needs a matching change to the other.
 */
#include "core/vra/vra_text.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/memory/byte_buffer.h"
#include "core/memory/file_io.h"
#include "core/memory/str_funcs.h"
#include "core/vra/text_tokenizer.h"
#include "core/vra/vra.h"

namespace vanta {

namespace {

struct TypeKeyword {
    const char* keyword;
    int32_t type;
};

// Tested in this order, each over its own length: "vector4i" before "vector4".
constexpr TypeKeyword kKeywords[] = {
    {"int8", kVraInt8},       {"int16", kVraInt16},     {"int32", kVraInt32},   {"float", kVraFloat},
    {"vector2", kVraVector2}, {"vector3", kVraVector3}, {"vector4i", kVraVector4i},
    {"vector4", kVraVector4}, {"quat", kVraQuat},       {"matrix", kVraMatrix}, {"string", kVraString},
};

// Tokens per element of each type code.
constexpr uint32_t kTokensPerElement[] = {1, 1, 1, 1, 2, 3, 4, 4, 4, 16, 1};

// Reads the tokens of one value.
class ValueParser {
public:
    // Keeps references only, so the tokenizer and the source must outlive the parser.
    ValueParser(TextTokenizer& tokenizer, vntBuffer& source) : tokenizer_(tokenizer), source_(source) {}

    // The next token when it is of one of the two kinds.
    bool Expect(int32_t kind, int32_t other = -2) {
        // token_ and kind_ are replaced even when the kind does not match, so a failed Expect
        // cannot be followed by a second try for another kind.
        int32_t got = kTokenEnd;
        if (!tokenizer_.NextToken(got, token_, sizeof(token_), source_)) return false;
        kind_ = got;
        return got == kind || got == other;
    }

    bool Int(int32_t& out) {
        if (!Expect(kTokenNumber, kTokenHex)) return false;
        // Hexadecimal text is cast, not clamped: FFFFFFFF becomes -1, while decimal 4294967295
        // stops at 2147483647 in Decimal.
        out = kind_ == kTokenHex ? static_cast<int32_t>(ParseHex(token_)) : Decimal();
        return true;
    }

    bool Float(float& out) {
        // Both number kinds are taken, so "3" is as good as "3.0" for a float element.
        if (!Expect(kTokenNumber, kTokenReal)) return false;
        out = static_cast<float>(std::strtod(token_, nullptr));
        return true;
    }

    bool Floats(float* out, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            if (!Float(out[i])) return false;
        return true;
    }

    // Reads one element and appends it only after all its components have parsed, so a failure in
    // the middle of a vector leaves the value's count as it was. The appends also fail once the
    // value holds as many elements as SetType was given.
    bool Element(vntVRAValue& value) {
        int32_t i = 0;
        switch (value.Type()) {
            // Clamping happens at 32 bits only; the cast then keeps the low byte, so 300 is stored
            // as 44. The int16 case narrows the same way.
            case kVraInt8: return Int(i) && value.AppendInt8(static_cast<int8_t>(i));
            case kVraInt16: return Int(i) && value.AppendInt16(static_cast<int16_t>(i));
            case kVraInt32: return Int(i) && value.AppendInt32(i);
            case kVraFloat: {
                float f = 0;
                return Float(f) && value.AppendFloat(f);
            }
            case kVraVector2: {
                vntFloat2 v{};
                return Floats(v.v, 2) && value.AppendVector2(v);
            }
            case kVraVector3: {
                vntFloat3 v{};
                return Floats(v.v, 3) && value.AppendVector3(v);
            }
            case kVraVector4:
            // Quaternions and four-float vectors read alike, but each needs its own append,
            // because an append of another type than the value's is refused.
            case kVraQuat: {
                vntFloat4 v{};
                if (!Floats(v.v, 4)) return false;
                return value.Type() == kVraQuat ? value.AppendQuat(v) : value.AppendVector4(v);
            }
            case kVraMatrix: {
                vntFloat4x4 m{};
                return Floats(m.m, 16) && value.AppendMatrix(m);
            }
            case kVraVector4i: {
                vntInt4 v{};
                for (int32_t& e : v.v) {
                    // Hexadecimal components are refused here, unlike in the single-integer types,
                    // which go through Int.
                    if (!Expect(kTokenNumber)) return false;
                    e = Decimal();
                }
                return value.AppendVector4i(v);
            }
            case kVraString: return Expect(kTokenWord) && value.AppendString(token_);
            default: return false;
        }
    }

    // The count of "[count]": at least 1 and within 32 bits.
    bool Count(uint32_t& out) {
        if (!Expect(kTokenOpenBracket) || !Expect(kTokenNumber, kTokenHex)) return false;
        // Decimal counts are read in 64 bits so that 4294967296 is seen as too large instead of
        // wrapping to 0. Longer digit strings saturate in strtoll and fail the range test as well.
        int64_t n = kind_ == kTokenHex ? int64_t{ParseHex(token_)} : std::strtoll(token_, nullptr, 10);
        if (n < 1 || n > int64_t{UINT32_MAX}) return false;
        out = static_cast<uint32_t>(n);
        return Expect(kTokenCloseBracket);
    }

    // The text of the latest token only; the next Expect overwrites it, so a caller must copy what
    // it wants to keep.
    const char* Text() const { return token_; }

private:
    // Decimal text as the 32-bit C library reads it: out-of-range values clamp.
    int32_t Decimal() const {
        // strtoll saturates by itself at the 64-bit limits, so text of any length ends in one of
        // the two clamps: "3000000000" gives 2147483647.
        const long long n = std::strtoll(token_, nullptr, 10);
        if (n > INT32_MAX) return INT32_MAX;
        if (n < INT32_MIN) return INT32_MIN;
        return static_cast<int32_t>(n);
    }

    TextTokenizer& tokenizer_;
    vntBuffer& source_;
    char token_[kVraTextLineSize];
    int32_t kind_ = kTokenEnd;
};

// ---- dump ------------------------------------------------------------------

bool IsWordByte(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The c > 0 test keeps the terminator out of the search and, where char is signed, bytes from
    // 0x80 up too.
    return c > 0 && StrChr("!#$%&`*+'_/:;?=|~^@-.", c) != nullptr;
}

bool IsDoubleByteAt(const char* at) {
    // Testing at[0] first keeps the read of at[1] within a terminated string.
    if (at[0] == 0 || at[1] == 0) return false;
    // The first byte becomes the high half: 0x81 followed by 0x40 gives 0x8140. Going through
    // uint8_t prevents a negative char from filling the upper bits.
    const unsigned value = (unsigned{static_cast<uint8_t>(at[0])} << 8) | static_cast<uint8_t>(at[1]);
    return kStrFuncTable.isLegalDoubleByte(value) != 0;
}

// A name is written bare only when the reader takes it back as one word:
// it starts with a word character that opens no comment and holds nothing
// but word, number and dot characters and double-byte characters.
bool NeedsQuotes(const vntString& name) {
    const char* text = name.Text();
    const uint32_t length = name.TextLength();
    if (length == 0) return true;
    const char first = text[0];
    // Digits, '-', '.' and '#' matter only in first place: "a3" stays bare and "3a" is quoted.
    // "/x" stays bare too, but "//x" would open a comment. A first byte outside ASCII fails
    // IsWordByte, so a name beginning with a double-byte character is quoted.
    if ((first >= '0' && first <= '9') || first == '-' || first == '.' || first == '#' || !IsWordByte(first) ||
        (first == '/' && text[1] == '/'))
        return true;
    for (uint32_t i = 0; i < length;) {
        // The pair is tested before the single byte, so that a second byte which would fail the
        // word test on its own is not judged alone.
        if (IsDoubleByteAt(text + i)) {
            i += 2;
        } else if (IsWordByte(text[i])) {
            ++i;
        } else {
            return true;
        }
    }
    return false;
}

// Appends to a string owned by the caller. depth_ is the number of tabs that start a line, so each
// raise must be matched by a drop on the way out.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out) {}

    // Values of the implicit root stand before every node, as the reader
    // takes them into the root.
    void RootValues(const vntVRANode& root) {
        for (uint32_t i = 0; i < root.ValueCount(); ++i) Value(*root.Value(i));
    }

    // Recurses one call per tree level, writing the name on the line of the opening brace and the
    // contents one tab deeper.
    void Node(const vntVRANode& node) {
        Tabs();
        out_ += '{';
        Name(node.Name());
        out_ += '\n';
        ++depth_;
        for (uint32_t i = 0; i < node.ValueCount(); ++i) Value(*node.Value(i));
        // A child for which AsVRANode gives null is left out together with everything below it.
        for (uint32_t i = 0; i < node.ChildCount(); ++i)
            if (const vntVRANode* child = AsVRANode(node.Child(i))) Node(*child);
        --depth_;
        Tabs();
        out_ += "}\n";
    }

private:
    void Tabs() { out_.append(depth_, '\t'); }

    void Name(const vntString& name) {
        if (NeedsQuotes(name)) {
            out_ += '"';
            out_.append(name.Text(), name.TextLength());
            out_ += '"';
        } else {
            out_.append(name.Text(), name.TextLength());
        }
    }

    // The attribute counts the implicit this as argument 1, hence 2 and 3.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[512];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        // vsnprintf returns the full length even when it had to cut, so the append is capped at
        // the 511 characters that are really there. Names and strings are appended directly and do
        // not meet this limit.
        if (n > 0) out_.append(text, static_cast<size_t>(n) < sizeof(text) ? static_cast<size_t>(n) : sizeof(text) - 1);
    }

    // A value without elements would not read back: it is left out.
    void Value(const vntVRAValue& value) {
        if (value.Count() == 0 || value.Type() == kVraNone || value.Data() == nullptr) return;
        Tabs();
        out_ += '(';
        Name(value.Name());
        const uint32_t count = value.Count();
        // A matrix starts on a line of its own because Element indents each of its rows.
        Format(" %s[%u]%s", VraTypeKeyword(value.Type()), count, value.Type() == kVraMatrix ? "\n" : " ");
        ++depth_;
        for (uint32_t i = 0; i < count; ++i) {
            const bool last = i + 1 == count;
            switch (value.Type()) {
                case kVraInt8: case kVraInt16: case kVraInt32: case kVraFloat:
                    // Breaks before elements 0, 8, 16 and so on: ten integers fill one line of
                    // eight and one of two, while a single element stays on the header line.
                    if (count > 1 && i % 8 == 0) Break();
                    break;
                case kVraMatrix:
                    break;
                default:
                    if (count > 1) Break();
                    break;
            }
            Element(value, i);
            if (!last) out_ += value.Type() == kVraMatrix ? ",\n" : ", ";
        }
        --depth_;
        out_ += ")\n";
    }

    void Break() {
        out_ += '\n';
        Tabs();
    }

    // Six decimals; values the reader could not take back as a number (an
    // infinity, not a number) are written as numbers that convert to them.
    void Float(float x) {
        // 1e999 is beyond the range of a double, so strtod in the reader returns infinity and the
        // cast to float keeps it.
        if (std::isnan(x)) out_ += "-nan";
        else if (std::isinf(x)) out_ += x > 0 ? "1e999" : "-1e999";
        else Format("%f", static_cast<double>(x));
    }

    void Floats(const uint8_t* bytes, uint32_t n) {
        for (uint32_t k = 0; k < n; ++k) {
            float x;
            // Copying the bytes avoids reading a float through a byte pointer, which would depend
            // on alignment and aliasing.
            std::memcpy(&x, bytes + 4 * k, 4);
            if (k != 0) out_ += ", ";
            Float(x);
        }
    }

    void Ints(const uint8_t* bytes, uint32_t n) {
        for (uint32_t k = 0; k < n; ++k) {
            int32_t x;
            std::memcpy(&x, bytes + 4 * k, 4);
            Format(k != 0 ? ", %d" : "%d", x);
        }
    }

    void Element(const vntVRAValue& value, uint32_t i) {
        // This offset fits fixed-size elements only. Strings are packed, so string i does not
        // start at 256 * i, and the string case asks GetString instead.
        const auto* bytes = static_cast<const uint8_t*>(value.Data()) + size_t{i} * VraElementSize(value.Type());
        switch (value.Type()) {
            case kVraInt8: Format("%d", static_cast<int8_t>(bytes[0])); break;
            case kVraInt16: {
                int16_t x;
                std::memcpy(&x, bytes, 2);
                Format("%d", x);
                break;
            }
            case kVraInt32: Ints(bytes, 1); break;
            case kVraFloat: Floats(bytes, 1); break;
            case kVraVector2: Floats(bytes, 2); break;
            case kVraVector3: Floats(bytes, 3); break;
            case kVraVector4: case kVraQuat: Floats(bytes, 4); break;
            case kVraVector4i: Ints(bytes, 4); break;
            case kVraMatrix:
                // Each row is four floats, 16 bytes. The last row gets no comma here, because
                // Value writes either the separator before the next matrix or the closing
                // parenthesis.
                for (uint32_t row = 0; row < 4; ++row) {
                    Tabs();
                    Floats(bytes + 16 * row, 4);
                    if (row != 3) out_ += ",\n";
                }
                break;
            case kVraString: {
                const char* text = value.GetString(static_cast<int32_t>(i));
                out_ += '"';
                out_ += text != nullptr ? text : "";
                out_ += '"';
                break;
            }
            default: break;
        }
    }

    std::string& out_;
    uint32_t depth_ = 0;
};

}  // namespace

// The text only has to begin with a keyword, so "floats" reads as kVraFloat. Moving "vector4"
// ahead of "vector4i" would make the longer keyword unreachable.
int32_t VraTypeFromKeyword(const char* text) {
    if (text == nullptr) return kVraNone;
    for (const TypeKeyword& k : kKeywords)
        if (StrNCmp(text, k.keyword, StrLen(k.keyword)) == 0) return k.type;
    return kVraNone;
}

// Compares whole type codes, so the table order that matters to VraTypeFromKeyword has no effect
// here.
const char* VraTypeKeyword(int32_t type) {
    for (const TypeKeyword& k : kKeywords)
        if (k.type == type) return k.keyword;
    return nullptr;
}

// Expects name, type, count and elements in that order. The unique_ptr owns the value until the
// last line, so an early return frees a half-filled value and leaves the node without it, though
// the tokens stay consumed. The ")" is not checked here, and ReadVraText passes over surplus
// numbers before it as stray tokens.
bool ParseVraTextValue(TextTokenizer& tokenizer, vntBuffer& source, vntVRANode& node) {
    ValueParser parser(tokenizer, source);
    std::unique_ptr<vntVRAValue> value(new vntVRAValue());
    if (!parser.Expect(kTokenWord)) return false;
    value->SetName(parser.Text());
    if (!parser.Expect(kTokenWord)) return false;
    const int32_t type = VraTypeFromKeyword(parser.Text());
    uint32_t count = 0;
    if (type == kVraNone || !parser.Count(count)) return false;
    // Every element token takes a byte of the text at least: a count the rest
    // of the text cannot hold fails here, before its storage is reserved.
    const uint64_t tokens = uint64_t{count} * kTokensPerElement[type];
    // For example, matrix[1000] needs 16000 tokens, so fewer than 16000 bytes left in the source
    // and the tokenizer together reject it. The product is taken in 64 bits, where even the
    // largest count times 16 fits.
    if (tokens > uint64_t{source.Remaining()} + tokenizer.PendingBytes()) return false;
    if (!value->SetType(type, count)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!parser.Element(*value)) return false;
    return node.AppendValue(value.release());
}

// The old tree is given up before parsing starts and SetRoot runs only at the end of the text, so
// a read that fails part way installs nothing.
bool vntVRA::ReadVraText(const char* text, uint32_t size) {
    ReleaseRoot();
    // Null text is let through only with size 0.
    if (text == nullptr && size != 0) return false;
    TextTokenizer tokenizer;
    if (!tokenizer.Init(kVraTextLineBuffer)) return false;
    vntBuffer source;
    source.Attach(const_cast<char*>(text), size);  // read only
    vntTHandle<vntVRANode> root(new vntVRANode());
    vntTArray<vntVRANode*> open;  // the nodes to return to at each "}"
    // Top-level values and nodes go into this unnamed root. For "{a {b} }" current moves from the
    // root to a, to b, back to a and back to the root.
    vntVRANode* current = root.Get();
    char token[kVraTextLineSize];
    for (;;) {
        int32_t kind = kTokenEnd;
        if (!tokenizer.NextToken(kind, token, sizeof(token), source)) return false;
        switch (kind) {
            case kTokenEnd:
                // Text left over means a line did not fit the line buffer:
                // the document is not read whole.
                if (source.Remaining() != 0) return false;
                SetRoot(root.Get());  // nodes still open are kept as read
                return true;
            case kTokenOpenBrace: {
                // The depth test comes before the push, so no more than kVraMaxDepth nodes are
                // open at once.
                if (open.Count() >= kVraMaxDepth || !open.Append(current)) return false;
                vntTHandle<vntVRANode> child(new vntVRANode());
                if (!current->AddChild(child.Get())) return false;
                // The handle ends with this case, so from then on current relies on the parent's
                // hold on the child.
                current = child.Get();
                // The name must follow the brace directly; a value or another brace in its place
                // fails the read.
                if (!tokenizer.NextToken(kind, token, sizeof(token), source) || kind != kTokenWord) return false;
                current->SetName(token);
                break;
            }
            case kTokenCloseBrace:
                // A surplus "}" is an error, whereas a missing one is tolerated at the end of the
                // text.
                if (open.Count() == 0) return false;
                current = open[open.Count() - 1];
                open.Erase(open.Count() - 1, 1);
                break;
            case kTokenOpenParen:
                if (!ParseVraTextValue(tokenizer, source, *current)) return false;
                break;
            default:  // stray tokens between constructs
                break;
        }
    }
}

// The root gets no braces or name of its own: its values and children stand at the top level,
// where the reader puts them back into its implicit root. out is cleared first, so a null root
// leaves it empty.
bool FormatVraText(const vntNode* root, std::string& out) {
    out.clear();
    if (root == nullptr) return false;
    TextWriter writer(out);
    if (const vntVRANode* vra = AsVRANode(root)) writer.RootValues(*vra);
    for (uint32_t i = 0; i < root->ChildCount(); ++i)
        if (const vntVRANode* child = AsVRANode(root->Child(i))) writer.Node(*child);
    return true;
}

// The text is complete in memory before the file is opened, so a null path or a missing root
// touches no file.
bool vntVRA::DumpVraText(const char* path) const {
    std::string text;
    if (path == nullptr || !FormatVraText(Root(), text)) return false;
    return fileio::WriteAll(fileio::Open(path, "w"), text.data(), text.size());
}

}  // namespace vanta

/*
 * Reads a vertex layout from text and gives either declaration words or an FVF code. Each of the
 * two whole-text parsers refuses text that is too long, trims it, cuts it at its separator and
 * hands the pieces to a token parser or a flag lookup. The first piece that fails ends the parse,
 * and the caller's output is written just before a true return. No state is kept between calls.
 */
#include "engine3d/vertex_declaration_text.h"

#include "platform/gfx/d3d_constants.h"

using platform::gfx::D3DVSDT_D3DCOLOR;
using platform::gfx::D3DVSDT_FLOAT1;
using platform::gfx::D3DVSDT_FLOAT2;
using platform::gfx::D3DVSDT_FLOAT3;
using platform::gfx::D3DVSDT_FLOAT4;
using platform::gfx::D3DVSDT_UBYTE4;
using platform::gfx::D3DVSD_END;
using platform::gfx::D3DVSD_REG;
using platform::gfx::D3DVSD_STREAM;

namespace {

// The two length limits are exclusive, so 127 characters pass and 128 do not; the token and digit
// limits are inclusive.
constexpr size_t kMaxText = 128;
constexpr size_t kMaxOperand = 32;
constexpr size_t kMaxTokens = 20;
constexpr size_t kMaxDigits = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimDeclaration(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// An optional sign and decimal digits; 0 when there are none.
int32_t ToInteger(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t value = 0;
    // Stops at the first other character, so "3x" gives 3. Capping after each digit keeps a long
    // number from overflowing the 64-bit value.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces point into the caller's text.
std::vector<std::string_view> SplitDeclaration(std::string_view s, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == separator) {
            pieces.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// The non-empty parts of a text cut at spaces.
std::vector<std::string_view> DeclarationWords(std::string_view s) {
    std::vector<std::string_view> words;
    for (std::string_view piece : SplitDeclaration(s, ' ')) {
        if (!piece.empty()) words.push_back(piece);
    }
    return words;
}

// The keyword and operand of a token of exactly two parts.
bool KeywordAndOperand(std::string_view text, std::string_view* operand) {
    // Words are cut at spaces only, so "float v0[3]" has two parts while "float v0 [3]" has three
    // and fails.
    const std::vector<std::string_view> parts = DeclarationWords(text);
    if (parts.size() != 2) return false;
    *operand = parts[1];
    return true;
}

uint32_t Reg(int32_t reg, uint32_t type) { return D3DVSD_REG(static_cast<uint32_t>(reg), type); }

}  // namespace

bool ParseRegisterOperand(std::string_view text, int32_t* reg, int32_t* count) {
    if (text.size() >= kMaxOperand) return false;
    text = TrimDeclaration(text);
    if (text.size() < 2 || text[0] != 'v') return false;
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        *reg = ToInteger(text.substr(1));
        *count = 1;
        return true;
    }
    const size_t close = text.find(']', open);
    if (close == std::string_view::npos || text.size() < 5) return false;
    // For "v12[3]" open is 3 and close is 5, which gives "12" and "3".
    const std::string_view digits = text.substr(1, open - 1);
    const std::string_view size = text.substr(open + 1, close - open - 1);
    if (digits.size() > kMaxDigits || size.size() > kMaxDigits) return false;
    *reg = ToInteger(digits);
    *count = ToInteger(size);
    return true;
}

bool ParseDeclarationToken(std::string_view token, uint32_t* word) {
    if (token.size() >= kMaxText) return false;
    token = TrimDeclaration(token);
    std::string_view operand;
    if (!KeywordAndOperand(token, &operand)) return false;
    int32_t reg = 0, count = 0;
    // Each keyword is matched by prefix together with a minimum length for the whole token. "float
    // v0[3]" is 11 characters, so "float v7" without a count is refused even though
    // ParseRegisterOperand would accept its operand.
    if (token.size() >= 6 && token.starts_with("strm")) {
        *word = D3DVSD_STREAM(static_cast<uint32_t>(ToInteger(operand)));
        return true;
    }
    if (token.size() >= 11 && token.starts_with("float")) {
        static constexpr uint32_t kFloats[] = {D3DVSDT_FLOAT1, D3DVSDT_FLOAT2, D3DVSDT_FLOAT3, D3DVSDT_FLOAT4};
        // The range check also keeps the table index valid: a count of 3 picks entry 2,
        // D3DVSDT_FLOAT3.
        if (!ParseRegisterOperand(operand, &reg, &count) || count < 1 || count > 4) return false;
        *word = Reg(reg, kFloats[count - 1]);
        return true;
    }
    if (token.size() >= 8 && token.starts_with("color")) {
        if (!ParseRegisterOperand(operand, &reg, &count)) return false;
        *word = Reg(reg, D3DVSDT_D3DCOLOR);
        return true;
    }
    if (token.size() >= 9 && token.starts_with("ubyte4")) {
        if (!ParseRegisterOperand(operand, &reg, &count)) return false;
        *word = Reg(reg, D3DVSDT_UBYTE4);
        return true;
    }
    return false;
}

bool ParseStreamDeclaration(std::string_view text, std::vector<uint32_t>* words) {
    if (text.size() >= kMaxText) return false;
    text = TrimDeclaration(text);
    if (text.size() <= 4 || !text.starts_with("strm")) return false;
    std::vector<std::string_view> pieces = SplitDeclaration(text, ',');
    size_t filled = 0;
    // Counting first lets trailing commas pass: "strm 0,float v0[3],," has four pieces, two of
    // them filled, and those two come first. In "strm 0,,float v0[3]" the second piece is empty
    // and the text is refused.
    for (std::string_view piece : pieces) filled += piece.empty() ? 0 : 1;
    if (filled < 2 || filled > kMaxTokens) return false;
    for (size_t i = 0; i < filled; ++i) {
        if (pieces[i].empty()) return false;  // only trailing pieces may be empty
    }
    std::vector<uint32_t> out;
    for (size_t i = 0; i < filled; ++i) {
        uint32_t word = 0;
        if (!ParseDeclarationToken(pieces[i], &word)) return false;
        out.push_back(word);
    }
    out.push_back(D3DVSD_END());
    *words = std::move(out);
    return true;
}

bool LookupFvfFlag(std::string_view token, uint32_t* value) {
    static constexpr struct {
        std::string_view name;
        uint32_t value;
    } kFlags[] = {{"xyzrhw", 0x4},    {"xyzb4", 0xC},   {"xyzb3", 0xA},    {"xyzb2", 0x8},   {"xyz", 0x2},
                  {"ubyte4", 0x1000}, {"normal", 0x10}, {"diffuse", 0x40}, {"tex1", 0x100}, {"tex2", 0x200}};
    // The order matters because names are searched inside the token: xyz stands after the longer
    // names that contain it, otherwise "xyzb3" would give 0x2 instead of 0xA.
    for (const auto& flag : kFlags) {
        if (token.find(flag.name) != std::string_view::npos) {
            *value = flag.value;
            return true;
        }
    }
    return false;
}

bool ParseFvfText(std::string_view text, uint32_t* fvf) {
    if (text.size() >= kMaxText) return false;
    text = TrimDeclaration(text);
    if (text.size() < 4 || !text.starts_with("fvf")) return false;
    std::string_view list;
    if (!KeywordAndOperand(text, &list)) return false;
    uint32_t result = 0;
    bool any = false;
    for (std::string_view piece : SplitDeclaration(list, '|')) {
        if (piece.empty()) continue;  // an empty piece names nothing
        uint32_t value = 0;
        if (!LookupFvfFlag(piece, &value)) return false;
        // "xyz|normal|tex1" gives 0x2 | 0x10 | 0x100 = 0x112.
        result |= value;
        any = true;
    }
    if (!any) return false;
    *fvf = result;
    return true;
}

/*
 * Turns vertex and pixel shader assembly text into a ShaderProgram and checks each statement as it
 * is read. AssembleShader hands the text to an Assembler, whose Run blanks the comments and sends
 * the first non-blank line to ParseVersion and later ones to ParseInstruction. The version comes
 * first because the shader type it sets decides which opcodes, registers, modifiers and limits
 * apply. ParseInstruction looks up the mnemonic in kOpcodes, parses the operands into an
 * Instruction, checks it and appends it. The first failure leaves a message with the line number
 * and ends the run through false returns.
 */
#include "platform/gfx/shader_assembly.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace platform::gfx {
namespace {

// One row of the opcode table. sources may be at most 3, the size of Instruction::sources, and a
// row with sources also needs hasDest, since ParseInstruction reads source i from operand 1 + i.
// vertex and pixel say which shader type accepts the opcode.
struct OpcodeInfo {
    std::string_view name;
    Opcode opcode;
    bool hasDest;
    uint8_t sources;
    bool vertex;
    bool pixel;
};

// The lookup compares whole names, so exp and expp can stand in either order. Names hold no
// underscore because ParseInstruction cuts the mnemonic at the first one. def lists no sources
// since ParseDef reads its four numbers, and texkill counts its one register as the destination.
constexpr OpcodeInfo kOpcodes[] = {
    {"nop", Opcode::kNop, false, 0, true, true},
    {"mov", Opcode::kMov, true, 1, true, true},
    {"add", Opcode::kAdd, true, 2, true, true},
    {"sub", Opcode::kSub, true, 2, true, true},
    {"mad", Opcode::kMad, true, 3, true, true},
    {"mul", Opcode::kMul, true, 2, true, true},
    {"rcp", Opcode::kRcp, true, 1, true, false},
    {"rsq", Opcode::kRsq, true, 1, true, false},
    {"dp3", Opcode::kDp3, true, 2, true, true},
    {"dp4", Opcode::kDp4, true, 2, true, false},
    {"min", Opcode::kMin, true, 2, true, false},
    {"max", Opcode::kMax, true, 2, true, false},
    {"slt", Opcode::kSlt, true, 2, true, false},
    {"sge", Opcode::kSge, true, 2, true, false},
    {"exp", Opcode::kExp, true, 1, true, false},
    {"log", Opcode::kLog, true, 1, true, false},
    {"lit", Opcode::kLit, true, 1, true, false},
    {"dst", Opcode::kDst, true, 2, true, false},
    {"lrp", Opcode::kLrp, true, 3, false, true},
    {"frc", Opcode::kFrc, true, 1, true, false},
    {"expp", Opcode::kExpp, true, 1, true, false},
    {"logp", Opcode::kLogp, true, 1, true, false},
    {"m4x4", Opcode::kM4x4, true, 2, true, false},
    {"m4x3", Opcode::kM4x3, true, 2, true, false},
    {"m3x4", Opcode::kM3x4, true, 2, true, false},
    {"m3x3", Opcode::kM3x3, true, 2, true, false},
    {"m3x2", Opcode::kM3x2, true, 2, true, false},
    {"cnd", Opcode::kCnd, true, 3, false, true},
    {"def", Opcode::kDef, true, 0, true, true},
    {"texcoord", Opcode::kTexCoord, true, 0, false, true},
    {"texkill", Opcode::kTexKill, true, 0, false, true},
    {"tex", Opcode::kTex, true, 0, false, true},
    {"texbem", Opcode::kTexBem, true, 1, false, true},
    {"texbeml", Opcode::kTexBemL, true, 1, false, true},
    {"texreg2ar", Opcode::kTexReg2Ar, true, 1, false, true},
    {"texreg2gb", Opcode::kTexReg2Gb, true, 1, false, true},
    {"texm3x2pad", Opcode::kTexM3x2Pad, true, 1, false, true},
    {"texm3x2tex", Opcode::kTexM3x2Tex, true, 1, false, true},
    {"texm3x3pad", Opcode::kTexM3x3Pad, true, 1, false, true},
    {"texm3x3tex", Opcode::kTexM3x3Tex, true, 1, false, true},
    {"texm3x3spec", Opcode::kTexM3x3Spec, true, 2, false, true},
    {"texm3x3vspec", Opcode::kTexM3x3VSpec, true, 1, false, true},
};

// Relies on the order of the Opcode enum: kTexCoord is the first texture opcode, and an arithmetic
// one must not be added after it. def sits before it and so is not a texture instruction.
bool IsTextureOp(Opcode op) { return op >= Opcode::kTexCoord; }

// The cast to unsigned char matters because tolower is undefined for most negative values, which a
// plain char can hold. The result is as long as the input; ParseRegister relies on that when it
// applies offsets from the lowered copy to the original text.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns a view into the same characters, so the result is valid only as long as the text passed
// in. Text made of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The text with its comments blanked out, line breaks kept.
std::string StripComments(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == ';' || (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/')) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            out[i] = out[i + 1] = ' ';
            for (i += 2; i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/'); ++i) {
                if (out[i] != '\n') out[i] = ' ';
            }
            if (i < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

// Takes at most four digits, so the value cannot exceed 9999 or overflow. from_chars has to
// consume the whole text: "4x" is refused, and so are signs, because the unsigned form accepts
// none.
std::optional<uint32_t> ParseIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Parses one text into one program. line_ and the two instruction counters start at zero and are
// not reset, so each shader needs a new object. The program and the error string belong to the
// caller and must outlive it.
class Assembler {
public:
    Assembler(ShaderProgram& program, std::string& error) : program_(program), error_(error) {}

    bool Run(std::string_view text) {
        // The line and operand views point into this copy, so it has to stay alive for the whole
        // loop.
        const std::string clean = StripComments(text);
        std::string_view rest = clean;
        bool versionSeen = false;
        while (true) {
            // Counted before the line is looked at, so the first line is 1 and blank lines count
            // too.
            ++line_;
            const size_t end = rest.find('\n');
            const std::string_view raw = Trim(rest.substr(0, end));
            if (!raw.empty()) {
                if (!versionSeen) {
                    if (!ParseVersion(raw)) return false;
                    versionSeen = true;
                } else if (!ParseInstruction(raw)) {
                    return false;
                }
            }
            // Tested after the line has been handled, so a last line without a line break is still
            // parsed.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        if (!versionSeen) return Fail("no version");
        return true;
    }

private:
    // Returns false so that callers can report and leave in one statement. A later call replaces
    // an earlier message, as happens in ParseDef after ParseDest has failed.
    bool Fail(const std::string& what) {
        error_ = "line " + std::to_string(line_) + ": " + what;
        return false;
    }

    bool Vertex() const { return program_.type == ShaderType::kVertex; }

    // Takes the whole trimmed line, so nothing may follow the version. The length test comes
    // before the indexed characters and keeps them in range. Both separators must be the same:
    // vs.1.1 and vs_1_1 pass, vs.1_1 fails.
    bool ParseVersion(std::string_view token) {
        const std::string v = Lower(token);
        const bool vs = v.starts_with("vs");
        if ((!vs && !v.starts_with("ps")) || v.size() != 6 || (v[2] != '.' && v[2] != '_') || v[4] != v[2] ||
            v[3] != '1' || (v[5] != '0' && v[5] != '1')) {
            return Fail("expected vs.1.0, vs.1.1, ps.1.0 or ps.1.1");
        }
        program_.type = vs ? ShaderType::kVertex : ShaderType::kPixel;
        const uint32_t minor = static_cast<uint32_t>(v[5] - '0');
        program_.version = vs ? VertexShaderVersion(1, minor) : PixelShaderVersion(1, minor);
        return true;
    }

    // Needs a non-empty line because it looks at the first character at once; Run skips the blank
    // ones. An instruction joins the program only after its checks have passed.
    bool ParseInstruction(std::string_view text) {
        Instruction ins;
        ins.line = line_;
        if (text.front() == '+') {
            if (Vertex()) return Fail("co-issue in a vertex shader");
            ins.coissue = true;
            text = Trim(text.substr(1));
        }
        size_t split = 0;
        while (split < text.size() && !std::isspace(static_cast<unsigned char>(text[split]))) ++split;
        const std::string mnemonic = Lower(text.substr(0, split));
        std::vector<std::string_view> operands;
        std::string_view args = Trim(text.substr(split));
        while (!args.empty()) {
            const size_t comma = args.find(',');
            operands.push_back(Trim(args.substr(0, comma)));
            if (operands.back().empty()) return Fail("empty operand");
            if (comma == std::string_view::npos) break;
            args.remove_prefix(comma + 1);
            // Without this test the loop would simply end at a trailing comma, and "mov r0, r1,"
            // would pass with two operands.
            if (Trim(args).empty()) return Fail("empty operand");
        }

        // Declaration statements of the later assembler ("dcl_position v0")
        // name what the stream declaration already binds: checked, then skipped.
        if (mnemonic.starts_with("dcl_")) {
            if (!Vertex()) return Fail("declarations belong to vertex shaders");
            if (operands.size() != 1) return Fail("'dcl' takes one register");
            SourceOperand input;
            // ParseSource also checks the range, so v16 fails even though the operand is dropped
            // afterwards.
            if (!ParseSource(operands[0], input)) return false;
            if (input.type != RegisterType::kInput || input.modifier != SourceModifier::kNone) {
                return Fail("'dcl' declares a v register");
            }
            return true;
        }
        std::string_view base = mnemonic;
        std::string_view modifiers;
        // "mul_x2_sat" gives base "mul" and modifiers "_x2_sat", with the leading underscore kept
        // for ParseInstructionModifiers. Both are views into mnemonic, which must stay in scope
        // while they are used.
        if (const size_t underscore = base.find('_'); underscore != std::string_view::npos) {
            modifiers = base.substr(underscore);
            base = base.substr(0, underscore);
        }
        const auto* info = std::find_if(std::begin(kOpcodes), std::end(kOpcodes),
                                        [&](const OpcodeInfo& o) { return o.name == base; });
        if (info == std::end(kOpcodes)) return Fail("unknown instruction '" + mnemonic + "'");
        if (Vertex() ? !info->vertex : !info->pixel) {
            return Fail("'" + std::string(base) + "' is not an instruction of this shader type");
        }
        ins.opcode = info->opcode;
        ins.hasDest = info->hasDest;
        if (!ParseInstructionModifiers(modifiers, ins)) return false;
        // def leaves here because the later checks do not fit it: CheckOperands refuses constant
        // registers as destinations, and CheckLimits would count it as an arithmetic instruction
        // of a pixel shader.
        if (ins.opcode == Opcode::kDef) return ParseDef(operands, ins);

        // mad expects 1 + 3 = 4 operands and nop none. The exact match keeps the indexing of
        // operands below in range.
        const size_t expected = (info->hasDest ? 1u : 0u) + info->sources;
        if (operands.size() != expected) {
            return Fail("'" + std::string(base) + "' takes " + std::to_string(expected) + " operands");
        }
        if (info->hasDest && !ParseDest(operands[0], ins)) return false;
        // CheckOperands and CheckLimits loop up to sourceCount, so it has to be set before they
        // run.
        ins.sourceCount = info->sources;
        for (uint8_t i = 0; i < info->sources; ++i) {
            if (!ParseSource(operands[1 + i], ins.sources[i])) return false;
        }
        if (!CheckOperands(ins) || !CheckLimits(ins)) return false;
        program_.instructions.push_back(ins);
        return true;
    }

    // The limits the device's validator holds these versions to: a vertex
    // instruction reads one constant register at most (the same one twice
    // counts once); a pixel shader has its texture instructions first, at
    // most 4 of them, and at most 8 arithmetic ones (a co-issued pair is one).
    bool CheckLimits(const Instruction& ins) {
        if (Vertex()) {
            const SourceOperand* constant = nullptr;
            for (uint8_t i = 0; i < ins.sourceCount; ++i) {
                const SourceOperand& s = ins.sources[i];
                if (s.type != RegisterType::kConst) continue;
                // c4 read twice passes. c4 with c5 fails, and so does c4 with c[a0.x + 4], where
                // the index is equal but the relative flag differs.
                if (constant && (constant->index != s.index || constant->relative != s.relative)) {
                    return Fail("an instruction reads two constant registers");
                }
                constant = &s;
            }
            return true;
        }
        if (IsTextureOp(ins.opcode)) {
            if (arithmetic_ != 0) return Fail("a texture instruction after an arithmetic one");
            if (++texture_ > kPixelTextureLimit) return Fail("more than 4 texture instructions");
            return true;
        }
        // The test on coissue comes first so that the increment is skipped for such an
        // instruction. The ninth counted one raises the counter to 9 and fails; a nop counts like
        // the others.
        if (!ins.coissue && ++arithmetic_ > kPixelArithmeticLimit) return Fail("more than 8 arithmetic instructions");
        return true;
    }

    static constexpr uint32_t kPixelTextureLimit = 4;
    static constexpr uint32_t kPixelArithmeticLimit = 8;

    // Takes one modifier per pass: "_x2_sat" gives "_x2", then "_sat". The search starts at
    // position 1 to step over the leading underscore. The tests on shift allow a single scale, so
    // "_x2_x4" ends in the unknown-modifier error, while a repeated _sat changes nothing.
    bool ParseInstructionModifiers(std::string_view modifiers, Instruction& ins) {
        while (!modifiers.empty()) {
            const size_t next = modifiers.find('_', 1);
            const std::string_view mod = modifiers.substr(0, next);
            if (Vertex()) return Fail("instruction modifier in a vertex shader");
            if (mod == "_sat") {
                ins.saturate = true;
            } else if (mod == "_x2" && ins.shift == 0) {
                ins.shift = 1;
            } else if (mod == "_x4" && ins.shift == 0) {
                ins.shift = 2;
            } else if (mod == "_d2" && ins.shift == 0) {
                ins.shift = -1;
            } else {
                return Fail("unknown instruction modifier '" + std::string(mod) + "'");
            }
            if (next == std::string_view::npos) break;
            modifiers.remove_prefix(next);
        }
        // Reads ins.opcode, so the caller has to set it before this call.
        if ((ins.saturate || ins.shift != 0) && IsTextureOp(ins.opcode)) {
            return Fail("texture instructions take no modifier");
        }
        return true;
    }

    bool ParseDef(const std::vector<std::string_view>& operands, Instruction& ins) {
        if (operands.size() != 5) return Fail("'def' takes a constant and four numbers");
        // ParseDest leaves the mask at 0xF when there is no suffix, so "c10" passes and "c10.x"
        // does not. A failure inside ParseDest, such as an index out of range, also ends in this
        // message.
        if (!ParseDest(operands[0], ins) || ins.dest.type != RegisterType::kConst || ins.dest.writeMask != 0xF) {
            return Fail("'def' defines a whole constant register");
        }
        for (int i = 0; i < 4; ++i) {
            std::string_view number = operands[1 + i];
            // from_chars takes neither a trailing f nor a leading plus, so "+0.5f" is cut down to
            // "0.5" first. A leading minus is left for it to read.
            if (!number.empty() && (number.back() == 'f' || number.back() == 'F')) number.remove_suffix(1);
            if (!number.empty() && number.front() == '+') number.remove_prefix(1);
            float value = 0.0f;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
            // The whole operand has to be consumed, so "1.5x" fails. An operand of just "f" is
            // empty by now and fails too.
            if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
                return Fail("bad number '" + std::string(operands[1 + i]) + "'");
            }
            ins.values[i] = value;
        }
        program_.instructions.push_back(ins);
        return true;
    }

    // Splits "name[.suffix]" and reads the register; relative addressing
    // c[a0.x + n] is read here as well.
    bool ParseRegister(std::string_view text, RegisterType& type, uint32_t& index, bool& relative,
                       std::string_view& suffix) {
        relative = false;
        // Matching uses the lowered copy, but suffix is cut from text: lower is destroyed on
        // return, and a view into it would dangle. The caller in turn has to keep text alive while
        // it uses suffix.
        const std::string lower = Lower(text);
        std::string_view t = lower;
        if (t.starts_with("c[")) {
            const size_t close = t.find(']');
            if (close == std::string_view::npos) return Fail("missing ']'");
            std::string inner;
            // Blanks inside the brackets are dropped, so "a0.x + 48" becomes "a0.x+48", and
            // ParseIndex gets "48" once the prefix and the plus are gone. c[a0.x] means index 0,
            // and c[12] is read like c12.
            for (char c : t.substr(2, close - 2)) {
                if (!std::isspace(static_cast<unsigned char>(c))) inner += c;
            }
            suffix = text.substr(close + 1);
            type = RegisterType::kConst;
            std::string_view in = inner;
            if (in.starts_with("a0.x")) {
                if (!Vertex()) return Fail("relative addressing in a pixel shader");
                relative = true;
                in.remove_prefix(4);
                if (in.empty()) {
                    index = 0;
                    return true;
                }
                if (in.front() != '+') return Fail("bad relative address");
                in.remove_prefix(1);
            }
            const auto value = ParseIndex(in);
            if (!value) return Fail("bad constant index");
            index = *value;
            return true;
        }
        const size_t dot = t.find('.');
        const std::string_view name = t.substr(0, dot);
        suffix = dot == std::string_view::npos ? std::string_view{} : text.substr(dot);
        struct Prefix {
            std::string_view text;
            RegisterType type;
            bool numbered;
        };
        // No entry is the beginning of another, so the first match decides, and a bad number after
        // it can go straight to the common error. Names without a number must match whole: "a0"
        // passes, "a01" does not.
        static constexpr Prefix kPrefixes[] = {
            {"opos", RegisterType::kPosition, false}, {"ofog", RegisterType::kFog, false},
            {"opts", RegisterType::kPointSize, false}, {"od", RegisterType::kColorOut, true},
            {"ot", RegisterType::kTexCoordOut, true}, {"a0", RegisterType::kAddress, false},
            {"r", RegisterType::kTemp, true},          {"v", RegisterType::kInput, true},
            {"c", RegisterType::kConst, true},         {"t", RegisterType::kTexture, true},
        };
        for (const Prefix& p : kPrefixes) {
            if (!name.starts_with(p.text)) continue;
            type = p.type;
            if (!p.numbered) {
                if (name.size() != p.text.size()) break;
                index = 0;
                return true;
            }
            const auto value = ParseIndex(name.substr(p.text.size()));
            if (!value) break;
            index = *value;
            return true;
        }
        return Fail("unknown register '" + std::string(text) + "'");
    }

    // A count of 0 means the register does not exist in this shader type. CheckRange then refuses
    // each index, which is how oPos fails in a pixel shader and t0 in a vertex shader.
    uint32_t RegisterCount(RegisterType type) const {
        switch (type) {
            case RegisterType::kTemp: return Vertex() ? 12 : 2;
            case RegisterType::kInput: return Vertex() ? 16 : 2;
            case RegisterType::kConst: return Vertex() ? kVertexShaderConstantCount : kPixelShaderConstantCount;
            case RegisterType::kTexture: return Vertex() ? 0 : 4;
            case RegisterType::kColorOut: return Vertex() ? 2 : 0;
            case RegisterType::kTexCoordOut: return Vertex() ? 8 : 0;
            case RegisterType::kAddress:
            case RegisterType::kPosition:
            case RegisterType::kFog:
            case RegisterType::kPointSize: return Vertex() ? 1 : 0;
        }
        return 0;
    }

    // Both cases apply the same bound and differ only in the message. With relative addressing
    // just the fixed part can be checked, since a0.x gets its value when the shader runs.
    bool CheckRange(RegisterType type, uint32_t index, bool relative) {
        if (relative) return index < RegisterCount(type) ? true : Fail("constant index out of range");
        return index < RegisterCount(type) ? true : Fail("register out of range");
    }

    // Gives both spellings the same position, so .xyzw and .rgba are equal. Expects lower case,
    // which the callers ensure with Lower.
    static std::optional<int> Component(char c) {
        switch (c) {
            case 'x': case 'r': return 0;
            case 'y': case 'g': return 1;
            case 'z': case 'b': return 2;
            case 'w': case 'a': return 3;
            default: return std::nullopt;
        }
    }

    bool ParseDest(std::string_view text, Instruction& ins) {
        std::string_view suffix;
        bool relative = false;
        DestOperand& d = ins.dest;
        if (!ParseRegister(text, d.type, d.index, relative, suffix)) return false;
        if (relative) return Fail("relative addressing in a destination");
        if (!CheckRange(d.type, d.index, false)) return false;
        d.writeMask = 0xF;
        if (!suffix.empty()) {
            if (suffix.size() < 2 || suffix.size() > 5 || suffix.front() != '.') return Fail("bad write mask");
            d.writeMask = 0;
            int last = -1;
            for (char c : Lower(suffix.substr(1))) {
                const auto component = Component(c);
                // Letters must rise in the order x, y, z, w without repeats: .xz sets bits 0 and 2
                // and gives 5, while .zx and .xx fail.
                if (!component || *component <= last) return Fail("bad write mask '" + std::string(suffix) + "'");
                last = *component;
                d.writeMask = static_cast<uint8_t>(d.writeMask | 1u << *component);
            }
        }
        return true;
    }

    // Works from the outside in: sign or complement, then the underscore modifier, the register
    // and the swizzle. s must arrive with its default values, because an operand without a swizzle
    // or modifier leaves those fields untouched.
    bool ParseSource(std::string_view text, SourceOperand& s) {
        bool negate = false;
        if (text.starts_with("-")) {
            negate = true;
            text = Trim(text.substr(1));
        } else if (text.starts_with("1-")) {
            if (Vertex()) return Fail("complement in a vertex shader");
            s.modifier = SourceModifier::kComplement;
            text = Trim(text.substr(2));
        }
        std::string_view modifier;
        // A source modifier (_bias, _bx2) sits between the register and its swizzle.
        const size_t underscore = text.find('_');
        // "r2_bx2.a" is taken apart into the modifier "_bx2" and the text "r2.a", which
        // ParseRegister can read. suffix later points into this string, so it has to live until
        // the end of the method.
        std::string registerText(text);
        if (underscore != std::string_view::npos) {
            const size_t dot = text.find('.', underscore);
            modifier = text.substr(underscore, dot == std::string_view::npos ? std::string_view::npos : dot - underscore);
            registerText = std::string(text.substr(0, underscore)) +
                           std::string(dot == std::string_view::npos ? std::string_view{} : text.substr(dot));
        }
        std::string_view suffix;
        if (!ParseRegister(registerText, s.type, s.index, s.relative, suffix)) return false;
        if (!CheckRange(s.type, s.index, s.relative)) return false;
        if (!modifier.empty()) {
            if (Vertex()) return Fail("source modifier in a vertex shader");
            const std::string mod = Lower(modifier);
            if (s.modifier == SourceModifier::kComplement) return Fail("complement with another modifier");
            // An operand holds a single modifier, so a leading minus is folded into the combined
            // value here instead of being stored beside it.
            if (mod == "_bias") {
                s.modifier = negate ? SourceModifier::kBiasNegate : SourceModifier::kBias;
            } else if (mod == "_bx2") {
                s.modifier = negate ? SourceModifier::kSignedScaleNegate : SourceModifier::kSignedScale;
            } else {
                return Fail("unknown source modifier '" + mod + "'");
            }
        } else if (negate) {
            s.modifier = SourceModifier::kNegate;
        }
        if (!suffix.empty()) {
            const std::string swizzle = Lower(suffix.substr(1));
            if (suffix.front() != '.' || swizzle.empty() || swizzle.size() > 4) return Fail("bad swizzle");
            for (size_t i = 0; i < 4; ++i) {
                // A short swizzle repeats its last letter: .a gives 3, 3, 3, 3 and .xy gives 0, 1,
                // 1, 1.
                const auto component = Component(swizzle[std::min(i, swizzle.size() - 1)]);
                if (!component) return Fail("bad swizzle '" + std::string(suffix) + "'");
                s.swizzle[i] = static_cast<uint8_t>(*component);
            }
            if (!Vertex()) {
                // Pixel shaders of these versions only replicate alpha or blue.
                const bool replicate = swizzle.size() == 1 && (s.swizzle[0] == 3 || s.swizzle[0] == 2);
                // .rgba passes as the identity, but .rgb expands to 0, 1, 2, 2 and is refused.
                const bool identity = s.swizzle == std::array<uint8_t, 4>{0, 1, 2, 3};
                if (!replicate && !identity) return Fail("pixel shader swizzle must be .a or .b");
            }
        }
        return true;
    }

    // Judges the kinds of register, which ParseSource and ParseDest leave open: they would accept
    // oPos as a source, for example. The ranges have been checked by then.
    bool CheckOperands(const Instruction& ins) {
        const RegisterType dest = ins.dest.type;
        for (uint8_t i = 0; i < ins.sourceCount; ++i) {
            const RegisterType src = ins.sources[i].type;
            const bool readable = src == RegisterType::kTemp || src == RegisterType::kInput ||
                                  src == RegisterType::kConst || src == RegisterType::kTexture;
            if (!readable) return Fail("a source must be an r, v, c or t register");
            if (IsTextureOp(ins.opcode) && src != RegisterType::kTexture) {
                return Fail("texture instructions read t registers");
            }
        }
        // nop stops here, since its dest still holds default values that mean nothing.
        if (!ins.hasDest) return true;
        // Texture instructions return at this point, so the write mask rules below do not apply to
        // them.
        if (IsTextureOp(ins.opcode)) {
            return dest == RegisterType::kTexture ? true : Fail("texture instructions write t registers");
        }
        if (dest == RegisterType::kInput || dest == RegisterType::kConst) {
            return Fail("a destination cannot be a v or c register");
        }
        if (dest == RegisterType::kAddress) {
            // A mask of 1 is .x alone, so "mov a0, c0" fails with its default mask of 0xF.
            if (ins.opcode != Opcode::kMov || ins.dest.writeMask != 1) return Fail("a0 is written by mov a0.x only");
        }
        // 0x7 is .rgb and 0x8 is .a. A co-issued instruction needs this narrower test because the
        // general one below also lets 0xF through.
        if (!Vertex() && ins.coissue && ins.dest.writeMask != 0x8 && ins.dest.writeMask != 0x7) {
            return Fail("co-issued instructions write .rgb or .a");
        }
        if (!Vertex() && ins.dest.writeMask != 0xF && ins.dest.writeMask != 0x7 && ins.dest.writeMask != 0x8) {
            return Fail("pixel shader write mask must be .rgba, .rgb or .a");
        }
        return true;
    }

    ShaderProgram& program_;
    std::string& error_;
    uint32_t line_ = 0;
    uint32_t texture_ = 0;     // pixel shader texture instructions so far
    uint32_t arithmetic_ = 0;  // pixel shader arithmetic instructions so far
};

}  // namespace

// Parses into a local program and moves it out only on success, so a failed call leaves *program
// as it was. A null program is refused before parsing and without touching error. error may be
// null when the message is not wanted.
HResult AssembleShader(std::string_view text, ShaderProgram* program, std::string* error) {
    if (!program) return D3DERR_INVALIDCALL;
    ShaderProgram parsed;
    std::string message;
    if (!Assembler(parsed, message).Run(text)) {
        if (error) *error = message;
        return D3DERR_INVALIDCALL;
    }
    *program = std::move(parsed);
    if (error) error->clear();
    return D3D_OK;
}

}  // namespace platform::gfx

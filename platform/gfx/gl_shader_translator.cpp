/*
 * Builds GLSL source text from a parsed shader program. The two Translate functions write the
 * declarations and the initialised registers, let a Translator append the body, and close by
 * copying the output registers to the interface of the next stage. Inside Translator, Body walks
 * the instructions in order: Value turns an arithmetic one into an expression made of Source and
 * Register pieces, Write assigns that expression, and Texture writes whole statements by itself.
 * Only text is produced, so a register that was never declared shows up when the GLSL is compiled,
 * not here.
 */
#include "platform/gfx/gl_shader_translator.h"

#include <map>
#include <sstream>

namespace platform::gfx {
namespace {

const char kComponents[] = "xyzw";

std::string Mask(uint8_t writeMask) {
    std::string m;
    for (int i = 0; i < 4; ++i) {
        if (writeMask & (1 << i)) m += kComponents[i];
    }
    return m;
}

// Keeps a reference to the program, which must therefore outlive the translator; both callers use
// it as a temporary within one statement.
class Translator {
public:
    explicit Translator(const ShaderProgram& program) : program_(program) {
        // Constants set by def are gathered before any text is written, so Register can inline
        // them wherever they are read. A second def of the same register replaces the first.
        for (const Instruction& ins : program.instructions) {
            if (ins.opcode == Opcode::kDef) defined_[ins.dest.index] = ins.values;
        }
    }

    bool Vertex() const { return program_.type == ShaderType::kVertex; }

    // A register as a vec4 expression, before swizzle and modifiers.
    std::string Register(RegisterType type, uint32_t index, bool relative) const {
        const std::string i = std::to_string(index);
        switch (type) {
            case RegisterType::kTemp: return "r" + i;
            case RegisterType::kInput: return Vertex() ? "v" + i : (index == 0 ? "vDiffuse" : "vSpecular");
            case RegisterType::kConst: {
                // The clamp keeps a computed index inside the 96-element array: with a0 = 100 and
                // offset 4 the shader reads element 95. The offset cannot be resolved here because
                // a0 is known only when the shader runs.
                if (relative) return "uVsConst[clamp(a0 + " + i + ", 0, 95)]";
                if (auto it = defined_.find(index); it != defined_.end()) {
                    // Nine significant digits are enough for a 32-bit float to survive the trip
                    // through text unchanged.
                    std::ostringstream v;
                    v.precision(9);
                    v << "vec4(" << it->second[0] << ", " << it->second[1] << ", " << it->second[2] << ", "
                      << it->second[3] << ")";
                    return Vertex() ? v.str() : "clamp(" + v.str() + ", -1.0, 1.0)";
                }
                // Pixel shader constants of these versions hold -1..1.
                return Vertex() ? "uVsConst[" + i + "]" : "clamp(uPsConst[" + i + "], -1.0, 1.0)";
            }
            case RegisterType::kAddress: return "vec4(float(a0))";
            case RegisterType::kTexture: return "t" + i;
            case RegisterType::kPosition: return "oPos";
            case RegisterType::kFog: return "oFog";
            case RegisterType::kPointSize: return "oPts";
            case RegisterType::kColorOut: return "oD" + i;
            case RegisterType::kTexCoordOut: return "oT" + i;
        }
        return "vec4(0.0)";
    }

    // The swizzle is applied first and the modifier around it, so r1 with swizzle wwww and kBias
    // becomes (r1.wwww - 0.5). Modified operands carry their own parentheses, which lets Value
    // join them with operators and append component names without changing what binds to what.
    std::string Source(const SourceOperand& s) const {
        std::string v = Register(s.type, s.index, s.relative);
        if (s.swizzle != std::array<uint8_t, 4>{0, 1, 2, 3}) {
            v += '.';
            for (uint8_t c : s.swizzle) v += kComponents[c];
        }
        switch (s.modifier) {
            case SourceModifier::kNone: return v;
            case SourceModifier::kNegate: return "(-" + v + ")";
            case SourceModifier::kBias: return "(" + v + " - 0.5)";
            case SourceModifier::kBiasNegate: return "(0.5 - " + v + ")";
            case SourceModifier::kSignedScale: return "(2.0 * " + v + " - 1.0)";
            case SourceModifier::kSignedScaleNegate: return "(1.0 - 2.0 * " + v + ")";
            case SourceModifier::kComplement: return "(1.0 - " + v + ")";
        }
        return v;
    }

    // The scalar a scalar instruction reads: the last swizzled component.
    std::string Scalar(const SourceOperand& s) const { return Source(s) + ".w"; }

    // A matrix instruction: rows dot products of src0 with constants from src1 on.
    std::string MatrixProduct(const Instruction& ins, int rows, bool four) const {
        std::string v = "vec4(";
        for (int row = 0; row < 4; ++row) {
            if (row > 0) v += ", ";
            // Rows beyond the matrix are filled with zero to keep the expression a full vec4; a
            // three-row product ends in 0.0.
            if (row >= rows) {
                v += "0.0";
                continue;
            }
            // Only the register number moves from row to row, while swizzle and modifier stay
            // those of src1: a three-row product starting at c4 reads c4, c5 and c6.
            SourceOperand c = ins.sources[1];
            c.index += static_cast<uint32_t>(row);
            v += four ? "dot(" + Source(ins.sources[0]) + ", " + Source(c) + ")"
                      : "dot(" + Source(ins.sources[0]) + ".xyz, " + Source(c) + ".xyz)";
        }
        return v + ")";
    }

    // The vec4 value an arithmetic instruction computes.
    std::string Value(const Instruction& ins) const {
        // The result may be a bare sum or product, so whoever appends a component or another
        // operator must parenthesise it, as Write does. Scalar results are spread over all four
        // components for the write mask to choose from.
        const auto& s = ins.sources;
        auto src = [&](int i) { return Source(s[i]); };
        switch (ins.opcode) {
            case Opcode::kMov: return src(0);
            case Opcode::kAdd: return src(0) + " + " + src(1);
            case Opcode::kSub: return src(0) + " - " + src(1);
            case Opcode::kMul: return src(0) + " * " + src(1);
            case Opcode::kMad: return src(0) + " * " + src(1) + " + " + src(2);
            case Opcode::kMin: return "min(" + src(0) + ", " + src(1) + ")";
            case Opcode::kMax: return "max(" + src(0) + ", " + src(1) + ")";
            case Opcode::kSlt: return "vec4(lessThan(" + src(0) + ", " + src(1) + "))";
            case Opcode::kSge: return "vec4(greaterThanEqual(" + src(0) + ", " + src(1) + "))";
            case Opcode::kDp3: return "vec4(dot(" + src(0) + ".xyz, " + src(1) + ".xyz))";
            case Opcode::kDp4: return "vec4(dot(" + src(0) + ", " + src(1) + "))";
            case Opcode::kRcp: return "vec4(Rcp(" + Scalar(s[0]) + "))";
            // The absolute value lets negative input through, and Rcp turns a zero root into a
            // large finite number instead of an infinity.
            case Opcode::kRsq: return "vec4(Rcp(sqrt(abs(" + Scalar(s[0]) + "))))";
            case Opcode::kExp: return "vec4(exp2(" + Scalar(s[0]) + "))";
            case Opcode::kExpp: return "Expp(" + Scalar(s[0]) + ")";
            case Opcode::kLog: return "vec4(Log(" + Scalar(s[0]) + "))";
            case Opcode::kLogp: return "Logp(" + Scalar(s[0]) + ")";
            case Opcode::kLit: return "Lit(" + src(0) + ")";
            case Opcode::kDst: return "vec4(1.0, " + src(0) + ".y * " + src(1) + ".y, " + src(0) + ".z, " + src(1) + ".w)";
            case Opcode::kFrc: return "fract(" + src(0) + ")";
            // The instruction names its weight first, mix takes it last: a weight of 0.25 in src0
            // gives 0.25 * src1 + 0.75 * src2.
            case Opcode::kLrp: return "mix(" + src(2) + ", " + src(1) + ", " + src(0) + ")";
            case Opcode::kCnd: return "(" + src(0) + ".w > 0.5 ? " + src(1) + " : " + src(2) + ")";
            case Opcode::kM4x4: return MatrixProduct(ins, 4, true);
            case Opcode::kM4x3: return MatrixProduct(ins, 3, true);
            case Opcode::kM3x4: return MatrixProduct(ins, 4, false);
            case Opcode::kM3x3: return MatrixProduct(ins, 3, false);
            case Opcode::kM3x2: return MatrixProduct(ins, 2, false);
            default: return "vec4(0.0)";
        }
    }

    // Texture instructions of pixel shaders, writing tN.
    std::string Texture(const Instruction& ins) const {
        // The destination number selects everything at once: register tN, coordinate set N,
        // sampler N and the bump matrix and luminance of stage N.
        const std::string n = std::to_string(ins.dest.index);
        const std::string t = "t" + n;
        const std::string coord = "vTex[" + n + "]";
        const std::string src = ins.sourceCount ? Source(ins.sources[0]) : "";
        const std::string m = "uBumpMatrix[" + n + "]";
        auto sample = [&](const std::string& uv) { return "    " + t + " = texture(uTex[" + n + "], " + uv + ");\n"; };
        switch (ins.opcode) {
            case Opcode::kTex: return sample(coord + ".xy");
            case Opcode::kTexCoord: return "    " + t + " = vec4(clamp(" + coord + ".xyz, 0.0, 1.0), 1.0);\n";
            case Opcode::kTexKill:
                return "    if (any(lessThan(" + coord + ".xyz, vec3(0.0)))) discard;\n";
            case Opcode::kTexBem:
            case Opcode::kTexBemL: {
                // The source's x and y are sent through a 2 x 2 matrix packed in a vec4 and added
                // to the coordinates: u gains x * m.x + y * m.z, v gains x * m.y + y * m.w. With m
                // = (0.1, 0, 0, 0.1) and a source of (0.5, -0.5) the lookup moves by (0.05,
                // -0.05).
                std::string out = sample(coord + ".xy + vec2(" + src + ".x * " + m + ".x + " + src + ".y * " + m +
                                         ".z, " + src + ".x * " + m + ".y + " + src + ".y * " + m + ".w)");
                if (ins.opcode == Opcode::kTexBemL) {
                    out += "    " + t + ".rgb *= clamp(" + src + ".z * uBumpLuminance[" + n + "].x + uBumpLuminance[" +
                           n + "].y, 0.0, 1.0);\n";
                }
                return out;
            }
            case Opcode::kTexReg2Ar: return sample("vec2(" + src + ".w, " + src + ".x)");
            case Opcode::kTexReg2Gb: return sample("vec2(" + src + ".y, " + src + ".z)");
            case Opcode::kTexM3x2Pad:
            case Opcode::kTexM3x3Pad:
                // The row's dot product is parked in every component of its own tN. The
                // instruction that ends the matrix looks for it by number, at N - 1 or N - 2, so
                // the rows have to use consecutive stages.
                return "    " + t + " = vec4(dot(" + coord + ".xyz, " + src + ".xyz));\n";
            case Opcode::kTexM3x2Tex: {
                const std::string previous = "t" + std::to_string(ins.dest.index - 1);
                return sample("vec2(" + previous + ".x, dot(" + coord + ".xyz, " + src + ".xyz))");
            }
            case Opcode::kTexM3x3Tex:
            case Opcode::kTexM3x3Spec:
            case Opcode::kTexM3x3VSpec: {
                // Only flat textures exist on this device: the lookup vector's
                // first two components address them.
                const std::string a = "t" + std::to_string(ins.dest.index - 2);
                const std::string b = "t" + std::to_string(ins.dest.index - 1);
                return sample("vec2(" + a + ".x, " + b + ".x)");
            }
            default: return "";
        }
    }

    // Applies the destination modifiers from the inside out: scale, then saturate, then the pixel
    // shader range. A value of 0.75 with shift 1 becomes 1.5 and leaves a pixel shader as 1.0. The
    // outer parentheses make the scale and the trailing mask act on the whole expression rather
    // than on its last operand.
    std::string Write(const Instruction& ins, const std::string& value) const {
        // The address register rounds down, whereas int() alone cuts towards zero: -0.5 must give
        // -1, not 0.
        if (ins.dest.type == RegisterType::kAddress) return "    a0 = int(floor((" + value + ").x));\n";
        std::string v = "(" + value + ")";
        if (ins.shift > 0) v = "(" + v + " * " + (ins.shift == 1 ? "2.0" : "4.0") + ")";
        if (ins.shift < 0) v = "(" + v + " * 0.5)";
        if (ins.saturate) v = "clamp(" + v + ", 0.0, 1.0)";
        // Pixel shader registers of these versions hold -1..1.
        if (!Vertex()) v = "clamp(" + v + ", -1.0, 1.0)";
        const std::string mask = Mask(ins.dest.writeMask);
        const std::string reg = Register(ins.dest.type, ins.dest.index, false);
        if (mask == "xyzw") return "    " + reg + " = " + v + ";\n";
        // The mask stands on both sides so that each component keeps its place: a write to yw
        // takes y and w of the value and leaves x and z of the register alone.
        return "    " + reg + "." + mask + " = " + v + "." + mask + ";\n";
    }

    std::string Body() const {
        std::ostringstream s;
        const auto& list = program_.instructions;
        for (size_t i = 0; i < list.size(); ++i) {
            const Instruction& ins = list[i];
            // The constructor has already taken the values of def, so it produces no statement
            // here.
            if (ins.opcode == Opcode::kDef || ins.opcode == Opcode::kNop) continue;
            // Relies on the order of the Opcode enumeration: an opcode placed at or after
            // kTexCoord is handled as a texture instruction, and one that Texture does not know
            // yields no text.
            if (ins.opcode >= Opcode::kTexCoord) {
                s << Texture(ins);
                continue;
            }
            // A co-issued pair reads its sources before either writes.
            if (i + 1 < list.size() && list[i + 1].coissue) {
                // Both values are computed into locals before either register changes, so the
                // second instruction still sees the old value of a register the first one writes.
                // The braces give the two locals a scope of their own, which lets the next pair
                // reuse the names. The extra step of i skips the partner just written.
                const Instruction& next = list[i + 1];
                s << "    {\n    vec4 first = " << Value(ins) << ";\n    vec4 second = " << Value(next) << ";\n"
                  << Write(ins, "first") << Write(next, "second") << "    }\n";
                ++i;
                continue;
            }
            s << Write(ins, Value(ins));
        }
        return s.str();
    }

private:
    const ShaderProgram& program_;
    std::map<uint32_t, std::array<float, 4>> defined_;
};

// Scalar functions with the edge cases pinned down. Rcp(0) and Log(0) return about plus and minus
// the largest float, so later arithmetic starts from finite numbers. Expp(2.5) gives (4, 0.5,
// 5.657, 1); Logp(10) gives exponent 3, mantissa 10 / 8 = 1.25 and the full logarithm 3.32. Lit
// limits the power and raises only a non-negative base, because pow is undefined for negative
// ones.
const char* const kVertexHelpers = R"(uniform vec4 uVsConst[96];
float Rcp(float x) { return x == 0.0 ? 3.4e38 : 1.0 / x; }
float Log(float x) { float a = abs(x); return a == 0.0 ? -3.4e38 : log2(a); }
vec4 Expp(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 Logp(float x) {
    float a = abs(x);
    if (a == 0.0) return vec4(-3.4e38, 1.0, -3.4e38, 1.0);
    float e = floor(log2(a));
    return vec4(e, a / exp2(e), log2(a), 1.0);
}
vec4 Lit(vec4 s) {
    float power = clamp(s.w, -127.9961, 127.9961);
    return vec4(1.0, max(s.x, 0.0), s.x > 0.0 ? pow(max(s.y, 0.0), power) : 0.0, 1.0);
}
)";

}  // namespace

std::string TranslateVertexShader(const ShaderProgram& program) {
    std::ostringstream s;
    s << kVertexInterface << kVertexHelpers;
    for (int i = 0; i < 16; ++i) s << "layout(location = " << i << ") in vec4 v" << i << ";\n";
    // GLSL locals hold undefined values until written, and a masked write fills only some
    // components, so each register starts from a known value. A program that leaves an output
    // alone thus gets full fog factor, white diffuse, black specular and texture coordinates of
    // (0, 0, 0, 1).
    s << "void main() {\n"
         "    vec4 r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11;\n"
         "    r0 = r1 = r2 = r3 = r4 = r5 = r6 = r7 = r8 = r9 = r10 = r11 = vec4(0.0);\n"
         "    int a0 = 0;\n"
         "    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
         "    vec4 oFog = vec4(1.0);\n"
         "    vec4 oPts = vec4(1.0);\n"
         "    vec4 oD0 = vec4(1.0), oD1 = vec4(0.0);\n"
         "    vec4 oT0, oT1, oT2, oT3, oT4, oT5, oT6, oT7;\n"
         "    oT0 = oT1 = oT2 = oT3 = oT4 = oT5 = oT6 = oT7 = vec4(0.0, 0.0, 0.0, 1.0);\n";
    s << Translator(program).Body();
    // Clip distances are taken from the position as the program computed it, before FixPosition
    // changes it for gl_Position. Eye depth is likewise the unmodified w. Colours and fog are
    // limited to 0..1 here because the registers themselves are unbounded in a vertex program.
    s << "    vScreenDepth = 0.0;\n"
         "    WriteClipDistances(oPos);\n"
         "    gl_Position = FixPosition(oPos);\n"
         "    vEyeZ = oPos.w;\n"
         "    vDiffuse = clamp(oD0, 0.0, 1.0);\n"
         "    vSpecular = clamp(oD1, 0.0, 1.0);\n"
         "    vFog = clamp(oFog.x, 0.0, 1.0);\n"
         "    gl_PointSize = max(oPts.x, 1.0);\n"
         "    vTex[0] = oT0; vTex[1] = oT1; vTex[2] = oT2; vTex[3] = oT3;\n"
         "    vTex[4] = oT4; vTex[5] = oT5; vTex[6] = oT6; vTex[7] = oT7;\n"
         "}\n";
    return s.str();
}

// Declares just r0, r1 and t0 to t3, the registers a program may name. They start at zero, so one
// that never writes r0 ends up with transparent black ahead of fog and alpha test.
std::string TranslatePixelShader(const ShaderProgram& program, const FixedPixelKey& tail) {
    std::ostringstream s;
    s << kFragmentInterface
      << "uniform vec4 uPsConst[8];\n"
         "uniform vec4 uBumpMatrix[8];\n"
         "uniform vec4 uBumpLuminance[8];\n"
         "void main() {\n"
         "    vec4 r0 = vec4(0.0), r1 = vec4(0.0);\n"
         "    vec4 t0 = vec4(0.0), t1 = vec4(0.0), t2 = vec4(0.0), t3 = vec4(0.0);\n";
    s << Translator(program).Body();
    // The name handed to FragmentTail must be that of the variable declared just before it, since
    // the tail is text that refers to it. The clamp comes first because registers may hold values
    // down to -1.
    s << "    vec4 color = clamp(r0, 0.0, 1.0);\n" << FragmentTail(tail, "color") << "    fragColor = color;\n}\n";
    return s.str();
}

}  // namespace platform::gfx

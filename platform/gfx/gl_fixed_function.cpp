/*
 * Turns the drawing state of the device into GLSL source that does the work of Direct3D's fixed
 * pipeline. The two From functions reduce the state to small keys, and the shader functions build
 * program text from a key alone, so anything that changes the text has to be in the key; matrices,
 * lights and colours stay uniforms. The vertex program hands colours, texture coordinates, fog and
 * depth to the fragment program through the varyings declared in the two interface strings. Those
 * strings must agree with each other, and the fragment text always ends with the shared fog and
 * alpha test code.
 */
#include "platform/gfx/gl_fixed_function.h"

#include <bit>
#include <cmath>
#include <sstream>

namespace platform::gfx {

// In clip space a pixel is 2 / width wide, so adding w / width moves the point by half a pixel: at
// a width of 800, a left edge of -1 becomes -0.99875, the centre of column 0. The y offset is
// subtracted before the flip and so ends up pointing down the picture. Depth 0 becomes -w and
// depth w stays w, the range OpenGL clips against.
const char* const kVertexInterface = R"(#version 330 core
uniform vec4 uViewportInfo;  // x, y, width, height of the viewport in pixels
uniform vec4 uClipPlanes[6];
out float gl_ClipDistance[6];
// User clip planes: a point is kept where plane . p >= 0.
void WriteClipDistances(vec4 p) {
    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(uClipPlanes[i], p);
}
out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTex[8];
out float vFog;
out float vEyeZ;
noperspective out float vScreenDepth;  // depth of screen-space vertices
// Clip position with depth 0..w as the drawing model has it: moved by half a
// pixel so that pixel centres fall on whole coordinates, turned upside down so
// that row 0 of every target is its top, and with depth mapped to -w..w.
vec4 FixPosition(vec4 p) {
    p.x += p.w / uViewportInfo.z;
    p.y -= p.w / uViewportInfo.w;
    p.y = -p.y;
    p.z = 2.0 * p.z - p.w;
    return p;
}
)";

// Names, types and the noperspective qualifier mirror the outputs of kVertexInterface; a change to
// one side has to be made on the other too, or the programs no longer link or interpolate as
// intended.
const char* const kFragmentInterface = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec4 vTex[8];
in float vFog;
in float vEyeZ;
noperspective in float vScreenDepth;
out vec4 fragColor;
uniform sampler2D uTex[8];
uniform vec4 uFogColor;
uniform vec4 uFogParams;  // start, end, density
uniform float uAlphaRef;  // 0..255
)";

namespace {

// A source that names a vertex colour the layout lacks falls back to the material, and so does a
// value outside the known range. The generated lighting code therefore never reads a colour
// attribute that has no data.
uint32_t Source(uint32_t source, bool hasDiffuse, bool hasSpecular) {
    if (source == D3DMCS_COLOR1 && !hasDiffuse) return D3DMCS_MATERIAL;
    if (source == D3DMCS_COLOR2 && !hasSpecular) return D3DMCS_MATERIAL;
    return source > D3DMCS_COLOR2 ? D3DMCS_MATERIAL : source;
}

// Number of components a vertex element supplies. The result also indexes kExpand in
// FixedVertexShader, where 0 is reserved for a coordinate set that is absent, so this must stay
// within 1 to 4.
uint32_t SizeOf(uint32_t type) {
    switch (type) {
        case D3DVSDT_FLOAT1: return 1;
        case D3DVSDT_FLOAT2: return 2;
        case D3DVSDT_FLOAT3: return 3;
        default: return 4;
    }
}

const char* MaterialExpression(uint32_t source, const char* material) {
    if (source == D3DMCS_COLOR1) return "aDiffuse";
    if (source == D3DMCS_COLOR2) return "aSpecular";
    return material;
}

// The fog factor of distance d for a fog mode.
std::string FogFormula(uint32_t mode, const char* d) {
    std::ostringstream s;
    switch (mode) {
        case D3DFOG_LINEAR:
            // With start 10 and end 50, a distance of 20 gives (50 - 20) / 40 = 0.75, meaning
            // three quarters of the object's own colour. The lower bound on the divisor avoids a
            // division by zero when start equals end. Results can leave 0..1, so the callers clamp
            // them.
            s << "(uFogParams.y - " << d << ") / max(uFogParams.y - uFogParams.x, 1e-30)";
            break;
        case D3DFOG_EXP: s << "exp(-uFogParams.z * " << d << ")"; break;
        case D3DFOG_EXP2: s << "exp(-pow(uFogParams.z * " << d << ", 2.0))"; break;
        default: s << "1.0"; break;
    }
    return s.str();
}

}  // namespace

// State that cannot affect the result is mostly left at the key's defaults, for example the
// material sources when lighting is off. Different device states can then share one key and one
// program text.
FixedVertexKey FixedVertexKey::From(const DeviceState& state, const VertexLayout& layout) {
    FixedVertexKey k;
    const auto& rs = state.renderStates;
    k.pretransformed = layout.pretransformed;
    k.hasNormal = layout.Find(kInputNormal) != nullptr;
    k.hasDiffuse = layout.Find(kInputDiffuse) != nullptr;
    k.hasSpecular = layout.Find(kInputSpecular) != nullptr;
    k.hasPointSize = layout.Find(kInputPointSize) != nullptr;
    for (uint32_t i = 0; i < 8; ++i) {
        if (const VertexElement* e = layout.Find(kInputTexCoord0 + i)) k.texSize[i] = SizeOf(e->type);
    }
    const uint32_t blend = rs[D3DRS_VERTEXBLEND];
    // The accepted blend values equal the number of weights, 1 to 3, so the value is stored
    // directly. Any other blend mode, or a layout without weights, leaves 0 and the shader uses
    // the first world matrix alone.
    if (!k.pretransformed && blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS && layout.Find(kInputBlendWeight)) {
        k.blendWeights = blend;
    }
    k.lighting = rs[D3DRS_LIGHTING] && !k.pretransformed;
    if (k.lighting) {
        const bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
        // The parameter hides the device state of the same name; inside the lambda it is the index
        // of a render state, looked up through rs.
        auto source = [&](uint32_t state) {
            return colorVertex ? Source(rs[state], k.hasDiffuse, k.hasSpecular) : D3DMCS_MATERIAL;
        };
        k.diffuseSource = source(D3DRS_DIFFUSEMATERIALSOURCE);
        k.ambientSource = source(D3DRS_AMBIENTMATERIALSOURCE);
        k.specularSource = source(D3DRS_SPECULARMATERIALSOURCE);
        k.emissiveSource = source(D3DRS_EMISSIVEMATERIALSOURCE);
        k.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
        k.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
        uint32_t n = 0;
        // Enabled lights are packed into consecutive slots whatever their own index, and those
        // past kMaxFixedLights are dropped. The light uniforms have to be filled in this same
        // order, because slot i of the key reads element i of each uniform array.
        for (const auto& [index, slot] : state.lights) {
            if (slot.enabled && n < kMaxFixedLights) k.lightTypes[n++] = slot.light.type;
        }
    }
    k.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    // Fog from the vertex program applies only when table fog is off, since table fog is worked
    // out per pixel. When the mode stays 0, the vertex program passes the specular alpha on as the
    // fog factor, as it does for pretransformed vertices.
    if (rs[D3DRS_FOGENABLE] && rs[D3DRS_FOGTABLEMODE] == D3DFOG_NONE && !k.pretransformed) {
        k.fogVertexMode = rs[D3DRS_FOGVERTEXMODE] <= D3DFOG_LINEAR ? rs[D3DRS_FOGVERTEXMODE] : 0;
        k.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
    }
    k.pointScale = rs[D3DRS_POINTSCALEENABLE] != 0;
    for (uint32_t s = 0; s < kTextureStageCount; ++s) {
        k.texCoordIndex[s] = state.stageStates[s][D3DTSS_TEXCOORDINDEX];
        k.transformFlags[s] = state.stageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS];
    }
    return k;
}

FixedPixelKey FixedPixelKey::From(const DeviceState& state, const std::array<bool, kTextureStageCount>& textureBound,
                                  bool pixelShader) {
    FixedPixelKey k;
    const auto& rs = state.renderStates;
    // With a pixel shader the texture stages and the specular addition do not apply, so their
    // fields keep their defaults. Fog, alpha test and point sprites are still read, because they
    // take effect around a pixel shader as well.
    if (!pixelShader) {
        for (uint32_t s = 0; s < kTextureStageCount; ++s) {
            const auto& t = state.stageStates[s];
            if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE || t[D3DTSS_COLOROP] > D3DTOP_LERP) break;
            // A stage whose first colour argument is a texture it does not
            // have is off, and so are the stages after it.
            if (!textureBound[s] && (t[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE) break;
            FixedStageKey& st = k.stages[s];
            st.colorOp = t[D3DTSS_COLOROP];
            st.colorArgs = {t[D3DTSS_COLORARG0], t[D3DTSS_COLORARG1], t[D3DTSS_COLORARG2]};
            st.alphaOp = t[D3DTSS_ALPHAOP] > D3DTOP_LERP ? D3DTOP_DISABLE : t[D3DTSS_ALPHAOP];
            st.alphaArgs = {t[D3DTSS_ALPHAARG0], t[D3DTSS_ALPHAARG1], t[D3DTSS_ALPHAARG2]};
            st.resultArg = t[D3DTSS_RESULTARG] == D3DTA_TEMP ? D3DTA_TEMP : D3DTA_CURRENT;
            st.hasTexture = textureBound[s];
            const uint32_t flags = t[D3DTSS_TEXTURETRANSFORMFLAGS];
            // Holds which component divides the coordinate, or 0 for no division. A count of 3
            // divides by z and a count of 4 by w; counts 0 and 1 are raised to 2 so that the
            // divisor is y.
            st.projected = (flags & D3DTTFF_PROJECTED) ? std::max(flags & 7u, 2u) : 0;
            k.stageCount = s + 1;
        }
        k.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    }
    if (rs[D3DRS_FOGENABLE]) {
        const uint32_t table = rs[D3DRS_FOGTABLEMODE];
        // Code 1 takes the factor from the vertex program. Table modes are stored shifted by 2, so
        // EXP, EXP2 and LINEAR become 3, 4 and 5, and FragmentTail subtracts the 2 again.
        k.fog = table >= D3DFOG_EXP && table <= D3DFOG_LINEAR ? 2 + table : 1;
        // Perspective projections fog by eye depth, others by depth.
        k.fogFromW = state.Transform(D3DTS_PROJECTION).m[3][3] != 1.0f;
    }
    // A comparison that always passes is stored as 0, the same as a disabled test, so no discard
    // is generated for it.
    if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) k.alphaFunc = rs[D3DRS_ALPHAFUNC];
    k.pointSprite = rs[D3DRS_POINTSPRITEENABLE] != 0;
    return k;
}

// The text is built in dependency order: position, eye-space point and normal first, then
// lighting, fog and point size, then texture coordinates, which may be generated from that
// eye-space point and normal. Both position branches must therefore define eye and normal.
std::string FixedVertexShader(const FixedVertexKey& k) {
    std::ostringstream s;
    s << kVertexInterface;
    // The locations follow Direct3D's vertex input numbers, with texture coordinates starting at
    // 7, and the attribute setup must use the same ones. Location 2, the blend indices, is not
    // read here.
    s << "layout(location = 0) in vec4 aPosition;\n"
         "layout(location = 1) in vec4 aWeights;\n"
         "layout(location = 3) in vec3 aNormal;\n"
         "layout(location = 4) in float aPointSize;\n"
         "layout(location = 5) in vec4 aDiffuse;\n"
         "layout(location = 6) in vec4 aSpecular;\n";
    for (uint32_t i = 0; i < 8; ++i) {
        if (k.texSize[i]) s << "layout(location = " << 7 + i << ") in vec4 aTex" << i << ";\n";
    }
    s << "uniform mat4 uWorld[4];\n"
         "uniform mat4 uView;\n"
         "uniform mat4 uProjection;\n"
         "uniform mat4 uTexMatrix[8];\n"
         "uniform vec4 uMaterial[4];  // diffuse, ambient, specular, emissive\n"
         "uniform float uPower;\n"
         "uniform vec4 uAmbient;\n"
         "uniform vec4 uLightDiffuse[8];\n"
         "uniform vec4 uLightSpecular[8];\n"
         "uniform vec4 uLightAmbient[8];\n"
         "uniform vec4 uLightPosition[8];   // eye space\n"
         "uniform vec4 uLightDirection[8];  // eye space, towards where the light shines\n"
         "uniform vec4 uLightAttenuation[8];  // range, constant, linear, quadratic\n"
         "uniform vec4 uLightSpot[8];  // cos(theta / 2), cos(phi / 2), falloff\n"
         "uniform vec4 uFogParams;\n"
         "uniform vec4 uPointParams;  // size, min, max\n"
         "uniform vec4 uPointScale;   // a, b, c\n"

         "void main() {\n";
    s << "    vec4 diffuse = " << (k.hasDiffuse ? "aDiffuse" : "vec4(1.0)") << ";\n";
    s << "    vec4 specular = " << (k.hasSpecular ? "aSpecular" : "vec4(0.0)") << ";\n";
    if (k.pretransformed) {
        // The fourth component holds 1 / w, so it is inverted, with 0 treated as w = 1.
        // Multiplying the finished position by w cancels in the perspective divide but keeps
        // colours and coordinates perspective correct. At x = 0 in an 800 pixel viewport, 0.5 /
        // 800 * 2 - 1 = -0.99875, the centre of column 0. Screen y already grows downwards, so no
        // flip is needed. User clip planes are passed over by writing a positive distance.
        s << "    float w = aPosition.w == 0.0 ? 1.0 : 1.0 / aPosition.w;\n"
             "    vec2 ndc = (aPosition.xy + 0.5 - uViewportInfo.xy) / uViewportInfo.zw * 2.0 - 1.0;\n"
             // Screen-space depth goes to the depth buffer as it is, past the
             // viewport's depth range (the fragment program writes it).
             "    gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0) * w;\n"
             "    vScreenDepth = aPosition.z;\n"
             "    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = 1.0;\n"
             "    vec4 eye = vec4(0.0, 0.0, w, 1.0);\n"
             "    vec3 normal = vec3(0.0, 0.0, 1.0);\n";
    } else {
        s << "    vec4 position = vec4(aPosition.xyz, 1.0);\n";
        if (k.blendWeights) {
            s << "    float weights[4] = float[4](aWeights.x, aWeights.y, aWeights.z, 0.0);\n"
                 "    float last = 1.0;\n"
                 "    vec4 eye = vec4(0.0);\n"
                 "    vec3 normal = vec3(0.0);\n";
            // N weights blend N + 1 matrices, and the last one gets what remains of 1. With
            // weights 0.5 and 0.3, world matrices 0 and 1 use those and matrix 2 uses 0.2. The
            // subtraction has to run for each explicit weight before the final pass reads last.
            for (uint32_t i = 0; i <= k.blendWeights; ++i) {
                const std::string weight = i < k.blendWeights ? "weights[" + std::to_string(i) + "]" : "last";
                s << "    {\n        mat4 wv = uView * uWorld[" << i << "];\n"
                  << "        eye += " << weight << " * (wv * position);\n"
                  << "        normal += " << weight << " * (transpose(inverse(mat3(wv))) * "
                  << (k.hasNormal ? "aNormal" : "vec3(0.0)") << ");\n";
                if (i < k.blendWeights) s << "        last -= " << weight << ";\n";
                s << "    }\n";
            }
        } else {
            // Normals go through the inverse transpose so that they stay perpendicular to the
            // surface under uneven scaling. A layout without normals yields a zero vector, which
            // gives no diffuse light.
            s << "    mat4 wv = uView * uWorld[0];\n"
                 "    vec4 eye = wv * position;\n"
                 "    vec3 normal = transpose(inverse(mat3(wv))) * "
              << (k.hasNormal ? "aNormal" : "vec3(0.0)") << ";\n";
        }
        // Normalizing a zero vector is undefined in GLSL, so a missing normal is left as zero.
        if (k.normalizeNormals) s << "    normal = normal == vec3(0.0) ? normal : normalize(normal);\n";
        // Clip planes are tested in world space, hence the step back from eye space through the
        // inverse view matrix. The position from FixPosition would not do, as it is already
        // projected and flipped.
        s << "    gl_Position = FixPosition(uProjection * eye);\n"
             "    vScreenDepth = 0.0;\n"
             "    WriteClipDistances(inverse(uView) * eye);\n";
    }
    // For pretransformed vertices eye.z was set to w, which stands in for the eye depth, so
    // per-pixel fog can use the same varying in both cases.
    s << "    vEyeZ = eye.z;\n";
    if (k.lighting) {
        s << "    vec4 mDiffuse = " << MaterialExpression(k.diffuseSource, "uMaterial[0]") << ";\n"
          << "    vec4 mAmbient = " << MaterialExpression(k.ambientSource, "uMaterial[1]") << ";\n"
          << "    vec4 mSpecular = " << MaterialExpression(k.specularSource, "uMaterial[2]") << ";\n"
          << "    vec4 mEmissive = " << MaterialExpression(k.emissiveSource, "uMaterial[3]") << ";\n"
          << "    vec3 ambient = uAmbient.rgb;\n"
             "    vec3 lit = vec3(0.0);\n"
             "    vec3 shine = vec3(0.0);\n"
             "    vec3 toEye = "
          << (k.localViewer ? "-normalize(eye.xyz)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
        for (uint32_t i = 0; i < kMaxFixedLights; ++i) {
            const uint32_t type = k.lightTypes[i];
            if (type == 0) continue;
            s << "    {\n";
            if (type == D3DLIGHT_DIRECTIONAL) {
                // The uniform points the way the light travels, while l must point from the
                // surface to the light, hence the minus sign.
                s << "        vec3 l = -normalize(uLightDirection[" << i << "].xyz);\n"
                     "        float att = 1.0;\n";
            } else {
                // A vertex exactly at the light gets a fixed direction instead of a division by
                // zero. Beyond the range a.x the light contributes nothing. With constant 1,
                // linear 0 and quadratic 0.01, a distance of 10 gives 1 / (1 + 1) = 0.5.
                s << "        vec3 d = uLightPosition[" << i << "].xyz - eye.xyz;\n"
                     "        float dist = length(d);\n"
                     "        vec3 l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n"
                     "        vec4 a = uLightAttenuation["
                  << i
                  << "];\n"
                     "        float att = dist > a.x ? 0.0 : 1.0 / max(a.y + a.z * dist + a.w * dist * dist, 1e-30);\n";
                if (type == D3DLIGHT_SPOT) {
                    // All three values are cosines, so a larger rho lies nearer the axis. With an
                    // inner cosine of 0.9, an outer of 0.7 and falloff 1, a rho of 0.8 gives 0.1 /
                    // 0.2 = 0.5. Testing both limits first keeps the base of pow positive.
                    s << "        vec4 sp = uLightSpot[" << i << "];\n"
                      << "        float rho = dot(-l, normalize(uLightDirection[" << i << "].xyz));\n"
                      << "        float spot = rho > sp.x ? 1.0 : rho <= sp.y ? 0.0 : "
                         "pow((rho - sp.y) / max(sp.x - sp.y, 1e-30), sp.z);\n"
                         "        att *= spot;\n";
                }
            }
            s << "        ambient += att * uLightAmbient[" << i << "].rgb;\n"
              << "        float ndl = max(dot(normal, l), 0.0);\n"
              << "        lit += att * ndl * uLightDiffuse[" << i << "].rgb;\n";
            if (k.specularEnable) {
                // The highlight uses the half vector between eye and light. It is skipped for
                // surfaces facing away, which could otherwise still shine, and for a power of 0,
                // where pow(0, 0) would be undefined.
                s << "        vec3 h = normalize(toEye + l);\n"
                  << "        float ndh = max(dot(normal, h), 0.0);\n"
                  << "        if (ndl > 0.0 && uPower > 0.0) shine += att * pow(ndh, uPower) * uLightSpecular[" << i
                  << "].rgb;\n";
            }
            s << "    }\n";
        }
        s << "    diffuse = vec4(clamp(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * lit, 0.0, 1.0), "
             "mDiffuse.a);\n";
        // Lighting replaces the specular colour but keeps the vertex's alpha, because that alpha
        // may be the fog factor written to vFog below. Without specular lighting shine stays zero
        // and the colour is black.
        s << "    specular = vec4(clamp(mSpecular.rgb * shine, 0.0, 1.0), specular.a);\n";
    }
    s << "    vDiffuse = clamp(diffuse, 0.0, 1.0);\n"
         "    vSpecular = clamp(specular, 0.0, 1.0);\n";
    if (k.fogVertexMode != D3DFOG_NONE) {
        s << "    float fogDistance = " << (k.rangeFog ? "length(eye.xyz)" : "abs(eye.z)") << ";\n"
          << "    vFog = clamp(" << FogFormula(k.fogVertexMode, "fogDistance") << ", 0.0, 1.0);\n";
    } else {
        s << "    vFog = specular.a;\n";
    }
    // Point size, scaled by distance when asked.
    s << "    float pointSize = " << (k.hasPointSize ? "aPointSize" : "uPointParams.x") << ";\n";
    if (k.pointScale && !k.pretransformed) {
        // The size is multiplied by the viewport height before the distance falloff. At height
        // 600, size 1, factors 0, 0, 1 and distance 10, the point is 600 * sqrt(1 / 100) = 60
        // pixels.
        s << "    float pd = length(eye.xyz);\n"
             "    pointSize = uViewportInfo.w * pointSize * "
             "sqrt(1.0 / max(uPointScale.x + uPointScale.y * pd + uPointScale.z * pd * pd, 1e-30));\n";
    }
    s << "    gl_PointSize = clamp(pointSize, max(uPointParams.y, 1.0), max(uPointParams.z, 1.0));\n";
    // Texture coordinates per stage.
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        // The low half picks a coordinate set of the vertex and the high half a generation mode. A
        // known mode wins and the set number is then ignored; an absent set falls through to a
        // constant coordinate.
        const uint32_t tci = k.texCoordIndex[stage];
        const uint32_t set = tci & 0xFFFF;
        const uint32_t generate = tci & 0xFFFF0000u;
        std::string coord;
        if (generate == D3DTSS_TCI_CAMERASPACENORMAL) {
            coord = "vec4(normal, 1.0)";
        } else if (generate == D3DTSS_TCI_CAMERASPACEPOSITION) {
            coord = "vec4(eye.xyz, 1.0)";
        } else if (generate == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) {
            coord = "vec4(reflect(normalize(eye.xyz), normal), 1.0)";
        } else if (set < 8 && k.texSize[set]) {
            // Missing components: the first is 1, the rest 0.
            static const char* const kExpand[] = {"", "vec4(aTex%.x, 1.0, 0.0, 0.0)", "vec4(aTex%.xy, 1.0, 0.0)",
                                                  "vec4(aTex%.xyz, 1.0)", "aTex%"};
            // Set 3 with two components becomes vec4(aTex3.xy, 1.0, 0.0). The 1 directly after the
            // supplied components lets the matching matrix row act as a translation. The test for
            // a non-zero size above keeps the empty first entry from being used.
            coord = kExpand[k.texSize[set]];
            coord.replace(coord.find('%'), 1, std::to_string(set));
        } else {
            coord = "vec4(0.0, 0.0, 0.0, 1.0)";
        }
        // Any non-zero count applies the full matrix; the count itself matters later, when the
        // fragment program chooses the component to divide by. Pretransformed vertices bypass the
        // texture matrices.
        const uint32_t count = k.transformFlags[stage] & 7;
        if (count != 0 && !k.pretransformed) {
            s << "    vTex[" << stage << "] = uTexMatrix[" << stage << "] * " << coord << ";\n";
        } else {
            s << "    vTex[" << stage << "] = " << coord << ";\n";
        }
    }
    s << "}\n";
    return s.str();
}

namespace {

// An argument of a stage operation as a vec4 expression.
std::string Argument(uint32_t arg, uint32_t stage) {
    std::string value;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE: value = "vDiffuse"; break;
        case D3DTA_CURRENT: value = "current"; break;
        case D3DTA_TEXTURE: value = "tex" + std::to_string(stage); break;
        case D3DTA_TFACTOR: value = "uTFactor"; break;
        case D3DTA_SPECULAR: value = "vSpecular"; break;
        case D3DTA_TEMP: value = "temp"; break;
        default: value = "vec4(0.0)"; break;
    }
    // Replication comes before the complement, so both flags on a texture in stage 0 give (1.0 -
    // (tex0).aaaa), the inverted alpha in every channel.
    if (arg & D3DTA_ALPHAREPLICATE) value = "(" + value + ").aaaa";
    if (arg & D3DTA_COMPLEMENT) value = "(1.0 - " + value + ")";
    return value;
}

// The result of a stage operation on arguments a0, a1, a2 (swizzle picks
// the channels: ".rgb" or ".a").
std::string Operation(uint32_t op, const std::string& a0, const std::string& a1, const std::string& a2,
                      const std::string& c, uint32_t stage, bool alpha) {
    const std::string t = "tex" + std::to_string(stage);
    // Arguments can be whole expressions, so they are bracketed before the channels are picked.
    // The combined result is not bracketed; callers place it inside clamp, which also brings it
    // back to 0..1.
    auto w = [&](const std::string& v) { return "(" + v + ")" + c; };
    switch (op) {
        case D3DTOP_SELECTARG1: return w(a1);
        case D3DTOP_SELECTARG2: return w(a2);
        case D3DTOP_MODULATE: return w(a1) + " * " + w(a2);
        case D3DTOP_MODULATE2X: return "2.0 * " + w(a1) + " * " + w(a2);
        case D3DTOP_MODULATE4X: return "4.0 * " + w(a1) + " * " + w(a2);
        case D3DTOP_ADD: return w(a1) + " + " + w(a2);
        case D3DTOP_ADDSIGNED: return w(a1) + " + " + w(a2) + " - 0.5";
        case D3DTOP_ADDSIGNED2X: return "2.0 * (" + w(a1) + " + " + w(a2) + " - 0.5)";
        case D3DTOP_SUBTRACT: return w(a1) + " - " + w(a2);
        // Adds without overshooting: 0.5 and 0.5 give 0.5 + 0.5 * (1 - 0.5) = 0.75. The blend
        // cases below pass a2 first to mix, so a blend alpha of 1 selects a1 entirely.
        case D3DTOP_ADDSMOOTH: return w(a1) + " + " + w(a2) + " * (1.0 - " + w(a1) + ")";
        case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + w(a2) + ", " + w(a1) + ", vDiffuse.a)";
        case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + w(a2) + ", " + w(a1) + ", " + t + ".a)";
        case D3DTOP_BLENDFACTORALPHA: return "mix(" + w(a2) + ", " + w(a1) + ", uTFactor.a)";
        case D3DTOP_BLENDTEXTUREALPHAPM: return w(a1) + " + " + w(a2) + " * (1.0 - " + t + ".a)";
        case D3DTOP_BLENDCURRENTALPHA: return "mix(" + w(a2) + ", " + w(a1) + ", current.a)";
        case D3DTOP_PREMODULATE: return w(a1);
        case D3DTOP_MODULATEALPHA_ADDCOLOR:
            // These four operations mix a colour with the alpha of the same argument, which has no
            // counterpart in the alpha channel, so there the first argument is passed through.
            return alpha ? w(a1) : w(a1) + " + (" + a1 + ").a * " + w(a2);
        case D3DTOP_MODULATECOLOR_ADDALPHA:
            return alpha ? w(a1) : w(a1) + " * " + w(a2) + " + (" + a1 + ").a";
        case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
            return alpha ? w(a1) : "(1.0 - (" + a1 + ").a) * " + w(a2) + " + " + w(a1);
        case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
            return alpha ? w(a1) : "(1.0 - " + w(a1) + ") * " + w(a2) + " + (" + a1 + ").a";
        // Channels are expanded from 0..1 to -1..1 before the product: (0.5, 0.5, 1.0) with itself
        // becomes (0, 0, 1) and gives 1. The alpha form also reads the rgb channels, but returns a
        // scalar instead of a vec3 to fit the variable it is assigned to.
        case D3DTOP_DOTPRODUCT3: {
            const std::string dot =
                "dot((" + a1 + ").rgb * 2.0 - 1.0, (" + a2 + ").rgb * 2.0 - 1.0)";
            return alpha ? dot : "vec3(" + dot + ")";
        }
        case D3DTOP_MULTIPLYADD: return w(a0) + " + " + w(a1) + " * " + w(a2);
        case D3DTOP_LERP: return "mix(" + w(a2) + ", " + w(a1) + ", " + w(a0) + ")";
        default: return "current" + c;  // bump mapping and unknown operations pass current on
    }
}

// The expressions refer to a local named a, which FragmentTail declares just before using them.
std::string AlphaCompare(uint32_t func) {
    switch (func) {
        case D3DCMP_NEVER: return "false";
        case D3DCMP_LESS: return "a < uAlphaRef";
        case D3DCMP_EQUAL: return "a == uAlphaRef";
        case D3DCMP_LESSEQUAL: return "a <= uAlphaRef";
        case D3DCMP_GREATER: return "a > uAlphaRef";
        case D3DCMP_NOTEQUAL: return "a != uAlphaRef";
        case D3DCMP_GREATEREQUAL: return "a >= uAlphaRef";
        default: return "true";
    }
}

}  // namespace

// Works on the variable named by color, so it can be appended to any main built on
// kFragmentInterface that holds its result in such a vec4. Fog changes only rgb, so the alpha test
// after it still sees the unfogged alpha.
std::string FragmentTail(const FixedPixelKey& k, const char* color) {
    std::ostringstream s;
    // FixedPixelKey::From does not set screenDepth, so its user must do so for pretransformed
    // vertices. With other vertices vScreenDepth is 0 and setting it would put every pixel at
    // depth 0.
    if (k.screenDepth) s << "    gl_FragDepth = clamp(vScreenDepth, 0.0, 1.0);\n";
    if (k.fog == 1) {
        s << "    " << color << ".rgb = mix(uFogColor.rgb, " << color << ".rgb, clamp(vFog, 0.0, 1.0));\n";
    } else if (k.fog >= 2) {
        s << "    float fogDistance = " << (k.fogFromW ? "abs(vEyeZ)" : "gl_FragCoord.z") << ";\n"
          << "    " << color << ".rgb = mix(uFogColor.rgb, " << color << ".rgb, clamp("
          << FogFormula(k.fog - 2, "fogDistance") << ", 0.0, 1.0));\n";
    }
    if (k.alphaFunc != 0) {
        // Alpha is rounded to the same 0..255 steps as the reference, so equality tests work: 0.5
        // becomes floor(128.0) = 128 and matches a reference of 128.
        s << "    float a = floor(clamp(" << color << ".a, 0.0, 1.0) * 255.0 + 0.5);\n"
          << "    if (!(" << AlphaCompare(k.alphaFunc) << ")) discard;\n";
    }
    return s.str();
}

std::string FixedFragmentShader(const FixedPixelKey& k) {
    std::ostringstream s;
    s << kFragmentInterface;
    s << "uniform vec4 uTFactor;\n"
         "uniform vec4 uBumpMatrix[8];  // 00, 01, 10, 11\n"
         "uniform vec4 uBumpLuminance[8];  // scale, offset\n"
         "void main() {\n"
         "    vec4 current = vDiffuse;\n"
         "    vec4 temp = vec4(0.0);\n"
         "    vec2 bump = vec2(0.0);\n"
         "    float bumpScale = 1.0;\n";
    // Each stage reads current as the previous stage left it, starting from the diffuse colour.
    // With no active stages the diffuse colour goes straight to the specular, fog and alpha steps.
    for (uint32_t stage = 0; stage < k.stageCount; ++stage) {
        const FixedStageKey& st = k.stages[stage];
        const std::string t = "tex" + std::to_string(stage);
        std::string coord = k.pointSprite ? "vec4(gl_PointCoord, 0.0, 1.0)" : "vTex[" + std::to_string(stage) + "]";
        std::string uv = "(" + coord + ").xy";
        if (st.projected) {
            static const char* const kComponent[] = {"x", "x", "y", "z", "w"};
            uv = "((" + coord + ").xy / (" + coord + ")." + kComponent[st.projected] + ")";
        }
        // A bump stage produces no colour; it shifts the lookup of the stage right after it. The
        // offset is added after any projective division, so it is in final texture coordinates.
        const bool previousBump = stage > 0 && (k.stages[stage - 1].colorOp == D3DTOP_BUMPENVMAP ||
                                                k.stages[stage - 1].colorOp == D3DTOP_BUMPENVMAPLUMINANCE);
        if (previousBump) uv = "(" + uv + " + bump)";
        if (st.hasTexture) {
            s << "    vec4 " << t << " = texture(uTex[" << stage << "], " << uv << ")"
              << (previousBump ? " * vec4(vec3(bumpScale), 1.0)" : "") << ";\n";
        } else {
            // Reading a stage without a texture gives opaque black.
            s << "    vec4 " << t << " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        }
        if (st.colorOp == D3DTOP_BUMPENVMAP || st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
            const std::string m = "uBumpMatrix[" + std::to_string(stage) + "]";
            // The texel's red and green are multiplied as a row vector by the 2x2 matrix. For red
            // 0.5, green 0 and a matrix with 0.1 in 00 and 0.2 in 01, the offset is (0.05, 0.1).
            s << "    bump = vec2(" << t << ".r * " << m << ".x + " << t << ".g * " << m << ".z, " << t << ".r * " << m
              << ".y + " << t << ".g * " << m << ".w);\n";
            if (st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
                s << "    bumpScale = clamp(" << t << ".b * uBumpLuminance[" << stage << "].x + uBumpLuminance["
                  << stage << "].y, 0.0, 1.0);\n";
            }
            continue;
        }
        const std::string target = st.resultArg == D3DTA_TEMP ? "temp" : "current";
        const auto& ca = st.colorArgs;
        const auto& aa = st.alphaArgs;
        s << "    {\n"
          << "        vec3 rgb = clamp(" << Operation(st.colorOp, Argument(ca[0], stage), Argument(ca[1], stage),
                                              Argument(ca[2], stage), ".rgb", stage, false)
          << ", 0.0, 1.0);\n";
        if (st.alphaOp == D3DTOP_DISABLE) {
            // A disabled alpha operation carries the running alpha on, even when the stage writes
            // to temp.
            s << "        float alpha = current.a;\n";
        } else {
            s << "        float alpha = clamp(" << Operation(st.alphaOp, Argument(aa[0], stage), Argument(aa[1], stage),
                                                  Argument(aa[2], stage), ".a", stage, true)
              << ", 0.0, 1.0);\n";
        }
        // Colour and alpha are both computed before the assignment, since either may read the
        // register being replaced. The braces let each stage reuse the names rgb and alpha.
        s << "        " << target << " = vec4(rgb, alpha);\n    }\n";
    }
    // Specular is added after the last stage so that textures do not darken it, and before fog so
    // that highlights fade with distance too.
    if (k.specularEnable) s << "    current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    s << FragmentTail(k, "current");
    s << "    fragColor = current;\n}\n";
    return s.str();
}

}  // namespace platform::gfx

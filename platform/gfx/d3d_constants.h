/*
 * Gives the drawing code and the device classes one shared set of Direct3D 8 numbers: result
 * codes, formats, flags, shader tokens and state numbers. State numbers serve as array indexes and
 * state values as the words stored there, so a device can keep its states in flat tables sized by
 * the count constants. Bit flags combine with OR, while enumerations and packed fields are
 * compared whole or after masking. Nothing here holds state; small constexpr functions build
 * result codes, transform slots, tokens and shader versions.
 */
#pragma once
// Result codes, formats, flags and state numbers of the device model, with the
// numeric values the drawing code was written against.
#include <cstdint>

namespace platform::gfx {

using HResult = int32_t;

// The codes are written as unsigned hex, but HResult is signed, so the cast turns any code with
// the top bit set negative: 0x8876086C becomes -2005530516.
constexpr HResult MakeResult(uint32_t code) { return static_cast<HResult>(code); }
// Tests the sign only, so a positive code also counts as success; comparing with D3D_OK would be
// stricter.
constexpr bool Succeeded(HResult result) { return result >= 0; }
constexpr bool Failed(HResult result) { return result < 0; }

// Results.
constexpr HResult D3D_OK = 0;
constexpr HResult E_FAIL = MakeResult(0x80004005);
constexpr HResult E_OUTOFMEMORY = MakeResult(0x8007000E);
// The device's own codes share facility 0x876 and differ in the low word, here 0x0818 or 2072.
constexpr HResult D3DERR_WRONGTEXTUREFORMAT = MakeResult(0x88760818);
constexpr HResult D3DERR_OUTOFVIDEOMEMORY = MakeResult(0x8876017C);
constexpr HResult D3DERR_NOTFOUND = MakeResult(0x88760866);
constexpr HResult D3DERR_MOREDATA = MakeResult(0x88760867);
// A lost device cannot be reset yet; the caller waits until the code changes to
// D3DERR_DEVICENOTRESET.
constexpr HResult D3DERR_DEVICELOST = MakeResult(0x88760868);
constexpr HResult D3DERR_DEVICENOTRESET = MakeResult(0x88760869);
// DeviceBase returns this when the adapter does not offer a texture or render target format;
// broken argument rules give D3DERR_INVALIDCALL instead.
constexpr HResult D3DERR_NOTAVAILABLE = MakeResult(0x8876086A);
constexpr HResult D3DERR_INVALIDDEVICE = MakeResult(0x8876086B);
constexpr HResult D3DERR_INVALIDCALL = MakeResult(0x8876086C);

// The interface version the client asks for.
constexpr uint32_t D3D_SDK_VERSION = 220;

// Surface formats.
enum Format : uint32_t {
    // Also stands for no surface at all: CheckClear reads an unknown depth format as no depth
    // buffer being bound.
    D3DFMT_UNKNOWN = 0,
    // Letters run from the high bits to the low ones, so blue sits in the lowest byte and comes
    // first in little-endian memory.
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_V8U8 = 60,
    D3DFMT_L6V5U5 = 61,
    D3DFMT_X8L8V8U8 = 62,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_VERTEXDATA = 100,
    // Block-compressed formats carry their four-character code.
    D3DFMT_DXT1 = 0x31545844,
    // Read from the low byte up, 0x32545844 is 44 58 54 32, the characters D, X, T and 2. DXT2 and
    // DXT3 share one block layout; DXT2 colours are premultiplied by alpha.
    D3DFMT_DXT2 = 0x32545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT4 = 0x34545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum DeviceType : uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

enum ResourceType : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Default pool resources do not survive a device reset and must be released first; DeviceBase
// tracks resources of that pool only. Managed ones are restored from a system memory copy.
enum Pool : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum SwapEffect : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

enum MultiSampleType : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_4_SAMPLES = 4,
};

// Resource usage.
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x00000001;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x00000008;
constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x00000010;
constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x00000020;
constexpr uint32_t D3DUSAGE_POINTS = 0x00000040;
// May not be combined with the managed pool; CheckVertexBuffer and CheckIndexBuffer refuse that
// pair.
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x00000200;

// Lock flags of buffers, textures and surfaces.
constexpr uint32_t D3DLOCK_READONLY = 0x00000010;
constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x00000800;
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x00001000;
// The old contents are given up, so the driver can hand out fresh memory instead of waiting for
// pending draws.
constexpr uint32_t D3DLOCK_DISCARD = 0x00002000;
constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x00008000;

// Primitive types.
enum PrimitiveType : uint32_t {
    // Values 1 to 6 have no gap, and CheckDraw relies on that for its range test. A list of n
    // triangles needs 3n vertices, a strip or fan n + 2.
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Transform states: world matrices n are D3DTS_WORLDMATRIX(n) = 256 + n.
enum TransformType : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE7 = 23,
    D3DTS_WORLD = 256,
    D3DTS_WORLD1 = 257,
    D3DTS_WORLD2 = 258,
    D3DTS_WORLD3 = 259,
};
// Index 0 gives 256, the same slot as D3DTS_WORLD, and 3 gives 259; the device limits below stop
// at four matrices.
constexpr uint32_t D3DTS_WORLDMATRIX(uint32_t n) { return 256 + n; }

// Light types.
enum LightType : uint32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// State block types.
enum StateBlockType : uint32_t {
    D3DSBT_ALL = 1,
    D3DSBT_PIXELSTATE = 2,
    D3DSBT_VERTEXSTATE = 3,
};

// Flexible vertex format bits.
constexpr uint32_t D3DFVF_POSITION_MASK = 0x00E;
// Position kinds are values of one field, not separate flags. XYZB1 is 6, which has the bits of
// both XYZ (2) and XYZRHW (4), so mask with D3DFVF_POSITION_MASK and compare the result.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_XYZB1 = 0x006;
constexpr uint32_t D3DFVF_XYZB2 = 0x008;
constexpr uint32_t D3DFVF_XYZB3 = 0x00A;
constexpr uint32_t D3DFVF_XYZB4 = 0x00C;
constexpr uint32_t D3DFVF_XYZB5 = 0x00E;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_PSIZE = 0x020;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
// The count is a number in bits 8 to 11, not a flag for each set: D3DFVF_TEX2 shifted right by 8
// gives 2.
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
// Coordinate count of texture set i: bits 16 + 2i; 0 means two.
constexpr uint32_t D3DFVF_TEXCOORDSIZE1(uint32_t i) { return 3u << (i * 2 + 16); }
// The two-bit codes do not follow the count: 1 means three coordinates, 2 means four and 3 means
// one. For set 1 this shifts 1 left by 18, giving 0x40000.
constexpr uint32_t D3DFVF_TEXCOORDSIZE3(uint32_t i) { return 1u << (i * 2 + 16); }
constexpr uint32_t D3DFVF_TEXCOORDSIZE4(uint32_t i) { return 2u << (i * 2 + 16); }

// Vertex shader declaration tokens.
constexpr uint32_t D3DVSD_END() { return 0xFFFFFFFF; }
// The top three bits hold the token type. Stream 1 gives 0x20000001, and the register tokens after
// it read from that stream until another stream token.
constexpr uint32_t D3DVSD_STREAM(uint32_t stream) { return (1u << 29) | stream; }
// Binds the next data of the stream to an input register: register 3 with D3DVSDT_FLOAT2 gives
// 0x40010003.
constexpr uint32_t D3DVSD_REG(uint32_t reg, uint32_t type) { return (2u << 29) | (type << 16) | reg; }
// Shares type 2 with register tokens and is told apart by bit 28; skipping two dwords gives
// 0x50020000.
constexpr uint32_t D3DVSD_SKIP(uint32_t dwords) { return (2u << 29) | (1u << 28) | (dwords << 16); }
// Loads constants from the declaration itself: count times four floats follow the token. Register
// 0 with a count of 1 gives 0x82000000.
constexpr uint32_t D3DVSD_CONST(uint32_t reg, uint32_t count) { return (4u << 29) | (count << 25) | reg; }
constexpr uint32_t D3DVSDT_FLOAT1 = 0;
constexpr uint32_t D3DVSDT_FLOAT2 = 1;
constexpr uint32_t D3DVSDT_FLOAT3 = 2;
constexpr uint32_t D3DVSDT_FLOAT4 = 3;
constexpr uint32_t D3DVSDT_D3DCOLOR = 4;
constexpr uint32_t D3DVSDT_UBYTE4 = 5;
constexpr uint32_t D3DVSDT_SHORT2 = 6;
constexpr uint32_t D3DVSDT_SHORT4 = 7;

// Device creation behaviour.
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x00000004;
// Also lifts the vertex shader version limit in AddVertexShader and sets the starting value of the
// software processing render state.
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

// Capability bits.
constexpr uint32_t D3DCAPS2_CANRENDERWINDOWED = 0x00080000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
// Texture capability bits: sizes must be powers of two; textures must be square.
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;

// Shader versions as the capabilities report them.
constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor) { return 0xFFFE0000 | major << 8 | minor; }
// Version 1.4 gives 0xFFFF0104. The high word is the same for every pixel version, so two of them
// compare as plain numbers, as AddPixelShader does.
constexpr uint32_t PixelShaderVersion(uint32_t major, uint32_t minor) { return 0xFFFF0000 | major << 8 | minor; }

// Adapter identifier flag: skip the driver certification query.
constexpr uint32_t D3DENUM_NO_WHQL_LEVEL = 0x00000002;

// Device cursor: move at once rather than at the next refresh.
constexpr uint32_t D3DCURSOR_IMMEDIATE_UPDATE = 0x00000001;

// Clear flags.
constexpr uint32_t D3DCLEAR_TARGET = 0x00000001;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x00000002;
constexpr uint32_t D3DCLEAR_STENCIL = 0x00000004;

// Render states.
constexpr uint32_t D3DRS_ZENABLE = 7;
constexpr uint32_t D3DRS_FILLMODE = 8;
constexpr uint32_t D3DRS_SHADEMODE = 9;
constexpr uint32_t D3DRS_LINEPATTERN = 10;
constexpr uint32_t D3DRS_ZWRITEENABLE = 14;
constexpr uint32_t D3DRS_ALPHATESTENABLE = 15;
constexpr uint32_t D3DRS_LASTPIXEL = 16;
constexpr uint32_t D3DRS_SRCBLEND = 19;
constexpr uint32_t D3DRS_DESTBLEND = 20;
constexpr uint32_t D3DRS_CULLMODE = 22;
constexpr uint32_t D3DRS_ZFUNC = 23;
constexpr uint32_t D3DRS_ALPHAREF = 24;
constexpr uint32_t D3DRS_ALPHAFUNC = 25;
constexpr uint32_t D3DRS_DITHERENABLE = 26;
constexpr uint32_t D3DRS_ALPHABLENDENABLE = 27;
constexpr uint32_t D3DRS_FOGENABLE = 28;
constexpr uint32_t D3DRS_SPECULARENABLE = 29;
constexpr uint32_t D3DRS_ZVISIBLE = 30;
constexpr uint32_t D3DRS_FOGCOLOR = 34;
constexpr uint32_t D3DRS_FOGTABLEMODE = 35;
constexpr uint32_t D3DRS_FOGSTART = 36;
constexpr uint32_t D3DRS_FOGEND = 37;
constexpr uint32_t D3DRS_FOGDENSITY = 38;
constexpr uint32_t D3DRS_EDGEANTIALIAS = 40;
constexpr uint32_t D3DRS_ZBIAS = 47;
constexpr uint32_t D3DRS_RANGEFOGENABLE = 48;
constexpr uint32_t D3DRS_STENCILENABLE = 52;
constexpr uint32_t D3DRS_STENCILFAIL = 53;
constexpr uint32_t D3DRS_STENCILZFAIL = 54;
constexpr uint32_t D3DRS_STENCILPASS = 55;
// Compares the masked reference with the masked stencil value, in that order, so LESS passes when
// the reference is the smaller one.
constexpr uint32_t D3DRS_STENCILFUNC = 56;
constexpr uint32_t D3DRS_STENCILREF = 57;
constexpr uint32_t D3DRS_STENCILMASK = 58;
constexpr uint32_t D3DRS_STENCILWRITEMASK = 59;
constexpr uint32_t D3DRS_TEXTUREFACTOR = 60;
// First of eight wrap states, one for each texture coordinate set, numbered 128 to 135.
constexpr uint32_t D3DRS_WRAP0 = 128;
constexpr uint32_t D3DRS_CLIPPING = 136;
constexpr uint32_t D3DRS_LIGHTING = 137;
constexpr uint32_t D3DRS_AMBIENT = 139;
constexpr uint32_t D3DRS_FOGVERTEXMODE = 140;
constexpr uint32_t D3DRS_COLORVERTEX = 141;
constexpr uint32_t D3DRS_LOCALVIEWER = 142;
constexpr uint32_t D3DRS_NORMALIZENORMALS = 143;
constexpr uint32_t D3DRS_DIFFUSEMATERIALSOURCE = 145;
constexpr uint32_t D3DRS_SPECULARMATERIALSOURCE = 146;
constexpr uint32_t D3DRS_AMBIENTMATERIALSOURCE = 147;
constexpr uint32_t D3DRS_EMISSIVEMATERIALSOURCE = 148;
constexpr uint32_t D3DRS_VERTEXBLEND = 151;
// A bit mask, bit i for clip plane i, so all six planes make 0x3F.
constexpr uint32_t D3DRS_CLIPPLANEENABLE = 152;
constexpr uint32_t D3DRS_SOFTWAREVERTEXPROCESSING = 153;
constexpr uint32_t D3DRS_POINTSIZE = 154;
constexpr uint32_t D3DRS_POINTSIZE_MIN = 155;
constexpr uint32_t D3DRS_POINTSPRITEENABLE = 156;
constexpr uint32_t D3DRS_POINTSCALEENABLE = 157;
constexpr uint32_t D3DRS_POINTSCALE_A = 158;
constexpr uint32_t D3DRS_POINTSCALE_B = 159;
constexpr uint32_t D3DRS_POINTSCALE_C = 160;
constexpr uint32_t D3DRS_MULTISAMPLEANTIALIAS = 161;
constexpr uint32_t D3DRS_MULTISAMPLEMASK = 162;
constexpr uint32_t D3DRS_PATCHEDGESTYLE = 163;
constexpr uint32_t D3DRS_PATCHSEGMENTS = 164;
constexpr uint32_t D3DRS_POINTSIZE_MAX = 166;
constexpr uint32_t D3DRS_INDEXEDVERTEXBLENDENABLE = 167;
constexpr uint32_t D3DRS_COLORWRITEENABLE = 168;
constexpr uint32_t D3DRS_TWEENFACTOR = 170;
constexpr uint32_t D3DRS_BLENDOP = 171;
// One past the highest render state number.
constexpr uint32_t kRenderStateCount = 172;

// Render state values.
constexpr uint32_t D3DZB_FALSE = 0;
constexpr uint32_t D3DZB_TRUE = 1;
constexpr uint32_t D3DZB_USEW = 2;
constexpr uint32_t D3DFILL_POINT = 1;
constexpr uint32_t D3DFILL_WIREFRAME = 2;
constexpr uint32_t D3DFILL_SOLID = 3;
constexpr uint32_t D3DSHADE_FLAT = 1;
constexpr uint32_t D3DSHADE_GOURAUD = 2;
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DCULL_CW = 2;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DBLEND_ZERO = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCCOLOR = 3;
constexpr uint32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr uint32_t D3DBLEND_DESTALPHA = 7;
constexpr uint32_t D3DBLEND_INVDESTALPHA = 8;
constexpr uint32_t D3DBLEND_DESTCOLOR = 9;
constexpr uint32_t D3DBLEND_INVDESTCOLOR = 10;
constexpr uint32_t D3DBLEND_SRCALPHASAT = 11;
constexpr uint32_t D3DBLEND_BOTHSRCALPHA = 12;
constexpr uint32_t D3DBLEND_BOTHINVSRCALPHA = 13;
constexpr uint32_t D3DBLENDOP_ADD = 1;
constexpr uint32_t D3DBLENDOP_SUBTRACT = 2;
constexpr uint32_t D3DBLENDOP_REVSUBTRACT = 3;
constexpr uint32_t D3DBLENDOP_MIN = 4;
constexpr uint32_t D3DBLENDOP_MAX = 5;
// Each value minus one is a three-bit set of less (1), equal (2) and greater (4): LESSEQUAL is 4,
// and 3 is less plus equal.
constexpr uint32_t D3DCMP_NEVER = 1;
constexpr uint32_t D3DCMP_LESS = 2;
constexpr uint32_t D3DCMP_EQUAL = 3;
constexpr uint32_t D3DCMP_LESSEQUAL = 4;
constexpr uint32_t D3DCMP_GREATER = 5;
constexpr uint32_t D3DCMP_NOTEQUAL = 6;
constexpr uint32_t D3DCMP_GREATEREQUAL = 7;
constexpr uint32_t D3DCMP_ALWAYS = 8;
constexpr uint32_t D3DSTENCILOP_KEEP = 1;
constexpr uint32_t D3DSTENCILOP_ZERO = 2;
constexpr uint32_t D3DSTENCILOP_REPLACE = 3;
// Stops at the limit, while INCR and DECR wrap: in 8 bits, 255 stays 255 here but becomes 0 with
// D3DSTENCILOP_INCR.
constexpr uint32_t D3DSTENCILOP_INCRSAT = 4;
constexpr uint32_t D3DSTENCILOP_DECRSAT = 5;
constexpr uint32_t D3DSTENCILOP_INVERT = 6;
constexpr uint32_t D3DSTENCILOP_INCR = 7;
constexpr uint32_t D3DSTENCILOP_DECR = 8;
constexpr uint32_t D3DFOG_NONE = 0;
constexpr uint32_t D3DFOG_EXP = 1;
constexpr uint32_t D3DFOG_EXP2 = 2;
constexpr uint32_t D3DFOG_LINEAR = 3;
constexpr uint32_t D3DMCS_MATERIAL = 0;
constexpr uint32_t D3DMCS_COLOR1 = 1;
constexpr uint32_t D3DMCS_COLOR2 = 2;
constexpr uint32_t D3DVBF_DISABLE = 0;
// With n weights stored, n + 1 matrices blend, the last weight being one minus the sum of the
// others.
constexpr uint32_t D3DVBF_1WEIGHTS = 1;
constexpr uint32_t D3DVBF_2WEIGHTS = 2;
constexpr uint32_t D3DVBF_3WEIGHTS = 3;
constexpr uint32_t D3DVBF_TWEENING = 255;
constexpr uint32_t D3DVBF_0WEIGHTS = 256;
constexpr uint32_t D3DCOLORWRITEENABLE_RED = 1;
constexpr uint32_t D3DCOLORWRITEENABLE_GREEN = 2;
constexpr uint32_t D3DCOLORWRITEENABLE_BLUE = 4;
constexpr uint32_t D3DCOLORWRITEENABLE_ALPHA = 8;

// Texture stage states.
constexpr uint32_t D3DTSS_COLOROP = 1;
constexpr uint32_t D3DTSS_COLORARG1 = 2;
constexpr uint32_t D3DTSS_COLORARG2 = 3;
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTSS_ALPHAARG1 = 5;
constexpr uint32_t D3DTSS_ALPHAARG2 = 6;
constexpr uint32_t D3DTSS_BUMPENVMAT00 = 7;
constexpr uint32_t D3DTSS_BUMPENVMAT01 = 8;
constexpr uint32_t D3DTSS_BUMPENVMAT10 = 9;
constexpr uint32_t D3DTSS_BUMPENVMAT11 = 10;
constexpr uint32_t D3DTSS_TEXCOORDINDEX = 11;
constexpr uint32_t D3DTSS_ADDRESSU = 13;
constexpr uint32_t D3DTSS_ADDRESSV = 14;
constexpr uint32_t D3DTSS_BORDERCOLOR = 15;
constexpr uint32_t D3DTSS_MAGFILTER = 16;
constexpr uint32_t D3DTSS_MINFILTER = 17;
constexpr uint32_t D3DTSS_MIPFILTER = 18;
constexpr uint32_t D3DTSS_MIPMAPLODBIAS = 19;
constexpr uint32_t D3DTSS_MAXMIPLEVEL = 20;
constexpr uint32_t D3DTSS_MAXANISOTROPY = 21;
constexpr uint32_t D3DTSS_BUMPENVLSCALE = 22;
constexpr uint32_t D3DTSS_BUMPENVLOFFSET = 23;
constexpr uint32_t D3DTSS_TEXTURETRANSFORMFLAGS = 24;
constexpr uint32_t D3DTSS_ADDRESSW = 25;
constexpr uint32_t D3DTSS_COLORARG0 = 26;
constexpr uint32_t D3DTSS_ALPHAARG0 = 27;
constexpr uint32_t D3DTSS_RESULTARG = 28;
// One past the highest texture stage state number, and the stage count.
constexpr uint32_t kTextureStageStateCount = 29;
constexpr uint32_t kTextureStageCount = 8;

// Texture stage state values: operations.
constexpr uint32_t D3DTOP_DISABLE = 1;
constexpr uint32_t D3DTOP_SELECTARG1 = 2;
constexpr uint32_t D3DTOP_SELECTARG2 = 3;
constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTOP_MODULATE2X = 5;
constexpr uint32_t D3DTOP_MODULATE4X = 6;
constexpr uint32_t D3DTOP_ADD = 7;
constexpr uint32_t D3DTOP_ADDSIGNED = 8;
constexpr uint32_t D3DTOP_ADDSIGNED2X = 9;
constexpr uint32_t D3DTOP_SUBTRACT = 10;
constexpr uint32_t D3DTOP_ADDSMOOTH = 11;
constexpr uint32_t D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr uint32_t D3DTOP_BLENDTEXTUREALPHA = 13;
constexpr uint32_t D3DTOP_BLENDFACTORALPHA = 14;
constexpr uint32_t D3DTOP_BLENDTEXTUREALPHAPM = 15;
constexpr uint32_t D3DTOP_BLENDCURRENTALPHA = 16;
constexpr uint32_t D3DTOP_PREMODULATE = 17;
constexpr uint32_t D3DTOP_MODULATEALPHA_ADDCOLOR = 18;
constexpr uint32_t D3DTOP_MODULATECOLOR_ADDALPHA = 19;
constexpr uint32_t D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20;
constexpr uint32_t D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21;
constexpr uint32_t D3DTOP_BUMPENVMAP = 22;
constexpr uint32_t D3DTOP_BUMPENVMAPLUMINANCE = 23;
constexpr uint32_t D3DTOP_DOTPRODUCT3 = 24;
// Computes Arg0 + Arg1 * Arg2; this and D3DTOP_LERP are the operations that read the third
// argument states, COLORARG0 and ALPHAARG0.
constexpr uint32_t D3DTOP_MULTIPLYADD = 25;
constexpr uint32_t D3DTOP_LERP = 26;
// Arguments and their modifiers.
constexpr uint32_t D3DTA_SELECTMASK = 0x0000000F;
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTA_TFACTOR = 3;
constexpr uint32_t D3DTA_SPECULAR = 4;
constexpr uint32_t D3DTA_TEMP = 5;
// Modifiers lie above D3DTA_SELECTMASK, so they are added with OR: texture with complement is
// 0x12, and masking it gives 2 again.
constexpr uint32_t D3DTA_COMPLEMENT = 0x00000010;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x00000020;
// Filters and addressing.
constexpr uint32_t D3DTEXF_NONE = 0;
constexpr uint32_t D3DTEXF_POINT = 1;
constexpr uint32_t D3DTEXF_LINEAR = 2;
constexpr uint32_t D3DTEXF_ANISOTROPIC = 3;
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_MIRROR = 2;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTADDRESS_BORDER = 4;
constexpr uint32_t D3DTADDRESS_MIRRORONCE = 5;
// Texture coordinate index: the set number in the low word, generation above.
constexpr uint32_t D3DTSS_TCI_PASSTHRU = 0x00000;
// Generation replaces the vertex coordinates, while the low word still picks the wrap state:
// 0x10001 uses camera-space normals with the wrap mode of set 1.
constexpr uint32_t D3DTSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
// Texture transform flags.
constexpr uint32_t D3DTTFF_DISABLE = 0;
constexpr uint32_t D3DTTFF_COUNT1 = 1;
constexpr uint32_t D3DTTFF_COUNT2 = 2;
constexpr uint32_t D3DTTFF_COUNT3 = 3;
constexpr uint32_t D3DTTFF_COUNT4 = 4;
// A flag added to a count: 3 + 256 = 259 divides the first two coordinates by the third.
constexpr uint32_t D3DTTFF_PROJECTED = 256;

// Device limits the drawing code relies on.
constexpr uint32_t kMaxLights = 8;
constexpr uint32_t kMaxClipPlanes = 6;
constexpr uint32_t kMaxStreams = 16;
constexpr uint32_t kVertexShaderConstantCount = 96;
constexpr uint32_t kPixelShaderConstantCount = 8;
// Transform slots kept by a device: view, projection, 8 texture and 4 world matrices.
constexpr uint32_t kMaxWorldMatrices = 4;

}  // namespace platform::gfx

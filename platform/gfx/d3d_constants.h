#pragma once
// Result codes, formats, flags and state numbers of the device model, with the
// numeric values the drawing code was written against.
#include <cstdint>

namespace platform::gfx {

using HResult = int32_t;

constexpr HResult MakeResult(uint32_t code) { return static_cast<HResult>(code); }
constexpr bool Succeeded(HResult result) { return result >= 0; }
constexpr bool Failed(HResult result) { return result < 0; }

// Results.
constexpr HResult D3D_OK = 0;
constexpr HResult E_FAIL = MakeResult(0x80004005);
constexpr HResult E_OUTOFMEMORY = MakeResult(0x8007000E);
constexpr HResult D3DERR_WRONGTEXTUREFORMAT = MakeResult(0x88760818);
constexpr HResult D3DERR_OUTOFVIDEOMEMORY = MakeResult(0x8876017C);
constexpr HResult D3DERR_NOTFOUND = MakeResult(0x88760866);
constexpr HResult D3DERR_MOREDATA = MakeResult(0x88760867);
constexpr HResult D3DERR_DEVICELOST = MakeResult(0x88760868);
constexpr HResult D3DERR_DEVICENOTRESET = MakeResult(0x88760869);
constexpr HResult D3DERR_NOTAVAILABLE = MakeResult(0x8876086A);
constexpr HResult D3DERR_INVALIDDEVICE = MakeResult(0x8876086B);
constexpr HResult D3DERR_INVALIDCALL = MakeResult(0x8876086C);

// The interface version the client asks for.
constexpr uint32_t D3D_SDK_VERSION = 220;

// Surface formats.
enum Format : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    // Block-compressed formats carry their four-character codes.
    D3DFMT_DXT1 = 0x31545844,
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

enum Pool : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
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
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x00000200;

// Lock flags.
constexpr uint32_t D3DLOCK_READONLY = 0x00000010;
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x00001000;
constexpr uint32_t D3DLOCK_DISCARD = 0x00002000;

// Primitive types.
enum PrimitiveType : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
// Bytes of one vertex of an FVF code (position, normal, colours and
// two-float texture coordinate sets); 0 for a code without a position.
constexpr uint32_t FvfVertexSize(uint32_t fvf) {
    uint32_t size = (fvf & D3DFVF_XYZRHW) ? 16 : (fvf & D3DFVF_XYZ) ? 12 : 0;
    if (size == 0) return 0;
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> 8);
}

// Transform states.
constexpr uint32_t D3DTS_VIEW = 2;
constexpr uint32_t D3DTS_PROJECTION = 3;
constexpr uint32_t D3DTS_TEXTURE0 = 16;
constexpr uint32_t D3DTS_WORLD = 256;

// Vertex shader declaration tokens: stream selector, register loads, skips, end.
constexpr uint32_t D3DVSD_END = 0xFFFFFFFF;
constexpr uint32_t D3DVSDT_FLOAT1 = 0;
constexpr uint32_t D3DVSDT_FLOAT2 = 1;
constexpr uint32_t D3DVSDT_FLOAT3 = 2;
constexpr uint32_t D3DVSDT_FLOAT4 = 3;
constexpr uint32_t D3DVSDT_D3DCOLOR = 4;
constexpr uint32_t D3DVSDT_UBYTE4 = 5;
constexpr uint32_t D3DVSDT_SHORT2 = 6;
constexpr uint32_t D3DVSDT_SHORT4 = 7;
constexpr uint32_t D3DVSD_TOKEN_STREAM = 1;
constexpr uint32_t D3DVSD_TOKEN_STREAMDATA = 2;
constexpr uint32_t D3DVSD_TOKEN_END = 7;
constexpr uint32_t D3DVSD_STREAM(uint32_t stream) { return D3DVSD_TOKEN_STREAM << 29 | stream; }
constexpr uint32_t D3DVSD_REG(uint32_t reg, uint32_t type) { return D3DVSD_TOKEN_STREAMDATA << 29 | type << 16 | reg; }
constexpr uint32_t D3DVSD_SKIP(uint32_t dwords) { return D3DVSD_TOKEN_STREAMDATA << 29 | 0x10000000u | dwords << 16; }
constexpr uint32_t D3DVSD_TOKENTYPE(uint32_t token) { return token >> 29; }
constexpr bool D3DVSD_ISSKIP(uint32_t token) { return (token & 0x10000000u) != 0; }
constexpr uint32_t D3DVSD_DATATYPE(uint32_t token) { return token >> 16 & 0xF; }
constexpr uint32_t D3DVSD_SKIPCOUNT(uint32_t token) { return token >> 16 & 0xF; }

// Device creation behaviour.
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x00000004;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

// Capability bits.
constexpr uint32_t D3DCAPS2_CANRENDERWINDOWED = 0x00080000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;

// Shader versions as the capabilities report them.
constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor) { return 0xFFFE0000 | major << 8 | minor; }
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
constexpr uint32_t D3DRS_FOGCOLOR = 34;
constexpr uint32_t D3DRS_EDGEANTIALIAS = 40;
constexpr uint32_t D3DRS_STENCILENABLE = 52;
constexpr uint32_t D3DRS_TEXTUREFACTOR = 60;
constexpr uint32_t D3DRS_CLIPPING = 136;
constexpr uint32_t D3DRS_LIGHTING = 137;
constexpr uint32_t D3DRS_AMBIENT = 139;
constexpr uint32_t D3DRS_VERTEXBLEND = 151;
constexpr uint32_t D3DRS_CLIPPLANEENABLE = 152;
constexpr uint32_t D3DRS_MULTISAMPLEANTIALIAS = 161;
constexpr uint32_t D3DRS_INDEXEDVERTEXBLENDENABLE = 167;
constexpr uint32_t D3DRS_COLORWRITEENABLE = 168;
constexpr uint32_t D3DRS_BLENDOP = 171;
// One past the highest render state number.
constexpr uint32_t D3DRS_SOFTWAREVERTEXPROCESSING = 153;
constexpr uint32_t D3DRS_POINTSPRITEENABLE = 156;

constexpr uint32_t kRenderStateCount = 174;

// Render state values.
constexpr uint32_t D3DFILL_POINT = 1;
constexpr uint32_t D3DFILL_WIREFRAME = 2;
constexpr uint32_t D3DFILL_SOLID = 3;
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DCULL_CW = 2;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DBLEND_ZERO = 1;
constexpr uint32_t D3DBLEND_ONE = 2;
constexpr uint32_t D3DBLEND_SRCALPHA = 5;
constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;

// Texture stage states.
constexpr uint32_t D3DTSS_COLOROP = 1;
constexpr uint32_t D3DTSS_COLORARG1 = 2;
constexpr uint32_t D3DTSS_COLORARG2 = 3;
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTSS_ALPHAARG1 = 5;
constexpr uint32_t D3DTSS_ALPHAARG2 = 6;
constexpr uint32_t D3DTSS_TEXCOORDINDEX = 11;
constexpr uint32_t D3DTSS_ADDRESSU = 13;
constexpr uint32_t D3DTSS_ADDRESSV = 14;
constexpr uint32_t D3DTSS_MAGFILTER = 16;
constexpr uint32_t D3DTSS_MINFILTER = 17;
constexpr uint32_t D3DTSS_MIPFILTER = 18;
constexpr uint32_t D3DTSS_TEXTURETRANSFORMFLAGS = 24;
constexpr uint32_t D3DTSS_RESULTARG = 28;
// One past the highest texture stage state number, and the stage count.
constexpr uint32_t kTextureStageStateCount = 29;
constexpr uint32_t kTextureStageCount = 8;

// Texture stage state values.
constexpr uint32_t D3DTOP_DISABLE = 1;
constexpr uint32_t D3DTOP_SELECTARG1 = 2;
constexpr uint32_t D3DTOP_SELECTARG2 = 3;
constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTOP_BLENDTEXTUREALPHA = 12;
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTEXF_NONE = 0;
constexpr uint32_t D3DTEXF_POINT = 1;
constexpr uint32_t D3DTEXF_LINEAR = 2;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTTFF_DISABLE = 0;

}  // namespace platform::gfx

#pragma once
// Loaders of the fixed shaders the device set-up installs: each reads a
// shader text from an archive and hands it, with the vertex declaration of
// its slot, to the device's shader slots.
#include <cstdint>
#include <span>

#include "core/archive/data_archive.h"

// Element types of a vertex declaration of stream 0.
enum class VertexElementType : uint8_t { Float2, Float3, Colour };

struct VertexElement {
    uint8_t reg;  // input register
    VertexElementType type;
};

// The device side of the loaders (the engine's device wrapper implements it).
class ShaderTextTarget {
public:
    virtual ~ShaderTextTarget() = default;
    virtual bool SetVertexShaderFromText(int32_t slot, const uint8_t* text, uint32_t size,
                                         std::span<const VertexElement> declaration) = 0;
    virtual bool SetPixelShaderFromText(int32_t slot, const uint8_t* text, uint32_t size) = 0;
};

// Each reads the named file of the archive under the Load lock and passes it
// to its slot under the Container lock as well. True when the file was read.
bool LoadFixedVertexShader0(ArchiveId archive, const char* name, ShaderTextTarget& target);
bool LoadFixedVertexShader1(ArchiveId archive, const char* name, ShaderTextTarget& target);
bool LoadFixedVertexShader2(ArchiveId archive, const char* name, ShaderTextTarget& target);
bool LoadFixedPixelShader0(ArchiveId archive, const char* name, ShaderTextTarget& target);
bool LoadFixedPixelShader1(ArchiveId archive, const char* name, ShaderTextTarget& target);

// The declarations of vertex slots 0, 1 and 2.
std::span<const VertexElement> FixedVertexDeclaration(int32_t slot);

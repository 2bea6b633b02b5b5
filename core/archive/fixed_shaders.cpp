/*
 * Reads a shader text from an archive into the shared read buffer and passes it to a numbered slot
 * of the target. The public loaders only fix the slot and forward to a vertex or a pixel helper.
 * The vertex helper also looks up the declaration for its slot.
 */
#include "core/archive/fixed_shaders.h"

#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"

namespace {

using T = VertexElementType;
// List position is not the register: the third element here feeds register 7.
constexpr VertexElement kRigid[] = {{0, T::Float3}, {3, T::Float3}, {7, T::Float2}};
constexpr VertexElement kBlend[] = {{0, T::Float3}, {1, T::Float2}, {2, T::Colour}, {3, T::Float3}, {7, T::Float2}};
constexpr VertexElement kRigidColour[] = {{0, T::Float3}, {3, T::Float3}, {5, T::Colour}, {7, T::Float2}};

bool LoadVertexShader(int32_t slot, ArchiveId archive, const char* name, ShaderTextTarget& target) {
    // Held until return, because the target is given a pointer into the shared buffer, not a copy.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(archive, name, &size)) return false;
    // Taken after the read, so a failed read returns without it.
    LockKeeper_Container container;
    target.SetVertexShaderFromText(slot, GetReadBuffer(), size, FixedVertexDeclaration(slot));
    return true;
}

bool LoadPixelShader(int32_t slot, ArchiveId archive, const char* name, ShaderTextTarget& target) {
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(archive, name, &size)) return false;
    // Same lock order as in LoadVertexShader: Load, then Container.
    LockKeeper_Container container;
    target.SetPixelShaderFromText(slot, GetReadBuffer(), size);
    return true;
}

}  // namespace

// The spans view static arrays and stay valid after return; other slots yield an empty span.
std::span<const VertexElement> FixedVertexDeclaration(int32_t slot) {
    switch (slot) {
        case 0: return kRigid;
        case 1: return kBlend;
        case 2: return kRigidColour;
        default: return {};
    }
}

bool LoadFixedVertexShader0(ArchiveId archive, const char* name, ShaderTextTarget& target) {
    return LoadVertexShader(0, archive, name, target);
}
bool LoadFixedVertexShader1(ArchiveId archive, const char* name, ShaderTextTarget& target) {
    return LoadVertexShader(1, archive, name, target);
}
bool LoadFixedVertexShader2(ArchiveId archive, const char* name, ShaderTextTarget& target) {
    return LoadVertexShader(2, archive, name, target);
}
bool LoadFixedPixelShader0(ArchiveId archive, const char* name, ShaderTextTarget& target) {
    return LoadPixelShader(0, archive, name, target);
}
bool LoadFixedPixelShader1(ArchiveId archive, const char* name, ShaderTextTarget& target) {
    return LoadPixelShader(1, archive, name, target);
}

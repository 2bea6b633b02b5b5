#pragma once
// Draw lists record drawing commands into a byte stream between Begin and
// End and replay them at the outermost End, writing consecutive quads (or
// points) into one dynamic buffer and drawing each run with one call.
//
// Stream records start with a 32-bit little-endian word whose low byte is
// the tag; every field is 32 bits. A run header (tag 4 for quads, 2 for
// points) holds the number of elements of its run in its high 16 bits (0 for
// a run closed empty, which replays as a skip). A command that names a
// texture holds an id into the list's table of the recording (0: none).
// Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine3d/vertex_cache.h"
#include "platform/gfx/direct3d.h"

class dxTexture;

// Tags of the 2D list.
namespace tag2d {
inline constexpr uint8_t kSkip = 0, kTexture = 1, kRenderState = 2, kStageState = 3, kRun = 4;
inline constexpr uint8_t kRect = 5, kRectDepth = 6, kSprite = 7, kSpriteDepth = 8, kWhole = 9, kWholeDepth = 10;
inline constexpr uint8_t kRotation = 11, kMode = 12;
}  // namespace tag2d

namespace tag3d {
inline constexpr uint8_t kSkip = 0, kTexture = 1, kRenderState = 2, kStageState = 3, kRun = 4;
inline constexpr uint8_t kFrame = 5, kQuad = 6, kQuadUv = 7, kOrientation = 8;
}  // namespace tag3d

namespace tagpoint {
inline constexpr uint8_t kSkip = 0, kTexture = 1, kRun = 2;
}

inline constexpr uint32_t kFvf2D = 0x144;     // XYZRHW, DIFFUSE, TEX1: 28 bytes
inline constexpr uint32_t kFvf3D = 0x142;     // XYZ, DIFFUSE, TEX1: 24 bytes
inline constexpr uint32_t kFvfPoint = 0x42;   // XYZ, DIFFUSE: 16 bytes

// One record read from a stream: its bytes (tag word first), the tag word
// and the tag.
struct StreamRecord {
    std::span<const uint8_t> bytes;
    uint32_t word = 0;
    uint8_t tag = 0;
    float F(int field) const;
    uint32_t W(int field) const;
};
bool ReadRecord(std::span<const uint8_t> stream, size_t at, std::span<const uint32_t> sizes, uint8_t firstTag,
                StreamRecord* record);
// Skips, render states and stage states (the same tags in the 2D and 3D
// lists); false for other tags.
bool ApplyStateRecord(const StreamRecord& record);

// The fixed-capacity command stream.
class dxCommandStream {
public:
    bool Allocate(uint32_t bytes);
    void Free();
    void Empty() { used_ = 0; }
    // Appends words; false (nothing written) when they do not fit.
    bool Write(std::span<const uint32_t> words);
    void Overwrite(uint32_t offset, uint32_t word);
    uint32_t Used() const { return used_; }
    uint32_t Capacity() const { return static_cast<uint32_t>(bytes_.size()); }
    std::span<const uint8_t> Bytes() const { return {bytes_.data(), used_}; }

private:
    std::vector<uint8_t> bytes_;
    uint32_t used_ = 0;
};

// Nesting, stream and open run shared by the three lists.
class dxDrawList {
public:
    bool Recording() const { return nesting_ > 0; }
    int32_t Nesting() const { return nesting_; }
    std::span<const uint8_t> Commands() const { return stream_.Bytes(); }
    uint32_t CommandBytes() const { return stream_.Capacity(); }

    // Opens a run (or keeps the open one while it has room); false when no
    // recording is open or the stream is full.
    bool OpenQuadRun();
    void CloseQuadRun();

    // State commands (tags 2 and 3 of the 2D and 3D lists); they close the run.
    bool SetRenderState(uint32_t state, uint32_t value);
    bool SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);

protected:
    bool Write(std::initializer_list<uint32_t> words);
    // The element writers: open or continue a run, write, count.
    bool WriteElement(std::initializer_list<uint32_t> words);
    bool BeginCommon();
    bool EndCommon();
    void ResetCommon();

    int32_t nesting_ = 0;
    dxCommandStream stream_;
    int64_t openRun_ = -1;
    int32_t runCount_ = 0;
    uint32_t runTag_ = 4;
    uint32_t largestRun_ = 0;
};

// The 2D and 3D lists: quads in a dynamic quad buffer.
class dxQuadList : public dxDrawList {
public:
    dxQuadList(uint32_t fvf, int kind) : fvf_(fvf), kind_(kind) {}
    virtual ~dxQuadList() = default;
    dxQuadList(const dxQuadList&) = delete;
    dxQuadList& operator=(const dxQuadList&) = delete;

    bool Create(uint32_t commandBytes, uint32_t quads);
    void Release();
    bool Begin();
    void End();
    bool IsCreated() const { return quads_.HasBuffer(); }
    uint32_t QuadCapacity() const { return quads_.Capacity(); }

protected:
    virtual void ResetRecording() = 0;
    virtual void Replay() = 0;
    // Walks the stream: runs, textures, states and the list's own records
    // (rotation and mode, or frames); anything else ends the replay.
    void WalkStream(std::span<const uint32_t> sizes);
    virtual bool ReplayRun(std::span<const uint8_t> stream, size_t& at, uint32_t quads) = 0;
    virtual void ApplyTexture(uint32_t id) = 0;
    virtual bool ApplyListRecord(const StreamRecord& record) = 0;

    dxQuadBuffer quads_;

private:
    uint32_t fvf_;
    int kind_;  // 0 2D, 1 3D: which render states Begin sets
};

class dxDrawList2D : public dxQuadList {
public:
    dxDrawList2D() : dxQuadList(kFvf2D, 0) {}
    ~dxDrawList2D() override { Release(); }

    // The record's texture (kind 0), else none.
    bool SetTexture(const dxTexture* record);
    bool SetTexture(const std::shared_ptr<platform::gfx::Texture>& texture);
    bool SetRotation(float angle, float offsetX, float offsetY);
    bool SetMode(uint32_t mode);
    bool DrawRect(float x, float y, float width, float height, float sx, float sy, float sw, float sh,
                  uint32_t colour);
    bool DrawRectDepth(float x, float y, float width, float height, float sx, float sy, float sw, float sh,
                       float depth, uint32_t colour);
    bool DrawSprite(float x, float y, float sx, float sy, float width, float height, uint32_t colour);
    bool DrawSpriteDepth(float x, float y, float depth, float sx, float sy, float width, float height,
                         uint32_t colour);
    bool DrawWhole(float x, float y, uint32_t colour);
    bool DrawWholeDepth(float x, float y, float depth, uint32_t colour);

    // What the recording set last.
    const std::shared_ptr<platform::gfx::Texture>& CurrentTexture() const { return texture_; }
    float Angle() const { return angle_; }
    float OffsetX() const { return offsetX_; }
    float OffsetY() const { return offsetY_; }
    uint32_t Mode() const { return mode_; }

private:
    void ResetRecording() override;
    void Replay() override;
    bool ReplayRun(std::span<const uint8_t> stream, size_t& at, uint32_t quads) override;
    bool ApplyListRecord(const StreamRecord& record) override;
    void WriteQuad(uint8_t* vertex, float x, float y, float width, float height, float u0, float v0, float u1,
                   float v1, float z, uint32_t colour) const;
    void ApplyTexture(uint32_t id) override;

    std::vector<std::shared_ptr<platform::gfx::Texture>> textures_;  // ids of the recording
    std::shared_ptr<platform::gfx::Texture> texture_;
    float textureWidth_ = 0, textureHeight_ = 0;
    uint32_t mode_ = 0;
    float angle_ = 0, cos_ = 1, sin_ = 0, offsetX_ = 0, offsetY_ = 0;
};

class dxDrawList3D : public dxQuadList {
public:
    dxDrawList3D() : dxQuadList(kFvf3D, 1) {}
    ~dxDrawList3D() override { Release(); }

    bool SetTexture(const dxTexture* record);
    // Bit 0 camera-facing, bit 1 lying flat, bit 2 oriented.
    bool SetFrameFlags(uint32_t flags);
    bool SetOrientation(float x, float y, float z, float w);
    bool DrawQuad(float cx, float cy, float cz, float halfWidth, float halfHeight, uint32_t colour);
    bool DrawQuadUv(float cx, float cy, float cz, float halfWidth, float halfHeight, float u0, float v0, float u1,
                    float v1, uint32_t colour);

private:
    void ResetRecording() override;
    void Replay() override;
    bool ReplayRun(std::span<const uint8_t> stream, size_t& at, uint32_t quads) override;
    bool ApplyListRecord(const StreamRecord& record) override;
    void ApplyTexture(uint32_t id) override;

    std::vector<const dxTexture*> textures_;
    const dxTexture* texture_ = nullptr;
    uint32_t frameFlags_ = 0;
    float orientation_[4] = {0, 0, 0, 1};
    platform::gfx::Matrix frames_[3];  // camera-facing, lying flat, oriented
};

class dxPointList : public dxDrawList {
public:
    dxPointList() = default;
    ~dxPointList() { Release(); }
    dxPointList(const dxPointList&) = delete;
    dxPointList& operator=(const dxPointList&) = delete;

    bool Create(uint32_t commandBytes, uint32_t points);
    void Release();
    bool Begin();
    void End();
    bool IsCreated() const { return buffer_ != nullptr; }

    bool SetTexture(const dxTexture* record);
    bool DrawPoint(float x, float y, float z, uint32_t colour);

private:
    void Replay();
    bool Reserve(uint32_t points, uint8_t** out, uint32_t* first);

    std::vector<const dxTexture*> textures_;
    const dxTexture* texture_ = nullptr;
    std::shared_ptr<platform::gfx::VertexBuffer> buffer_;
    uint32_t capacity_ = 0;
    uint32_t writePosition_ = 0;
};

// The one 2D list of the client.
dxDrawList2D& GetDrawList2D();

// 3D frames: rotation about x, and the rotation of a unit quaternion.
platform::gfx::Matrix MatrixRotationX(float angle);
platform::gfx::Matrix RotationOfQuaternion(float x, float y, float z, float w);
// p x M with the divide by w.
void TransformCoord(const platform::gfx::Matrix& m, const float in[3], float out[3]);

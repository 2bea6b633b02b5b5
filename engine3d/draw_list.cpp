/*
 * Records 2D quads, 3D quads and points as tagged 32-bit words between Begin and End, then turns
 * the words into vertices and draws when the outermost End is reached. Neighbouring elements share
 * a run, which is one header word with a count, and a run is filled into a vertex buffer in one
 * go. A texture change closes the run, while rotation, mode, frame and orientation are worked out
 * on the CPU and may sit inside it. Recording and replay use the same member fields for the
 * current state, so both have to start from the same defaults.
 */
#include "engine3d/draw_list.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/math/quaternion.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/texture.h"

using platform::gfx::D3DLOCK_DISCARD;
using platform::gfx::D3DLOCK_NOOVERWRITE;
using platform::gfx::D3DPOOL_DEFAULT;
using platform::gfx::D3DPT_POINTLIST;
using platform::gfx::D3DRS_ALPHABLENDENABLE;
using platform::gfx::D3DRS_ALPHATESTENABLE;
using platform::gfx::D3DRS_CULLMODE;
using platform::gfx::D3DRS_DESTBLEND;
using platform::gfx::D3DRS_FOGENABLE;
using platform::gfx::D3DRS_LIGHTING;
using platform::gfx::D3DRS_POINTSPRITEENABLE;
using platform::gfx::D3DRS_SOFTWAREVERTEXPROCESSING;
using platform::gfx::D3DRS_SRCBLEND;
using platform::gfx::D3DRS_ZENABLE;
using platform::gfx::D3DRS_ZWRITEENABLE;
using platform::gfx::D3DTA_DIFFUSE;
using platform::gfx::D3DTA_TEXTURE;
using platform::gfx::D3DTEXF_LINEAR;
using platform::gfx::D3DTEXF_NONE;
using platform::gfx::D3DTEXF_POINT;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTSS_ADDRESSU;
using platform::gfx::D3DTSS_ADDRESSV;
using platform::gfx::D3DTSS_ALPHAARG1;
using platform::gfx::D3DTSS_ALPHAARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_COLORARG1;
using platform::gfx::D3DTSS_COLORARG2;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_MAGFILTER;
using platform::gfx::D3DTSS_MINFILTER;
using platform::gfx::D3DTSS_MIPFILTER;
using platform::gfx::D3DTSS_TEXCOORDINDEX;
using platform::gfx::D3DTS_VIEW;
using platform::gfx::D3DTS_WORLD;
using platform::gfx::D3DUSAGE_DYNAMIC;
using platform::gfx::D3DUSAGE_WRITEONLY;
using platform::gfx::Device;
using platform::gfx::Failed;
using platform::gfx::Matrix;
using platform::gfx::Succeeded;
using platform::gfx::SurfaceDesc;
using platform::gfx::Texture;

namespace {

// Keeps the bits of the float rather than its value, so floats travel through a stream of words
// unchanged; StreamRecord::F turns them back.
uint32_t W(float f) { return std::bit_cast<uint32_t>(f); }

// Copies the bytes instead of casting the pointer, so alignment does not matter. The caller must
// already have checked that four bytes remain at this offset.
uint32_t WordAt(std::span<const uint8_t> s, size_t at) {
    uint32_t w = 0;
    std::memcpy(&w, s.data() + at, 4);
    return w;
}

float FloatAt(std::span<const uint8_t> s, size_t at) { return std::bit_cast<float>(WordAt(s, at)); }

// Takes the pointer by reference and moves it on, so successive calls lay out a vertex field by
// field in call order.
void Put(uint8_t*& p, float f) {
    std::memcpy(p, &f, 4);
    p += 4;
}

void Put(uint8_t*& p, uint32_t w) {
    std::memcpy(p, &w, 4);
    p += 4;
}

struct ListStateValue {
    uint32_t state;
    uint32_t value;
};

constexpr uint32_t kNotSet = 0xFFFFFFFF;

// Render states of the outermost Begin: 2D, 3D, points (kNotSet: left alone).
struct ListStates {
    uint32_t state;
    // Indexed by the kind given to SetBeginStates: 0 for 2D, 1 for 3D, 2 for points.
    uint32_t values[3];
};
// 2D ignores depth altogether; 3D quads and points are tested against it but do not write it, so
// they do not hide one another.
constexpr ListStates kBeginStates[] = {
    {D3DRS_ZENABLE, {0, 1, 1}},
    {D3DRS_ZWRITEENABLE, {0, 0, 0}},
    {D3DRS_ALPHATESTENABLE, {0, 0, kNotSet}},
    {D3DRS_SRCBLEND, {5, 5, 5}},
    {D3DRS_DESTBLEND, {6, 6, 2}},
    {D3DRS_ALPHABLENDENABLE, {1, 1, 1}},
    {D3DRS_CULLMODE, {1, 1, 1}},
    {D3DRS_FOGENABLE, {0, 0, kNotSet}},
    {29, {0, 0, 0}},  // specular
    {D3DRS_LIGHTING, {0, 0, 0}},
    {D3DRS_POINTSPRITEENABLE, {kNotSet, kNotSet, 1}},
    {157, {kNotSet, kNotSet, 1}},  // point scale
    {154, {kNotSet, kNotSet, std::bit_cast<uint32_t>(10.0f)}},
    {155, {kNotSet, kNotSet, std::bit_cast<uint32_t>(1.0f)}},
    {166, {kNotSet, kNotSet, std::bit_cast<uint32_t>(32.0f)}},
    {158, {kNotSet, kNotSet, std::bit_cast<uint32_t>(0.0f)}},
    {159, {kNotSet, kNotSet, std::bit_cast<uint32_t>(100.0f)}},
    {160, {kNotSet, kNotSet, std::bit_cast<uint32_t>(0.0f)}},
};

// Sets the device state at once, at Begin, although the drawing waits for End. State changed
// directly on the device in between is therefore what the replay draws with.
void SetBeginStates(int kind) {
    for (const ListStates& s : kBeginStates) {
        if (s.values[kind] != kNotSet) SetRenderStateCached(s.state, s.values[kind]);
    }
    // 2D sprites are usually drawn one texel to a pixel, where point sampling keeps them sharp;
    // the other lists scale their textures and so filter linearly.
    const uint32_t filter = kind == 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    constexpr ListStateValue kStage0[] = {
        {D3DTSS_COLORARG1, D3DTA_DIFFUSE}, {D3DTSS_COLORARG2, D3DTA_TEXTURE}, {D3DTSS_COLOROP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAARG1, D3DTA_DIFFUSE}, {D3DTSS_ALPHAARG2, D3DTA_TEXTURE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_ADDRESSU, 1},              {D3DTSS_ADDRESSV, 1},
        {D3DTSS_MIPFILTER, D3DTEXF_NONE},
    };
    for (const ListStateValue& s : kStage0) SetTextureStageStateCached(0, s.state, s.value);
    SetTextureStageStateCached(0, D3DTSS_MAGFILTER, filter);
    SetTextureStageStateCached(0, D3DTSS_MINFILTER, filter);
    // A disabled colour operation ends the chain of texture stages, so whatever was set on later
    // stages has no effect.
    SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Byte sizes of the records by tag (0: not a record of that list).
constexpr uint32_t kSize2D[] = {4, 8, 12, 16, 4, 40, 44, 32, 36, 16, 20, 16, 8};
// Sizes count the tag word too: a 3D quad is a tag, five floats and a colour, 7 words or 28 bytes.
// A record whose fields change needs its entry here changed as well, or the walk loses its place.
constexpr uint32_t kSize3D[] = {4, 8, 12, 16, 4, 8, 28, 44, 20};

uint32_t RecordSize(std::span<const uint32_t> sizes, uint8_t tag) { return tag < sizes.size() ? sizes[tag] : 0; }

}  // namespace

// One record of a stream; false when the stream ends, the tag is below
// firstTag or not in the table, or the record does not fit.
bool ReadRecord(std::span<const uint8_t> s, size_t at, std::span<const uint32_t> sizes, uint8_t firstTag,
                StreamRecord* record) {
    // The subtraction is unsigned, so the offset must not lie beyond the end. Callers keep to this
    // by advancing only over bytes that were found to fit.
    if (s.size() - at < 4) return false;
    const uint32_t word = WordAt(s, at);
    // The tag is the low byte alone, because a run header carries its element count in the upper
    // 16 bits of the same word.
    const auto tag = static_cast<uint8_t>(word);
    // A run is read with a higher firstTag, so a texture or state record inside it is refused
    // rather than applied halfway through a vertex batch.
    const uint32_t size = tag >= firstTag ? RecordSize(sizes, tag) : 0;
    if (size == 0 || s.size() - at < size) return false;
    *record = StreamRecord{s.subspan(at, size), word, tag};
    return true;
}

namespace {

// Returns a number from 1 up, with 0 kept for no texture, and reuses the entry of a value seen
// before. The 3D and point lists store plain record pointers here, so those records must stay
// alive until the outermost End has replayed.
uint32_t TableId(auto& table, const auto& value) {
    if (!value) return 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == value) return static_cast<uint32_t>(i + 1);
    }
    table.push_back(value);
    return static_cast<uint32_t>(table.size());
}

}  // namespace

// ---- the stream ----

float StreamRecord::F(int field) const { return FloatAt(bytes, 4 + 4 * static_cast<size_t>(field)); }
// Field 0 is the word after the tag, so field 2 starts at byte 12. The field must lie within the
// size of the record's tag.
uint32_t StreamRecord::W(int field) const { return WordAt(bytes, 4 + 4 * static_cast<size_t>(field)); }

// Handles the records common to both quad lists and returns false for others, so WalkStream can
// offer them to the list itself. The 2D tag numbers serve for both lists, so the 3D tags must
// agree with them here.
bool ApplyStateRecord(const StreamRecord& r) {
    switch (r.tag) {
        case tag2d::kSkip: return true;
        case tag2d::kRenderState: SetRenderStateCached(r.W(0), r.W(1)); return true;
        case tag2d::kStageState: SetTextureStageStateCached(r.W(0), r.W(1), r.W(2)); return true;
        default: return false;
    }
}

// Reached both from WalkStream and from inside a run, because SetRotation and SetMode do not close
// the run. Sine and cosine are computed here once per rotation record, not for every quad.
bool dxDrawList2D::ApplyListRecord(const StreamRecord& r) {
    if (r.tag == tag2d::kRotation) {
        angle_ = r.F(0);
        offsetX_ = r.F(1);
        offsetY_ = r.F(2);
        cos_ = std::cos(angle_);
        sin_ = std::sin(angle_);
        return true;
    }
    if (r.tag == tag2d::kMode) {
        mode_ = r.W(0);
        return true;
    }
    return false;
}

bool dxDrawList3D::ApplyListRecord(const StreamRecord& r) {
    if (r.tag == tag3d::kFrame) {
        frameFlags_ = r.W(0);
        return true;
    }
    if (r.tag == tag3d::kOrientation) {
        // Frame 2 is the one an orientation record replaces; frames 0 and 1 are fixed for the
        // whole replay.
        frames_[2] = RotationOfQuaternion(r.F(0), r.F(1), r.F(2), r.F(3));
        return true;
    }
    return false;
}

// The size is fixed here; Write does not grow the buffer but refuses what no longer fits.
bool dxCommandStream::Allocate(uint32_t bytes) {
    bytes_.assign(bytes, 0);
    used_ = 0;
    return true;
}

void dxCommandStream::Free() {
    bytes_.clear();
    // Clearing alone would keep the capacity; this asks for the memory to be given back.
    bytes_.shrink_to_fit();
    used_ = 0;
}

bool dxCommandStream::Write(std::span<const uint32_t> words) {
    const size_t n = words.size() * 4;
    // Either the whole record goes in or nothing does, so a full stream does not end in half a
    // record. The difference cannot wrap, as the used part never exceeds the buffer.
    if (n > bytes_.size() - used_) return false;
    std::memcpy(bytes_.data() + used_, words.data(), n);
    used_ += static_cast<uint32_t>(n);
    return true;
}

void dxCommandStream::Overwrite(uint32_t offset, uint32_t word) {
    // Patches only words that were already written; an offset past the used part is ignored.
    if (offset + 4 <= used_) std::memcpy(bytes_.data() + offset, &word, 4);
}

// ---- common ----

bool dxDrawList::Write(std::initializer_list<uint32_t> words) {
    return nesting_ > 0 && stream_.Write({words.begin(), words.size()});
}

// Makes sure a run with room for one more element is open. A run that has reached largestRun_ is
// closed and a new one started, because replay locks vertex space for a whole run at once.
bool dxDrawList::OpenQuadRun() {
    if (nesting_ <= 0) return false;
    if (openRun_ >= 0 && static_cast<uint32_t>(runCount_) < largestRun_) return true;
    CloseQuadRun();
    const uint32_t at = stream_.Used();
    // Writes the header with a count of zero to hold the place; CloseQuadRun fills in the count
    // once it is known.
    if (!Write({runTag_})) return false;
    openRun_ = at;
    runCount_ = 0;
    return true;
}

bool dxDrawList::SetRenderState(uint32_t state, uint32_t value) {
    if (nesting_ <= 0) return false;
    // A run is drawn with one set of device states, so elements recorded after the change need a
    // run of their own.
    CloseQuadRun();
    return Write({tag2d::kRenderState, state, value});
}

bool dxDrawList::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (nesting_ <= 0) return false;
    CloseQuadRun();
    return Write({tag2d::kStageState, stage, type, value});
}

// Patches the header with the final count: three quads give 3 << 16 with the run tag in the low
// byte. Does nothing when no run is open, so it may be called before every state change.
void dxDrawList::CloseQuadRun() {
    if (openRun_ < 0) return;
    // An empty run, left when its first element did not fit, becomes a zero word, which replay
    // steps over as a four-byte record instead of starting a run.
    const uint32_t header = runCount_ == 0 ? 0 : static_cast<uint32_t>(runCount_) << 16 | runTag_;
    stream_.Overwrite(static_cast<uint32_t>(openRun_), header);
    openRun_ = -1;
    runCount_ = 0;
}

bool dxDrawList::WriteElement(std::initializer_list<uint32_t> words) {
    // The element is counted only after it was written, so the count in the header matches the
    // records that follow even when the stream fills up.
    if (!OpenQuadRun() || !Write(words)) return false;
    ++runCount_;
    return true;
}

// Returns true just for the outermost Begin. Nested calls raise the depth and go on recording into
// the same stream.
bool dxDrawList::BeginCommon() {
    if (nesting_++ != 0) return false;
    stream_.Empty();
    openRun_ = -1;
    runCount_ = 0;
    return true;
}

// Returns true when the outermost level closes and something was recorded, which is the caller's
// sign to replay. The last run has to be closed first, or its header would still hold a count of
// zero.
bool dxDrawList::EndCommon() {
    if (nesting_ <= 0) return false;
    if (--nesting_ != 0 || stream_.Used() == 0) return false;
    CloseQuadRun();
    return true;
}

void dxDrawList::ResetCommon() {
    nesting_ = 0;
    stream_.Free();
    openRun_ = -1;
    runCount_ = 0;
    largestRun_ = 0;
}

bool dxQuadList::Create(uint32_t commandBytes, uint32_t quads) {
    // Starts from nothing, so Create may be called again to change the sizes; a failure halfway is
    // cleaned up in the same way.
    Release();
    if (!stream_.Allocate(commandBytes) || !quads_.Create(fvf_, quads)) {
        Release();
        return false;
    }
    // A run may hold as many quads as the vertex buffer, so that one lock can take it whole.
    largestRun_ = quads;
    return true;
}

void dxQuadList::Release() {
    quads_.Release();
    ResetCommon();
    ResetRecording();
}

bool dxQuadList::Begin() {
    // Fails without raising the depth. End also returns early without a buffer, so an unchecked
    // Begin and End pair stays balanced.
    if (!quads_.HasBuffer()) return false;
    if (BeginCommon()) {
        ResetRecording();
        quads_.Bind();
        SetBeginStates(kind_);
    }
    return true;
}

void dxQuadList::End() {
    if (!quads_.HasBuffer()) return;
    if (EndCommon()) Replay();
    // Clearing comes after the replay, which still needs the stream and the texture table. A
    // nested End leaves both alone.
    if (nesting_ == 0) {
        stream_.Empty();
        ResetRecording();
    }
}

// Replays the stream from the start: run headers go to ReplayRun, the other records change the
// state for what follows. It stops at the first record it cannot read or place.
void dxQuadList::WalkStream(std::span<const uint32_t> sizes) {
    const std::span<const uint8_t> s = stream_.Bytes();
    size_t at = 0;
    StreamRecord r;
    while (ReadRecord(s, at, sizes, 0, &r)) {
        if (r.tag == tag2d::kRun) {
            at += 4;
            // ReplayRun moves the offset past the run's records itself. When it fails, the offset
            // may stand in the middle of a run, so the walk cannot go on.
            if (!ReplayRun(s, at, r.word >> 16)) return;
            continue;
        }
        if (r.tag == tag2d::kTexture) {
            ApplyTexture(r.W(0));
        } else if (!ApplyStateRecord(r) && !ApplyListRecord(r)) {
            return;  // a quad outside a run
        }
        at += r.bytes.size();
    }
}

// ---- the 2D list ----

void dxDrawList2D::ResetRecording() {
    textures_.clear();
    texture_.reset();
    textureWidth_ = textureHeight_ = 0;
    mode_ = 0;
    angle_ = offsetX_ = offsetY_ = sin_ = 0;
    cos_ = 1;
}

bool dxDrawList2D::SetTexture(const dxTexture* record) {
    // A record of another kind counts as no texture. The texture is taken from the record now, at
    // recording time, unlike in the 3D list.
    return SetTexture(record && record->kind == 0 ? record->GetTexture() : nullptr);
}

bool dxDrawList2D::SetTexture(const std::shared_ptr<Texture>& texture) {
    if (nesting_ <= 0) return false;
    // Setting the same texture again writes nothing and leaves the run open, so sprites that share
    // a texture end up in one batch.
    if (texture == texture_) return true;
    CloseQuadRun();
    if (!Write({tag2d::kTexture, TableId(textures_, texture)})) return false;
    // Remembered only after the write succeeded; otherwise a repeated call would be taken for no
    // change and the texture would be lost.
    texture_ = texture;
    return true;
}

// Leaves the run open, since rotation is applied to the corners on the CPU; quads with different
// angles can share a batch. The angle is in radians and takes effect while bit 0 of the mode is
// set.
bool dxDrawList2D::SetRotation(float angle, float offsetX, float offsetY) {
    if (nesting_ <= 0) return false;
    if (angle == angle_ && offsetX == offsetX_ && offsetY == offsetY_) return true;
    if (!Write({tag2d::kRotation, W(angle), W(offsetX), W(offsetY)})) return false;
    angle_ = angle;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    return true;
}

bool dxDrawList2D::SetMode(uint32_t mode) {
    if (nesting_ <= 0) return false;
    if (mode == mode_) return true;
    if (!Write({tag2d::kMode, mode})) return false;
    mode_ = mode;
    return true;
}

bool dxDrawList2D::DrawRect(float x, float y, float width, float height, float sx, float sy, float sw, float sh,
                            uint32_t colour) {
    // The order of the words is the order of the field numbers in ReplayRun: position 0 and 1,
    // size 2 and 3, source rectangle in texels 4 to 7, colour 8.
    return WriteElement({tag2d::kRect, W(x), W(y), W(width), W(height), W(sx), W(sy), W(sw), W(sh), colour});
}

bool dxDrawList2D::DrawRectDepth(float x, float y, float width, float height, float sx, float sy, float sw,
                                 float sh, float depth, uint32_t colour) {
    return WriteElement(
        {tag2d::kRectDepth, W(x), W(y), W(width), W(height), W(sx), W(sy), W(sw), W(sh), W(depth), colour});
}

bool dxDrawList2D::DrawSprite(float x, float y, float sx, float sy, float width, float height, uint32_t colour) {
    // Width and height serve as both the size on screen and the size of the source area, so a
    // sprite is drawn unscaled.
    return WriteElement({tag2d::kSprite, W(x), W(y), W(sx), W(sy), W(width), W(height), colour});
}

bool dxDrawList2D::DrawSpriteDepth(float x, float y, float depth, float sx, float sy, float width, float height,
                                   uint32_t colour) {
    return WriteElement({tag2d::kSpriteDepth, W(x), W(y), W(depth), W(sx), W(sy), W(width), W(height), colour});
}

bool dxDrawList2D::DrawWhole(float x, float y, uint32_t colour) {
    // Carries no size: replay takes it from the texture current at that point, and without a
    // texture the quad has no area.
    return WriteElement({tag2d::kWhole, W(x), W(y), colour});
}

bool dxDrawList2D::DrawWholeDepth(float x, float y, float depth, uint32_t colour) {
    return WriteElement({tag2d::kWholeDepth, W(x), W(y), W(depth), colour});
}

// An id of 0 or one outside the table selects no texture. The size stays 0 when it cannot be read,
// which ReplayRun checks before dividing by it.
void dxDrawList2D::ApplyTexture(uint32_t id) {
    texture_ = id >= 1 && id <= textures_.size() ? textures_[id - 1] : nullptr;
    textureWidth_ = textureHeight_ = 0;
    SurfaceDesc desc;
    if (texture_ && Succeeded(texture_->GetLevelDesc(0, &desc))) {
        textureWidth_ = static_cast<float>(desc.width);
        textureHeight_ = static_cast<float>(desc.height);
    }
    SetTextureCached(0, texture_);
}

void dxDrawList2D::WriteQuad(uint8_t* p, float x, float y, float width, float height, float u0, float v0,
                             float u1, float v1, float z, uint32_t colour) const {
    // Shifts by half a pixel so that texel centres fall on pixel centres in Direct3D's screen
    // coordinates: x 10 and width 4 run from 9.5 to 13.5.
    const float left = x - 0.5f, top = y - 0.5f, right = left + width, bottom = top + height;
    struct Corner {
        float x, y, u, v;
    };
    // Corners go bottom left, top left, bottom right, top right; the 3D list writes its corners in
    // the same order.
    Corner corners[4] = {{left, bottom, u0, v1}, {left, top, u0, v0}, {right, bottom, u1, v1}, {right, top, u1, v0}};
    if (mode_ & 1) {
        // The turning point is the quad's centre minus the offset, so an offset of zero spins the
        // quad in place.
        const float px = (left + right) * 0.5f - offsetX_;
        const float py = (top + bottom) * 0.5f - offsetY_;
        for (Corner& c : corners) {
            const float dx = c.x - px, dy = c.y - py;
            // With y growing downwards, a positive angle turns counter-clockwise on screen: at a
            // quarter turn, a corner 10 to the right of the turning point moves to 10 above it.
            c.x = px + dx * cos_ + dy * sin_;
            c.y = py + dy * cos_ - dx * sin_;
        }
    }
    // Each vertex is seven words, 28 bytes; their order has to match the vertex format the quad
    // buffer was created with.
    for (const Corner& c : corners) {
        Put(p, c.x);
        Put(p, c.y);
        Put(p, z);
        Put(p, 1.0f);
        Put(p, colour);
        Put(p, c.u);
        Put(p, c.v);
    }
}

// Turns one run into vertices and draws them. Returns false when the lock fails or a record is
// broken; in the second case the quads finished so far are still drawn.
bool dxDrawList2D::ReplayRun(std::span<const uint8_t> s, size_t& at, uint32_t quads) {
    uint8_t* vertices = nullptr;
    if (!quads_.Lock(quads, &vertices)) return false;
    const uint32_t stride = quads_.Stride() * 4;
    uint32_t written = 0;
    bool intact = true;
    while (written < quads) {
        StreamRecord r;
        if (!ReadRecord(s, at, kSize2D, tag2d::kRect, &r)) {
            intact = false;
            break;
        }
        const uint8_t tag = r.tag;
        auto f = [&](int field) { return r.F(field); };
        auto w = [&](int field) { return r.W(field); };
        const float tw = textureWidth_, th = textureHeight_;
        // Turns a source area in texels into texture coordinates: with a texture 256 wide, sx 64
        // and sw 32 give 0.25 and 0.375. Without a usable size they are all 0, which avoids
        // dividing by zero.
        auto uv = [&](float sx, float sy, float sw, float sh, float* u) {
            if (!texture_ || tw == 0 || th == 0) {
                u[0] = u[1] = u[2] = u[3] = 0;
                return;
            }
            u[0] = sx / tw;
            u[1] = sy / th;
            u[2] = (sx + sw) / tw;
            u[3] = (sy + sh) / th;
        };
        uint8_t* vertex = vertices + size_t{written} * stride;
        float u[4];
        switch (tag) {
            case tag2d::kRect:
                uv(f(4), f(5), f(6), f(7), u);
                WriteQuad(vertex, f(0), f(1), f(2), f(3), u[0], u[1], u[2], u[3], 0.0f, w(8));
                ++written;
                break;
            case tag2d::kRectDepth:
                uv(f(4), f(5), f(6), f(7), u);
                WriteQuad(vertex, f(0), f(1), f(2), f(3), u[0], u[1], u[2], u[3], f(8), w(9));
                ++written;
                break;
            case tag2d::kSprite:
                uv(f(2), f(3), f(4), f(5), u);
                WriteQuad(vertex, f(0), f(1), f(4), f(5), u[0], u[1], u[2], u[3], 0.0f, w(6));
                ++written;
                break;
            case tag2d::kSpriteDepth:
                uv(f(3), f(4), f(5), f(6), u);
                WriteQuad(vertex, f(0), f(1), f(5), f(6), u[0], u[1], u[2], u[3], f(2), w(7));
                ++written;
                break;
            case tag2d::kWhole:
            case tag2d::kWholeDepth: {
                const bool textured = texture_ != nullptr;
                const float one = textured ? 1.0f : 0.0f;
                const bool depth = tag == tag2d::kWholeDepth;
                WriteQuad(vertex, f(0), f(1), tw, th, 0, 0, one, one, depth ? f(2) : 0.0f, w(depth ? 3 : 2));
                ++written;
                break;
            }
            // Rotation and mode records inside the run change the state for the next quads but are
            // not counted, as the header counts quads alone.
            default: ApplyListRecord(r); break;
        }
        at += r.bytes.size();
    }
    quads_.Unlock(written);
    quads_.Flush();
    return intact;
}

void dxDrawList2D::Replay() {
    // Recording left its last values in these fields. The stream holds only changes from the
    // defaults, so replay must begin at the defaults too.
    texture_.reset();
    textureWidth_ = textureHeight_ = 0;
    mode_ = 0;
    // The offsets can keep their old values: with cosine 1 and sine 0 the turning point cancels
    // out of the corner formula.
    angle_ = sin_ = 0;
    cos_ = 1;
    WalkStream(kSize2D);
}

// ---- the 3D list ----

Matrix MatrixRotationX(float angle) {
    // Laid out for row vectors, as TransformCoord uses them: a positive quarter turn takes the y
    // axis to the z axis.
    Matrix m = Matrix::Identity();
    const float c = std::cos(angle), s = std::sin(angle);
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

Matrix RotationOfQuaternion(float x, float y, float z, float w) {
    const Matrix4 rotation = MatrixFromQuaternion(Quaternion{x, y, z, w});
    Matrix m;
    // The two matrix types are copied byte for byte, so they must agree in size and element order;
    // the assertion covers the size.
    static_assert(sizeof m.m == sizeof rotation.m);
    std::memcpy(m.m, rotation.m, sizeof m.m);
    return m;
}

// Multiplies the point as a row vector with w 1, so the translation is row 3, then divides by the
// resulting w, or leaves it undivided when w is 0. Reads three floats only, which lets callers
// pass a longer corner row.
void TransformCoord(const Matrix& m, const float in[3], float out[3]) {
    float r[4];
    for (int j = 0; j < 4; ++j) r[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + m.m[3][j];
    const float inv = r[3] != 0 ? 1.0f / r[3] : 1.0f;
    for (int j = 0; j < 3; ++j) out[j] = r[j] * inv;
}

void dxDrawList3D::ResetRecording() {
    textures_.clear();
    texture_ = nullptr;
    frameFlags_ = 0;
    // The quaternion 0, 0, 0, 1 is no rotation and matches the identity that Replay puts in frame
    // 2.
    orientation_[0] = orientation_[1] = orientation_[2] = 0;
    orientation_[3] = 1;
}

bool dxDrawList3D::SetTexture(const dxTexture* record) {
    if (nesting_ <= 0) return false;
    // Compares records, not the textures in them; two records with one texture still split the
    // run.
    if (record == texture_) return true;
    CloseQuadRun();
    if (!Write({tag3d::kTexture, TableId(textures_, record)})) return false;
    texture_ = record;
    return true;
}

bool dxDrawList3D::SetFrameFlags(uint32_t flags) {
    if (nesting_ <= 0) return false;
    if (flags == frameFlags_) return true;
    // Written without closing the run: the frame is applied while the vertices are computed, so
    // quads of different frames can share a batch.
    if (!Write({tag3d::kFrame, flags})) return false;
    frameFlags_ = flags;
    return true;
}

bool dxDrawList3D::SetOrientation(float x, float y, float z, float w) {
    if (nesting_ <= 0) return false;
    if (x == orientation_[0] && y == orientation_[1] && z == orientation_[2] && w == orientation_[3]) return true;
    if (!Write({tag3d::kOrientation, W(x), W(y), W(z), W(w)})) return false;
    orientation_[0] = x;
    orientation_[1] = y;
    orientation_[2] = z;
    orientation_[3] = w;
    return true;
}

bool dxDrawList3D::DrawQuad(float cx, float cy, float cz, float halfWidth, float halfHeight, uint32_t colour) {
    // The sizes are half extents around the centre: a half width of 2 gives a quad 4 wide.
    return WriteElement({tag3d::kQuad, W(cx), W(cy), W(cz), W(halfWidth), W(halfHeight), colour});
}

bool dxDrawList3D::DrawQuadUv(float cx, float cy, float cz, float halfWidth, float halfHeight, float u0, float v0,
                              float u1, float v1, uint32_t colour) {
    return WriteElement(
        {tag3d::kQuadUv, W(cx), W(cy), W(cz), W(halfWidth), W(halfHeight), W(u0), W(v0), W(u1), W(v1), colour});
}

void dxDrawList3D::ApplyTexture(uint32_t id) {
    const dxTexture* record = id >= 1 && id <= textures_.size() ? textures_[id - 1] : nullptr;
    // The texture is fetched from its record during replay, so what the record holds at End is
    // what gets drawn. Records of kinds other than 0 to 2 draw without a texture.
    SetTextureCached(0, record && record->kind >= 0 && record->kind <= 2 ? record->GetTexture() : nullptr);
}

bool dxDrawList3D::ReplayRun(std::span<const uint8_t> s, size_t& at, uint32_t quads) {
    uint8_t* vertices = nullptr;
    if (!quads_.Lock(quads, &vertices)) return false;
    uint8_t* p = vertices;
    // Two counts are needed: quads read from the run, which end the loop, and quads written, which
    // are drawn. They differ when a quad has no frame.
    uint32_t counted = 0, written = 0;
    bool intact = true;
    while (counted < quads) {
        StreamRecord r;
        if (!ReadRecord(s, at, kSize3D, tag3d::kFrame, &r)) {
            intact = false;
            break;
        }
        const uint8_t tag = r.tag;
        auto f = [&](int field) { return r.F(field); };
        auto w = [&](int field) { return r.W(field); };
        if (!ApplyListRecord(r)) {
            ++counted;
            // The lowest set bit wins, so flags 6 choose frame 1. With none of the three bits set
            // the quad is skipped.
            const int frame = (frameFlags_ & 1) ? 0 : (frameFlags_ & 2) ? 1 : (frameFlags_ & 4) ? 2 : -1;
            if (frame >= 0) {
                // Works on a copy, so the frame stays a pure rotation and each quad puts its own
                // centre in the translation row.
                Matrix m = frames_[frame];
                m.m[3][0] = f(0);
                m.m[3][1] = f(1);
                m.m[3][2] = f(2);
                const float hw = f(3), hh = f(4);
                const bool withUv = tag == tag3d::kQuadUv;
                // A quad without coordinates of its own shows the whole texture, 0 to 1 both ways.
                const float u0 = withUv ? f(5) : 0, v0 = withUv ? f(6) : 0;
                const float u1 = withUv ? f(7) : 1, v1 = withUv ? f(8) : 1;
                const uint32_t colour = w(withUv ? 9 : 5);
                // The quad lies in its own xy plane; v0 belongs to the upper edge, at plus half
                // height.
                const float corners[4][5] = {
                    {-hw, -hh, 0, u0, v1}, {-hw, hh, 0, u0, v0}, {hw, -hh, 0, u1, v1}, {hw, hh, 0, u1, v0}};
                for (const auto& c : corners) {
                    float out[3];
                    TransformCoord(m, c, out);
                    Put(p, out[0]);
                    Put(p, out[1]);
                    Put(p, out[2]);
                    Put(p, colour);
                    Put(p, c[3]);
                    Put(p, c[4]);
                }
                ++written;
            }
        }
        at += r.bytes.size();
    }
    quads_.Unlock(written);
    quads_.Flush();
    return intact;
}

void dxDrawList3D::Replay() {
    texture_ = nullptr;
    frameFlags_ = 0;
    Device* device = GetEngineDevice();
    Matrix view = Matrix::Identity();
    // The view is read at the outermost End, so the camera set by then counts, not the one at
    // Begin.
    if (device) device->GetTransform(D3DTS_VIEW, &view);
    frames_[0] = Matrix::Identity();
    for (int i = 0; i < 3; ++i) {
        // The transpose of a pure rotation is its inverse, so frame 0 undoes the camera's turn and
        // its quads face the viewer. The view's translation is left out because the quad's centre
        // takes that row.
        for (int j = 0; j < 3; ++j) frames_[0].m[i][j] = view.m[j][i];
    }
    // A negative quarter turn about x lays the quad flat: the corner (hw, hh, 0) becomes (hw, 0,
    // -hh) before the centre is added.
    frames_[1] = MatrixRotationX(-std::numbers::pi_v<float> / 2);
    frames_[2] = Matrix::Identity();
    // The corners are already in world space when written, so the world transform must not move
    // them again.
    if (device) device->SetTransform(D3DTS_WORLD, Matrix::Identity());
    WalkStream(kSize3D);
}

// ---- the point list ----

bool dxPointList::Create(uint32_t commandBytes, uint32_t points) {
    Release();
    Device* device = GetEngineDevice();
    // The limit of 0x100000 points at 16 bytes each keeps the buffer at 16 MiB, well inside a
    // 32-bit byte count.
    if (!device || points == 0 || points > 0x100000 || !stream_.Allocate(commandBytes)) return false;
    const uint32_t usage =
        UsesSoftwareVertexProcessing() ? 0x218u : D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    if (Failed(device->CreateVertexBuffer(points * 16, usage, kFvfPoint, D3DPOOL_DEFAULT, &buffer_))) {
        Release();
        return false;
    }
    capacity_ = points;
    // Starting at the end makes the buffer look full, so the first Reserve wraps to 0 and asks for
    // fresh memory.
    writePosition_ = points;
    largestRun_ = points;
    runTag_ = tagpoint::kRun;
    return true;
}

void dxPointList::Release() {
    buffer_.reset();
    capacity_ = writePosition_ = 0;
    ResetCommon();
    runTag_ = tagpoint::kRun;
    textures_.clear();
    texture_ = nullptr;
}

bool dxPointList::Begin() {
    if (!buffer_) return false;
    if (BeginCommon()) {
        textures_.clear();
        texture_ = nullptr;
        SetRenderStateCached(D3DRS_SOFTWAREVERTEXPROCESSING, UsesSoftwareVertexProcessing() ? 1 : 0);
        // Direct3D 8 accepts a vertex format code in place of a shader handle, which selects
        // fixed-function vertex processing.
        SetVertexShaderCached(kFvfPoint);
        SetPixelShaderCached(0);
        SetStreamSourceCached(0, buffer_, 16);
        SetBeginStates(2);
    }
    return true;
}

void dxPointList::End() {
    if (!buffer_) return;
    if (EndCommon()) Replay();
    if (nesting_ == 0) {
        stream_.Empty();
        textures_.clear();
        texture_ = nullptr;
    }
}

bool dxPointList::SetTexture(const dxTexture* record) {
    if (nesting_ <= 0) return false;
    if (record == texture_) return true;
    CloseQuadRun();
    if (!Write({tagpoint::kTexture, TableId(textures_, record)})) return false;
    texture_ = record;
    return true;
}

bool dxPointList::DrawPoint(float x, float y, float z, uint32_t colour) {
    // Points carry no tag of their own: the four words are the finished 16-byte vertex, so replay
    // can copy a whole run at once.
    return WriteElement({W(x), W(y), W(z), colour});
}

// Hands out vertex space in a ring. With capacity 1000 and position 900, a request for 150 does
// not fit in the 100 left and starts again at 0. The caller must unlock the buffer after a true
// result.
bool dxPointList::Reserve(uint32_t points, uint8_t** out, uint32_t* first) {
    if (!buffer_ || points > capacity_) return false;
    // Promises Direct3D that vertices of earlier draws stay untouched, so it need not wait for
    // them. On wrapping that no longer holds, and the discard flag asks for new memory instead.
    uint32_t flags = D3DLOCK_NOOVERWRITE;
    if (capacity_ - writePosition_ < points) {
        writePosition_ = 0;
        flags = D3DLOCK_DISCARD;
    }
    *first = writePosition_;
    if (Failed(buffer_->Lock(writePosition_ * 16, points * 16, out, flags))) return false;
    writePosition_ += points;
    return true;
}

void dxPointList::Replay() {
    Device* device = GetEngineDevice();
    const std::span<const uint8_t> s = stream_.Bytes();
    size_t at = 0;
    while (device && s.size() - at >= 4) {
        const uint32_t word = WordAt(s, at);
        const uint8_t tag = static_cast<uint8_t>(word);
        if (tag == tagpoint::kSkip) {
            at += 4;
        } else if (tag == tagpoint::kTexture && s.size() - at >= 8) {
            const uint32_t id = WordAt(s, at + 4);
            const dxTexture* record = id >= 1 && id <= textures_.size() ? textures_[id - 1] : nullptr;
            SetTextureCached(0, record && record->kind >= 0 && record->kind <= 2 ? record->GetTexture() : nullptr);
            at += 8;
        } else if (tag == tagpoint::kRun) {
            const uint32_t points = word >> 16;
            const size_t bytes = size_t{points} * 16;
            uint8_t* target = nullptr;
            uint32_t first = 0;
            // The length is checked before Reserve, so the buffer is not locked for a run whose
            // points are not all in the stream.
            if (s.size() - at - 4 < bytes || !Reserve(points, &target, &first)) return;
            std::memcpy(target, s.data() + at + 4, bytes);
            // The buffer has to be unlocked before the draw call reads from it.
            buffer_->Unlock();
            device->DrawPrimitive(D3DPT_POINTLIST, first, points);
            at += 4 + bytes;
        } else {
            return;
        }
    }
}

dxDrawList2D& GetDrawList2D() {
    // Built on the first call and shared by all callers, so their Begin and End pairs nest in one
    // recording.
    static dxDrawList2D list;
    return list;
}

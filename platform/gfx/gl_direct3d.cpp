/*
 * Draws the Direct3D 8 device model through OpenGL 3.3. Setters on the device only record into its
 * state object; a draw call turns that state into a linked program (cached by a key of the states
 * it depends on), bound targets, vertex inputs, uniforms and samplers, and sends what changed.
 * Surfaces and textures share one kind of storage, which pairs an OpenGL texture with copies in
 * memory for locking. OpenGL runs only on the thread that created the device, and work from other
 * threads is queued until a device call there drains it. Adapter queries, and devices for windows
 * without an OpenGL surface, go to the headless implementation.
 */
#include "platform/gfx/gl_direct3d.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/gl_fixed_function.h"
#include "platform/gfx/gl_formats.h"
#include "platform/gfx/gl_shader_translator.h"
#include "platform/gfx/surface_format.h"
#include "platform/gfx/vertex_layout.h"
#include "platform/window/window_system.h"

namespace platform::gfx {
namespace {

constexpr uint32_t kPresentIntervalImmediate = 0x80000000;
// A texture unit beside the stages' units (see GlDevice's constructor).
constexpr GLenum kSpareTextureUnit = GL_TEXTURE0 + kTextureStageCount;

// The device's context. It belongs to the thread that created the device;
// OpenGL work asked for on other threads (loader threads create and fill
// textures and buffers) waits in a queue until that thread next uses the
// device. Resources that outlive the device skip their clean-up.
class GlContext {
public:
    // The constructing thread becomes the owner for good. The surface is a plain pointer and is
    // not owned, so it must outlive the context.
    explicit GlContext(GlSurface* surface) : surface_(surface), owner_(std::this_thread::get_id()) {}

    GlSurface* Surface() const { return surface_; }
    // True on the owning thread once the context is current there.
    bool MakeCurrent() const {
        // The thread is compared before the surface is touched, so a loader thread can never pull
        // the context away from the owner. After Close this is false everywhere, which is how late
        // resource destructors come to do nothing.
        return alive_ && std::this_thread::get_id() == owner_ && surface_ && surface_->MakeCurrent();
    }
    // Runs the work now on the owning thread, or queues it.
    void Run(std::function<void()> work) {
        // On the owner the work runs at once or, when the context can't be made current, is
        // dropped; it is not queued for later. Ready, not Run, empties the queue of work from
        // other threads.
        if (std::this_thread::get_id() == owner_) {
            if (MakeCurrent()) work();
            return;
        }
        std::lock_guard lock(mutex_);
        // Tested under the mutex that Close holds while clearing, so no work can slip into the
        // queue after it was emptied for the last time.
        if (alive_) queue_.push_back(std::move(work));
    }
    // On the owning thread: makes the context current and runs queued work.
    bool Ready() {
        if (!MakeCurrent()) return false;
        std::vector<std::function<void()>> work;
        {
            // The queue is swapped out and the lock released before any task runs, so loader
            // threads can go on queuing during long uploads. What they add meanwhile waits for the
            // next Ready.
            std::lock_guard lock(mutex_);
            work.swap(queue_);
        }
        for (auto& task : work) task();
        return true;
    }
    // Queued work is thrown away, not run. Resources may hold the context by shared pointer long
    // after this, and from here on their Run calls have no effect.
    void Close() {
        std::lock_guard lock(mutex_);
        alive_ = false;
        queue_.clear();
    }

private:
    GlSurface* surface_;
    std::thread::id owner_;
    // Atomic because MakeCurrent reads it without taking the mutex.
    std::atomic<bool> alive_{true};
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};
using ContextRef = std::shared_ptr<GlContext>;
// An OpenGL object name shared with the queued work that fills it in.
using GlName = std::shared_ptr<GLuint>;

// ---- storage of surfaces and textures ----

// One OpenGL texture (or none, for surfaces held in memory only) with a copy
// of each level in memory for the levels the processor may lock.
class GlStore {
public:
    // The flags come in a few combinations. Ordinary textures have gpu off and lockable on: memory
    // holds the picture and Unlock sends it to OpenGL. Targets have gpu on: OpenGL holds the
    // picture, with a memory copy only when lockable. Image surfaces set memoryOnly and never get
    // an OpenGL texture, so their name stays 0.
    GlStore(ContextRef context, SurfaceDesc desc, uint32_t levels, bool gpu, bool lockable, bool memoryOnly)
        : context_(std::move(context)), desc_(desc), levels_(levels), gpu_(gpu), lockable_(lockable),
          locked_(levels, false) {
        // A target that can't be locked gets no memory copy, so shadow_ stays empty. Code that
        // indexes Shadow must first know that HasShadow is true.
        if (!gpu_ || lockable_) {
            for (uint32_t level = 0; level < levels; ++level) {
                shadow_.emplace_back(SurfaceByteSize(desc.format, Width(level), Height(level)));
            }
        }
        memoryOnly_ = memoryOnly;
        if (!memoryOnly) CreateTexture();
    }
    ~GlStore() {
        // The task holds the shared name, not the store, which is gone by the time a queued task
        // runs. If the creating task is still queued it comes first and fills in the number that
        // this one then deletes; a name still 0 was never created.
        context_->Run([name = texture_] {
            if (*name) glDeleteTextures(1, name.get());
        });
    }
    GlStore(const GlStore&) = delete;
    GlStore& operator=(const GlStore&) = delete;

    const SurfaceDesc& Desc() const { return desc_; }
    // Each side halves per level and stops at 1: a 64 x 16 texture has 2 x 1 at level 5, since 64
    // >> 5 is 2 and 16 >> 5 is 0.
    uint32_t Width(uint32_t level) const { return std::max(desc_.width >> level, 1u); }
    uint32_t Height(uint32_t level) const { return std::max(desc_.height >> level, 1u); }
    uint32_t Levels() const { return levels_; }
    GLuint Texture() const { return *texture_; }
    // Whether the picture lives on the graphics side (targets) rather than in memory.
    bool Gpu() const { return gpu_; }
    bool IsDepth() const { return IsDepthFormat(desc_.format); }
    bool Locked(uint32_t level) const { return locked_[level]; }
    std::vector<uint8_t>& Shadow(uint32_t level) { return shadow_[level]; }
    bool HasShadow() const { return !shadow_.empty(); }

    // Hands out a pointer into the level's copy in memory, so no OpenGL mapping stays open while
    // the caller writes. A second lock of the same level is refused until Unlock, but different
    // levels can be locked together. A null rect means the whole level; the pitch is that of the
    // whole level even for a small rectangle.
    HResult Lock(uint32_t level, LockedRect* locked, const Rect* rect) {
        if (!locked || level >= levels_ || !lockable_ || locked_[level]) return D3DERR_INVALIDCALL;
        const Rect r = rect ? *rect : Rect{0, 0, static_cast<int32_t>(Width(level)), static_cast<int32_t>(Height(level))};
        if (!Inside(level, r)) return D3DERR_INVALIDCALL;
        // Draws change only the OpenGL side of a target, so its copy in memory is refreshed before
        // the caller may read it.
        if (gpu_) Download(level);
        const uint32_t pitch = SurfacePitch(desc_.format, Width(level));
        locked->pitch = static_cast<int32_t>(pitch);
        const bool blocks = IsCompressedFormat(desc_.format);
        // Compressed formats are addressed in 4 x 4 blocks: a rectangle at left 8, top 4 starts at
        // block 2 of block row 1. The divisions are exact because Inside has refused corners off
        // the block grid. For a plain format with 4-byte units and a pitch of 256, left 10, top 2
        // gives byte 2 * 256 + 10 * 4 = 552.
        const size_t x = blocks ? r.left / 4 : r.left, y = blocks ? r.top / 4 : r.top;
        locked->bits = shadow_[level].data() + y * pitch + x * FormatUnitBytes(desc_.format);
        locked_[level] = true;
        return D3D_OK;
    }

    // Sends the whole level, whatever rectangle was locked, since the rectangle isn't remembered.
    // For image surfaces the upload does nothing and the bytes simply stay in memory.
    HResult Unlock(uint32_t level) {
        if (level >= levels_ || !locked_[level]) return D3DERR_INVALIDCALL;
        locked_[level] = false;
        Upload(level);
        return D3D_OK;
    }

    // Rectangles are half open, must not be empty and must lie within the level. The signs are
    // tested first because the casts to unsigned below would turn a negative edge into a huge one.
    bool Inside(uint32_t level, const Rect& r) const {
        if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top) return false;
        if (static_cast<uint32_t>(r.right) > Width(level) || static_cast<uint32_t>(r.bottom) > Height(level)) {
            return false;
        }
        if (!IsCompressedFormat(desc_.format)) return true;
        // Compressed rectangles must start on a block edge and end on one or at the level's own
        // edge. In a level 10 wide, 8 to 10 is accepted because 10 is the width, while 4 to 6 is
        // refused. Without the exception a 2 x 2 mip level could never be locked.
        return r.left % 4 == 0 && r.top % 4 == 0 &&
               (r.right % 4 == 0 || static_cast<uint32_t>(r.right) == Width(level)) &&
               (r.bottom % 4 == 0 || static_cast<uint32_t>(r.bottom) == Height(level));
    }

    // Sends a level's bytes in memory to the texture (a copy taken now).
    void Upload(uint32_t level) {
        // Without an OpenGL texture, or without bytes to send, there is nothing to do; callers
        // needn't test for either.
        if (!memoryOnly_ && !shadow_.empty()) {
            const GlFormat f = GlFormatOf(desc_.format);
            const GLsizei w = static_cast<GLsizei>(Width(level)), h = static_cast<GLsizei>(Height(level));
            // Formats marked decodeBlocks are unpacked to plain pixels here, on the calling
            // thread, so the owner's thread is left with only the transfer.
            std::vector<uint8_t> pixels = f.decodeBlocks ? DecodeBlocks(desc_.format, shadow_[level], Width(level),
                                                                        Height(level))
                                                         : shadow_[level];
            // The pixels travel with the task. The caller may lock the level again, or free the
            // texture, before the owner's thread gets round to the upload.
            context_->Run([name = texture_, level, w, h, f, pixels = std::move(pixels)] {
                glBindTexture(GL_TEXTURE_2D, *name);
                // Rows arrive without padding. With OpenGL's default alignment of 4, a row of
                // three 16-bit texels would be read as 8 bytes instead of 6 and each following row
                // would slide.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, f.format, f.type, pixels.data());
            });
        }
    }

    // Reads a target's picture back into memory.
    void Download(uint32_t level);

private:
    // Works out the sizes first and captures them by value, so the task never touches the store,
    // which another thread may free before the task runs. Until it has run, Texture() gives 0.
    void CreateTexture() {
        std::vector<std::pair<GLsizei, GLsizei>> sizes;
        for (uint32_t level = 0; level < levels_; ++level) {
            sizes.emplace_back(static_cast<GLsizei>(Width(level)), static_cast<GLsizei>(Height(level)));
        }
        context_->Run([name = texture_, depth = IsDepth(), f = GlFormatOf(desc_.format), sizes] {
            glGenTextures(1, name.get());
            glBindTexture(GL_TEXTURE_2D, *name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            // Names the last level that exists. By default OpenGL expects the chain to go down to
            // 1 x 1 and treats a shorter one as incomplete when a mipmap filter is used.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(sizes.size() - 1));
            if (depth) {
                // One combined depth and stencil format serves each Direct3D depth format, so a
                // depth store fits the joint depth-stencil attachment point whatever format it was
                // asked for. It has a single level and needs no swizzle, hence the early return.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, sizes[0].first, sizes[0].second, 0,
                             GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
                return;
            }
            for (size_t level = 0; level < sizes.size(); ++level) {
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(f.internalFormat),
                             sizes[level].first, sizes[level].second, 0, f.format, f.type, nullptr);
            }
            // Applied whenever a shader samples the texture; it does not alter the stored texels,
            // so reading them back is unaffected.
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
        });
    }

    ContextRef context_;
    SurfaceDesc desc_;
    uint32_t levels_;
    bool gpu_;
    bool lockable_;
    std::vector<bool> locked_;
    std::vector<std::vector<uint8_t>> shadow_;
    // Kept because Upload has to tell an image surface, which has bytes but no texture, from an
    // ordinary texture.
    bool memoryOnly_ = false;
    GlName texture_ = std::make_shared<GLuint>(0);
};

// A framebuffer object bound to one colour level (and optionally depth).
class ScopedFramebuffer {
public:
    // Both constructor and destructor call OpenGL, so the context must be current for the object's
    // whole life. Deleting a framebuffer that is still bound puts the binding back to 0; rebind
    // the old one before the scope ends.
    ScopedFramebuffer() { glGenFramebuffers(1, &name_); }
    ~ScopedFramebuffer() { glDeleteFramebuffers(1, &name_); }
    ScopedFramebuffer(const ScopedFramebuffer&) = delete;
    ScopedFramebuffer& operator=(const ScopedFramebuffer&) = delete;
    GLuint Name() const { return name_; }

private:
    GLuint name_ = 0;
};

// Attaches a store to whatever framebuffer is bound at target. A depth store goes to the
// depth-stencil point and empties the colour point; a colour store leaves the depth point as it
// was, so callers that reuse a framebuffer must deal with old depth themselves.
void AttachColor(GLenum target, const GlStore& store, uint32_t level) {
    if (store.IsDepth()) {
        glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, store.Texture(), 0);
    } else {
        glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, store.Texture(),
                               static_cast<GLint>(level));
    }
}

// Reads the level into the memory copy through a temporary framebuffer. It quietly leaves the copy
// as it is when there is no texture yet, no copy to fill, a depth format, or no current context on
// this thread. Row 0 of the texture is the top row of the picture, so the rows land in lock order
// with no flip.
void GlStore::Download(uint32_t level) {
    if (!*texture_ || shadow_.empty() || IsDepth() || !context_->MakeCurrent()) return;
    const GlFormat f = GlFormatOf(desc_.format);
    GLint previous = 0;
    // The read binding is put back at the end so that BindTarget, which skips rebinding when its
    // record matches, still finds what it left.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    ScopedFramebuffer read;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read.Name());
    AttachColor(GL_READ_FRAMEBUFFER, *this, level);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(Width(level)), static_cast<GLsizei>(Height(level)), f.format, f.type,
                 shadow_[level].data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// One level of a store, seen as a surface. It shares ownership of the whole store, so a level
// fetched from a texture stays usable after the texture itself is released.
class GlLevelSurface final : public Surface {
public:
    GlLevelSurface(std::shared_ptr<GlStore> store, uint32_t level) : store_(std::move(store)), level_(level) {}
    SurfaceDesc GetDesc() const override {
        // The store describes level 0; only the size differs from level to level.
        SurfaceDesc d = store_->Desc();
        d.width = store_->Width(level_);
        d.height = store_->Height(level_);
        return d;
    }
    // The flags are not looked at, so a lock meant only for reading is uploaded again on unlock
    // like any other.
    HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t) override {
        return store_->Lock(level_, locked, rect);
    }
    HResult UnlockRect() override { return store_->Unlock(level_); }

    GlStore& Store() const { return *store_; }
    uint32_t Level() const { return level_; }

private:
    std::shared_ptr<GlStore> store_;
    uint32_t level_;
};

// A texture is its store plus one surface object per level. Those objects are made once and handed
// out again on each request, so comparing surface pointers, as CopyRects and BindTarget do, tells
// whether two requests mean the same level.
class GlTexture final : public Texture {
public:
    explicit GlTexture(std::shared_ptr<GlStore> store) : store_(std::move(store)) {
        for (uint32_t level = 0; level < store_->Levels(); ++level) {
            levels_.push_back(std::make_shared<GlLevelSurface>(store_, level));
        }
    }
    uint32_t GetLevelCount() const override { return store_->Levels(); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override {
        if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
        *desc = levels_[level]->GetDesc();
        // The shared description carries the type of the texture; a single level is reported as a
        // surface.
        desc->type = D3DRTYPE_SURFACE;
        return D3D_OK;
    }
    HResult GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) override {
        if (level >= levels_.size() || !surface) return D3DERR_INVALIDCALL;
        *surface = levels_[level];
        return D3D_OK;
    }
    HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t) override {
        return store_->Lock(level, locked, rect);
    }
    HResult UnlockRect(uint32_t level) override { return store_->Unlock(level); }
    GlStore& Store() const { return *store_; }

private:
    std::shared_ptr<GlStore> store_;
    std::vector<std::shared_ptr<GlLevelSurface>> levels_;
};

// ---- buffers ----

// How an unlocked range reaches the buffer's storage.
enum class BufferWrite { kPlain, kDiscard, kNoOverwrite };

// Writes [offset, offset + size) of buffer `name` (of `total` bytes). Plain
// writes wait for the draws that read the buffer; a discard orphans the
// storage first; a no-overwrite write maps the range unsynchronised (falling
// back to a plain write where mapping fails).
void UploadRange(GLuint name, BufferWrite mode, uint32_t total, uint32_t offset, uint32_t size,
                 const uint8_t* bytes) {
    // Index buffers are written through this binding point too. The element-array binding belongs
    // to the vertex array object, so using it here would change the indices bound in vao_; the
    // array-buffer binding does not.
    glBindBuffer(GL_ARRAY_BUFFER, name);
    // New storage under the same name: queued draws keep the old storage until they finish, and
    // the write below needn't wait for them.
    if (mode == BufferWrite::kDiscard) glBufferData(GL_ARRAY_BUFFER, total, nullptr, GL_STREAM_DRAW);
    // A discard of an empty range still replaces the storage, which is why this test comes after
    // it. Mapping an empty range would be an error in OpenGL.
    if (size == 0) return;
    if (mode == BufferWrite::kNoOverwrite) {
        // Invalidating the range is fine because all of it is written from the memory copy.
        // Unsynchronised means the driver does no waiting, so the caller's promise about queued
        // draws is what keeps them right.
        constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        if (void* target = glMapBufferRange(GL_ARRAY_BUFFER, offset, size, kAccess)) {
            std::memcpy(target, bytes, size);
            // Unmapping reports false when the storage was lost while mapped; the plain write
            // below then sends the same bytes again.
            if (glUnmapBuffer(GL_ARRAY_BUFFER)) return;
        }
    }
    glBufferSubData(GL_ARRAY_BUFFER, offset, size, bytes);
}

// A buffer whose bytes live in memory as well as in OpenGL. Lock hands out the memory and never
// touches OpenGL, so any thread can fill a buffer; Unlock sends the locked range, at once on the
// owning thread or as queued work elsewhere. One range can be locked at a time.
template <class Base>
class GlBuffer final : public Base {
public:
    GlBuffer(ContextRef context, BufferDesc desc) : context_(std::move(context)), desc_(desc), bytes_(desc.size) {
        // Creates the storage at its full size with undefined contents. Unlock can then write
        // parts of it without ever having to grow it.
        context_->Run([name = name_, size = desc.size, dynamic = (desc.usage & D3DUSAGE_DYNAMIC) != 0] {
            glGenBuffers(1, name.get());
            glBindBuffer(GL_ARRAY_BUFFER, *name);
            glBufferData(GL_ARRAY_BUFFER, size, nullptr, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        });
    }
    ~GlBuffer() override {
        context_->Run([name = name_] {
            if (*name) glDeleteBuffers(1, name.get());
        });
    }
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    BufferDesc GetDesc() const override { return desc_; }
    HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override {
        // The offset is tested before any subtraction, so desc_.size - offset can't wrap. In a
        // 100-byte buffer, offset 40 with size 0 locks the last 60 bytes, and offset 40 with size
        // 70 is refused because only 60 remain.
        if (!data || locked_ || offset > desc_.size) return D3DERR_INVALIDCALL;
        if (size == 0) size = desc_.size - offset;
        if (size > desc_.size - offset) return D3DERR_INVALIDCALL;
        // The two streaming flags are for dynamic buffers only; on any other buffer the lock fails
        // and hands nothing out.
        if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !(desc_.usage & D3DUSAGE_DYNAMIC)) {
            return D3DERR_INVALIDCALL;
        }
        // Discard wins when both flags are given: the storage is then new, so there are no queued
        // draws to avoid.
        mode_ = (flags & D3DLOCK_DISCARD)       ? BufferWrite::kDiscard
                : (flags & D3DLOCK_NOOVERWRITE) ? BufferWrite::kNoOverwrite
                                                : BufferWrite::kPlain;
        lockOffset_ = offset;
        lockSize_ = size;
        locked_ = true;
        *data = bytes_.data() + offset;
        return D3D_OK;
    }
    // Only the locked range goes to the driver. A discard lock first gives
    // the buffer new storage (draws still queued keep reading the old one;
    // the rest of the new storage is undefined until written, as a discard
    // promises); a no-overwrite lock writes without waiting for queued draws,
    // which it promises not to touch.
    HResult Unlock() override {
        if (!locked_) return D3DERR_INVALIDCALL;
        locked_ = false;
        // An empty range arises only from a lock at the very end of the buffer. It has no bytes to
        // send, but a discard must still replace the storage.
        if (lockSize_ == 0 && mode_ != BufferWrite::kDiscard) return D3D_OK;
        const uint8_t* written = bytes_.data() + lockOffset_;
        // On the owning thread the range goes straight from the memory copy to the driver, without
        // the extra copy that queued work needs.
        if (context_->MakeCurrent()) {
            UploadRange(*name_, mode_, desc_.size, lockOffset_, lockSize_, written);
            return D3D_OK;
        }
        // The bytes are copied now, since the caller may lock and overwrite the same range, or
        // release the buffer, before the owner runs this. The result is still D3D_OK: the write is
        // accepted, not yet done.
        context_->Run([name = name_, mode = mode_, total = desc_.size, offset = lockOffset_,
                       bytes = std::vector<uint8_t>(written, written + lockSize_)] {
            UploadRange(*name, mode, total, offset, static_cast<uint32_t>(bytes.size()), bytes.data());
        });
        return D3D_OK;
    }
    GLuint Name() const { return *name_; }
    bool Locked() const { return locked_; }

private:
    ContextRef context_;
    BufferDesc desc_;
    std::vector<uint8_t> bytes_;
    GlName name_ = std::make_shared<GLuint>(0);
    bool locked_ = false;
    BufferWrite mode_ = BufferWrite::kPlain;
    uint32_t lockOffset_ = 0;
    uint32_t lockSize_ = 0;
};
using GlVertexBuffer = GlBuffer<VertexBuffer>;
using GlIndexBuffer = GlBuffer<IndexBuffer>;

// ---- programs ----

enum Uniform : uint32_t {
    // The order is the index into kUniformNames, GlProgram::uniforms and GlProgram::sent. A new
    // uniform needs its enumerator and its name at the same position, before kUniformCount.
    kViewportInfo, kWorld, kView, kProjection, kTexMatrix, kMaterial, kPower, kAmbient, kLightDiffuse,
    kLightSpecular, kLightAmbient, kLightPosition, kLightDirection, kLightAttenuation, kLightSpot, kFogParams,
    kPointParams, kPointScale, kFogColor, kAlphaRef, kTFactor, kBumpMatrix, kBumpLuminance, kVsConst, kPsConst,
    kTex, kClipPlanes, kUniformCount,
};
// Matched to the enum by position alone. A name in the wrong place compiles and then sends one
// uniform's values to another; one too few leaves a null pointer at the end.
constexpr const char* kUniformNames[kUniformCount] = {
    "uViewportInfo", "uWorld", "uView", "uProjection", "uTexMatrix", "uMaterial", "uPower", "uAmbient",
    "uLightDiffuse", "uLightSpecular", "uLightAmbient", "uLightPosition", "uLightDirection", "uLightAttenuation",
    "uLightSpot", "uFogParams", "uPointParams", "uPointScale", "uFogColor", "uAlphaRef", "uTFactor", "uBumpMatrix",
    "uBumpLuminance", "uVsConst", "uPsConst", "uTex", "uClipPlanes",
};

// A linked program with its uniform locations and a record of the values sent. OpenGL keeps
// uniform values per program object, so the record stays true while other programs are in use.
struct GlProgram {
    GLuint name = 0;
    GLint uniforms[kUniformCount] = {};
    // What each uniform was last given, so that a draw sends only the values
    // that changed since this program's last draw.
    std::array<std::vector<float>, kUniformCount> sent;

    // Whether the program has the uniform and the values differ from what it
    // was last given; remembers them when they do.
    bool Differs(Uniform which, const float* values, size_t count) {
        // Location -1 means the linked program doesn't use the uniform. Stopping here spares both
        // the comparison and the storage for it.
        if (uniforms[which] < 0) return false;
        std::vector<float>& last = sent[which];
        // Compares bytes, not numbers: 0.0 and -0.0 count as different and cost one needless send,
        // while an unchanged NaN counts as equal. Before the first send the record is empty, so
        // the sizes differ and the values go out.
        if (last.size() == count && std::memcmp(last.data(), values, count * sizeof(float)) == 0) return false;
        last.assign(values, values + count);
        return true;
    }
};

// Gives the shader's name, or 0 with the driver's message in log. A failed shader is deleted here,
// so the caller has nothing to clean up for a 0.
GLuint CompileShader(GLenum type, const std::string& source, std::string* log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer messages are cut to 2047 characters; the driver ends the text with a zero within
        // the size it is given.
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        *log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two sources and looks up its uniforms. Failures go to stderr and give an
// empty result, which a draw then reports as an invalid call. On success the new program is left
// in use.
std::optional<GlProgram> LinkProgram(const std::string& vertex, const std::string& fragment) {
    std::string log;
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, &log);
    // The fragment shader isn't tried once the vertex shader has failed, so log holds the message
    // of the first failure.
    const GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment, &log) : 0;
    if (!vs || !fs) {
        std::fprintf(stderr, "gfx: shader compile failed: %s\n", log.c_str());
        if (vs) glDeleteShader(vs);
        return std::nullopt;
    }
    GlProgram p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    // An attached shader is only marked by this and lives until its program is deleted, so from
    // here the program is the one thing to clean up, on success and on a failed link alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(p.name, sizeof(buffer), nullptr, buffer);
        std::fprintf(stderr, "gfx: shader link failed: %s\n", buffer);
        glDeleteProgram(p.name);
        return std::nullopt;
    }
    for (uint32_t u = 0; u < kUniformCount; ++u) p.uniforms[u] = glGetUniformLocation(p.name, kUniformNames[u]);
    glUseProgram(p.name);
    // Element n of the sampler array reads texture unit n, the unit BindTextures uses for stage n.
    // The assignment never changes, so it is made once here and not at each draw.
    if (p.uniforms[kTex] >= 0) {
        const GLint units[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        glUniform1iv(p.uniforms[kTex], 8, units);
    }
    return p;
}

// Appends a tag and the raw bytes of a key. Key types must be trivially copyable, and equal keys
// must have equal bytes, padding included; otherwise the same states would miss the program cache
// and link a second copy.
template <class Key>
void AppendKeyBytes(std::string& bytes, char kind, const Key& key) {
    bytes.push_back(kind);
    bytes.append(reinterpret_cast<const char*>(&key), sizeof(Key));
}

// The same bytes on their own, which ForgetPrograms uses to search for a shader's handle inside
// longer keys.
template <class Key>
std::string KeyBytes(char kind, const Key& key) {
    std::string bytes;
    AppendKeyBytes(bytes, kind, key);
    return bytes;
}

// Splits ARGB into red, green, blue, alpha from 0 to 1: 0x80FF0000 becomes {1, 0, 0, 0.502}, alpha
// being 128 / 255.
Vector4 ColorOf(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
}

// Some render and stage states carry a float in their 32-bit value. This reinterprets the bits, so
// 0x3F800000 is 1.0; a numeric cast would give about a thousand million.
float FloatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

// Row vector times matrix, as everywhere in this model. With w = 1 row 3 adds the translation, for
// positions; with w = 0 it drops out, for directions.
Vector4 Transform(const Matrix& m, float x, float y, float z, float w) {
    Vector4 r{};
    for (int j = 0; j < 4; ++j) r[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + w * m.m[3][j];
    return r;
}

// Lists the formats without alpha; a format not named here counts as having it, so a new format
// without alpha must be added. Clear and the colour write mask rely on the answer.
bool HasAlpha(Format format) {
    return format != D3DFMT_X8R8G8B8 && format != D3DFMT_R5G6B5 && format != D3DFMT_X1R5G5B5 &&
           format != D3DFMT_R8G8B8;
}

// Flat shading: the colours come from the first vertex of each primitive.
std::string Flat(std::string source, bool flat) {
    // Edits the shader text: "out vec4 vDiffuse;" becomes "flat out vec4 vDiffuse;", and likewise
    // for vSpecular and for inputs. It is run on both stages so that their declarations agree. The
    // search is for the exact text, so a generator that spelled the declaration otherwise would
    // silently keep smooth shading.
    if (!flat) return source;
    for (const char* name : {"vec4 vDiffuse;", "vec4 vSpecular;"}) {
        for (const char* qualifier : {"out ", "in "}) {
            const std::string plain = std::string(qualifier) + name;
            if (auto at = source.find(plain); at != std::string::npos) source.insert(at, "flat ");
        }
    }
    return source;
}

// The two combined source modes, D3DBLEND_BOTHSRCALPHA and D3DBLEND_BOTHINVSRCALPHA, fall to the
// default here; ApplyRenderStates replaces both factors when it sees them.
GLenum BlendFactor(uint32_t blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

// Values outside the list, like D3DCMP_ALWAYS itself, let everything pass.
GLenum CompareFunc(uint32_t func) {
    switch (func) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// The two APIs name these the other way round: Direct3D's saturating INCRSAT is OpenGL's plain
// GL_INCR, which clamps, and Direct3D's plain INCR wraps and so needs GL_INCR_WRAP. With 8 bits,
// 255 stays 255 in the first case and becomes 0 in the second.
GLenum StencilOp(uint32_t op) {
    switch (op) {
        case D3DSTENCILOP_ZERO: return GL_ZERO;
        case D3DSTENCILOP_REPLACE: return GL_REPLACE;
        case D3DSTENCILOP_INCRSAT: return GL_INCR;
        case D3DSTENCILOP_DECRSAT: return GL_DECR;
        case D3DSTENCILOP_INVERT: return GL_INVERT;
        case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
        case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

GLenum AddressMode(uint32_t mode) {
    switch (mode) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
    }
}

// The switch has no default, so a compiler can warn when an enumerator is added without a mapping.
// The return below it answers only for values outside the enum.
GLenum PrimitiveMode(PrimitiveType type) {
    switch (type) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// ---- the device ----

// The parameters a stage's sampler is given.
struct SamplerParameters {
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint wrapS = 0;
    GLint wrapT = 0;
    Vector4 border{};
    float lodBias = 0;
    float minLod = 0;
    friend bool operator==(const SamplerParameters&, const SamplerParameters&) = default;
};

// The device. Setters store into state_ and the targets, and PrepareDraw carries the result to
// OpenGL. To avoid repeated driver work it remembers what it last sent for targets, textures,
// samplers, vertex inputs, capabilities and uniforms, so code that changes one of these in OpenGL
// directly must also update or forget the matching record.
class GlDevice final : public DeviceBase {
public:
    // Makes the objects that last for the device's whole life and the OpenGL settings no later
    // call changes. CreateDevice has already made the surface current on this thread, which
    // becomes the owner. The swap chain is made before the states are reset, the same order as in
    // Reset.
    GlDevice(GlSurface* surface, const HeadlessAdapter& adapter, const DeviceCaps& caps,
             const CreationParameters& creation, const PresentParameters& parameters)
        : DeviceBase(adapter, caps, creation, parameters), context_(std::make_shared<GlContext>(surface)) {
        context_->MakeCurrent();
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &streamVertices_);
        glGenBuffers(1, &streamIndices_);
        glGenSamplers(kTextureStageCount, samplers_);
        glGenFramebuffers(1, &drawFbo_);
        glGenFramebuffers(1, &copyFbo_);
        // Takes each point's size from the vertex program's output, so size and scaling can vary
        // from vertex to vertex; otherwise OpenGL would use one fixed size.
        glEnable(GL_PROGRAM_POINT_SIZE);
        // Every user clip plane is on: the vertex programs keep all points
        // on the planes that the render states leave off.
        for (uint32_t plane = 0; plane < kMaxClipPlanes; ++plane) glEnable(GL_CLIP_DISTANCE0 + plane);
        // Uploads and copies bind their textures on a unit no stage samples,
        // so the stages' bindings stay as the last draw left them.
        glActiveTexture(kSpareTextureUnit);
        // Point sprites start at the top left, which is row 0 of every target.
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        // Direct3D takes flat colours from a primitive's first vertex, OpenGL by default from its
        // last.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        CreateSwapChain();
        ResetStates();
    }

    ~GlDevice() override {
        // Deletes the device's own names while the context can be used. On another thread, or with
        // the context gone, this is skipped, so the device should be released on the thread that
        // created it.
        if (context_->Ready()) {
            for (auto& [key, program] : programs_) glDeleteProgram(program.name);
            glDeleteSamplers(kTextureStageCount, samplers_);
            glDeleteFramebuffers(1, &drawFbo_);
            glDeleteFramebuffers(1, &copyFbo_);
            glDeleteBuffers(1, &streamVertices_);
            glDeleteBuffers(1, &streamIndices_);
            glDeleteVertexArrays(1, &vao_);
        }
        // Dropping the targets and the bound resources here, with the context still open, lets
        // stores that nobody else holds delete their textures. After Close the same destructors
        // would do nothing.
        target_.reset();
        depth_.reset();
        backBuffer_.reset();
        autoDepth_.reset();
        state_.Reset(DeviceState{});
        // Runs clean-up that other threads queued in the meantime, since Close throws away
        // whatever is still waiting.
        context_->Ready();
        context_->Close();
    }

    // ---- device life ----

    HResult TestCooperativeLevel() override { return context_->Ready() ? D3D_OK : D3DERR_DEVICELOST; }

    // Rebuilds the back buffer for new parameters and returns the states to their defaults. It is
    // refused inside a scene. The caller's parameters are written only on success, so a failed
    // call leaves them as they were.
    HResult Reset(PresentParameters* parameters) override {
        if (!parameters || inScene_) return D3DERR_INVALIDCALL;
        if (!context_->Ready()) return D3DERR_DEVICELOST;
        // The device lets go of its own targets before asking whether default-pool resources are
        // still held, so that its own references aren't taken for the caller's.
        target_.reset();
        depth_.reset();
        DeviceState kept = state_.Current();
        state_.Reset(DeviceState{});
        PresentParameters resolved = *parameters;
        // Resolving works on a copy, and only once the pool check has passed.
        HResult result = DefaultPoolHeld() ? D3DERR_INVALIDCALL : ResolvePresentParameters(adapter_, resolved);
        if (Failed(result)) {
            // A failed reset brings back the old states but not a render target set by the caller:
            // drawing continues on the old back buffer and its own depth surface.
            target_ = backBuffer_;
            depth_ = autoDepth_;
            state_.Reset(std::move(kept));
            return result;
        }
        *parameters = resolved;
        parameters_ = resolved;
        CreateSwapChain();
        ResetStates();
        return D3D_OK;
    }

    // Copies the back buffer to the window's framebuffer and swaps. The back buffer is an ordinary
    // texture, so its picture survives the swap.
    HResult Present() override {
        if (inScene_) return D3DERR_INVALIDCALL;
        if (!context_->Ready()) return D3DERR_DEVICELOST;
        const Size drawable = context_->Surface()->DrawableSize();
        GlStore& back = backBuffer_->Store();
        // The copy below replaces the framebuffer bindings, so BindTarget must send everything
        // again at the next draw or clear.
        boundTarget_.known = false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
        AttachColor(GL_READ_FRAMEBUFFER, back, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A blit obeys the scissor test. The colour mask needn't be put back, because
        // ApplyRenderStates sends it with each draw.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Row 0 of the back buffer is the top of the window. A window of the
        // back buffer's size takes each pixel as it is: nearest gives what
        // linear filtering would at the texel centres, at a fraction of the cost.
        const Size picture{static_cast<int32_t>(back.Width(0)), static_cast<int32_t>(back.Height(0))};
        // The destination's top and bottom are swapped because OpenGL counts window rows from the
        // bottom. In a window 480 high, source row 0 lands on the row just under y = 480, the top
        // line. When the sizes differ the picture is stretched to fill the window.
        glBlitFramebuffer(0, 0, picture.cx, picture.cy, 0, drawable.cy, drawable.cx, 0, GL_COLOR_BUFFER_BIT,
                          picture == drawable ? GL_NEAREST : GL_LINEAR);
        context_->Surface()->SwapBuffers();
        return D3D_OK;
    }

    HResult GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) override {
        // There is one back buffer, whatever backBufferCount asked for, so 0 is the only valid
        // index.
        if (index != 0 || !surface) return D3DERR_INVALIDCALL;
        *surface = backBuffer_;
        return D3D_OK;
    }

    // Clears through the scissor box, once for each rectangle. Rectangles are clipped to the
    // viewport, and coordinates need no flip because row 0 of a target is its top row.
    HResult Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) override {
        if (const HResult r = CheckClear(flags, z); Failed(r)) return r;
        if (!context_->Ready()) return D3DERR_DEVICELOST;
        BindTarget();
        const Viewport& v = state_.Current().viewport;
        const Rect area{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), static_cast<int32_t>(v.x + v.width),
                        static_cast<int32_t>(v.y + v.height)};
        Vector4 c = ColorOf(color);
        // Blending may read the target's alpha, so a format without alpha is cleared to 1 whatever
        // the colour says.
        if (!HasAlpha(target_->GetDesc().format)) c[3] = 1.0f;
        // glClear obeys the write masks, so masks left by the last draw would hold back parts of
        // the clear. Draws send the masks they depend on themselves, so nothing is restored
        // afterwards.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClearDepth(z);
        glClearStencil(static_cast<GLint>(stencil));
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
        if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
        if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
        glEnable(GL_SCISSOR_TEST);
        auto clearRect = [&](const Rect& r) {
            // The overlap of rectangle and viewport. With a 200 x 200 viewport at (100, 100), a
            // rectangle from (50, 50) to (150, 150) clears 50 x 50 pixels at (100, 100).
            const Rect c2{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                          std::min(r.bottom, area.bottom)};
            // An overlap turned inside out would give glScissor a negative size, which is an
            // error, and the clear would then run with the previous box.
            if (c2.right <= c2.left || c2.bottom <= c2.top) return;
            glScissor(c2.left, c2.top, c2.Width(), c2.Height());
            glClear(mask);
        };
        if (rects.empty()) clearRect(area);
        for (const Rect& r : rects) clearRect(r);
        glDisable(GL_SCISSOR_TEST);
        return D3D_OK;
    }

    HResult BeginScene() override { return BeginSceneState(); }
    HResult EndScene() override { return EndSceneState(); }

    // ---- states ----

    HResult SetViewport(const Viewport& v) override {
        // The viewport is checked on entry and only stored; BindTarget sends it at the next draw.
        const HResult r = CheckViewport(v);
        return Failed(r) ? r : state_.SetViewport(v);
    }
    // Like the setters that follow, this hands the value to state_ and makes no OpenGL call, so
    // setting a state many times between draws costs the driver nothing, and it works whether or
    // not the context is current.
    HResult SetRenderState(uint32_t state, uint32_t value) override { return state_.SetRenderState(state, value); }
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override {
        return state_.SetTextureStageState(stage, type, value);
    }
    HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) override {
        // Textures made by another backend have no OpenGL store to bind and are refused here; null
        // passes through and unbinds the stage.
        if (texture && !dynamic_cast<GlTexture*>(texture.get())) return D3DERR_INVALIDCALL;
        return state_.SetTexture(stage, std::move(texture));
    }
    HResult SetTransform(uint32_t type, const Matrix& matrix) override { return state_.SetTransform(type, matrix); }
    HResult MultiplyTransform(uint32_t type, const Matrix& matrix) override {
        return state_.MultiplyTransform(type, matrix);
    }
    HResult SetMaterial(const Material& material) override { return state_.SetMaterial(material); }
    HResult SetLight(uint32_t index, const Light& light) override { return state_.SetLight(index, light); }
    HResult LightEnable(uint32_t index, bool enable) override { return state_.LightEnable(index, enable); }
    HResult SetClipPlane(uint32_t index, const float plane[4]) override { return state_.SetClipPlane(index, plane); }

    // ---- resources ----

    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                          std::shared_ptr<Texture>* texture) override {
        if (!texture) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckTexture(width, height, levels, usage, format, pool); Failed(r)) return r;
        // Decides which side owns the picture. A render-target texture lives in OpenGL, can't be
        // locked and has no copy in memory; any other texture is filled through locks and keeps a
        // copy of each level.
        const bool target = usage & D3DUSAGE_RENDERTARGET;
        SurfaceDesc desc{format, D3DRTYPE_TEXTURE, usage, pool, D3DMULTISAMPLE_NONE, width, height};
        auto store = std::make_shared<GlStore>(context_, desc, levels, target, !target, false);
        auto created = std::make_shared<GlTexture>(store);
        TrackDefaultPool(created, pool);
        *texture = std::move(created);
        return D3D_OK;
    }

    HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                                      std::shared_ptr<Surface>* surface) override {
        // Samples per pixel aren't supported for targets, in line with OpenGlAdapterConfig, which
        // offers no multi-sample types.
        if (!surface || multiSample != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckDepthSurface(width, height, format, multiSample); Failed(r)) return r;
        *surface = NewTargetSurface(width, height, format, D3DUSAGE_DEPTHSTENCIL, false);
        TrackDefaultPool(*surface, D3DPOOL_DEFAULT);
        return D3D_OK;
    }

    HResult CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                               bool lockable, std::shared_ptr<Surface>* surface) override {
        if (!surface || multiSample != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckRenderTargetSurface(width, height, format, multiSample, lockable); Failed(r)) {
            return r;
        }
        *surface = NewTargetSurface(width, height, format, D3DUSAGE_RENDERTARGET, lockable);
        TrackDefaultPool(*surface, D3DPOOL_DEFAULT);
        return D3D_OK;
    }

    HResult CreateImageSurface(uint32_t width, uint32_t height, Format format,
                               std::shared_ptr<Surface>* surface) override {
        if (!surface) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckImageSurface(width, height, format); Failed(r)) return r;
        // A surface in system memory with no OpenGL side: it can be locked, and CopyRects reads
        // and writes its bytes directly.
        SurfaceDesc desc{format, D3DRTYPE_SURFACE, 0, D3DPOOL_SYSTEMMEM, D3DMULTISAMPLE_NONE, width, height};
        *surface = std::make_shared<GlLevelSurface>(std::make_shared<GlStore>(context_, desc, 1, false, true, true), 0);
        return D3D_OK;
    }

    HResult CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                      std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) override;

    // Changes both targets or neither, as the checks come before the first assignment. Null means
    // different things for the two: a null colour keeps the present target, a null depth turns
    // depth off.
    HResult SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) override {
        if (!color) color = target_;
        if (!dynamic_cast<GlLevelSurface*>(color.get()) ||
            (depthStencil && !dynamic_cast<GlLevelSurface*>(depthStencil.get()))) {
            return D3DERR_INVALIDCALL;
        }
        if (const HResult r = CheckTargets(color.get(), depthStencil.get()); Failed(r)) return r;
        const SurfaceDesc colorDesc = color->GetDesc();
        // The dynamic casts above have proved the types, so the static casts are enough.
        target_ = std::static_pointer_cast<GlLevelSurface>(color);
        depth_ = std::static_pointer_cast<GlLevelSurface>(depthStencil);
        // Covers the new target exactly, so it needs no check. A viewport the caller wants must be
        // set after the target.
        state_.Mutable().viewport = Viewport{0, 0, colorDesc.width, colorDesc.height, 0.0f, 1.0f};
        return D3D_OK;
    }
    HResult GetRenderTarget(std::shared_ptr<Surface>* surface) override {
        if (!surface) return D3DERR_INVALIDCALL;
        *surface = target_;
        return target_ ? D3D_OK : D3DERR_NOTFOUND;
    }
    HResult GetDepthStencilSurface(std::shared_ptr<Surface>* surface) override {
        if (!surface) return D3DERR_INVALIDCALL;
        *surface = depth_;
        return depth_ ? D3D_OK : D3DERR_NOTFOUND;
    }
    // Each combination of states is turned into a single program, so the answer is one pass; the
    // call fails only when the context can't be used.
    HResult ValidateDevice(uint32_t* passes) override {
        if (!passes) return D3DERR_INVALIDCALL;
        if (!context_->Ready()) return D3DERR_DEVICELOST;
        *passes = 1;
        return D3D_OK;
    }
    // The device cursor is the window system's cursor wearing the picture
    // handed to SetCursorProperties.
    bool ShowCursor(bool show) override {
        // Gives back the previous setting. Until a picture has been set the wish is only
        // remembered, and SetCursorProperties applies it later, so the system's own cursor isn't
        // shown or hidden by a device that never supplied one.
        const bool before = cursorShown_;
        cursorShown_ = show;
        if (cursorSet_) GetWindowSystem().Backend().ShowSystemCursor(show);
        return before;
    }
    void SetCursorPosition(int32_t x, int32_t y, uint32_t) override {
        GetWindowSystem().Backend().SetCursorPos(Point{x, y});
    }
    // Copies the picture out of the surface, so the surface may be released or changed afterwards.
    // The hot spot must lie inside the picture: in one 32 wide, 31 is the last valid column.
    HResult SetCursorProperties(uint32_t hotX, uint32_t hotY, std::shared_ptr<Surface> picture) override {
        auto* surface = dynamic_cast<GlLevelSurface*>(picture.get());
        if (!surface || picture->GetDesc().format != D3DFMT_A8R8G8B8 || hotX >= picture->GetDesc().width ||
            hotY >= picture->GetDesc().height) {
            return D3DERR_INVALIDCALL;
        }
        const SurfaceDesc desc = picture->GetDesc();
        CursorImage image;
        image.width = static_cast<int32_t>(desc.width);
        image.height = static_cast<int32_t>(desc.height);
        image.hotSpot = Point{static_cast<int32_t>(hotX), static_cast<int32_t>(hotY)};
        image.pixels.resize(size_t{desc.width} * desc.height);
        GlStore& store = surface->Store();
        // A target that can't be locked has no bytes in memory to copy. A lockable one has, but
        // they may be out of date, so the next line reads them back first.
        if (store.Gpu() && !store.HasShadow()) return D3DERR_INVALIDCALL;
        if (store.Gpu()) store.Download(surface->Level());
        // The format was checked above, so each pixel is 4 bytes: a 32 x 32 picture is 1024 pixels
        // and 4096 bytes.
        std::memcpy(image.pixels.data(), store.Shadow(surface->Level()).data(), image.pixels.size() * 4);
        if (!GetWindowSystem().Backend().SetCursorImage(image)) return D3DERR_INVALIDCALL;
        cursorSet_ = true;
        GetWindowSystem().Backend().ShowSystemCursor(cursorShown_);
        return D3D_OK;
    }
    // Makes a fresh object that knows this device's adapter and answers for any window with this
    // device's surface. It holds that surface by plain pointer, so it must not create devices
    // after the surface is gone.
    HResult GetDirect3D(std::unique_ptr<Direct3D>* direct3d) override {
        if (!direct3d) return D3DERR_INVALIDCALL;
        HeadlessConfig config;
        config.adapters.push_back(adapter_);
        GlSurface* surface = context_->Surface();
        *direct3d = CreateOpenGlDirect3D([surface](WindowHandle) { return surface; }, std::move(config));
        return D3D_OK;
    }

    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::shared_ptr<VertexBuffer>* buffer) override {
        if (!buffer) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckVertexBuffer(length, usage, fvf, pool); Failed(r)) return r;
        auto created = std::make_shared<GlVertexBuffer>(
            context_, BufferDesc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
        TrackDefaultPool(created, pool);
        *buffer = std::move(created);
        return D3D_OK;
    }
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<IndexBuffer>* buffer) override {
        if (!buffer) return D3DERR_INVALIDCALL;
        if (const HResult r = CheckIndexBuffer(length, usage, format, pool); Failed(r)) return r;
        auto created = std::make_shared<GlIndexBuffer>(
            context_, BufferDesc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length, 0});
        TrackDefaultPool(created, pool);
        *buffer = std::move(created);
        return D3D_OK;
    }
    HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) override {
        // BindVertexInputs reads an OpenGL name from each bound buffer, so a buffer of another
        // backend is refused when it is set and not at the draw.
        if (buffer && !dynamic_cast<GlVertexBuffer*>(buffer.get())) return D3DERR_INVALIDCALL;
        return state_.SetStreamSource(stream, std::move(buffer), stride);
    }
    HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) override {
        if (buffer && !dynamic_cast<GlIndexBuffer*>(buffer.get())) return D3DERR_INVALIDCALL;
        return state_.SetIndices(std::move(buffer), baseVertexIndex);
    }

    HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    HResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                 uint32_t primitiveCount) override;
    HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    HResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices, Format indexFormat,
                                   const void* vertices, uint32_t stride) override;

    // ---- shaders ----

    HResult CreateVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program, uint32_t* handle,
                               uint32_t usage) override {
        return AddVertexShader(declaration, program, usage, handle);
    }
    HResult SetVertexShader(uint32_t handle) override { return SelectVertexShader(handle); }
    HResult DeleteVertexShader(uint32_t handle) override {
        const HResult r = RemoveVertexShader(handle);
        // Programs linked from the shader are dropped only when the shader really went away; a
        // refused delete leaves the cache whole.
        if (Succeeded(r)) ForgetPrograms('v', handle);
        return r;
    }
    HResult SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override {
        return state_.SetVertexShaderConstant(reg, data, count);
    }
    HResult CreatePixelShader(const ShaderProgram& program, uint32_t* handle) override {
        return AddPixelShader(program, handle);
    }
    HResult SetPixelShader(uint32_t handle) override { return SelectPixelShader(handle); }
    HResult DeletePixelShader(uint32_t handle) override {
        const HResult r = RemovePixelShader(handle);
        if (Succeeded(r)) ForgetPrograms('p', handle);
        return r;
    }
    HResult SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) override {
        return state_.SetPixelShaderConstant(reg, data, count);
    }

    HResult BeginStateBlock() override { return state_.BeginStateBlock(); }
    HResult EndStateBlock(uint32_t* token) override { return state_.EndStateBlock(token); }
    HResult CreateStateBlock(StateBlockType type, uint32_t* token) override {
        return state_.CreateStateBlock(type, token);
    }
    HResult ApplyStateBlock(uint32_t token) override { return state_.ApplyStateBlock(token); }
    HResult CaptureStateBlock(uint32_t token) override { return state_.CaptureStateBlock(token); }
    HResult DeleteStateBlock(uint32_t token) override { return state_.DeleteStateBlock(token); }

private:
    // This and the next two tell DeviceBase's checks about the present targets and the formats
    // this backend can store. With no target or no depth surface they answer with an empty
    // description or D3DFMT_UNKNOWN.
    SurfaceDesc TargetDesc() const override { return target_ ? target_->GetDesc() : SurfaceDesc{}; }
    Format DepthFormat() const override { return depth_ ? depth_->GetDesc().format : D3DFMT_UNKNOWN; }
    bool TextureFormatSupported(Format format) const override { return GlFormatOf(format).valid; }

    std::shared_ptr<GlLevelSurface> NewTargetSurface(uint32_t width, uint32_t height, Format format, uint32_t usage,
                                                     bool lockable) {
        // Back buffers, depth surfaces and separate render targets all come from here: one level,
        // picture held by OpenGL, with a memory copy only when lockable.
        SurfaceDesc desc{format, D3DRTYPE_SURFACE, usage, D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, width, height};
        return std::make_shared<GlLevelSurface>(std::make_shared<GlStore>(context_, desc, 1, true, lockable, false),
                                                0);
    }

    // Makes the back buffer and the optional depth surface from parameters_ and makes them the
    // current targets, so the parameters must be resolved first. The old pair is let go by the
    // assignments, though a caller who still holds one keeps it alive.
    void CreateSwapChain() {
        constexpr uint32_t kLockableBackBuffer = 0x00000001;
        Format format = parameters_.backBufferFormat;
        backBuffer_ = NewTargetSurface(parameters_.backBufferWidth, parameters_.backBufferHeight, format,
                                       D3DUSAGE_RENDERTARGET, (parameters_.flags & kLockableBackBuffer) != 0);
        // Cleared first, so a reset without an automatic depth surface doesn't go on using the old
        // one.
        autoDepth_.reset();
        if (parameters_.enableAutoDepthStencil) {
            autoDepth_ = NewTargetSurface(parameters_.backBufferWidth, parameters_.backBufferHeight,
                                          parameters_.autoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL, false);
        }
        target_ = backBuffer_;
        depth_ = autoDepth_;
        const uint32_t interval = parameters_.presentationInterval;
        // There are two speeds: the immediate interval swaps without waiting, and any other value,
        // 0 included, waits for one refresh.
        context_->Surface()->SetSwapInterval(interval == kPresentIntervalImmediate ? 0 : 1);
    }

    // Drops the linked programs that used a deleted shader.
    void ForgetPrograms(char kind, uint32_t handle) {
        // The search looks for the tag and the handle's bytes anywhere in a key. A chance match in
        // other bytes would only drop a program that is linked again when next needed.
        const std::string mark = KeyBytes(kind, handle);
        for (auto it = programs_.begin(); it != programs_.end();) {
            if (it->first.find(mark) != std::string::npos) {
                glDeleteProgram(it->second.name);
                // erase gives the next position; stepping the old iterator after an erase would be
                // undefined.
                it = programs_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Points the draw framebuffer at the current targets and viewport. The
    // driver takes any attachment or viewport call as a new framebuffer state
    // (validated again at the next draw), so only what changed since the last
    // call is sent; Present and CopyRects, which bind other framebuffers or
    // attachments, forget what was bound.
    void BindTarget() {
        // The names are compared as well as the objects, because a name is 0 until the task
        // creating its texture has run, and the attachment must be made again once the real number
        // exists.
        const GLuint colorName = target_->Store().Texture();
        const GLuint depthName = depth_ ? depth_->Store().Texture() : 0;
        const Viewport& v = state_.Current().viewport;
        BoundTarget& b = boundTarget_;
        const bool sameTarget = b.known && b.color.lock() == target_ && b.colorName == colorName &&
                                b.depth.lock() == depth_ && b.depthName == depthName;
        if (!sameTarget) {
            glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
            AttachColor(GL_FRAMEBUFFER, target_->Store(), target_->Level());
            // Name 0 detaches depth, so a draw without a depth surface can't touch the one
            // attached before.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthName, 0);
            b.color = target_;
            b.colorName = colorName;
            b.depth = depth_;
            b.depthName = depthName;
        }
        // Viewport and depth range are sent together when either the target or the viewport
        // changed. y needs no flip, since targets keep their top row at 0.
        if (!sameTarget || !(b.viewport == v)) {
            glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                       static_cast<GLsizei>(v.height));
            glDepthRange(v.minZ, v.maxZ);
            b.viewport = v;
        }
        b.known = true;
    }

    // Adds the context test to the base checks, and comes first in each draw. Ready also runs
    // queued work, so textures and buffers that loader threads have filled reach OpenGL before the
    // draw reads them.
    HResult CheckDraw(PrimitiveType type, uint32_t primitiveCount) {
        if (const HResult r = DeviceBase::CheckDraw(type, primitiveCount); Failed(r)) return r;
        return context_->Ready() ? D3D_OK : D3DERR_DEVICELOST;
    }

    // Binds each element of the layout. streamBuffer: the buffer user-pointer
    // draws put stream 0 into (0 for bound streams).
    bool BindVertexInputs(const VertexLayout& layout, uint64_t lastVertex, GLuint streamBuffer, uint32_t streamStride);
    // points: the draw is a point list (point sprites only change points).
    GlProgram* Program(bool points);
    // Sends the uniforms whose values changed since the program's last draw.
    void UploadUniforms(GlProgram& program);
    void ApplyRenderStates();
    // Whether draws test depth: a depth target is set and the test is on.
    bool DepthTested() const { return depth_ && state_.Current().renderStates[D3DRS_ZENABLE] != D3DZB_FALSE; }
    void SetSampler(uint32_t stage, const SamplerParameters& wanted);
    void BindTextures();
    bool PrepareDraw(PrimitiveType type, const VertexLayout& layout, uint64_t lastVertex, GLuint streamBuffer,
                     uint32_t streamStride);

    ContextRef context_;
    bool cursorShown_ = false;
    bool cursorSet_ = false;
    std::shared_ptr<GlLevelSurface> backBuffer_;
    std::shared_ptr<GlLevelSurface> autoDepth_;
    std::shared_ptr<GlLevelSurface> target_;
    std::shared_ptr<GlLevelSurface> depth_;
    // Linked programs by the bytes of their key. Adding entries never moves the existing ones, so
    // the pointer Program returns stays good until ForgetPrograms erases that entry.
    std::unordered_map<std::string, GlProgram> programs_;
    std::string programKey_;
    GLuint vao_ = 0;
    // This and the next buffer are refilled by each user-pointer draw and hold nothing of lasting
    // value.
    GLuint streamVertices_ = 0;
    GLuint streamIndices_ = 0;
    GLuint samplers_[kTextureStageCount] = {};
    // What each sampler was last given (none before its first use).
    std::optional<SamplerParameters> samplerParameters_[kTextureStageCount];
    // The vertex inputs switched on in vao_.
    uint32_t enabledInputs_ = 0;
    // The framebuffer draws go to; CopyRects borrows it as a destination. copyFbo_ is used only on
    // the reading side.
    GLuint drawFbo_ = 0;
    GLuint copyFbo_ = 0;
    // What drawFbo_ and the viewport were last given (see BindTarget). The
    // pointers are weak: a target that was freed never matches a new one.
    struct BoundTarget {
        bool known = false;
        std::weak_ptr<GlLevelSurface> color;
        std::weak_ptr<GlLevelSurface> depth;
        GLuint colorName = 0;
        GLuint depthName = 0;
        Viewport viewport{};
    };
    BoundTarget boundTarget_;
    // The texture each stage's unit holds since the last draw.
    struct BoundTexture {
        bool known = false;
        std::weak_ptr<Texture> texture;
        GLuint name = 0;
    };
    BoundTexture boundTextures_[kTextureStageCount];
    // Whether each stage's unit holds its sampler.
    bool samplerBound_[kTextureStageCount] = {};
    // Which of the switchable capabilities are on, as last sent.
    std::unordered_map<GLenum, bool> capabilities_;
    // The first request for a capability is always sent, since OpenGL's own setting isn't assumed.
    // Capabilities that go through here must not be switched with glEnable or glDisable elsewhere,
    // or the record goes wrong; the scissor test, which Clear switches directly, is kept out of it
    // for that reason.
    void SetCapability(GLenum capability, bool on) {
        auto [it, added] = capabilities_.try_emplace(capability, on);
        if (!added && it->second == on) return;
        it->second = on;
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }
};

// Copies between any mix of OpenGL and memory surfaces. OpenGL to OpenGL is a blit; every other
// pairing goes through a packed block of rows, read from one side and written to the other. All
// checks come before the first copy, so a refused call changes nothing.
HResult GlDevice::CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                            std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) {
    auto* src = dynamic_cast<GlLevelSurface*>(source.get());
    auto* dst = dynamic_cast<GlLevelSurface*>(destination.get());
    // A surface can't be copied onto itself, but two levels of one texture are two surfaces and
    // pass this test.
    if (!src || !dst || src == dst) return D3DERR_INVALIDCALL;
    GlStore& s = src->Store();
    GlStore& d = dst->Store();
    if (s.Locked(src->Level()) || d.Locked(dst->Level()) || s.Desc().format != d.Desc().format || s.IsDepth()) {
        return D3DERR_INVALIDCALL;
    }
    // Points go with rectangles one to one. A whole-surface copy, with no rectangles, therefore
    // can't be given a point and lands at the top left.
    if (!destinationPoints.empty() && destinationPoints.size() != sourceRects.size()) return D3DERR_INVALIDCALL;
    const SurfaceDesc sd = src->GetDesc();
    // Kept in a local because the span on the next line only refers to it.
    const Rect whole{0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)};
    const std::span<const Rect> rects = sourceRects.empty() ? std::span<const Rect>(&whole, 1) : sourceRects;
    auto targetOf = [&](size_t i) {
        // Moves the rectangle without resizing it: (10, 20)-(30, 50) with the point (100, 0)
        // becomes (100, 0)-(120, 30).
        const Point at = destinationPoints.empty() ? Point{rects[i].left, rects[i].top} : destinationPoints[i];
        return Rect{at.x, at.y, at.x + rects[i].Width(), at.y + rects[i].Height()};
    };
    for (size_t i = 0; i < rects.size(); ++i) {
        // Both ends are tested, with the block rules for compressed formats, so the pointer
        // arithmetic further down needs no checks of its own.
        if (!s.Inside(src->Level(), rects[i]) || !d.Inside(dst->Level(), targetOf(i))) return D3DERR_INVALIDCALL;
    }
    if (!context_->Ready()) return D3DERR_DEVICELOST;
    // A lockable target has a copy in memory, but draws don't update it, so the texture is read
    // whenever OpenGL holds the picture.
    const bool fromGpu = s.Gpu() || !s.HasShadow();
    const bool toGpu = d.Gpu();
    if (fromGpu && !s.Texture()) return D3DERR_INVALIDCALL;
    const GlFormat f = GlFormatOf(sd.format);
    const bool blocks = IsCompressedFormat(sd.format);
    const uint32_t unit = FormatUnitBytes(sd.format);
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        const Rect t = targetOf(i);
        if (fromGpu && toGpu) {
            // Both framebuffers are about to get other attachments, including the one draws use,
            // so BindTarget's record no longer holds.
            boundTarget_.known = false;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
            AttachColor(GL_READ_FRAMEBUFFER, s, src->Level());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo_);
            AttachColor(GL_DRAW_FRAMEBUFFER, d, dst->Level());
            // Takes off the depth surface of the last draw, leaving the destination colour as the
            // only attachment.
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glBlitFramebuffer(r.left, r.top, r.right, r.bottom, t.left, t.top, t.right, t.bottom,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            continue;
        }
        // The rectangle's rows (of blocks, when compressed), packed.
        const uint32_t rowBytes = SurfacePitch(sd.format, static_cast<uint32_t>(r.Width()));
        // For compressed formats a row is a row of 4 x 4 blocks, so a rectangle 16 pixels high has
        // 4 rows.
        const uint32_t rows = SurfaceRows(sd.format, static_cast<uint32_t>(r.Height()));
        std::vector<uint8_t> packed(size_t{rowBytes} * rows);
        if (fromGpu) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
            AttachColor(GL_READ_FRAMEBUFFER, s, src->Level());
            // packed has no padding between rows, and OpenGL's default would round each row up to
            // 4 bytes and write past the end of it.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(r.left, r.top, r.Width(), r.Height(), f.format, f.type, packed.data());
        } else {
            const std::vector<uint8_t>& from = s.Shadow(src->Level());
            const uint32_t sp = SurfacePitch(sd.format, s.Width(src->Level()));
            // Source position in blocks or pixels, as in GlStore::Lock. The source steps by the
            // pitch of its whole level, the packed copy by the width of the rectangle.
            const size_t sx = blocks ? r.left / 4 : r.left, sy = blocks ? r.top / 4 : r.top;
            for (uint32_t row = 0; row < rows; ++row) {
                std::memcpy(packed.data() + size_t{row} * rowBytes, from.data() + (sy + row) * sp + sx * unit,
                            rowBytes);
            }
        }
        if (toGpu) {
            // The active unit is the spare one here, so this binding disturbs none of the stages.
            glBindTexture(GL_TEXTURE_2D, d.Texture());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(dst->Level()), t.left, t.top, r.Width(), r.Height(),
                            f.format, f.type, packed.data());
            continue;
        }
        // The destination's memory is the master copy, so the bytes go there and OpenGL is brought
        // up to date after the loop.
        std::vector<uint8_t>& to = d.Shadow(dst->Level());
        const uint32_t dp = SurfacePitch(sd.format, d.Width(dst->Level()));
        const size_t dx = blocks ? t.left / 4 : t.left, dy = blocks ? t.top / 4 : t.top;
        for (uint32_t row = 0; row < rows; ++row) {
            std::memcpy(to.data() + (dy + row) * dp + dx * unit, packed.data() + size_t{row} * rowBytes, rowBytes);
        }
    }
    // One upload after the last rectangle, since each sends the whole level. Image surfaces have
    // no texture and skip it inside Upload.
    if (!toGpu) d.Upload(dst->Level());
    return D3D_OK;
}

// Points OpenGL at the data of each element in the layout and checks that each bound stream really
// holds lastVertex. False means a stream is missing, locked, has no stride or is too short. Even
// then enabledInputs_ matches what was switched, so the next draw starts from a true record.
bool GlDevice::BindVertexInputs(const VertexLayout& layout, uint64_t lastVertex, GLuint streamBuffer,
                                uint32_t streamStride) {
    // Only the inputs that change are switched: every switch makes the driver
    // rebuild its vertex fetch at the next draw.
    uint32_t wanted = 0;
    for (const VertexElement& e : layout.elements) wanted |= 1u << e.input;
    // Switches off inputs the last draw used and this one doesn't; left on, they would still fetch
    // from an old buffer.
    for (GLuint location = 0; location < kInputCount; ++location) {
        if ((enabledInputs_ & ~wanted) & (1u << location)) glDisableVertexAttribArray(location);
    }
    enabledInputs_ &= wanted;
    glVertexAttrib4f(kInputDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(kInputSpecular, 0.0f, 0.0f, 0.0f, 0.0f);
    for (const VertexElement& e : layout.elements) {
        GLuint buffer = streamBuffer;
        uint32_t stride = streamStride;
        // A user-pointer draw replaces stream 0 only; elements of other streams still come from
        // the buffers bound to them.
        if (!streamBuffer || e.stream != 0) {
            const StreamBinding& s = state_.Current().streams[e.stream];
            auto* vb = dynamic_cast<GlVertexBuffer*>(s.buffer.get());
            // The buffer must reach the end of the last vertex: with a stride of 32, 3200 bytes
            // serve lastVertex 99 (100 * 32) but not 100. The arithmetic is 64 bits wide, so a
            // large start vertex can't wrap and pass.
            if (!vb || s.stride == 0 || vb->Locked() || (lastVertex + 1) * s.stride > vb->GetDesc().size) return false;
            buffer = vb->Name();
            stride = s.stride;
        }
        // glVertexAttribPointer records the buffer bound at that moment, so the binding has to
        // come before it for each element.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const auto offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset));
        if (!(enabledInputs_ & (1u << e.input))) glEnableVertexAttribArray(e.input);
        enabledInputs_ |= 1u << e.input;
        switch (e.type) {
            case D3DVSDT_D3DCOLOR:
                // A colour stored as 0xAARRGGBB lies in memory as blue, green, red, alpha. GL_BGRA
                // puts the channels back in order, and OpenGL allows it only with normalised
                // bytes.
                glVertexAttribPointer(e.input, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), offset);
                break;
            case D3DVSDT_UBYTE4:
                // Not normalised: the shader sees 0 to 255 as whole numbers, not fractions.
                glVertexAttribPointer(e.input, 4, GL_UNSIGNED_BYTE, GL_FALSE, static_cast<GLsizei>(stride), offset);
                break;
            case D3DVSDT_SHORT2:
            case D3DVSDT_SHORT4:
                glVertexAttribPointer(e.input, e.type == D3DVSDT_SHORT2 ? 2 : 4, GL_SHORT, GL_FALSE,
                                      static_cast<GLsizei>(stride), offset);
                break;
            default:
                // The remaining types are floats, 4 bytes each, so a 12-byte element has 3
                // components.
                glVertexAttribPointer(e.input, static_cast<GLint>(VertexTypeSize(e.type) / 4), GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(stride), offset);
                break;
        }
    }
    return true;
}

// Finds or builds the program for the current states. The states that shape shader text are packed
// into a key; values that are only numbers travel as uniforms and stay out of it, so changing a
// matrix or colour never links a program. Null means compiling or linking failed.
GlProgram* GlDevice::Program(bool points) {
    const DeviceState& st = state_.Current();
    std::array<bool, kTextureStageCount> bound{};
    for (uint32_t s = 0; s < kTextureStageCount; ++s) bound[s] = st.textures[s] != nullptr;
    const uint32_t vsHandle = st.vertexShader;
    // Odd handles name shaders made by the caller and even ones are FVF codes. A shader made from
    // a declaration alone has no program and takes the fixed-function path with its own layout.
    const VertexShaderEntry* vs = (vsHandle & 1) ? VertexShader(vsHandle) : nullptr;
    const bool programmableVertex = vs && vs->program;
    const ShaderProgram* ps = st.pixelShader ? PixelShader(st.pixelShader) : nullptr;
    FixedPixelKey pixelKey = FixedPixelKey::From(st, bound, ps != nullptr);
    // The point-sprite state stays set after a point draw; like the device it
    // stands in for, it takes the texture coordinates only of points.
    pixelKey.pointSprite = points ? pixelKey.pointSprite : 0;
    // Screen-space vertices write their depth only where a depth test reads
    // it: without one the depth buffer is left alone, and a shader that
    // writes no depth is cheaper to rasterise.
    pixelKey.screenDepth = !programmableVertex && CurrentLayout()->pretransformed && DepthTested();

    // The key's buffer is kept from draw to draw: a draw allocates nothing.
    std::string& key = programKey_;
    // Keeps the capacity, so after the first few draws the key is rebuilt in place.
    key.clear();
    FixedVertexKey vertexKey;
    // The key is a vertex part ('v' and handle, or 'f' and fixed-function key), a pixel part ('p',
    // handle, 't' and pixel key, or 's' and pixel key) and a letter for shading. The tags keep a
    // handle from being mistaken for the bytes of a fixed-function key.
    if (programmableVertex) {
        AppendKeyBytes(key, 'v', vsHandle);
    } else {
        vertexKey = FixedVertexKey::From(st, *CurrentLayout());
        AppendKeyBytes(key, 'f', vertexKey);
    }
    if (ps) {
        AppendKeyBytes(key, 'p', st.pixelShader);
        // The pixel key counts even with a pixel shader, because the translator builds some of
        // those states into the shader text.
        AppendKeyBytes(key, 't', pixelKey);
    } else {
        AppendKeyBytes(key, 's', pixelKey);
    }
    // Flat shading changes the source text, so the two shading modes need separate programs.
    const bool flat = st.renderStates[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    key += flat ? 'F' : 'G';
    if (auto it = programs_.find(key); it != programs_.end()) return &it->second;
    const std::string vertex = programmableVertex ? TranslateVertexShader(*vs->program) : FixedVertexShader(vertexKey);
    const std::string fragment = ps ? TranslatePixelShader(*ps, pixelKey) : FixedFragmentShader(pixelKey);
    auto linked = LinkProgram(Flat(vertex, flat), Flat(fragment, flat));
    // Failures aren't stored: the draw is refused, and the next one with the same states tries
    // again.
    if (!linked) return nullptr;
    return &programs_.emplace(key, *linked).first->second;
}

// Sends each value the shaders may read, leaving it to GlProgram::Differs to skip those the
// program lacks or already has. It can therefore list everything without regard to which program
// is in use.
void GlDevice::UploadUniforms(GlProgram& p) {
    const DeviceState& st = state_.Current();
    const auto& rs = st.renderStates;
    const auto* u = p.uniforms;
    // glUniform calls act on the program in use, so this comes before the first of them.
    glUseProgram(p.name);
    auto vectors = [&](Uniform which, const Vector4* values, int count) {
        // Counted in floats for the comparison, four to a vector, but in vectors for OpenGL.
        if (p.Differs(which, values[0].data(), size_t{4} * count)) glUniform4fv(u[which], count, values[0].data());
    };
    auto matrices = [&](Uniform which, const Matrix* m, int count) {
        // Sent without transposing: each row in memory becomes a column in GLSL, so matrix *
        // vector there gives the same result as vector x matrix here.
        if (p.Differs(which, &m[0].m[0][0], size_t{16} * count)) glUniformMatrix4fv(u[which], count, GL_FALSE, &m[0].m[0][0]);
    };
    auto scalar = [&](Uniform which, float value) {
        if (p.Differs(which, &value, 1)) glUniform1f(u[which], value);
    };
    const Viewport& v = st.viewport;
    const Vector4 viewport{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
                           static_cast<float>(v.height)};
    vectors(kViewportInfo, &viewport, 1);
    const Matrix worlds[4] = {st.World(0), st.World(1), st.World(2), st.World(3)};
    matrices(kWorld, worlds, 4);
    matrices(kView, &st.Transform(D3DTS_VIEW), 1);
    matrices(kProjection, &st.Transform(D3DTS_PROJECTION), 1);
    Matrix textures[8];
    for (uint32_t s = 0; s < 8; ++s) textures[s] = st.TextureMatrix(s);
    matrices(kTexMatrix, textures, 8);
    const Material& m = st.material;
    // The shader tells these apart by position alone: diffuse, ambient, specular, emissive.
    const Vector4 mats[4] = {{m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a},
                             {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a},
                             {m.specular.r, m.specular.g, m.specular.b, m.specular.a},
                             {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a}};
    vectors(kMaterial, mats, 4);
    scalar(kPower, m.power);
    const Vector4 ambient = ColorOf(rs[D3DRS_AMBIENT]);
    vectors(kAmbient, &ambient, 1);
    // Enabled lights in index order, positions and directions in eye space.
    Vector4 diffuse[8]{}, specular[8]{}, lightAmbient[8]{}, position[8]{}, direction[8]{}, attenuation[8]{}, spot[8]{};
    const Matrix& view = st.Transform(D3DTS_VIEW);
    // Counts the slots filled. Enabled lights are packed together: with lights 0, 3 and 5 set and
    // 3 off, slots 0 and 1 hold lights 0 and 5. Those beyond the limit are ignored, and unused
    // slots stay zero.
    int n = 0;
    for (const auto& [index, slot] : st.lights) {
        if (!slot.enabled || n >= static_cast<int>(kMaxFixedLights)) continue;
        const Light& l = slot.light;
        diffuse[n] = {l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a};
        specular[n] = {l.specular.r, l.specular.g, l.specular.b, l.specular.a};
        lightAmbient[n] = {l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a};
        // Positions take the view's translation (w = 1), directions only its rotation (w = 0).
        position[n] = Transform(view, l.position.x, l.position.y, l.position.z, 1.0f);
        direction[n] = Transform(view, l.direction.x, l.direction.y, l.direction.z, 0.0f);
        // A directional light has no distance, so its range is set close to the largest float and
        // never cuts it off.
        attenuation[n] = {l.type == D3DLIGHT_DIRECTIONAL ? 3.4e38f : l.range, l.attenuation0, l.attenuation1,
                          l.attenuation2};
        // theta and phi are whole cone angles, so half of each is the angle from the axis. The
        // cosine can be compared with a dot product: a phi of 90 degrees gives cos 45 = 0.707.
        // Falloff rides in the third component.
        spot[n] = {std::cos(l.theta / 2.0f), std::cos(l.phi / 2.0f), l.falloff, 0.0f};
        ++n;
    }
    vectors(kLightDiffuse, diffuse, 8);
    vectors(kLightSpecular, specular, 8);
    vectors(kLightAmbient, lightAmbient, 8);
    vectors(kLightPosition, position, 8);
    vectors(kLightDirection, direction, 8);
    vectors(kLightAttenuation, attenuation, 8);
    vectors(kLightSpot, spot, 8);
    // These states hold floats as bits, hence FloatOf; the point sizes and scales below are read
    // the same way.
    const Vector4 fog{FloatOf(rs[D3DRS_FOGSTART]), FloatOf(rs[D3DRS_FOGEND]), FloatOf(rs[D3DRS_FOGDENSITY]), 0.0f};
    vectors(kFogParams, &fog, 1);
    const Vector4 point{FloatOf(rs[D3DRS_POINTSIZE]), FloatOf(rs[D3DRS_POINTSIZE_MIN]),
                        FloatOf(rs[D3DRS_POINTSIZE_MAX]), 0.0f};
    vectors(kPointParams, &point, 1);
    const Vector4 scale{FloatOf(rs[D3DRS_POINTSCALE_A]), FloatOf(rs[D3DRS_POINTSCALE_B]),
                        FloatOf(rs[D3DRS_POINTSCALE_C]), 0.0f};
    vectors(kPointScale, &scale, 1);
    const Vector4 fogColor = ColorOf(rs[D3DRS_FOGCOLOR]);
    vectors(kFogColor, &fogColor, 1);
    // Kept on the 0 to 255 scale and cut to 8 bits, so 0x1FF counts as 255.
    scalar(kAlphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
    const Vector4 factor = ColorOf(rs[D3DRS_TEXTUREFACTOR]);
    vectors(kTFactor, &factor, 1);
    Vector4 bump[8]{}, luminance[8]{};
    for (uint32_t s = 0; s < 8; ++s) {
        const auto& t = st.stageStates[s];
        bump[s] = {FloatOf(t[D3DTSS_BUMPENVMAT00]), FloatOf(t[D3DTSS_BUMPENVMAT01]), FloatOf(t[D3DTSS_BUMPENVMAT10]),
                   FloatOf(t[D3DTSS_BUMPENVMAT11])};
        luminance[s] = {FloatOf(t[D3DTSS_BUMPENVLSCALE]), FloatOf(t[D3DTSS_BUMPENVLOFFSET]), 0.0f, 0.0f};
    }
    vectors(kBumpMatrix, bump, 8);
    vectors(kBumpLuminance, luminance, 8);
    // Planes that are off keep everything in front of the eye (w > 0).
    Vector4 planes[kMaxClipPlanes];
    for (uint32_t i = 0; i < kMaxClipPlanes; ++i) {
        const bool on = rs[D3DRS_CLIPPLANEENABLE] & (1u << i);
        planes[i] = on ? st.clipPlanes[i] : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    }
    vectors(kClipPlanes, planes, static_cast<int>(kMaxClipPlanes));
    // The constant arrays are compared and sent whole: changing one register sends all of them
    // once. Programs without these uniforms leave Differs at its first test.
    vectors(kVsConst, st.vertexConstants.data(), static_cast<int>(kVertexShaderConstantCount));
    vectors(kPsConst, st.pixelConstants.data(), static_cast<int>(kPixelShaderConstantCount));
}

// Translates the render states that OpenGL keeps outside programs. It reads the current targets as
// well, since depth, stencil and the alpha mask depend on them, so it must run after any change of
// target.
void GlDevice::ApplyRenderStates() {
    const auto& rs = state_.Current().renderStates;
    SetCapability(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        GLenum src = BlendFactor(rs[D3DRS_SRCBLEND]), dst = BlendFactor(rs[D3DRS_DESTBLEND]);
        // The combined source modes set both factors and override the destination state, which is
        // why this comes after the ordinary lookup.
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
            src = GL_SRC_ALPHA;
            dst = GL_ONE_MINUS_SRC_ALPHA;
        } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        glBlendFunc(src, dst);
        // Direct3D numbers its operations from 1, so entry 0 is a filler that also means add. The
        // bound on the next line catches values past the table.
        static constexpr GLenum kOps[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                          GL_MAX};
        glBlendEquation(rs[D3DRS_BLENDOP] <= D3DBLENDOP_MAX ? kOps[rs[D3DRS_BLENDOP]] : GL_FUNC_ADD);
    }
    const bool depth = DepthTested();
    SetCapability(GL_DEPTH_TEST, depth);
    if (depth) glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    // Sent with each draw because Clear switches depth writes on. Writing also needs the test to
    // be on: with it off, the depth buffer is left alone.
    glDepthMask(depth && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    // Stencil bits live in the depth surface, so without one the test stays off whatever the state
    // says.
    const bool stencil = depth_ && rs[D3DRS_STENCILENABLE];
    SetCapability(GL_STENCIL_TEST, stencil);
    if (stencil) {
        glStencilFunc(CompareFunc(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                      rs[D3DRS_STENCILMASK]);
        glStencilOp(StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                    StencilOp(rs[D3DRS_STENCILPASS]));
        // Clear opens this mask fully. Sending it with each stencil draw puts the caller's value
        // back, and while the test is off nothing is written to stencil.
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    }
    // Screen-space clockwise triangles are counter-clockwise in the flipped
    // target, so the front face is the one the cull mode keeps.
    glFrontFace(GL_CCW);
    SetCapability(GL_CULL_FACE, rs[D3DRS_CULLMODE] != D3DCULL_NONE);
    if (rs[D3DRS_CULLMODE] != D3DCULL_NONE) glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    // Targets without alpha keep alpha 1, which is what blending reads of them.
    const uint32_t write = rs[D3DRS_COLORWRITEENABLE];
    const bool alpha = HasAlpha(target_->GetDesc().format);
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha; a value of 7 leaves alpha as it is.
    glColorMask(write & 1 ? GL_TRUE : GL_FALSE, write & 2 ? GL_TRUE : GL_FALSE, write & 4 ? GL_TRUE : GL_FALSE,
                (write & 8) && alpha ? GL_TRUE : GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                     : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                               : GL_FILL);
    SetCapability(GL_POLYGON_OFFSET_FILL, rs[D3DRS_ZBIAS] != 0);
    // A larger bias must bring a surface nearer, and nearer means smaller depth, so the value is
    // negated: a bias of 8 gives -8 units. The slope factor is 0, so tilted surfaces get the same
    // shift as flat ones.
    if (rs[D3DRS_ZBIAS]) glPolygonOffset(0.0f, -static_cast<float>(rs[D3DRS_ZBIAS]));
    // The scissor test is only ever on inside Clear, which switches it off again.
}

// The driver takes any sampler parameter set (the border colour even when
// unchanged) as a new sampler state, to be validated again at the next draw:
// each stage's sampler is given its parameters only when they change.
void GlDevice::SetSampler(uint32_t stage, const SamplerParameters& wanted) {
    const GLuint sampler = samplers_[stage];
    std::optional<SamplerParameters>& set = samplerParameters_[stage];
    // An empty record means the sampler was never set, so all its parameters are sent once
    // whatever OpenGL's defaults are.
    if (!set || !(*set == wanted)) {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wanted.wrapS);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wanted.wrapT);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, wanted.border.data());
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, wanted.lodBias);
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, wanted.minLod);
        set = wanted;
    }
    // Sampler objects stay bound to their unit, and no other code binds any, so once per stage is
    // enough.
    if (!samplerBound_[stage]) glBindSampler(stage, sampler);
    samplerBound_[stage] = true;
}

// Binds each stage's texture to the unit of the same number and chooses its sampling parameters.
// Stages without a texture are bound to 0 and their samplers left alone.
void GlDevice::BindTextures() {
    const DeviceState& st = state_.Current();
    bool unitChanged = false;
    for (uint32_t s = 0; s < kTextureStageCount; ++s) {
        auto* texture = dynamic_cast<GlTexture*>(st.textures[s].get());
        const GLuint name = texture ? texture->Store().Texture() : 0;
        BoundTexture& bound = boundTextures_[s];
        // The weak pointer catches a new texture that was given a freed one's number; the name
        // catches a texture whose creation ran only after it was first bound.
        if (!bound.known || bound.name != name || bound.texture.lock() != st.textures[s]) {
            glActiveTexture(GL_TEXTURE0 + s);
            glBindTexture(GL_TEXTURE_2D, name);
            bound = BoundTexture{true, st.textures[s], name};
            unitChanged = true;
        }
        if (!texture) continue;
        const auto& t = st.stageStates[s];
        // Mipmap filters are used only when there is more than one level and the state asks for
        // them.
        const bool mips = texture->Store().Levels() > 1 && t[D3DTSS_MIPFILTER] != D3DTEXF_NONE;
        // Filters beyond linear, anisotropic among them, are treated as linear.
        const bool linearMin = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
        GLenum min = linearMin ? GL_LINEAR : GL_NEAREST;
        if (mips) {
            const bool linearMip = t[D3DTSS_MIPFILTER] >= D3DTEXF_LINEAR;
            min = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                            : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        }
        // The last value is the most detailed level allowed, which in OpenGL is the lowest level
        // of detail: 2 keeps levels 0 and 1 from being sampled when mipmaps are in use.
        const SamplerParameters wanted{static_cast<GLint>(min),
                                       t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST,
                                       static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSU])),
                                       static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSV])),
                                       ColorOf(t[D3DTSS_BORDERCOLOR]),
                                       FloatOf(t[D3DTSS_MIPMAPLODBIAS]),
                                       static_cast<float>(t[D3DTSS_MAXMIPLEVEL])};
        SetSampler(s, wanted);
    }
    // Back to the unit no stage samples, so that a later upload binding its own texture doesn't
    // replace a stage's.
    if (unitChanged) glActiveTexture(kSpareTextureUnit);
}

// Brings OpenGL in line with the recorded state before a draw. The program comes first because a
// failure there costs no other calls; the vertex array must be bound before the inputs that are
// stored in it; uniforms need the program. False means the draw must not be issued. lastVertex is
// the highest vertex the draw will read.
bool GlDevice::PrepareDraw(PrimitiveType type, const VertexLayout& layout, uint64_t lastVertex, GLuint streamBuffer,
                           uint32_t streamStride) {
    GlProgram* program = Program(type == D3DPT_POINTLIST);
    if (!program) return false;
    BindTarget();
    glBindVertexArray(vao_);
    if (!BindVertexInputs(layout, lastVertex, streamBuffer, streamStride)) return false;
    UploadUniforms(*program);
    ApplyRenderStates();
    BindTextures();
    return true;
}

HResult GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    if (const HResult r = CheckDraw(type, primitiveCount); Failed(r)) return r;
    const uint64_t count = VerticesOfPrimitives(type, primitiveCount);
    // The last vertex read is counted from 0: ten triangles of a list from vertex 30 read 30
    // vertices, 30 to 59.
    if (!PrepareDraw(type, *CurrentLayout(), startVertex + count - 1, 0, 0)) return D3DERR_INVALIDCALL;
    glDrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return D3D_OK;
}

HResult GlDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount) {
    if (const HResult r = CheckDraw(type, primitiveCount); Failed(r)) return r;
    const DeviceState& st = state_.Current();
    auto* ib = dynamic_cast<GlIndexBuffer*>(st.indices.get());
    // A locked buffer may hold a half-written range, so it can't be drawn from until it is
    // unlocked.
    if (!ib || ib->Locked() || vertexCount == 0) return D3DERR_INVALIDCALL;
    const uint32_t size = IndexSize(ib->GetDesc().format);
    const uint64_t count = VerticesOfPrimitives(type, primitiveCount);
    // The index range must lie within the buffer: starting at index 6 and reading 6 indices of 2
    // bytes needs (6 + 6) * 2 = 24 bytes.
    if ((startIndex + count) * size > ib->GetDesc().size) return D3DERR_INVALIDCALL;
    // The highest vertex follows from the range the caller names, with the base added: base 100,
    // minIndex 4 and 8 vertices end at 111. Widening the first term makes the whole sum 64-bit.
    const uint64_t last = uint64_t{st.baseVertexIndex} + minIndex + vertexCount - 1;
    if (!PrepareDraw(type, *CurrentLayout(), last, 0, 0)) return D3DERR_INVALIDCALL;
    // Bound only after PrepareDraw, because this binding is stored in the vertex array object that
    // PrepareDraw binds.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->Name());
    // OpenGL adds the base to each index itself, so the indices in the buffer are used as they
    // are. The start is passed as a byte offset into the bound buffer.
    glDrawElementsBaseVertex(PrimitiveMode(type), static_cast<GLsizei>(count),
                             size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * size),
                             static_cast<GLint>(st.baseVertexIndex));
    return D3D_OK;
}

// Copies the caller's vertices into a streaming buffer and draws from it as stream 0. The copy is
// made during the call, so the caller's memory is free again on return.
HResult GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    if (const HResult r = CheckDraw(type, primitiveCount); Failed(r)) return r;
    if (!vertices || stride == 0) return D3DERR_INVALIDCALL;
    const uint64_t count = VerticesOfPrimitives(type, primitiveCount);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    // Giving the buffer new contents as a whole lets the driver set the old storage aside for
    // draws still reading it, without waiting.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), vertices, GL_STREAM_DRAW);
    const bool ok = PrepareDraw(type, *CurrentLayout(), count - 1, streamVertices_, stride);
    if (ok) glDrawArrays(PrimitiveMode(type), 0, static_cast<GLsizei>(count));
    // Done even when preparing failed, so stream 0 is unbound after any call that got as far as
    // the upload. False leaves the indices bound.
    state_.UnbindAfterUserPointerDraw(false);
    return ok ? D3D_OK : D3DERR_INVALIDCALL;
}

HResult GlDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t primitiveCount, const void* indices, Format indexFormat,
                                         const void* vertices, uint32_t stride) {
    if (const HResult r = CheckDraw(type, primitiveCount); Failed(r)) return r;
    const uint32_t size = IndexSize(indexFormat);
    if (!indices || !vertices || stride == 0 || size == 0 || vertexCount == 0) return D3DERR_INVALIDCALL;
    const uint64_t count = VerticesOfPrimitives(type, primitiveCount);
    // Indices outside the range named would read past the caller's vertices.
    const auto* bytes = static_cast<const uint8_t*>(indices);
    // Each index is read before anything is uploaded. With minIndex 4 and 8 vertices, 4 to 11 are
    // allowed and anything else refuses the whole draw. memcpy is used because the caller's
    // indices needn't be aligned.
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, bytes + i * size, size);
        if (value < minIndex || value >= uint64_t{minIndex} + vertexCount) return D3DERR_INVALIDCALL;
    }
    // Indices count from the start of the caller's array, so vertices below minIndex are uploaded
    // too and the indices need no change: minIndex 4, 8 vertices and a stride of 32 send 384
    // bytes.
    const uint64_t vertexBytes = (uint64_t{minIndex} + vertexCount) * stride;
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    const bool ok = PrepareDraw(type, *CurrentLayout(), minIndex + vertexCount - 1, streamVertices_, stride);
    if (ok) {
        // Filled after PrepareDraw for the same reason as in DrawIndexedPrimitive: the binding
        // belongs to the vertex array. The recorded base vertex isn't applied here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * size), indices, GL_STREAM_DRAW);
        glDrawElements(PrimitiveMode(type), static_cast<GLsizei>(count), size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       nullptr);
    }
    state_.UnbindAfterUserPointerDraw(true);
    return ok ? D3D_OK : D3DERR_INVALIDCALL;
}

// ---- the Direct3D object ----

class GlDirect3D final : public Direct3D {
public:
    // queries_ answers the questions about adapters, modes and capabilities from the
    // configuration; this class steps in only where the answer depends on OpenGL.
    GlDirect3D(GlSurfaceSource surfaces, HeadlessConfig config)
        : surfaces_(std::move(surfaces)), queries_(std::move(config)) {}

    uint32_t GetAdapterCount() override { return queries_.GetAdapterCount(); }
    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) override {
        return queries_.GetAdapterIdentifier(adapter, flags, identifier);
    }
    uint32_t GetAdapterModeCount(uint32_t adapter) override { return queries_.GetAdapterModeCount(adapter); }
    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) override {
        return queries_.EnumAdapterModes(adapter, mode, displayMode);
    }
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) override {
        return queries_.GetAdapterDisplayMode(adapter, displayMode);
    }
    HResult CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat, Format backBufferFormat,
                            bool windowed) override {
        return queries_.CheckDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
    }
    HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                              ResourceType resourceType, Format checkFormat) override {
        // A texture format must also be one OpenGL can store here. Depth and render-target formats
        // skip this test and are judged by the adapter's own lists.
        if (!(usage & (D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_RENDERTARGET)) && !GlFormatOf(checkFormat).valid) {
            return D3DERR_NOTAVAILABLE;
        }
        return queries_.CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
    }
    HResult CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool windowed,
                                       MultiSampleType multiSample) override {
        return queries_.CheckDeviceMultiSampleType(adapter, type, surfaceFormat, windowed, multiSample);
    }
    HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                   Format depthStencilFormat) override {
        return queries_.CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
    }
    HResult GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) override {
        return queries_.GetDeviceCaps(adapter, type, caps);
    }
    HResult CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                         PresentParameters* parameters, std::shared_ptr<Device>* device) override {
        if (!parameters || !device) return D3DERR_INVALIDCALL;
        // The device window is asked for first, then the focus window. Without a surface for it
        // the headless object makes a recording device, so the caller still gets one.
        GlSurface* surface = surfaces_ ? surfaces_(parameters->deviceWindow ? parameters->deviceWindow : focusWindow)
                                       : nullptr;
        if (!surface) return queries_.CreateDevice(adapter, type, focusWindow, behaviorFlags, parameters, device);
        // The device's constructor calls OpenGL straight away, so the context must be current
        // before it. The calling thread is the one that will own the device.
        if (!surface->MakeCurrent()) return D3DERR_NOTAVAILABLE;
        const HeadlessAdapter* a = nullptr;
        const DeviceCaps* caps = nullptr;
        // Checks the request and finds the adapter and capabilities; on failure no device is made
        // and *device stays as it was.
        if (const HResult r = queries_.CheckCreateDevice(adapter, type, behaviorFlags, parameters, &a, &caps);
            Failed(r)) {
            return r;
        }
        *device = std::make_shared<GlDevice>(surface, *a, *caps,
                                             CreationParameters{adapter, type, focusWindow, behaviorFlags},
                                             *parameters);
        return D3D_OK;
    }

private:
    GlSurfaceSource surfaces_;
    HeadlessDirect3D queries_;
};

}  // namespace

// Describes the one adapter the OpenGL backend offers: the window system's modes on top of the
// headless defaults, with formats and sampling replaced by what this file can draw.
HeadlessConfig OpenGlAdapterConfig(const std::vector<ScreenMode>& modes, const ScreenMode& desktop) {
    HeadlessConfig config = HeadlessConfig::Default();
    HeadlessAdapter& a = config.adapters.front();
    a.identifier.driver = "opengl";
    a.identifier.description = "OpenGL 3.3";
    auto mode = [](const ScreenMode& m) {
        // 16-bit modes are reported as R5G6B5, and any other depth as X8R8G8B8.
        return DisplayMode{static_cast<uint32_t>(m.width), static_cast<uint32_t>(m.height),
                           static_cast<uint32_t>(m.refreshRate), m.bitsPerPixel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8};
    };
    a.desktopMode = mode(desktop);
    a.modes.clear();
    for (const ScreenMode& m : modes) {
        // Other depths, such as 8 or 24 bits, are left out because the conversion above would
        // report them as 32-bit modes.
        if (m.bitsPerPixel == 16 || m.bitsPerPixel == 32) a.modes.push_back(mode(m));
    }
    // Keeps the list from being empty when the window system names no usable mode, so callers that
    // search it always find the desktop's.
    if (a.modes.empty()) a.modes.push_back(a.desktopMode);
    a.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5};
    a.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    // No multi-sample types are offered, matching the create calls of the device, which refuse
    // them.
    a.multiSampleTypes.clear();
    return config;
}

// The surface source is asked each time a device is created, not here, so this works before any
// window exists.
std::unique_ptr<Direct3D> CreateOpenGlDirect3D(GlSurfaceSource surfaces, HeadlessConfig config) {
    return std::make_unique<GlDirect3D>(std::move(surfaces), std::move(config));
}

}  // namespace platform::gfx

#pragma once
// The queue of levels of detail drawn in one pass of the frame: entries are
// sorted so that parts sharing a render context and textures follow each
// other, then drawn pass by pass through their contexts.
#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/render_context.h"

class dxModelLod;
struct dxLodMaterial;
struct dxTexCacheObj;

using dxContextPasses = std::array<dxContextPass, kContextPasses>;

class dxRenderQueue {
public:
    static constexpr uint32_t kNoTextureBinding = 0x1;  // stages keep what the device has
    static constexpr uint32_t kInsertionOrder = 0x2;    // no sorting

    // Called after each pass is applied: (passes, pass index, entries in the group).
    using PassCallback = void (*)(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);

    struct Entry {
        uint32_t partValue = 0;
        const dxContextPasses* passes = nullptr;
        std::array<const dxTexCacheObj*, 4> textures{};
        const dxModelLod* lod = nullptr;
        dxLodMaterial* material = nullptr;
    };

    // Room for exactly n entries (it never grows); flags and callback reset.
    bool Reserve(uint32_t n);
    // Flags and callback reset, storage freed.
    void Reset();
    void Clear() { entries_.clear(); }
    // False (nothing added) for a null level or one whose material has no
    // render context; an entry past the room is dropped.
    bool Add(const dxModelLod* lod);
    uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Sorts (unless asked not to) and draws every entry, with the given passes
    // or each run of entries with its own context. The entries stay.
    void Flush(const dxContextPasses* passes);

    uint32_t flags = 0;
    PassCallback callback = nullptr;

private:
    void DrawGroup(const dxContextPasses& passes, size_t first, size_t count);

    std::vector<Entry> entries_;
    uint32_t capacity_ = 0;
};

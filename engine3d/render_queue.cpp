/*
 * Gathers levels of detail and draws them in groups that share a set of passes. Add takes entries
 * up to the room set by Reserve, and Flush orders them and hands each group to DrawGroup. Entries
 * hold plain pointers, so levels and their contexts must outlive the last Flush that uses them.
 */
#include "engine3d/render_queue.h"

#include <algorithm>
#include <cstring>

#include "engine3d/model.h"
#include "engine3d/model_draw.h"
#include "engine3d/shader_outline.h"

bool dxRenderQueue::Reserve(uint32_t n) {
    flags = 0;
    callback = nullptr;
    std::vector<Entry> fresh;
    fresh.reserve(n);
    entries_.swap(fresh);
    capacity_ = n;
    return true;
}

void dxRenderQueue::Reset() {
    flags = 0;
    callback = nullptr;
    // Swapping with a temporary frees the storage, which clear() need not do. With capacity 0, Add
    // drops entries until Reserve is called again.
    std::vector<Entry>().swap(entries_);
    capacity_ = 0;
}

bool dxRenderQueue::Add(const dxModelLod* lod) {
    if (lod == nullptr) return false;
    auto* material = const_cast<dxLodMaterial*>(&lod->material);
    const dxContextCacheObj* context = material->context.Get();
    if (context == nullptr) return false;
    // A full queue still reports true, so the result does not tell the caller that the level was
    // dropped.
    if (entries_.size() >= capacity_) return true;
    Entry entry;
    entry.partValue = lod->Part() ? lod->Part()->extra : 0;
    entry.passes = &context->passes;
    for (uint32_t stage = 0; stage < entry.textures.size(); ++stage) entry.textures[stage] = material->textures[stage].Get();
    entry.lod = lod;
    entry.material = material;
    entries_.push_back(entry);
    return true;
}

void dxRenderQueue::Flush(const dxContextPasses* passes) {
    if (entries_.empty()) return;
    if ((flags & kInsertionOrder) == 0) {
        // The part value outranks the context, so one context can form several runs: (0,A), (1,A),
        // (0,B) sorts to A, B, A or B, A, A by address.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.partValue != b.partValue) return a.partValue < b.partValue;
            if (a.passes != b.passes) return std::less<const void*>()(a.passes, b.passes);
            return std::memcmp(a.textures.data(), b.textures.data(), sizeof a.textures) < 0;
        });
    }
    if (passes != nullptr) {
        DrawGroup(*passes, 0, entries_.size());
        return;
    }
    for (size_t first = 0; first < entries_.size();) {
        size_t end = first + 1;
        while (end < entries_.size() && entries_[end].passes == entries_[first].passes) ++end;
        DrawGroup(*entries_[first].passes, first, end - first);
        first = end;
    }
}

void dxRenderQueue::DrawGroup(const dxContextPasses& passes, size_t first, size_t count) {
    for (uint32_t index = 0; index < kContextPasses; ++index) {
        const dxContextPass& pass = passes[index];
        if (!pass.enabled || IsOutlinePassSwitchedOff(pass, index)) continue;
        pass.Apply();
        if (callback != nullptr) callback(passes, index, static_cast<uint32_t>(count));
        for (size_t i = first; i < first + count; ++i) {
            const Entry& e = entries_[i];
            const dxModelPart* part = e.lod->Part();
            dxModel* model = part ? part->model : nullptr;
            if (model == nullptr) continue;
            // Written into the level's own material before the draw, and it stays there
            // afterwards.
            e.material->material.diffuse.a = part->alpha;
            if ((flags & kNoTextureBinding) == 0) e.material->BindTextures();
            DrawLodPass(*model, *e.lod, *e.material, passes, index);
        }
    }
}

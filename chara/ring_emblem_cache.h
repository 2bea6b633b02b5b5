#pragma once
// The ring emblems the name plates draw: one entry per ring asked for, in
// state 0 until the emblem file of the version the server confirmed is
// loaded into its texture (state 1). The files live under the base
// directory as "<ring>_<version>.png" in the emblem folder.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "engine3d/texture.h"

// The folder of the emblem files under the base directory.
inline constexpr char kEmblemFolder[] = "\\data\\sprite\\emblem\\save\\";

// "<base><folder>"; empty without a base directory.
std::string RingEmblemFolderPath();
// "<base><folder><ring>_<version>.png"; empty without a base directory.
std::string RingEmblemFilePath(int32_t ringId, int32_t version);
// True when the bytes start with the PNG signature.
bool HasPngSignature(std::string_view bytes);
// The version of a file name "<ring>_<digits or -digits>.png" of that ring;
// nothing for any other name.
std::optional<int32_t> EmblemFileVersion(std::string_view name, int32_t ringId);
// The version of the ring's emblem file created last (0 without one).
int32_t NewestEmblemVersion(int32_t ringId);

struct RingEmblemEntry {
    int32_t state = 0;  // 0 not loaded, 1 loaded
    int32_t ringId = 0;
    int32_t version = 0;
    dxTexture texture;
};

class RingEmblemCache {
public:
    // The ring's entry when its emblem is loaded. A ring seen for the first
    // time gets an entry in state 0 at the version on disk, and that pair is
    // queued for the server; null until its emblem loads.
    const RingEmblemEntry* Get(int32_t ringId);
    // Loads the ring's file of that version into its entry; false without an
    // entry or when the file does not load (a texture the entry had may be
    // gone then, and with it the loaded state).
    bool Load(int32_t ringId, int32_t version);
    // Forgets the ring (its texture released).
    void Remove(int32_t ringId);
    // Device loss: every texture goes; restore loads every entry in state 1
    // again (an entry whose file no longer loads falls back to state 0).
    void ReleaseTextures();
    void ReloadLoaded();
    // The ring's entry in any state, or null.
    const RingEmblemEntry* Find(int32_t ringId) const;
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    RingEmblemEntry* FindEntry(int32_t ringId);
    static bool LoadFile(RingEmblemEntry& entry, int32_t version);
    std::list<RingEmblemEntry> entries_;
};

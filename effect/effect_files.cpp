/*
 * Reads whole effect files from one archive, whose id is shared by all callers and must be set
 * before a read can succeed.
 */
#include "effect/effect_files.h"

#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"

namespace {

ArchiveId g_effectArchive = -1;

}  // namespace

void SetEffectFileArchive(ArchiveId archive) { g_effectArchive = archive; }

ArchiveId GetEffectFileArchive() { return g_effectArchive; }

bool ReadEffectFile(const char* name, std::vector<uint8_t>* out) {
    if (out == nullptr) return false;
    out->clear();
    if (g_effectArchive < 0 || name == nullptr) return false;
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(g_effectArchive, name, &size)) return false;
    const uint8_t* bytes = GetReadBuffer();
    // Copied while the Load lock is held, because the read buffer is shared.
    out->assign(bytes, bytes + size);
    return true;
}

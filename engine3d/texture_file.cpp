#include "engine3d/texture_file.h"

#include "platform/os/file_system.h"

bool CTextureFile::Load() {
    std::string bytes;
    loaded_ = platform::ReadWholeFile(path_, bytes) == platform::ReadStatus::Ok && !bytes.empty();
    return loaded_;
}

int32_t CTextureFile::Open(std::string_view path) {
    path_.assign(path);
    hasColorKey_ = false;
    return Load() ? 1 : 0;
}

int32_t CTextureFile::Reopen(std::string_view path) {
    path_.assign(path);
    loaded_ = false;
    hasColorKey_ = false;
    return Load() ? 1 : 0;
}

#pragma once
// Test support for the device set-up: the shader and texture archives it
// reads, written into a scratch base directory and opened, and a scripted
// headless Direct3D object.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/archive/record_cache.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "tools/archive_writer.h"

namespace device_test {

// A 2 x 2 bitmap file (24 bits, uncompressed), every texel grey 0x808080.
inline std::vector<uint8_t> ToonBitmap() {
    std::vector<uint8_t> b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                              1, 0, 24, 0};
    b.resize(54, 0);
    b.resize(70, 0x80);
    return b;
}

// Files of the shader archive (17), the map context archive (24) and the
// texture archive (113); a test changes them before writing.
struct DeviceFiles {
    std::map<std::string, std::string> shaders = {
        {"rigid.vsh", "vs.1.1\n"},       {"blend.vsh", "vs.1.1\n"}, {"rigid_color.vsh", "vs.1.1\n"},
        {"blend_color.vsh", "vs.1.1\n"}, {"blend.psh", "ps.1.1\n"},
    };
    std::map<std::string, std::string> contexts;
    std::map<std::string, std::vector<uint8_t>> textures = {{"TOON.BMP", ToonBitmap()}};
};

inline bool WriteArchive(const std::string& root, ArchiveId id, const tools::ArchiveWriter& writer) {
    std::string index = root + "/" + platform::NativePath(DefaultArchiveHeaderNames()[id]);
    std::filesystem::create_directories(std::filesystem::path(index).parent_path());
    std::string records = index;
    records.replace(records.size() - 3, 3, "dat");
    return writer.Write(index, records);
}

// Writes the three archives below root.
inline bool WriteDeviceArchives(const std::string& root, const DeviceFiles& files) {
    tools::ArchiveWriter shaders;
    tools::ArchiveWriter contexts;
    tools::ArchiveWriter textures;
    for (const auto& [name, text] : files.shaders) shaders.Add(name, text);
    for (const auto& [name, text] : files.contexts) contexts.Add(name, text);
    for (const auto& [name, bytes] : files.textures) textures.Add(name, std::span<const uint8_t>(bytes));
    return WriteArchive(root, 17, shaders) && WriteArchive(root, 24, contexts) && WriteArchive(root, 113, textures);
}

// A scratch base directory holding the device archives, opened for reading.
class DeviceArchives {
public:
    explicit DeviceArchives(const DeviceFiles& files = {}) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("vyrdev" + std::to_string(platform::GetProcessId()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root_);
        ok_ = WriteDeviceArchives(root_.string(), files);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        SetRecordCacheCountMode(false);
        SetRecordCacheCount(RecordCache::kMaxRecords);
        SetRecordCacheBytes(RecordCache::kMaxBytes);
        SetArchiveHeaderNames(DefaultArchiveHeaderNames());
        SetArchiveDataNames(nullptr);
        ReserveReadBuffer(1 << 20);
        for (ArchiveId id : {17, 24, 113}) ok_ = LoadArchiveIndex(id) && ok_;
    }
    ~DeviceArchives() {
        CloseAllArchives();
        SetArchiveHeaderNames(nullptr);
        vanta::vntFileLoader::Destroy();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    bool Ok() const { return ok_; }
    // Writes the archives again with other files and reopens them.
    bool Rewrite(const DeviceFiles& files) {
        CloseAllArchives();
        ok_ = WriteDeviceArchives(root_.string(), files);
        for (ArchiveId id : {17, 24, 113}) ok_ = LoadArchiveIndex(id) && ok_;
        return ok_;
    }

private:
    std::filesystem::path root_;
    bool ok_ = false;
};

}  // namespace device_test

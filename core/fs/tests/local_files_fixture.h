#pragma once
// Helpers for tests of the client's local text files: a base directory of
// the test's own under the temporary folder, and UTF-16LE bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "platform/os/process.h"

namespace vyr_test {

inline std::string Le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

inline std::u16string FromLe(std::string_view bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder made the base directory (with a file loader) for the
// object's lifetime.
class TempBaseDirectory {
public:
    explicit TempBaseDirectory(const char* tag)
        : root_(std::filesystem::temp_directory_path() /
                (std::string("vyr_") + tag + "_" + std::to_string(platform::GetProcessId()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
    }
    ~TempBaseDirectory() {
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root_);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace vyr_test

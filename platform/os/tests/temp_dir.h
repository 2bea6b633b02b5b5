/*
 * Gives file tests a private folder, with helpers that form paths in it and move raw bytes in and
 * out without line-end conversion.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the fixture ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A derived fixture that overrides SetUp must call this one first, because dir_ is empty until
// then.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vyr-os-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace platform::testing

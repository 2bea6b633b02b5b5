#pragma once
// Resource document tests: a folder of this process as the file loader's one
// location, documents written into it as text, and trees read from text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/fs/file_loader.h"
#include "core/vra/vra.h"

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "ui_resources_" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir_);
        ASSERT_NE(vanta::vntFileLoader::Create(), nullptr);
        vanta::GetFileLoader()->ClearLocations();
        ASSERT_TRUE(vanta::GetFileLoader()->AddResPath(dir_.c_str()));
    }
    void TearDown() override {
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + name, std::ios::binary) << text;
    }
    void Remove(const std::string& name) const { std::filesystem::remove(dir_ + name); }

    std::string dir_;
};

// A document tree read from the text form; empty when it does not read.
inline vanta::vntTHandle<vanta::vntNode> ReadTree(const std::string& text) {
    vanta::vntVRA doc;
    if (!doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()))) return {};
    return vanta::vntTHandle<vanta::vntNode>(doc.Root());
}

inline std::string ListDocument(const char* kind, const std::string& files, const std::string& items) {
    return std::string("{header (name string[1] \"") + kind + "\") (version int16[2] 1 0)}\n{file_list " + files +
           "}\n{item_list " + items + "}\n";
}

inline std::string DataDocument(const char* kind, const std::string& entries) {
    return std::string("{header (name string[1] \"") + kind + "\") (version int16[2] 1 0)}\n" + entries;
}

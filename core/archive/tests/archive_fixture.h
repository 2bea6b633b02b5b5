/*
 * Gives each test its own directory and archive table and puts the shared settings in a known
 * state. SetUp must register the table and callback before a test touches an archive, and TearDown
 * withdraws them before the fixture's members are destroyed. Tests write archives through
 * WritePair or WriteRaw, which find the disk path with FileOf, and read error reports back through
 * LastReport.
 */
#pragma once
// A private archive set below a temporary base directory, with the reports
// of the file-error callback collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/archive/record_cache.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "platform/os/process.h"
#include "tools/archive_writer.h"

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        // The process id keeps test processes running side by side apart, and the serial separates
        // the tests within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("vyr_archive_" + std::to_string(platform::GetProcessId()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        table_ = std::make_unique<ArchiveIndex[]>(kArchiveCount);
        SetArchiveTable(table_.get());
        Reports().clear();
        SetFileErrorCallback(&Collect);
        // The cache outlives a single test, so entries and limits left by the one before are reset
        // here.
        GetRecordCache().Clear();
        SetRecordCacheCountMode(false);
        SetRecordCacheCount(RecordCache::kMaxRecords);
        SetRecordCacheBytes(RecordCache::kMaxBytes);
    }

    void TearDown() override {
        // Comes first, while the table is still registered and before the files are deleted.
        CloseAllArchives();
        SetArchiveTable(nullptr);
        SetFileErrorCallback(nullptr);
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root_);
    }

    // Path of an archive file on disk: `which` is "hed" or "dat".
    std::filesystem::path FileOf(ArchiveId id, const char* which) const {
        std::string rel = GetArchiveHeaderName(id);
        for (char& c : rel) {
            if (c == '\\') c = '/';
        }
        // Swaps the three-letter extension: data/xls/table.hed becomes data/xls/table.dat.
        rel.replace(rel.size() - 3, 3, which);
        return root_ / rel;
    }

    void WritePair(ArchiveId id, const tools::ArchiveWriter& writer) {
        const tools::ArchivePairBytes pair = writer.Build();
        WriteRaw(id, pair.index, pair.records);
    }

    void WriteRaw(ArchiveId id, const std::vector<uint8_t>& index, const std::vector<uint8_t>& records) {
        WriteBytes(FileOf(id, "hed"), index);
        WriteBytes(FileOf(id, "dat"), records);
    }

    void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        // The file is closed when this returns, so the bytes are written out before a test opens
        // it.
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.string().c_str(), "wb"), &std::fclose);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(f);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
        }
    }

    // Static, because Collect gets no context argument through which it could reach the fixture.
    static std::vector<std::u16string>& Reports() {
        static std::vector<std::u16string> reports;
        return reports;
    }
    static std::string LastReport() {
        if (Reports().empty()) return {};
        std::string out;
        // Narrowing keeps one byte per character, which is enough for ASCII reports.
        for (char16_t c : Reports().back()) out.push_back(static_cast<char>(c));
        return out;
    }

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    static std::string Text(const uint8_t* p, uint32_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

    std::filesystem::path root_;
    std::unique_ptr<ArchiveIndex[]> table_;

private:
    static void Collect(const char16_t* text, int32_t enabled, int32_t echo) {
        EXPECT_EQ(enabled, 1);
        EXPECT_EQ(echo, 0);
        Reports().push_back(text);
    }
};

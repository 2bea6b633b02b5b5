// Reading every record of an archive into the read buffer, stored plain and
// stored LZ-packed (bytes of unpacked output per second), beside reading the
// same bytes as one plain loose file. The archive holds 64 records of 64 KB
// of table-like text.
// bench-deps: core_archive tools
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/interleaved_ratio.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "platform/os/process.h"
#include "tools/archive_writer.h"

namespace {

constexpr int kRecords = 64;
constexpr size_t kRecordSize = 64 * 1024;
constexpr ArchiveId kPlainArchive = 1;
constexpr ArchiveId kPackedArchive = 2;

std::string TableText(std::mt19937& rng) {
    static const char* words[] = {"item_", "monster,", "12,", "0,", "GAME_TEXT_", "\r\n", "quest ", "field", "3.5,", "-1,"};
    std::string text;
    while (text.size() < kRecordSize) text += words[rng() % 10];
    // The last word may run past the record size, so the text is cut to exactly 65536 bytes, the
    // length the throughput figures count on.
    text.resize(kRecordSize);
    return text;
}

// Writes both archives and the loose file once per process.
struct SampleArchives {
    SampleArchives() {
        // The process id keeps benchmark processes running at the same time out of each other's
        // directory.
        root = std::filesystem::temp_directory_path() / ("vyr_bench_archive_" + std::to_string(platform::GetProcessId()));
        std::filesystem::create_directories(root);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root.string().c_str());
        // The fixed seed gives the same text on every run, so results stay comparable.
        std::mt19937 rng(11);
        tools::ArchiveWriter plain;
        tools::ArchiveWriter packed;
        std::ofstream loose(root / "all.bin", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            const std::string text = TableText(rng);
            const std::string name = "table" + std::to_string(i) + ".csv";
            plain.Add(name, text);
            packed.Add(name, text, true);
            loose << text;
        }
        // Closing flushes the stream, so the loose file is complete on disk before a benchmark
        // reads it.
        loose.close();
        Write(kPlainArchive, plain);
        Write(kPackedArchive, packed);
        ReserveReadBuffer(kStartupReadBufferSize);
    }
    // Runs at process exit, as the object is a function-local static. The archives are closed
    // before their directory is removed, because an open file can block deletion on Windows.
    ~SampleArchives() {
        CloseAllArchives();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root);
    }
    // Turns the backslashes of the header name into slashes so that the path also splits into
    // directories on other platforms. The records go beside the index under the same name with
    // .dat, and the index is loaded only once both are written.
    void Write(ArchiveId id, const tools::ArchiveWriter& writer) {
        std::string rel = GetArchiveHeaderName(id);
        for (char& c : rel) c = c == '\\' ? '/' : c;
        const std::filesystem::path index = root / rel;
        std::filesystem::create_directories(index.parent_path());
        std::filesystem::path records = index;
        records.replace_extension(".dat");
        writer.Write(index.string(), records.string());
        LoadArchiveIndex(id);
    }
    std::filesystem::path root;
};

// The first call builds the files and later calls reuse them. Benchmarks call this before their
// timed loop, which keeps the setup out of the figures.
SampleArchives& Archives() {
    static SampleArchives archives;
    return archives;
}

// Record numbers run from 1 to 64, while the names written above count from table0 to table63. The
// first failed read ends the pass.
bool ReadRecords(ArchiveId id) {
    for (int32_t record = 1; record <= kRecords; ++record) {
        uint32_t size = 0;
        if (!ReadArchiveRecordToBuffer(id, record, &size, false)) return false;
        benchmark::DoNotOptimize(GetReadBuffer());
    }
    return true;
}

bool ReadLooseFile() {
    uint32_t size = 0;
    if (!ReadFileToBuffer("all.bin", &size)) return false;
    benchmark::DoNotOptimize(GetReadBuffer());
    return true;
}

void ReadEveryRecord(benchmark::State& state, ArchiveId id) {
    Archives();
    for (auto _ : state) {
        if (!ReadRecords(id)) state.SkipWithError("read failed");
    }
    // One iteration counts 64 x 65536 = 4194304 unpacked bytes, for the packed archive too, so the
    // rates compare directly.
    state.SetBytesProcessed(state.iterations() * kRecords * static_cast<int64_t>(kRecordSize));
}

void BM_ArchivePlainRecords(benchmark::State& state) { ReadEveryRecord(state, kPlainArchive); }
void BM_ArchivePackedRecords(benchmark::State& state) { ReadEveryRecord(state, kPackedArchive); }

void BM_OnePlainFile(benchmark::State& state) {
    Archives();
    for (auto _ : state) {
        if (!ReadLooseFile()) state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * kRecords * static_cast<int64_t>(kRecordSize));
}

// The figure: the plain records against the one loose file of the same
// bytes, run alternately in one benchmark.
void BM_PlainRecordsAgainstOneFile(benchmark::State& state) {
    Archives();
    // Each side handles the same 4194304 bytes, so the ratio shows the cost of 64 record reads
    // against one file read.
    MeasureInterleavedRatio(state, [] { return ReadRecords(kPlainArchive); }, [] { return ReadLooseFile(); });
}

BENCHMARK(BM_ArchivePlainRecords);
BENCHMARK(BM_ArchivePackedRecords);
BENCHMARK(BM_OnePlainFile);
BENCHMARK(BM_PlainRecordsAgainstOneFile);

}  // namespace

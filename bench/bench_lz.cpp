// LZ record unpacking throughput (bytes of output per second) beside zlib's
// inflate of the same records deflated at level 6, and a plain memcpy of the
// same output, over about 4 MB of mixed data packed as 256 KB records:
// text-like tables, fixed-size binary records and random bytes.
// bench-deps: core_archive tools z
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/interleaved_ratio.h"
#include "core/archive/lz_decoder.h"
#include "tools/lz_packer.h"

namespace {

constexpr size_t kRecordSize = 256 * 1024;

struct Record {
    std::vector<uint8_t> packed;
    std::vector<uint8_t> deflated;
    size_t size;
};

std::vector<uint8_t> Deflate(const uint8_t* data, size_t n) {
    uLongf size = compressBound(static_cast<uLong>(n));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data, static_cast<uLong>(n), 6) != Z_OK) return {};
    out.resize(size);
    return out;
}

std::vector<uint8_t> MixedData() {
    std::mt19937 rng(7);
    std::vector<uint8_t> data;
    static const char* words[] = {"item_", "monster,", "12,", "0,", "GAME_TEXT_", "\r\n",
                                  "quest ", "field", "3.5,", "-1,"};
    std::string text;
    while (text.size() < 1536 * 1024) text += words[rng() % 10];
    data.insert(data.end(), text.begin(), text.begin() + 1536 * 1024);
    for (uint32_t i = 0; data.size() < 3072 * 1024; ++i) {
        const uint32_t fields[4] = {i, i / 3, 0x3F800000u + (i % 17), static_cast<uint32_t>(rng() % 64)};
        for (uint32_t f : fields)
            for (int k = 0; k < 4; ++k) data.push_back(static_cast<uint8_t>(f >> (8 * k)));
    }
    while (data.size() < 4096 * 1024) data.push_back(static_cast<uint8_t>(rng()));
    return data;
}

struct Corpus {
    std::vector<uint8_t> plain = MixedData();
    std::vector<Record> records;
    Corpus() {
        for (size_t off = 0; off < plain.size(); off += kRecordSize) {
            const size_t n = std::min(kRecordSize, plain.size() - off);
            records.push_back({tools::PackLzRecord({plain.data() + off, n}), Deflate(plain.data() + off, n), n});
        }
    }
};

const Corpus& GetCorpus() {
    static const Corpus corpus;
    return corpus;
}

// Records [first, end) of the corpus, each unpacked or inflated once.
bool UnpackRecords(const Corpus& c, size_t first, size_t end, std::vector<uint8_t>& out) {
    for (size_t i = first; i < end; ++i) {
        const Record& r = c.records[i];
        if (!DecodeLzRecord(r.packed.data(), r.packed.size(), out.data(), r.size)) return false;
        benchmark::DoNotOptimize(out.data());
    }
    return true;
}

bool InflateRecords(const Corpus& c, size_t first, size_t end, std::vector<uint8_t>& out) {
    for (size_t i = first; i < end; ++i) {
        const Record& r = c.records[i];
        uLongf size = static_cast<uLongf>(r.size);
        if (uncompress(out.data(), &size, r.deflated.data(), static_cast<uLong>(r.deflated.size())) != Z_OK) {
            return false;
        }
        benchmark::DoNotOptimize(out.data());
    }
    return true;
}

bool UnpackAll(const Corpus& c, std::vector<uint8_t>& out) { return UnpackRecords(c, 0, c.records.size(), out); }
bool InflateAll(const Corpus& c, std::vector<uint8_t>& out) { return InflateRecords(c, 0, c.records.size(), out); }

void BM_LzUnpack(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    std::vector<uint8_t> out(kRecordSize);
    size_t packed = 0;
    for (const Record& r : c.records) packed += r.packed.size();
    for (auto _ : state) {
        if (!UnpackAll(c, out)) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.plain.size()));
    state.counters["packed_ratio"] = static_cast<double>(packed) / c.plain.size();
}
BENCHMARK(BM_LzUnpack)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    std::vector<uint8_t> out(kRecordSize);
    for (auto _ : state) {
        if (!InflateAll(c, out)) {
            state.SkipWithError("inflate failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.plain.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// Unpacking one kind of the mixed data on its own (records of text, of
// fixed-size binary fields, of random bytes), to show where the time goes.
void BM_LzUnpackKind(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    const size_t first = static_cast<size_t>(state.range(0));
    const size_t end = static_cast<size_t>(state.range(1));
    std::vector<uint8_t> out(kRecordSize);
    for (auto _ : state) {
        if (!UnpackRecords(c, first, end, out)) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (end - first) * kRecordSize));
}
// Records 0-5 text, 6-11 binary fields, 12-15 random bytes (see MixedData).
BENCHMARK(BM_LzUnpackKind)->Args({0, 6})->Args({6, 12})->Args({12, 16})->Unit(benchmark::kMillisecond);

// The figure: LZ unpacking against zlib's inflate of the same records, run
// alternately in one benchmark.
void BM_LzAgainstZlib(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    std::vector<uint8_t> out(kRecordSize);
    MeasureInterleavedRatio(state, [&] { return UnpackAll(c, out); }, [&] { return InflateAll(c, out); });
}
BENCHMARK(BM_LzAgainstZlib)->Unit(benchmark::kMillisecond);

// The same figure for one kind of the mixed data (record ranges as in
// BM_LzUnpackKind). zlib stores random bytes as they are, so its inflate of
// them is a copy, while every LZ token, a literal included, teaches the code
// table a string: the random records' share of our time bounds the figure.
void BM_LzAgainstZlibKind(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    const size_t first = static_cast<size_t>(state.range(0));
    const size_t end = static_cast<size_t>(state.range(1));
    std::vector<uint8_t> out(kRecordSize);
    MeasureInterleavedRatio(state, [&] { return UnpackRecords(c, first, end, out); },
                            [&] { return InflateRecords(c, first, end, out); });
}
BENCHMARK(BM_LzAgainstZlibKind)->Args({0, 6})->Args({6, 12})->Args({12, 16})->Unit(benchmark::kMillisecond);

void BM_MemcpySameOutput(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    std::vector<uint8_t> out(kRecordSize);
    for (auto _ : state) {
        for (size_t off = 0; off < c.plain.size(); off += kRecordSize) {
            const size_t n = std::min(kRecordSize, c.plain.size() - off);
            std::memcpy(out.data(), c.plain.data() + off, n);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.plain.size()));
}
BENCHMARK(BM_MemcpySameOutput)->Unit(benchmark::kMillisecond);


}  // namespace

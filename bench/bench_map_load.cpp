// The map load as the loading job runs it, on the recording device, against
// reading the same files' bytes: the sample map of the sample data tree
// (environment, sky, terrain, grid, map objects, route nodes), and the same
// map with 2,000 map objects. One load is watched first (the records read
// from the archives and the loose files read through the engine's file
// reader); each iteration then loads the map and reads those records and
// files again through the same file layer, without parsing them, timing each
// side on its own. "load_over_read" is the load's time over the reading's.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench/sample_field.h"
#include "core/archive/archive_read_trace.h"
#include "core/memory/cl_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The reads of one map load, in order: archive records and loose files.
struct LoadReads {
    std::vector<std::pair<ArchiveId, int32_t>> records;
    std::vector<std::string> files;

    bool Replay() const {
        uint32_t size = 0;
        for (const auto& [id, record] : records) {
            if (!ReadArchiveRecordToBuffer(id, record, &size, false)) return false;
        }
        for (const std::string& name : files) {
            cl::clBuffer buffer;
            if (!dxDefaultReadFile(name, buffer)) return false;
        }
        return true;
    }
    size_t Count() const { return records.size() + files.size(); }
};

bool LoadAndCheck(int32_t mapId, size_t objects) {
    CFieldMap& map = CFieldMap::Instance();
    map.SetMap(mapId, 255, 255, 0);
    map.LoadMap();
    return map.IsDataLoaded() && map.GetSky().HasDome() && map.MapObjects().Objects().size() == objects;
}

// A load after a first one (whatever stays cached across an unload is
// cached for every timed load too), watched.
LoadReads WatchLoad(int32_t mapId, size_t objects) {
    CFieldMap& map = CFieldMap::Instance();
    LoadReads reads;
    LoadAndCheck(mapId, objects);
    map.Unload();
    SetArchiveReadTrace(
        [](void* context, ArchiveId id, int32_t record) {
            static_cast<LoadReads*>(context)->records.emplace_back(id, record);
        },
        &reads);
    dxFileReader& reader = GetDeviceWrapper()->fileReader;
    const dxFileReader plain = reader;
    reader = [&reads, plain](const std::string& name, cl::clBuffer& buffer) {
        const bool read = plain(name, buffer);
        if (read) reads.files.push_back(name);
        return read;
    };
    const bool loaded = LoadAndCheck(mapId, objects);
    reader = plain;
    SetArchiveReadTrace(nullptr, nullptr);
    map.Unload();
    if (!loaded) return LoadReads{};
    // A record number the load tried that its archive does not hold reads
    // nothing on either side.
    std::erase_if(reads.records, [](const std::pair<ArchiveId, int32_t>& r) {
        uint32_t size = 0;
        return !ReadArchiveRecordToBuffer(r.first, r.second, &size, false);
    });
    return reads;
}

void LoadMapBench(benchmark::State& state, int32_t mapId, size_t objects) {
    bench::SampleField field("bench_map_load");
    const LoadReads reads = WatchLoad(mapId, objects);
    if (reads.Count() == 0) {
        state.SkipWithError("the map did not load");
        return;
    }
    CFieldMap& map = CFieldMap::Instance();
    Clock::duration loadTime{};
    Clock::duration readTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool loaded = LoadAndCheck(mapId, objects);
        const auto t1 = Clock::now();
        state.PauseTiming();
        map.Unload();
        state.ResumeTiming();
        const auto t2 = Clock::now();
        const bool read = reads.Replay();
        const auto t3 = Clock::now();
        if (!loaded || !read) {
            state.SkipWithError(loaded ? "the files could not be read again" : "the map did not load");
            return;
        }
        loadTime += t1 - t0;
        readTime += t3 - t2;
    }
    const double runs = static_cast<double>(state.iterations());
    const auto micros = [runs](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / runs; };
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["records"] = static_cast<double>(reads.records.size());
    state.counters["files"] = static_cast<double>(reads.files.size());
    state.counters["load_us"] = micros(loadTime);
    state.counters["read_us"] = micros(readTime);
    state.counters["load_over_read"] = micros(loadTime) / micros(readTime);
}
void BM_LoadSampleMap(benchmark::State& state) { LoadMapBench(state, tools::kSampleMapId, 4); }
BENCHMARK(BM_LoadSampleMap)->Unit(benchmark::kMillisecond);

void BM_LoadMapOf2000Objects(benchmark::State& state) {
    LoadMapBench(state, bench::kCrowdedMapId, bench::kCrowdObjects);
}
BENCHMARK(BM_LoadMapOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

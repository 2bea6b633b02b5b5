// The character manager's per-frame work and its most used look-ups: finding
// characters by object id among 2,000 players, one frame of control over 600
// players around the own player (updates, the visible list of 512 sorted by
// distance), and reading a model description record of 28 meshes.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <string>

#include "chara/chara_desc_record.h"
#include "chara/chara_manager.h"
#include "tools/chara_samples.h"

namespace {

class Players {
public:
    explicit Players(int32_t count) {
        CCharaMngForCli::Create();
        mng_ = CCharaMngForCli::Get();
        mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 40, 40);
        for (int32_t id = 2; id <= count; ++id) {
            mng_->AddPlayer(id, u"Player", 0, 0, 0, 1, 50, -1, 0xFF, 0, id % 80, id / 80, id % 8, -1, 0);
            mng_->FindPlayer(id)->StartFade(0, 0.0f);
        }
    }
    ~Players() { CCharaMngForCli::Destroy(); }
    CCharaMngForCli* operator->() const { return mng_; }

private:
    CCharaMngForCli* mng_ = nullptr;
};

void BM_FindChara(benchmark::State& state) {
    Players players(2000);
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(players->FindChara(id % 2000 + 1));
        ++id;
    }
}
BENCHMARK(BM_FindChara);

void BM_ControlFrame(benchmark::State& state) {
    Players players(600);
    for (auto _ : state) players->ControlMyPlayer(1.0f / 30.0f);
    state.counters["visible"] = players->VisibleCount();
}
BENCHMARK(BM_ControlFrame);

void BM_ParseDescRecord(benchmark::State& state) {
    CharaDescRecord record = tools::SampleCharaDescRecord();
    for (int i = 1; i < 28; ++i) {
        CharaDescEntry e = record.entries[0];
        e.mesh = "mesh" + std::to_string(i);
        e.textures[0] = "tex" + std::to_string(i) + ".dds";
        record.entries.push_back(e);
    }
    const std::vector<uint8_t> bytes = tools::WriteCharaDescRecord(record);
    for (auto _ : state) benchmark::DoNotOptimize(ParseCharaDescRecord(bytes.data(), bytes.size(), nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseDescRecord);

}  // namespace

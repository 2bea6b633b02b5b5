// The character manager's per-frame work and its most used look-ups: finding
// characters by object id among 2,000 players, one frame of control over 600
// players around the own player (updates, the visible list of 512 sorted by
// distance), the same frame over 600 characters of four kinds of which 512
// are listed, creating 200 characters on demand, and reading a model
// description record of 28 meshes.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "chara/chara_desc_record.h"
#include "chara/chara_kinds.h"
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

// 600 characters (players, monsters, NPCs, pets) on rings round the own
// player, every one within the render range: 512 make the visible list.
void BM_ControlFrameMixedKinds(benchmark::State& state) {
    CCharaMngForCli::Create();
    CCharaMngForCli* mng = CCharaMngForCli::Get();
    mng->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0);
    mng->GetMyPlayerChara()->SetPosition(0, 0, 0);
    int32_t placed = 1;
    const auto place = [&](CClientBaseChara* chara, int32_t id) {
        chara->SetLive(true);
        chara->SetObjectId(static_cast<uint32_t>(id));
        const float angle = static_cast<float>(placed) * 0.61f;
        const float radius = 50.0f + static_cast<float>(placed % 60) * 10.0f;
        chara->SetPosition(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        ++placed;
    };
    using M = CCharacterManager;
    for (int32_t i = 0; i < 150; ++i) {
        place(mng->GetOrCreatePlayer(mng->Map(M::kPlayers), 2 + i), 2 + i);
        place(mng->GetOrCreateMonster(mng->Map(M::kMonsters), 10000 + i), 10000 + i);
        place(mng->GetOrCreateNpc(mng->Map(M::kNpcs), 10000000 + i), 10000000 + i);
        if (placed < 600) place(mng->GetOrCreatePet(mng->Map(M::kPets), 20000 + i), 20000 + i);
    }
    for (auto _ : state) mng->ControlMyPlayer(1.0f / 30.0f);
    state.counters["characters"] = placed;
    state.counters["visible"] = mng->VisibleCount();
    CCharaMngForCli::Destroy();
}
BENCHMARK(BM_ControlFrameMixedKinds);

// Creating 200 characters of four kinds on demand, each reset and made live
// as the creators do before they give it a look (the maps emptied between
// rounds, untimed).
void BM_CreateOnDemand200(benchmark::State& state) {
    CCharaMngForCli::Create();
    CCharaMngForCli* mng = CCharaMngForCli::Get();
    using M = CCharacterManager;
    for (auto _ : state) {
        for (int32_t i = 0; i < 50; ++i) {
            for (CClientBaseChara* chara : {static_cast<CClientBaseChara*>(mng->GetOrCreatePlayer(mng->Map(M::kPlayers), 2 + i)),
                                            static_cast<CClientBaseChara*>(mng->GetOrCreateMonster(mng->Map(M::kMonsters), 10000 + i)),
                                            static_cast<CClientBaseChara*>(mng->GetOrCreateNpc(mng->Map(M::kNpcs), 10000000 + i)),
                                            static_cast<CClientBaseChara*>(mng->GetOrCreatePet(mng->Map(M::kPets), 20000 + i))}) {
                chara->InitState();
                chara->SetLive(true);
            }
        }
        state.PauseTiming();
        mng->DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
    CCharaMngForCli::Destroy();
}
BENCHMARK(BM_CreateOnDemand200);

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

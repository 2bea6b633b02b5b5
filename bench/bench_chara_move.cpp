// Movement of the field's characters: one frame of 500 characters running
// towards their targets on a 256 x 256 cell map (30 Hz steps, turning, the
// cell, the range test and the animation step), and the own player's walk
// with cell collision.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/tests/test_world.h"

namespace {

Vector3 TargetOf(const TestWorld& world, int32_t i, int32_t round) {
    return world.CellToWorld((i * 37 + round * 53) % 256, (i * 91 + round * 29) % 256);
}

void BM_MoveFrameOf500Characters(benchmark::State& state) {
    TestWorld world(256, 256);
    TestClock clock;
    std::vector<std::unique_ptr<CClientBaseChara>> charas;
    std::vector<int32_t> rounds(500, 0);
    for (int32_t i = 0; i < 500; ++i) {
        auto c = std::make_unique<CClientBaseChara>();
        c->SetObjectId(static_cast<uint32_t>(10000 + i));
        c->SetLive(true);
        c->SetPosition(world.CellToWorld(i % 256, (i * 7) % 256));
        charas.push_back(std::move(c));
    }
    for (auto _ : state) {
        clock->AdvanceSeconds(1.0 / 30.0);
        for (size_t i = 0; i < charas.size(); ++i) {
            CClientBaseChara& c = *charas[i];
            if (c.GetMoveMode() == CClientBaseChara::kStanding) {
                const Vector3 t = TargetOf(world, static_cast<int32_t>(i), ++rounds[i]);
                c.MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), -1, 7);
            }
            c.FrameUpdate(1.0f / 30.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_MoveFrameOf500Characters)->Unit(benchmark::kMicrosecond);

void BM_OwnPlayerWalkWithCollision(benchmark::State& state) {
    TestWorld world(256, 256);
    for (int32_t y = 0; y < 256; y += 8)
        for (int32_t x = 0; x < 256; x += 3) world.Wall(x, y);
    TestClock clock;
    CMyPlayerChara me;
    me.SetLive(true);
    me.SetPosition(world.CellToWorld(128, 129));
    int32_t round = 0;
    for (auto _ : state) {
        if (me.GetMoveMode() == CClientBaseChara::kStanding) {
            const Vector3 t = TargetOf(world, 7, ++round);
            me.MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), -1, 7);
        }
        clock->AdvanceSeconds(1.0 / 30.0);
        me.FrameUpdate(1.0f / 30.0f);
    }
}
BENCHMARK(BM_OwnPlayerWalkWithCollision)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// Character tests that play effects: the effect manager plays only effects
// whose definitions load, so every status effect of the character state
// table and the picture effects the tests use get the sample glow, below a
// temporary base directory.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/chara_state_table.h"
#include "effect/tests/effect_fixture.h"
#include "tools/effect_samples.h"

namespace chara_test {

class CharaEffectsTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        std::map<std::string, std::vector<uint8_t>> definitions;
        for (auto& [name, bytes] : tools::SampleEffectDefinitions()) definitions[name] = bytes;
        WriteDefinitions(definitions);
        std::set<int32_t> ids{1001};
        for (int32_t word = 0; word <= 10; ++word) {
            for (int32_t bit = 0; bit < 32; ++bit) {
                for (int32_t variant = 0; variant <= 1; ++variant) {
                    const int32_t id = GetCharaStateEffect(0, word, 1u << bit, variant, -1, 1);
                    if (id > 0) ids.insert(id);
                }
            }
        }
        const std::vector<uint8_t> glow = tools::SampleEffectImages().at(1);
        std::map<int32_t, std::vector<uint8_t>> images;
        for (int32_t id : ids) images[id] = glow;
        WritePack(images);
    }
};

}  // namespace chara_test

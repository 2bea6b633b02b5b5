#pragma once
// Message tests whose handlers play effects: the listed effect ids get the
// sample glow (the effect manager plays only effects that load), below a
// temporary base directory with a recording device.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/tests/effect_fixture.h"
#include "nmw/pack.h"
#include "session/game_dispatch.h"
#include "tools/effect_samples.h"
#include "tools/realm/game_peer.h"

namespace protocol_test {

class EffectMessagesTest : public effect_test::EffectTest {
protected:
    void UseEffects(std::initializer_list<int32_t> ids) {
        std::map<std::string, std::vector<uint8_t>> definitions;
        for (auto& [name, bytes] : tools::SampleEffectDefinitions()) definitions[name] = bytes;
        WriteDefinitions(definitions);
        const std::vector<uint8_t> glow = tools::SampleEffectImages().at(1);
        std::map<int32_t, std::vector<uint8_t>> images;
        for (int32_t id : ids) images[id] = glow;
        WritePack(images);
    }
    void TearDown() override {
        CEffectManager::Instance().StopAllEffects();
        EffectTest::TearDown();
    }
    // The live effects of an effect id.
    static std::vector<int32_t> LiveEffects(int32_t effectId) {
        std::vector<int32_t> out;
        CEffectManager& effects = CEffectManager::Instance();
        for (int32_t id : effects.InstanceIds()) {
            const CEffect* e = effects.FindEffect(id);
            if (e != nullptr && !e->IsDead() && e->effectId == effectId) out.push_back(id);
        }
        return out;
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
};

}  // namespace protocol_test

// Scene-script texts fed arbitrary bytes: each input is built into a root of
// the script list, which then starts, runs a few frames and draws, so the
// keys the text made are looked up, triggered and interpolated.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "effect/effect_manager.h"
#include "engine3d/model.h"
#include "engine3d/model_draw.h"
#include "field/scene_script.h"

namespace {

// Models get one part so that they are placed and drawn.
struct OnePartLoader : HscModelLoader {
    bool LoadModel(dxModel& model, const std::string&) override {
        model.AddPart("p");
        return true;
    }
    bool LoadMotion(const std::string&, dxModel&, float) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OnePartLoader loader;
    static dxModelDrawList depth = [] {
        dxModelDrawList list;
        list.Reserve(64, 64);
        return list;
    }();
    HscScriptList& list = HscScriptList::Instance();
    list.SetModelLoader(&loader);
    list.SetEffectManager(&CEffectManager::Instance());

    const std::string text(reinterpret_cast<const char*>(data), size);  // ends in a zero byte
    CHscRootObject* root = list.CreateRoot(nullptr);
    const int32_t result = ParseSceneScript(*root, text.c_str());
    if (result != kHscParsed && result != kHscNoRoot) std::abort();
    if (result == kHscParsed) {
        root->SetTime(123);
        for (float dt : {0.5f, 3.0f, 0.0f, 40.0f}) list.Tick(dt);
        for (int32_t pass = 0; pass < 4; ++pass) list.Draw(pass, Vector3{}, HscDrawLists{nullptr, &depth});
        depth.Clear();
        for (size_t i = 0; i < root->Children().size(); ++i) list.FindModel(root->Children()[i]->objectId);
    }
    list.Clear();
    return 0;
}

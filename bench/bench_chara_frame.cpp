// One field frame on the recording device: the sample map with 2,000 map
// objects and 500 visible characters round the own player. The frame runs
// as the client's frame does for the field: the field's and the characters'
// updates (culling, fading, the visible lists), then with the state cache
// off (every setter reaches the device) the game-entry task's draw passes in
// the frame's order: the terrain (sky, the shadow pass into the shadow
// texture, ground), the characters (the queue sorted by distance), the map
// objects, the translucent characters, the effects, the translucent map
// objects; the post-draw commit, the screen bump, the font page upload, and
// in the 2D pass the name plates in the texture fonts with the hit-point
// bars and the map object labels, written out when the 2D list closes. Every
// character wears the sample figure, loaded once through the model
// prototype cache.
//
// The engine draws through a timing device wrapped round the recording
// device: "device_us" is the time spent inside the device calls of a frame,
// "engine_us" the rest of the frame, and "engine_over_device" their ratio.
// The timing's own cost (two clock reads a call) is measured on empty calls
// and taken out of both sides; "timing_us" is what it came to.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/device3d.h"
#include "app/frame_tick.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "app/map_change.h"
#include "services/settings/client_settings.h"
#include "bench/sample_field.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "engine3d/shader_cache.h"
#include "engine3d/timed_device.h"
#include "field/camera.h"
#include "field/ground_model.h"
#include "field/map_object_manager.h"
#include "field/map_env_record.h"
#include "field/map_render.h"
#include "field/sky.h"
#include "tools/chara_samples.h"
#include "ui/toolkit/tex_font.h"

namespace {

using namespace platform::gfx;
using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 30.0f;

std::shared_ptr<dxTimedDevice>& TimedDeviceSlot() {
    static std::shared_ptr<dxTimedDevice> slot;
    return slot;
}

std::shared_ptr<Device> WrapInTimer(std::shared_ptr<Device> device) {
    TimedDeviceSlot() = std::make_shared<dxTimedDevice>(std::move(device));
    return TimedDeviceSlot();
}

class FieldFrameWorld {
public:
    explicit FieldFrameWorld(int32_t characters) : field_("bench_chara_frame", WrapInTimer), timed_(TimedDeviceSlot()) {
        CFieldMap& map = CFieldMap::Instance();
        map.SetMap(bench::kCrowdedMapId, 255, 255, 0);
        map.LoadMap();
        loaded_ = map.IsDataLoaded() && map.MapObjects().Objects().size() == bench::kCrowdObjects;
        blendToon_ = dxMHVSCache::Create(tools::kBlendToonShaderId, tools::SampleBlendToonShader(),
                                         BlendDeclaration(), 0);
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {12, 12, 12, 12};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        GetClientSettings().block.NameType = 0;
        GetClientSettings().block.HPBarType = 0;
        SetRenderRange(0, 120);
        SetRenderRange(2, 120);
        CreateCharacters(characters);
        SetUpCamera();
        mng_->SetShadowType(2);
        mng_->SetOverheadSprite(5, ImageRecord{nullptr, {}, 40, 8});
    }
    ~FieldFrameWorld() {
        CCharaMngForCli::Destroy();
        vanta::DestroyFontSlots();
        blendToon_.Release();
        TimedDeviceSlot().reset();
    }

    bool Loaded() const { return loaded_; }

    // One frame as the client's frame runs the field, pass by pass.
    void Frame() {
        UpdateWorld();
        Device* device = GetEngineDevice();
        device->BeginScene();
        SetStateCacheEnabled(false);
        ApplyMapFog();
        mng_->ClearPreviewSlots();
        CharaMngPreDraw();
        for (int32_t pass : k3DPassOrder) GameEntryTaskDraw(nullptr, pass, 0);
        CharaMngPostDraw();
        if (!(GetClientSettings().block.SettingsFlags & kSettingsScrBump)) {
            CaptureScreenBump();
            DrawScreenBump();
        }
        SetDefaultRenderStates();  // opens the 2D list
        for (int slot = 0; slot < 4; ++slot) {
            if (CdxTexFont* font = vanta::GetTexFont(slot)) font->UploadPages();
        }
        GameEntryTaskDraw(nullptr, kPass2DSecond, 0);
        UnbindAllTextures();  // closes the 2D list: the plates are written out
        device->EndScene();
        for (int slot = 0; slot < 4; ++slot) {
            if (CdxTexFont* font = vanta::GetTexFont(slot)) font->AgeGlyphs();
        }
    }
    // The recording device keeps every call: emptied between frames, untimed.
    void ForgetCalls() { field_.Recorder().ClearCalls(); }

    dxTimedDevice& Timer() const { return *timed_; }
    CCharaMngForCli* Manager() const { return mng_; }
    size_t Casters() const {
        std::vector<CClientBaseChara*> casters;
        mng_->CollectShadowCasters(casters);
        return casters.size();
    }
    size_t CallsOfLastFrame() const { return field_.Recorder().Calls().size(); }

private:
    // The field task's and the character manager's share of the frame.
    void UpdateWorld() {
        CFieldMap& map = CFieldMap::Instance();
        mng_->ControlMyPlayer(kFrameSeconds);
        if (CGroundModelForCli* ground = map.GetGroundModel()) ground->Update(kFrameSeconds);
        if (map.GetSkyFlag()) map.GetSky().Update(kFrameSeconds);
        const MapObjectView view = GameMapObjectView();
        int32_t x = 0, y = 0;
        map.GroundAttr().WorldToCell(view.reference, &x, &y);
        map.MapObjects().centreX = x;
        map.MapObjects().centreY = y;
        map.MapObjects().Update(kFrameSeconds, view);
    }

    // Rows of characters round the own player, between the camera and the
    // map objects.
    void CreateCharacters(int32_t count) {
        CCharaMngForCli::Create();
        mng_ = CCharaMngForCli::Get();
        mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 32, 40);
        mng_->SetRenderRange(0, 40);
        for (int32_t i = 0; i < count; ++i) {
            OtherPlayerRecord r;
            r.id = 2 + i;
            r.name = u"Traveller " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            r.code1 = 1;
            r.code3 = 1;
            r.cellX = 12 + i % 40;
            r.cellY = 38 + i / 40;
            r.direction = i % 8;
            mng_->CreateOtherPlayer(r);
            auto* chara = dynamic_cast<CClientBaseChara*>(mng_->FindChara(r.id));
            chara->StartFade(0, 0.0f);
            chara->RebuildParts();
            chara->ReloadModel(0xFFFFFFFFu);
        }
        mng_->CommitLoadedModels();
    }

    // High over the south edge of the map, looking north over the
    // characters at the map objects.
    static void SetUpCamera() {
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetMode(kCameraModeManual);
        const ::Vector3 eye{0, 9000, -14000};
        const ::Vector3 at{0, 0, 0};
        camera.SetEyePosition(eye.x, eye.y, eye.z);
        camera.SetOrientation(LookAtOrientation(eye, at, {0, 1, 0}));
        camera.SetTarget(at.x, at.y, at.z);
        camera.SetViewport(1024, 768);
        camera.SetFar(30000);
        camera.Apply();
    }

    bench::SampleField field_;
    std::shared_ptr<dxTimedDevice> timed_;
    bool loaded_ = false;
    dxMHVSCache blendToon_;
    CCharaMngForCli* mng_ = nullptr;
};

void BM_FieldFrame500CharactersAnd2000MapObjects(benchmark::State& state) {
    FieldFrameWorld world(500);
    if (!world.Loaded()) {
        state.SkipWithError("the map did not load");
        return;
    }
    // The models of the visible map objects load on their first frame; the
    // characters fade in and settle over the first few.
    for (int i = 0; i < 10; ++i) {
        world.Frame();
        world.ForgetCalls();
    }
    const dxTimedDevice::TimingOverhead overhead = world.Timer().MeasureOverhead();
    Clock::duration frameTime{};
    std::chrono::nanoseconds deviceTime{}, rawDeviceTime{};
    uint64_t deviceCalls = 0;
    size_t calls = 0;
    for (auto _ : state) {
        world.Timer().ResetTiming();
        const auto t0 = Clock::now();
        world.Frame();
        const auto t1 = Clock::now();
        frameTime += t1 - t0;
        deviceTime += world.Timer().DeviceTime(overhead);
        rawDeviceTime += world.Timer().CallTime();
        deviceCalls += world.Timer().CallCount();
        state.PauseTiming();
        calls = world.CallsOfLastFrame();
        world.ForgetCalls();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    const double callsPerFrame = static_cast<double>(deviceCalls) / runs;
    const double timingUs = callsPerFrame * overhead.wholeNs / 1000.0;
    const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / runs;
    const double deviceUs = std::chrono::duration<double, std::micro>(deviceTime).count() / runs;
    const double rawDeviceUs = std::chrono::duration<double, std::micro>(rawDeviceTime).count() / runs;
    const double engineUs = frameUs - deviceUs - (timingUs - callsPerFrame * overhead.insideNs / 1000.0);
    size_t objectsShown = 0;
    for (const CMapObject* object : CFieldMap::Instance().MapObjects().Visible()) objectsShown += object->visible == 1;
    state.counters["visible"] = world.Manager()->VisibleCount();
    state.counters["plates"] = static_cast<double>(world.Manager()->GetDrawnPlates().size());
    state.counters["bars"] = static_cast<double>(world.Manager()->GetDrawnOverheads().size());
    state.counters["casters"] = static_cast<double>(world.Casters());
    state.counters["map_objects"] = static_cast<double>(objectsShown);
    state.counters["device_calls"] = callsPerFrame;
    state.counters["recorded"] = static_cast<double>(calls);
    state.counters["timing_us"] = timingUs;
    state.counters["device_us"] = deviceUs;
    state.counters["engine_us"] = engineUs;
    state.counters["engine_over_device"] = engineUs / deviceUs;
    // The same split with the timing's cost left where it fell.
    state.counters["uncorrected_ratio"] = (frameUs - rawDeviceUs) / rawDeviceUs;
}
BENCHMARK(BM_FieldFrame500CharactersAnd2000MapObjects)->Unit(benchmark::kMillisecond);

}  // namespace

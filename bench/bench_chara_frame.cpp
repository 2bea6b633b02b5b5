// One field frame of 500 visible characters on the recording device: the
// manager's control (updates and the visible list), the shadow pass (the
// casters culled by their collision boxes and drawn as silhouettes into the
// shadow texture), the character pass (the queue sorted by distance and
// drawn), the translucent pass and the name plates in the texture fonts with
// the hit-point bars. Every character wears the sample figure,
// loaded once through the model prototype cache.
// bench-deps: chara tools app ui_framework windows_login windows_golem windows_partner windows_item windows_shop windows_social windows_war windows_minigame effect field game data
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/client_settings.h"
#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/archive/data_archive.h"
#include "core/archive/record_cache.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "engine3d/shader_cache.h"
#include "field/camera.h"
#include "field/ground_attribute.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/process.h"
#include "tools/archive_writer.h"
#include "tools/chara_samples.h"
#include "ui/toolkit/tex_font.h"

namespace {

using namespace platform::gfx;

class CharaFrameWorld {
public:
    explicit CharaFrameWorld(int32_t count) {
        root_ = std::filesystem::temp_directory_path() /
                ("vyr_bench_chara_" + std::to_string(platform::GetProcessId()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        table_ = std::make_unique<ArchiveIndex[]>(kArchiveCount);
        SetArchiveTable(table_.get());
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 1024;
        p.backBufferHeight = 768;
        std::shared_ptr<Device> device;
        d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(device);
        dxCreateDeviceWrapper(device);
        device_->BeginScene();
        for (ArchiveId id : {tools::kCharaDescArchive, tools::kCharaGeometryArchive, tools::kCharaMotionArchive,
                             tools::kCharaContextArchive}) {
            tools::ArchiveWriter writer;
            tools::AddSampleCharaRecords(id, writer);
            WritePair(id, writer);
            LoadArchiveIndex(id);
        }
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        blendToon_ = dxMHVSCache::Create(tools::kBlendToonShaderId, tools::SampleBlendToonShader(),
                                         BlendDeclaration(), 0);
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {12, 12, 12, 12};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        GetClientSettings().block.NameType = 0;
        CGroundAttribute::SetGridSize(64, 64);
        CCharaMngForCli::Create();
        mng_ = CCharaMngForCli::Get();
        mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 32, 32);
        mng_->SetRenderRange(0, 40);
        // Rings of characters round the own player in front of the camera.
        for (int32_t i = 0; i < count; ++i) {
            OtherPlayerRecord r;
            r.id = 2 + i;
            r.name = u"Traveller " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            r.code1 = 1;
            r.code3 = 1;
            r.cellX = 12 + i % 40;
            r.cellY = 34 + i / 40;
            r.direction = i % 8;
            mng_->CreateOtherPlayer(r);
            auto* chara = dynamic_cast<CClientBaseChara*>(mng_->FindChara(r.id));
            chara->StartFade(0, 0.0f);
            chara->RebuildParts();
            chara->ReloadModel(0xFFFFFFFFu);
        }
        mng_->CommitLoadedModels();
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetMode(kCameraModeManual);
        camera.SetEyePosition(0, 600, -2000);
        camera.SetOrientation(Quaternion{0.15f, 0, 0, 0.989f});
        camera.SetViewport(1024, 768);
        camera.SetFar(10000);
        camera.Apply();
        device_->CreateTexture(512, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &shadow_);
        mng_->SetShadowType(2);
        mng_->SetOverheadSprite(5, ImageRecord{nullptr, {}, 40, 8});
        GetClientSettings().block.HPBarType = 0;
    }
    ~CharaFrameWorld() {
        CCharaMngForCli::Destroy();
        vanta::DestroyFontSlots();
        blendToon_.Release();
        CCharaLoadParser::Client().ClearCache(-1);
        CGroundAttribute::SetGridSize(0, 0);
        dxDestroyDeviceWrapper();
        CloseAllArchives();
        SetArchiveTable(nullptr);
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        std::filesystem::remove_all(root_);
    }

    void Frame() {
        mng_->ControlMyPlayer(1.0f / 30.0f);
        mng_->RenderShadowMap(shadow_, nullptr);
        mng_->DrawCharacters(nullptr, nullptr);
        DrawCharactersTranslucent();
        CharaMngPostDraw();
        mng_->DrawOverheadDisplays();
        device_->ClearCalls();
    }
    CCharaMngForCli* Manager() const { return mng_; }
    size_t Casters() const {
        std::vector<CClientBaseChara*> casters;
        mng_->CollectShadowCasters(casters);
        return casters.size();
    }

private:
    void WritePair(ArchiveId id, const tools::ArchiveWriter& writer) {
        const tools::ArchivePairBytes pair = writer.Build();
        std::string rel = GetArchiveHeaderName(id);
        for (char& c : rel)
            if (c == '\\') c = '/';
        for (const char* which : {"hed", "dat"}) {
            rel.replace(rel.size() - 3, 3, which);
            const std::filesystem::path path = root_ / rel;
            std::filesystem::create_directories(path.parent_path());
            const std::vector<uint8_t>& bytes = which[0] == 'h' ? pair.index : pair.records;
            if (FILE* f = std::fopen(path.string().c_str(), "wb")) {
                if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
    }

    std::filesystem::path root_;
    std::unique_ptr<ArchiveIndex[]> table_;
    HeadlessDirect3D d3d_{HeadlessConfig::Default()};
    std::shared_ptr<HeadlessDevice> device_;
    std::shared_ptr<Texture> shadow_;
    dxMHVSCache blendToon_;
    CCharaMngForCli* mng_ = nullptr;
};

void BM_FieldFrame500CharactersWithNamePlatesAndShadows(benchmark::State& state) {
    CharaFrameWorld world(500);
    for (auto _ : state) world.Frame();
    state.counters["visible"] = world.Manager()->VisibleCount();
    state.counters["plates"] = static_cast<double>(world.Manager()->GetDrawnPlates().size());
    state.counters["bars"] = static_cast<double>(world.Manager()->GetDrawnOverheads().size());
    state.counters["casters"] = static_cast<double>(world.Casters());
}
BENCHMARK(BM_FieldFrame500CharactersWithNamePlatesAndShadows)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// Characters on a headless device: the sample character files in a private
// archive set (descriptions, the sample skinned geometry, motions), the load
// parser's index over them, and one character manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "core/archive/tests/archive_fixture.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/shader_cache.h"
#include "field/ground_attribute.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/chara_samples.h"

class CharaTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        std::shared_ptr<platform::gfx::Device> device = CreateDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(dxCreateDeviceWrapper(device));
        for (ArchiveId id : {tools::kCharaDescArchive, tools::kCharaGeometryArchive, tools::kCharaMotionArchive,
                             tools::kCharaContextArchive}) {
            tools::ArchiveWriter writer;
            tools::AddSampleCharaRecords(id, writer);
            AddFiles(id, writer);
            WritePair(id, writer);
            ASSERT_TRUE(LoadArchiveIndex(id));
        }
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        // The skinning shader the client loads from the shader archive.
        blendToon_ = dxMHVSCache::Create(tools::kBlendToonShaderId, tools::SampleBlendToonShader(),
                                         BlendDeclaration(), 0);
        ASSERT_NE(blendToon_.Get(), nullptr);
        CGroundAttribute::SetGridSize(0, 0);
        ASSERT_TRUE(CCharaMngForCli::Create());
        mng_ = CCharaMngForCli::Get();
    }

    void TearDown() override {
        CCharaMngForCli::Destroy();
        blendToon_.Release();
        CCharaLoadParser::Client().ClearCache(-1);
        CGroundAttribute::SetGridSize(0, 0);
        dxDestroyDeviceWrapper();
        ArchiveTest::TearDown();
    }

    // The recording device, in a scene (tests of the real device override it).
    virtual std::shared_ptr<platform::gfx::Device> CreateDevice() {
        using namespace platform::gfx;
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<Device> device;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
        device_ = std::dynamic_pointer_cast<HeadlessDevice>(device);
        if (device_) device_->BeginScene();  // draws are made within a scene
        return device;
    }

    // Further files a test puts into an archive before it is written.
    virtual void AddFiles(ArchiveId, tools::ArchiveWriter&) {}

    // A player of race 1 (type id race x 2 + sex) with its model loaded and
    // committed, fully shown, standing at the origin (no grid).
    CPlayer* AddLoadedPlayer(int32_t id, uint8_t race = 1, uint8_t sex = 1) {
        EXPECT_TRUE(mng_->AddPlayer(id, u"Rowan", race, 0, sex, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
        CPlayer* player = mng_->FindPlayer(id);
        if (player == nullptr) return nullptr;
        player->StartFade(0, 0.7f);  // shown at once, as the selection scene shows its figures
        player->RebuildParts();
        player->ReloadModel(0xFFFFFFFFu);
        mng_->CommitLoadedModels();
        player->Update(0.0f);
        player->SetRangeFlags(true, true, true);  // in range and in view, as a frame in front of the camera leaves it
        return player;
    }

    std::vector<platform::gfx::RecordedCall> CallsNamed(const std::string& name) const {
        std::vector<platform::gfx::RecordedCall> out;
        for (const auto& c : device_->Calls())
            if (c.name == name) out.push_back(c);
        return out;
    }

    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
    std::shared_ptr<platform::gfx::HeadlessDevice> device_;
    CCharaMngForCli* mng_ = nullptr;
    dxMHVSCache blendToon_;
};

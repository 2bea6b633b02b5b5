// The selection scene's figures: placed on the room's nodes from the lobby's
// list and walked between them.
#include <gtest/gtest.h>

#include "app/desktop/desktop.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/input_snapshot.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_queries.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/window/window_system.h"
#include "windows/login/chara_select.h"
#include "windows/login/tests/login_fixture.h"
#include "windows/login/tests/room_files.h"

namespace {

class CharaSelectFiguresTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        AttachDevice();
        files_ = ServeRoomFiles();
        if (CCharaMngForCli::Get() == nullptr) {
            ASSERT_TRUE(CCharaMngForCli::Create());
        }
        GetClientSettings().block.Slot = 1;
        ASSERT_NE(CreateCharaSelectTask(), nullptr);
    }
    void TearDown() override {
        LoginScreenTest::TearDown();
        if (CCharaMngForCli::Get() != nullptr) CCharaMngForCli::Destroy();
        dxDestroyDeviceWrapper();
    }
    void AttachDevice() {
        platform::gfx::PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        std::shared_ptr<platform::gfx::Device> device;
        ASSERT_EQ(d3d_.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {}, platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &p, &device),
                  platform::gfx::D3D_OK);
        ASSERT_TRUE(dxCreateDeviceWrapper(device));
    }

    static bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static CCharaSelectManager& Manager() { return *GetCharaSelectManager(); }
    static CPlayer* Figure(int32_t slot) { return CCharaMngForCli::Get()->FindOtherPlayer(slot + 1); }
    static Vector3 Node(const char* name) {
        BoneTransform t;
        GetModelBoneTransform(t, Manager().Room(), name);
        return t.position;
    }
    static void Fill(const std::vector<std::u16string>& names) {
        std::array<char16_t[19], 4> list{};
        for (size_t i = 0; i < names.size(); ++i) std::copy(names[i].begin(), names[i].end(), list[i]);
        const std::array<uint8_t, 4> bytes{};
        const std::array<uint16_t, 4> shorts{};
        const std::array<uint32_t, 4> maps{};
        const uint8_t* b = bytes.data();
        const CharaListArrays lists{list.data(), b, b, b, shorts.data(), b, shorts.data(), b, shorts.data(), b,
                                    {b, b, b}, b, maps.data(), b, b, shorts.data(), b, b, b};
        Manager().FillSlots(static_cast<int32_t>(names.size()), lists);
    }

    // A left click at the desktop point, the frames running the task tree
    // (whose desktop task takes the input snapshot). Each frame ends as the
    // frame tick ends it, with the interface's claim on the mouse cleared (an
    // earlier test's window click leaves it set).
    void Click(const platform::Point& at) {
        UiInputConsumed = 0;
        hand_->SetFrameRunner([] {
            Task_ExecTree(GetRootTask());
            UiInputConsumed = 0;
        });
        hand_->Click(at);
        hand_->SetFrameRunner(nullptr);
    }

    platform::gfx::HeadlessDirect3D d3d_{platform::gfx::HeadlessConfig::Default()};
    std::shared_ptr<RoomFiles> files_;
};

TEST_F(CharaSelectFiguresTest, FillPutsEachFigureOnItsNode) {
    Fill({u"Rowan", u"Ilse", u""});
    ASSERT_NE(Figure(0), nullptr);
    ASSERT_NE(Figure(1), nullptr);
    ASSERT_NE(Figure(2), nullptr);
    EXPECT_EQ(Figure(3), nullptr);  // fewer entries than slots
    EXPECT_TRUE(Same(Figure(1)->GetPosition(), Node("stand_point")));  // the saved slot stands in front
    EXPECT_TRUE(Same(Figure(0)->GetPosition(), Node("s00")));
    EXPECT_TRUE(Same(Figure(2)->GetPosition(), Node("t02")));            // the empty slot's placeholder
    EXPECT_TRUE(Same(Figure(2)->GetScaleVec(), Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(Figure(2)->GetModelName(1), "2018_00_00_00");
    EXPECT_EQ(Figure(0)->GetTypeId(), 0);
    EXPECT_TRUE(Manager().HasCharacters());
    EXPECT_EQ(Manager().SelectedSlot(), 1);
    // s00 faces the camera, turned 20 degrees towards the middle.
    EXPECT_FLOAT_EQ(Figure(0)->GetDirection(), 200.0f);

    // A saved slot outside 0..3 puts nobody on the stand point; the selection wraps.
    GetClientSettings().block.Slot = -1;
    Fill({u"Rowan", u"Ilse"});
    EXPECT_TRUE(Same(Figure(1)->GetPosition(), Node("s01")));
    EXPECT_EQ(Manager().SelectedSlot(), 3);
}

TEST_F(CharaSelectFiguresTest, AWalkLandsExactlyOnItsNodeAndThenIdles) {
    Fill({u"Rowan", u"Ilse", u"", u""});
    Manager().SetBusy(false);
    Manager().SelectSlot(0);  // Rowan walks from s00 to the stand point, Ilse back to s01
    CPlayer& rowan = *Figure(0);
    const Vector3 stand = Node("stand_point");
    for (int frame = 0; frame < 3; ++frame) {
        Manager().UpdateSlotCharacters(0.5f);  // 100 units a step of a 397-unit walk
        EXPECT_EQ(rowan.GetMotionName(), "121");
        EXPECT_FALSE(Same(rowan.GetPosition(), stand));
    }
    Manager().UpdateSlotCharacters(0.5f);
    EXPECT_TRUE(Same(rowan.GetPosition(), stand));  // the step would pass it: landed exactly
    Manager().UpdateSlotCharacters(0.5f);
    EXPECT_EQ(rowan.GetMotionName(), "111");
    EXPECT_FLOAT_EQ(rowan.GetDirection(), 180.0f);  // the stand point's facing
    rowan.SetMotionName("157", 0.0f);
    Manager().UpdateSlotCharacters(0.5f);
    EXPECT_EQ(rowan.GetMotionName(), "157");  // never interrupted
    // The placeholders play their waiting motions.
    EXPECT_EQ(Figure(2)->GetMotionName(), "135");
    Manager().SelectSlot(2);
    Manager().UpdateSlotCharacters(0.1f);
    EXPECT_EQ(Figure(2)->GetMotionName(), "113");
}

TEST_F(CharaSelectFiguresTest, TheSelectedFigureStaysPutWhileTheDialogIsHidden) {
    Fill({u"Rowan", u"Ilse"});
    Manager().SelectSlot(0);
    Manager().HideDialogForAction();
    const Vector3 before = Figure(0)->GetPosition();
    Manager().UpdateSlotCharacters(0.5f);
    EXPECT_TRUE(Same(Figure(0)->GetPosition(), before));
}

TEST_F(CharaSelectFiguresTest, AClickSelectsTheFigureItHitsUnlessTheDialogIsHidden) {
    Fill({u"Rowan", u"Ilse"});  // Ilse (slot 1) stands in front
    CPlayer& rowan = *Figure(0);
    const dxOrientedBox body{{0.0f, 70.0f, 0.0f}, {70.0f, 140.0f, 70.0f}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    rowan.GetModel()->AddCollisionBox(body, 0);
    rowan.UpdateBodyTransform();
    const Vector3 onRowan = WorldToScreen(Node("s00") + Vector3{0.0f, 70.0f, 0.0f});
    const platform::Point at{static_cast<int32_t>(onRowan.x), static_cast<int32_t>(onRowan.y)};
    EXPECT_EQ(Manager().PickSlot(at.x, at.y), 0);
    EXPECT_EQ(Manager().PickSlot(at.x, 5), -1);

    ASSERT_TRUE(Manager().IsBusy());  // the dialog is hidden until the list has arrived
    Click(at);
    EXPECT_EQ(Manager().SelectedSlot(), 1);
    Manager().ShowDialog(false);
    Click(at);
    EXPECT_EQ(Manager().SelectedSlot(), 0);
}

}  // namespace

/*
 * Follows keyframe animations from their text form to the values they leave on a control. A
 * controller loads a node, keeps a slot with its own tracker for each kind of value that has keys,
 * and writes the blended values to its target on Update. The manager owns its controllers: it
 * applies the start time on creation and drops a controller once it has played past its last key.
 * The last tests write sample documents to a folder, load them by name and step the opening
 * animation with a manual clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/thread/frame_timer.h"
#include "platform/os/clock.h"
#include "tools/ui_layout_samples.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/tests/ui_resource_fixture.h"
#include "ui/toolkit/ui_animation_manager.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

namespace vanta {
namespace {

// Key("0", "(opacity float[1] 1)") gives "{keyframe (time float[1] 0) (opacity float[1] 1)}". The
// time is passed as text and goes into the node unchanged.
std::string Key(const char* time, const std::string& values) {
    return std::string("{keyframe (time float[1] ") + time + ") " + values + "}";
}

// An animation node read from its keyframes (and any extra values).
class AnimationNode {
public:
    explicit AnimationNode(const std::string& keys, const std::string& values = "")
        : tree_(ReadTree("{animation (name string[1] a) " + values + keys + "}")) {}
    // The node belongs to tree_, so the pointer must not outlive this object. It is null when
    // ReadTree gave no tree.
    const vntVRANode* Get() const { return tree_ ? AsVRANode(tree_->Child(0)) : nullptr; }

private:
    vntTHandle<vntNode> tree_;
};

// A created control at (100, 50), 40 x 20, not in any tree.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(control.Create(0, kKindStatic, u"", 0, Rect{100, 50, 140, 70}, nullptr, 1), 1);
    }
    void TearDown() override { control.Destroy(); }

    // A controller of every kind of the node on the control, advanced by seconds.
    vntTHandle<vntUIAnimController> Play(const AnimationNode& node, float seconds, uint16_t mask = 0xFFFF) {
        // Callers may drop the returned handle: the values stay on the control, because the start
        // values come back just through RestoreStart.
        vntTHandle<vntUIAnimController> controller(new vntUIAnimController());
        EXPECT_TRUE(controller->Load(node.Get(), &control, mask));
        controller->Update(seconds);
        return controller;
    }

    CCtrl control;
};

TEST_F(AnimationTest, EasingShapesTheOpacity) {
    // The first key's type shapes the stretch up to the second key. At half time, type 0 is linear
    // (0.5), 2 squares (0.25), 3 mirrors that (0.75), 5 cubes (0.125) and 6 mirrors the cube
    // (0.875). Type 1 holds the first value until the second key is reached. Types 4 and 7 ease at
    // both ends: 2 * 0.25^2 = 0.125 and 4 * 0.25^3 = 0.0625.
    const struct {
        int type;
        float seconds;
        float opacity;
    } cases[] = {{0, 0.5f, 0.5f},   {2, 0.5f, 0.25f},  {1, 0.5f, 0.0f},    {1, 0.999f, 0.0f}, {1, 1.0f, 1.0f},
                 {3, 0.5f, 0.75f},  {4, 0.25f, 0.125f}, {4, 0.75f, 0.875f}, {5, 0.5f, 0.125f}, {6, 0.5f, 0.875f},
                 {7, 0.25f, 0.0625f}, {7, 0.75f, 0.9375f}, {-3, 0.5f, 0.5f}, {12, 0.25f, 0.0625f}};
    for (const auto& c : cases) {
        const AnimationNode node(Key("0", "(type int8[1] " + std::to_string(c.type) + ") (opacity float[1] 0)") +
                                 Key("1", "(opacity float[1] 1)"));
        Play(node, c.seconds);
        EXPECT_NEAR(control.GetAlpha(), c.opacity, 1e-5f) << "type " << c.type << " at " << c.seconds;
    }
    // Loaded without a controller, to look at the stored types: -3 is raised to 0 and 12 lowered
    // to 7, which is why both still play in the table above.
    vntTHandle<vntUIOpacityAnimation> animation(new vntUIOpacityAnimation());
    const AnimationNode clamped(Key("0", "(type int8[1] -3) (opacity float[1] 0)") +
                                Key("1", "(type int8[1] 12) (opacity float[1] 1)"));
    ASSERT_TRUE(animation->Load(clamped.Get()));
    EXPECT_EQ(animation->EaseTypes()[0], 0);
    EXPECT_EQ(animation->EaseTypes()[1], 7);
    EXPECT_STREQ(animation->KeyIndexSets()[0]->Name().Text(), "opacity");
}

TEST_F(AnimationTest, ColourReplacesTheTintButKeepsItsAlpha) {
    // Channels are halved and truncated: 0xFF to 0x7F, 0x80 to 0x40, 0x40 to 0x20. The result is
    // opaque although both inputs have alpha 0.
    EXPECT_EQ(BlendColor(0x00000000u, 0x00FF8040u, 0.5f), 0xFF7F4020u);
    control.SetColor(0x80FFFFFFu);
    // 16744512 is 0xFF8040, so the colour part matches the blend above, while the alpha 0x80 is
    // the control's own.
    Play(AnimationNode(Key("0", "(color int32[1] 0)") + Key("1", "(color int32[1] 16744512)")), 0.5f);
    EXPECT_EQ(control.GetColor(), 0x807F4020u);
}

TEST_F(AnimationTest, PositionSizeRotationAndScale) {
    // Halfway, the width is 30 + 11 / 2 = 35.5, which truncates to 35 just as the position does.
    Play(AnimationNode(Key("0", "(pos int32[2] 10 20) (size int32[2] 30 10)") +
                       Key("1", "(pos int32[2] 11 20) (size int32[2] 41 30)")),
         0.5f);
    EXPECT_EQ(control.rect.left, 10);  // 10.5 truncated
    EXPECT_EQ(control.rect.top, 20);
    EXPECT_EQ(control.Width(), 35);
    EXPECT_EQ(control.Height(), 20);

    // With keys at 0 and 2 seconds, one second is halfway. The rotation centre needs to be given
    // in the first key alone.
    Play(AnimationNode(Key("0", "(rot_angle float[1] 0) (rot_center float[2] 4 4)") + Key("2", "(rot_angle float[1] 1)")),
         1.0f);
    EXPECT_FLOAT_EQ(control.GetRotation(), 0.5f);

    Play(AnimationNode(Key("0", "(scale float[2] 2.0 0.5)")), 0.0f);
    float x = 0;
    float y = 0;
    control.GetScale(&x, &y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 2.0f);  // both axes take the first factor
}

TEST_F(AnimationTest, KeyframesWithoutTheirValuesAreSkipped) {
    // No time, a one-element "pos", a time going back: none of them is a key.
    const AnimationNode node(Key("0", "(pos int32[2] 0 0)") + "{keyframe (pos int32[2] 90 90)}" +
                             Key("0.5", "(pos int32[1] 7)") + Key("1", "(pos int32[2] 10 10)") +
                             Key("0.75", "(pos int32[2] 80 80)") + "{other (time float[1] 0.2) (pos int32[2] 5 5)}" +
                             Key("0.2", "(opacity float[1] 0.5)"));
    // Just the "pos" keys at 0 and 1 are left. The one at 0.75 follows the key at 1, and a node
    // not named "keyframe" is passed over.
    vntTHandle<vntUIMoveAnimation> move(new vntUIMoveAnimation());
    ASSERT_TRUE(move->Load(node.Get()));
    EXPECT_EQ(move->KeyTimes().Count(), 2u);
    // A kind without keys still loads successfully; HasKeys tells the difference, and the
    // controller below leaves its slot empty.
    vntTHandle<vntUIResizeAnimation> resize(new vntUIResizeAnimation());
    ASSERT_TRUE(resize->Load(node.Get()));
    EXPECT_FALSE(resize->HasKeys());

    auto controller = Play(node, 0.5f);
    // Halfway between 0 and 10; the rejected key at 0.5 would have given 7.
    EXPECT_EQ(control.rect.left, 5);
    EXPECT_EQ(controller->Slot(kUIAnimResize), nullptr);
    // The opacity key at 0.2 comes after a "pos" key at 1 and still counts, so times must rise
    // within a kind, not across the whole node.
    ASSERT_NE(controller->Slot(kUIAnimOpacity), nullptr);
    EXPECT_EQ(controller->GetTracker(kUIAnimNone), nullptr);
    EXPECT_EQ(controller->GetTracker(kUIAnimMove), controller->Slot(kUIAnimMove)->Tracker());
}

// Coordinates and sizes are held within kUICoordinateLimit and opacity within 0..1. The two angles
// lie 6e38 apart, more than a float can hold, so the control keeps the rotation it had.
TEST_F(AnimationTest, OutlandishValuesStayWithinBounds) {
    control.SetRotation(0.25f);
    Play(AnimationNode(Key("0", "(pos int32[2] 2147483647 -2147483648) (size int32[2] 2147483647 5)"
                                " (opacity float[1] 7) (rot_angle float[1] -3e38)") +
                       Key("1", "(opacity float[1] 5) (rot_angle float[1] 3e38)")),
         0.5f);
    EXPECT_EQ(control.rect.left, kUICoordinateLimit);
    EXPECT_EQ(control.rect.top, -kUICoordinateLimit);
    EXPECT_EQ(control.Width(), kUICoordinateLimit);
    EXPECT_EQ(control.GetAlpha(), 1.0f);      // 6 clamped into 0..1
    EXPECT_EQ(control.GetRotation(), 0.25f);  // the blend overflowed: not applied
}

TEST_F(AnimationTest, TrackersEndLoopAndHold) {
    // The node is a temporary that is gone after this statement, yet the controller plays on, so a
    // controller must not depend on its caller keeping the node.
    auto single = Play(AnimationNode(Key("0", "(opacity float[1] 0.25)")), 0.0f);
    EXPECT_FALSE(single->IsFinished());
    // A single key at 0 makes a track without length. Landing on its end does not finish it; the
    // first step past the end does.
    single->Update(0.1f);
    EXPECT_TRUE(single->IsFinished());
    single->Update(5.0f);
    EXPECT_EQ(control.GetAlpha(), 0.25f);  // held for ever

    auto looping = Play(AnimationNode(Key("0", "(opacity float[1] 0)") + Key("2", "(opacity float[1] 1)"),
                                      "(loop int8[1] 1)"),
                        5.0f);
    // Five seconds on a two-second loop leave 5 - 2 * 2 = 1 second, halfway through the blend.
    EXPECT_FLOAT_EQ(looping->GetTracker(kUIAnimOpacity)->Time(), 1.0f);
    EXPECT_FLOAT_EQ(control.GetAlpha(), 0.5f);
    EXPECT_FALSE(looping->IsFinished());

    looping->SetTrackerFlags(vntTracker::kPaused, vntTracker::kPaused);
    looping->Update(0.5f);
    EXPECT_FLOAT_EQ(looping->GetTracker(kUIAnimOpacity)->Time(), 1.0f);
    // A paused tracker can still be moved by SetTime; the update of 0 seconds then writes the
    // value for the new time, 0.5 / 2 = 0.25.
    looping->SetTime(0.5f);
    looping->Update(0.0f);
    EXPECT_FLOAT_EQ(control.GetAlpha(), 0.25f);
}

TEST_F(AnimationTest, RestoreStartGivesTheControlBackItsValues) {
    // Set before the controller is loaded, so that these values, and not the defaults, are what
    // RestoreStart has to bring back.
    control.SetColor(0x80102030u);
    control.SetAlpha(0.75f);
    control.SetRotation(0.5f);
    auto controller = Play(AnimationNode(Key("0", "(pos int32[2] 0 0) (size int32[2] 5 5) (rot_angle float[1] 2)"
                                                  " (scale float[2] 3 3) (opacity float[1] 0) (color int32[1] 0)")),
                           0.0f);
    // Shows that the animation really changed the control; otherwise the checks after RestoreStart
    // would prove nothing.
    EXPECT_EQ(control.rect.left, 0);
    EXPECT_EQ(control.Width(), 5);
    controller->RestoreStart();
    EXPECT_EQ(control.rect.left, 100);
    EXPECT_EQ(control.rect.top, 50);
    EXPECT_EQ(control.Width(), 40);
    EXPECT_EQ(control.Height(), 20);
    EXPECT_EQ(control.GetRotation(), 0.5f);
    EXPECT_EQ(control.GetAlpha(), 0.75f);
    EXPECT_EQ(control.GetColor(), 0x80102030u);
    float x = 0;
    float y = 0;
    control.GetScale(&x, &y);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(AnimationTest, ControllersWithoutATargetOnlyKeepTime) {
    vntTHandle<vntUIAnimController> controller(new vntUIAnimController());
    // Loading accepts a missing target: the trackers run and finish, and RestoreStart has nothing
    // to write to. A missing node, tried below, is refused.
    ASSERT_TRUE(controller->Load(AnimationNode(Key("0", "(pos int32[2] 1 1)") + Key("1", "(pos int32[2] 2 2)")).Get(),
                                 nullptr, 0xFFFF));
    controller->Update(2.0f);
    EXPECT_TRUE(controller->IsFinished());
    controller->RestoreStart();
    EXPECT_FALSE(controller->Load(nullptr, &control, 0xFFFF));

    // A control that was never created is sized but not moved.
    CCtrl loose;
    // The rectangle is filled in by hand because Create is never called on this control.
    loose.rect = Rect{3, 4, 5, 6};
    vntTHandle<vntUIAnimController> onLoose(new vntUIAnimController());
    ASSERT_TRUE(onLoose->Load(AnimationNode(Key("0", "(pos int32[2] 50 50) (size int32[2] 9 9)")).Get(), &loose, 0xFFFF));
    onLoose->Update(0.0f);
    EXPECT_EQ(loose.rect.left, 3);
    EXPECT_EQ(loose.Width(), 9);

    // The slot's run-time type reaches both the toolkit's controller base and the general
    // controller type through its chain of parents.
    const vntTypeInfo* type = onLoose->Slot(kUIAnimMove)->GetTypeInfo();
    EXPECT_STREQ(type->name, "vntUIMoveController");
    EXPECT_TRUE(IsKindOf(type, &kUIControllerBaseTypeInfo));
    EXPECT_TRUE(IsKindOf(type, &kControllerTypeInfo));
}

class AnimationManagerTest : public AnimationTest {
protected:
    vntUIAnimationManager manager;
    // Both kinds run linearly over one second, so at time t the left edge is 10 * t and the
    // opacity is t. Having two kinds lets a test see that a mask leaves one of them out.
    const AnimationNode oneSecond{Key("0", "(pos int32[2] 0 0) (opacity float[1] 0)") +
                                  Key("1", "(pos int32[2] 10 20) (opacity float[1] 1)")};
};

TEST_F(AnimationManagerTest, AFinishedControllerGoesInTheNextUpdate) {
    vntUIAnimController* controller = manager.CreateFromNode(oneSecond.Get(), &control, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(control.rect.left, 0);  // time 0 applied at creation
    EXPECT_EQ(controller->GetTracker(kUIAnimMove)->Flags(), vntTracker::kPlaying);  // no "loop": plays once
    manager.Update(0.6f);
    EXPECT_EQ(manager.ControllerCount(), 1u);
    // Takes the time to 1.2, past the key at 1. The same call writes the last values and drops the
    // controller, so the pointer from CreateFromNode must not be used after it.
    manager.Update(0.6f);
    EXPECT_EQ(manager.ControllerCount(), 0u);
    EXPECT_EQ(control.rect.left, 10);  // the last values stay
    EXPECT_EQ(control.GetAlpha(), 1.0f);
}

TEST_F(AnimationManagerTest, OptionsChooseKindsStartAndLoop) {
    // The node itself has no "loop" value, so it is the option that keeps the controller alive
    // through the seven seconds below.
    UIAnimationOptions loop;
    loop.loop = true;
    manager.CreateFromNode(oneSecond.Get(), &control, &loop);
    for (int i = 0; i < 10; ++i) manager.Update(0.7f);
    EXPECT_EQ(manager.ControllerCount(), 1u);
    manager.Clear();
    EXPECT_EQ(manager.ControllerCount(), 0u);

    // A value the animation would overwrite with 0.5 if the mask let opacity through.
    control.SetAlpha(0.3f);
    UIAnimationOptions moveOnly;
    // Bit 0 selects the move kind.
    moveOnly.kindMask = 1;
    vntUIAnimController* controller = manager.CreateFromNode(oneSecond.Get(), &control, &moveOnly);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetTracker(kUIAnimOpacity), nullptr);
    manager.Update(0.5f);
    EXPECT_EQ(control.rect.left, 5);
    EXPECT_EQ(control.GetAlpha(), 0.3f);
    manager.Clear();

    UIAnimationOptions late;
    // Starting past the last key applies the final values at creation. The controller is returned
    // already finished and goes at the next update, even one of 0 seconds.
    late.startTime = 1.5f;
    controller = manager.CreateFromNode(oneSecond.Get(), &control, &late);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsFinished());
    EXPECT_EQ(control.rect.top, 20);
    manager.Update(0.0f);
    EXPECT_EQ(manager.ControllerCount(), 0u);
}

TEST_F(AnimationManagerTest, NothingToPlayOrNothingToPlayOn) {
    // A keyframe without a known value still yields a controller, one that is finished from the
    // start. Without a node, a control or a known name there is no controller at all.
    const AnimationNode empty(Key("0", "(other int32[1] 1)"));
    vntUIAnimController* controller = manager.CreateFromNode(empty.Get(), &control, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsFinished());
    manager.Update(0.0f);
    EXPECT_EQ(manager.ControllerCount(), 0u);

    EXPECT_EQ(manager.CreateFromNode(nullptr, &control, nullptr), nullptr);
    EXPECT_EQ(manager.CreateFromNode(oneSecond.Get(), nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.CreateByName("missing", &control, nullptr), nullptr);
    EXPECT_EQ(manager.CreateByName(nullptr, &control, nullptr), nullptr);
    EXPECT_EQ(manager.ControllerCount(), 0u);
}

// The sample tree's documents, read through the toolkit's managers, with the
// panel's opening animation driven across its keyframes on a hand-stepped clock.
class SampleUiDocumentsTest : public ResourceFolderTest {
protected:
    void SetUp() override {
        // The base goes first, because the samples are written into its dir_.
        ResourceFolderTest::SetUp();
        std::string error;
        ASSERT_TRUE(tools::WriteUiLayoutSamples(dir_, &error)) << error;
        ASSERT_EQ(panel.Create(0, kKindWindow, u"", 0, Rect{0, 0, 10, 10}, nullptr, 1), 1);
        ASSERT_EQ(logo.Create(0, kKindPicture, u"", 0, Rect{56, 16, 184, 64}, &panel, 2), 1);
    }
    void TearDown() override {
        panel.Destroy();
        ResourceFolderTest::TearDown();
    }
    CCtrl panel;
    CCtrl logo;
};

TEST_F(SampleUiDocumentsTest, PartsAndLayout) {
    vntUIPartsManager parts;
    ASSERT_TRUE(parts.LoadFile("data/ui/parts.vra"));
    EXPECT_EQ(parts.GetImageCount(), 2u);
    EXPECT_EQ(parts.GetPartsCount(), 5u);
    EXPECT_EQ(parts.GetParts("panel").hasBorder, 1);
    // The same 128 as the width of the logo control in the fixture, 184 - 56.
    EXPECT_EQ(parts.GetParts("logo").rect[2], 128.0f);

    vntUILayoutManager layouts;
    ASSERT_TRUE(layouts.LoadList("data/ui/layout_list.vra"));
    const vntVRANode* layout = layouts.Find("title_panel");
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(ComponentTypeOf(layout).Text(), "WINDOW");
    uint32_t controls = 0;
    for (uint32_t i = 0; i < layout->ChildCount(); ++i) {
        const vntVRANode* child = AsVRANode(layout->Child(i));
        // AsVRANode gives null for children of another type, and the layout may hold nodes that
        // are not controls, so both are skipped.
        if (child != nullptr && NameEquals(child->Name(), "ctrl")) {
            ++controls;
            EXPECT_FALSE(ComponentTypeOf(child).IsEmpty());
            if (ComponentTypeOf(child).View() == "IMAGE") {
                // An "IMAGE" control must carry a "parts" string, and the name in it must be known
                // to the parts manager; this ties the two documents together.
                EXPECT_FALSE(parts.GetParts(child->FindValue("parts", kVraString)->GetString(0)).IsEmpty());
            }
        }
    }
    // Also guards the loop: with no "ctrl" child found, its checks would pass without having run.
    EXPECT_EQ(controls, 4u);
}

TEST_F(SampleUiDocumentsTest, OpeningAnimationAcrossItsKeyframes) {
    vntUIAnimationManager animations;
    ASSERT_TRUE(animations.LoadList("data/ui/animation_list.vra"));
    ASSERT_NE(animations.CreateByName("title_panel_open", &panel, nullptr), nullptr);
    ASSERT_NE(animations.CreateByName("title_logo_pulse", &logo, nullptr), nullptr);
    // Creation has already applied time 0, which moved the panel from y 0 to 40 before the first
    // update.
    EXPECT_EQ(panel.rect.top, 40);
    EXPECT_EQ(panel.GetAlpha(), 0.0f);

    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    FrameTimer timer;
    timer.Resume();
    // Ends a first lap whose result is dropped, so that the next one measures exactly the 100 ms
    // step.
    timer.Lap();
    // Easing out over 0.5 s from y 40 to 80: the eased fraction is 1 - (1 - t / 0.5)^2.
    const struct {
        int top;
        float opacity;
    } frames[] = {{54, 0.36f}, {65, 0.64f}, {73, 0.84f}, {78, 0.96f}, {80, 1.0f}};
    // After 100 ms the fraction is 1 - 0.8^2 = 0.36, so y is 40 + 40 * 0.36 = 54.4, truncated to
    // 54. The opacity runs from 0 to 1 and equals the fraction itself.
    for (const auto& frame : frames) {
        clock.AdvanceMilliseconds(100);
        animations.Update(static_cast<float>(timer.Lap()));
        EXPECT_EQ(panel.rect.top, frame.top);
        EXPECT_EQ(panel.rect.left, 100);
        EXPECT_NEAR(panel.GetAlpha(), frame.opacity, 1e-4f);
    }
    // At 0.5 s the panel's animation stands on its last key and is still held; the next step
    // passes the key and removes it.
    EXPECT_EQ(animations.ControllerCount(), 2u);
    clock.AdvanceMilliseconds(100);
    animations.Update(static_cast<float>(timer.Lap()));
    EXPECT_EQ(animations.ControllerCount(), 1u);  // the panel's animation has ended; the pulse loops on

    float x = 0;
    float y = 0;
    logo.GetScale(&x, &y);
    EXPECT_FLOAT_EQ(x, 1.25f);  // 0.6 s: the middle keyframe
    // The alpha is masked out because a colour animation leaves the control's own alpha in place.
    EXPECT_EQ(logo.GetColor() & 0xFFFFFFu, 0xFFE000u);
    // Three more seconds in one step: the pulse wraps around instead of ending.
    clock.AdvanceMilliseconds(3000);
    animations.Update(static_cast<float>(timer.Lap()));
    EXPECT_EQ(animations.ControllerCount(), 1u);
}

}  // namespace
}  // namespace vanta

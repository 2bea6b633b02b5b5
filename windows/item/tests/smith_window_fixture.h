#pragma once
// Fixtures of the smith's windows: the item window fixture with the
// improvement samples loaded (ImproveWindowFixture); with the own player
// Rowan (42) standing and an empty chat log as well (SmithWindowFixture),
// whose end closes the open message boxes and lets the characters go; with
// the transform and recycle pieces (TransformWindowFixture). Header only.
#include <gtest/gtest.h>

#include "chara/chara_manager.h"
#include "services/log/log_lines.h"
#include "ui/framework/msg_box.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"

class ImproveWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        improve_test::LoadImproveSamples();
    }
};

class SmithWindowFixture : public ImproveWindowFixture {
protected:
    void SetUp() override {
        ImproveWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ClearChatLogLines();
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    }
    void TearDown() override {
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        CCharaMngForCli::Destroy();
        ImproveWindowFixture::TearDown();
    }
};

class TransformWindowFixture : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        improve_test::LoadTransformSamples();
    }
};

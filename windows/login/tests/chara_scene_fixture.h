#pragma once
// The character selection and creation scene's tests: the login screen
// fixture with the selection texts, the job names and the character
// manager; a frame of the task tree at a time with the fade run to its end.
// Header only.
#include <gtest/gtest.h>

#include <string>

#include "chara/chara_manager.h"
#include "services/util/name_tables.h"
#include "tools/chara_select_samples.h"
#include "windows/login/tests/login_fixture.h"

class CharaSceneTest : public LoginScreenTest {
protected:
    std::string ExtraTexts() const override { return tools::CharaSelectSampleTexts(); }

    void SetUp() override {
        LoginScreenTest::SetUp();
        BuildJobNameTable();
        if (CCharaMngForCli::Get() == nullptr) {
            ASSERT_TRUE(CCharaMngForCli::Create());
        }
    }
    void TearDown() override {
        LoginScreenTest::TearDown();
        if (CCharaMngForCli::Get() != nullptr) CCharaMngForCli::Destroy();
        BuildJobNameTable();  // no pointers into the texts just cleared
    }
    static void Step() {
        GetDesktop().AdvanceFade(2.0f);
        GetDesktop().AdvanceFade(2.0f);
        Task_ExecTree(GetRootTask());
        Task_RemoveDead(GetGameTask()->firstChild);
    }
};

#pragma once
// One character manager over a small test world and clock, with bare client
// characters put straight into its kind maps.
#include <gtest/gtest.h>

#include <memory>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/tests/test_world.h"

class ManagerCharaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCharaMngForCli::Create());
        mng_ = CCharaMngForCli::Get();
    }
    void TearDown() override { CCharaMngForCli::Destroy(); }

    // A live character of that id in that map.
    CClientBaseChara* Add(CCharacterManager::MapIndex map, int32_t id) {
        auto made = std::make_unique<CClientBaseChara>();
        CClientBaseChara* chara = made.get();
        chara->SetObjectId(static_cast<uint32_t>(id));
        chara->SetLive(true);
        mng_->Map(map)[id] = std::move(made);
        return chara;
    }

    TestWorld world_{10, 10};
    TestClock clock_;
    CCharaMngForCli* mng_ = nullptr;
};

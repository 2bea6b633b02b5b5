#pragma once
// A fixture for the golem, castle, garden, farm, fishing and mannequin
// message tests: the message fixture with the handlers' answers recorded
// instead of sent.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "protocol/housing_support.h"
#include "protocol/tests/message_fixture.h"

namespace housing_test {

// One answer a handler sent: its message id and values.
struct Sent {
    int32_t id = 0;
    std::vector<int64_t> values;
    friend bool operator==(const Sent&, const Sent&) = default;
};

class HousingTest : public message_test::MessageTest {
protected:
    explicit HousingTest(const char* texts) : MessageTest(texts) {}
    void SetUp() override {
        MessageTest::SetUp();
        HousingSends& s = GetHousingSends();
        s.golemShopSet = [this] { return Record(6120, {}); };
        s.golemHockSet = [this] { return Record(6170, {}); };
        s.golemWarehouseSet = [this] { return Record(6130, {}); };
        s.castleListPage = [this](uint32_t revision, uint32_t page) { return Record(8206, {revision, page}); };
        s.setExpansionClose = [this] { return Record(8363, {}); };
        s.farmGuideBookPage = [this](uint32_t page) { return Record(8517, {page}); };
        s.fishingBaitEquip = [this](uint32_t serial) { return Record(8556, {serial}); };
        s.playMotion = [this](int32_t motion, int32_t loop) { return Record(-1, {motion, loop}); };
    }
    void TearDown() override {
        GetHousingSends() = DefaultHousingSends();
        if (ownManager_) CCharaMngForCli::Destroy();
        MessageTest::TearDown();
    }
    // The character manager (made for the test when the game tasks have none).
    CCharaMngForCli& Manager() {
        if (CCharaMngForCli::Get() == nullptr) ownManager_ = CCharaMngForCli::Create();
        return *CCharaMngForCli::Get();
    }
    // The answers since the last call.
    std::vector<Sent> TakeSent() {
        std::vector<Sent> out;
        out.swap(sent_);
        return out;
    }

private:
    int32_t Record(int32_t id, std::vector<int64_t> values) {
        sent_.push_back({id, std::move(values)});
        return 0;
    }
    std::vector<Sent> sent_;
    bool ownManager_ = false;
};

}  // namespace housing_test

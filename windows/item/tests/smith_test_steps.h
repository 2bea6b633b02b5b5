#pragma once
// The realm's smith in the crafting window tests: the crafting samples'
// items, and his talk with the answer to his question as the running realm
// gives them. Header only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/item_container.h"
#include "services/log/log_lines.h"
#include "tools/craft_samples.h"
#include "tools/realm/item_session.h"
#include "tools/realm/smith_keeper.h"

namespace smith_test {

// The crafting samples' item rows (the smith's pieces among them) and an
// empty chat log.
inline void LoadCraftingItems() {
    const std::string rows = tools::CraftSampleItemRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
    ClearChatLogLines();
}

inline std::vector<uint8_t> SmithRequest(uint16_t id, std::vector<uint8_t> tail) {
    std::vector<uint8_t> r = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF)};
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
}

// What the realm answers when the client talks to the smith and picks the
// entry of his question.
inline std::vector<std::vector<uint8_t>> SmithChoice(realm::ItemSession& session, uint8_t entry) {
    const uint32_t smith = realm::kSmithNpcId;
    session.Answer(SmithRequest(1510, {static_cast<uint8_t>(smith >> 24), static_cast<uint8_t>(smith >> 16),
                                       static_cast<uint8_t>(smith >> 8), static_cast<uint8_t>(smith)}));
    return session.Answer(SmithRequest(1527, {static_cast<uint8_t>(entry + 1)}));
}

}  // namespace smith_test

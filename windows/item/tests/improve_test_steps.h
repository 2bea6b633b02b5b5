#pragma once
// The smith's item improvements in the window tests: the item texts with
// the improvement texts, the crafting and improvement items; the transform
// and recycle pieces. Header only.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "tools/craft_samples.h"
#include "tools/improve_samples.h"
#include "tools/item_samples.h"
#include "tools/transform_samples.h"

namespace improve_test {

inline void LoadImproveSamples() {
    const std::string texts = tools::ItemSampleTexts() + tools::ImproveSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    const std::string rows = tools::CraftSampleItemRows() + tools::ImproveSampleItemRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
}

// The item texts with the transform texts, the transform and recycle item
// rows.
inline void LoadTransformSamples() {
    const std::string texts = tools::ItemSampleTexts() + tools::TransformSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    const std::string rows = tools::TransformSampleItemRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
}

}  // namespace improve_test

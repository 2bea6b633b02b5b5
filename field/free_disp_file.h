#pragma once
// The free display object file (".mof"): groups of decoration models, each a
// model name with a list of free transforms. Version 1 items carry position
// and rotation, version 2 adds the scale, version 3 a flags word.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"

struct FreeDispItem {
    Vector3 position;
    Quaternion rotation;  // x y z w
    Vector3 scale{1.0f, 1.0f, 1.0f};
    uint32_t flags = 0;  // bit 0: out of the culling tree; bit 1: never faded
};

struct FreeDispGroup {
    int32_t declaredCount = 0;
    std::string modelName;
    std::vector<FreeDispItem> items;  // at most the declared count

    const FreeDispItem* GetItem(size_t i) const { return i < items.size() ? &items[i] : nullptr; }
};

class FreeDispFile {
public:
    static constexpr size_t kNameLimit = 64;  // a name of at most 62 characters

    // Unless keep, the groups are cleared first. False (groups cleared) for
    // an unknown version mark; false at the first group that cannot be read
    // (the groups before it stay).
    bool Parse(const uint8_t* data, size_t size, bool keep);
    void Clear();

    int32_t Version() const { return version_; }
    size_t GroupCount() const { return groups_.size(); }
    const FreeDispGroup* GetGroup(size_t i) const { return i < groups_.size() ? groups_[i].get() : nullptr; }

private:
    bool ReadGroup(class LeCursor& in);

    int32_t version_ = 0;
    uint32_t declaredGroups_ = 0;
    std::vector<std::unique_ptr<FreeDispGroup>> groups_;
};

/*
 * Checks that a counted object deletes itself when its last reference goes, and that type
 * descriptions follow their chain of bases.
 */
#include "core/memory/ref_object.h"

#include <gtest/gtest.h>

namespace {

// Reports its destruction through the caller's flag, which must outlive the object.
struct Probe : vanta::vntRefObject {
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};

TEST(vntRefObject, CountsAndDeletesAtZero) {
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    // A new object starts at 0, so its creator must call AddRef to hold it.
    EXPECT_EQ(p->RefCount(), 0);
    EXPECT_EQ(p->AddRef(), 1);
    EXPECT_EQ(p->AddRef(), 2);
    EXPECT_EQ(p->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(p->Release(), 0);
    EXPECT_TRUE(destroyed);
}

// A type is its own kind and that of its bases, but a base is not its derived kind; null is no
// kind.
TEST(vntTypeInfo, IsKindOfFollowsBases) {
    EXPECT_TRUE(vanta::IsKindOf(&vanta::kFileStreamTypeInfo, &vanta::kStreamTypeInfo));
    EXPECT_TRUE(vanta::IsKindOf(&vanta::kMemStreamTypeInfo, &vanta::kMemStreamTypeInfo));
    EXPECT_FALSE(vanta::IsKindOf(&vanta::kStreamTypeInfo, &vanta::kFileStreamTypeInfo));
    EXPECT_FALSE(vanta::IsKindOf(&vanta::kUIControllerBaseTypeInfo, &vanta::kStreamTypeInfo));
    EXPECT_TRUE(vanta::IsKindOf(&vanta::kUIControllerBaseTypeInfo, &vanta::kControllerTypeInfo));
    EXPECT_FALSE(vanta::IsKindOf(nullptr, &vanta::kStreamTypeInfo));
}

}  // namespace

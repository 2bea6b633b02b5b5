// The nesting of many objects in one octant, against a plain model of the
// rule: each box goes last among the children of the deepest box that holds
// it (the first such box at each level, in list order), and a removed box's
// children move to the end of its parent's children.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine3d/octree.h"

namespace octree_nesting_test {
namespace {

bool Holds(const dxAABox& outer, const dxAABox& inner) {
    return !(inner.min.x < outer.min.x || inner.max.x > outer.max.x || inner.min.y < outer.min.y ||
             inner.max.y > outer.max.y || inner.min.z < outer.min.z || inner.max.z > outer.max.z);
}

// The rule walked along plain lists: node 0 of each octant is its root.
class NestingModel {
public:
    void Insert(const dxGOctant* octant, int id, const dxAABox& box) {
        std::vector<Node>& nodes = octants_[octant];
        if (nodes.empty()) nodes.emplace_back();
        int parent = 0;
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (int child : nodes[static_cast<size_t>(parent)].children) {
                if (Holds(nodes[static_cast<size_t>(child)].box, box)) {
                    parent = child;
                    deeper = true;
                    break;
                }
            }
        }
        nodes.push_back(Node{box, id, parent, {}});
        nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(nodes.size() - 1));
    }
    void Remove(const dxGOctant* octant, int id) {
        std::vector<Node>& nodes = octants_[octant];
        for (size_t n = 1; n < nodes.size(); ++n) {
            if (nodes[n].id != id || nodes[n].parent < 0) continue;
            Node& parent = nodes[static_cast<size_t>(nodes[n].parent)];
            std::erase(parent.children, static_cast<int>(n));
            for (int child : nodes[n].children) {
                parent.children.push_back(child);
                nodes[static_cast<size_t>(child)].parent = nodes[n].parent;
            }
            nodes[n].children.clear();
            nodes[n].parent = -1;
            return;
        }
    }
    std::string Shape(const dxGOctant* octant) const {
        const auto it = octants_.find(octant);
        return it == octants_.end() ? std::string() : ShapeOf(it->second, 0);
    }

private:
    struct Node {
        dxAABox box{};
        int id = -1;
        int parent = -1;
        std::vector<int> children;
    };
    static std::string ShapeOf(const std::vector<Node>& nodes, int n) {
        std::string text;
        for (int child : nodes[static_cast<size_t>(n)].children) {
            text += std::to_string(nodes[static_cast<size_t>(child)].id);
            const std::string inner = ShapeOf(nodes, child);
            if (!inner.empty()) text += "(" + inner + ")";
            text += " ";
        }
        return text;
    }
    std::map<const dxGOctant*, std::vector<Node>> octants_;
};

// The octant's object tree in the same notation.
std::string ShapeOfNodes(const dxNode* first) {
    std::string text;
    for (const dxNode* n = first; n != nullptr; n = n->NextSibling()) {
        text += std::to_string(*static_cast<const int*>(static_cast<const dxGOctObjNode*>(n)->object.Get()->user));
        const std::string inner = ShapeOfNodes(n->FirstChild());
        if (!inner.empty()) text += "(" + inner + ")";
        text += " ";
    }
    return text;
}

class OctreeNestingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree_.Create({{-64000, -64000, -64000}, {64000, 64000, 64000}}, 4));
        ids_.resize(4000);
        for (size_t i = 0; i < ids_.size(); ++i) ids_[i] = static_cast<int>(i);
        handles_.resize(ids_.size());
    }
    void Insert(int id, const dxAABox& box) {
        tree_.Insert(handles_[static_cast<size_t>(id)], box, &ids_[static_cast<size_t>(id)]);
        ASSERT_NE(handles_[static_cast<size_t>(id)].Get(), nullptr) << id;
        const dxGOctant* octant = handles_[static_cast<size_t>(id)].Get()->octant;
        model_.Insert(octant, id, box);
        octants_[octant] += 1;
    }
    void Remove(int id) {
        const dxGOctObject* object = handles_[static_cast<size_t>(id)].Get();
        if (object == nullptr) return;
        const dxGOctant* octant = object->octant;
        model_.Remove(octant, id);
        tree_.Remove(handles_[static_cast<size_t>(id)]);
        octants_[octant] -= 1;
    }
    void ExpectSameShapes() const {
        for (const auto& [octant, count] : octants_) {
            EXPECT_EQ(octant->count, count);
            EXPECT_EQ(ShapeOfNodes(octant->objectRoot.FirstChild()), model_.Shape(octant));
        }
    }

    dxOctree tree_;
    NestingModel model_;
    std::vector<int> ids_;
    std::vector<dxHGOctObject> handles_;
    std::map<const dxGOctant*, int> octants_;
};

dxAABox Box(float x, float y, float z, float hx, float hy, float hz) {
    return {{x - hx, y - hy, z - hz}, {x + hx, y + hy, z + hz}};
}

// Crates on a map's cells, the kind of crowd a map brings: equal boxes that
// overlap their neighbours, a few large ones that hold many, duplicates,
// flat boxes, and removals of boxes with children.
TEST_F(OctreeNestingTest, ACrowdedOctantNestsAsTheListWalkWould) {
    std::mt19937 random(48);
    std::uniform_real_distribution<float> place(200.0f, 15800.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int id = 0;
    for (; id < 2500; ++id) {
        const float pick = unit(random);
        const float x = place(random), z = place(random), y = place(random) * 0.1f;
        if (pick < 0.6f) {  // a crate on a 100-unit cell
            Insert(id, Box(std::floor(x / 100) * 100 + 50, 40, std::floor(z / 100) * 100 + 50, 80, 40, 80));
        } else if (pick < 0.62f) {  // large: holds many of what follows
            Insert(id, Box(x, y, z, 900 + 600 * unit(random), 2000, 900 + 600 * unit(random)));
        } else if (pick < 0.8f) {  // small things of every size
            const float h = 1.0f + 150.0f * unit(random) * unit(random);
            Insert(id, Box(x, y, z, h, h * 2, h * 0.5f));
        } else if (pick < 0.85f && id > 0) {  // the same box as an earlier one
            const int earlier = static_cast<int>(unit(random) * static_cast<float>(id - 1));
            const dxGOctObject* other = handles_[static_cast<size_t>(earlier)].Get();
            Insert(id, other != nullptr ? other->box : Box(x, y, z, 10, 10, 10));
        } else if (pick < 0.9f) {  // flat on x or z, or a point in y
            Insert(id, pick < 0.87f ? Box(x, y, z, 0, 50, 70) : Box(x, y, z, 30, 0, 30));
        } else {  // inside out on x: no grid cell can place it
            Insert(id, {{x + 20, y - 50, z - 300}, {x - 20, y + 50, z + 300}});
        }
        if (HasFatalFailure()) return;
    }
    ExpectSameShapes();
    for (int n = 0; n < 600; ++n) Remove(static_cast<int>(unit(random) * 2499.0f));
    ExpectSameShapes();
    for (; id < 3200; ++id) {
        const float x = place(random), z = place(random);
        Insert(id, Box(x, 40, z, 20 + 200 * unit(random), 40, 20 + 200 * unit(random)));
    }
    ExpectSameShapes();
    // Most of them share one leaf octant.
    int crowd = 0;
    for (const auto& [octant, count] : octants_) crowd = std::max(crowd, count);
    EXPECT_GT(crowd, 2000);
}

// The root octant takes what has no level of its own: boxes as large as the
// tree, boxes centred outside it, boxes with infinite or not-a-number bounds
// (held by any box, as comparisons with them never refuse).
TEST_F(OctreeNestingTest, BoxesWithoutAGridCellNestLikeTheOthers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const dxAABox boxes[] = {
        Box(0, 0, 0, 40000, 40000, 40000),
        {{-inf, -1, -1}, {inf, 1, 1}},
        {{1000, nan, 1000}, {1010, 10, 1010}},  // held by box 0
        Box(0, 0, 0, 35000, 35000, 35000),      // held by box 0, after box 2
        Box(70000, 0, 0, 1, 1, 1),              // outside the root: held by box 1 only
        {{nan, nan, nan}, {nan, nan, nan}},     // held by the first box at every level
        Box(1e30f, 0, 0, 1e29f, 1, 1),
        Box(1e30f, 0, 0, 1e28f, 0.5f, 0.5f),    // held by box 6
        Box(0, 0, 0, 38000, 38000, 38000),
    };
    int id = 0;
    // Enough boxes of the root's size side by side for the grid to take them.
    for (int i = 0; i < 70; ++i) {
        const float x = static_cast<float>(i % 8) * 14000.0f - 49000.0f;
        const float z = static_cast<float>(i / 8) * 10000.0f - 40000.0f;
        Insert(id++, Box(x, 0, z, 33000, 33000, 33000 + static_cast<float>(i)));
    }
    for (const dxAABox& box : boxes) Insert(id++, box);
    EXPECT_EQ(handles_[0].Get()->octant, tree_.Root());
    EXPECT_EQ(handles_[75].Get()->octant, tree_.Root());
    ExpectSameShapes();
    Remove(70);
    Remove(76);
    Remove(3);
    for (const dxAABox& box : boxes) Insert(id++, box);
    ExpectSameShapes();
}

}  // namespace
}  // namespace octree_nesting_test

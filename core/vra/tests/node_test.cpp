/*
 * Checks how nodes form a tree held together by reference counts, and how typed values are stored
 * on nodes, looked up and copied. A node made with plain new has no reference until a handle or a
 * parent takes one, so several tests keep a raw pointer and let the parent own the child. The tree
 * tests compare parent links, counts and the order of notifications, while the value tests pin
 * down type, capacity and lookup by name. Copying a node and applying a definition bring both
 * sides together.
 */
#include "core/vra/vra_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanta {
namespace {

// Records every notification it receives as "name:code".
class RecordingNode : public vntVRANode {
public:
    // The log is kept by reference and shared between nodes so that the order of calls across them
    // shows. It has to be declared before the nodes to outlive them.
    RecordingNode(const char* name, std::vector<std::string>& log) : vntVRANode(name), log_(log) {}
    void Notify(int32_t code, vntNode*) override { log_.push_back(std::string(Name().Text()) + ":" + std::to_string(code)); }

private:
    std::vector<std::string>& log_;
};

TEST(VraNode, InsertChildRefusals) {
    vntTHandle<vntVRANode> root(new vntVRANode("root"));
    vntTHandle<vntVRANode> a(new vntVRANode("a"));
    vntTHandle<vntVRANode> b(new vntVRANode("b"));
    EXPECT_FALSE(root->InsertChild(0, nullptr));
    EXPECT_FALSE(root->InsertChild(1, a.Get()));  // past the end
    EXPECT_TRUE(root->InsertChild(0, a.Get()));   // at the count: appends
    EXPECT_FALSE(root->InsertChild(0, a.Get()));  // already a child here
    // Index 1 equals the count and would be a legal place, so this refusal too comes from a being
    // a child already.
    EXPECT_FALSE(root->InsertChild(1, a.Get()));
    EXPECT_TRUE(root->InsertChild(0, b.Get()));
    EXPECT_EQ(root->Child(0), b.Get());
    EXPECT_EQ(root->Child(1), a.Get());
    EXPECT_EQ(root->Child(2), nullptr);
    // Also shows that the refused inserts left no reference behind.
    EXPECT_EQ(a->RefCount(), 2);  // ours and the parent's
}

TEST(VraNode, ANodeCannotBecomeItsOwnAncestor) {
    vntTHandle<vntVRANode> top(new vntVRANode("top"));
    vntTHandle<vntVRANode> mid(new vntVRANode("mid"));
    vntTHandle<vntVRANode> leaf(new vntVRANode("leaf"));
    ASSERT_TRUE(top->AddChild(mid.Get()));
    ASSERT_TRUE(mid->AddChild(leaf.Get()));
    // The three refusals cover the node itself, an ancestor two levels up and the direct parent,
    // so looking at one parent only would not be enough.
    EXPECT_FALSE(top->AddChild(top.Get()));
    EXPECT_FALSE(leaf->AddChild(top.Get()));
    EXPECT_FALSE(leaf->AddChild(mid.Get()));
    // Nothing moved.
    EXPECT_EQ(top->Parent(), nullptr);
    EXPECT_EQ(mid->Parent(), top.Get());
    EXPECT_EQ(leaf->Parent(), mid.Get());
    EXPECT_EQ(leaf->ChildCount(), 0u);
}

TEST(VraNode, MovingAChildNotifiesBothParentsInOrder) {
    std::vector<std::string> log;
    vntTHandle<RecordingNode> a(new RecordingNode("A", log));
    vntTHandle<RecordingNode> b(new RecordingNode("B", log));
    vntTHandle<vntVRANode> child(new vntVRANode("c"));
    ASSERT_TRUE(a->AddChild(child.Get()));
    log.clear();
    ASSERT_TRUE(b->AddChild(child.Get()));
    // The old parent's 2 and 3 fall between the new parent's 0 and 1: the child leaves A while the
    // insertion into B is under way.
    EXPECT_EQ(log, (std::vector<std::string>{"B:0", "A:2", "A:3", "B:1"}));
    EXPECT_EQ(child->Parent(), b.Get());
    EXPECT_EQ(a->ChildCount(), 0u);
    // Still two, our handle and B's list, because A gave its reference back during the move.
    EXPECT_EQ(child->RefCount(), 2);

    log.clear();
    vntTHandle<RecordingNode> empty(new RecordingNode("E", log));
    empty->RemoveAllChildren();
    EXPECT_TRUE(log.empty());
    b->RemoveAllChildren();
    // Clearing is reported as one pair for the whole list, without the 2 and 3 of a single
    // removal. The empty node above sent nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"B:4", "B:5"}));
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->RefCount(), 1);
}

TEST(VraNode, RemovedChildIsHandedBackCounted) {
    vntTHandle<vntVRANode> root(new vntVRANode("root"));
    vntNode* child = new vntVRANode("c");
    ASSERT_TRUE(root->AddChild(child));  // the list holds the only reference
    EXPECT_FALSE(root->RemoveChildAt(1));
    EXPECT_FALSE(root->RemoveChild(nullptr));
    // The handle takes over from the list. If the result were dropped, no reference would be left
    // and child would dangle in the checks below.
    vntTHandle<vntNode> removed = root->RemoveChild(child);
    ASSERT_EQ(removed.Get(), child);
    EXPECT_EQ(child->RefCount(), 1);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST(VraNode, FindChildMatchesExactNamesAndTakesTheFirst) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    // A lookup that ignored case would stop at "A" and one that compared prefixes at "ab". The two
    // equal names at the end show that the lower index wins.
    const char* names[] = {"A", "ab", "a", "a"};
    std::vector<vntNode*> children;
    for (const char* name : names) {
        children.push_back(new vntNode(name));
        ASSERT_TRUE(root->AddChild(children.back()));
    }
    EXPECT_EQ(root->FindChild("a"), children[2]);
    EXPECT_EQ(root->FindChild("b"), nullptr);
    EXPECT_EQ(root->FindChild(nullptr), nullptr);
    EXPECT_TRUE(root->Name().IsEmpty());
}

TEST(VraNode, ValueLookupsTakeTheFirstOfAName) {
    vntTHandle<vntVRANode> node(new vntVRANode("n"));
    vntVRAValue* text = node->AddValue("x", kVraString, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(node->AddValue("x", kVraInt32, 4), text);  // unchanged, whatever asked
    EXPECT_EQ(text->Type(), kVraString);
    EXPECT_EQ(node->ValueCount(), 1u);

    // Built first but appended last: a lookup goes by the order in the list. AppendValue, unlike
    // AddValue, accepts a name that is already there.
    auto* second = new vntVRAValue("y");
    ASSERT_TRUE(second->SetType(kVraFloat, 1));
    auto* first = new vntVRAValue("y");
    ASSERT_TRUE(first->SetType(kVraInt32, 1));
    ASSERT_TRUE(node->AppendValue(first));
    ASSERT_TRUE(node->AppendValue(second));
    EXPECT_EQ(node->LookupValue("y", kVraInt32), first);
    // The name picks the first "y" and only then is the type compared, so the float behind it is
    // not found. kVraNone accepts whatever type the first one has.
    EXPECT_EQ(node->LookupValue("y", kVraFloat), nullptr);
    EXPECT_EQ(node->LookupValue("y", kVraNone), first);

    vntVRAValue* untyped = node->AddValue("u", kVraNone, 0);
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(node->LookupValue("u", kVraNone), untyped);
    // Here FindValue differs from LookupValue: it does not hand out a value without a type.
    EXPECT_EQ(node->FindValue("u", kVraNone), nullptr);

    node->RemoveValue("y");
    EXPECT_EQ(node->LookupValue("y", kVraNone), second);
    node->RemoveValueAt(99);
    // Index 99 was ignored. Left are x, the second y and u.
    EXPECT_EQ(node->ValueCount(), 3u);
    node->RemoveAllValues();
    EXPECT_EQ(node->ValueCount(), 0u);
}

TEST(VraValue, TypedAppendsAndCapacity) {
    vntVRAValue v("v");
    EXPECT_FALSE(v.SetType(kVraInt32, 0));
    EXPECT_FALSE(v.SetType(11, 1));
    // A matrix is 16 floats or 64 bytes, so 0x4000000 of them need 2^32 bytes, which would wrap to
    // 0 in 32 bits.
    EXPECT_FALSE(v.SetType(kVraMatrix, 0x4000000));  // beyond 32 bits
    ASSERT_TRUE(v.SetType(kVraInt32, 2));
    EXPECT_FALSE(v.AppendInt16(1));
    EXPECT_TRUE(v.AppendInt32(-7));
    const int32_t raw = 9;
    EXPECT_TRUE(v.AppendRaw(&raw, 4, 1));
    EXPECT_FALSE(v.AppendInt32(3));  // full
    EXPECT_FALSE(v.AppendRaw(&raw, 4, 1));
    const auto* data = static_cast<const int32_t*>(v.Data());
    EXPECT_EQ(data[0], -7);
    EXPECT_EQ(data[1], 9);
    EXPECT_TRUE(v.SetInt32(1, 5));
    EXPECT_FALSE(v.SetInt32(2, 5));
    EXPECT_EQ(data[1], 5);

    // Same type and capacity: emptied in place, bytes kept.
    ASSERT_TRUE(v.SetType(kVraInt32, 2));
    EXPECT_EQ(v.Data(), data);
    EXPECT_EQ(v.Count(), 0u);
    // Reads the old element straight from storage: the rewind resets the count and leaves the
    // bytes alone.
    EXPECT_EQ(data[0], -7);
    EXPECT_TRUE(v.AppendInt32(1));
    EXPECT_EQ(data[0], 1);
    v.Reset();
    EXPECT_EQ(v.Type(), kVraNone);
    EXPECT_EQ(v.Data(), nullptr);
}

TEST(VraValue, StringSlots) {
    vntVRAValue v("s");
    ASSERT_TRUE(v.SetType(kVraString, 3));
    // 256 bytes for each of the three slots, which is 255 characters and the terminating zero.
    EXPECT_EQ(VraElementSize(kVraString) * v.Capacity(), 768u);
    EXPECT_EQ(v.GetString(0), nullptr);
    EXPECT_TRUE(v.AppendString(std::string(255, 'x').c_str()));
    // A refused string uses up no slot, so the empty string that follows lands at index 1.
    EXPECT_FALSE(v.AppendString(std::string(256, 'x').c_str()));
    EXPECT_TRUE(v.AppendString(""));
    EXPECT_EQ(std::string(v.GetString(0)), std::string(255, 'x'));
    EXPECT_EQ(std::string(v.GetString(1)), "");
    // Slot 2 exists but was not filled and gives null, whereas the empty string in slot 1 gives a
    // pointer to "".
    EXPECT_EQ(v.GetString(2), nullptr);
    EXPECT_EQ(v.GetString(-1), nullptr);
    EXPECT_EQ(v.GetString(3), nullptr);
    ASSERT_TRUE(v.SetType(kVraString, 3));  // rewound: no string any more
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.GetString(i), nullptr);
}

TEST(VraValue, EveryStringOfALargeValueStaysReachable) {
    // 300 strings of 255 characters reach past 64 KiB of storage.
    vntVRAValue v("many");
    ASSERT_TRUE(v.SetType(kVraString, 300));
    for (int i = 0; i < 300; ++i) {
        std::string text(255, static_cast<char>('a' + i % 26));
        text[0] = static_cast<char>('0' + i % 10);
        ASSERT_TRUE(v.AppendString(text.c_str()));
    }
    // String 299 starts at byte 299 * 256 = 76544. An offset cut to 16 bits would be 11008, the
    // start of string 43, which begins with '3'.
    EXPECT_EQ(v.GetString(299)[0], '9');
    EXPECT_EQ(v.GetString(299)[1], static_cast<char>('a' + 299 % 26));
    // String 256 starts at exactly 65536, where a 16-bit offset would wrap to string 0 and find
    // 'a' instead of 'w'.
    EXPECT_EQ(v.GetString(256)[1], static_cast<char>('a' + 256 % 26));
}

TEST(VraValue, CopyFromAndCopyValue) {
    vntTHandle<vntVRANode> node(new vntVRANode("n"));
    vntVRAValue untyped("u");
    EXPECT_EQ(node->CopyValue(&untyped), nullptr);
    vntVRAValue* left = node->LookupValue("u", kVraNone);
    ASSERT_NE(left, nullptr);  // the failed copy leaves its target behind
    EXPECT_EQ(left->Type(), kVraNone);

    vntVRAValue strings("s");
    ASSERT_TRUE(strings.SetType(kVraString, 2));
    ASSERT_TRUE(strings.AppendString("ab"));
    vntVRAValue* copy = node->CopyValue(&strings);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetString(0), "ab");
    EXPECT_EQ(copy->GetString(1), nullptr);
    EXPECT_EQ(copy->Count(), 1u);
    EXPECT_TRUE(copy->AppendString("cd"));  // the cursor came along
    EXPECT_STREQ(copy->GetString(1), "cd");
    EXPECT_STREQ(copy->GetString(0), "ab");
}

TEST(VraNode, CopyFromCopiesNameAndValuesButNoChildren) {
    vntTHandle<vntVRANode> source(new vntVRANode("src"));
    source->AddValue("i", kVraInt32, 1)->AppendInt32(4);
    ASSERT_TRUE(source->AddChild(new vntVRANode("kid")));
    vntTHandle<vntVRANode> target(new vntVRANode("dst"));
    target->AddValue("old", kVraInt8, 1);
    EXPECT_TRUE(target->CopyFrom(source.Get()));
    EXPECT_STREQ(target->Name().Text(), "src");
    EXPECT_EQ(target->LookupValue("old", kVraNone), nullptr);
    ASSERT_NE(target->FindValue("i", kVraInt32), nullptr);
    EXPECT_EQ(target->ChildCount(), 0u);

    vntTHandle<vntNode> plain(new vntNode("plain"));
    // A source that is not a VRA node makes the call return false, yet its name has been taken
    // over by then. A caller cannot read false as "unchanged".
    EXPECT_FALSE(target->CopyFrom(plain.Get()));
    EXPECT_STREQ(target->Name().Text(), "plain");
    EXPECT_FALSE(target->CopyFrom(nullptr));
}

TEST(VraNode, ApplyDefinition) {
    vntTHandle<vntVRANode> def(new vntVRANode("def"));
    vntVRAValue* name = def->AddValue("Name", kVraString, 1);
    ASSERT_TRUE(name->AppendString("button"));
    // The value on this child is expected on the node itself after the call, not on a child of it.
    auto* property = new vntVRANode("Property");
    property->AddValue("size", kVraVector2, 1)->AppendVector2({{3, 4}});
    ASSERT_TRUE(def->AddChild(property));

    vntTHandle<vntVRANode> node(new vntVRANode("before"));
    node->AddValue("stale", kVraInt8, 1);
    ASSERT_TRUE(node->AddChild(new vntVRANode("kid")));
    EXPECT_TRUE(node->ApplyDefinition(def.Get()));
    EXPECT_STREQ(node->Name().Text(), "button");
    EXPECT_EQ(node->ChildCount(), 0u);
    EXPECT_EQ(node->LookupValue("stale", kVraNone), nullptr);
    EXPECT_NE(node->FindValue("size", kVraVector2), nullptr);

    // "Name" of another type: the name stays.
    vntTHandle<vntVRANode> other(new vntVRANode("other"));
    other->AddValue("Name", kVraInt32, 1)->AppendInt32(1);
    // An int32 cannot supply a name, and the definition's own name "other" is not used in its
    // place.
    EXPECT_TRUE(node->ApplyDefinition(other.Get()));
    EXPECT_STREQ(node->Name().Text(), "button");

    // A definition hanging below the node itself survives the clearing.
    auto* inner = new vntVRANode("inner");
    inner->AddValue("Name", kVraString, 1)->AppendString("renamed");
    ASSERT_TRUE(node->AddChild(inner));
    // inner is held only by the child list that this call clears, so something must keep it alive
    // until its values are read. The raw pointer is not used afterwards.
    EXPECT_TRUE(node->ApplyDefinition(inner));
    EXPECT_STREQ(node->Name().Text(), "renamed");
}

TEST(VraNode, TypeRecords) {
    vntTHandle<vntNode> plain(new vntNode("p"));
    vntTHandle<vntNode> vra(new vntVRANode("v"));
    EXPECT_FALSE(plain->IsVRANode());
    EXPECT_TRUE(vra->IsVRANode());
    // Matches although the node's own record is a different one, so IsKindOf looks further than
    // the exact type.
    EXPECT_TRUE(vra->IsKindOf(&kNodeTypeInfo));
    EXPECT_EQ(AsVRANode(plain.Get()), nullptr);
    EXPECT_STREQ(vra->GetTypeInfo()->name, "vntVRANode");
}

}  // namespace
}  // namespace vanta

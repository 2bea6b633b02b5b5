/*
 * Tests the array, list and map templates for their capacity rules, ordering and handling of
 * values that need copying and destroying. Strings and a counted Handle serve as elements, so a
 * missed copy or release shows up as wrong text or a wrong count. The map keeps a red-black tree
 * in each bucket, and a long random run is compared with std::map. Erasing from the map returns
 * the following position, which lets a walk continue after its entry is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/memory/array.h"
#include "core/memory/list.h"
#include "core/memory/map.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace {

using vanta::vntTArray;

// The first Reserve gives exactly 5. Asking for 6 doubles that to 10, and asking for 25 exceeds
// the doubled 20 and is met exactly. Reserve(0) frees the storage and drops the three live
// elements with it.
TEST(vntTArray, GrowthRule) {
    vntTArray<int32_t> a;
    ASSERT_TRUE(a.Reserve(5));
    EXPECT_EQ(a.Capacity(), 5u);
    ASSERT_TRUE(a.Reserve(6));
    EXPECT_EQ(a.Capacity(), 10u);
    ASSERT_TRUE(a.Reserve(25));
    EXPECT_EQ(a.Capacity(), 25u);
    ASSERT_TRUE(a.Resize(3));
    ASSERT_TRUE(a.Reserve(0));
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(vntTArray, EraseInsertAndResize) {
    vntTArray<int32_t> a;
    const int32_t four[] = {0, 1, 2, 3};
    ASSERT_TRUE(a.Insert(0, four, 4));
    // The count is clamped to the two elements left from index 2. An erase that starts at the end
    // is refused, as is an insert past the end or of zero elements.
    ASSERT_TRUE(a.Erase(2, 10));
    EXPECT_EQ(a.Count(), 2u);
    EXPECT_FALSE(a.Erase(2, 1));
    EXPECT_FALSE(a.Insert(3, four, 1));
    EXPECT_FALSE(a.Insert(0, four, 0));
    ASSERT_TRUE(a.Insert(1, four + 2, 2));
    EXPECT_EQ(std::vector<int32_t>(a.begin(), a.end()), (std::vector<int32_t>{0, 2, 3, 1}));
    // The source 0, 2, 3 lies across the gap that opens at index 2. The values must be those from
    // before the shift, or the inserted run would contain moved elements.
    ASSERT_TRUE(a.Insert(2, a.Data(), 3));  // from itself
    EXPECT_EQ(std::vector<int32_t>(a.begin(), a.end()), (std::vector<int32_t>{0, 2, 0, 2, 3, 3, 1}));
    ASSERT_TRUE(a.Resize(9));
    EXPECT_EQ(a[8], 0);
}

TEST(vntTArray, OwnsStringsAndCountedObjects) {
    vntTArray<vanta::vntString> strings;
    vanta::vntString longText("a text longer than sixteen characters");
    ASSERT_TRUE(strings.Append(longText));
    // The argument refers to an element inside the array, so growth must copy it before the old
    // storage goes away.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(strings.Append(strings[0]));  // self-append
    const vanta::vntString two[] = {vanta::vntString("x"), vanta::vntString("y")};
    ASSERT_TRUE(strings.Insert(1, two, 2));
    ASSERT_TRUE(strings.Erase(0, 1));
    EXPECT_STREQ(strings[0].Text(), "x");
    EXPECT_STREQ(strings[2].Text(), longText.Text());
    // One original, 20 copies and 2 inserted strings less the erased one make 22.
    EXPECT_EQ(strings.Count(), 22u);
    ASSERT_TRUE(strings.Resize(2));
    // The slots given up by the shrink must come back as new empty strings, not with their old
    // text.
    ASSERT_TRUE(strings.Resize(4));
    EXPECT_STREQ(strings[3].Text(), "");
}

TEST(InsertKeySorted, OrdersAndReplacesNearTimes) {
    vntTArray<vanta::vntTKey<2>> keys;
    // 0.2004 is close enough to 0.2 to replace that key, both time and values, which leaves three
    // keys instead of four.
    for (float t : {0.5f, 0.2f, 0.9f, 0.2004f}) {
        vanta::vntTKey<2> key{t, 0, {t * 10, 0}};
        ASSERT_TRUE(vanta::InsertKeySorted(keys, key));
    }
    ASSERT_EQ(keys.Count(), 3u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.2004f);
    EXPECT_FLOAT_EQ(keys[1].time, 0.5f);
    EXPECT_FLOAT_EQ(keys[2].time, 0.9f);
    EXPECT_FLOAT_EQ(keys[0].values[0], 2.004f);
}

// Holds one reference to a counted object, so RefCount() shows how many copies a container keeps
// alive. A default handle holds none.
struct Handle {
    Handle() = default;
    // The object must not be null here. The handle adds its own reference and does not take over
    // the caller's.
    explicit Handle(vanta::vntRefObject* o) : object(o) { object->AddRef(); }
    Handle(const Handle& h) : object(h.object) {
        if (object) object->AddRef();
    }
    Handle& operator=(const Handle& h) {
        // The new object is retained before the old one is released, so assigning a handle to
        // itself cannot delete the object at a count of 1.
        if (h.object) h.object->AddRef();
        if (object) object->Release();
        object = h.object;
        return *this;
    }
    ~Handle() {
        if (object) object->Release();
    }
    vanta::vntRefObject* object = nullptr;
};

TEST(vntTList, LinksPoolsAndReleasesValues) {
    auto* object = new vanta::vntRefObject;
    // The test's own reference keeps the object alive until the last line, where Release()
    // returning 0 proves that the list let go of its copies.
    object->AddRef();
    vanta::vntTList<Handle> list;
    auto* a = list.PushBack(Handle(object));
    auto* b = list.PushBack(Handle(object));
    auto* c = list.PushBack(Handle(object));
    // Three nodes plus the test's reference make 4; the temporary handles are already gone.
    EXPECT_EQ(object->RefCount(), 4);
    EXPECT_EQ(list.Unlink(b), c);
    EXPECT_EQ(list.Unlink(b), nullptr);  // no longer linked
    EXPECT_EQ(list.Head()->next, c);
    list.FreeNode(b);
    EXPECT_EQ(object->RefCount(), 3);
    EXPECT_EQ(list.PushBack(Handle(object)), b);  // the pooled node comes back
    EXPECT_EQ(list.Tail(), b);
    // The end of the range is not included. The list is a, c, b at this point, so a and c go to
    // the pool and b stays.
    list.EraseRange(a, b);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Head(), b);
    EXPECT_EQ(list.PooledCount(), 2u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.PooledCount(), 0u);
    EXPECT_EQ(object->Release(), 0);
}

using Map = vanta::vntTMap<vanta::vntString, int>;

// Keys that land in the given bucket.
std::vector<std::string> KeysInBucket(const Map& map, uint32_t bucket, size_t n) {
    std::vector<std::string> keys;
    std::mt19937 rng(bucket);
    // The limit on tries ends the search if the hash seldom reaches this bucket. The list may then
    // be short, so callers check its size.
    for (int i = 0; keys.size() < n && i < 1000000; ++i) {
        std::string key(6 + rng() % 8, 'a');
        for (char& c : key) c = static_cast<char>('a' + rng() % 26);
        if (map.BucketOf(key.c_str(), static_cast<uint32_t>(key.size())) == bucket) keys.push_back(key);
    }
    return keys;
}

TEST(vntTMap, KeyOrderInsideATree) {
    Map map;
    // A prefix sorts before the longer key, but differing bytes decide before length does: "ab"
    // comes before "b".
    const std::pair<const char*, const char*> ordered[] = {{"ab", "abc"}, {"ab", "b"}, {"a", "b"}};
    for (auto [small, large] : ordered) {
        EXPECT_LT(vanta::CompareMapKeys(small, uint32_t(strlen(small)), large, uint32_t(strlen(large))), 0);
        EXPECT_GT(vanta::CompareMapKeys(large, uint32_t(strlen(large)), small, uint32_t(strlen(small))), 0);
    }
    EXPECT_EQ(vanta::CompareMapKeys("ab", 2, "ab", 2), 0);
    EXPECT_FALSE(map.Find("ab"));  // no buckets yet
    EXPECT_FALSE(map.Insert("", 1));
    EXPECT_FALSE(map.Insert(nullptr, 1));
    EXPECT_FALSE(map.Find(""));
    EXPECT_EQ(map.Count(), 0u);
    ASSERT_TRUE(map.Insert("ab", 1));
    // The buckets appear with the first successful insert; the refused keys above created no
    // entry.
    EXPECT_EQ(map.BucketCount(), 1024u);
    // Inserting an existing key succeeds and replaces its value without adding to the count.
    ASSERT_TRUE(map.Insert("ab", 2));
    EXPECT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.Find("ab").node->value, 2);
}

TEST(vntTMap, WalksBucketsInOrderAndEachTreeInKeyOrder) {
    Map map;
    // Keys are chosen while the map is still empty, so BucketOf must already give the index that
    // later inserts use.
    auto low = KeysInBucket(map, 3, 5);
    auto high = KeysInBucket(map, 700, 5);
    ASSERT_EQ(low.size(), 5u);
    ASSERT_EQ(high.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The higher bucket is filled first and the inserts alternate, so the expected order
        // cannot come from insertion order.
        map.Insert(high[i].c_str(), 700);
        map.Insert(low[i].c_str(), 3);
    }
    std::vector<int> seen;
    std::vector<std::string> keys;
    for (auto it = map.First(); it; it = map.Next(it)) {
        seen.push_back(it.node->value);
        keys.push_back(it.node->key.Text());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3, 3, 3, 700, 700, 700, 700, 700}));
    std::sort(low.begin(), low.end());
    std::sort(high.begin(), high.end());
    low.insert(low.end(), high.begin(), high.end());
    EXPECT_EQ(keys, low);
}

// Checks the red-black rules and the parent links; returns the black height.
int CheckTree(const Map::Node* node, const Map::Node* parent) {
    // A missing child counts as black and gives height 1.
    if (node == nullptr) return 1;
    EXPECT_EQ(node->parent, parent);
    // Colour 0 is red and 1 is black: a red node may have only black or missing children.
    if (node->colour == 0) {
        EXPECT_TRUE(node->left == nullptr || node->left->colour == 1);
        EXPECT_TRUE(node->right == nullptr || node->right->colour == 1);
    }
    int l = CheckTree(node->left, node);
    int r = CheckTree(node->right, node);
    EXPECT_EQ(l, r);
    return l + (node->colour == 1 ? 1 : 0);
}

TEST(vntTMap, RandomInsertsAndErasesMatchAReferenceMap) {
    Map map;
    std::map<std::string, int> reference;
    std::mt19937 rng(7);
    // Few distinct hashes so that trees grow deep.
    auto key = [&rng] { return "key" + std::to_string(rng() % 400); };
    for (int step = 0; step < 4000; ++step) {
        std::string k = key();
        // About two steps in three insert and the others erase, over 400 possible keys, so
        // overwrites and failed lookups occur as well.
        if (rng() % 3 != 0) {
            map.Insert(k.c_str(), step);
            reference[k] = step;
        } else if (auto it = map.Find(k.c_str())) {
            map.Erase(it);
            reference.erase(k);
        } else {
            EXPECT_EQ(reference.count(k), 0u);
        }
    }
    ASSERT_EQ(map.Count(), reference.size());
    std::map<std::string, int> walked;
    for (auto it = map.First(); it; it = map.Next(it)) walked[it.node->key.Text()] = it.node->value;
    EXPECT_EQ(walked, reference);
    for (uint32_t b = 0; b < map.BucketCount(); ++b) {
        // CheckTree accepts a red root, so the rule that a root is black is checked here.
        ASSERT_TRUE(map.Bucket(b).Root() == nullptr || map.Bucket(b).Root()->colour == 1);
        CheckTree(map.Bucket(b).Root(), nullptr);
    }
    // Erasing while walking: every other entry goes, the rest are each seen once.
    size_t kept = 0;
    // The flag starts false and flips after each step, so the first entry stays. With 5 entries,
    // the first, third and fifth are kept, which matches (5 + 1) / 2 = 3.
    bool erase = false;
    for (auto it = map.First(); it; erase = !erase) {
        if (erase) {
            it = map.Erase(it);
        } else {
            ++kept;
            it = map.Next(it);
        }
    }
    EXPECT_EQ(map.Count(), kept);
    EXPECT_EQ(kept, (reference.size() + 1) / 2);
    for (auto it = map.First(); it;) it = map.Erase(it);
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_FALSE(map.First());
    map.Insert("x", 1);
    // RemoveAll drops the entries but leaves the 1024 buckets in place.
    map.RemoveAll();
    EXPECT_EQ(map.BucketCount(), 1024u);
    EXPECT_FALSE(map.Find("x"));
}

}  // namespace

/*
 * Checks the counted handles, the resource name keys and the map that shares entries by name.
 * CMasterHandle owns its object while CHandle only watches it, and both share a control block with
 * a strong and a weak count. The object dies with the last owner, and the block stays for as long
 * as a handle refers to it. Destructors add to a deaths counter, which is how the tests see that
 * an object died exactly once, also with several threads at work.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "engine3d/tests/engine_fixture.h"

namespace resource_handle_tests {

using namespace engine_test;

// Does not own the counter, which must outlive the object. It is atomic because the last release
// can happen on any thread.
struct Counted {
    explicit Counted(std::atomic<int>* deaths) : deaths(deaths) {}
    ~Counted() { deaths->fetch_add(1); }
    std::atomic<int>* deaths;
};

TEST(Handles, CountsOfResetCopyAssignAndRelease) {
    std::atomic<int> deaths{0};
    CMasterHandle<Counted> a;
    EXPECT_TRUE(a.IsEmpty());
    auto* object = new Counted(&deaths);
    a.Reset(object);
    SpControlBlock* block = a.block;
    EXPECT_EQ(block->strong.load(), 1);
    EXPECT_EQ(block->weak.load(), 1);
    a.Reset(object);  // the same object: no count changes
    EXPECT_EQ(block->strong.load(), 1);

    CMasterHandle<Counted> b(a);
    CHandle<Counted> weak(a);
    EXPECT_EQ(block->strong.load(), 2);
    // An owner adds to both counts and a CHandle only to the weak one: two owners and one watcher
    // make strong 2 and weak 3.
    EXPECT_EQ(block->weak.load(), 3);
    b = a;  // same object: nothing happens
    EXPECT_EQ(block->strong.load(), 2);
    CMasterHandle<Counted> empty1, empty2;
    empty1 = empty2;
    EXPECT_TRUE(empty1.IsEmpty());

    a.Release();
    EXPECT_EQ(deaths.load(), 0);
    b.Release();
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_EQ(weak.Get(), nullptr);  // the counted handle outlives the object
    EXPECT_FALSE(weak.IsEmpty());

    // An owning handle from a counted handle whose object is gone.
    CMasterHandle<Counted> revived(weak);
    // The handle shares the block, so it is not empty, yet it has no object. IsEmpty therefore
    // cannot replace a null check on Get.
    EXPECT_FALSE(revived.IsEmpty());
    EXPECT_EQ(revived.Get(), nullptr);
    revived.Release();
    weak.Release();
    EXPECT_EQ(deaths.load(), 1);
}

TEST(Handles, ConcurrentCopiesAndReleasesDestroyTheObjectExactlyOnce) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> deaths{0};
        std::vector<CMasterHandle<Counted>> owners(8);
        owners[0].Reset(new Counted(&deaths));
        // All owners are set up before any thread starts. Afterwards each thread touches only its
        // own owner, so the threads share just the block and its counts.
        for (size_t i = 1; i < owners.size(); ++i) owners[i] = owners[0];
        CHandle<Counted> watcher(owners[0]);
        std::vector<std::thread> threads;
        // Counts the revivals that found no object, so it must stay 0.
        std::atomic<int> revivedAlive{0};
        for (size_t t = 0; t < owners.size(); ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) {
                    CMasterHandle<Counted> copy(owners[t]);
                    CHandle<Counted> counted(copy);
                    CMasterHandle<Counted> again(counted);
                    if (!again.Get()) revivedAlive.fetch_add(1);  // the object lives while owners[t] does
                }
                owners[t].Release();
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(revivedAlive.load(), 0);
        EXPECT_EQ(deaths.load(), 1);
        EXPECT_EQ(watcher.Get(), nullptr);
        // Only the watcher's own count is left; more would mean that a copy made in a thread was
        // not given back.
        EXPECT_EQ(watcher.block->weak.load(), 1);
    }
}

TEST(Handles, ReviveRacingTheLastReleaseNeverSeesADeadObject) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> deaths{0};
        CMasterHandle<Counted> owner;
        owner.Reset(new Counted(&deaths));
        CHandle<Counted> counted(owner);
        std::atomic<bool> sawLiveAfterDeath{false};
        std::thread reviver([&] {
            for (int i = 0; i < 50; ++i) {
                CMasterHandle<Counted> revived(counted);
                // A successful revival is itself an owner, so no death may be counted while
                // revived is in scope. If the release came first, Get is null instead.
                if (revived.Get() && deaths.load() != 0) sawLiveAfterDeath = true;
            }
        });
        owner.Release();
        // Joined before the count is checked, because the last owner may be a revived handle in
        // that thread.
        reviver.join();
        EXPECT_FALSE(sawLiveAfterDeath.load());
        EXPECT_EQ(deaths.load(), 1);
    }
}

TEST(ResourceNames, KeysAreUpperCaseWithBackslashesAndKeepDoubleByteCharacters) {
    struct Case {
        std::string name;
        std::string key;
    };
    const Case cases[] = {
        {"data/model/Hero.dxg", "DATA\\MODEL\\HERO.DXG"},
        {"DATA\\MODEL\\HERO.DXG", "DATA\\MODEL\\HERO.DXG"},
        {"a//b/./c", "A\\\\B\\.\\C"},  // nothing is resolved
        {" x ", " X "},
        {"\x83\x61/z", "\x83\x61\\Z"},  // trail byte 'a' stays small
        {"\x83", "\x83"},               // a lone lead byte at the end
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeResourceName(c.name), c.key) << c.name;
    // 0x61 and 0x41 are 'a' and 'A' as single bytes. Changing the case of a trail byte would give
    // two different names the same key.
    EXPECT_NE(NormalizeResourceName("\x83\x61"), NormalizeResourceName("\x83\x41"));
    EXPECT_EQ(NormalizeResourceName(std::string(300, 'q')).size(), kResourceNameMax);
}

class NameCacheTest : public EngineTest {};

// The destructor only counts and does not tell the map, so the tests call RemoveName themselves.
struct Entry {
    std::string key;
    std::atomic<int>* deaths;
    ~Entry() { deaths->fetch_add(1); }
};

TEST_F(NameCacheTest, EntriesLeaveTheMapWithTheirLastOwnerButAfterClearNothingIsRemoved) {
    std::atomic<int> deaths{0};
    dxHandleMap<Entry> map;
    int loads = 0;
    auto make = [&] {
        ++loads;
        return new Entry{"K", &deaths};
    };
    CMasterHandle<Entry> first = map.Create("K", make);
    CMasterHandle<Entry> second = map.Create("K", make);  // hit: no second load
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(loads, 1);
    // A loader that returns null leaves no entry behind: the size below is still 1, for K alone.
    EXPECT_EQ(map.Create("L", [] { return static_cast<Entry*>(nullptr); }).Get(), nullptr);  // failed load
    EXPECT_EQ(map.Size(), 1u);

    first.Release();
    second.Release();
    // The map is no owner, so the entry dies with its two handles although it was never removed
    // from the map.
    EXPECT_EQ(deaths.load(), 1);
    map.RemoveName("K");  // what the dying entry does
    EXPECT_EQ(map.Find("K").Get(), nullptr);
    EXPECT_EQ(map.Size(), 0u);

    CMasterHandle<Entry> kept = map.Create("K", make);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_NE(kept.Get(), nullptr);  // owners keep their entry
    // The name is no longer stored, and removing it must leave the kept entry alive.
    map.RemoveName("K");
    kept.Release();
    EXPECT_EQ(deaths.load(), 2);
}

TEST_F(NameCacheTest, ADyingEntryDoesNotRemoveTheNewerEntryStoredUnderItsName) {
    std::atomic<int> deaths{0};
    dxHandleMap<Entry> map;
    CMasterHandle<Entry> old = map.Create("K", [&] { return new Entry{"K", &deaths}; });
    // Holds on to the old control block, so the new entry cannot be given a block at the same
    // address.
    CHandle<Entry> oldCounted(old);
    // While the old entry dies, a new one is stored under the same key.
    old.Release();
    // The map still has K, but its object is dead, so the entry is loaded anew rather than found.
    CMasterHandle<Entry> fresh = map.Create("K", [&] { return new Entry{"K", &deaths}; });
    // RemoveName drops a name only when the entry stored under it is dead. Here it finds the live
    // one and leaves it.
    map.RemoveName("K");  // late removal by the old entry
    EXPECT_EQ(map.Find("K").Get(), fresh.Get());
}

}  // namespace resource_handle_tests

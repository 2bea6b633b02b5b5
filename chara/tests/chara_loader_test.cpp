// Character loading on the job manager's workers: reload jobs fill the
// staging set, the frame commits it, and a character that is deleted or
// created again while its model loads is never touched after its deletion.
// The same tests run in the ThreadSanitizer build (tests/tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "chara/chara_loader.h"
#include "chara/chara_reload_job.h"
#include "chara/chara_manager.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "engine3d/model_lod.h"

namespace {

// Every stub character alive, so a load can tell whether it runs on one.
std::mutex g_liveMutex;
// Guarded by g_liveMutex. The constructor inserts the address and the destructor erases it; a
// lookup compares addresses only and never reads through the pointer.
std::set<const void*> g_live;
// Raised by loads on worker threads and read by the test thread, hence atomic. SetUp resets it for
// each test.
std::atomic<int32_t> g_deadLoads{0};

// Holds a load inside the model until the test lets it go.
struct LoadGate {
    // Guards both flags. One condition variable serves the loading thread and the test thread,
    // each waiting on its own flag.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;

    // Announces the arrival before waiting. The wait checks the flag first, so a Release that came
    // earlier is not lost, and once released the gate stays open for later loads.
    void Enter() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// A character whose model is one mesh with a box, loaded through the jobs.
class StubChara : public CCharacter {
public:
    StubChara() {
        std::lock_guard lock(g_liveMutex);
        g_live.insert(this);
    }
    // Notes whether the workers were idle at destruction; a job manager that no longer exists
    // counts as idle. The member dies with the object, so the answer is also copied out through
    // destroyedFlag: 1 for idle, 2 for busy.
    ~StubChara() override {
        JobManager* jobs = JobManager::GetInstance();
        destroyedWhileIdle = jobs == nullptr || jobs->AreAllIdle();
        if (destroyedFlag != nullptr) *destroyedFlag = destroyedWhileIdle ? 1 : 2;
        std::lock_guard lock(g_liveMutex);
        g_live.erase(this);
    }
    bool LoadModel(dxModel* model) override {
        {
            // The inner block frees this lock before the gate. A load held at the gate with the
            // lock taken would stall the construction and destruction of every other stub.
            std::lock_guard lock(g_liveMutex);
            if (!g_live.contains(this)) ++g_deadLoads;
        }
        if (gate != nullptr) gate->Enter();
        // The file names the main thread gives the character, as real loads read them.
        if (GetModelFileName().empty()) return false;
        // Emptied first, so repeated loads leave one part instead of adding another each time.
        model->Clear();
        model->parts.push_back(std::make_unique<dxModelPart>(model));
        // Counts finished loads only; a load without a file name has already returned.
        loads.fetch_add(1);
        return true;
    }
    bool ApplyMotion(float) override { return true; }
    void ReloadModel(uint32_t mask) override {
        // Cleared before posting, so the flag cannot speak for an earlier load while this one is
        // queued.
        SetStagingReady(false);
        // The step captures this, so the character must outlive its job. The deletion tests below
        // check that queued jobs are cancelled and running ones waited for.
        PostCharaReloadJob(this, mask, [this] {
            // The staging set is loaded and not yet marked ready.
            if (!IsStagingReady() && GetStagingModel()->parts.size() == 1u) workerSteps.fetch_add(1);
        });
    }

    // Not owned. Null lets loads pass straight through; a test sets it before the reload is
    // posted.
    LoadGate* gate = nullptr;
    std::atomic<int32_t> loads{0};
    std::atomic<int32_t> workerSteps{0};  // the step the job runs only on a worker
    bool destroyedWhileIdle = false;
    // Points at a local of the test, which must outlive the character; it holds 0 until the
    // destructor writes 1 or 2.
    int32_t* destroyedFlag = nullptr;
};

class CharaLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembers whether the lock manager was created here, so TearDown destroys it only in
        // that case.
        lockManager_ = LockManager::Create();
        ASSERT_TRUE(JobManager::Create());
        jobs_ = JobManager::GetInstance();
        ASSERT_TRUE(jobs_->StartThreads(2));
        jobs_->SetJobsPerUpdate(8);
        g_deadLoads = 0;
    }
    void TearDown() override {
        // Characters go first, while the job manager still exists to cancel or finish their jobs;
        // then the managers go in the reverse of their creation order.
        manager_.DeleteAll();
        JobManager::Destroy();
        if (lockManager_) LockManager::Destroy();
    }

    // For an id already in the map this returns the existing object, with its id, position and
    // model name set again.
    StubChara* Create(int32_t id) {
        StubChara* chara = GetOrCreateInMap<StubChara>(manager_.Map(CCharacterManager::kPlayers), id);
        if (chara == nullptr) return nullptr;
        chara->SetObjectId(static_cast<uint32_t>(id));
        // The position follows the id, so a commit can be checked: character 5 must end up with
        // its model at x = 5.
        chara->SetPosition(static_cast<float>(id), 0.0f, 0.0f);
        // The name must not be empty, or the stub's LoadModel gives up. Id 5 gets "stub_5.txt".
        chara->SetModelName(1, "stub_" + std::to_string(id) + ".txt");
        return chara;
    }
    void CommitAll() {
        // The result is ignored: a character with nothing ready simply has nothing to swap.
        for (auto& [id, chara] : manager_.Map(CCharacterManager::kPlayers)) chara->CommitLoadedModel();
    }
    // Runs every queued job on this thread (each committing at once) and
    // waits for the workers.
    void Drain() {
        jobs_->Update(true);
        jobs_->WaitAllIdle();
    }

    bool lockManager_ = false;
    JobManager* jobs_ = nullptr;
    CCharacterManager manager_;
};

TEST_F(CharaLoader, AReloadFillsTheStagingSetThatTheFrameCommits) {
    StubChara* chara = Create(5);
    ASSERT_NE(chara, nullptr);
    chara->ReloadModel(CCharacter::kModelNameBit);
    // Posting alone loads nothing into the shown model.
    EXPECT_TRUE(chara->GetModel()->parts.empty());
    jobs_->Update(false);  // to a worker
    jobs_->WaitAllIdle();
    EXPECT_TRUE(chara->IsStagingReady());
    EXPECT_TRUE(chara->GetModel()->parts.empty()) << "nothing is shown before the commit";
    EXPECT_TRUE(chara->CommitLoadedModel());
    EXPECT_EQ(chara->GetModel()->parts.size(), 1u);
    EXPECT_EQ(chara->GetModel()->ownerId, 5);
    EXPECT_EQ(chara->GetModel()->local.position.x, 5.0f);
    EXPECT_EQ(chara->GetModel()->CollisionBoxCount(), 1u);
    EXPECT_FALSE(chara->CommitLoadedModel()) << "a second commit has nothing to swap";
    EXPECT_EQ(chara->workerSteps.load(), 1) << "the worker's step ran after the staging load";
}

TEST_F(CharaLoader, ImmediateLoadingRunsOnTheMainThreadAndCommitsAtOnce) {
    CharaImmediateLoading() = true;
    StubChara* chara = Create(6);
    chara->ReloadModel(CCharacter::kModelNameBit);
    jobs_->Update(false);
    // A global setting, put back as soon as the update has run the job, before any check.
    CharaImmediateLoading() = false;
    jobs_->WaitAllIdle();
    EXPECT_EQ(chara->GetModel()->parts.size(), 1u);
    EXPECT_EQ(chara->workerSteps.load(), 0) << "on the main thread the worker's step is left out";
}

TEST_F(CharaLoader, AQueuedReloadOfADeletedCharacterNeverRuns) {
    StubChara* chara = Create(7);
    int32_t destroyed = 0;
    chara->destroyedFlag = &destroyed;
    chara->ReloadModel(CCharacter::kModelNameBit);
    // No update has run since the reload was posted, so the job is still queued and deletion has
    // to cancel it.
    manager_.DeleteById(7, kKindAll);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(jobs_->GetQueueSize(), 0u);
    Drain();
    EXPECT_EQ(g_deadLoads.load(), 0);
}

TEST_F(CharaLoader, DeletingACharacterWhoseModelLoadsWaitsForTheLoad) {
    LoadGate gate;
    StubChara* chara = Create(8);
    chara->gate = &gate;
    int32_t destroyed = 0;
    chara->destroyedFlag = &destroyed;
    chara->ReloadModel(CCharacter::kModelNameBit);
    jobs_->Update(false);
    // Makes sure a worker is inside the load before the deletion starts; without it the job might
    // not have begun.
    gate.WaitEntered();
    // The deletion blocks this thread until the load ends, so the gate has to be opened from
    // another thread or the test would hang.
    std::thread releaser([&gate] { gate.Release(); });
    manager_.DeleteById(8, kKindAll);
    releaser.join();
    EXPECT_EQ(destroyed, 1) << "destroyed only once no worker ran its load";
    EXPECT_TRUE(manager_.Map(CCharacterManager::kPlayers).empty());
}

TEST_F(CharaLoader, CreatingAgainWaitsForARunningReloadAndCancelsAQueuedOne) {
    LoadGate gate;
    StubChara* chara = Create(9);
    chara->gate = &gate;
    chara->ReloadModel(CCharacter::kModelNameBit);
    jobs_->Update(false);
    gate.WaitEntered();
    chara->ReloadModel(CCharacter::kModelNameBit);  // queued behind the running one
    std::thread releaser([&gate] { gate.Release(); });
    // Waits like the deletion does, hence the helper thread again.
    EXPECT_EQ(Create(9), chara) << "the same object";
    releaser.join();
    EXPECT_TRUE(chara->IsStagingReady()) << "the running reload had finished";
    EXPECT_EQ(jobs_->GetQueueSize(), 0u) << "the queued reload went";
    Drain();
    // One load in total: the drain would have run the second reload had it still been queued.
    EXPECT_EQ(chara->loads.load(), 1);
}

TEST_F(CharaLoader, ABurstOfCreatesAndDeletesLeavesEveryLiveCharacterLoaded) {
    constexpr int32_t kIds = 24;
    constexpr int32_t kRounds = 40;
    for (int32_t round = 0; round < kRounds; ++round) {
        for (int32_t id = 1; id <= kIds; ++id) {
            StubChara* chara = Create(id);
            ASSERT_NE(chara, nullptr);
            chara->ReloadModel(CCharacter::kModelNameBit | CCharacter::kAllPartBits);
        }
        jobs_->Update(false);
        // Deletes every third id, shifted by the round: round 0 takes 1, 4 up to 22, round 1 takes
        // 2, 5 up to 23, round 2 takes 3, 6 up to 24. Over three rounds each id is deleted and
        // later created again, with jobs queued or running.
        for (int32_t id = 1 + round % 3; id <= kIds; id += 3) manager_.DeleteById(id, kKindAll);
        jobs_->Update(false);
        CommitAll();
        // Happens in rounds 0, 7, 14, 21, 28 and 35, with the second argument running through 1,
        // 8, 15, 22, 5 and 12.
        if (round % 7 == 0) manager_.ClearMap(CCharacterManager::kPlayers, 1 + round % kIds);
    }
    // All loads must end before the last commit, or a late one would leave its character without a
    // shown model.
    Drain();
    CommitAll();
    EXPECT_EQ(g_deadLoads.load(), 0);
    for (auto& [id, chara] : manager_.Map(CCharacterManager::kPlayers)) {
        // The cast holds because Create put only StubChara objects in this map.
        auto* stub = static_cast<StubChara*>(chara.get());
        if (stub->loads.load() == 0) continue;  // created after its last reload was cancelled
        EXPECT_EQ(stub->GetModel()->parts.size(), 1u) << id;
    }
    manager_.DeleteAll();
    EXPECT_TRUE(manager_.Map(CCharacterManager::kPlayers).empty());
}

TEST(CharaLoadManager, TheThreadStartsOnlyWhenEnabledWithARequestPending) {
    CCharaLoadManager loader;
    EXPECT_TRUE(loader.Stop());
    EXPECT_TRUE(loader.Stop()) << "twice is harmless";
    EXPECT_FALSE(loader.IsEnabled());
    // Neither enabled nor given a request, so no thread starts. The steps below add one condition
    // at a time.
    loader.Pump();
    EXPECT_EQ(loader.ThreadsStarted(), 0);
    EXPECT_TRUE(loader.Enable());
    loader.Pump();
    EXPECT_EQ(loader.ThreadsStarted(), 0) << "no request pending";
    loader.PushRequest({});
    loader.Pump();
    EXPECT_EQ(loader.ThreadsStarted(), 1);
    EXPECT_TRUE(loader.Stop()) << "waits for the thread";
    EXPECT_FALSE(loader.HasThread());
    loader.Pump();
    // The count is a running total: it stays at 1 after the thread has gone, and Stop has also
    // withdrawn the earlier Enable.
    EXPECT_EQ(loader.ThreadsStarted(), 1) << "disabled";
}

}  // namespace

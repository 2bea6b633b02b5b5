#pragma once
// Character loading: the loader thread's controller, the model reload jobs
// of the job manager and the cancelling of a character's queued jobs.
#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <thread>
#include <unordered_set>

class CCharacter;

// The controller of the character loader thread. The device layer stops it
// before the device resources go and enables it again afterwards; the
// manager's frame pumps it. The thread itself has no work: models load as
// "ReloadModel" jobs of the job manager.
class CCharaLoadManager {
public:
    static constexpr size_t kRequestSize = 1608;
    using LoadRequest = std::array<uint8_t, kRequestSize>;

    static CCharaLoadManager& Instance();

    CCharaLoadManager() = default;
    virtual ~CCharaLoadManager();
    CCharaLoadManager(const CCharaLoadManager&) = delete;
    CCharaLoadManager& operator=(const CCharaLoadManager&) = delete;

    // Disables the thread and waits for a running one to end. True.
    virtual bool Stop();
    // Allows the thread to start again. True.
    virtual bool Enable();
    // Once a frame: forgets an ended thread; starts one when the loading
    // scene has finished, a request is pending and the thread is enabled.
    void Pump();

    // A pending request on the current list (nothing in the client posts
    // one; the controller only tests that the list is not empty).
    void PushRequest(const LoadRequest& request) { requests_[current_].push_back(request); }
    bool HasThread() const { return thread_.joinable(); }
    bool IsEnabled() const { return enabled_ != 0; }
    // How many threads Pump has started (tests).
    int32_t ThreadsStarted() const { return started_; }

private:
    static void ThreadProc(CCharaLoadManager* manager);
    void Forget();

    std::array<std::list<LoadRequest>, 2> requests_;
    int32_t current_ = 0;
    std::thread thread_;
    std::atomic<bool> threadEnded_{false};
    std::atomic<int32_t> stopRequested_{0};
    int32_t enabled_ = 1;
    int32_t started_ = 0;
};

// The immediate-loading setting: reload jobs run on the main thread in the
// frame's job dispatch and no placeholder model is shown.
bool& CharaImmediateLoading();

// Posts the "ReloadModel" job of a character (type 0, the character as its
// argument): on a worker, or on the main thread with immediate loading.
// The job fills the staging set and marks it ready; on the main thread it
// commits at once. Without a job manager the staging load runs at once and
// the frame's commit swaps it in.
void PostCharaReloadJob(CCharacter* chara, uint32_t mask);

// Removes the queued jobs of type 0 whose argument is the character; with
// wait, first waits for a worker running one of them.
void CancelCharaJobs(const CCharacter* chara, bool wait);
void CancelCharaJobs(const std::unordered_set<const void*>& charas, bool wait);

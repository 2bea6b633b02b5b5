#pragma once
// The theater screen: a movie, usually a network stream, shown on a screen
// model standing in the field. Opening a stream blocks, so the movie is
// loaded on a loader thread; the main thread never waits on that thread
// without bound: a play request only tries the load guard, and a close
// aborts the load before a bounded wait. A loader that still does not
// return is left behind holding its own share of the movie, and is reaped
// on the main thread once it ends.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine3d/draw_object.h"
#include "engine3d/game_model.h"
#include "engine3d/model.h"

class CDrawMediaASF;

// What one loader thread shares with the screen.
struct TheaterLoader {
    // Held by the loader thread for its whole life; Play only tries it.
    std::mutex loadGuard;
    std::mutex stateMutex;
    std::condition_variable changed;
    bool cancelled = false;
    bool finished = false;
    std::shared_ptr<CDrawMediaASF> loadingMovie;  // the movie to load, until the main thread reaps
    std::thread thread;

    // Waits up to limit for the thread to end; joins it when it did.
    bool WaitFinished(std::chrono::milliseconds limit);
};

class CTheaterScreen final : public CDrawObject {
public:
    // Makes the movie object; the default one plays on the engine's device.
    using MovieFactory = std::function<std::shared_ptr<CDrawMediaASF>()>;

    // The delay before the loader opens the movie, and the longest wait for
    // a loader after its abort.
    static constexpr std::chrono::milliseconds kLoaderStartDelay{1000};
    static constexpr std::chrono::milliseconds kLoaderJoinLimit{3000};
    static constexpr float kMusicFadeInStep = 0.001f;

    explicit CTheaterScreen(MovieFactory factory = {});
    ~CTheaterScreen() override;

    bool Open(const std::string& url, const std::string& modelName);
    void Play();
    void Close();
    // -1 when the movie ended or was aborted (the caller then closes), else 0.
    int32_t PumpEvents();
    void UpdateScreen();
    // Linear volume 0..1, as the music volume setting.
    void SetVolume(float volume);

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    bool IsReady() const { return ready_; }
    bool PlayPending() const { return playPending_; }
    bool LoaderRunning() const { return loader_ != nullptr; }
    size_t LeftBehindLoaders() const { return leftBehind_.size(); }
    const CDrawMediaASF* Movie() const { return movie_.get(); }
    const CTexAnimModel& ScreenModel() const { return screenModel_; }
    const dxContextPasses& RenderContext() const { return renderContext_; }

private:
    void StartLoader();
    // Buffering is over: the loader has done its work; waits (bounded) for it.
    void FinishLoader();
    // Aborts the movie's load, then waits (bounded) for the loader; one
    // that does not end is kept aside so the movie is not freed under it.
    void StopLoader();
    void ReapLeftBehind();
    void TearDownMovie();
    void HandleBuffering(bool start);

    MovieFactory factory_;
    bool ready_ = false;
    CTexAnimModel screenModel_;
    std::string modelName_;
    dxContextPasses renderContext_;
    std::shared_ptr<CDrawMediaASF> movie_;
    bool playPending_ = false;
    std::shared_ptr<TheaterLoader> loader_;
    std::vector<std::shared_ptr<TheaterLoader>> leftBehind_;
};

// The field's theater screen (one for the process, made at first use).
CTheaterScreen& GetTheaterScreen();
// The main window's graph event (32769): the screen takes its movie's
// events and is closed when the movie ended or was aborted.
void OnTheaterGraphEvent(CTheaterScreen& screen);

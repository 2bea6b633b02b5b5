/*
 * Opens a movie on a loader thread and draws its picture on a screen model from the main thread.
 * Open makes the movie, starts the loader and loads the model; the loader waits out a delay, then
 * runs the blocking load while holding loadGuard. A play that finds the guard taken is remembered,
 * and runs when PumpEvents sees that buffering is over. Close cancels and aborts the loader before
 * it drops the movie. A loader that outlasts the bounded wait moves to leftBehind_ with its share
 * of the movie, to be reaped later.
 */
#include "media/theater_screen.h"

#include <cstdarg>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "services/log/log_lines.h"
#include "chara/chara_load_parser.h"
#include "core/fs/client_log.h"
#include "core/memory/wide_format.h"
#include "core/text/text_table.h"
#include "media/draw_media.h"
#include "media/sound_buffer.h"
#include "media/sound_manager.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/media/movie_source.h"

namespace pm = platform::media;
namespace gfx = platform::gfx;

namespace {

// Position, normal, diffuse colour and one texture coordinate set.
constexpr uint32_t kScreenFvf = 0x152;

// One line of at most 255 characters to the client log.
void TheaterLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TheaterLog(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // A longer line is cut to fit. The result goes on as an argument of "%s", so a percent sign in
    // a URL is not read as a conversion.
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    WriteClientLogF(1, 0, "%s", line);
}

// The text of the key, its conversions filled with the arguments, to the
// system log.
void SystemLog(const char* key, std::initializer_list<TextArgument> args = {}) {
    const std::u16string text = FillTextArguments(LookupTextF("%s", key), args);
    AddLogMessage(0, text.c_str());
}

// The guard spans both the delay and the load, so Play cannot reach the movie in either. The
// thread has its own copy of the loader pointer, which keeps the mutexes alive even if the screen
// lets go of its share.
void RunLoader(const std::shared_ptr<TheaterLoader>& loader, std::chrono::milliseconds delay) {
    {
        std::lock_guard guard(loader->loadGuard);
        std::shared_ptr<CDrawMediaASF> movie;
        {
            std::unique_lock lock(loader->stateMutex);
            // wait_for returns the predicate: false means that the delay ran out without a cancel,
            // and the movie is taken for loading. A cancel wakes the wait at once and leaves movie
            // null.
            if (!loader->changed.wait_for(lock, delay, [&] { return loader->cancelled; })) movie = loader->loadingMovie;
        }
        // The main thread keeps its share in loadingMovie until it reaps this
        // loader, so the movie is never freed on this thread.
        if (movie) movie->Load();
    }
    // Set only after loadGuard is released, so whoever sees finished knows that the load has
    // returned and the guard is free.
    std::lock_guard lock(loader->stateMutex);
    loader->finished = true;
    loader->changed.notify_all();
}

std::shared_ptr<CDrawMediaASF> DefaultMovie() { return std::make_shared<CDrawMediaASF>(); }

}  // namespace

bool TheaterLoader::WaitFinished(std::chrono::milliseconds limit) {
    {
        std::unique_lock lock(stateMutex);
        // With a limit of 0 this is a plain poll. After a true result the thread is joined, so the
        // caller may drop the loader and its share of the movie.
        if (!changed.wait_for(lock, limit, [&] { return finished; })) return false;
    }
    if (thread.joinable()) thread.join();
    return true;
}

CTheaterScreen::CTheaterScreen(MovieFactory factory) : factory_(factory ? std::move(factory) : DefaultMovie) {
    SetOwned(false);  // a member of the field map
}

CTheaterScreen::~CTheaterScreen() {
    // Close comes before the loop because it can itself add a loader to leftBehind_.
    Close();
    for (std::shared_ptr<TheaterLoader>& loader : leftBehind_) {
        if (loader->WaitFinished(kLoaderJoinLimit)) continue;
        // Still inside the movie's load at exit: the loader and its movie are
        // left to the process's end rather than freed under the thread.
        TheaterLog("Th: loader left running\n");
        // Destroying a std::thread that is still joinable ends the process, so it is detached
        // first.
        loader->thread.detach();
        new std::shared_ptr<TheaterLoader>(std::move(loader));  // deliberately kept
    }
}

bool CTheaterScreen::Open(const std::string& url, const std::string& modelName) {
    Close();
    ReapLeftBehind();
    if (url.empty()) return false;
    movie_ = factory_();
    if (!movie_) return false;
    TheaterLog("Th: src[%s]\n", url.c_str());
    if (!movie_->SetSource(url)) {
        // The result code is read from the movie, so the message has to come before the reset.
        SystemLog("GAME_SMSG_THEATER_LOAD_ERR", {TextArgument::Number(static_cast<int32_t>(movie_->lastResult))});
        movie_.reset();
        return false;
    }
    playPending_ = false;
    SystemLog("GAME_SMSG_THEATER_BFR_BEGIN");
    StartLoader();
    // The loader is already running here; Close cancels it, usually still within its start delay.
    if (!CCharaLoadParser::Client().LoadModel(&screenModel_, modelName, 0, 0, 0, 0)) {
        Close();
        return false;
    }
    // Stored only once the model has loaded: a non-empty name tells RestoreDeviceObjects to load
    // it again.
    modelName_ = modelName;
    dxContextCacheObj::SetDefault(renderContext_);
    renderContext_[0].enabled = true;
    renderContext_[0].SetFvf(kScreenFvf);
    renderContext_[0].vertexShaderEnabled = false;
    ready_ = true;
    return true;
}

// Needs loader_ to be empty, as Open gets by closing first and RestoreDeviceObjects by checking.
// The movie is set before the thread starts, so the thread finds it there.
void CTheaterScreen::StartLoader() {
    loader_ = std::make_shared<TheaterLoader>();
    loader_->loadingMovie = movie_;
    loader_->thread = std::thread(RunLoader, loader_, kLoaderStartDelay);
}

void CTheaterScreen::Play() {
    std::unique_lock<std::mutex> guard;
    if (loader_) {
        // Only tried, since waiting could block the main thread for the whole load. Once the load
        // has returned the guard is free, and Play goes ahead even if the loader has not been
        // joined yet.
        guard = std::unique_lock(loader_->loadGuard, std::try_to_lock);
        if (!guard.owns_lock()) {
            playPending_ = true;
            return;
        }
    }
    if (!movie_ || !ready_) return;
    // The music volume is read anew at each play, so a change made while the movie was loading
    // takes effect.
    movie_->SetVolume(VolumeToAttenuation(CMgr_3DSound::GetInstance().GetBgmVolume()));
    movie_->Play();
}

void CTheaterScreen::SetVolume(float volume) {
    if (movie_) movie_->SetVolume(VolumeToAttenuation(volume));
}

// The loader may be in its delay or inside the load. The cancel flag ends the first and Abort is
// meant for the second, so both are given before the wait.
void CTheaterScreen::StopLoader() {
    if (!loader_) return;
    {
        std::lock_guard lock(loader_->stateMutex);
        loader_->cancelled = true;
        loader_->changed.notify_all();
    }
    if (movie_) movie_->Abort();
    if (!loader_->WaitFinished(kLoaderJoinLimit)) {
        TheaterLog("Th: loader still busy, left behind\n");
        // The move keeps the loader, and through loadingMovie the movie, alive after the screen
        // drops its own share.
        leftBehind_.push_back(std::move(loader_));
    }
    loader_.reset();
}

// Unlike StopLoader this neither cancels nor aborts, as the movie is about to be played.
void CTheaterScreen::FinishLoader() {
    if (!loader_) return;
    if (!loader_->WaitFinished(kLoaderJoinLimit)) {
        TheaterLog("Th: loader still busy, left behind\n");
        leftBehind_.push_back(std::move(loader_));
    }
    loader_.reset();
}

void CTheaterScreen::ReapLeftBehind() {
    // A limit of 0 removes the loaders that have ended and leaves the others for a later call.
    std::erase_if(leftBehind_, [](const std::shared_ptr<TheaterLoader>& loader) {
        return loader->WaitFinished(std::chrono::milliseconds(0));
    });
}

void CTheaterScreen::TearDownMovie() {
    if (!movie_) return;
    TheaterLog("Th: media delete...\n");
    // The loader is dealt with while movie_ is still set, because StopLoader needs it for Abort.
    StopLoader();
    movie_->Stop();
    movie_.reset();
    TheaterLog("Th: media delete ok\n");
}

// Also works with nothing open: there is no movie to tear down and the rest is merely reset.
// Clearing modelName_ keeps a later device restore from bringing the model back.
void CTheaterScreen::Close() {
    TearDownMovie();
    ReapLeftBehind();
    screenModel_.Clear();
    screenModel_.texture.reset();
    modelName_.clear();
    ready_ = false;
    playPending_ = false;
}

void CTheaterScreen::HandleBuffering(bool start) {
    TheaterLog("Th: buffering %s\n", start ? "start" : "ready");
    if (start) {
        SystemLog("GAME_SMSG_THEATER_BFR_BUSY");
        return;
    }
    SystemLog("GAME_SMSG_THEATER_BFR_READY");
    // Joining first empties loader_, so the Play below does not find the guard held and put itself
    // off again.
    FinishLoader();
    if (playPending_) {
        playPending_ = false;
        TheaterLog("Th: delayed play\n");
        Play();
    }
}

// Takes events without waiting until none is left. Once an end has set the result to -1, later
// events in the same call do not set it back to 0. The movie is stopped but not dropped here; that
// is the caller's part.
int32_t CTheaterScreen::PumpEvents() {
    if (!movie_) return 0;
    int32_t result = 0;
    int32_t code = 0;
    intptr_t param1 = 0;
    intptr_t param2 = 0;
    // The movie can go within the loop (a delayed play never drops it, but
    // the check keeps the loop safe).
    while (movie_ && movie_->GetEvent(&code, &param1, &param2, 0) == 0) {
        movie_->FreeEventParams(code, param1, param2);
        switch (code) {
            case pm::EC_COMPLETE:
                SystemLog("GAME_SMSG_THEATER_COMPLETE");
                playPending_ = false;
                movie_->Stop();
                // Only a completed movie fades the music back in here; the abort events do not.
                if (CCtrl_SndBGM* music = CMgr_3DSound::GetInstance().GetBGMControl())
                    music->StartFade(1, kMusicFadeInStep);
                result = -1;
                break;
            case pm::EC_USERABORT:
            case pm::EC_ERRORABORT:
                SystemLog(code == pm::EC_USERABORT ? "GAME_SMSG_THEATER_UABORT" : "GAME_SMSG_THEATER_EABORT");
                movie_->Stop();
                result = -1;
                break;
            case pm::EC_PAUSED:
                TheaterLog("Th: paused %d\n", static_cast<int>(param1));
                break;
            case pm::EC_OPENING_FILE:
                TheaterLog("Th: open %s\n", param1 ? "start" : "end");
                break;
            case pm::EC_BUFFERING_DATA:
                HandleBuffering(param1 != 0);
                break;
            case pm::EC_STARVATION:
                TheaterLog("Th: STARVATION!\n");
                break;
            default:
                break;
        }
    }
    return result;
}

void CTheaterScreen::UpdateScreen() {
    if (!movie_ || !ready_ || !movie_->IsActive()) return;
    // Held until Draw has returned, so code that takes the same lock cannot change the texture or
    // its transform in between.
    vanta::vntScopedLock hold(movie_->lock);
    screenModel_.texture = movie_->texture;
    float matrix[16];
    dxContextPass& pass = renderContext_[0];
    // The matrix scales the texture coordinates to the part the picture fills, for example 0.625
    // across. Without one the stage's transform is switched off, so a matrix from an earlier frame
    // has no effect.
    if (movie_->GetTextureTransform(matrix)) {
        pass.SetStageState(0, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, gfx::D3DTTFF_COUNT2);
        std::copy_n(matrix, 16, &pass.stageMatrices[0].m[0][0]);
    } else {
        pass.SetStageState(0, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, gfx::D3DTTFF_DISABLE);
    }
    screenModel_.Draw(0.0f, &renderContext_);
}

bool CTheaterScreen::RestoreDeviceObjects() {
    // A device loss released the movie's source, aborting a load in progress;
    // the rebuilt source is loaded again on a new loader.
    if (loader_ && loader_->WaitFinished(std::chrono::milliseconds(0))) loader_.reset();
    // A loader that is still busy stays in loader_, and then no second one is started on the same
    // movie.
    if (movie_ && !loader_ && movie_->loadStatus == CDrawMediaASF::GraphBuilt) StartLoader();
    if (modelName_.empty()) return true;  // nothing shown
    return CCharaLoadParser::Client().LoadModel(&screenModel_, modelName_, 0, 0, 0, 0);
}

// Releases what depends on the device but, unlike Close, keeps modelName_, ready_ and the movie,
// so that the restore can carry on.
bool CTheaterScreen::InvalidateDeviceObjects() {
    screenModel_.Clear();
    screenModel_.texture.reset();
    return true;
}

bool CTheaterScreen::DeleteDeviceObjects() { return InvalidateDeviceObjects(); }

CTheaterScreen& GetTheaterScreen() {
    // Never destroyed: the process's end must not wait on a movie loader.
    static CTheaterScreen* const screen = new CTheaterScreen();
    return *screen;
}

void OnTheaterGraphEvent(CTheaterScreen& screen) {
    // Closing waits until the pump has returned, so the movie is not dropped in the middle of its
    // event loop.
    if (screen.PumpEvents() == -1) screen.Close();
}

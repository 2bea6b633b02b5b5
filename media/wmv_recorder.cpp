#include "media/wmv_recorder.h"

#include <string>

namespace {
bool g_audioPlayer = false;
std::string g_soundEffectPack;
}  // namespace

// Recording is started by the capture command, which comes with the media
// services; until then no recorder exists.
void CWMVRecorder::CaptureFrame() {}
CWMVRecorder* GetWMVRecorder() { return nullptr; }

bool CreateAudioPlayer() {
    g_audioPlayer = true;
    return true;
}
void ReleaseAudioPlayer() { g_audioPlayer = false; }
bool HasAudioPlayer() { return g_audioPlayer; }

void SetSoundEffectPackPath(const char* path) { g_soundEffectPack = path ? path : ""; }
const char* GetSoundEffectPackPath() { return g_soundEffectPack.c_str(); }

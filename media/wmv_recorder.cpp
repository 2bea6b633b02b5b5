#include "media/wmv_recorder.h"

#include <string>

namespace {
std::string g_soundEffectPack;
}  // namespace

// Recording is started by the capture command, which comes with the media
// services; until then no recorder exists.
void CWMVRecorder::CaptureFrame() {}
CWMVRecorder* GetWMVRecorder() { return nullptr; }

void SetSoundEffectPackPath(const char* path) { g_soundEffectPack = path ? path : ""; }
const char* GetSoundEffectPackPath() { return g_soundEffectPack.c_str(); }

#include "field/scene_script_file.h"

#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "field/scene_script.h"
#include "session/game_session.h"

namespace {
constexpr ArchiveId kSceneScriptArchive = 109;
}  // namespace

bool LoadSceneScriptFile(const std::string& fileName) {
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kSceneScriptArchive, fileName.c_str(), &size)) return false;
    CHscRootObject* root = HscScriptList::Instance().CreateRoot(nullptr);
    if (root == nullptr) return false;
    // A copy ended by a zero: the read buffer may hold no byte after the file.
    const std::string text(reinterpret_cast<const char*>(GetReadBuffer()), size);
    std::string error;
    if (ParseSceneScript(*root, text.c_str(), &error) != kHscParsed) {
        WriteClientLogF(1, 0, "scene script %s refused: %s\n", fileName.c_str(), error.c_str());
        return false;
    }
    // The script runs on the game clock: its models load and its loop
    // stands where the server's time puts it.
    root->SetTime(GetGameServerTime());
    return true;
}

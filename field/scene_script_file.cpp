#include "field/scene_script_file.h"

#include <cstring>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "field/scene_script.h"

namespace {
constexpr ArchiveId kSceneScriptArchive = 109;
}  // namespace

bool LoadSceneScriptFile(const std::string& fileName) {
    std::vector<char> text;
    {
        LockKeeper_Load load;
        uint32_t size = 0;
        if (!ReadArchiveFileToBuffer(kSceneScriptArchive, fileName.c_str(), &size)) return false;
        text.resize(size + 1u, '\0');
        std::memcpy(text.data(), GetReadBuffer(), size);
    }
    CHscRootObject* root = HscScriptList::Instance().CreateRoot(fileName.c_str());
    if (root == nullptr) return false;
    std::string error;
    if (ParseSceneScript(*root, text.data(), &error) == kHscParsed) return true;
    WriteClientLog(u"scene script not loaded\n", 1, 0);
    return false;
}

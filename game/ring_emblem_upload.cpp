/*
 * Reads an emblem file from the emblem folder under the base directory and passes its bytes to a
 * replaceable sender, by default the game session's. Uploading and removing share that sender: a
 * removal is an empty byte string, and a sender result of 0 counts as success for both.
 */
#include <string>

#include "services/log/log_lines.h"
#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"
#include "session/game_send.h"

namespace {

int32_t SendThroughSession(const std::string& bytes) {
    return SendRingEmblemUpload(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

std::function<int32_t(const std::string&)>& Sender() {
    static std::function<int32_t(const std::string&)> send = SendThroughSession;
    return send;
}

// A plain file name: no folder part, not "." or "..".
bool PlainFileName(const std::u16string& name) {
    return !name.empty() && name.find_first_of(u"/\\:") == std::u16string::npos && name != u"." && name != u"..";
}

}  // namespace

void SetRingEmblemUploadSender(std::function<int32_t(const std::string&)> send) {
    // An empty function puts the session sender back, so the slot always holds something callable.
    Sender() = send ? std::move(send) : SendThroughSession;
}

bool UploadRingEmblem(const std::u16string& fileName) {
    if (!PlainFileName(fileName) || !Sender()) return false;
    const std::string path = GetBaseDirectory() + "/data/sprite/emblem/" + platform::Utf16ToUtf8(fileName).text;
    std::string bytes;
    if (platform::PathExists(path)) {
        const std::optional<uint64_t> size = platform::FileSize(path);
        // A size that can't be read is reported with the same message as one over the limit.
        if (!size || *size > kRingEmblemBytesMax) {
            AddLogMessage(-1, LookupTextF("%s", "GAME_RING_EMBLEM_SZ_OVER").c_str());
            return false;
        }
        // The size is tested again because the file can grow between the size query and the read.
        if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok || bytes.size() > kRingEmblemBytesMax) {
            return false;
        }
    }
    return Sender()(bytes) == 0;
}

bool RemoveRingEmblem() { return Sender() && Sender()(std::string()) == 0; }

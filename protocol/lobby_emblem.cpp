/*
 * Keeps ring emblems as files with one version per ring and has the character manager load them
 * for the plates. A received image passes through StoreRingEmblem, which checks it, writes the new
 * file, removes the older versions and then triggers the load. DropRingEmblem goes the other way
 * and clears both the cached emblem and the files. The ring manager gets its request function only
 * while the lobby has a context.
 */
#include "protocol/lobby_emblem.h"

#include <cstdio>
#include <optional>
#include <string>

#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "game/member_manager.h"
#include "platform/os/file_system.h"
#include "session/lobby_session.h"

namespace {

constexpr uint32_t kEmblemResultImage = 0;
constexpr uint32_t kEmblemResultSettled = 1;

// Creates the base directory's emblem folders one level at a time.
bool CreateEmblemFolders(const std::string& base) {
    std::string path = base;
    std::string_view rest = kEmblemFolder;
    while (!rest.empty()) {
        // The search starts at 1 to step over the leading separator. A folder text of "\a\b\"
        // creates base\a, then base\a\b, and stops when only the last "\" is left.
        const size_t sep = rest.find('\\', 1);
        path.append(rest.substr(0, sep));
        if (!platform::CreateDirectory(path)) return false;
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep);
        if (rest == "\\") break;
    }
    return true;
}

// A file of the ring's, of another version than `keep` when one is given.
bool IsVersionFileOf(std::string_view name, int32_t ring_id, std::optional<int32_t> keep) {
    // A name that yields no version for this ring is never matched, so foreign files in the folder
    // survive the removal.
    const std::optional<int32_t> version = EmblemFileVersion(name, ring_id);
    return version && (!keep || *version != *keep);
}

// The ring's emblem of that version for the plates, when the manager exists.
void LoadForPlates(uint32_t ring_id, uint32_t version) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get())
        manager->LoadRingEmblem(static_cast<int32_t>(ring_id), static_cast<int32_t>(version));
}

// The folder has to end in a separator, since the file name is appended directly. Without a
// version to keep, every file of the ring goes; a folder that can't be listed is left as it is.
void RemoveVersions(const std::string& folder, int32_t ring_id, std::optional<int32_t> keep) {
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return;
    for (const platform::DirectoryEntry& e : *entries) {
        if (!e.isDirectory && IsVersionFileOf(e.name, ring_id, keep)) platform::RemovePath(folder + e.name);
    }
}

}  // namespace


int32_t SendLobbyRingEmblemUploaded(uint32_t ring_id) { return SendLobbyMsg<LobbyRingEmblemUploadedMsg>(ring_id); }

int32_t SendLobbyRingEmblemRequest(uint32_t ring_id, uint32_t version) {
    return SendLobbyMsg<LobbyRingEmblemRequestMsg>(ring_id, version);
}

void InstallLobbyEmblemSender() {
    // The sender is set to null when the context goes, so the ring manager holds no request
    // function without a lobby to send through.
    SetLobbyContextListener(
        [](bool created) { CRingMng::SetEmblemRequestSender(created ? SendLobbyRingEmblemRequest : nullptr); });
}

EmblemOutcome StoreRingEmblem(uint32_t result, uint32_t ring_id, uint8_t flag, std::string_view image,
                              uint32_t version) {
    // An id above 2147483647 turns negative here and is refused below together with 0.
    const auto ring = static_cast<int32_t>(ring_id);
    if (result == kEmblemResultSettled) {
        // A settled result is handled before the checks of id and image, as it writes and removes
        // nothing.
        LoadForPlates(ring_id, version);
        return EmblemOutcome::Settled;
    }
    if (result != kEmblemResultImage || flag != 0) return EmblemOutcome::Ignored;
    // The id names a file and picks the files to remove: only a real ring's.
    if (ring <= 0 || !HasPngSignature(image)) return EmblemOutcome::Refused;

    const std::string base = GetBaseDirectory();
    const auto v = static_cast<int32_t>(version);
    bool stored = false;
    if (!base.empty() && CreateEmblemFolders(base)) {
        stored = platform::WriteFileAtomically(RingEmblemFilePath(ring, v), image);
        // Older versions go only after the new file is written, so a failed write leaves the ring
        // its previous file.
        if (stored) RemoveVersions(RingEmblemFolderPath(), ring, v);
    }
    // The load is requested after a failed write too; the return value alone tells the two cases
    // apart.
    LoadForPlates(ring_id, version);
    return stored ? EmblemOutcome::Stored : EmblemOutcome::WriteFailed;
}

int32_t OnRingEmblemImage(const RecordView<LobbyRingEmblemImageMsg>& msg) {
    const wire::ByteSpan image = msg.Get<EmblemImage>();
    // The view points into the received record without copying, which is enough because the image
    // is used up within this call.
    StoreRingEmblem(msg.Get<field::Result>(), msg.Get<RingId>(), msg.Get<EmblemFlag>(),
                    std::string_view(reinterpret_cast<const char*>(image.data), static_cast<size_t>(image.count)),
                    msg.Get<EmblemVersion>());
    return 0;
}

bool DropRingEmblem(uint32_t ring_id) {
    const auto ring = static_cast<int32_t>(ring_id);
    if (ring <= 0) return false;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->RemoveRingEmblem(ring);
    const std::string folder = RingEmblemFolderPath();
    if (!folder.empty()) RemoveVersions(folder, ring, std::nullopt);
    // True means that the id was valid, not that a cached emblem or a file was found.
    return true;
}

#include "protocol/lobby_emblem.h"

#include <cstdio>
#include <optional>
#include <string>

#include "chara/chara_manager.h"
#include "chara/ring_emblem_cache.h"
#include "core/fs/base_directory.h"
#include "platform/os/file_system.h"
#include "session/lobby_session.h"

namespace {

constexpr uint32_t kEmblemResultImage = 0;
constexpr uint32_t kEmblemResultSettled = 1;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string EmblemFolderPath() {
    const std::string base = GetBaseDirectory();
    return base.empty() ? std::string() : base + kEmblemFolder;
}

// Creates the base directory's emblem folders one level at a time.
bool CreateEmblemFolders(const std::string& base) {
    std::string path = base;
    std::string_view rest = kEmblemFolder;
    while (!rest.empty()) {
        const size_t sep = rest.find('\\', 1);
        path.append(rest.substr(0, sep));
        if (!platform::CreateDirectory(path)) return false;
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep);
        if (rest == "\\") break;
    }
    return true;
}

// "<ring>_<digits or -digits>.png" of this ring, of another version than
// `keep` when one is given.
bool IsVersionFileOf(std::string_view name, int32_t ring_id, std::optional<int32_t> keep) {
    const std::string prefix = std::to_string(ring_id) + "_";
    if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 5) return false;
    if (name.substr(name.size() - 4) != ".png") return false;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (keep && middle == std::to_string(*keep)) return false;
    if (!middle.empty() && middle.front() == '-') middle.remove_prefix(1);
    if (middle.empty()) return false;
    for (char c : middle) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void RemoveVersions(const std::string& folder, int32_t ring_id, std::optional<int32_t> keep) {
    const auto entries = platform::ListDirectory(folder);
    if (!entries) return;
    for (const platform::DirectoryEntry& e : *entries) {
        if (!e.isDirectory && IsVersionFileOf(e.name, ring_id, keep)) platform::RemovePath(folder + e.name);
    }
}

}  // namespace

std::string RingEmblemFilePath(int32_t ring_id, int32_t version) {
    const std::string folder = EmblemFolderPath();
    if (folder.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d.png", ring_id, version);
    return folder + name;
}

bool HasPngSignature(std::string_view bytes) {
    return bytes.size() >= sizeof kPngSignature &&
           bytes.substr(0, sizeof kPngSignature) ==
               std::string_view(reinterpret_cast<const char*>(kPngSignature), sizeof kPngSignature);
}

int32_t SendLobbyRingEmblemUploaded(uint32_t ring_id) { return SendLobbyMsg<LobbyRingEmblemUploadedMsg>(ring_id); }

int32_t SendLobbyRingEmblemRequest(uint32_t ring_id, uint32_t version) {
    return SendLobbyMsg<LobbyRingEmblemRequestMsg>(ring_id, version);
}

EmblemOutcome StoreRingEmblem(uint32_t result, uint32_t ring_id, uint8_t flag, std::string_view image,
                              uint32_t version) {
    const auto ring = static_cast<int32_t>(ring_id);
    if (result == kEmblemResultSettled) {
        CCharaMngForCli::SetRingEmblem(ring_id, version);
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
        if (stored) RemoveVersions(EmblemFolderPath(), ring, v);
    }
    CCharaMngForCli::SetRingEmblem(ring_id, version);
    return stored ? EmblemOutcome::Stored : EmblemOutcome::WriteFailed;
}

int32_t OnRingEmblemImage(const RecordView<LobbyRingEmblemImageMsg>& msg) {
    const wire::ByteSpan image = msg.Get<EmblemImage>();
    StoreRingEmblem(msg.Get<field::Result>(), msg.Get<RingId>(), msg.Get<EmblemFlag>(),
                    std::string_view(reinterpret_cast<const char*>(image.data), static_cast<size_t>(image.count)),
                    msg.Get<EmblemVersion>());
    return 0;
}

bool DropRingEmblem(uint32_t ring_id) {
    const auto ring = static_cast<int32_t>(ring_id);
    if (ring <= 0) return false;
    ReleaseRingEmblem(ring_id);
    const std::string folder = EmblemFolderPath();
    if (!folder.empty()) RemoveVersions(folder, ring, std::nullopt);
    return true;
}

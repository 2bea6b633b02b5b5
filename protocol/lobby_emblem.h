#pragma once
// Ring emblems over the lobby connection: the upload notice, the request of
// one ring's emblem and the image the server answers with, kept as a PNG
// file per ring under the base directory.
#include <cstdint>
#include <string>
#include <string_view>

#include "chara/ring_emblem_cache.h"
#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"


// 260 after the game server took the own ring's emblem; 265 asks for one
// ring's emblem. The lobby sender's result.
int32_t SendLobbyRingEmblemUploaded(uint32_t ring_id);
int32_t SendLobbyRingEmblemRequest(uint32_t ring_id, uint32_t version);
// The ring manager asks for emblems over the lobby while the lobby has a
// context (a lobby context listener); installed at start-up.
void InstallLobbyEmblemSender();

// What became of a received emblem image.
enum class EmblemOutcome {
    Settled,      // result 1: the version on disk is confirmed
    Stored,       // the file was written
    WriteFailed,  // the file could not be written
    Refused,      // ring id not above 0 or bytes that are not a PNG: nothing touched
    Ignored,      // another result, or a flag other than 0
};
// 266 (result, ring id, flag, image, version): result 1 confirms the
// ring's file of that version; result 0 with flag 0 stores a checked image
// as the ring's file (written under a temporary name and renamed), then
// removes the ring's files of other versions. Either way the character
// manager then loads the ring's emblem of that version for the plates.
EmblemOutcome StoreRingEmblem(uint32_t result, uint32_t ring_id, uint8_t flag, std::string_view image,
                              uint32_t version);
// The game server's notice that a ring's emblem changed: the cached emblem
// is removed and the ring's stored files (names the client built, under
// the emblem folder) removed, so that the emblem is asked for again. Only a
// real ring's (id above 0); false for any other.
bool DropRingEmblem(uint32_t ring_id);
int32_t OnRingEmblemImage(const RecordView<LobbyRingEmblemImageMsg>& msg);

#pragma once
// Ring emblems over the lobby connection: the upload notice, the request of
// one ring's emblem and the image the server answers with, kept as a PNG
// file per ring under the base directory.
#include <cstdint>
#include <string>
#include <string_view>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

// The folder of the emblem files under the base directory.
constexpr char kEmblemFolder[] = "\\data\\sprite\\emblem\\save\\";

// "<base><folder><ring>_<version>.png".
std::string RingEmblemFilePath(int32_t ring_id, int32_t version);
// True when the bytes start with the PNG signature.
bool HasPngSignature(std::string_view bytes);

// 260 after the game server took the own ring's emblem; 265 asks for one
// ring's emblem. The lobby sender's result.
int32_t SendLobbyRingEmblemUploaded(uint32_t ring_id);
int32_t SendLobbyRingEmblemRequest(uint32_t ring_id, uint32_t version);

// What became of a received emblem image.
enum class EmblemOutcome {
    Settled,      // result 1: settled at the version without a file
    Stored,       // the file was written and the emblem settled
    WriteFailed,  // the file could not be written; settled all the same
    Refused,      // ring id not above 0 or bytes that are not a PNG: nothing touched
    Ignored,      // another result, or a flag other than 0
};
// 266 (result, ring id, flag, image, version): result 1 settles the ring's
// emblem; result 0 with flag 0 stores a checked image as the ring's file
// (written under a temporary name and renamed), then removes the ring's
// files of other versions and settles the emblem.
EmblemOutcome StoreRingEmblem(uint32_t result, uint32_t ring_id, uint8_t flag, std::string_view image,
                              uint32_t version);
// The game server's notice that a ring's emblem changed: the settled emblem
// is released and the ring's stored files (names the client built, under
// the emblem folder) removed, so that the emblem is asked for again. Only a
// real ring's (id above 0); false for any other.
bool DropRingEmblem(uint32_t ring_id);
int32_t OnRingEmblemImage(const RecordView<LobbyRingEmblemImageMsg>& msg);

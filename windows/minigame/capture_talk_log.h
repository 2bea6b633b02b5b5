#pragma once
// The talks heard during an another-world capture, kept in a local file per
// character and capture ("data/talklog/<MD5 of the name>/<MD5 of
// "capture<id>talklog">.dat") and replayed later in the talk window. The file
// is UTF-16LE text after its byte-order mark: decimal tokens each closed by
// U+000C, the talk ids mixed with a random seed, a fixed key and filler
// numbers, with a check token so that a file edited by hand is ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The talk ids heard since the last save, in arrival order (the talk window
// appends each live talk).
std::vector<int32_t>& HeardTalkList();
void ClearHeardTalkList();
// After a map change: leaving the another world (map kind 11) for a map of
// another kind forgets the heard talks.
void ForgetHeardTalksOnMapChange(int32_t mapKind);

// The file's bytes for these ids.
std::string EncodeCaptureTalkLog(const std::vector<int32_t>& ids);
// The ids of a file's bytes; nothing when the file holds no first token, a
// token that is no number, or a check token that does not match.
std::optional<std::vector<int32_t>> DecodeCaptureTalkLog(std::string_view bytes);

// The file of the own character and a capture (empty without an own
// character).
std::string CaptureTalkLogPath(int32_t captureId);
// Writes the heard list to the capture's file and empties it; false (the list
// kept) when the list is empty, there is no own character or the folders or
// the file cannot be made.
bool SaveCaptureTalkLog(int32_t captureId);
// The capture has a file that is not empty.
bool HasCaptureTalkLog(int32_t captureId);
// Shows the capture's stored talks in the talk window, in replay mode; a
// readable file without ids writes "GAME_ANOTHERTALK_LOG_NOT_FOUND".
void ReplayCaptureTalkLog(int32_t captureId);

#pragma once
// The player's notes on a monster: one UTF-16LE file with a byte-order mark
// per monster, "monstertext/MonsterId_<id>.txt" under the base directory.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kMonsterNoteChars = 512;
inline constexpr size_t kMonsterNoteWriteChars = 2047;

// The note file's path; empty for a monster id of 0 or less. With make, the
// folder is created when missing (empty when it cannot be).
std::string MakeMonsterNotePath(int32_t monsterId, bool make);
// A note file's bytes as text: UTF-16LE after the FF FE mark (an odd last
// byte is dropped); a file without the mark is read whole.
std::u16string ParseMonsterNote(std::string_view bytes);
// The bytes a note is saved as: FF FE, then at most 2047 characters.
std::string MonsterNoteBytes(const std::u16string& text);

// The note of a monster; empty when there is none. Reading never creates
// or changes a file.
std::u16string LoadMonsterNote(int32_t monsterId);
// Saves a note; false (with the chat-log line that says why) when the folder
// or the file cannot be made.
bool SaveMonsterNote(int32_t monsterId, const std::u16string& text);

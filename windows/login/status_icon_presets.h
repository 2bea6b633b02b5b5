#pragma once
// The status-icon preset files: up to 20 named sets of state priorities,
// "STATUSICON00.dat" to "STATUSICON19.dat" in one folder. A file is UTF-16LE
// text: the byte-order mark, the preset's name on the first line, then one
// line "word,bit,priority" per table entry, each line ending in "\n".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows/login/status_icon_table.h"

constexpr int32_t kStatusIconPresetSlots = 20;
constexpr size_t kStatusIconPresetNameMax = 32;
// Far above a file of the full table with a long name; anything larger is
// not a preset file.
constexpr size_t kStatusIconPresetFileMax = 64 * 1024;

// "STATUSICON%02d.dat" for the slot.
std::string StatusIconPresetFileName(int32_t slot);
// The file bytes for the name (cut at 32 characters, at a line break) and the
// table in its order.
std::string EncodeStatusIconPreset(std::u16string_view name, const std::vector<StatusIconEntry>& table);
// The preset's name; nothing when the bytes are not a preset file.
bool DecodeStatusIconPresetName(std::string_view bytes, std::u16string& name);
// Sets every entry to its default priority, then to the priority of its line
// (clamped to 0..100); lines of states the table lacks are ignored. False,
// with the table untouched, when the bytes are not a preset file: empty,
// larger than the bound, an odd length, no byte-order mark, or a name line
// longer than a name can be.
bool DecodeStatusIconPreset(std::string_view bytes, std::vector<StatusIconEntry>& table);

// The preset folder and the names of its 20 slots.
class StatusIconPresetStore {
public:
    explicit StatusIconPresetStore(std::string folder) : folder_(std::move(folder)) {}

    const std::string& Folder() const { return folder_; }
    std::string SlotPath(int32_t slot) const;
    // Reads the name of every slot; a missing or damaged file gives "".
    void LoadNames();
    const std::u16string& Name(int32_t slot) const { return names_[static_cast<size_t>(slot)]; }
    // The slot holding the name, -1 when none does.
    int32_t FindSlot(std::u16string_view name) const;
    // The slot holding the name, else the first free one, -1 when all are used.
    int32_t SlotForSave(std::u16string_view name) const;
    // The next slot above (or below) from with a name, -1 when none.
    int32_t NextNamedSlot(int32_t from) const;
    int32_t PrevNamedSlot(int32_t from) const;

    // Writes the slot's file (creating the folder, one level); false when
    // the folder or the file cannot be written.
    bool Write(int32_t slot, std::u16string_view name, const std::vector<StatusIconEntry>& table);
    // Reads the slot's file into the table; false when it is missing or damaged.
    bool Read(int32_t slot, std::vector<StatusIconEntry>& table) const;
    // Deletes the slot's file and forgets its name; false when it cannot.
    bool Remove(int32_t slot);

private:
    std::string folder_;
    std::array<std::u16string, kStatusIconPresetSlots> names_{};
};

// The preset folder under the base directory ("/data/statusicon/").
std::string StatusIconPresetFolder();
// The preset setting ("StatusIcon1".."4") and time setting
// ("StatusIconTimePri1".."4") of the selected character slot.
int32_t GetSlotStatusIconPreset();
void SetSlotStatusIconPreset(int32_t preset);
int32_t GetSlotStatusIconTimePri();
void SetSlotStatusIconTimePri(int32_t on);
// Copies the table's priorities into the states' current priorities (the
// states the table lacks get their defaults) and refreshes the state
// displays.
void ApplyStatusIconPriorities();
// At game start: the selected slot's preset when it reads, else the defaults;
// then applied.
void LoadStatusIconPresetAtGameStart();

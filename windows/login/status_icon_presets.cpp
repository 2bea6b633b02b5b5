/*
 * Keeps status-icon priorities in numbered preset files and applies them to the state icons. A
 * file is little-endian UTF-16 text with a byte-order mark: the preset's name on the first line,
 * then one line of word, bit number and priority for each entry. The store caches the names by
 * slot, so LoadNames has to run before searches by name, while reading by slot number works
 * without it. The free functions at the end link a preset number to the selected character slot
 * and pass the table's priorities on.
 */
#include "windows/login/status_icon_presets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "services/settings/settings_keys.h"
#include "chara/state_icon_priority.h"
#include "core/fs/base_directory.h"
#include "data/chara_state_table.h"
#include "platform/os/file_system.h"
#include "session/lobby_session.h"
#include "ui/framework/window_actions.h"
#include "windows/login/system_options.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

void AppendUnit(std::string& out, char16_t unit) {
    // Low byte first, so the byte-order mark is written as FF FE.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void AppendAscii(std::string& out, std::string_view text) {
    // The step through unsigned char stops a negative char from being sign-extended into the upper
    // byte.
    for (char c : text) AppendUnit(out, static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// The file's text after the byte-order mark; false when the bytes are not a
// preset file's.
bool PresetText(std::string_view bytes, std::u16string& text) {
    // Refusing odd sizes guarantees that the second byte read by the lambda exists for each unit.
    if (bytes.empty() || bytes.size() > kStatusIconPresetFileMax || bytes.size() % 2 != 0) return false;
    const auto unit = [&bytes](size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    if (unit(0) != kByteOrderMark) return false;
    text.clear();
    // The mark is not copied: 10 bytes hold 5 units, 4 of them text.
    text.reserve(bytes.size() / 2 - 1);
    for (size_t i = 1; i < bytes.size() / 2; ++i) text.push_back(unit(i));
    return true;
}

// The non-empty lines of the text.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    // A last line without a line end is cut at the text's size, and the next start then lies past
    // it and ends the loop. "a\n\nb" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The leading decimal integer of a field (sign allowed, saturated); 0 when
// it starts with no number.
int64_t LeadingNumber(std::u16string_view field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t')) ++i;
    bool negative = false;
    // At most one sign is taken: "-12x" gives -12 and "+7" gives 7, while "--5" gives 0.
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
    int64_t value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        // Capping after each digit keeps the next multiplication well inside 64 bits, however long
        // the run of digits is.
        value = std::min<int64_t>(value * 10 + (field[i] - u'0'), std::numeric_limits<int32_t>::max());
    }
    return negative ? -value : value;
}

// The three numbers of an entry line, cut at its first and second comma.
void ParseEntryLine(std::u16string_view line, int64_t out[3]) {
    for (int i = 0; i < 3; ++i) {
        const size_t comma = i < 2 ? line.find(u',') : std::u16string_view::npos;
        out[i] = LeadingNumber(line.substr(0, comma));
        line = comma == std::u16string_view::npos ? std::u16string_view() : line.substr(comma + 1);
    }
}

// The selected character slot's key of the family ("StatusIcon%d").
const SettingKey* SlotSettingKey(const char* format) {
    // The selected slot is forced into 0 to 3 and the key names count from 1, so slot 0 uses
    // "StatusIcon1" and slot 3 "StatusIcon4".
    const int32_t slot = std::clamp<int32_t>(GetSelectedCharaSlot(), 0, 3);
    char name[32];
    std::snprintf(name, sizeof name, format, slot + 1);
    return FindSettingKeyByName(name);
}

int32_t ReadSlotSetting(const char* format, int32_t fallback) {
    const SettingKey* key = SlotSettingKey(format);
    // An unknown key yields the fallback here, and writing to one does nothing.
    return key != nullptr ? ReadSettingField(GetClientSettings(), *key) : fallback;
}

void WriteSlotSetting(const char* format, int32_t value) {
    if (const SettingKey* key = SlotSettingKey(format)) WriteSettingField(GetClientSettings(), *key, value);
}

}  // namespace

std::string StatusIconPresetFileName(int32_t slot) {
    char name[32];
    // Slot 3 gives "STATUSICON03.dat".
    std::snprintf(name, sizeof name, "STATUSICON%02d.dat", slot);
    return name;
}

std::string EncodeStatusIconPreset(std::u16string_view name, const std::vector<StatusIconEntry>& table) {
    // A line end inside the name would turn its rest into an entry line, so the name stops there
    // or at the maximum length, whichever comes first.
    name = name.substr(0, std::min(name.find(u'\n'), kStatusIconPresetNameMax));
    std::string out;
    AppendUnit(out, kByteOrderMark);
    for (char16_t c : name) AppendUnit(out, c);
    AppendUnit(out, u'\n');
    char line[48];
    for (const StatusIconEntry& e : table) {
        // The bit's number is stored in place of the mask; decoding shifts it back, so bit 3
        // becomes mask 8.
        std::snprintf(line, sizeof line, "%d,%d,%d\n", e.word, StatusIconBitNumber(e.bitMask), e.priority);
        AppendAscii(out, line);
    }
    return out;
}

bool DecodeStatusIconPresetName(std::string_view bytes, std::u16string& name) {
    std::u16string text;
    if (!PresetText(bytes, text)) return false;
    const std::vector<std::u16string_view> lines = SplitLines(text);
    const std::u16string_view first = lines.empty() ? std::u16string_view() : lines.front();
    // A name line may carry the "\r" of a file with Windows line ends.
    if (first.size() > kStatusIconPresetNameMax + 1) return false;
    name.assign(first);
    return true;
}

// Fills in priorities for entries the table already has; lines that match no entry are skipped,
// and of two lines for the same entry the later one wins. The table is untouched when the bytes
// are refused.
bool DecodeStatusIconPreset(std::string_view bytes, std::vector<StatusIconEntry>& table) {
    std::u16string name;
    std::u16string text;
    if (!DecodeStatusIconPresetName(bytes, name) || !PresetText(bytes, text)) return false;
    // Entries that the file does not mention therefore end up with their reset priority, not with
    // what the table held before.
    ResetStatusIconPriorities(table);
    const std::vector<std::u16string_view> lines = SplitLines(text);
    // Starts at 1 because the first line is the name.
    for (size_t i = 1; i < lines.size(); ++i) {
        int64_t v[3];
        ParseEntryLine(lines[i], v);
        // Shifting a 32-bit value by a negative count or by more than 31 is undefined, so such
        // lines are dropped.
        if (v[1] < 0 || v[1] > 31) continue;
        const uint32_t mask = 1u << v[1];
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const StatusIconEntry& e) { return e.word == v[0] && e.bitMask == mask; });
        if (it != table.end()) it->priority = static_cast<int32_t>(std::clamp<int64_t>(v[2], 0, kStatusIconMaxPriority));
    }
    return true;
}

std::string StatusIconPresetStore::SlotPath(int32_t slot) const {
    // Joined without a separator, so the folder has to end in a slash, as StatusIconPresetFolder's
    // does.
    return folder_ + StatusIconPresetFileName(slot);
}

void StatusIconPresetStore::LoadNames() {
    for (int32_t slot = 0; slot < kStatusIconPresetSlots; ++slot) {
        std::u16string& name = names_[static_cast<size_t>(slot)];
        // Cleared before the file is looked at, so a slot whose file is missing, too large or
        // unreadable ends up without a name.
        name.clear();
        const std::optional<uint64_t> size = platform::FileSize(SlotPath(slot));
        // The size is checked before reading, so an oversized file is never pulled into memory.
        if (!size || *size > kStatusIconPresetFileMax) continue;
        std::string bytes;
        if (platform::ReadWholeFile(SlotPath(slot), bytes) != platform::ReadStatus::Ok) continue;
        if (!DecodeStatusIconPresetName(bytes, name)) name.clear();
    }
}

int32_t StatusIconPresetStore::FindSlot(std::u16string_view name) const {
    // An empty name marks a slot without a preset, so searching for one must not return such a
    // slot.
    if (name.empty()) return -1;
    for (int32_t slot = 0; slot < kStatusIconPresetSlots; ++slot) {
        if (names_[static_cast<size_t>(slot)] == name) return slot;
    }
    return -1;
}

int32_t StatusIconPresetStore::SlotForSave(std::u16string_view name) const {
    // Reusing the slot that holds the name keeps a save from storing the same name twice.
    const int32_t held = FindSlot(name);
    if (held >= 0) return held;
    for (int32_t slot = 0; slot < kStatusIconPresetSlots; ++slot) {
        if (names_[static_cast<size_t>(slot)].empty()) return slot;
    }
    return -1;
}

int32_t StatusIconPresetStore::NextNamedSlot(int32_t from) const {
    // A start of -1, meaning no current preset, begins at slot 0; after the last slot the search
    // ends with -1.
    for (int32_t slot = std::max(from + 1, 0); slot < kStatusIconPresetSlots; ++slot) {
        if (!names_[static_cast<size_t>(slot)].empty()) return slot;
    }
    return -1;
}

int32_t StatusIconPresetStore::PrevNamedSlot(int32_t from) const {
    // A start beyond the slots begins at the last one; 0 or less finds nothing.
    for (int32_t slot = std::min(from - 1, kStatusIconPresetSlots - 1); slot >= 0; --slot) {
        if (!names_[static_cast<size_t>(slot)].empty()) return slot;
    }
    return -1;
}

// Saves the table to the slot's file, creating the folder if needed. The cached name changes only
// after the file is written, so a failed save leaves the old name in place.
bool StatusIconPresetStore::Write(int32_t slot, std::u16string_view name, const std::vector<StatusIconEntry>& table) {
    if (slot < 0 || slot >= kStatusIconPresetSlots) return false;
    if (!platform::IsDirectory(folder_) && !platform::CreateDirectory(folder_)) return false;
    const std::string bytes = EncodeStatusIconPreset(name, table);
    if (!platform::WriteFileAtomically(SlotPath(slot), bytes)) return false;
    // The name is decoded from the bytes just written, so the cache holds it as shortened for the
    // file and as LoadNames would read it back.
    std::u16string written;
    DecodeStatusIconPresetName(bytes, written);
    names_[static_cast<size_t>(slot)] = written;
    return true;
}

bool StatusIconPresetStore::Read(int32_t slot, std::vector<StatusIconEntry>& table) const {
    if (slot < 0 || slot >= kStatusIconPresetSlots) return false;
    const std::optional<uint64_t> size = platform::FileSize(SlotPath(slot));
    if (!size || *size > kStatusIconPresetFileMax) return false;
    std::string bytes;
    if (platform::ReadWholeFile(SlotPath(slot), bytes) != platform::ReadStatus::Ok) return false;
    // Decoding matches lines against existing entries, so it needs a filled copy; the caller's
    // table is replaced only once all of it has worked.
    std::vector<StatusIconEntry> read = table;
    if (!DecodeStatusIconPreset(bytes, read)) return false;
    table = std::move(read);
    return true;
}

bool StatusIconPresetStore::Remove(int32_t slot) {
    if (slot < 0 || slot >= kStatusIconPresetSlots) return false;
    if (!platform::RemovePath(SlotPath(slot))) return false;
    // Reached only when the file was removed, so a failed removal keeps the preset listed.
    names_[static_cast<size_t>(slot)].clear();
    return true;
}

std::string StatusIconPresetFolder() {
    return GetBaseDirectory() + "/data/statusicon/";
}

// A result of -1 means that the character slot has no preset.
int32_t GetSlotStatusIconPreset() { return ReadSlotSetting("StatusIcon%d", -1); }
void SetSlotStatusIconPreset(int32_t preset) { WriteSlotSetting("StatusIcon%d", preset); }
int32_t GetSlotStatusIconTimePri() { return ReadSlotSetting("StatusIconTimePri%d", 0); }
void SetSlotStatusIconTimePri(int32_t on) { WriteSlotSetting("StatusIconTimePri%d", on); }

// Goes through the character states rather than the table, so a state without a table entry still
// gets a priority, namely its own ShowDefault.
void ApplyStatusIconPriorities() {
    const std::vector<StatusIconEntry>& table = GetStatusIconTable();
    for (const CharaStateRow& row : GetCharaStateTable()) {
        const auto it = std::find_if(table.begin(), table.end(), [&row](const StatusIconEntry& e) {
            return e.word == row.Group && e.bitMask == row.Mask;
        });
        SetStateIconPriority(row.Group, row.Mask, it != table.end() ? it->priority : row.ShowDefault);
    }
    // The windows are told last, when the new priorities are all in place.
    RunWindowAction("OpenBattleStatusWnd");
    RunWindowAction("RefreshAllCharaInfoWnds");
}

void LoadStatusIconPresetAtGameStart() {
    std::vector<StatusIconEntry>& table = GetStatusIconTable();
    const int32_t preset = GetSlotStatusIconPreset();
    const StatusIconPresetStore store(StatusIconPresetFolder());
    // With no preset, or one that cannot be read, the defaults take over, so the call below
    // applies a complete set either way.
    if (preset < 0 || !store.Read(preset, table)) ResetStatusIconPriorities(table);
    ApplyStatusIconPriorities();
}

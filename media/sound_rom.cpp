/*
 * Loads a csv sound table and answers lookups by id. Given a directory and a name, either load
 * clears the old rows and passes the text to LoadRows, where each new id becomes an entry whose
 * file name is built from that id and then checked on disk. The map owns the entries and the list
 * only points at them. The base class does the shared work and leaves the naming to FillEntry.
 */
#include "media/sound_rom.h"

#include <cstdio>

#include "core/csv/csv_parser.h"
#include "core/fs/base_directory.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "data/table_reader.h"
#include "platform/os/file_system.h"

namespace {

TableReadCallback g_readCallback = nullptr;

constexpr size_t kSoundRomMaxPath = 259;

std::string Format(const char* form, int32_t id) {
    char name[32];
    std::snprintf(name, sizeof(name), form, id);
    return name;
}

}  // namespace

void SetTableReadCallback(TableReadCallback callback) { g_readCallback = callback; }

TableReadCallback GetTableReadCallback() { return g_readCallback; }

template <typename Entry>
void SoundRom<Entry>::Clear() {
    if (!loaded_) return;
    list_.clear();
    map_.clear();
    count_ = 0;
    loaded_ = false;
}

template <typename Entry>
const Entry* SoundRom<Entry>::Find(int32_t id) const {
    if (!loaded_) return nullptr;
    auto it = map_.find(id);
    // A row whose file was not found is in the map but reads as absent here.
    if (it == map_.end() || it->second->valid != 1) return nullptr;
    return it->second.get();
}

template <typename Entry>
std::string SoundRom<Entry>::MakePath(const std::string& fileName) const {
    std::string path = directory_ + "\\" + fileName;
    if (path.size() > kSoundRomMaxPath) return {};
    return path;
}

// With directory "sound", a file is tried as sound\SE_0025.wav and then at the same path under the
// base directory. A hit at the second place changes directory_ for the whole table; a second miss
// puts the old one back, so a missing file cannot shift later paths.
template <typename Entry>
void SoundRom<Entry>::CheckFile(Entry& entry) {
    auto exists = [&] {
        const std::string path = MakePath(entry.fileName);
        return !path.empty() && platform::PathExists(platform::NativePath(path));
    };
    if (exists()) return;
    const std::string kept = directory_;
    directory_ = GetBaseDirectory() + "\\" + kept;
    if (exists()) return;  // the longer directory stays for every later path
    entry.valid = 0;
    directory_ = kept;
}

template <typename Entry>
bool SoundRom<Entry>::AddRow(const char* const* columns) {
    const int32_t id = TableAtoi(columns[1]);
    // The first row with an id wins; a later one is dropped before it is counted.
    if (map_.count(id)) return false;
    auto entry = std::make_unique<Entry>();
    FillEntry(*entry, id, columns);
    entry->valid = 1;
    Entry* raw = entry.get();
    map_.emplace(id, std::move(entry));
    list_.push_back(raw);
    // Rows whose file turns out to be missing are counted too.
    ++count_;
    CheckFile(*raw);
    return raw->valid != 0;
}

template <typename Entry>
bool SoundRom<Entry>::LoadRows(const char* text, size_t size) {
    CCSVParser parser;
    if (!parser.LoadText(text, size)) return false;
    for (int32_t row = 0; parser.SplitRow(row, true, ','); ++row) {
        const char* columns[4] = {parser.GetColumn(0), parser.GetColumn(1), parser.GetColumn(2), parser.GetColumn(3)};
        // The answer is ignored: a repeated id or a missing file does not fail the load.
        AddRow(columns);
    }
    return true;
}

template <typename Entry>
bool SoundRom<Entry>::LoadFromArchive(const char* directory, const char* csvName) {
    bool ok = false;
    if (directory && csvName) {
        Clear();
        SetDirectory(directory);
        csvName_ = csvName;
        if (g_readCallback) {
            // Held until the rows are parsed, because they are read straight out of the shared
            // read buffer.
            LockKeeper_Load lock;
            uint32_t size = 0;
            if (g_readCallback(csvName, &size) == 1 && size <= GetReadBufferCapacity()) {
                ok = LoadRows(reinterpret_cast<const char*>(GetReadBuffer()), size);
            }
        }
    }
    loaded_ = ok;
    if (!ok) count_ = 0;
    return ok;
}

template <typename Entry>
bool SoundRom<Entry>::LoadFromFile(const char* directory, const char* csvPath) {
    bool ok = false;
    if (directory && csvPath) {
        Clear();
        SetDirectory(directory);
        csvName_ = csvPath;
        std::string text;
        if (platform::ReadWholeFile(platform::NativePath(csvPath), text) == platform::ReadStatus::Ok) {
            ok = LoadRows(text.data(), text.size());
        }
    }
    loaded_ = ok;
    if (!ok) count_ = 0;
    return ok;
}

void CaROM_SE::FillEntry(SoundTableEntry& entry, int32_t id, const char* const* columns) const {
    // The first character of the id column picks the prefix, not the size of the number: 1005
    // gives BGM_1005.wav, 4012 gives JIN_4012.wav and 25 gives SE_0025.wav.
    const char first = columns[1][0];
    const char* form = first == '1' ? "BGM_%04d.wav" : first == '4' ? "JIN_%04d.wav" : "SE_%04d.wav";
    entry.soundId = id;
    entry.fileName = Format(form, id);
    entry.kind = TableAtoi(columns[2]);
    entry.note = columns[3];
}

void CaROM_BGM::FillEntry(BgmTableEntry& entry, int32_t id, const char* const* columns) const {
    entry.musicId = id;
    entry.fileName = Format("bgm_%02d.wma", id);
    entry.note = columns[3];
}

// The template bodies live in this .cpp, so a new entry type needs its own line here to link from
// other sources.
template class SoundRom<SoundTableEntry>;
template class SoundRom<BgmTableEntry>;

#pragma once
// The sound tables: "sound.csv" maps sound ids to wave files and says
// whether each plays plain or positioned; "sound_bgm.csv" maps music ids to
// music files. File names are made from the ids; a row whose file is missing
// stays in the table marked invalid.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SoundTableEntry {
    uint8_t valid = 0;
    int32_t kind = 0;  // nonzero: plain, 0: positional
    int32_t soundId = 0;
    std::string fileName;
    std::string note;
};

struct BgmTableEntry {
    uint8_t valid = 0;
    int32_t musicId = 0;
    std::string fileName;
    std::string note;
};

// Reads a named table file into the shared read buffer and gives its size;
// answers 1 on success.
using TableReadCallback = int32_t (*)(const char* name, uint32_t* size);
void SetTableReadCallback(TableReadCallback callback);
TableReadCallback GetTableReadCallback();

// What the two tables share: the directory, the csv name, and the loads.
template <typename Entry>
class SoundRom {
public:
    virtual ~SoundRom() = default;
    // Rows read from a text file on disk.
    virtual bool LoadFromFile(const char* directory, const char* csvPath);
    // Rows read through the table read callback.
    virtual bool LoadFromArchive(const char* directory, const char* csvName);
    virtual void SetDirectory(const char* directory) {
        if (directory) directory_ = directory;
    }
    virtual void Clear();

    const Entry* Find(int32_t id) const;
    int32_t GetCount() const { return loaded_ ? count_ : 0; }
    bool IsLoaded() const { return loaded_; }
    const std::string& GetDirectory() const { return directory_; }
    // directory + "\" + file name; empty when longer than 259 characters.
    std::string MakePath(const std::string& fileName) const;

protected:
    // Adds one row (columns 0..3); answers the entry's valid byte, 0 for a
    // repeated id.
    bool AddRow(const char* const* columns);
    virtual void FillEntry(Entry& entry, int32_t id, const char* const* columns) const = 0;

private:
    bool LoadRows(const char* text, size_t size);
    void CheckFile(Entry& entry);

    bool loaded_ = false;
    std::vector<Entry*> list_;
    int32_t count_ = 0;
    std::map<int32_t, std::unique_ptr<Entry>> map_;
    std::string csvName_;
    std::string directory_;
};

class CaROM_SE : public SoundRom<SoundTableEntry> {
protected:
    void FillEntry(SoundTableEntry& entry, int32_t id, const char* const* columns) const override;
};

class CaROM_BGM : public SoundRom<BgmTableEntry> {
protected:
    void FillEntry(BgmTableEntry& entry, int32_t id, const char* const* columns) const override;
};

class CCtrl_Rom : public CaROM_SE {};
class CCtrl_RomBGM : public CaROM_BGM {};

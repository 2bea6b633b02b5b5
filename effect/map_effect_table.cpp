/*
 * Holds the name of the map's csv and an active flag behind one mutex. Loading only checks that
 * the csv can be read and keeps its name, not its contents.
 */
#include "effect/map_effect_table.h"

#include <mutex>

#include "core/archive/data_archive.h"
#include "core/thread/lock_manager.h"

namespace {

constexpr ArchiveId kTableArchive = 1;

struct MapEffectTable {
    std::mutex mutex;
    std::string name;
    bool active = false;
};

MapEffectTable& Table() {
    static MapEffectTable table;
    return table;
}

}  // namespace

bool LoadMapEffectTable(const std::string& csvName) {
    {
        // The block releases the load lock before the table's mutex is taken, so the two are not
        // held together. A failed read leaves the old name and flag.
        LockKeeper_Load load;
        uint32_t size = 0;
        if (!ReadArchiveFileToBuffer(kTableArchive, csvName.c_str(), &size)) return false;
    }
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().name = csvName;
    return true;
}

void SetMapEffectTableActive(int32_t active) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().active = active != 0;
}

void ClearMapEffectTable() {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().name.clear();
    Table().active = false;
}

std::string GetMapEffectTableName() {
    std::lock_guard<std::mutex> lock(Table().mutex);
    // Returns a copy, which stays valid after the mutex is released.
    return Table().name;
}

bool IsMapEffectTableActive() {
    std::lock_guard<std::mutex> lock(Table().mutex);
    return Table().active;
}

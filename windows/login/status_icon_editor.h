#pragma once
// What the status-icon priority editor does with its table and presets,
// apart from its controls: hand edits, the type filter, sorting, reset, and
// saving, loading and deleting named presets (each reported as a log line).
#include <cstdint>
#include <string>
#include <vector>

#include "windows/login/status_icon_presets.h"

class CStatusIconEditor {
public:
    explicit CStatusIconEditor(std::string folder);
    // The preset folder (the window sets it when it opens).
    void SetFolder(std::string folder) { store_ = StatusIconPresetStore(std::move(folder)); }

    // Opening: names read, filter all, the slot's preset loaded when it has a
    // name, else the defaults sorted (not applied).
    void Open();
    void SetPriority(size_t entry, int32_t value);  // clamped to 0..100
    void StepPriority(size_t entry, int32_t step);  // up below 100, down above 0
    void SetFilter(int32_t filter);                  // -1 all, else 0..7
    void Sort();
    void ResetToDefaults();
    void SavePreset(const std::u16string& name);
    // False (the error logged, nothing changed) when the name holds no readable preset.
    bool LoadPreset(const std::u16string& name);
    void DeletePreset(const std::u16string& name);
    // The next (or previous) named preset from the current one; false when none.
    bool NextPreset();
    bool PrevPreset();

    const std::vector<size_t>& Filtered() const { return filtered_; }
    const StatusIconPresetStore& Store() const { return store_; }
    std::vector<StatusIconEntry>& Table() { return GetStatusIconTable(); }
    int32_t currentPreset = -1;
    bool modified = false;
    int32_t filter = -1;
    std::u16string fileName;  // the file edit's text

private:
    void BuildFilteredList();
    void Log(const char* key);

    StatusIconPresetStore store_;
    std::vector<size_t> filtered_;
};

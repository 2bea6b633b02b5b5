/*
 * Edits the priorities in the shared status-icon table and keeps them as named presets in a
 * StatusIconPresetStore. Hand edits change the table at once but reach the state icons only
 * through ApplyStatusIconPriorities, which saving and loading call. The filtered list holds
 * positions in the table, so it has to be rebuilt whenever the table's order changes.
 */
#include "windows/login/status_icon_editor.h"

#include <algorithm>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"

CStatusIconEditor::CStatusIconEditor(std::string folder) : store_(std::move(folder)) {}

void CStatusIconEditor::Log(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

void CStatusIconEditor::BuildFilteredList() {
    filtered_.clear();
    const std::vector<StatusIconEntry>& table = GetStatusIconTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (filter == -1 || table[i].type == filter) filtered_.push_back(i);
    }
}

void CStatusIconEditor::Open() {
    // The names must be read first, because the checks below and LoadPreset find presets through
    // them.
    store_.LoadNames();
    fileName.clear();  // a new name edit: only a loaded preset fills it
    filter = -1;
    currentPreset = GetSlotStatusIconPreset();
    // The stored number may be out of range or point to a preset that has since been deleted; both
    // fall back to the sorted defaults.
    if (currentPreset >= 0 && currentPreset < kStatusIconPresetSlots && !store_.Name(currentPreset).empty()) {
        LoadPreset(store_.Name(currentPreset));
    } else {
        ResetStatusIconPriorities(Table());
        Sort();
    }
    modified = false;
}

// The entry is a position in the whole table, not in the filtered list. The table is not sorted
// again here, so rows stay in place during editing.
void CStatusIconEditor::SetPriority(size_t entry, int32_t value) {
    if (entry >= Table().size()) return;
    Table()[entry].priority = std::clamp(value, 0, kStatusIconMaxPriority);
    modified = true;
}

// Only the sign of the step counts: a step of 5 on priority 40 gives 41. At either limit nothing
// changes and modified is left alone.
void CStatusIconEditor::StepPriority(size_t entry, int32_t step) {
    if (entry >= Table().size()) return;
    const int32_t value = Table()[entry].priority;
    if (step > 0 && value < kStatusIconMaxPriority) SetPriority(entry, value + 1);
    if (step < 0 && value > 0) SetPriority(entry, value - 1);
}

void CStatusIconEditor::SetFilter(int32_t value) {
    filter = std::clamp(value, -1, 7);
    BuildFilteredList();
}

// Sorting moves entries, which makes the old filtered positions stale, hence the rebuild.
void CStatusIconEditor::Sort() {
    SortStatusIconTable(Table());
    BuildFilteredList();
}

void CStatusIconEditor::ResetToDefaults() {
    ResetStatusIconPriorities(Table());
    Sort();
    modified = false;
}

void CStatusIconEditor::SavePreset(const std::u16string& name) {
    if (name.empty()) return Log("GAME_STATUSICONWND_NAME_ERROR");
    // A name already in use gets its own slot back and is overwritten; a new name takes the first
    // free slot.
    const int32_t slot = store_.SlotForSave(name);
    if (slot < 0) return Log("GAME_STATUSICONWND_FILENUM_ERROR");
    if (!store_.Write(slot, name, Table())) return Log("GAME_STATUSICONWND_SAVE_ERROR");
    currentPreset = slot;
    SetSlotStatusIconPreset(slot);
    ApplyStatusIconPriorities();
    modified = false;
    Log("GAME_STATUSICONWND_SAVE");
}

bool CStatusIconEditor::LoadPreset(const std::u16string& name) {
    if (name.empty()) {
        Log("GAME_STATUSICONWND_NAME_ERROR");
        return false;
    }
    const int32_t slot = store_.FindSlot(name);
    // A failed read leaves the table untouched, so the edits on screen survive the error.
    if (slot < 0 || !store_.Read(slot, Table())) {
        Log("GAME_STATUSICONWND_LOAD_ERROR");
        return false;
    }
    fileName = name;
    Sort();
    SetSlotStatusIconPreset(slot);
    ApplyStatusIconPriorities();
    modified = false;
    currentPreset = slot;
    return true;
}

// Removes the stored preset only; the table, the current number and the character's setting keep
// their values.
void CStatusIconEditor::DeletePreset(const std::u16string& name) {
    if (name.empty()) return Log("GAME_STATUSICONWND_NAME_ERROR");
    const int32_t slot = store_.FindSlot(name);
    if (slot < 0 || !store_.Remove(slot)) return Log("GAME_STATUSICONWND_DEL_ERROR");
    Log("GAME_STATUSICONWND_DEL");
}

// Moves the selection and the name shown without loading anything; LoadPreset does that. There is
// no wrap-around at the last preset.
bool CStatusIconEditor::NextPreset() {
    const int32_t slot = store_.NextNamedSlot(currentPreset);
    if (slot < 0) return false;
    currentPreset = slot;
    fileName = store_.Name(slot);
    return true;
}

bool CStatusIconEditor::PrevPreset() {
    const int32_t slot = store_.PrevNamedSlot(currentPreset);
    if (slot < 0) return false;
    currentPreset = slot;
    fileName = store_.Name(slot);
    return true;
}

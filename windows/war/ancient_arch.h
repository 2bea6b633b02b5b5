#pragma once
// The ancient arch: the run's state record the arch messages write and the
// arch windows read, the arch manager's three entry lists, and the arch
// windows (`CAncientArchInfoWnd`, `CAArchCaptureWnd`, `CAAVisitorListWnd`).
// Least versions: they keep what the handlers told them; drawing and the
// player's choices come with the windows. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

struct ArchState {
    static constexpr int32_t kStages = 24;
    int32_t captureId = 0;
    uint32_t timeLimit = 0;
    int32_t stageCounter = -1;
    int32_t stageIndex = -1;
    std::array<int32_t, kStages> environments{};  // stage numbers 1..24 at 0..23
    std::array<uint32_t, 6> stageWords{};
    bool another = false;
    int32_t clearAnnounce = -1;
    bool musicStarted = false;
    int32_t musicId = 0;
    uint8_t lock = 0;
    uint8_t stageStart = 0;
    uint32_t orderListValue = 0;  // the another-world order list's value (8102)
    std::vector<uint32_t> visitorIds;

    // The environment entry of a stage number 1..24, null for others.
    int32_t* Environment(int32_t stageNumber) {
        return stageNumber >= 1 && stageNumber <= kStages ? &environments[static_cast<size_t>(stageNumber - 1)]
                                                          : nullptr;
    }
    void ResetEnvironments() { environments.fill(-1); }
};
ArchState& GetArchState();

struct ArchEntry {
    uint32_t id = 0;
    uint8_t value = 0;
    uint32_t flags = 0;
    std::vector<uint32_t> extras;
    uint32_t stampMs = 0;  // set when the flags ask for the time
};

// The state of an entry's object (message 8115).
struct ArchEntryState {
    uint32_t objectId = 0;
    uint8_t kind = 0;  // 0 combat NPC, 1 monster
    uint8_t slot = 0;
    uint8_t first = 0;
    std::array<uint8_t, 4> values{};
};

class ArchManager {
public:
    static constexpr int32_t kLists = 3;  // stage objects, gimmicks, further objects
    static constexpr uint32_t kFlagStampTime = 0x1;
    static ArchManager& Instance();
    void Reset();
    // Adds (or replaces, by id) an entry of list 0..2; the flags' low bits
    // keep extra values 1..3 and bit 0 stamps the time. False for another list.
    bool AddEntry(int32_t list, uint32_t id, uint8_t value, uint32_t flags, const std::vector<uint32_t>& extras,
                  uint32_t nowMs);
    void SetEntryState(const ArchEntryState& state);
    void ClearLists();
    const std::vector<ArchEntry>& List(int32_t list) const { return lists_[static_cast<size_t>(list)]; }
    const std::vector<ArchEntryState>& EntryStates() const { return states_; }
    // The display record's three selection slots: flags 0 and ids -1 after a reset.
    struct Selection {
        uint32_t flags = 0;
        int32_t id = -1;
    };
    void ResetSelections() { selections_ = {}; }
    const std::array<Selection, 3>& Selections() const { return selections_; }
    void SetSelection(int32_t slot, Selection s) {
        if (slot >= 0 && slot < 3) selections_[static_cast<size_t>(slot)] = s;
    }

private:
    std::array<std::vector<ArchEntry>, kLists> lists_;
    std::vector<ArchEntryState> states_;
    std::array<Selection, 3> selections_{};
};

class CAncientArchInfoWnd {
public:
    static CAncientArchInfoWnd& Instance();
    void Reset() { *this = CAncientArchInfoWnd(); }
    void Open() { open_ = true; }
    bool IsOpen() const { return open_; }
    void SetCompact(bool compact) { compact_ = compact; }
    bool Compact() const { return compact_; }
    void SetTimeLimit(uint32_t limit, uint32_t nowMs) {
        timeLimit_ = limit;
        startMs_ = nowMs;
    }
    uint32_t TimeLimit() const { return timeLimit_; }
    void RefreshClock() { ++clockRefreshes_; }
    int32_t ClockRefreshes() const { return clockRefreshes_; }
    // The layouts drawn, in order: 'F' full, 'C' compact.
    void Redraw(bool compact) { redraws_.push_back(compact ? 'C' : 'F'); }
    // Drawn in the layout its compact flag selects.
    void RedrawSelected() { Redraw(compact_); }
    const std::string& Redraws() const { return redraws_; }

private:
    bool open_ = false;
    bool compact_ = false;
    uint32_t timeLimit_ = 0;
    uint32_t startMs_ = 0;
    int32_t clockRefreshes_ = 0;
    std::string redraws_;
};

class CAArchCaptureWnd : public WindowRecord {
public:
    static CAArchCaptureWnd& Instance();
    void Reset() { *this = CAArchCaptureWnd(); }
};

struct ArchVisitor {
    uint32_t characterId = 0;
    uint16_t value = 0;
};

class CAAVisitorListWnd {
public:
    static CAAVisitorListWnd& Instance();
    void Reset() { *this = CAAVisitorListWnd(); }
    bool IsOpen() const { return open_; }
    void Fill(uint32_t captureId, std::vector<ArchVisitor> visitors) {
        captureId_ = captureId;
        visitors_ = std::move(visitors);
    }
    uint32_t CaptureId() const { return captureId_; }
    const std::vector<ArchVisitor>& Visitors() const { return visitors_; }

private:
    friend void OpenAAVisitorListWnd();
    bool open_ = false;
    uint32_t captureId_ = 0;
    std::vector<ArchVisitor> visitors_;
};
void OpenAAVisitorListWnd();

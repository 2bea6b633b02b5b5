#pragma once
// The character equipment window ("CharaEquipInfoWin") and the buffer its
// answer fills: another character's name and two lists of equipped items.
// Least version: the buffer and the window's open state until the window is
// built. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

class CCharaEquipInfoWnd {
public:
    // Items a list keeps; further items of one answer are left out.
    static constexpr size_t kListMax = 32;

    static CCharaEquipInfoWnd& Instance();
    void Reset() { *this = CCharaEquipInfoWnd(); }

    // The server took the request: a new answer starts.
    void Accept();
    bool Accepted() const { return accepted_; }
    void SetName(const std::u16string& name) { name_ = name; }
    const std::u16string& Name() const { return name_; }
    // False when the list is full (the item is left out).
    bool AddItem(int32_t list, const ItemRecord& item);
    const std::vector<ItemRecord>& Items(int32_t list) const { return lists_[list == 1 ? 1 : 0]; }
    // The answer is complete at the tick.
    void SetReady(uint32_t tick) {
        ready_ = true;
        readyTick_ = tick;
    }
    bool Ready() const { return ready_; }
    uint32_t ReadyTick() const { return readyTick_; }

    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    static constexpr const char* kLayout = "CharaEquipInfoWin";
    // The partner of the shown character changed: its partner part is redrawn.
    void RefreshPartner() { ++partnerRefreshes_; }
    int32_t PartnerRefreshes() const { return partnerRefreshes_; }

private:
    bool accepted_ = false;
    bool ready_ = false;
    uint32_t readyTick_ = 0;
    std::u16string name_;
    std::vector<ItemRecord> lists_[2];
    bool open_ = false;
    int32_t partnerRefreshes_ = 0;
};

inline void OpenCharaEquipInfoWnd() { CCharaEquipInfoWnd::Instance().Open(); }
inline void CloseCharaEquipInfoWnd() { CCharaEquipInfoWnd::Instance().Close(); }

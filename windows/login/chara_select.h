#pragma once
// The character selection as the lobby session sees it: the selection task
// ("SIRK", 15) and the manager that builds the four preview characters.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/task/task.h"

constexpr int32_t kCharaSelectTaskId = 15;
constexpr int32_t kCharaCreateTaskId = 16;

// Task messages (type 0x8000) of the selection and creation tasks.
constexpr int32_t kCharaSelectMsgList = 1110;
constexpr int32_t kCharaSelectMsgEquipment = 1111;
constexpr int32_t kCharaSelectMsgConnectionLost = 1113;
constexpr int32_t kCharaSelectMsgGameConnecting = 1117;
constexpr int32_t kCharaCreateMsgResult = 1132;

// Creates the selection task below the game task and its manager; null when
// there is no game task.
TaskNode* CreateCharaSelectTask();
// The selection and creation tasks when they exist.
TaskNode* FindCharaSelectTask();
TaskNode* FindCharaCreateTask();
// The notifications (code, value) the selection task has received.
const std::vector<std::pair<int32_t, intptr_t>>& GetCharaSelectNotices();

struct CharaSlotRecord {
    char16_t name[19];
    uint8_t race, form, sex;
    uint16_t hairStyle;
    uint8_t hairColor;
    uint16_t hairStyle2;
    uint8_t hairColor2;
    uint16_t face;
    uint8_t highRace;
    uint8_t extras[3];
    uint8_t job;
    uint32_t mapId;
    uint8_t baseLevel, jobLevel;
    uint8_t jobLevels[3];  // tiers 2 to 4
    uint16_t detailNumber;
    std::vector<uint32_t> equipment;
};

// Lists of the lobby's character list message; every pointer names at least
// `count` elements.
struct CharaListLists {
    const uint8_t* race;
    const uint8_t* form;
    const uint8_t* sex;
    const uint16_t* hairStyle;
    const uint8_t* hairColor;
    const uint16_t* hairStyle2;
    const uint8_t* hairColor2;
    const uint16_t* face;
    const uint8_t* highRace;
    const uint8_t* extras[3];
    const uint8_t* job;
    const uint32_t* mapId;
    const uint8_t* baseLevel;
    const uint8_t* jobLevel;
    const uint8_t* jobLevels[3];
    const uint16_t* detailNumber;
};

class CCharaSelectManager {
public:
    // Fills the slots 0 .. count-1 (at most 4) from the names and lists.
    void SetCharaList(int32_t count, const char16_t (*names)[19], const CharaListLists& lists);
    // Dresses slots 1 to 4, each with `count` item ids of its own list.
    void SetCharaEquipment(int32_t count, const uint32_t* const lists[4]);
    int32_t SlotCount() const { return count_; }
    const CharaSlotRecord& Slot(int32_t i) const { return slots_[i]; }

private:
    CharaSlotRecord slots_[4] = {};
    int32_t count_ = 0;
};

// The manager while the selection task lives, else null.
CCharaSelectManager* GetCharaSelectManager();

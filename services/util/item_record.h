#pragma once
// The client-side record of one item the player owns or inspects, and its
// decoder from a game message. Integers are unsigned unless marked; fields
// that are not on the wire are client-side and start at 0.
#include <cstdint>

struct ItemMasterRecord;

constexpr int32_t kItemCustomNameUnits = 64;
constexpr int32_t kItemCustomNameBytes = 64;

struct ItemRecord {
    uint32_t Serial;
    uint32_t ItemId;
    const ItemMasterRecord* Master;  // item table record of ItemId
    int16_t Count;
    uint32_t Value0;
    uint32_t ClientValue;
    uint8_t Place;
    uint32_t Value1;
    uint32_t ItemFlags;
    uint16_t Pair0[4];
    uint8_t Byte0;
    uint16_t Word1;
    uint16_t Words[44];
    uint8_t Bytes[9];
    uint64_t Stamp0;
    uint16_t Stamp0Word;
    uint64_t Stamp1;
    uint16_t Stamp1Word;
    uint64_t Stamp2;
    uint16_t Stamp2Word;
    uint32_t ClientA;
    uint32_t ClientB;
    uint16_t ClientC;
    uint8_t Byte1;
    char16_t CustomName[kItemCustomNameUnits];  // always NUL-ended
    int32_t RemainSeconds;                      // below 1: no time limit
    uint8_t TimerFlag;                          // 1: the lifetime runs down in real time
    uint32_t TimerStart;                        // millisecond tick of arrival when TimerFlag is 1
    uint32_t Values[10];
    uint8_t Byte2;
    uint8_t Byte3;
};

// Item state bits.
constexpr uint32_t kItemFlagBroken = 0x2;

// Decodes one item from message bytes starting at index. Returns the index
// just after the item's fields, or the marshalling's negative error; the
// fields after a failed one stay 0. A custom name longer than its stated
// capacity or than the record's 64-byte name buffer is refused with -2.
int UnpackItemRecord(ItemRecord* record, const uint8_t* message, int length, int index);

// Seconds of lifetime left at the millisecond tick now: RemainSeconds, less
// the seconds since arrival when the timer runs, never below 0.
int32_t ItemRemainingSeconds(const ItemRecord& record, uint32_t now);

/*
 * Decodes one item from a game message into a cleared record, then adds what the wire does not
 * carry: the arrival tick of a running timer and the item table pointer. A small reader carries
 * the position through the long chain of reads, so most steps need no error check of their own.
 * ItemRemainingSeconds later compares the stored tick with a current one, so both must come from
 * the same millisecond clock.
 */
#include "services/util/item_record.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/item_container.h"
#include "nmw/core.h"
#include "nmw/pack.h"
#include "platform/os/clock.h"
#include "platform/os/unicode.h"

namespace {

// Reads the fields in wire order; every getter starts where the previous one
// stopped and the first failure ends the chain with its code.
class FieldReader {
public:
    FieldReader(const uint8_t* message, int length, int index) : message_(message), length_(length), at_(index) {}

    bool ok() const { return at_ >= 0; }
    int at() const { return at_; }

    void U8(uint8_t* out) {
        if (ok()) at_ = nmw_get_u8(message_, length_, at_, out);
    }
    void U16(uint16_t* out) {
        if (ok()) at_ = nmw_get_u16(message_, length_, at_, out);
    }
    void U32(uint32_t* out) {
        if (ok()) at_ = nmw_get_u32(message_, length_, at_, out);
    }
    void U64(uint64_t* out) {
        if (ok()) at_ = nmw_get_u64(message_, length_, at_, out);
    }
    void I16(int16_t* out) {
        uint16_t value = 0;
        U16(&value);
        // Without this check a failed read would store the local 0, which is harmless only while
        // the record is still cleared.
        if (ok()) *out = static_cast<int16_t>(value);
    }
    void I32(int32_t* out) {
        uint32_t value = 0;
        U32(&value);
        if (ok()) *out = static_cast<int32_t>(value);
    }
    // A 16-bit wire value of which only the low byte is kept.
    void LowByte(uint8_t* out) {
        uint16_t value = 0;
        U16(&value);
        if (ok()) *out = static_cast<uint8_t>(value);
    }
    // Both ends are inclusive: 2 to 10 reads nine words.
    void Words(uint16_t* words, int first, int last) {
        for (int i = first; i <= last; ++i) U16(&words[i]);
    }
    // A counted byte array of at most capacity bytes.
    void Bytes(uint8_t* out, int capacity) {
        if (!ok()) return;
        // Passes the limit in; what the call leaves in it is ignored, since the name's end is
        // found by its first NUL.
        int taken = capacity;
        at_ = nmw_get_bytes(message_, length_, at_, out, &taken);
    }

private:
    const uint8_t* message_;
    int length_;
    // Next byte to read, or the negative code of the first failed read.
    int at_;
};

// The name bytes (UTF-8, ending at the first NUL) as NUL-ended UTF-16.
void StoreCustomName(char16_t* name, const uint8_t* bytes) {
    const char* text = reinterpret_cast<const char*>(bytes);
    const std::string_view utf8(text, strnlen(text, kItemCustomNameBytes));
    const std::u16string wide = platform::Utf8ToUtf16(utf8).text;
    // Leaves one unit for the NUL: 64 ASCII bytes give 64 units, of which 63 are kept.
    const size_t units = std::min<size_t>(wide.size(), kItemCustomNameUnits - 1);
    std::copy_n(wide.data(), units, name);
    name[units] = u'\0';
}

}  // namespace

int UnpackItemRecord(ItemRecord* record, const uint8_t* message, int length, int index) {
    if (!record) return NMW_EINVAL;
    // Clearing first gives the fields the message lacks, and those after a failed read, their 0.
    std::memset(record, 0, sizeof(*record));
    ItemRecord& r = *record;
    FieldReader in(message, length, index);
    in.U32(&r.Serial);
    in.U32(&r.ItemId);
    in.U32(&r.Value0);
    in.U8(&r.Place);
    in.U32(&r.Value1);
    in.U32(&r.ItemFlags);
    in.U16(&r.Pair0[0]);
    in.U16(&r.Pair0[1]);
    // Slot 3 precedes slot 2 on the wire. Swapping these two lines would still decode without an
    // error, but with the values exchanged.
    in.U16(&r.Pair0[3]);
    in.U16(&r.Pair0[2]);
    for (uint32_t& value : r.Values) in.U32(&value);
    in.U8(&r.Byte0);
    in.I16(&r.Count);
    in.U64(&r.Stamp0);
    in.U16(&r.Stamp0Word);
    in.U16(&r.Words[13]);
    in.U16(&r.Words[14]);
    // The word order follows the wire, not the array. Slots 21, 23, 35 and 36 are not sent and
    // stay 0.
    in.Words(r.Words, 2, 10);
    in.U16(&r.Words[12]);
    in.U16(&r.Words[11]);
    in.Words(r.Words, 15, 20);
    in.U16(&r.Words[22]);
    in.Words(r.Words, 24, 34);
    in.Words(r.Words, 37, 43);
    for (uint8_t& byte : r.Bytes) in.LowByte(&byte);
    in.U16(&r.Words[0]);
    in.U16(&r.Words[1]);
    in.U64(&r.Stamp1);
    in.U16(&r.Stamp1Word);
    in.U64(&r.Stamp2);
    in.U16(&r.Stamp2Word);

    int16_t nameCapacity = 0;
    in.I16(&nameCapacity);
    // The server chooses the capacity; the name buffer holds 64 bytes.
    const int capacity = std::clamp<int>(nameCapacity, 0, kItemCustomNameBytes);
    uint8_t nameBytes[kItemCustomNameBytes] = {};
    in.Bytes(nameBytes, capacity);
    if (in.ok()) StoreCustomName(r.CustomName, nameBytes);

    in.U8(&r.Byte1);
    in.I32(&r.RemainSeconds);
    in.U8(&r.TimerFlag);
    if (in.ok() && r.TimerFlag == 1) r.TimerStart = platform::TimeGetTime();
    in.U8(&r.Byte2);
    in.U8(&r.Byte3);

    // Runs after a failed decode too; if the id was not reached, the lookup uses 0.
    r.Master = CItemContainer::Instance().Find(static_cast<int32_t>(r.ItemId));
    return in.at();
}

int32_t ItemRemainingSeconds(const ItemRecord& record, uint32_t now) {
    if (record.TimerFlag != 1) return record.RemainSeconds;
    // The unsigned subtraction survives a wrap of the tick: from 0xFFFFFC18 to 1000 is 2000 ms, so
    // 2 seconds. Part seconds are dropped.
    const int64_t elapsed = static_cast<uint32_t>(now - record.TimerStart) / 1000;
    return static_cast<int32_t>(std::max<int64_t>(0, record.RemainSeconds - elapsed));
}

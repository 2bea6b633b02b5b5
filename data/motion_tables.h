#pragma once
// Emotions, motions, wait motions and weapon visibility per motion, and the
// entries they add to the emotion palette.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

struct MotionEntry {
    int32_t number = 0;
    int32_t iconId = 0;
    std::u16string name;
    int32_t param = -1;  // motions only
    std::u16string command;
    std::u16string altCommand;
    int32_t seq = 0;
    int32_t typeCode = 0;
    int32_t kind = 0;
    int32_t emotionValue = -1;  // emotions only
    int32_t itemId = -1;        // motions only
    std::u16string extraText;
};

// One entry of the emotion manager's palette list.
struct EmotionPaletteEntry {
    int32_t id = 0;
    int32_t typeCode = 0;
    int32_t sortKey = 0;
    int32_t value = 0;
    std::u16string label;         // at most 31 characters
    std::u16string commandLabel;  // at most 31 characters
    uint8_t owned = 0;
    int32_t availability = 0;
};
using EmotionPalette = std::vector<EmotionPaletteEntry>;
// Whether the player owns the emotion or action of a number.
using OwnershipTest = std::function<bool(int32_t number)>;

class CEmotionContainer {
public:
    static constexpr int32_t kLists = 3;
    // Appends the built-in looping emotion 99 to list 1 after the rows.
    bool Load(const char* text, size_t size);
    const MotionEntry* FindByNumber(int32_t list, int32_t number) const;
    const MotionEntry* FindByIconId(int32_t list, int32_t iconId) const;
    int32_t GetNumberOfIcon(int32_t iconId) const;
    int32_t GetValue(int32_t iconId) const;
    int32_t GetEmotionValue(int32_t iconId) const;
    // The first entry of the list whose command or second command is the word.
    const MotionEntry* FindByCommand(int32_t list, const std::u16string& word) const;
    // Appends one entry per emotion, then sorts the palette stably by key.
    void AppendPaletteEntries(EmotionPalette& palette, const OwnershipTest& isOwned) const;
    int32_t GetEntryCount() const;
    // The icon ids (emotion ids) of a list's entries in table order.
    std::vector<int32_t> IconIdsOfList(int32_t list) const;
    // One list in table order (an empty list outside 0..2).
    const std::list<MotionEntry>& List(int32_t list) const;
    static CEmotionContainer& Instance();

private:
    std::list<MotionEntry> lists_[kLists];
};

class CMotionContainer {
public:
    static constexpr int32_t kLists = 4;
    bool Load(const char* text, size_t size);
    const MotionEntry* FindByNumber(int32_t number) const;
    const MotionEntry* FindByIconId(int32_t iconId) const;
    int32_t GetValue(int32_t iconId) const;
    bool HasMotion(int32_t itemId) const;
    // One of the four lists in table order (an empty list outside 0..3).
    const std::list<MotionEntry>& List(int32_t list) const;
    // The first entry of the list whose command or second command is the word.
    const MotionEntry* FindByCommand(int32_t list, const std::u16string& word) const;
    void AppendPaletteEntries(EmotionPalette& palette, const OwnershipTest& isOwned) const;
    int32_t GetEntryCount() const;
    static CMotionContainer& Instance();

private:
    std::list<MotionEntry> lists_[kLists];
};

struct WaitMotionEntry {
    int32_t id = 0;
    uint8_t availability = 0;
    std::u16string name;
    int32_t value6 = 0, value7 = 0;
    std::u16string command, altCommand;
    int32_t serial = 0;  // 10000, 10001, ... in file order
};

class CWaitMotionContainer {
public:
    bool Load(const char* text, size_t size);
    const WaitMotionEntry* Find(int32_t serial) const;
    // The first row whose command or second command is the word.
    const WaitMotionEntry* FindByCommand(const std::u16string& word) const;
    // Every row in table order.
    const std::list<WaitMotionEntry>& Rows() const { return rows_; }
    void Clear() { rows_.clear(); }
    static CWaitMotionContainer& Instance();

private:
    std::list<WaitMotionEntry> rows_;
};

struct WeaponVisibleEntry {
    int32_t motionId = 0;
    std::map<int32_t, int32_t> values;  // keys 0..34; key 0 repeats key 1
};

class CWeaponVisibleContainer {
public:
    bool Load(const char* text, size_t size);
    // -1 when no row has the motion or the index is not 0..34.
    int32_t GetValue(int32_t motionId, int32_t index) const;
    static CWeaponVisibleContainer& Instance();

private:
    std::list<WeaponVisibleEntry> rows_;
};

/*
 * Loads emotions, motions, wait motions and weapon visibility from CSV text, and merges emotions
 * and motions into one sorted palette. Emotion and motion rows are split by kind into a fixed set
 * of lists, while a running sequence number preserves their order in the file. The palette
 * functions turn that number and the ownership test into a sort key, append their entries and sort
 * the whole palette, so the two containers can add to the same palette in turn. Lookups scan the
 * lists and return pointers to the stored entries.
 */
#include "data/motion_tables.h"

#include <algorithm>

#include "data/table_decl.h"

namespace {

constexpr size_t kLabelChars = 31;
constexpr int32_t kFirstWaitSerial = 10000;
constexpr int32_t kLoopEmotion = 99;

// Emotions use type codes 0, 2 and -2 and motions use 1, 3, 4 and -1. The sets do not overlap, so
// a palette entry's code also tells which container it came from.
int32_t EmotionType(int32_t kind) { return kind == 0 ? 0 : kind == 1 ? 2 : -2; }
int32_t MotionType(int32_t kind) { return kind == 0 ? 1 : kind == 1 ? 3 : kind == 2 ? 4 : -1; }

std::u16string Label(const std::u16string& text) { return text.substr(0, kLabelChars); }

// Copies what both containers have in common. The sort key and owned flag are left at 0 for the
// caller to set, since their rules differ. Emotions never load a param, so their palette value is
// -1.
EmotionPaletteEntry PaletteEntry(const MotionEntry& e) {
    EmotionPaletteEntry p;
    p.id = e.iconId;
    p.typeCode = e.typeCode;
    p.value = e.param;
    p.label = Label(e.name);
    p.commandLabel = Label(e.command);
    return p;
}

// The sort is stable, so entries with equal keys stay in the order in which they were appended.
void SortPalette(EmotionPalette& palette) {
    std::stable_sort(palette.begin(), palette.end(),
                     [](const EmotionPaletteEntry& a, const EmotionPaletteEntry& b) { return a.sortKey < b.sortKey; });
}

// A kind outside the lists (the format allows negatives only) goes to the
// last list, as negatives do.
int32_t ListOfKind(int32_t kind, int32_t lists) { return (kind < 0 || kind >= lists) ? lists - 1 : kind; }

// Scans list by list, so a match in a lower list wins even when its row came later in the file.
// The member pointer lets one scan serve number, icon id and item id.
template <size_t N>
const MotionEntry* FindIn(const std::list<MotionEntry> (&lists)[N], int32_t MotionEntry::*field, int32_t value) {
    for (const auto& list : lists) {
        for (const MotionEntry& e : list) {
            if (e.*field == value) return &e;
        }
    }
    return nullptr;
}

template <size_t N>
int32_t CountEntries(const std::list<MotionEntry> (&lists)[N]) {
    size_t n = 0;
    for (const auto& list : lists) n += list.size();
    return static_cast<int32_t>(n);
}

}  // namespace

bool CEmotionContainer::Load(const char* text, size_t size) {
    int32_t seq = 0;
    if (!ReadTableRows(text, size, TableLayout{"emotion.csv"}, [&](const TableRow& r) {
            MotionEntry e;
            e.number = r.Int(0);
            e.iconId = r.Int(1);
            e.name = r.Text(2);
            e.emotionValue = r.Int(3);
            e.command = r.Text(4);
            e.altCommand = r.Text(5);
            // The kind is brought into range here because it later indexes lists_. A cell of -1 or
            // 7 becomes 2, and the type code, taken from the adjusted kind, is then -2.
            e.kind = ListOfKind(r.Int(6), kLists);
            e.extraText = r.Text(7);
            e.typeCode = EmotionType(e.kind);
            // One counter runs through all three lists, so entries can be put back into file order
            // after the split.
            e.seq = seq++;
            lists_[e.kind].push_back(std::move(e));
        })) {
        return false;
    }
    // The built-in entry is added only after a successful read. Its sequence number is the number
    // of rows read: after 120 rows, numbered 0 to 119, it gets 120 and so follows them.
    MotionEntry loop;
    loop.number = kLoopEmotion;
    loop.iconId = kLoopEmotion;
    loop.name = u"\uFF25\uFF38\u30A8\u30E2\u30FC\u30B7\u30E7\u30F3\u30EB\u30FC\u30D7";
    loop.command = u"/*exemotion_loop";
    loop.altCommand = u"/\uFF25\uFF38\u30A8\u30E2\u30FC\u30B7\u30E7\u30F3\u30EB\u30FC\u30D7";
    loop.emotionValue = -1;
    loop.seq = seq;
    // Kind and type code are set by hand and must agree with list 1 and with EmotionType(1), which
    // is 2.
    loop.kind = 1;
    loop.typeCode = 2;
    lists_[1].push_back(std::move(loop));
    return true;
}

const MotionEntry* CEmotionContainer::FindByNumber(int32_t list, int32_t number) const {
    if (list < 0 || list >= kLists) return nullptr;
    for (const MotionEntry& e : lists_[list]) {
        if (e.number == number) return &e;
    }
    return nullptr;
}

const MotionEntry* CEmotionContainer::FindByIconId(int32_t list, int32_t iconId) const {
    if (list < 0 || list >= kLists) return nullptr;
    for (const MotionEntry& e : lists_[list]) {
        if (e.iconId == iconId) return &e;
    }
    return nullptr;
}

// Looks in list 0 only, while GetValue and GetEmotionValue look in list 1. An icon id found only
// in another list therefore gives -1.
int32_t CEmotionContainer::GetNumberOfIcon(int32_t iconId) const {
    const MotionEntry* e = FindByIconId(0, iconId);
    return e ? e->number : -1;
}

// Returns the entry's number, not its emotionValue; GetEmotionValue reads that field.
int32_t CEmotionContainer::GetValue(int32_t iconId) const {
    const MotionEntry* e = FindByIconId(1, iconId);
    return e ? e->number : -1;
}

std::vector<int32_t> CEmotionContainer::IconIdsOfList(int32_t list) const {
    std::vector<int32_t> ids;
    if (list < 0 || list >= kLists) return ids;
    for (const MotionEntry& e : lists_[list]) ids.push_back(e.iconId);
    return ids;
}

// A result of -1 can mean an absent icon or the built-in loop entry, which stores -1 itself.
int32_t CEmotionContainer::GetEmotionValue(int32_t iconId) const {
    const MotionEntry* e = FindByIconId(1, iconId);
    return e ? e->emotionValue : -1;
}

// Keys place owned entries of types 2 and -2 first (seq - 1000), then usable type 0 entries (seq),
// then unowned type 0 entries (seq + 1000) and last the other unowned ones (seq + 1100). With seq
// 4 these keys are -996, 4, 1004 and 1104.
void CEmotionContainer::AppendPaletteEntries(EmotionPalette& palette, const OwnershipTest& isOwned) const {
    bool sticky = false;
    for (const auto& list : lists_) {
        for (const MotionEntry& e : list) {
            EmotionPaletteEntry p = PaletteEntry(e);
            if (e.typeCode == 0) {
                // A negative number counts as owned without asking the ownership test.
                const bool unowned = e.number >= 0 && !isOwned(e.number);
                p.sortKey = unowned ? e.seq + 1000 : e.seq;
                p.owned = unowned ? 0 : 1;
            } else {
                p.sortKey = e.seq + 1100;
                if (isOwned(e.number)) {
                    p.sortKey = e.seq - 1000;
                    p.owned = 1;
                    // Owning one entry of these types also unlocks the loop emotion. This relies
                    // on the order of the walk: the loop entry was appended behind the rows of
                    // list 1, so those rows have been tested when it is reached. List 2 comes
                    // later and has no effect on it.
                    sticky = true;
                } else if (sticky && e.number == kLoopEmotion) {
                    p.sortKey = e.seq - 1000;
                    p.owned = 1;
                }
            }
            palette.push_back(std::move(p));
        }
    }
    SortPalette(palette);
}

// A reference is returned, so the empty list has to be static to outlive the call.
const std::list<MotionEntry>& CEmotionContainer::List(int32_t list) const {
    static const std::list<MotionEntry> kNoEmotions;
    return list >= 0 && list < kLists ? lists_[list] : kNoEmotions;
}

// The built-in loop entry is included, so a single load of 120 rows counts 121.
int32_t CEmotionContainer::GetEntryCount() const { return CountEntries(lists_); }

CEmotionContainer& CEmotionContainer::Instance() {
    static CEmotionContainer instance;
    return instance;
}

bool CMotionContainer::Load(const char* text, size_t size) {
    int32_t seq = 0;
    return ReadTableRows(text, size, TableLayout{"motion.csv"}, [&](const TableRow& r) {
        MotionEntry e;
        e.itemId = r.Int(0);
        e.number = r.Int(1);
        e.iconId = r.Int(2);
        e.name = r.Text(3);
        e.param = r.Int(4);
        e.command = r.Text(5);
        e.altCommand = r.Text(6);
        // Kinds outside 0 to 3 go to list 3, whose entries get type code -1.
        e.kind = ListOfKind(r.Int(7), kLists);
        e.extraText = r.Text(8);
        e.typeCode = MotionType(e.kind);
        e.seq = seq++;
        lists_[e.kind].push_back(std::move(e));
    });
}

const MotionEntry* CMotionContainer::FindByNumber(int32_t number) const {
    return FindIn(lists_, &MotionEntry::number, number);
}

const MotionEntry* CMotionContainer::FindByIconId(int32_t iconId) const {
    return FindIn(lists_, &MotionEntry::iconId, iconId);
}

// Returns the motion's number from whichever list holds the icon, or -1 if none does.
int32_t CMotionContainer::GetValue(int32_t iconId) const {
    const MotionEntry* e = FindByIconId(iconId);
    return e ? e->number : -1;
}

const std::list<MotionEntry>& CMotionContainer::List(int32_t list) const {
    static const std::list<MotionEntry> kNoMotions;
    return list >= 0 && list < kLists ? lists_[list] : kNoMotions;
}

bool CMotionContainer::HasMotion(int32_t itemId) const { return FindIn(lists_, &MotionEntry::itemId, itemId) != nullptr; }

void CMotionContainer::AppendPaletteEntries(EmotionPalette& palette, const OwnershipTest& isOwned) const {
    for (const auto& list : lists_) {
        for (const MotionEntry& e : list) {
            EmotionPaletteEntry p = PaletteEntry(e);
            const bool owned = isOwned(e.number);
            // The keys share a scale with the emotions: an owned motion with seq 3 gets 203 and
            // falls behind a usable emotion with key 3, while an unowned one gets 1103.
            p.sortKey = owned ? e.seq + 200 : e.seq + 1100;
            p.owned = owned ? 1 : 0;
            palette.push_back(std::move(p));
        }
    }
    SortPalette(palette);
}

int32_t CMotionContainer::GetEntryCount() const { return CountEntries(lists_); }

CMotionContainer& CMotionContainer::Instance() {
    static CMotionContainer instance;
    return instance;
}

bool CWaitMotionContainer::Load(const char* text, size_t size) {
    // Numbering goes on from the rows already held, so with 12 rows loaded the next file starts at
    // 10012. After Clear it starts at 10000 again.
    int32_t serial = kFirstWaitSerial + static_cast<int32_t>(rows_.size());
    return ReadTableRows(text, size, TableLayout{"motion_wait.csv"}, [&](const TableRow& r) {
        WaitMotionEntry w;
        w.id = r.Int(0);
        // Skipped before the serial is taken, so rows with a negative id leave no gap in the
        // numbering.
        if (w.id < 0) return;
        uint32_t bits = 0;
        // Packs columns 1 to 4 into bits 0 to 3: cells 1, 0, 1, 1 give 1 + 4 + 8 = 13. The cells
        // are expected to hold 0 or 1, as a larger value would reach into higher bits.
        for (int32_t j = 0; j < 4; ++j) bits |= static_cast<uint32_t>(r.Int(1 + j)) << j;
        w.availability = static_cast<uint8_t>(bits);
        w.name = r.Text(5);
        w.value6 = r.Int(6);
        w.value7 = r.Int(7);
        w.command = r.Text(8);
        w.altCommand = r.Text(9);
        w.serial = serial++;
        rows_.push_back(std::move(w));
    });
}

const WaitMotionEntry* CWaitMotionContainer::Find(int32_t serial) const {
    for (const WaitMotionEntry& w : rows_) {
        if (w.serial == serial) return &w;
    }
    return nullptr;
}

CWaitMotionContainer& CWaitMotionContainer::Instance() {
    static CWaitMotionContainer instance;
    return instance;
}

bool CWeaponVisibleContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"weapon_visible.csv"}, [&](const TableRow& r) {
        WeaponVisibleEntry e;
        e.motionId = r.Int(0);
        // Rows with a motion id of 0 or less are not stored, so looking up such an id gives -1.
        if (e.motionId <= 0) return;
        for (int32_t k = 1; k <= 34; ++k) e.values[k] = r.Int(k);
        // Index 0 has no column of its own because column 0 holds the motion id.
        e.values[0] = e.values[1];
        rows_.push_back(std::move(e));
    });
}

// The first row with the motion id decides. The search ends there even if the index is absent, so
// a later row with the same id is not consulted.
int32_t CWeaponVisibleContainer::GetValue(int32_t motionId, int32_t index) const {
    for (const WeaponVisibleEntry& e : rows_) {
        if (e.motionId != motionId) continue;
        const int32_t* v = FindIntKeyRecord(e.values, index);
        return v ? *v : -1;
    }
    return -1;
}

CWeaponVisibleContainer& CWeaponVisibleContainer::Instance() {
    static CWeaponVisibleContainer instance;
    return instance;
}

namespace {
// A template because motion and wait motion entries are unrelated types that both have command and
// altCommand.
template <class Entry>
bool NamesCommand(const Entry& e, const std::u16string& word) {
    // An empty word is refused first; otherwise it would match any entry whose second command is
    // blank. The comparison is exact, including case and the leading slash.
    return !word.empty() && (e.command == word || e.altCommand == word);
}
}  // namespace

const MotionEntry* CEmotionContainer::FindByCommand(int32_t list, const std::u16string& word) const {
    if (list < 0 || list >= kLists) return nullptr;
    for (const MotionEntry& e : lists_[list]) {
        if (NamesCommand(e, word)) return &e;
    }
    return nullptr;
}

const MotionEntry* CMotionContainer::FindByCommand(int32_t list, const std::u16string& word) const {
    if (list < 0 || list >= kLists) return nullptr;
    for (const MotionEntry& e : lists_[list]) {
        if (NamesCommand(e, word)) return &e;
    }
    return nullptr;
}

const WaitMotionEntry* CWaitMotionContainer::FindByCommand(const std::u16string& word) const {
    for (const WaitMotionEntry& w : rows_) {
        if (NamesCommand(w, word)) return &w;
    }
    return nullptr;
}

/*
 * Checks status icon priorities from the built table through preset files to the editor that
 * changes them. A state is identified by its word and a one-bit mask, so a preset can be read into
 * a table sorted in another order. The store ties preset names to numbered files, and the editor
 * loads and saves through it. Hand edits stay in the editor until a save hands them to the states.
 * The store tests work in a temporary folder, while the editor tests also touch a global table and
 * settings that their fixture must reset.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "services/settings/client_settings.h"
#include "chara/state_icon_priority.h"
#include "data/chara_state_table.h"
#include "platform/os/file_system.h"
#include "platform/os/tests/temp_dir.h"
#include "windows/login/status_icon_editor.h"
#include "windows/login/status_icon_presets.h"

namespace {

// Writes the low byte first whatever the host's byte order, as the preset files do: u'B' (0x0042)
// becomes 42 00. The result holds zero bytes, so use its length and never treat it as a C string.
std::string Utf16(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Takes a bit number from 0 to 31, not a mask, and gives null for a state the table lacks; most
// callers dereference the result at once. The pointer is into the table, so after a sort it may
// show another state.
const StatusIconEntry* Find(const std::vector<StatusIconEntry>& table, int32_t word, int32_t bit) {
    for (const StatusIconEntry& e : table) {
        if (e.word == word && e.bitMask == (1u << bit)) return &e;
    }
    return nullptr;
}

TEST(StatusIconTable, HoldsEachOfTheTwoHundredFortyStatesOnce) {
    const std::vector<StatusIconEntry> table = BuildStatusIconTable();
    ASSERT_EQ(table.size(), 240u);
    std::set<std::pair<int32_t, uint32_t>> seen;
    // insert reports false for a pair already present, so 240 successes mean 240 different states.
    for (const StatusIconEntry& e : table) EXPECT_TRUE(seen.insert({e.word, e.bitMask}).second);
    // Spot checks of the runs and the pictures with a skin.
    EXPECT_EQ(Find(table, 6, 30)->overlayImage, 1548);
    EXPECT_EQ(Find(table, 6, 30)->type, 5);
    EXPECT_EQ(Find(table, 7, 17)->type, 6);
    EXPECT_EQ(Find(table, 5, 29)->skinImage, 1645);
    EXPECT_EQ(Find(table, 2, 20)->skinImage, 1645);
    EXPECT_EQ(Find(table, 4, 30)->drawMode, 2);
    EXPECT_EQ(Find(table, 10, 17)->overlayImage, 1640);
}

TEST(StatusIconTable, SortsByPriorityThenWordThenBit) {
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    // Equal priorities leave only word and bit to decide the order, apart from the two entries
    // changed next.
    for (StatusIconEntry& e : table) e.priority = 5;

    // The highest priority must come first although word 9, bit 31 would sort late, and priority 0
    // must come last although word 0 would sort early. The cast is allowed because the table
    // itself is not const.
    const_cast<StatusIconEntry*>(Find(table, 9, 31))->priority = 80;
    const_cast<StatusIconEntry*>(Find(table, 0, 20))->priority = 0;
    SortStatusIconTable(table);
    EXPECT_EQ(table.front().word, 9);
    EXPECT_EQ(table.front().bitMask, 1u << 31);
    // Among the entries tied at 5, the lowest word and then the lowest bit leads: word 0, bit 0,
    // which is mask 1.
    EXPECT_EQ(table[1].word, 0);
    EXPECT_EQ(table[1].bitMask, 1u);
    EXPECT_EQ(table.back().word, 0);
    EXPECT_EQ(table.back().bitMask, 1u << 20);
}

TEST(StatusIconPresetFile, WritesTheMarkTheNameAndOneLinePerEntry) {
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    const_cast<StatusIconEntry*>(Find(table, 6, 31))->priority = 42;
    const std::string bytes = EncodeStatusIconPreset(u"Boss", table);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    // The name line is five characters of two bytes each, so 10 bytes after the two-byte mark.
    EXPECT_EQ(bytes.substr(2, 10), Utf16(u"Boss\n"));
    // The line break in front makes this match a whole line and not the tail of a longer number
    // such as 16,31,42.
    EXPECT_NE(bytes.find(Utf16(u"\n6,31,42\n")), std::string::npos);
    size_t lines = 0;
    // Steps over whole two-byte characters from behind the mark, so a 0x0A in a high byte is not
    // counted. One name line and 240 entries give 241.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) lines += bytes[i] == '\n' && bytes[i + 1] == 0;
    EXPECT_EQ(lines, 241u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), Utf16(u"\n"));
    EXPECT_EQ(StatusIconPresetFileName(7), "STATUSICON07.dat");
}

TEST(StatusIconPresetFile, RoundTripsThePrioritiesInAnyOrder) {
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    int32_t p = 0;
    // Covers the whole range 0 to 100: the 240 entries get 0..100 twice and then 0..37.
    for (StatusIconEntry& e : table) e.priority = p++ % 101;
    const std::string bytes = EncodeStatusIconPreset(u"Mixed", table);
    std::vector<StatusIconEntry> read = BuildStatusIconTable();
    SortStatusIconTable(read);  // another order: lines are matched by state
    ASSERT_TRUE(DecodeStatusIconPreset(bytes, read));
    for (const StatusIconEntry& e : table) {
        EXPECT_EQ(Find(read, e.word, StatusIconBitNumber(e.bitMask))->priority, e.priority);
    }
    std::u16string name;
    ASSERT_TRUE(DecodeStatusIconPresetName(bytes, name));
    EXPECT_EQ(name, u"Mixed");
}

// A bad line is skipped or clamped without refusing the file. When changing the sample, note that
// a hex escape takes every hex digit after it: \xFEFF ends before "Loose" only because L is not
// one, and a name starting with A to F would be swallowed.
TEST(StatusIconPresetFile, ReadsLooseLinesAndKeepsDefaultsForMissingOnes) {
    // Windows line ends, an unknown state, a bit past 31, a priority out of
    // range, text without numbers and a line for a state the table holds.
    const std::string bytes = Utf16(u"\xFEFFLoose\r\n3,4,77\r\n\n10,20,5\n0,40,9\n6,31,250\nabc\n1,4,-3\n");
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    ASSERT_TRUE(DecodeStatusIconPreset(bytes, table));
    EXPECT_EQ(Find(table, 3, 4)->priority, 77);
    // 250 is cut to the upper limit 100; likewise the -3 for word 1, bit 4 becomes 0.
    EXPECT_EQ(Find(table, 6, 31)->priority, 100);
    EXPECT_EQ(Find(table, 1, 4)->priority, 0);
    EXPECT_EQ(Find(table, 0, 0)->priority, 0);  // "abc" reads as 0,0,0
    // No line names this state, so its default stays. Find takes bit number 1, while
    // GetStateDefaultPriority takes the mask, 2.
    EXPECT_EQ(Find(table, 0, 1)->priority, GetStateDefaultPriority(0, 2));
    std::u16string name;
    ASSERT_TRUE(DecodeStatusIconPresetName(bytes, name));
    // The name ends at the line feed alone, so the carriage return of a Windows line end remains
    // part of it.
    EXPECT_EQ(name, u"Loose\r");
}

// Each case spoils one property of a file that is otherwise well formed, apart from the empty one,
// and both decoders must refuse it.
TEST(StatusIconPresetFile, RefusesDamagedFilesAndKeepsTheTable) {
    const std::string good = EncodeStatusIconPreset(u"Good", BuildStatusIconTable());
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"odd length", good + "x"},
        {"no byte-order mark", good.substr(2)},
        {"big-endian mark", std::string("\xFE\xFF", 2) + good.substr(2)},
        {"name too long", Utf16(u"\xFEFF") + Utf16(std::u16string(40, u'n')) + Utf16(u"\n0,0,5\n")},
        {"too large", good + std::string(kStatusIconPresetFileMax, '\0')},
    };
    for (const auto& [what, bytes] : cases) {
        std::vector<StatusIconEntry> table = BuildStatusIconTable();
        // A recognisable value in each entry, so that a refused file which had already written to
        // the first entry would be noticed.
        for (StatusIconEntry& e : table) e.priority = 33;
        EXPECT_FALSE(DecodeStatusIconPreset(bytes, table)) << what;
        EXPECT_EQ(table.front().priority, 33) << what;
        std::u16string name;
        EXPECT_FALSE(DecodeStatusIconPresetName(bytes, name)) << what;
    }
}

class StatusIconPresetStoreTest : public platform::testing::TempDirTest {
protected:
    // Ends in a slash because file names are appended directly. The folder itself does not exist
    // until a write creates it.
    std::string Folder() const { return PathOf("statusicon") + "/"; }
};

TEST_F(StatusIconPresetStoreTest, SavesRewritesFindsAndDeletesByName) {
    StatusIconPresetStore store(Folder());
    store.LoadNames();
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    table.front().priority = 12;
    ASSERT_EQ(store.SlotForSave(u"A"), 0);
    ASSERT_TRUE(store.Write(0, u"A", table));  // creates the folder
    // The write has taken slot 0 for A, so a new name gets the next free one.
    ASSERT_EQ(store.SlotForSave(u"B"), 1);
    ASSERT_TRUE(store.Write(1, u"B", table));
    EXPECT_EQ(store.SlotForSave(u"A"), 0);  // an existing name rewrites its slot
    EXPECT_EQ(ReadBytes(Folder() + "STATUSICON01.dat"), EncodeStatusIconPreset(u"B", table));

    // A second store knows nothing of the first one's memory, so what it finds after LoadNames was
    // read from the files.
    StatusIconPresetStore again(Folder());
    again.LoadNames();
    EXPECT_EQ(again.Name(0), u"A");
    EXPECT_EQ(again.FindSlot(u"B"), 1);
    // The search starts beside the given slot and does not wrap: after slot 1 there is no further
    // name, hence -1.
    EXPECT_EQ(again.NextNamedSlot(0), 1);
    EXPECT_EQ(again.PrevNamedSlot(1), 0);
    EXPECT_EQ(again.NextNamedSlot(1), -1);
    std::vector<StatusIconEntry> read = BuildStatusIconTable();
    ASSERT_TRUE(again.Read(1, read));
    // Both tables come unsorted from BuildStatusIconTable, so their first entries are the same
    // state.
    EXPECT_EQ(read.front().priority, 12);

    ASSERT_TRUE(again.Remove(0));
    EXPECT_EQ(again.FindSlot(u"A"), -1);
    EXPECT_FALSE(platform::PathExists(Folder() + "STATUSICON00.dat"));
    EXPECT_EQ(again.SlotForSave(u"C"), 0);  // the lowest free slot
    EXPECT_FALSE(again.Read(0, read));
}

TEST_F(StatusIconPresetStoreTest, AllTwentySlotsUsedLeavesNoSlotForANewName) {
    StatusIconPresetStore store(Folder());
    const std::vector<StatusIconEntry> table = BuildStatusIconTable();
    for (int32_t slot = 0; slot < kStatusIconPresetSlots; ++slot) {
        // Names the slots "Pa" to "Pt"; "Pc" is therefore slot 2. Write records the name itself,
        // so no LoadNames is needed before the searches below.
        ASSERT_TRUE(store.Write(slot, u"P" + std::u16string(1, static_cast<char16_t>(u'a' + slot)), table));
    }
    EXPECT_EQ(store.SlotForSave(u"new"), -1);
    EXPECT_EQ(store.SlotForSave(u"Pc"), 2);
}

TEST_F(StatusIconPresetStoreTest, DamagedFileGivesAFreeSlotAndNoRead) {
    ASSERT_TRUE(platform::CreateDirectory(Folder()));
    // Seven bytes without a byte-order mark: neither the name nor the priorities can be decoded.
    WriteBytes(Folder() + "STATUSICON03.dat", "garbage");
    StatusIconPresetStore store(Folder());
    store.LoadNames();
    EXPECT_TRUE(store.Name(3).empty());
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    EXPECT_FALSE(store.Read(3, table));
}

// Write can create the preset folder but not its missing parent. After the failure the name must
// stay empty, or the slot would pass for a saved preset.
TEST_F(StatusIconPresetStoreTest, SaveFailsWhenTheParentFolderIsMissing) {
    StatusIconPresetStore store(PathOf("missing/statusicon") + "/");
    EXPECT_FALSE(store.Write(0, u"A", BuildStatusIconTable()));
    EXPECT_TRUE(store.Name(0).empty());
}

}  // namespace

namespace {

// The editor works with the global icon table, the client settings and the slot's preset number,
// so each test starts with defaults and no preset chosen.
class StatusIconEditorTest : public StatusIconPresetStoreTest {
protected:
    void SetUp() override {
        StatusIconPresetStoreTest::SetUp();
        GetClientSettings() = ClientSettings{};
        SetSlotStatusIconPreset(-1);
        GetStatusIconTable() = BuildStatusIconTable();
    }
    void TearDown() override {
        GetStatusIconTable() = BuildStatusIconTable();
        // Must follow the rebuilt table: this passes the table's priorities on to the states, and
        // would otherwise leave a test's saved values there.
        ApplyStatusIconPriorities();
        StatusIconPresetStoreTest::TearDown();
    }
};

TEST_F(StatusIconEditorTest, SavedPrioritiesReachTheStatesAndLoadBack) {
    CStatusIconEditor editor(Folder());
    editor.Open();
    EXPECT_EQ(editor.Filtered().size(), 240u);
    EXPECT_FALSE(editor.modified);
    // A copy, because saving and loading can sort the table and put another state at index 0.
    const StatusIconEntry first = editor.Table()[0];
    editor.SetPriority(0, 250);  // clamped
    EXPECT_EQ(editor.Table()[0].priority, 100);
    editor.StepPriority(0, +1);  // stops at 100
    EXPECT_EQ(editor.Table()[0].priority, 100);
    EXPECT_TRUE(editor.modified);
    // Hand edits reach the states only with a save.
    EXPECT_NE(GetStateIconPriority(first.word, first.bitMask), 100);
    editor.SavePreset(u"Boss");
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(editor.currentPreset, 0);
    EXPECT_EQ(GetSlotStatusIconPreset(), 0);
    // A state the state table holds takes the saved priority.
    EXPECT_EQ(GetStateIconPriority(first.word, first.bitMask), GetCharaStateTable().empty() ? 1 : 100);

    // Drops the edited value first, so the 100 seen after loading can only come from the file.
    editor.ResetToDefaults();
    editor.LoadPreset(u"Boss");
    EXPECT_EQ(editor.Table()[0].priority, 100);  // sorted first: the highest priority
    EXPECT_EQ(editor.fileName, u"Boss");

    // A second run of the editor opens on the slot's preset.
    CStatusIconEditor again(Folder());
    again.Open();
    EXPECT_EQ(again.currentPreset, 0);
    EXPECT_EQ(again.Table()[0].priority, 100);
}

TEST_F(StatusIconEditorTest, FilterNamesAndDeletion) {
    CStatusIconEditor editor(Folder());
    editor.Open();
    editor.SetFilter(7);
    for (size_t i : editor.Filtered()) EXPECT_EQ(editor.Table()[i].type, 7);
    // Filtered holds indexes into the table, so a sort that moves entries must also renew them, or
    // they would point at other types.
    editor.Sort();
    for (size_t i : editor.Filtered()) EXPECT_EQ(editor.Table()[i].type, 7);
    // 9 is refused and leaves the filter at 7, whereas a negative value such as -5 is accepted as
    // -1.
    editor.SetFilter(9);
    EXPECT_EQ(editor.filter, 7);
    editor.SetFilter(-5);
    EXPECT_EQ(editor.filter, -1);

    editor.SavePreset(u"A");
    editor.SavePreset(u"B");
    // Saving B made slot 1 current. Going back to 0 by hand lets the next step reach B, and the
    // one after it find nothing.
    editor.currentPreset = 0;
    EXPECT_TRUE(editor.NextPreset());
    EXPECT_EQ(editor.fileName, u"B");
    EXPECT_FALSE(editor.NextPreset());
    EXPECT_TRUE(editor.PrevPreset());
    EXPECT_EQ(editor.fileName, u"A");

    editor.DeletePreset(u"A");
    EXPECT_EQ(editor.Store().FindSlot(u"A"), -1);
    // Saving B set this to 1, and neither stepping back to A nor deleting A has changed it.
    EXPECT_EQ(GetSlotStatusIconPreset(), 1);  // the setting is not changed by a deletion
    editor.DeletePreset(u"nobody");
    editor.LoadPreset(u"A");  // gone: nothing changes
    EXPECT_EQ(editor.currentPreset, 0);
}

}  // namespace

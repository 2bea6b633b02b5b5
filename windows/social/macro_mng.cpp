/*
 * Moves macro lines and shortcut bar assignments between memory and named XML set files.
 * ReadMacroDocument turns a file into a MacroDocument, and Apply copies that into lines_ and the
 * shared ShortcutSlotData; saving goes the other way through CurrentDocument and
 * WriteMacroDocument. The live lines and bars are a working copy, so loading another set replaces
 * them, and a caller that wants to keep them saves first. sets_ and current_ describe the listed
 * files, and an index into them holds until the next scan. LoadCharacterMacros fills the store at
 * game start, and SaveCharacterMacros is registered as its close routine.
 */
#include "windows/social/macro_mng.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_path.h"
#include "core/text/xml_nesting.h"
#include "core/thread/lock_manager.h"
#include "game/game_input_task.h"
#include "game/slash_commands.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"
#include "session/game_send.h"
#include "session/lobby_session.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "windows/social/macro_wnd.h"
#include "windows/social/social_window_util.h"

namespace {

// Deepest element nesting accepted. TinyXML parses child elements recursively, so the depth is
// bounded before the parser sees the text.
constexpr int32_t kMaxNesting = 64;
// A shortcut text above this length is dropped whole when read, whereas a name above kNameTextMax
// is cut to it.
constexpr size_t kShortcutTextMax = 47;
constexpr size_t kNameTextMax = 258;
constexpr ArchiveId kDefaultsArchive = 1;
constexpr const char* kDefaultsName = "defaultmacro.csv";
// The position is the bar number for both reading and writing, so reordering these names would
// move the assignments in existing files to other bars.
constexpr const char* kBarNames[3] = {"NONE", "ALT", "CTR"};

std::u16string FromUtf8(const char* text) { return text ? platform::Utf8ToUtf16(text).text : std::u16string(); }

// The parser drops the spaces at either end of an element's text and joins runs
// of them, but leaves such spaces where an entity it does not know vanished
// ("&&& a" reads " a"). A text read is brought to the form the parser keeps, so
// that a document written from it reads back the same.
std::u16string JoinSpaces(std::u16string_view text) {
    std::u16string out;
    bool space = false;
    for (const char16_t c : text) {
        if (c == u' ') {
            // A run of spaces is held back as one flag until another character follows, so a
            // trailing run is not written, and the empty check drops a leading one: "  a   b "
            // becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(u' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

// The cut to maxUnits comes before the spaces are joined, so the result can be shorter than the
// limit. An element without text gives a null GetText, which FromUtf8 turns into an empty string.
std::u16string ElementText(const TiXmlElement* element, size_t maxUnits = std::u16string::npos) {
    const std::u16string text = FromUtf8(element->GetText());
    return JoinSpaces(std::u16string_view(text).substr(0, maxUnits));
}
std::string ToUtf8(const std::u16string& text) { return platform::Utf16ToUtf8(text).text; }

// The reverse of MacroLineIndex without its Alt half: 12 gives 'C', and so does 48, because both
// halves use the same 36 keys.
char16_t KeyOfLine(int32_t k) {
    const int32_t key = k % 36;
    return static_cast<char16_t>(key < 10 ? u'0' + key : u'A' + key - 10);
}

// The line index of a key character read from a file (its first character).
int32_t KeyIndex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + c - 'A';
    // Lower-case letters end here too, and ReadMacroCode skips an element with such a key.
    return -1;
}

void ReadMacroCode(const TiXmlElement* code, MacroDocument* out) {
    for (const TiXmlElement* group = code->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const int32_t base = std::strcmp(group->Value(), "ALT") == 0 ? 36 : 0;
        for (const TiXmlElement* line = group->FirstChildElement(); line; line = line->NextSiblingElement()) {
            const TiXmlAttribute* attribute = line->FirstAttribute();
            if (!attribute || !attribute->Value()) continue;
            const int32_t key = KeyIndex(attribute->Value()[0]);
            if (key < 0) continue;
            const std::u16string text = ElementText(line);
            // A line that is too long leaves the slot as it was instead of being cut, since half a
            // command could do something else.
            if (text.size() <= CMacroMng::kLineMax) out->lines[static_cast<size_t>(base + key)] = text;
        }
    }
}

// Fills the shortcut texts from the bars below "ShortcutCode"; a bar whose name is not exactly one
// of kBarNames is skipped with its slots.
void ReadShortcutCode(const TiXmlElement* code, MacroDocument* out) {
    for (const TiXmlElement* bar = code->FirstChildElement(); bar; bar = bar->NextSiblingElement()) {
        int32_t index = -1;
        for (int32_t b = 0; b < 3; ++b) {
            if (std::strncmp(bar->Value(), kBarNames[b], 7) == 0 && std::strlen(bar->Value()) == std::strlen(kBarNames[b])) {
                index = b;
            }
        }
        if (index < 0) continue;
        for (const TiXmlElement* slot = bar->FirstChildElement(); slot; slot = slot->NextSiblingElement()) {
            const TiXmlAttribute* attribute = slot->FirstAttribute();
            const char* value = attribute ? attribute->Value() : nullptr;
            if (!value || !value[0]) continue;
            const std::u16string text = ElementText(slot);
            if (text.empty() || text.size() > kShortcutTextMax) continue;
            char* end = nullptr;
            // The first character of the key is passed over unchecked and the number is read
            // behind it, so "F3" gives 3. A key without digits there leaves end at value + 1 and
            // is skipped.
            const long number = std::strtol(value + 1, &end, 10);
            if (end == value + 1 || number < 1 || number > 12) continue;
            // Slots count from 1 in the file and from 0 in the array: "F3" of "ALT" is 1 * 12 + 3
            // - 1 = 14.
            out->shortcuts[static_cast<size_t>(index * 12 + number - 1)] = text;
        }
    }
}

// LinkEndChild hands the new node to its parent, so the tree frees the nodes and the returned
// pointer is good only while the document lives.
TiXmlElement* AddText(TiXmlElement* parent, const char* name, const std::string& text) {
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text.c_str()));
    parent->LinkEndChild(element);
    return element;
}

// Returns a pointer into the settings block itself, so writing through it changes the setting. A
// slot outside 0 to 3 gives null, which both callers check.
char16_t* SlotMacroName(SettingsBlock& block, int32_t slot) {
    switch (slot) {
        case 0: return block.MacroName1;
        case 1: return block.MacroName2;
        case 2: return block.MacroName3;
        case 3: return block.MacroName4;
        default: return nullptr;
    }
}

}  // namespace

// Builds the result in a local document and moves it out at the end, so a refused text leaves *out
// untouched. A null out just checks the text. A missing "Name" is no failure here; ScanMacroFiles
// is what turns nameless documents away.
bool ReadMacroDocument(std::string_view bytes, MacroDocument* out) {
    MacroDocument document;
    const std::string text = XmlParserText(bytes);
    if (XmlNestingDepth(text.c_str()) > kMaxNesting) return false;
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (xml.Error()) return false;
    const TiXmlElement* root = xml.RootElement();
    if (!root) return false;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Value(), "Name") == 0) {
            document.name = ElementText(e, kNameTextMax);
        } else if (std::strcmp(e->Value(), "MacroCode") == 0) {
            ReadMacroCode(e, &document);
        } else if (std::strcmp(e->Value(), "ShortcutCode") == 0) {
            ReadShortcutCode(e, &document);
        }
    }
    if (out) *out = std::move(document);
    return true;
}

// Elements go out in a fixed order, with empty lines and slots omitted; a reader starts from an
// empty document, so what is omitted comes back empty.
std::string WriteMacroDocument(const MacroDocument& document) {
    TiXmlDocument xml;
    xml.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement("Config");
    xml.LinkEndChild(root);
    AddText(root, "Name", ToUtf8(document.name));
    auto* macros = new TiXmlElement("MacroCode");
    macros->SetAttribute("Version", "1.0");
    root->LinkEndChild(macros);
    for (int32_t group = 0; group < 2; ++group) {
        auto* element = new TiXmlElement(group == 0 ? "ALT" : "CTR");
        macros->LinkEndChild(element);
        // The "ALT" group is written first although its lines are the second half of the array.
        // This base must agree with the one in ReadMacroCode, or Ctrl and Alt lines would change
        // places on reload.
        const int32_t base = group == 0 ? 36 : 0;
        for (int32_t k = 0; k < 36; ++k) {
            const std::u16string& line = document.lines[static_cast<size_t>(base + k)];
            if (line.empty()) continue;
            TiXmlElement* code = AddText(element, "CODE", ToUtf8(line.substr(0, CMacroMng::kLineMax)));
            code->SetAttribute("KEY", std::string(1, static_cast<char>(KeyOfLine(k))).c_str());
        }
    }
    auto* shortcuts = new TiXmlElement("ShortcutCode");
    shortcuts->SetAttribute("Version", "1.0");
    root->LinkEndChild(shortcuts);
    for (int32_t bar = 0; bar < 3; ++bar) {
        auto* element = new TiXmlElement(kBarNames[bar]);
        shortcuts->LinkEndChild(element);
        for (int32_t slot = 0; slot < 12; ++slot) {
            const std::u16string& text = document.shortcuts[static_cast<size_t>(bar * 12 + slot)];
            if (text.empty()) continue;
            TiXmlElement* code = AddText(element, "CODE", ToUtf8(text));
            code->SetAttribute("KEY", ("F" + std::to_string(slot + 1)).c_str());
        }
    }
    TiXmlPrinter printer;
    xml.Accept(&printer);
    return printer.CStr();
}

// 'C' gives 12, and 48 with Alt. Lower-case letters give -1, so callers pass upper-case keys.
int32_t MacroLineIndex(bool alt, char16_t key) {
    int32_t k = -1;
    if (key >= u'0' && key <= u'9') k = key - u'0';
    if (key >= u'A' && key <= u'Z') k = 10 + key - u'A';
    if (k < 0) return -1;
    return alt ? 36 + k : k;
}

// ---- the store ----

CMacroMng::CMacroMng() {
    // The default way to show a refusal is a message box. SaveSet tests the function before
    // calling it, so it may also be emptied.
    showMessage = [](const char* key) {
        const std::u16string text = social::Text(key);
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    };
}

CMacroMng& CMacroMng::Instance() {
    static CMacroMng mng;
    return mng;
}

std::string CMacroMng::Folder() const {
    return configFolder.empty() ? platform::NativePath(BaseDirectoryFile("config")) : configFolder;
}

std::string CMacroMng::PathOf(const std::string& fileBase) const { return Folder() + "/" + fileBase + ".xml"; }

std::u16string CMacroMng::GetCurrentSetName() const { return SetName(current_); }

// An index out of range gives an empty name, including the -1 that stands for no current set.
// Callers rely on this and read an empty name as "no such set".
std::u16string CMacroMng::SetName(int32_t index) const {
    if (index < 0 || index >= CountSets()) return {};
    return sets_[static_cast<size_t>(index)].name;
}

// The comparison is exact, including case, and the first match wins when two files carry the same
// name.
int32_t CMacroMng::FindSet(const std::u16string& name) const {
    for (int32_t i = 0; i < CountSets(); ++i) {
        if (sets_[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

void CMacroMng::SetLine(int32_t index, const std::u16string& text) {
    if (index < 0 || index >= MacroDocument::kLines) return;
    lines_[static_cast<size_t>(index)] = text.substr(0, kLineMax);
}

// Collects the live state, not what the set's file holds: the lines from lines_ and the three bars
// from ShortcutSlotData. A slot that is empty or has no command text stays empty in the document.
MacroDocument CMacroMng::CurrentDocument(const std::u16string& name) const {
    MacroDocument document;
    document.name = name;
    document.lines = lines_;
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    for (int32_t bar = 0; bar < 3; ++bar) {
        for (int32_t slot = 0; slot < 12; ++slot) {
            ShortcutEntry entry;
            if (!slots.GetOnPage(bar, slot, true, &entry) || entry.type == kShortcutEmpty) continue;
            std::u16string text;
            if (BuildShortcutCommandText(entry.id, entry.sub, entry.type, &text)) {
                document.shortcuts[static_cast<size_t>(bar * 12 + slot)] = text;
            }
        }
    }
    return document;
}

// Replaces the working lines and bars with a document's and then redraws what shows them. Index
// 26, for example, becomes bar 2, slot 2.
void CMacroMng::Apply(const MacroDocument& document) {
    lines_ = document.lines;
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    // The loop below skips empty texts, so without this clearing the assignments of the previous
    // set would stay in those slots.
    slots.ClearAll();
    for (int32_t i = 0; i < MacroDocument::kShortcuts; ++i) {
        const std::u16string& text = document.shortcuts[static_cast<size_t>(i)];
        if (!text.empty()) slots.SetEntry(i / 12, i % 12, ParseShortcutCommandText(text));
    }
    RefreshShortcutIcons(0xFFFFFFFFu);
    RefreshMacroWnd();
}

// The name is cut before the lookup, so a long name finds the set that was listed under its cut
// form. Saving writes the working lines and bars, whichever set they were loaded from.
bool CMacroMng::SaveSet(const std::u16string& name) {
    const std::u16string kept = name.substr(0, kMaxNameLength);
    if (kept.empty()) return false;
    int32_t index = FindSet(kept);
    if (index < 0) {
        if (CountSets() >= kMaxSets) {
            if (showMessage) showMessage("GAME_MACRO_NUM_FILE_OVER");
            return false;
        }
        std::string base;
        for (int32_t n = 0; n < 100 && base.empty(); ++n) {
            char candidate[24];
            std::snprintf(candidate, sizeof candidate, "MACRO%02d", n);
            // A candidate must be free both in the list and on disk, because a scan passes over
            // unreadable or nameless files, and those would otherwise be overwritten. With MACRO00
            // and MACRO02 taken, the new set gets MACRO01.
            const bool used = std::any_of(sets_.begin(), sets_.end(), [&](const SetEntry& e) { return e.fileBase == candidate; });
            if (!used && !platform::PathExists(PathOf(candidate))) base = candidate;
        }
        if (base.empty()) return false;
        sets_.push_back({kept, base});
        index = CountSets() - 1;
    }
    // The set becomes current before its file is written, so it stays listed and current even when
    // the write fails and false is returned.
    current_ = index;
    const std::string folder = Folder();
    platform::CreateDirectory(folder);
    return platform::WriteFileAtomically(PathOf(sets_[static_cast<size_t>(index)].fileBase),
                                         WriteMacroDocument(CurrentDocument(kept)));
}

// Loading overwrites the working lines and bars without saving them. The result tells whether the
// set was listed, not whether its file could be read; an unreadable one loads as empty.
bool CMacroMng::SelectSet(int32_t index) {
    if (index < 0 || index >= kMaxSets || index >= CountSets() || sets_[static_cast<size_t>(index)].name.empty()) {
        return false;
    }
    current_ = index;
    LoadCurrentSet();
    return true;
}

// Rebuilds the list from disk and leaves the lines and bars alone. Positions can change, so the
// current name is taken before the list is emptied and looked up afterwards; if the lookup misses,
// no set is current.
bool CMacroMng::ScanMacroFiles() {
    const std::u16string remembered = GetCurrentSetName().substr(0, 15);
    sets_.clear();
    current_ = -1;
    const auto entries = platform::ListDirectory(Folder());
    if (!entries) return false;
    for (const platform::DirectoryEntry& entry : *entries) {
        if (CountSets() >= kMaxSets) break;
        const std::string& file = entry.name;
        // The length test keeps size() - 4 from wrapping around and drops a file called just
        // ".xml". The extension is compared in lower case.
        if (entry.isDirectory || file.size() <= 4 || file.compare(file.size() - 4, 4, ".xml") != 0) continue;
        std::string bytes;
        if (platform::ReadWholeFile(Folder() + "/" + file, bytes) != platform::ReadStatus::Ok) continue;
        MacroDocument document;
        if (!ReadMacroDocument(bytes, &document) || document.name.empty()) continue;
        sets_.push_back({document.name.substr(0, kMaxNameLength), file.substr(0, std::min<size_t>(file.size() - 4, 16))});
    }
    if (!remembered.empty()) current_ = FindSet(remembered);
    return !sets_.empty();
}

// Does nothing without a current set. A file that cannot be read or parsed applies an empty
// document, which clears the lines and bars.
void CMacroMng::LoadCurrentSet() {
    if (current_ < 0 || current_ >= CountSets()) return;
    MacroDocument document;
    std::string bytes;
    if (platform::ReadWholeFile(PathOf(sets_[static_cast<size_t>(current_)].fileBase), bytes) != platform::ReadStatus::Ok ||
        !ReadMacroDocument(bytes, &document)) {
        document = MacroDocument{};
    }
    Apply(document);
}

void CMacroMng::LoadDefaults() {
    MacroDocument document;
    {
        LockKeeper_LoadAndContainer lock;
        uint32_t size = 0;
        const ArchiveBlock block = LoadArchiveFile(kDefaultsArchive, kDefaultsName, &size);
        if (!block || !ReadMacroDocument(std::string_view(reinterpret_cast<const char*>(block.get()), size), &document)) {
            document = MacroDocument{};
        }
    }
    // Just the lines and bars change: the current set stays current, and its file keeps its old
    // content until the next SaveSet.
    Apply(document);
}

// Removes the file but not the list entry; the caller follows with ScanMacroFiles to bring the
// list up to date.
void CMacroMng::DeleteSetFile(const std::u16string& name) {
    const int32_t index = FindSet(name);
    if (index < 0) return;
    platform::RemovePath(PathOf(sets_[static_cast<size_t>(index)].fileBase));
}

void CMacroMng::Clear() {
    sets_.clear();
    current_ = -1;
    lines_ = {};
}

// ---- running and the game's start and end ----

bool RunMacro(bool alt, char16_t key) {
    const int32_t index = MacroLineIndex(alt, key);
    if (index < 0) return false;
    const std::u16string& line = CMacroMng::Instance().Line(index);
    if (line.empty()) return false;
    // A slash line that no local command takes is the server's command.
    if (line[0] == u'/' && DispatchSlashCommand(line)) return true;
    SendChat(line.c_str());
    return true;
}

void LoadCharacterMacros() {
    CMacroMng& mng = CMacroMng::Instance();
    // Starts from nothing so that the sets and lines of a character played before do not carry
    // over.
    mng.Clear();
    const int32_t slot = GetSelectedCharaSlot();
    static const char16_t* const kSlotNames[4] = {u"Chara1", u"Chara2", u"Chara3", u"Chara4"};
    const std::u16string chosen = slot >= 0 && slot < 4 ? kSlotNames[slot] : u"Default";
    const char16_t* remembered = SlotMacroName(GetClientSettings().block, slot);
    // The name remembered in the settings goes first, then the slot's own one: slot 1 with nothing
    // remembered looks for "Chara2", and a slot outside 0 to 3 for "Default".
    const std::u16string name = remembered && remembered[0] ? remembered : chosen;
    if (!mng.ScanMacroFiles() || mng.FindSet(name) < 0) {
        mng.LoadDefaults();
        // The defaults are saved under the slot's own name even when another name was remembered.
        // If that set is not listed after the scan, SelectSet refuses -1, LoadCurrentSet does
        // nothing, and the defaults stay in memory with no set current.
        mng.SaveSet(chosen);
        mng.ScanMacroFiles();
        mng.SelectSet(mng.FindSet(chosen));
    } else {
        mng.SelectSet(mng.FindSet(name));
    }
    mng.LoadCurrentSet();
}

void SaveCharacterMacros() {
    CMacroMng& mng = CMacroMng::Instance();
    const std::u16string name = mng.GetCurrentSetName();
    // Without a current set there is no name to save under, and the remembered name in the
    // settings stays as it is.
    if (name.empty()) return;
    mng.SaveSet(name);
    if (char16_t* slotName = SlotMacroName(GetClientSettings().block, GetSelectedCharaSlot())) {
        const std::u16string kept = name.substr(0, 15);
        std::copy(kept.begin(), kept.end(), slotName);
        // std::copy writes no terminator; without this one "Raid" copied over "Chara1" would read
        // "Raida1".
        slotName[kept.size()] = u'\0';
    }
}

void RegisterMacroRoutines() {
    GameWindowEntry entry;
    entry.name = "Macros";
    entry.close = SaveCharacterMacros;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderMacros;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("LoadMacros", LoadCharacterMacros);
    RegisterWindowAction("RunMacroCtrlC", [] { RunMacro(false, u'C'); });
    RegisterWindowAction("RunMacroCtrlX", [] { RunMacro(false, u'X'); });
    // Ctrl or Alt with a digit or letter key (virtual key codes equal the characters).
    GetInputOptions().chatMacro = [](bool alt, int32_t key) { return RunMacro(alt, static_cast<char16_t>(key)); };
    ShortcutMacroSets& sets = GetShortcutMacroSets();
    sets.currentSet = [] { return CMacroMng::Instance().GetCurrentSetIndex(); };
    sets.stepSet = [](int32_t page, int32_t step) {
        CMacroMng& macros = CMacroMng::Instance();
        const int32_t count = macros.CountSets();
        if (count <= 0) return page;
        // The set being left keeps its lines and bars.
        const std::u16string current = macros.GetCurrentSetName();
        if (!current.empty()) macros.SaveSet(current);
        // The second remainder brings a negative step back into range: from page 0 with step -1
        // and 3 sets, -1 % 3 is -1, then -1 + 3 = 2.
        const int32_t next = ((page + step) % count + count) % count;
        if (!macros.SetName(next).empty()) macros.SelectSet(next);
        return next;
    };
}

#pragma once
// The macro store (CMacroMng): 72 macro lines of at most 48 characters (Ctrl
// and Alt with "0".."9" and "A".."Z") and up to 20 named macro sets, each an
// XML file "<file base>.xml" in the "config" folder under the base directory
// that also holds the three shortcut bars' assignments. Files are read and
// written with TinyXML; the defaults come from "defaultmacro.csv" (an XML
// document) in data archive 1. Each character slot remembers its last set.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a macro set document holds.
struct MacroDocument {
    static constexpr int32_t kLines = 72;
    static constexpr int32_t kShortcuts = 36;  // bar * 12 + slot - 1
    std::u16string name;
    std::array<std::u16string, kLines> lines;
    std::array<std::u16string, kShortcuts> shortcuts;  // their text forms
};

// Reads a set document (or the defaults' document): refuses text that is not
// XML, has no root, or nests deeper than 64 elements. Lines longer than 48
// characters and shortcut texts longer than 47 are left out; unknown
// elements are skipped. Spaces at either end of a text are dropped and runs of
// them joined, as the parser does, so a written document reads back the same.
bool ReadMacroDocument(std::string_view bytes, MacroDocument* out);
// The UTF-8 document of a set: declaration, "Config", "Name", "MacroCode"
// with the non-empty lines, "ShortcutCode" with the non-empty slots.
std::string WriteMacroDocument(const MacroDocument& document);
// The line index of a macro key (upper-case "0".."9", "A".."Z"), plus 36 with
// Alt; -1 for any other key.
int32_t MacroLineIndex(bool alt, char16_t key);

class CMacroMng {
public:
    static constexpr int32_t kMaxSets = 20;
    static constexpr size_t kMaxNameLength = 16;
    static constexpr size_t kLineMax = 48;

    struct SetEntry {
        std::u16string name;
        std::string fileBase;
    };

    static CMacroMng& Instance();

    int32_t CountSets() const { return static_cast<int32_t>(sets_.size()); }
    std::u16string GetCurrentSetName() const;
    int32_t GetCurrentSetIndex() const { return current_; }
    std::u16string SetName(int32_t index) const;
    int32_t FindSet(const std::u16string& name) const;
    // Saves the lines and bars under a name: a listed set of that name is
    // written again and becomes current, another name gets the first free
    // "MACRO%02d" file and is listed. A 21st set is refused with
    // "GAME_MACRO_NUM_FILE_OVER" and nothing is written. False when nothing
    // was saved.
    bool SaveSet(const std::u16string& name);
    // Makes a listed set current and loads it; false above 19 or unlisted.
    bool SelectSet(int32_t index);
    // Lists the "*.xml" files of the config folder that hold a "Name" (at
    // most 20); the current set's name stays current when listed again.
    bool ScanMacroFiles();
    void LoadCurrentSet();
    void LoadDefaults();
    void DeleteSetFile(const std::u16string& name);
    // No sets, none current, empty lines (the start of every game).
    void Clear();

    const std::u16string& Line(int32_t index) const { return lines_[static_cast<size_t>(index)]; }
    // Stores a macro line (cut to 48 characters).
    void SetLine(int32_t index, const std::u16string& text);

    // The config folder (a test points it elsewhere); empty: below the base directory.
    std::string configFolder;
    // Where refusals go; a test installs its own.
    std::function<void(const char* key)> showMessage;

private:
    CMacroMng();
    std::string Folder() const;
    std::string PathOf(const std::string& fileBase) const;
    MacroDocument CurrentDocument(const std::u16string& name) const;
    void Apply(const MacroDocument& document);

    std::array<std::u16string, MacroDocument::kLines> lines_;
    std::vector<SetEntry> sets_;
    int32_t current_ = -1;
};

// Ctrl or Alt with a key: the line runs as a slash command when a local
// command takes it, else goes out as chat. False for another key or an empty
// line.
bool RunMacro(bool alt, char16_t key);
// The game start: the character slot's set (or the defaults saved under
// "Chara1".."Chara4"), loaded and current.
void LoadCharacterMacros();
// Logout and server change: the current set is saved and remembered by the slot.
void SaveCharacterMacros();
void RegisterMacroRoutines();

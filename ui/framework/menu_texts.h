#pragma once
// Menus and label lists whose texts come from the text table: each window or
// manager keeps its own and fills it once the table is loaded (and again after
// a reload, since the texts are copies). Header only, so the window families
// below the framework library use it without linking it.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "ui/framework/popup_menu.h"

// The text of a key built from keyFormat and index ("GAME_RIDE_PLACE_%d" with
// 2 is the text of "GAME_RIDE_PLACE_2"); a format without a number is the key
// itself. An absent key gives an empty text.
inline std::u16string LookupIndexedText(const char* keyFormat, int32_t index) {
    char key[128];
    const int written = std::snprintf(key, sizeof key, keyFormat, index);
    if (written < 0 || static_cast<size_t>(written) >= sizeof key) return {};
    return LookupTextF("%s", key);
}

// The texts of keyFormat with first, first + 1, ... (count of them).
inline std::vector<std::u16string> LookupTextList(const char* keyFormat, int32_t count, int32_t first = 0) {
    std::vector<std::u16string> texts;
    texts.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int32_t i = 0; i < count; ++i) texts.push_back(LookupIndexedText(keyFormat, first + i));
    return texts;
}

// A list of label texts keyFormat with 0..count-1, kept until the next Fill.
class TextList {
public:
    TextList(const char* keyFormat, int32_t count) : keyFormat_(keyFormat), texts_(Size(count)) {}
    void Fill() { texts_ = LookupTextList(keyFormat_, static_cast<int32_t>(texts_.size())); }
    // Empty for an index out of range.
    const char16_t* At(int32_t i) const {
        return i >= 0 && static_cast<size_t>(i) < texts_.size() ? texts_[static_cast<size_t>(i)].c_str() : u"";
    }

private:
    static size_t Size(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }
    const char* keyFormat_;
    std::vector<std::u16string> texts_;
};

// A zero-ended popup item list (for ShowPopupMenu) with fixed colours and
// commands, whose texts are filled from the text table.
class MenuTexts {
public:
    struct Entry {
        int32_t colourIndex;
        int32_t command;
    };

    MenuTexts(std::vector<Entry> entries) : entries_(std::move(entries)) { Rebuild(); }
    MenuTexts(int32_t colourIndex, int32_t firstCommand, int32_t count) {
        for (int32_t i = 0; i < count; ++i) entries_.push_back(Entry{colourIndex, firstCommand + i});
        Rebuild();
    }
    MenuTexts(const MenuTexts&) = delete;
    MenuTexts& operator=(const MenuTexts&) = delete;

    // Entry i takes the text of keyFormat formatted with first + i.
    void Fill(const char* keyFormat, int32_t first = 0) {
        texts_ = LookupTextList(keyFormat, static_cast<int32_t>(entries_.size()), first);
        Rebuild();
    }

    // count + 1 items; the last one is all zero.
    const PopupMenuItem* Items() const { return items_.data(); }
    size_t Count() const { return entries_.size(); }
    const std::u16string& Text(size_t i) const { return texts_[i]; }
    int32_t Command(size_t i) const { return entries_[i].command; }

private:
    void Rebuild() {
        texts_.resize(entries_.size());
        items_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            items_.push_back(PopupMenuItem{texts_[i].c_str(), entries_[i].colourIndex, entries_[i].command});
        }
        items_.push_back(PopupMenuItem{});
    }

    std::vector<Entry> entries_;
    std::vector<std::u16string> texts_;
    std::vector<PopupMenuItem> items_;
};

// The colour index every menu item of the windows uses.
constexpr int32_t kMenuItemColour = 82;

// Several menus of one owner, each with its key format and commands, filled
// together.
struct MenuDesc {
    const char* keyFormat;
    std::vector<int32_t> commands;
};

class MenuTextSet {
public:
    explicit MenuTextSet(std::span<const MenuDesc> descs) : descs_(descs) {
        for (const MenuDesc& desc : descs) {
            std::vector<MenuTexts::Entry> entries;
            for (int32_t command : desc.commands) entries.push_back(MenuTexts::Entry{kMenuItemColour, command});
            menus_.push_back(std::make_unique<MenuTexts>(std::move(entries)));
        }
    }
    void Fill() {
        for (size_t i = 0; i < menus_.size(); ++i) menus_[i]->Fill(descs_[i].keyFormat);
    }
    size_t Size() const { return menus_.size(); }
    const MenuTexts& operator[](size_t i) const { return *menus_[i]; }

private:
    std::span<const MenuDesc> descs_;
    std::vector<std::unique_ptr<MenuTexts>> menus_;
};

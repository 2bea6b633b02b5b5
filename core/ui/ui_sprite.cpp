/*
 * Turns a sprite id into a rectangle and the texture of the page it lies on. Loading opens one
 * texture per page from a folder chosen by page index, flag and skin name; a lookup then searches
 * the table, sorted by id, and joins the row found with its page. Pages and skin name share one
 * static state, and a new name takes effect at the next load or reload. A skin lacking a required
 * page is dropped and all pages are read again from the plain folders.
 */
#include "core/ui/ui_sprite.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/ui/ui_sprite_table.h"
#include "engine3d/texture_file.h"

namespace {

constexpr const char* kUiFolder = "data\\sprite\\interface\\UI";
constexpr const char* kInterfaceFolder = "data\\sprite\\interface";
// Pages below this index must all exist in a skin.
constexpr int32_t kRequiredSkinPages = 51;
// Pages from this index on always come from the UI folder (or the skin).
constexpr int32_t kFixedFolderPages = 64;
constexpr uint32_t kPageColorKey = 0xFFFF00FF;

// The position is the page number used by the table rows, so the order must not change. It also
// decides the folder and whether a skin must have the page: 0 to 50 are required, 64 and 65 ignore
// the folder flag.
const UiSpritePage kPages[kUiSpritePageCount] = {
    {"winparts_00.png", 2},  // 0
    {"winparts_01.png", 2},  // 1
    {"winparts_02.png", 2},  // 2
    {"winparts_03.png", 2},  // 3
    {"winparts_04.png", 2},  // 4
    {"winparts_05.png", 2},  // 5
    {"winparts_06.png", 2},  // 6
    {"winparts_10.png", 0},  // 7
    {"winparts_11.png", 2},  // 8
    {"winparts_12.png", 2},  // 9
    {"winparts_13.png", 2},  // 10
    {"winparts_14.png", 2},  // 11
    {"winparts_15.png", 2},  // 12
    {"winparts_16.png", 2},  // 13
    {"winparts_17.png", 2},  // 14
    {"winparts_20.png", 2},  // 15
    {"winparts_21.png", 2},  // 16
    {"winparts_22.png", 2},  // 17
    {"winparts_23.png", 2},  // 18
    {"winparts_24.png", 2},  // 19
    {"winparts_25.png", 2},  // 20
    {"winparts_26.png", 2},  // 21
    {"winparts_27.png", 2},  // 22
    {"winparts_28.png", 2},  // 23
    {"winparts_29.png", 2},  // 24
    {"winparts_30.png", 2},  // 25
    {"winparts_31.png", 2},  // 26
    {"winparts_32.png", 2},  // 27
    {"winparts_33.png", 2},  // 28
    {"winparts_34.png", 2},  // 29
    {"winparts_35.png", 2},  // 30
    {"winparts_36.png", 2},  // 31
    {"winparts_37.png", 2},  // 32
    {"winparts_38.png", 2},  // 33
    {"winparts_39.png", 2},  // 34
    {"winparts_40.png", 2},  // 35
    {"winparts_41.png", 2},  // 36
    {"winparts_42.png", 2},  // 37
    {"winparts_43.png", 2},  // 38
    {"winparts_44.png", 2},  // 39
    {"winparts_45.png", 2},  // 40
    {"winparts_46.png", 2},  // 41
    {"winparts_47.png", 2},  // 42
    {"winparts_48.png", 2},  // 43
    {"winparts_49.png", 2},  // 44
    {"winparts_50.png", 2},  // 45
    {"winparts_51.png", 2},  // 46
    {"winparts_52.png", 2},  // 47
    {"winparts_53.png", 2},  // 48
    {"winparts_54.png", 2},  // 49
    {"winparts_55.png", 2},  // 50
    {"world01.png", 2},  // 51
    {"world02.png", 2},  // 52
    {"world03.png", 2},  // 53
    {"world04.png", 2},  // 54
    {"tutorial_01.png", 2},  // 55
    {"tutorial_02.png", 2},  // 56
    {"tutorial_03.png", 2},  // 57
    {"tutorial_04.png", 2},  // 58
    {"tutorial_05.png", 2},  // 59
    {"talkframe.bmp", 2},  // 60
    {"uitype_00.png", 2},  // 61
    {"uitype_01.png", 2},  // 62
    {"uitype_02.png", 2},  // 63
    {"uitype_03.png", 2},  // 64
    {"fxparts_01.png", 2},  // 65
};

using PageArray = std::array<std::unique_ptr<CTextureFile>, kUiSpritePageCount>;

struct UiSpriteState {
    // Null before the first load and after freeing. Within the array, a null entry is a page that
    // could not be opened.
    std::unique_ptr<PageArray> pages;
    std::string skin;
    // Belongs to the table and not to the pages, so it stays set when they are freed.
    bool sorted = false;
};

UiSpriteState& State() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static UiSpriteState state;
    return state;
}

std::string PlainFolder(bool useUiFolder) { return useUiFolder ? kUiFolder : kInterfaceFolder; }

std::string SkinFolder(bool useUiFolder) { return PlainFolder(useUiFolder) + "\\" + State().skin; }

// The folder page i is read from.
std::string PageFolder(int32_t index, bool useUiFolder) {
    bool skinned = !State().skin.empty();
    // The flag is ignored here. With skin "dusk" and the flag false, page 0 comes from
    // interface\dusk but page 64 from interface\UI\dusk.
    if (index >= kFixedFolderPages) return skinned ? SkinFolder(true) : kUiFolder;
    return skinned ? SkinFolder(useUiFolder) : PlainFolder(useUiFolder);
}

std::string PagePath(int32_t index, bool useUiFolder) {
    return PageFolder(index, useUiFolder) + "\\" + kPages[index].fileName;
}

std::unique_ptr<CTextureFile> CreatePage(int32_t index, bool useUiFolder) {
    auto page = std::make_unique<CTextureFile>();
    // Set before Open, so the choice is in place when the file is read.
    page->formatChoice = kPages[index].formatChoice;
    if (page->Open(PagePath(index, useUiFolder)) == 0) return nullptr;
    page->SetColorKey(kPageColorKey);
    return page;
}

// Reopens an existing page; false when the file could not be read.
bool ReopenPage(int32_t index, bool useUiFolder) {
    CTextureFile* page = (*State().pages)[index].get();
    // A page that never loaded counts as success: it stays null and does not cost the skin its
    // place.
    if (page == nullptr) return true;
    // On failure the object stays in the array, so pointers to it remain valid.
    if (page->Reopen(PagePath(index, useUiFolder)) != 1) return false;
    page->SetColorKey(kPageColorKey);
    return true;
}

void SortTable() {
    UiSpriteState& state = State();
    if (state.sorted) return;
    auto rows = UiSpriteTableRows();
    // Sorts the shared rows in place, which the binary search of LookupUiSprite relies on.
    std::sort(rows.begin(), rows.end(),
              [](const UiSpriteEntry& a, const UiSpriteEntry& b) { return a.id < b.id; });
    state.sorted = true;
}

bool IsPlainFolderName(const char* name, size_t length) {
    if (length == 0 || length > kUiSkinNameMax) return false;
    std::string_view text(name, length);
    if (text == "." || text == "..") return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control characters.
    for (char c : text)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

const UiSpritePage* GetUiSpritePage(int32_t index) {
    return index >= 0 && index < kUiSpritePageCount ? &kPages[index] : nullptr;
}

bool SetUiSkinName(const char* name) {
    // Cleared before any check, so a refused name leaves no skin instead of the old one.
    State().skin.clear();
    // Null or empty asks for the plain folders and is a success.
    if (name == nullptr || name[0] == 0) return true;
    size_t length = std::char_traits<char>::length(name);
    if (!IsPlainFolderName(name, length)) return false;
    State().skin.assign(name, length);
    return true;
}

// The pointer leads into the stored string and holds only until the skin name changes.
const char* GetUiSkinName() { return State().skin.c_str(); }

void LoadUiSprites(bool useUiFolder) {
    UiSpriteState& state = State();
    // Destroys the pages of an earlier load, so texture pointers taken from it end here.
    state.pages = std::make_unique<PageArray>();
    bool skinned = !state.skin.empty();
    for (int32_t i = 0; i < kUiSpritePageCount; ++i) {
        (*state.pages)[i] = CreatePage(i, useUiFolder);
        // With a skin, a missing page 20 restarts the load from the plain folder, while a missing
        // page 60 just stays null. Without a skin no page is required.
        if ((*state.pages)[i] == nullptr && skinned && i < kRequiredSkinPages) {
            state.pages.reset();
            LoadUiSpritesPlain(useUiFolder);
            return;
        }
    }
    SortTable();
}

void LoadUiSpritesPlain(bool useUiFolder) {
    // Clearing the name ends the mutual recursion: the second pass is not skinned and cannot fall
    // back again.
    State().skin.clear();
    LoadUiSprites(useUiFolder);
}

void ReloadUiSprites(bool useUiFolder) {
    UiSpriteState& state = State();
    if (state.pages == nullptr) return;
    bool skinned = !state.skin.empty();
    for (int32_t i = 0; i < kUiSpritePageCount; ++i) {
        // ReopenPage stands first in the condition so that it runs for each page, with or without
        // a skin.
        if (!ReopenPage(i, useUiFolder) && skinned && i < kRequiredSkinPages) {
            // Starts again at page 0, so pages already reopened from the skin are replaced by
            // plain ones.
            ReloadUiSpritesPlain(useUiFolder);
            return;
        }
    }
}

void ReloadUiSpritesPlain(bool useUiFolder) {
    State().skin.clear();
    ReloadUiSprites(useUiFolder);
}

// Texture pointers handed out before become invalid; the skin name is kept for the next load.
void FreeUiSprites() { State().pages.reset(); }

bool HasUiSpritePages() { return State().pages != nullptr; }

CTextureFile* GetUiSpritePageTexture(int32_t index) {
    const UiSpriteState& state = State();
    if (state.pages == nullptr || index < 0 || index >= kUiSpritePageCount) return nullptr;
    return (*state.pages)[index].get();
}

int32_t LookupUiSprite(int32_t id, UiSprite& out) {
    // Reset before the search, so a miss leaves a null texture and an empty rectangle.
    out = UiSprite{nullptr, {0, 0, 0, 0}, 0, 0};
    // Needed here as well, because a lookup may come before any load.
    SortTable();
    auto rows = UiSpriteTableRows();
    auto it = std::lower_bound(rows.begin(), rows.end(), id,
                               [](const UiSpriteEntry& row, int32_t wanted) { return row.id < wanted; });
    // The search stops at the first id not below the wanted one, so an id in a gap lands on the
    // next higher row and has to be compared.
    if (it == rows.end() || it->id != id) return 0;
    // May be null when the page is not loaded; the lookup still succeeds.
    out.texture = GetUiSpritePageTexture(it->page);
    // Right and bottom are exclusive: x 0, y 36 and size 12 by 12 give {0, 36, 12, 48}.
    out.source = {it->x, it->y, it->x + it->width, it->y + it->height};
    out.width = it->width;
    out.height = it->height;
    return 1;
}

#pragma once
// The interface sprites: small pictures cut from a fixed set of 66 texture
// pages. A window names a picture by its sprite id; LookupUiSprite gives the
// page texture and the source rectangle.
//
// Pages come from "data\sprite\interface\UI" (or, for pages 0-63 when the
// caller asks, "data\sprite\interface"), or from a skin folder below it. A
// skin that lacks any of pages 0-50 is dropped for the whole set.
#include <cstdint>

class CTextureFile;

inline constexpr int32_t kUiSpritePageCount = 66;
// Skin names longer than this are refused.
inline constexpr uint32_t kUiSkinNameMax = 255;

struct UiSpritePage {
    const char* fileName;
    int32_t formatChoice;  // CTextureFile format choice
};

// One picture: page index (0-65), position and size within the page, id.
struct UiSpriteEntry {
    int32_t page;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t id;
};

struct UiRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct UiSprite {
    CTextureFile* texture;
    UiRect source;
    int32_t width;
    int32_t height;
};

// The page list row of index 0-65 (null outside).
const UiSpritePage* GetUiSpritePage(int32_t index);

// The skin folder name; false (and no skin) for a name that is not one plain
// folder name of at most 255 characters.
bool SetUiSkinName(const char* name);
const char* GetUiSkinName();

// Creates the pages: from the skin folder when a skin is set, falling back to
// the plain folders when the skin lacks any of pages 0-50. Sorts the table.
void LoadUiSprites(bool useUiFolder);
// Clears the skin and creates the pages from the plain folders.
void LoadUiSpritesPlain(bool useUiFolder);
// Reopens every existing page after a device or display change (nothing
// before the first load).
void ReloadUiSprites(bool useUiFolder);
// Clears the skin and reopens every existing page from the plain folders.
void ReloadUiSpritesPlain(bool useUiFolder);
// Destroys the pages (at shutdown).
void FreeUiSprites();
bool HasUiSpritePages();
// The page's texture; null for a page that did not load or before loading.
CTextureFile* GetUiSpritePageTexture(int32_t index);

// 1 and the sprite when the id is in the table (the texture is null when its
// page did not load); otherwise 0 and a null texture.
int32_t LookupUiSprite(int32_t id, UiSprite& out);

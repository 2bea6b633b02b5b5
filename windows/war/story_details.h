#pragma once
// What the story field room window and the room edit window show of a story
// alike: its description (a scrolling text with its bar), its map picture
// ("%07d_sf.png" of archive 13), its cast faces ("%04d_01.png" of archive 15,
// with the cast names as tooltips) and its reward items. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/war/story_field_rooms.h"

// The story map and cast face pictures show their opaque magenta as
// transparent.
constexpr uint32_t kStoryPictureColourKey = 0xFFFF00FF;

// A picture of an archive held by a window: kept by name so that a lost
// device can bring it back.
class StoryArchivePicture {
public:
    // Loads the file; false (and nothing held) when it cannot be read. With a
    // colour key, pixels of that colour become transparent (the story
    // pictures' magenta).
    bool Load(int32_t archive, const std::string& name, uint32_t colourKey = 0);
    void Clear();
    // Device loss: the texture goes, the name stays for Reload.
    void Release() { file_.reset(); }
    bool Reload();
    bool Loaded() const { return file_ != nullptr && file_->IsLoaded(); }
    CTextureFile* File() const { return file_.get(); }
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<CTextureFile> file_;
    int32_t archive_ = -1;
    std::string name_;
    uint32_t colourKey_ = 0;
};

// The map picture and the cast faces of a story.
struct StoryPictures {
    // The entry's map picture and its faces above 0, filled from the first
    // face slot without gaps; null clears them.
    void Load(const StoryCaptureRecord* entry);
    void Clear();
    void Release();
    void Reload();

    StoryArchivePicture map;
    std::array<StoryArchivePicture, kStoryCastFaces> faces;
};

// A reward icon: a double click does nothing.
class CStoryFieldIcon : public CItemIcon {
public:
    void Use() override {}
};

// The story half of a room window: made from the window's layout parts
// "STC_STORY", "BAR_STORY", "IMG_STORY", "IMG_CHARA" (+ addx) and
// "ITEM_ICON" (+ addx).
class StoryDetailsPanel {
public:
    // faceTipFirst: the tooltip key of the first face (one per face).
    void Create(CCtrlDialog* owner, const char16_t* layout, int32_t faceTipFirst);
    // Empties the text (bar hidden), the pictures and the rewards.
    void Clear();
    // Shows the entry (null: cleared).
    void Show(const StoryCaptureRecord* entry);
    // The wheel turned over the owner (screen point): scrolls the text by a
    // line per notch when over it. True when taken.
    bool Wheel(int32_t delta, int32_t screenX, int32_t screenY);
    // The text follows its bar.
    void Follow();
    // Hides or shows the text, its bar and the rewards (the compact room).
    void SetShown(bool shown);
    void Draw(vanta::CCtrlBase& owner) const;
    // The cast name of a face tooltip key, or empty.
    std::u16string FaceTip(int32_t key) const;
    bool IsFaceTip(int32_t key) const { return key >= faceTipFirst_ && key < faceTipFirst_ + kStoryCastFaces; }

    const StoryCaptureRecord* Entry() const { return entry_; }
    std::u16string Text() const;
    int32_t RewardItemId(int32_t index) const;

    vanta::CStatic text;
    vanta::CScrollBar bar;
    std::array<CStoryFieldIcon, kStoryRewards> rewards;
    StoryPictures pictures;
    vanta::Rect mapRect{};
    std::array<vanta::Rect, kStoryCastFaces> faceRects{};

private:
    CCtrlDialog* owner_ = nullptr;
    const StoryCaptureRecord* entry_ = nullptr;
    int32_t faceTipFirst_ = 0;
    int32_t lastBar_ = 0;
};

// Draws a picture stretched into a rectangle of the window.
void DrawStoryPicture(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, const vanta::Rect& r);
// Draws the part of a picture from its top left at its own size, cut to a
// rectangle of the window.
void DrawStoryPictureCut(vanta::CCtrlBase& owner, const StoryArchivePicture& picture, const vanta::Rect& r);
// A static's text (empty for none).
std::u16string StoryStaticText(const vanta::CStatic& s);

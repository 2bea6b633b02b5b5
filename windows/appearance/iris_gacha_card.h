#pragma once
// One iris card at a fixed place of a lottery window: face up (its picture
// in its frame with its rarity icon), face down (the back of its rarity) or
// turning (the rarity frame alone). Its owner window draws it, hit-tests it
// and asks it for its tooltip. The backs, frames and icons are shared by
// every card, loaded by the first card that needs them and released by any.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_base.h"

struct IrisCardRecord;

class CIrisGachaCard {
public:
    static constexpr int32_t kWidth = 76;
    static constexpr int32_t kHeight = 103;

    void Init(vanta::CCtrlBase* owner, int32_t x, int32_t y);
    void SetCardId(int32_t id) { cardId_ = id; }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    int32_t GetCardId() const { return cardId_; }
    // The card rect moved by the position, relative to the owner.
    vanta::Rect GetRect() const;

    void LoadPictures();
    void ReleasePictures();
    void Draw() const;
    // The tooltip of a known face-up card, else empty.
    std::u16string GetToolTipText() const;
    // The card information window for a known face-up card.
    void ShowInfo() const;
    bool HasPicture() const { return picture_ != nullptr; }
    const std::string& PictureFile() const { return pictureFile_; }

    // The card's row: null for an id of 0 or less.
    const IrisCardRecord* Row() const;

private:
    vanta::CCtrlBase* owner_ = nullptr;
    int32_t cardId_ = 0;
    int32_t mode_ = 1;
    int32_t x_ = 0, y_ = 0;
    std::unique_ptr<CTextureFile> picture_;
    std::string pictureFile_;
};

// A picture file name from a text whose "%d" takes the number (only that
// one field is filled; the text is never used as a format).
std::string IrisGachaFileName(const std::u16string& format, int32_t number);
// The shared pictures' file names, for a rarity (1..4) or frame type (0..3).
std::string IrisGachaBackFile(int32_t rarity);
std::string IrisGachaFrameFile(int32_t frameType);
std::string IrisGachaRarityFrameFile(int32_t rarity);
std::string IrisGachaRarityIconFile(int32_t rarity);
// Whether the shared pictures are loaded (any card's release drops them).
bool IrisGachaSharedPicturesLoaded();

#pragma once
// List boxes of the client: CScListBox steps its selection one row at a time
// and lets its owner set the top row; CToolListBox shows a row's full text
// as its tooltip; CIconListBox shows an item or skill picture beside each
// row and opens the item's or skill's information window on a right click.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/framework/icon_image.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ui_state.h"

namespace vanta {
class CToolTip;
}

class CScListBox : public vanta::CListBox {
public:
    // Down: with no selection row 0; otherwise the next row, scrolling by one
    // row when it is below the visible ones.
    void SelectNext() override;
    // Sets the top row when row >= 0 and at least a page of rows follows it.
    virtual void SetTopIndex(int32_t row);
};

class CToolListBox : public vanta::CListBox {
public:
    int32_t GetToolTip(int32_t toolId, void* request, int32_t extra) override;
    // Registers each visible row's rectangle under the tool id control id + row.
    virtual void RegisterToolTips(vanta::CToolTip* tip);

    int32_t parentToolTip = 0;
};

class CIconListBox;

// One row of an icon list: what it shows and the picture built for it.
struct IconListEntry {
    static constexpr int32_t kItem = 0;
    static constexpr int32_t kSkill = 1;

    CIconListBox* owner = nullptr;
    uint8_t textFlag = 1;  // set: building the picture also adds the row's text
    std::unique_ptr<CIconImage> picture;
    int32_t kind = kItem;
    int32_t id = 0;  // item ids run past 16 bits
    uint32_t textColour = 0xFFFFFFFF;
    int32_t serial = 0;
    int32_t overlayItemId = 0;
    int32_t extraMark = 0;
    int32_t dimmed = 0;
};

class CIconListBox : public CScListBox {
public:
    CIconListBox();
    ~CIconListBox() override;

    // Adds a row with its picture; false (nothing added) when the row's text
    // was refused or the kind is neither item nor skill.
    bool AddEntry(int32_t kind, int32_t id, uint32_t textColour, int32_t serial, int32_t overlayItemId,
                  int32_t extraMark);
    IconListEntry* GetEntry(int32_t row) const;
    void SetEntryDimmed(int32_t row, int32_t flag);
    // The UI sprite drawn behind each picture; false when there is no such sprite.
    bool SetFrameImage(int32_t spriteId);
    // Builds the entry's picture (adding its row text while its text flag is set).
    bool BuildPicture(IconListEntry& entry);
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }

    int32_t GetItemHeight() const override { return iconSize + 4; }
    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    void ResetContent() override;
    bool AddString(const char16_t* text, uint32_t colour) override { return CScListBox::AddString(text, colour); }
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    int32_t iconSize = 36;
    int32_t textRight = 150;
    int32_t frameSpriteId = 0;
    vanta::ImageRecord frameImage;
    uint32_t dimmedTextColour;

private:
    bool AddRowText(IconListEntry& entry, const char16_t* text, bool& result);
    bool BuildItemPicture(IconListEntry& entry, bool& result);
    bool BuildSkillPicture(IconListEntry& entry, bool& result);
    void OpenInfo(const IconListEntry& entry, int32_t screenX, int32_t screenY) const;

    std::vector<std::unique_ptr<IconListEntry>> entries_;
};

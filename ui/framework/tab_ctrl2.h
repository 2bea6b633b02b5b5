#pragma once
// Small controls of the client: a tab strip whose tabs may each have their
// own size, a strip with one preset tab, a push button drawn from three-piece
// images in eight states with a text on it, and a page counter with previous
// and next arrows.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_slider.h"

class CTabCtrl2 : public vanta::CTabCtrl {
public:
    struct TabSize {
        int32_t width = -1;  // negative: the strip's tab width or height
        int32_t height = -1;
    };

    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    // The tab's rectangle relative to the control; false past the sizes.
    bool GetTabRect(int32_t tab, vanta::Rect* out) const;
    void SetTabCount(int32_t n);
    void SetTabSize(int32_t tab, TabSize size);
    void SetTabImages(int32_t tab, const Tab& record);

    std::vector<TabSize> sizes;

private:
    // The width tab i takes in the row.
    int32_t RowWidth(int32_t tab) const;
};

// A tab strip whose tab n has as its tooltip the text of the key prefix
// followed by n (no tooltip where the text table has no such key).
class CTextTipTabCtrl : public vanta::CTabCtrl {
public:
    explicit CTextTipTabCtrl(const char* keyPrefix) : keyPrefix_(keyPrefix) {}
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    const char* keyPrefix_;
    std::u16string tip_;
};

class CPosTabCtrl : public vanta::CTabCtrl {
public:
    void InitDefaults() override;
};

class CTextButton : public vanta::CButton {
public:
    static constexpr uint32_t kAlignCentre = 0x20;
    static constexpr uint32_t kAlignRight = 0x80;

    int32_t SetText(const char16_t* text) override { return CCtrlBase::SetText(text); }
    virtual void SetTextColor(uint32_t colour);
    void Draw() override;

    // Loads the 24 sprites first .. first + 23 as eight left/middle/right groups.
    void SetFrameImages(int32_t firstSprite, int32_t extraSprite);
    // The image group the button draws now; sets the text colour for it.
    int32_t ChooseGroup();
    // Where the text starts for a text of that size.
    vanta::Point TextOrigin(const platform::Size& size) const;

    vanta::ImageRecord frames[8][3]{};
    vanta::ImageRecord extra{};
    uint8_t selectedMark = 0;
    uint32_t textAlign = 0;
    uint8_t greyWhenDisabled = 0;
    uint32_t savedTextColour = 0xFFFFFFFF;
};

class CNumberCtrl {
public:
    virtual ~CNumberCtrl() = default;

    bool Create(int32_t left, int32_t top, int32_t right, int32_t bottom, vanta::CCtrlBase* parent,
                int32_t firstButtonId);
    void SetPos(int32_t page);
    void SetCount(int32_t count);
    void SetShowTotal(int32_t flag);
    void Show(bool show);
    // True for the two arrow ids (the page may stay where it was).
    bool OnCommand(int32_t ctrlId);

    int32_t pageCount = 0;
    int32_t page = 0;
    vanta::CStatic text;
    vanta::CButton prevButton;
    vanta::CButton nextButton;
    int32_t showTotal = 0;

private:
    void WriteText();
};

#pragma once
// The map information window: the NPCs and gates of the current map, eight
// to a page, each with an icon, a name and a detail line from
// "map_info.csv". A double click on an icon highlights its mark on the
// minimap, a right click offers to walk there. The list is filled by the
// minimap whenever it rebuilds its marks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kMapInfoCommand = 7600;
inline constexpr int32_t kMapInfoPrevId = 7601;
inline constexpr int32_t kMapInfoNextId = 7602;
inline constexpr int32_t kMapInfoIconFirstId = 7603;
inline constexpr int32_t kMapInfoRows = 8;
inline constexpr int32_t kMapInfoMaxPages = 99;

struct MapInfoListEntry {
    std::u16string name;
    std::u16string detail;
    int32_t id = 0;
    uint8_t layout = 255;  // 0 both texts, 1 name only, 2 detail only, 255 neither
};

class MapInfoList {
public:
    static MapInfoList& Instance();
    // Appends the id's "map_info.csv" row; nothing for an id without one.
    void Add(int32_t id);
    void Clear() { entries_.clear(); }
    const std::vector<MapInfoListEntry>& Entries() const { return entries_; }

private:
    std::vector<MapInfoListEntry> entries_;
};

// Pages of a list: at least 1, at most 99; the rows shown on a page.
int32_t MapInfoPageCount(int32_t entries);
int32_t MapInfoRowsOnPage(int32_t entries, int32_t page);
// The page after a page button: wraps at both ends.
int32_t MapInfoTurnPage(int32_t page, int32_t pages, bool next);

// An entry's icon, showing the picture of its "map_info.csv" row: a double
// click highlights the mark, a right click asks whether to walk there.
class CMapInfoIcon : public CMapObjIcon {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void Use() override;
    int32_t listIndex = -1;  // the list index shown, -1 none
};

class CMapInformationWnd : public CCtrlDialog {
public:
    static CMapInformationWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    // Key 20 the map name, 0..7 a row's whole name, 8..15 a row's whole
    // detail, 7600 the window's own text.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void ShowPage();
    // The display device was lost: the eight icons let their pictures go.
    void ReleaseIcons();
    // The device is back: the icons of the current page show their rows' pictures again.
    void ReloadIcons();

    int32_t Page() const { return page_; }
    int32_t PageCount() const { return pages_; }
    int32_t RowsShown() const { return rowsShown_; }
    const std::u16string& RowName(int32_t row) const { return names_[static_cast<size_t>(row)]; }
    const std::u16string& RowDetail(int32_t row) const { return details_[static_cast<size_t>(row)]; }

    vanta::CButton prevButton;
    vanta::CButton nextButton;
    std::array<CMapInfoIcon, kMapInfoRows> icons;
    // The map's name, the page, "/" and the page count; each row's name and
    // detail, cut with the ellipsis where they do not fit.
    vanta::CStatic mapName;
    vanta::CStatic pageText;
    vanta::CStatic slashText;
    vanta::CStatic pageCountText;
    std::array<vanta::CStatic, kMapInfoRows> nameTexts;
    std::array<vanta::CStatic, kMapInfoRows> detailTexts;

private:
    // A row's name and detail boxes in the window, as the row shows them.
    vanta::Rect RowNameRect(int32_t row) const;
    vanta::Rect RowDetailRect(int32_t row) const;
    void SetRowToolTips(int32_t row);

    int32_t page_ = 1;
    int32_t pages_ = 1;
    int32_t rowsShown_ = 0;
    std::array<std::u16string, kMapInfoRows> names_;
    std::array<std::u16string, kMapInfoRows> details_;
    std::array<int32_t, kMapInfoRows> rowOffset_{};  // -7, 0 or +7
    std::u16string tip_;  // the text of the last tooltip asked
};

void OpenMapInfoWnd();
void CloseMapInfoWnd();
bool IsMapInfoWndOpen();
// The minimap's help icon: only while the minimap is open.
void ToggleMapInfoWnd();
void ResetMapInfoWndPosition();
void SaveMapInfoWndVisibility();
void RegisterMapInfoWindow();

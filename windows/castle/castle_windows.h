#pragma once
// The flying castle's expansion shop (the set expansion window is
// windows/item/set_expansion_window.h): the expansions of one category at a
// time in their state colours, the selected one's description and EX point
// cost, the castle's EX points, and an enter button that asks the server for
// the selected expansion when it can be obtained. The game server sends the
// states (8340) and answers a request (8343). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/sort_button.h"

struct ExpansionRecord;

// An expansion's state as the server reports it: 0 out of reach, 1 can be
// obtained, 2 obtained.
struct ExpansionState {
    uint16_t expansionId = 0;
    int8_t state = 0;
    friend bool operator==(const ExpansionState&, const ExpansionState&) = default;
};

// Every expansion's state (filled by 8340) and the selected category's
// entries.
std::vector<ExpansionState>& ExpansionStateList();
std::vector<ExpansionState>& ShownExpansionList();

// ---- the shop's rules, without a device ----

// The record of an expansion the table holds; null for an id it does not
// know (the table's stand-in record for unknown ids is not taken).
const ExpansionRecord* FindShopExpansion(int32_t id);
// The category names, one per category index from 0 up to the first index
// without an expansion.
std::vector<std::u16string> ExpansionCategoryNames();
// The entries of the state list whose expansion is in the category, in the
// state list's order.
std::vector<ExpansionState> ExpansionsOfCategory(int32_t category);
// The row colour of a state; 0 (not drawn) for an unknown state.
uint32_t ExpansionStateColour(int8_t state);
// Line breaks in a description: a line running more than 28 characters up to
// its "$R" marker is broken after 28 characters, then every marker becomes a
// line feed. Text after the last marker is left as it is.
std::u16string WrapExpansionDescription(const std::u16string& text);
// The state list built from 8340's bytes: one entry per expansion of the
// table in id order, state 0 beyond the bytes.
std::vector<ExpansionState> ExpansionStatesFromBytes(const uint8_t* bytes, int32_t count);

class CGetExpansionWnd;

// The list under the row statics: its items have no text; a press or an
// arrow key selects the row in the window.
class CGetExpansionListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    CGetExpansionWnd* owner = nullptr;
};

class CGetExpansionWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 16;
    static constexpr int32_t kWindowId = 9200;
    static constexpr int32_t kMenuButtonId = 9201;
    static constexpr int32_t kCategoryId = 9202;
    static constexpr int32_t kStaticId = 9203;
    static constexpr int32_t kEnterId = 9204;
    static constexpr int32_t kListId = 9205;
    static constexpr int32_t kDescriptionId = 16;
    static constexpr int32_t kMenuId = 10;
    static constexpr int32_t kRowStep = 14;

    static CGetExpansionWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void BuildCategories();
    void SelectCategory(int32_t index);
    void FillList();
    void RefreshRows();
    void SelectRow(int32_t index);
    void ToggleCategoryMenu();

    const std::vector<std::u16string>& Categories() const { return categories_; }
    int32_t SelectedCategory() const { return category_; }
    uint16_t SelectedExpansion() const { return selectedId_; }
    int32_t SelectedCost() const { return selectedCost_; }
    int64_t ExPoints() const { return exPoints_; }
    const std::u16string& WrappedDescription() const { return wrapped_; }
    bool MenuOpen() const { return menuOpen_; }
    vanta::CStatic& Row(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    vanta::CStatic& CategoryText() { return category_text_; }
    vanta::CStatic& Description() { return description_; }
    vanta::CButton& Enter() { return enter_; }
    CGetExpansionListBox& List() { return list_; }

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t id) override;

    // Closings by the server's answer, the map change or the close-all
    // routines: the server knows already, so no close request goes out.
    bool closeQuietly = false;

private:
    void SetEnterImages(bool enabled);
    void DrawSprite(int32_t id, const vanta::Rect& to, bool tinted);

    vanta::CButton menuButton_, enter_;
    vanta::CStatic category_text_, description_;
    std::array<vanta::CStatic, 4> captions_;
    CSortButton header_;
    CGetExpansionListBox list_;
    std::array<vanta::CStatic, kRows> rows_;
    std::vector<std::u16string> categories_;
    std::vector<PopupMenuItem> menuItems_;
    int32_t category_ = 0;
    uint16_t selectedId_ = 0;
    int32_t selectedCost_ = 0;
    int64_t exPoints_ = 0;
    std::u16string wrapped_;
    bool menuOpen_ = false;
};

void OpenGetExpansionWnd();
void CloseGetExpansionWnd();
bool IsGetExpansionWndOpen();
void ResetGetExpansionPlace();
void RegisterGetExpansionWindow();

#pragma once
// The item detail window: the picture and name of one item, its
// information lines split over up to five tabs (basic, parameters, cards,
// chip, look item), the description text and the weight line. Opened from
// item icons everywhere for a master record and, when the item exists, its
// serial; opening it again replaces the content in place. The lines come
// from item_detail_text.h. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/window_preview_view.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_preview_panel.h"
#include "windows/card/iris_card_images.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/item_detail_text.h"

struct ItemMasterRecord;

// The latest opening request (what the window shows, and where).
struct ItemInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t serial = 0;
    int32_t overlayItemId = 0;
    int32_t allowAction = 0;
    int32_t mode = 0;
    uint32_t opened = 0;  // requests so far
};

constexpr int32_t kItemInfoWindowId = 49;
constexpr int32_t kItemInfoTabs = 5;
constexpr int32_t kItemInfoRowHeight = 19;
constexpr int32_t kItemInfoFirstRow = 97;
constexpr int32_t kItemInfoPreviewSwitch = 5471;
constexpr int32_t kItemInfoCardReplace = 5403;  // asks the server to open the card replacement window
constexpr int32_t kItemInfoPossess = 5472;      // the possession (or riding) places of a partner item
constexpr int32_t kItemInfoTryOn = 5470;        // tries the item on in its preview window
// The possession menu's answers: places 0..3, and the carrier form's seats 0..2.
constexpr int32_t kItemInfoPossessFirst = 109;
constexpr int32_t kItemInfoRideFirst = 119;
constexpr int32_t kItemInfoTransform = 5460;    // starts an item transform (or undoes one)
constexpr int32_t kItemInfoRecipe = 5401;       // the recipes that make the item
constexpr int32_t kItemInfoPanelWidth = 280;
constexpr int32_t kItemInfoCardSlots = 10;
constexpr int32_t kItemInfoCardCell = 52;
constexpr int32_t kItemInfoCardTipFirst = 5404;

// The card panel's cells (two rows of five, 52 pixels) in client
// coordinates when the card header line's row starts at headerTop.
std::array<vanta::Rect, kItemInfoCardSlots> ItemInfoCardCells(int32_t headerTop);
// What a card cell shows: 0 a card, 1 an open empty slot, 2 a closed slot.
int32_t ItemInfoCardCellKind(int32_t slot, int32_t cardId, int32_t cardSlotCount);
// Whether an item kind shows a partner preview (85, 87, 88).
bool ItemInfoHasPreview(int32_t kind);
// A description shaped for a box of `rows` text rows: none without a row;
// in a box of one to three rows a run of more than 32 characters between
// line marks ("$R") is broken every 32 characters; every mark becomes a
// line feed.
std::u16string ItemInfoDescriptionForRows(std::u16string text, int32_t rows);

struct PartnerTableRow;
// Whether a partner may possess the own equipment: its partner row exists
// and its ride class is 1.
bool ItemInfoPartnerPossessable(const PartnerTableRow* row);
// Whether the item worn in a possession place takes a partner (not of kinds
// 65, 66, 110 and 111).
bool ItemInfoPlacePossessable(const ItemMasterRecord* worn);
// The possess menu's answers: the carrier form's three seats (119..121), or
// one answer (109..112) per possession place (0..3: equipment places 14, 15,
// 10, 11) whose worn item takes a partner; empty: nothing to possess.
std::vector<int32_t> ItemInfoPossessAnswers(bool carrierForm, const std::array<const ItemMasterRecord*, 4>& worn);
// The try-on button for an item: a dye (without a shown transform button),
// an equipment item the own player can wear with its look item, furniture,
// or a hair item (enabled when a hair set fits the own sex); an unjudged
// item shows none.
struct ItemTryOnChoice {
    bool shown = false;
    bool enabled = false;
    bool equipmentImages = false;
};
ItemTryOnChoice ItemInfoTryOnChoice(const ItemMasterRecord* master, int32_t lookItemId, bool transformShown,
                                    bool judged);

class CItemInfo : public CCtrlDialog {
public:
    // The camera and render target its window character (320014) is drawn
    // through.
    static WindowPreviewView& PreviewView();
    static CCamera& GetPreviewCamera() { return PreviewView().camera; }

    static CItemInfo& Instance();

    // Rebuilds the content for an item (the lines, the tabs, the name).
    void SetItem(const ItemMasterRecord* master, int32_t serial, int32_t lookItemId);
    // The owned items changed: the item is shown again, or the window closes
    // when it is gone.
    void Refresh();
    void SelectTab(int32_t index);
    void ScrollRows(int32_t rows);
    // The preview switch ("Style"): the panel shown beside the lines when
    // the item has a preview.
    void SetPreviewOn(bool on);
    bool PreviewAvailable() const { return previewAvailable_; }
    bool PreviewOn() const { return previewOn_; }
    bool PreviewShown() const { return previewAvailable_ && previewOn_; }
    // The preview area in client coordinates (empty while not shown).
    vanta::Rect PreviewArea() const;
    CWindowPreviewPanel& Preview() { return preview_; }
    // The card panel: shown on the card tab of a judged equipment item with
    // card slots; its cells and their cards.
    bool CardPanelShown() const;
    // The cells in client coordinates (empty rectangles while not shown).
    std::array<vanta::Rect, kItemInfoCardSlots> CardCells() const;
    int32_t CardAt(int32_t slot) const { return cards_[static_cast<size_t>(slot)]; }
    int32_t CardSlotCount() const { return cardSlotCount_; }
    const vanta::CButton& CardReplaceButton() const { return cardReplace_; }
    // The chip tab's chip picture, the look tab's look item icon and the
    // card header's card area picture (each hidden where it does not show).
    const CChipIcon& ChipPicture() const { return chipIcon_; }
    const CItemIcon& LookIcon() const { return lookIcon_; }
    const vanta::CPicBox& CardAreaPicture() const { return cardArea_; }

    const ItemMasterRecord* Master() const { return master_; }
    int32_t Serial() const { return serial_; }
    int32_t TabCount() const { return tabCount_; }
    const vanta::CButton& TabButton(int32_t index) const { return tabs_[static_cast<size_t>(index)]; }
    int32_t CurrentTab() const { return currentTab_; }
    int32_t TabKind(int32_t index) const;
    const item_detail::DetailText& Content() const { return content_; }
    // The lines of the current tab, in list order.
    std::vector<const item_detail::ItemInfoLine*> VisibleLines() const;
    int32_t FirstRow() const { return firstRow_; }
    int32_t RowsPerPage() const { return rowsPerPage_; }
    std::u16string ShownName() const;
    // The description of the basic tab, or of the look item on the look tab
    // (no chip), shaped for the box it is drawn in.
    std::u16string DescriptionText() const;
    // The description's box in window coordinates: over the three blank
    // rows that end the tab's lines, at most 52 high and 3 above the bottom;
    // empty on other tabs and while that row is scrolled away.
    vanta::Rect DescriptionBox() const;
    // The description's text control and its own scroll bar (at the box's
    // right edge, on the basic tab only; its position is the text's top line).
    const vanta::CStatic& DescriptionControl() const { return description_; }
    const vanta::CScrollBar& DescriptionBar() const { return descriptionBar_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnCancel() override;
    void OnClose() override;
    // The card panel's button: asks the server to open the card replacement window.
    void AskCardReplace();
    // The transform button: undoes a transformed item (7872) or starts a
    // transform of the shown item; refusals go to the chat log.
    void AskTransform();
    // The possess button: a menu of the own places a partner may possess
    // (or the carrier form's seats); refused with a chat line when none.
    void AskPossess();
    // The try-on button: the item's preview window (equipment, hair, part or
    // furniture try-on) opened with the item put on.
    void TryOn();
    bool TransformShown() const { return transform_.IsVisible(); }
    bool PossessShown() const { return possess_.IsVisible(); }
    bool TryOnShown() const { return tryOn_.IsVisible(); }
    bool TryOnEnabled() const { return tryOn_.IsEnabled(); }
    // The equipment images (1030..) or the other try-on images (1035..).
    bool TryOnShowsEquipment() const { return tryOnEquipment_; }
    const vanta::CButton& TransformButton() const { return transform_; }
    const vanta::CButton& TryOnButton() const { return tryOn_; }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    bool RecipeShown() const { return recipe_.IsVisible(); }
    bool TransformEnabled() const { return transform_.IsEnabled(); }

private:
    void BuildTabs(uint32_t mask);
    void ApplyFilter();
    // The tooltips of the tab buttons and of the card cells holding a card,
    // registered where they stand now.
    void RegisterTabTips();
    void PlaceCardTips();
    // The chip picture, the look icon and the card area picture where the
    // shown rows put them.
    void PlaceRowPictures();
    // The description control over its box with the shaped text, and its
    // scroll bar's range and place; the text follows the bar's position.
    void PlaceDescription();
    void ShowActionButtons();
    void ShowTryOnButton();
    void CreatePreviewPanel();
    void DressPreview();
    void ApplyPreview();
    void PlacePreviewControls();
    int32_t BaseWidth() const;
    void DrawCardPanel(const vanta::Rect& abs);
    void DrawPreviewPanel(const vanta::Rect& abs);
    void DrawLine(const item_detail::ItemInfoLine& line, int32_t x, int32_t y, int32_t width);

    const ItemMasterRecord* master_ = nullptr;
    int32_t serial_ = 0;
    int32_t lookItemId_ = 0;
    item_detail::DetailText content_;
    std::array<int32_t, kItemInfoTabs> tabKinds_{-1, -1, -1, -1, -1};
    int32_t tabCount_ = 1;
    int32_t currentTab_ = 0;
    int32_t firstRow_ = 0;
    int32_t rowsPerPage_ = 0;
    int32_t shownMinutes_ = -1;
    CItemIcon icon_;
    std::array<vanta::CButton, kItemInfoTabs> tabs_;
    vanta::CScrollBar scrollBar_;
    vanta::CStatic description_;
    vanta::CScrollBar descriptionBar_;
    std::u16string descriptionShown_;  // the text the control holds
    std::u16string weightText_, capacityText_, equipCapacityText_;
    int32_t minHeight_ = 148, maxHeight_ = 600;
    // The preview.
    CWindowPreviewPanel preview_{PreviewView()};
    vanta::CButton previewSwitch_;
    vanta::CButton cardReplace_;
    vanta::CButton transform_;
    vanta::CButton recipe_;
    vanta::CButton possess_;
    vanta::CButton tryOn_;
    bool tryOnEquipment_ = false;
    vanta::CPicBox previewCaption_;
    bool previewAvailable_ = false;
    bool previewOn_ = true;
    // The cards set into the ten slots (0 empty) and their pictures.
    std::array<int32_t, kItemInfoCardSlots> cards_{};
    std::array<IrisCardImages, kItemInfoCardSlots> cardImages_;
    int32_t cardSlotCount_ = 0;
    bool cardPanelItem_ = false;
    // The card button: an owned, judged piece of equipment whose opener
    // allows its actions.
    bool cardReplaceItem_ = false;
    uint32_t instanceFlags_ = 0;
    int32_t lookShownId_ = 0;  // the look item passed, else the one the instance keeps
    CChipIcon chipIcon_;
    CItemIcon lookIcon_;
    vanta::CPicBox cardArea_;
};

// Opens (or refreshes) the item information window at the screen point.
void OpenItemInfo(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                  int32_t allowAction = 0, int32_t mode = 0);
void CloseItemInfo();
// Forgets the place, height and tab the window keeps between openings (tests
// start from a fresh session with it).
void ResetItemInfoPlace();
// Gives the item icons the item, card and action cube information windows.
void InstallItemInformationWindows();
bool IsItemInfoOpen();
const ItemInfoRequest& GetItemInfoRequest();

// Refreshes the open item information window (a skill that changes what the
// player may use, an item that changed).
void RefreshItemInfo();
// The owned items of the stores in the change mask (bit per location code)
// changed: the open window refreshes when the item it shows lies in one of
// them.
void RefreshItemInfoForStores(uint32_t mask);
int32_t GetItemInfoRefreshCount();

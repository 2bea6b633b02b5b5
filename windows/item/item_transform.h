#pragma once
// The item transform windows. A transform turns a base item (chosen in the
// item detail window) into another item; the rows of the transform table
// that list the base item are its candidates. One candidate is taken at
// once; candidates of both kinds (rows of one item, rows of several) are
// sorted out by the kind selection window; otherwise the candidate list
// window shows them. A row of one item is requested at once; a row of
// several opens the material window, where the player places the other
// items before OK. The server's answer (7871) closes the material window on
// success. `ItemTransState` holds the base item and the chosen row; the
// slot rules of the material window live in `ItemTransSlots`. Main thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/misc_tables.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kTransSelectWndId = 8200, kTransSelectListId = 8202, kTransSelectOkId = 8203;
constexpr int32_t kItemTransListWndId = 8200, kItemTransListBarId = 8201, kItemTransListId = 8202;
constexpr int32_t kItemTransWndId = 8210, kItemTransIconId = 8212, kItemTransOkId = 8213, kItemTransCancelId = 8214;
constexpr int32_t kItemTransCaptionId = 7600;
constexpr int32_t kItemTransSlots = 5;

// A transform row that lists the base item.
struct ItemTransCandidate {
    int32_t resultItemId = 0;
    int32_t transformId = 0;
};

// What kind of rows a count keeps: single-item rows, multi-item rows, all.
enum class ItemTransKind : int32_t { kSingle = 0, kMulti = 1, kAll = -1 };

class ItemTransState {
public:
    static ItemTransState& Instance();
    void Reset() { *this = ItemTransState(); }

    // Set by the item detail window before a transform starts.
    void SetBase(int32_t itemId, int32_t serial);
    int32_t BaseItemId() const { return baseItemId_; }
    int32_t BaseSerial() const { return baseSerial_; }

    // The rows listing the base item, in transform id order.
    std::vector<ItemTransCandidate> Candidates() const;
    // Counts the candidates of the kind: the result item id when exactly
    // one is kept, else -1 with the candidate flags set.
    int32_t CountCandidates(ItemTransKind kind);
    // The first candidate with that result item becomes the chosen row;
    // false when there is none.
    bool Choose(int32_t resultItemId);
    // The candidate becomes the chosen row; false when its row is gone.
    bool ChooseCandidate(const ItemTransCandidate& candidate);
    // The rows the candidate list shows (the kinds whose flags are set).
    std::vector<ItemTransCandidate> ListedCandidates() const;

    const TransformEntry* Chosen() const { return chosenSet_ ? &chosen_ : nullptr; }
    int32_t ChosenResult() const { return chosenResult_; }
    bool ChosenIsMulti() const { return chosenSet_ && chosen_.multiLevel == 1; }

    bool bothKinds = false;
    bool severalSingle = false;
    bool severalMulti = false;

private:
    // Looks the row up (the table remembers its multi-item flag).
    const TransformEntry* Row(int32_t transformId) const;

    int32_t baseItemId_ = 0;
    int32_t baseSerial_ = 0;
    TransformEntry chosen_{};
    bool chosenSet_ = false;
    int32_t chosenResult_ = 0;
};

// The material window's five slots: -1 not needed, 0 needed and empty,
// otherwise the serial placed.
class ItemTransSlots {
public:
    // Lays the slots out for a row: a slot whose item has a master record is
    // needed, the first slot of the base item holds the base serial.
    void Setup(const TransformEntry& row, int32_t baseItemId, int32_t baseSerial,
               const std::function<bool(int32_t)>& hasMaster);
    // The first slot of that row item still free (0 or -1) takes the
    // serial; false when no slot takes it.
    bool Add(int32_t serial, int32_t itemId);
    // The slot empties when it holds that item; false otherwise.
    bool Remove(int32_t slot, int32_t itemId);
    // Every slot filled or not needed.
    bool Complete() const;
    // What OK sends: the base serial, then the placed serials up to the
    // first slot not needed (at most four of them), padded with 0.
    std::array<uint32_t, kItemTransSlots> Serials(int32_t baseSerial) const;

    int32_t State(int32_t slot) const { return state_[static_cast<size_t>(slot)]; }
    int32_t PlacedItem(int32_t slot) const { return placed_[static_cast<size_t>(slot)]; }
    int32_t RowItem(int32_t slot) const { return rowItem_[static_cast<size_t>(slot)]; }

private:
    std::array<int32_t, kItemTransSlots> state_{-1, -1, -1, -1, -1};
    std::array<int32_t, kItemTransSlots> placed_{};
    std::array<int32_t, kItemTransSlots> rowItem_{};
};

// A material or result icon: a double click takes a placed material out, a
// drag of one onto anything outside the window takes it out too, and an
// inventory item dropped on it counts as dropped on the window.
class CItemTransIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

class CItemTransWnd : public CCtrlDialog {
public:
    static CItemTransWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;
    void OnCancel() override;

    bool IsOpen() const { return IsCreated(); }
    // A new row chosen while the window is open.
    void Refill();
    void UpdateState();
    // An inventory item offered as material (drop or double click): the
    // owned, unflagged item fills its slot; otherwise the chat log says so.
    void OfferMaterial(int32_t serial);
    // The slot of that icon gives its material back.
    void RemoveMaterial(const CItemTransIcon* icon);
    // The window, its icons, its buttons and its caption.
    bool IsItemTransControl(const vanta::CCtrlBase* control) const;

    const ItemTransSlots& Slots() const { return slots_; }
    CItemTransIcon& Material(int32_t i) { return materials_[static_cast<size_t>(i)]; }
    CItemTransIcon& Result() { return result_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }

private:
    void ShowSlots();

    std::array<CItemTransIcon, kItemTransSlots> materials_;
    CItemTransIcon result_;
    vanta::CButton ok_, cancel_;
    vanta::CStatic caption_;
    ItemTransSlots slots_;
};

class CTransSelectWnd : public CCtrlDialog {
public:
    static CTransSelectWnd& Instance();

    int32_t OnCreate() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    bool IsOpen() const { return IsCreated(); }
    CScListBox& List() { return list_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }

private:
    CScListBox list_;
    vanta::CButton ok_;
};

class CItemTransListWnd : public CCtrlDialog {
public:
    static CItemTransListWnd& Instance();

    int32_t OnCreate() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    bool IsOpen() const { return IsCreated(); }
    // Lists the candidates of the kinds asked for; none: says so and closes.
    void Fill();
    CIconListBox& List() { return list_; }
    const std::map<int32_t, ItemTransCandidate>& Shown() const { return shown_; }

private:
    CIconListBox list_;
    vanta::CScrollBar bar_;
    vanta::CButton ok_, cancel_;
    int32_t lastBar_ = 0, lastTop_ = 0;
    std::map<int32_t, ItemTransCandidate> shown_;
};

// Where a transform from the item detail window goes: the candidates are
// counted; several open the selection or the list window (the detail
// window closes), one is chosen at once.
void StartItemTransform(int32_t baseItemId, int32_t baseSerial);
// The chosen candidate: a multi-item row opens the material window, a
// single-item row is requested at once.
void ChooseTransformCandidate(int32_t serial, int32_t resultItemId);
void OpenTransSelectWnd();
void OpenItemTransListWnd();
void OpenItemTransWnd();
// An inventory double click while the material window is open.
void AddItemTransMaterial(int32_t serial);
// Refreshes the item detail window and closes the material window.
void CloseItemTransWnd();
// The same, and the selection and list windows close too.
void CloseItemTransWindows();
bool IsItemTransOpen();
// The request (7870): the transform id and exactly five serials.
int32_t SendItemTransform(int32_t transformId, const std::array<uint32_t, kItemTransSlots>& serials);
// The shell's close orders.
void RegisterItemTransformWindows();

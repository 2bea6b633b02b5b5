#pragma once
// Content icons: the icon controls windows place for items, skills,
// emotions and text commands. Each turns its content into a picture and a
// tint, carries its own payload when dragged (item serial; level << 16 |
// skill id; emotion id; command id), and reacts to a double click and to
// drops onto it. Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/icon_ctrl.h"

struct ItemMasterRecord;
struct ItemRecord;
struct SkillEffectRecord;
struct EmotionEntry;
struct CommandRecord;

// Control ids whose drops the icons and the shortcut slots understand.
constexpr int32_t kInventoryIconId = 44;
constexpr int32_t kEquipmentIconId = 55;
constexpr int32_t kSkillIconId = 401;
constexpr int32_t kEmotionIconId = 1833;
constexpr int32_t kCommandIconId = 15224;

// Marker pictures of the item icons ("%dp.TGA" of the item archive).
constexpr int32_t kItemMarkAttached = 10000001;
constexpr int32_t kItemMarkAttachedTrade = 10000008;
constexpr int32_t kItemMarkRare = 10000007;
constexpr int32_t kItemMarkNamed = 10000005;
constexpr int32_t kItemMarkTrade = 10000006;

// The information windows of items, installed by them at start-up; an
// opener not installed opens nothing.
struct ItemInformationWindows {
    void (*card)(int32_t cardId) = nullptr;
    void (*actcube)(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial) = nullptr;
    void (*item)(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                 int32_t allowAction, int32_t mode) = nullptr;
};
void SetItemInformationWindows(const ItemInformationWindows& windows);

// The record of a serial shown from a list other than the own items (the
// warehouse and its transport list, the golem's warehouse and shop, the
// trade, stalls, the flying garden, another character's equipment),
// installed by the windows that keep those lists; null when none knows it.
using ShownItemRecordFinder = const ItemRecord* (*)(int32_t serial);
void SetShownItemRecordFinder(ShownItemRecordFinder finder);
// The record an item icon's serial names for its markers: the own items
// below 300,000,000 (from 200,000,000 the warehouse lists when not owned),
// the installed lists up to 899,999,999, nothing from 900,000,000.
const ItemRecord* ItemIconMarkerRecord(int32_t serial);

// The information window of an item at a screen point: the card window for
// kind 10, the action cube window for kind 91 (a held record must have flag
// bit 0 for either), else the item window with the extra value, the action
// flag and the mode.
void OpenItemInformation(int32_t screenX, int32_t screenY, const ItemMasterRecord* master, int32_t serial,
                         const ItemRecord* record, int32_t extra, int32_t allowAction, int32_t mode);
// The screen point of a control-relative point.
vanta::Point ControlPointOnScreen(const vanta::CCtrlBase& ctrl, int32_t x, int32_t y);

// The picture number of a skill: the record's icon number when positive,
// else the fallback id; the partner slot + 1 when a partner item grants it.
int32_t SkillPictureNumber(const SkillEffectRecord& record, int32_t fallbackId);

// The name and cost lines of a skill's tooltip at a level.
std::u16string SkillToolTip(const SkillEffectRecord& record, int32_t level);

class CItemIcon : public CIconCtrl {
public:
    CItemIcon();

    // Item icons ask for their tooltip from creation on.
    int32_t Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id,
                   const vanta::WindowCreateParams* params = nullptr) override;
    // Ignored before the control exists.
    void SetItem(int32_t serial, const ItemMasterRecord* master, int32_t attachedItemId);
    const ItemMasterRecord* SetItemId(int32_t serial, int32_t itemId, int32_t attachedItemId);
    virtual void RefreshPicture(bool changed);
    virtual bool AllowsAction() { return true; }
    virtual void SetDetailMode(int32_t value) { detailMode = value; }
    virtual int32_t GetDetailMode() const { return detailMode; }

    void DrawPicture(const vanta::Rect& rect) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;

    // The record shown: the owned item of the serial, else the override.
    const ItemRecord* Record() const;
    std::u16string ToolTipText() const;
    // The tooltip at a millisecond tick (the item timers) and a calendar
    // time in seconds since 1970 (the end date of a timed item).
    std::u16string ToolTipTextAt(uint32_t nowTick, int64_t nowEpoch) const;

    int32_t serial = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t halfTint = 0;
    uint32_t mouseFlags = 0;  // bit 2: ignore the right button; bit 4: the left
    int8_t storeKind = -1;
    const ItemRecord* recordOverride = nullptr;
    int32_t attachedItemId = 0;
    int32_t showDescription = 0;
    int32_t skipUnitCheck = 0;
    int32_t detailUsesAttached = 0;
    int32_t detailMode = 1;

    // Whether the detail window may offer actions: only for the inventory's
    // and equipment window's icons of an owned item the own player may act on.
    bool DetailAllowsAction();

private:
    bool InUnitOrUse() const;
    void SetMarker(int32_t layer, uint32_t bit, int32_t picture);
};

class CSkillIcon : public CIconCtrl {
public:
    CSkillIcon();

    // Id 0 gives null; otherwise the record of (id, level or 1), stored and
    // shown when the control exists.
    const SkillEffectRecord* SetSkill(int32_t skillId, int32_t level);
    const SkillEffectRecord* SetSkillRecord(const SkillEffectRecord* record, int32_t level);
    void Refresh();
    bool IsActive() const;
    std::u16string ToolTipText() const { return record ? SkillToolTip(*record, badgeValue) : u""; }

    void DrawPicture(const vanta::Rect& rect) override;
    void DrawBadge(const vanta::Rect& rect) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // A right press opens the skill information window at the press.
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;

    const SkillEffectRecord* record = nullptr;
};

class CEmotionIcon : public CIconCtrl {
public:
    CEmotionIcon();

    void SetEmotion(const EmotionEntry* entry);
    const EmotionEntry* SetEmotionId(int32_t id);
    void Refresh();

    void DrawPicture(const vanta::Rect& rect) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The tooltip of an owned icon with the preview flag also starts the
    // emotion's preview (unless the "EmotionPreview" setting turns it off).
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // The icon, then the preview it started while that runs.
    void Draw() override;
    void OnClose() override;
    void StartPreview();

    const EmotionEntry* entry = nullptr;
    int32_t preview = 0;
};

// The one emotion preview: the emotion shown and its effect (-1 none).
struct EmotionPreviewState {
    int32_t emotionId = -1;
    int32_t effect = -1;
};
EmotionPreviewState& GetEmotionPreview();

class CCommandIcon : public CIconCtrl {
public:
    CCommandIcon();

    int32_t Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id,
                   const vanta::WindowCreateParams* params = nullptr) override;
    void SetCommand(int32_t commandId);

    void DrawPicture(const vanta::Rect& rect) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    int32_t commandId = -1;
    const CommandRecord* row = nullptr;
};

// An item icon whose layer 4 holds the chip's picture; drawn from that layer only.
class CChipIcon : public CItemIcon {
public:
    void RefreshPicture(bool changed) override;
    void DrawPicture(const vanta::Rect& rect) override;
    void Draw() override;
    bool DragCarriesOverlays() const override { return false; }
    // A right press opens the item window (no extra value, no actions).
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
};

struct MapInfoEntry;

// A map marker: the navigation icon of the entry's id (layer 4), never dragged nor used.
class CMapObjIcon : public CIconCtrl {
public:
    CMapObjIcon();
    void SetEntry(const MapInfoEntry* entry);
    void Draw() override;
    int32_t OnMouse(uint32_t, int32_t, int32_t, uint64_t, int64_t) override { return 1; }
    void OnClose() override;

    const MapInfoEntry* entry = nullptr;
};

// A monster stamp: hidden while its reveal runs; a right click searches the
// monster guide (modes 0 and 1).
class CStampIcon : public CIconCtrl {
public:
    CStampIcon();
    void SetStamp(int32_t stampNumber, int32_t itemId);
    void StartReveal();
    void Refresh();

    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    std::u16string ToolTipText() const;

    int32_t mode = 0;  // 0..3
    int32_t letterIndex = 0;
    int32_t stampNumber = 0;
    int32_t itemId = 0;
    uint32_t revealStart = 0;
    uint32_t revealDelay = 0;
    int32_t setNumber = 0;
    std::string fileName;
};

// The name written beside an item or skill icon.
class INameIcon {
public:
    virtual ~INameIcon() = default;
    virtual vanta::Rect GetNameRect() const = 0;
    virtual std::u16string GetName() const = 0;
    virtual bool HasName() const = 0;
    uint32_t textFormat = 40;
    int32_t nameWidth = 150;
};

template <class Icon>
class CNameIcon : public Icon, public INameIcon {
public:
    vanta::Rect GetNameRect() const override {
        const vanta::Rect a = this->GetAbsRect();
        return vanta::Rect{a.right, a.top, a.right + nameWidth, a.bottom};
    }
    void Draw() override;
};

class CNameItemIcon : public CNameIcon<CItemIcon> {
public:
    std::u16string GetName() const override;
    bool HasName() const override { return master != nullptr; }
};

class CNameSkillIcon : public CNameIcon<CSkillIcon> {
public:
    std::u16string GetName() const override;
    bool HasName() const override { return record != nullptr; }
};

// "GAME_EMOTION_TOOLTIP" filled with a name and a command text.
std::u16string EmotionToolTip(const std::u16string& name, const std::u16string& command);
// Brings the desktop forward (the field takes the keyboard again).
void ActivateDesktop();

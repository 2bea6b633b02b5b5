#pragma once
// The character selection scene: the selection task ("SIRK", 15) with its
// states, and the manager that owns the room, the four slots and the dialog.
// The lobby handlers, the login flow and the other scenes reach the scene
// through task messages to SIRK/15 and through GetCharaSelectManager.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math/vector_types.h"
#include "core/task/task.h"
#include "engine3d/draw_object.h"
#include "engine3d/texture_file.h"
#include "session/session_views.h"
#include "windows/login/chara_select_dlg.h"
#include "windows/login/connect_wait.h"

constexpr int32_t kCharaSelectTaskId = 15;
constexpr int32_t kCharaCreateTaskId = 16;
constexpr int32_t kCharaSelectSlots = 4;

// Task messages (type 0x8000) of the selection and creation tasks: the
// sessions' notifications (session/session_views.h), and the creation's result.
constexpr int32_t kCharaCreateMsgResult = 1132;

// Scene states.
enum CharaSelectState : int32_t {
    kSelIdle = 0,
    kSelEntering = 1,
    kSelToLogin = 2,
    kSelFadeToCreate = 3,
    kSelStartCreate = 4,
    kSelWaitList = 5,
    kSelConnecting = 6,
    kSelFadeToDelete = 7,
    kSelWaitDelete = 8,
    kSelGameLoggedIn = 9,
    kSelFadeToSelect = 10,
};

// The game-server connect may take this long (strictly more fails).
constexpr int64_t kCharaSelectConnectTimeoutSeconds = 10;
constexpr int32_t kDeleteKeyChars = 128;

// The task's work memory.
struct CharaSelectWork {
    int32_t state = kSelIdle;
    int32_t slot = -1;
    int32_t mode = 0;
    char16_t deleteKey[kDeleteKeyChars + 1] = {};
    ConnectWait connectWait;  // the game-server connect
    std::unique_ptr<CTextureFile> outlineTexture;
    bool sessionsClosed = false;  // the way back to login has logged out already
};

// The look of a slot's character as the lobby's list gives it.
struct CharaSlotLook {
    char16_t name[19] = {};
    uint8_t race = 0, form = 0, sex = 0;
    uint16_t face = 0, hair = 0;
    uint8_t hairColor = 0;
    uint16_t hair2 = 0;
    uint8_t hairColor2 = 0;
    int32_t job = 0;
    int16_t raceRank = 0;
    uint8_t raceParts[3] = {};
    bool HasName() const { return name[0] != 0; }
};

// The list values of a slot that only the information panel reads.
struct CharaSlotRecord {
    int32_t mapId = 0;
    int32_t baseLevel = 0;
    int32_t jobLevel = 0;
    int32_t jobLevelX3 = 0;
    int32_t jobLevelX5 = 0;
    int32_t jobLevelX7 = 0;
    int32_t panelValue = 0;
    std::vector<uint32_t> equipment;  // the item ids the figure was last dressed with
};

// The lobby's character list (message 40): one array per field, each with
// at least `count` elements, in the message's order.
struct CharaListArrays {
    const char16_t (*names)[19];
    const uint8_t* race;
    const uint8_t* form;
    const uint8_t* sex;
    const uint16_t* hair;
    const uint8_t* hairColor;
    const uint16_t* hair2;
    const uint8_t* hairColor2;
    const uint16_t* face;
    const uint8_t* raceRank;
    const uint8_t* raceParts[3];
    const uint8_t* job;  // read as a signed byte
    const uint32_t* mapId;
    const uint8_t* baseLevel;
    const uint8_t* jobLevel;
    const uint16_t* panelValue;
    const uint8_t* jobLevelX3;
    const uint8_t* jobLevelX5;
    const uint8_t* jobLevelX7;
};

class CShadowedModel;
class dxRenderQueue;
class CCharacter;
class CPlayer;

class CCharaSelectManager : public CDrawObject {
public:
    CCharaSelectManager();
    ~CCharaSelectManager() override;
    CCharaSelectManager(const CCharaSelectManager&) = delete;
    CCharaSelectManager& operator=(const CCharaSelectManager&) = delete;

    bool InitDeviceObjects() override;
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    // Creates the dialog, sets up light and camera, loads the room and asks
    // for the scene's music.
    void Init();
    // Wraps slot into 0..3 (negative gives 3, 4 or more gives 0), makes it the
    // selection (kept in the settings) and refreshes the panel.
    void SelectSlot(int32_t slot);
    int32_t SelectedSlot() const { return selectedSlot_; }
    // The slot's character (object id slot + 1), or null.
    CPlayer* GetSlotPlayer(int32_t slot) const;
    // Plays the entering action on the selected slot's character; the action
    // is over when its motion has run to its end.
    void PlayEnterAction();
    bool IsEnterActionOver() const;
    // The idle action that follows it.
    void PlayEnterIdleAction();
    // Removes the four slot characters.
    void ReleaseSlotCharacters();
    void SetDialogHidden(bool hide);
    bool IsListReceived() const { return listReceived_; }
    bool HasCharacters() const { return hasCharacters_; }
    bool IsBusy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    // Shows the dialog (clearing the forced hide when asked), clears busy and
    // activates it.
    void ShowDialog(bool clearForcedHide);
    // Sets busy and hides the dialog.
    void HideDialogForAction();

    // The lobby's list and equipment (messages 40 and 41).
    void FillSlots(int32_t count, const CharaListArrays& lists);
    void ApplyListEquipment(const int32_t counts[kCharaSelectSlots], const uint32_t* const lists[kCharaSelectSlots]);
    // Walks, turns and animates the figures; runs every frame.
    void UpdateSlotCharacters(float seconds);
    // The slot whose figure a click at the screen point hits, or -1.
    int32_t PickSlot(int32_t x, int32_t y) const;

    void DrawRoom();
    void DrawFigures();
    void DrawEffects();

    int32_t SlotCount() const { return slotCount_; }
    const CharaSlotRecord& Record(int32_t slot) const { return records_[slot]; }
    const CharaSlotLook& Look(int32_t slot) const { return looks_[slot]; }
    CCharaSelectDlg& Dialog() { return dialog_; }
    const CShadowedModel& Room() const { return *room_; }

private:
    void StoreSelection(int32_t slot);
    void ResetSlotRecords(int32_t count);
    void StoreListEntry(int32_t slot, const CharaListArrays& lists);
    void ApplySlotEquipment(CPlayer& figure, const uint32_t* items, int32_t count);
    void WalkTowards(CPlayer& figure, const BoneTransform& node, float seconds);
    BoneTransform RoomNode(const char* name) const;

    int32_t selectedSlot_ = 0;
    bool listReceived_ = false;
    bool busy_ = false;
    bool hasCharacters_ = false;
    int32_t slotCount_ = 0;
    CCharaSelectDlg dialog_;
    std::unique_ptr<CShadowedModel> room_;
    std::unique_ptr<dxRenderQueue> renderQueue_;
    CharaSlotRecord records_[kCharaSelectSlots];
    CharaSlotLook looks_[kCharaSelectSlots];
};

// A slot number wrapped into 0..3: negative gives 3, 4 or more gives 0.
int32_t WrapSlot(int32_t slot);

// Creates and starts the selection task under the game task; null when there
// is no game task.
TaskNode* CreateCharaSelectTask();
// The selection and creation tasks while they live.
TaskNode* FindCharaSelectTask();
TaskNode* FindCharaCreateTask();
// The lobby refused the delete request: the list stays as it is, so a scene
// waiting for the new list shows its dialog again.
void OnCharaDeleteRefused();
// The scene's state, or -1 without a selection task.
int32_t GetCharaSelectState();
CharaSelectWork* GetCharaSelectWork();
// The task messages (code, value) the selection task has received since it
// was created.
const std::vector<std::pair<int32_t, intptr_t>>& GetCharaSelectNotices();

// The manager while the scene lives, else null.
CCharaSelectManager* GetCharaSelectManager();

// The idle motion of a slot figure: "396" for a character of type 4 whose
// left-hand weapon type is 10 or 15, else "111"; null for no character.
const char* GetSlotIdleMotion(const CCharacter* chara);
// "396" under the same condition, else null.
const char* GetEnterIdleMotion(const CCharacter* chara);

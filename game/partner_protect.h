#pragma once
// The partner-protect stage, during which typed characters do not start chat lines.
#include <cstdint>
#include <string>

#include "game/partner_protect_rooms.h"

bool IsPartnerProtectStageRunning();
void SetPartnerProtectStageRunning(bool running);

// The partner-protect manager as the camera uses it.
class CPartnerProtectMng {
public:
    // True on a stage map (map kind 17) in the free view or the overview
    // (view modes 2 and 3), while the rest of the interface is hidden.
    static bool IsInStage();
    // 0..3.
    static int32_t GetState();
    static void SetState(int32_t state);
    // The stage camera's view (0 player, 1 partner, 2 free, 3 overview):
    // only while the camera is the stage camera (mode 24); the mode is kept
    // within 0..3. NextViewMode wraps 3 to 0.
    static void SetViewMode(int32_t mode);
    static void NextViewMode();
    // Off the stage map: back to the player view with the saved camera, the
    // interface shown again when a free view had hidden it.
    static void LeaveStageView();
    // The next session's first free view starts over at the map's middle,
    // looking north from the top at the nearest zoom.
    static void ResetSavedFreeView();
    // The camera distance camera mode 24 takes in state 3.
    static float GetCameraDistance();
    // The point the camera looks at during the stage.
    static const float* GetCameraPoint();
    // Sets the main camera's target, yaw and pitch (zoom 1.0 in state 3)
    // while the state is not 0.
    static void ApplyCamera();
    // The end angle of a camera turn started during the stage.
    static void SetTurnEnd(float radians);
    static float GetTurnEnd();

    // The free view (state 2) the input pans and turns, and the "/camera_move"
    // command places: its target's x and z stay within -2048..2048.
    static void PanFreeView(float dx, float dz);
    static void SetFreeViewTarget(float x, float z);
    static void TurnFreeView(float angle);
    static float GetFreeViewYaw();

    // The stage's own moves of the player's unit: skill 5600 at the ground
    // cell, skill 5601 on the character, at level 1; the pending action is
    // cleared and the action mode set to 0 afterwards. True when the use
    // started.
    static bool UseStageGroundSkill(int32_t x, int32_t y);
    static bool UseStageTargetSkill(int32_t charaId);

    // The rooms (game/partner_protect_rooms.cpp).
    static PartnerProtectRoomState& Rooms();
    // A room request waits for its answer; a request left unanswered for
    // longer than the limit no longer blocks the next one.
    static bool IsBusy();
    static void ClearBusy();
    static bool IsInRoom() { return Rooms().inRoom; }
    // The object id of the combat NPC the stage protects (0 none yet).
    static int32_t ProtectedTargetId() { return Rooms().protectedTarget; }
    static bool IsRoomMaster();
    // The own player's entry in the room's member list, or null.
    static MemberEntry* OwnMember();

    // Room requests, each refused while busy; busy is set only when the
    // request went out. Texts go out as UTF-8 with their zero byte.
    static PPRequest RequestList(int32_t page, int32_t stageNumber, int32_t difficulty);
    static PPRequest RequestCreateOpen();
    static PPRequest RequestCreate(const std::u16string& name, const std::u16string& comment,
                                   const std::u16string& password, int32_t stageEntryId, int32_t memberLimit);
    static PPRequest RequestEdit(const std::u16string& name, const std::u16string& comment,
                                 const std::u16string& password, int32_t stageEntryId, int32_t memberLimit);
    static PPRequest RequestRoomInfo(int32_t roomId, bool fromMemberWindow);
    static PPRequest RequestJoin(int32_t roomId, const std::u16string& password);
    static PPRequest RequestReady(int32_t value);
    // The list window closed: 9053 goes out and busy is cleared.
    static void OnListClosed();

    // Answers.
    static void OnRoomListResult(int32_t code);
    static void OnOpenCreateResult(int32_t code);
    static void OnEnterRoomResult(int32_t code);
    static void OnEditResult(int32_t code);
    static void OnRoomInfoResult(int32_t code);
    static void OnReadyResult();
    static void LeaveRoom();
    static void SetWave(int32_t wave);
    static void AddResultEntry(int32_t kind, int32_t id, int32_t value);
    static void StartRespawnWait(int32_t seconds);
    // The member tab of the friend window and the menu window show the
    // member list again (after a member changed).
    static void RefreshMemberViews();
    // After a map was entered.
    static void OnMapEntered(int32_t mapKind);
    // Logout: every value back to its start, the room left.
    static void Reset();

    // The stage (game/partner_protect_stage.cpp). The protected target is
    // the combat NPC on a stage map whose type the room's stage entry names
    // as guarded; NoteCombatNpc is told of every combat NPC that appears.
    static void NoteCombatNpc(int32_t objectId, int32_t typeId);
    // The right-click menu's removal of a combat NPC: only on a stage map,
    // for one that is not fixed (its state value is 0) and whose type is not
    // the one the room's stage guards.
    static bool IsCombatNpcRemovable(int32_t objectId);
    // Every frame from the menu: a hit plays its effect, a new damage phase
    // (above 75 %, 50 %, 25 % of the HP, else the last) changes the look.
    static void WatchTargetHp();
    static int32_t DamagePhaseOf(int64_t hp, int64_t maxHp);
    // The gauge's fill: 0 without a target.
    static float TargetHpRatio();
    // Counts the combat NPCs (with state value 0) the stage skills placed, by
    // skill, after a combat NPC came, went or changed its state value.
    static void CountPlacedObjects();
    // A combat NPC came, went or changed its state value: count again and
    // let the menu show it.
    static void OnCombatNpcChanged();
    // A skill of the room's stage at this level (never the stage's own two
    // moves, 5600 and 5601), and a skill of the second list.
    static bool IsStageSkill(int32_t skillId, int32_t level);
    static bool IsSecondListSkill(int32_t skillId);

    // The stage information of a stage and difficulty (below 0: the stage's
    // name only); an empty text and false without a table row.
    static bool FormatStageInfo(int32_t stageNumber, int32_t difficulty, std::u16string* out);
    // The one text every stage information is formatted into (1024 characters).
    static std::u16string& StageInfoBuffer();
    // The search condition's tooltip text (256 characters).
    static std::u16string& SearchTipBuffer();
};

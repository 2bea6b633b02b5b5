#pragma once
// The actions a click on something in the field starts: attacking, talking
// to an NPC, opening a golem's shop, using a crop or placed furniture, using
// a map object, picking up a ground item and asking to possess. Each checks its rule,
// tests the distance in cells and either stops, reports the position and
// sends the request, or walks within range and keeps the action reserved so
// that the arrival runs it again. A possessing character never walks.
#include <cstdint>

#include "core/math/vector_types.h"
#include "field/node_manager.h"

class CMapObject;
class CMyPlayerChara;
struct CellPos;
struct GroundItem;

// By the own weapon: long-range weapons fire, type 32 does nothing, any
// other weapon strikes.
void AttackTarget(int32_t id, bool fromDoubleClick);
bool MeleeAttack(int32_t id, bool fromDoubleClick);
bool LongRangeAttack(int32_t id, bool fromDoubleClick);
void TalkToNpc(int32_t id);
void AccessGolem(int32_t id);
void AccessCropOrFurniture(int32_t id);
// The event of the map object's current state (0..9): when the own player
// stands at its access cell (a rope: within one unit of the rope's cell
// centre) the event starts {event, object cell}; otherwise it walks there
// (within three cells; onto a rope's cell) with the use reserved.
void UseMapObject(int32_t objectId);
// The event id of the object's current state; 0 when that state has none.
int32_t MapObjectEventId(const CMapObject& object);
void PickUpGroundItem(const GroundItem* item);
bool RequestPossession(int32_t targetId, int32_t place);
// The long-range sequence's answers: the aim answer (target, duration) and
// the end message.
void OnLongRangeAim(int32_t target, int32_t durationMs);
void OnLongRangeEnd();

// Runs the reserved action again (the own player arrived, or each frame
// while a reserved skill waits).
void RunReservedAction();
// The target of the pending attack, skill or item use moved (game message
// 4601): the action runs again so that the player follows it.
void OnTargetMoved();
// Ends the current walk, then reports the centre of the own cell (4600).
void StopAndReportPosition();
// Each frame of the own player: the attack target check, a reserved skill
// once nothing holds it back, and the continued attack on the marked target.
void ProcessReservedFrame();

// The own player faces the point (whole degrees; not when it stands on it).
void TurnMyPlayerTowards(CMyPlayerChara& me, const Vector3& point);
// The nearest cell within range of the target cell reached in a straight
// walkable line from the own player's cell; false when there is none.
bool FindApproach(const CMyPlayerChara& me, RouteCell target, int32_t range, CellPos* out);

#pragma once
// The end of a combat NPC's action on a partner-protect stage map (kept
// beside the combat NPC class, which the base's end of action calls it for).
class CCombatNPC;

// On a stage map (kind 17) a combat NPC whose action ends (its death) leaves
// with a flash, the guarded one with its look-change effect, and stays
// hidden and inactive until it is set up again or removed; on other maps
// nothing more happens.
void EndStageCombatNpcAction(CCombatNPC& npc);

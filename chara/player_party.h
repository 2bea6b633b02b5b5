#pragma once
// A player's standing in the own party's member list.

class CPlayer;

// Whether the player's entry in the party member list is the active one:
// the entry exists with the head value 0 (the party leader's slot).
bool IsPartyMemberActive(const CPlayer& player);

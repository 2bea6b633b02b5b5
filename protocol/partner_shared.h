#pragma once
// What the partner data and partner care handlers share: the partner
// record, the partner's shown character, the views refreshed after a
// change, and the automatic feeding.
#include <cstdint>

struct CurrentPartnerRecord;
class CClientBaseChara;

// The equipment place of the partner item.
constexpr int32_t kPartnerPlace = 18;

// The partner record when a partner is active, else null.
CurrentPartnerRecord* ActivePartner();
// The character that shows the own player's partner: its combat partner
// (kind 23) by object id, then by character id, then the ride pet the player
// rides; null without one.
CClientBaseChara* ShownPartnerChara();
// Plays an effect on the partner's shown character.
void PlayPartnerEffect(int32_t effectId);
// The detail window recomputes when open and the room list updates the own
// entry's partner values.
void RefreshPartnerViews();
// The serial of the next owned food of the automatic list that fits the
// partner's rank: -1 without a partner, 0 when none fits.
int32_t NextAutoFoodSerial();
// Automatic feeding when the partner is hungry: a line, and the meal sent
// when a food fits.
void FeedAutomatically(int32_t partnerSerial);

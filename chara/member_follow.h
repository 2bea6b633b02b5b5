#pragma once
// The own player following a party member (the trace of the party list):
// once a second it walks to the member's cell on this map, or takes the
// world route to the member's map; a member out of sight for ten seconds
// ends it.
#include <cstdint>

class CMyPlayerChara;

// Each frame while the world route's follow mode is on (and once when a
// route ends in it): the follow timer runs down, and when it is due the
// member is looked up and walked to.
void UpdateMemberFollow(CMyPlayerChara& me, float seconds);
// The next frame updates at once (the follow was started or stopped).
void ResetMemberFollowTimer();
// The timer's seconds to the next update (below 0 while waiting for an
// absent member).
float GetMemberFollowTimer();

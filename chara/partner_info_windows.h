#pragma once
// The own partner's information windows follow the partner record: the
// record's heal-time effect ends, and the window of the own player (while it
// rides) or of the own pet (while its heal time runs) is set up again.

void RefreshPartnerInfoWindows();

#!/usr/bin/env bash
# The fishing windows' gallery on the X display of the caller (the test runs
# it under Xvfb): into the game on the local realm with its fishing spot;
# after the scripted map change the character takes a fishing rod in hand,
# which opens the bait window (its first question answered with the
# equipped earthworms, 8557); four seconds later the fish guide book opens
# (8560) and shows its first page (8563); once its close icon closed it
# (8561) the lobby tells the fishing ranking (541), which opens the ranking
# window. Each window is
# saved as <gallery dir>/<window>.png and must show its content.
#   fish_bait.png        the earthworm bait in the icon's well, with its count
#   fish_guide_book.png  the category, caught fish with their marks, an uncaught row
#   fish_ranking.png     eleven anglers with their scores, then the dash rows
# Usage: fishing_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --fishing-scene 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"

. "$(dirname "$0")/gallery_steps.sh"

# --- The bait window at the layout's place (880, 420), 120 x 84: the icon's
# well has a light blue rim.
realm_said 'game -> 8557 ' 1200 || fail "the realm's fishing spot told no bait"
sleep 1.5
vyr_shoot fish_bait 876 396 128 112 "#6A88A8"

# --- The fish guide book (432 x 398) centred, once its first page came.
realm_said 'game -> 8563 ' 200 || fail "the fish guide book got no page"
sleep 3
decline_invitation
vyr_shoot fish_guide_book 292 163 440 424 "#86411F"
# Its close icon at the caption's right end (the window at 296, 185).
vyr_pointer_to 711 183
vyr_click
realm_said 'fish guide book closed' 100 || fail "closing the fish guide book told the realm nothing"

# --- The fishing ranking (548 x 344) centred, once the lobby told it.
realm_said 'lobby -> 541 ' 200 || fail "the lobby told no fishing ranking"
sleep 1.5
decline_invitation
vyr_shoot fish_ranking 234 190 556 370 "#86411F"

echo "fishing gallery test passed; pictures in $gallery"

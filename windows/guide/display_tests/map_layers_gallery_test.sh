#!/usr/bin/env bash
# The map windows' layers gallery on the X display of the caller (the test
# runs it under Xvfb), in two runs of the client on the local realm:
#   world_map_gauges.png  --map-gauges 1: the realm's recapture gauges (7116)
#                         open the world map; its third tab shows a gauge
#                         over each area of that continent
#   minimap_story.png     --story-field 1 --story-field-map 1: the realm takes
#                         the character onto the story field's map (kind 18);
#                         the minimap shows the field's units and its captain
#   minimap_arch_room.png --map-arch-rooms 1: the realm takes the character
#                         onto the ancient arch's map (kind 11), into the
#                         centre room; the minimap shows the room's picture
#                         with the arch's cast, the party mate and the arrow
#   world_map_rooms.png   the same run: the world map shows the room grid
#                         (the centre room and the four halls around it)
#   minimap_arch_hall.png --map-arch-rooms 2: the great hall, a large room;
#                         the minimap shows the hall's own picture
# A window whose box shows nothing beyond its frame fails the test.
# Usage: map_layers_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
mkdir -p "$gallery"


# The client on the realm with these options, in the game once the realm
# saw the map entry. The party invitation that follows the realm's map
# change, in the middle of the screen, is answered "back" at once, as a
# player would (once its box stands there: a loaded client draws it late, and
# a click before it walks the player): the box declines by itself half a
# minute after it came, and a later look for it waited for a box long gone.
play_on_realm() {
    export VYR_REALM_OPTIONS="--trace 1 $1"
    vyr_client_on_realm "$ARG_VYR" "$ARG_SAMPLES" "$ARG_REALM" "$out/$2"
    vyr_enter_game
    realm_said "game server: map entered" 100 || fail "no map entry"
    vyr_refuse_invitation 0 1
}
# The minimap (138 x 149 at the right edge, 10 from it, top 30) is brought in
# front by its caption.
mm_x=876
mm_y=30
minimap_to_front() {
    vyr_pointer_to $((mm_x + 40)) $((mm_y + 4))
    vyr_click
}
ARG_VYR=$1
ARG_SAMPLES=$2
ARG_REALM=$3

# ---- the recapture gauges ----
play_on_realm "--map-gauges 1" gauges
realm_sent 7116 || fail "the realm sent no recapture gauges"
# The world map at its default place (150, 64), 530 x 561: its caption
# pressed brings it in front of the windows that opened meanwhile; the third
# tab (80 x 16 from (1, 20), the third 160 px in) shows the third continent.
vyr_pointer_to $((150 + 300)) $((64 + 4))
vyr_click
vyr_pointer_to $((150 + 1 + 160 + 40)) $((64 + 20 + 8))
vyr_click
# The others' red fills, then the full gauge's green one.
vyr_until_share "$out/world_map_gauges-screen.png" 150 64 530 561 "#E04030" 8% 0.00005 ||
    fail "the world map shows no partial gauge (see $out/world_map_gauges-screen.png)"
vyr_shoot world_map_gauges 150 64 530 561 "#40E060" 0.00005 8%
vyr_stop_client_and_realm
CLIENT_PID=""

# ---- the story field's minimap ----
play_on_realm "--story-field 1 --story-field-map 1" story
# The field events' map change, then the story field's own map.
vyr_map_entries 3 || fail "the story field's map was not entered"
# The field's units, then the meadow's grass under them.
minimap_to_front
vyr_until_share "$out/minimap_story-screen.png" $mm_x $mm_y 138 149 "#FFFFFF" 3% 0.002 ||
    fail "the story field's minimap shows no unit (see $out/minimap_story-screen.png)"
vyr_shoot minimap_story $mm_x $mm_y 138 149 "#3C7A30" 0.05 8%
vyr_stop_client_and_realm
CLIENT_PID=""

# ---- the ancient arch's rooms ----
# Waits (a minute and a half at most) for the realm's arch rooms.
arch_rooms() { realm_said "game server: arch rooms sent" 900; }
play_on_realm "--map-arch-rooms 1" arch-room
arch_rooms || fail "the realm sent no arch rooms"
minimap_to_front
# The first gate stone's red mark, then the centre room's picture (the
# meadow's grass).
vyr_until_share "$out/minimap_arch_room-screen.png" $mm_x $mm_y 138 149 "#FF5050" 6% 0.001 ||
    fail "the arch room's minimap shows no cast (see $out/minimap_arch_room-screen.png)"
vyr_shoot minimap_arch_room $mm_x $mm_y 138 149 "#3C7A30" 0.05 8%
# The world map by its command: the rooms' halls around the centre room.
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_worldmap"
xdotool key --delay 80 Return
vyr_shoot world_map_rooms 150 64 530 561 "#B8A070" 0.005 8%
vyr_stop_client_and_realm
CLIENT_PID=""

play_on_realm "--map-arch-rooms 2" arch-hall
arch_rooms || fail "the realm sent no arch rooms"
minimap_to_front
# The great hall's stone floor.
vyr_shoot minimap_arch_hall $mm_x $mm_y 138 149 "#9088A8" 0.05 8%
echo "map layers gallery test passed; pictures in $gallery"

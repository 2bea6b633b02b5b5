#!/usr/bin/env bash
# The map windows' gallery on the X display of the caller (the test runs it
# under Xvfb): into the game on the local realm, whose map events put a
# party mate, a monster search result and a marker on the minimap; then each
# window is opened through its real opener and kept as <gallery dir>/<window>.png:
#   minimap.png          opened at game entry (a default window)
#   map_icon.png         the map icon beside it (opened at game entry)
#   garden_icon.png      the flying-garden icon below it (no garden item held)
#   map_information.png  the minimap's help icon
#   world_map.png        the minimap's world-map icon
#   auto_run.png         the shortcut menu's auto-run entry; a destination
#                        picked in its list shows the route through the gate
#   event_navigation.png the tool bar's navigation button: the realm sends
#                        the first category's events
#   navigation.png       a double click on the started event, confirmed: the
#                        realm sends the followed event's state
#   monster_stamps.png   the shortcut menu's stamp book entry
#   daily_stamps.png     the realm's daily stamp card, unasked at the entry
#   campaign_stamps.png  the realm's campaign card (--campaign-stamps 1)
#   minimap_ford.png     the navigation panel's auto-run, confirmed: the
#                        character walks to the meadow's gate, the realm moves
#                        it to Harrow ford and the walk goes on; the minimap
#                        shows the ford's river
# A window whose box shows nothing beyond its frame fails the test.
# Usage: map_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --campaign-stamps 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
realm_said "game server: map entered" 100 || fail "no map entry"
# Waits up to a minute until the realm has heard the client enter a map
# that many times.
# The realm's field events change the map four seconds after the entry; the
# map events play on the second map.
vyr_map_entries 2 || fail "no second map entry"
sleep 4
vyr_screenshot "$CLIENT_WINDOW" "$out/ingame.png"


# The daily stamp card comes unasked after the map events, the campaign card
# a few seconds later; both stand at their default place (84, 20) with their
# backgrounds and stamps. Each closes by its close icon (centred 16 px
# inside its right edge, on its caption 2 px above its top).
realm_said "game -> 8053 LoginStampCard (9 bytes) 00 00 " 300 || fail "the realm sent no daily stamp card"
vyr_shoot daily_stamps 84 20 270 140 "#F1E6C8" 0.1 8%
vyr_pointer_to $((84 + 270 - 16)) $((20 - 2))
vyr_click
realm_said "game -> 8053 LoginStampCard (9 bytes) 00 01 " 300 || fail "the realm sent no campaign card"
vyr_shoot campaign_stamps 84 20 300 160 "#D08020" 0.03 8%
vyr_pointer_to $((84 + 300 - 16)) $((20 - 2))
vyr_click
sleep 0.5

# The realm's party invitation is answered "back" first, as a player would.
sleep 2
vyr_pointer_to 546 406
vyr_click
sleep 1

# The minimap: 138 x 149 at the right edge (10 from it), the layout's top 30;
# the meadow's picture (its grass) and the party mate's mark. Its caption is
# pressed first, which brings it in front of the windows that opened later.
mm_x=876
mm_y=30
vyr_pointer_to $((mm_x + 40)) $((mm_y + 4))
vyr_click
vyr_shoot minimap $mm_x $mm_y 138 149 "#3C7A30" 0.05 8%
awk -v s="$(vyr_colour_share "$out/minimap-screen.png" $mm_x $mm_y 138 149 "#40E0FF" 12%)" 'BEGIN { exit !(s > 0.0005) }' ||
    fail "the minimap shows no party mate (see $gallery/minimap.png)"
# The map icon: 24 x 24, 172 from the right edge, top 12 (a folded map).
vyr_shoot map_icon 852 12 24 24 "#E8D8A8" 0.2 8%
# The flying-garden icon below it (24 x 24 at top 40): the character holds no
# garden item, so it shows its greyed box.
vyr_shoot garden_icon 852 40 24 24 "#707070" 0.2 8%
vyr_screenshot "$CLIENT_WINDOW" "$out/before-info.png"

# Its caption icons right to left from 4 px inside its right edge, 14 px
# wide: close, pass-through, help (the meadow is too small for the others).
vyr_pointer_to "${MAPINFO_ICON_X:-$((mm_x + 97))}" "${MAPINFO_ICON_Y:-$((mm_y + 2))}"
vyr_click
# The map information window: 254 x 404, 10 from the right edge, top 300;
# its rows' names in white on the window.
vyr_shoot map_information 760 300 254 404 "#FFFFFF" 0.004 8%
vyr_pointer_to "${MAPINFO_ICON_X:-$((mm_x + 97))}" "${MAPINFO_ICON_Y:-$((mm_y + 2))}"
vyr_click
sleep 0.5

# The world map by its command; the continent's coast and sea.
xdotool windowfocus --sync "$CLIENT_WINDOW"
xdotool type --delay 80 "/ui_worldmap"
xdotool key --delay 80 Return
vyr_shoot world_map 150 64 530 561 "#D8C890" 0.01 8%
# The open map has the keyboard: its close icon closes it.
vyr_pointer_to $((150 + 530 - 16)) $((64 - 1))
vyr_click
sleep 0.5

# The shortcut menu's map row holds the auto-run entry.
vyr_pointer_to "${MENU_ROW_X:-380}" "${MENU_ROW_Y:-690}"
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/menu.png"
vyr_pointer_to "${AUTORUN_ENTRY_X:-400}" "${AUTORUN_ENTRY_Y:-584}"
vyr_click
sleep 1
# The list's second destination (the ford): the route through the gate.
vyr_pointer_to $((200 + 300)) $((120 + 24 + 16 + 24))
vyr_click
vyr_shoot auto_run 200 120 520 410 "#FFE040" 0.0005 8%
# Its close icon (centred 16 px inside its right edge, on the caption).
vyr_pointer_to $((200 + 520 - 16)) $((120 - 1))
vyr_click
sleep 0.5

# The tool bar's seventh button (navigation) asks the realm for the first
# category; its answer opens the list, centred (480 x 384): the category's
# banner and the events' rows.
vyr_pointer_to "${NAVI_TOOL_X:-992}" "${NAVI_TOOL_Y:-504}"
vyr_click
realm_said "game server: event navigation category 1 asked" 100 || fail "the navigation button asked nothing"
vyr_shoot event_navigation 272 192 480 384 "#FFFFFF" 0.004 8%
# The started event (the first row), followed: a double click, then the
# box's OK (the box is centred).
vyr_pointer_to 372 $((192 + 118 + 6))
vyr_click
sleep 0.3
xdotool click --repeat 2 --delay 120 1
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/follow-box.png"
vyr_pointer_to 475 398
vyr_click
realm_said "game server: navigation started at 7002" 100 || fail "the navigation did not start"
# The panel, centred (320 x 251): the target and the steps in their colours.
vyr_shoot navigation 352 258 320 251 "#FFE080" 0.002 8%

# The panel's auto-run button (its third), confirmed in the centred box:
# the character walks to the meadow's east gate, steps onto it, the realm
# moves it to Harrow ford and the walk goes on to the step's cell there.
vyr_pointer_to $((352 + 178 + 24)) $((258 + 222 + 10))
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/autorun-box.png"
vyr_pointer_to 475 398
vyr_click
realm_said "game server: gate 10010001 passed" 400 || fail "the run did not pass the meadow's gate"
vyr_map_entries 3 || fail "the ford was not entered"
# The minimap on the ford (its caption pressed to bring it in front): its
# river, the character and the step's target.
vyr_pointer_to $((mm_x + 40)) $((mm_y + 4))
vyr_click
vyr_shoot minimap_ford $mm_x $mm_y 138 149 "#3A6EB8" 0.01 8%
sleep 4
vyr_screenshot "$CLIENT_WINDOW" "$out/ford.png"

# The shortcut menu's fifth row holds the stamp book in its sub-menu.
vyr_pointer_to "${MENU5_X:-448}" "${MENU5_Y:-690}"
vyr_click
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/menu5.png"
vyr_pointer_to "${MENU5_SUB_X:-430}" "${MENU5_SUB_Y:-643}"
sleep 1
vyr_screenshot "$CLIENT_WINDOW" "$out/menu5-sub.png"
# The sub-menu opens upward beside the row; its last entry is the stamp book.
vyr_pointer_to "${STAMP_ENTRY_X:-570}" "${STAMP_ENTRY_Y:-636}"
sleep 0.5
vyr_click
# The book, centred (640 x 497): the card's parchment and its stamps.
vyr_shoot monster_stamps 192 135 640 497 "#EDE2C4" 0.2 8%
echo "map gallery test passed; pictures in $gallery"

#!/usr/bin/env bash
# The another-world book's gallery on the X display of the caller (the test
# runs it under Xvfb): into the game on the local realm, whose character has
# the Ember tale equipped; "/ui_anotherbook" asks the realm for the page and
# the book opens with its three entries.
#   another_book.png   the book window (540 x 604, centred)
# Usage: another_book_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
out=$4
gallery=$5
export VYR_REALM_OPTIONS="--trace 1"
. "$(dirname "$0")/../../../app/display_tests/client_on_realm.sh"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_client_on_realm "$1" "$2" "$3" "$out"
mkdir -p "$gallery"
vyr_enter_game
vyr_second_map_entry
log=$out/realm.log

# The realm's party invitation comes after the map change; its box's Cancel
# (547, 406) refuses it.
realm_sent 6602 || fail "the realm sent no party invitation"
sleep 1.5
vyr_pointer_to 547 406
vyr_click
sleep 1

start=$(wc -l < "$log")
vyr_pointer_to 300 750
vyr_click
xdotool type --delay 80 "/ui_anotherbook"
xdotool key --delay 80 Return
vyr_said_after "$start" 'game <- 9124 ' 60 || fail "the book asked for no page"
vyr_said_after "$start" 'game -> 9125 ' 60 || fail "the realm sent no page"
sleep 1.5
left=$(((1024 - 540) / 2))
top=$(((768 - 604) / 2))
vyr_shoot another_book $((left - 4)) $((top - 4)) 548 612 "#FFFFFF"
echo "another-world book gallery test passed; pictures in $gallery"

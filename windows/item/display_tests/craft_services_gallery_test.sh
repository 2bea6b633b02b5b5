#!/usr/bin/env bash
# The item transform and recycle windows on the X display of the caller
# (the test runs it under Xvfb): into the game on the local realm with its
# craft services scene, where the transform and recycle pieces stand first
# in the bag. The iron lance's transform button lists its two results. A
# right press on the ember blade (the inventory's first icon)
# shows its details; their transform button opens the kind selection, whose
# second row opens the material window; the moon charm and the star shards
# (the second and third icons) double-clicked fill it, and its OK must reach
# the realm as the transform request. After the map change the realm opens
# the recycle point and delivery windows; the nails (now the bag's first
# recyclable piece) double-clicked go into the box. Each window is saved as
# <gallery dir>/<window>.png and must show more than its frame.
#   item_transform_list.png    the lance's two results
#   item_transform_select.png  the three kinds
#   item_transform.png         the blade, the charm and shards placed, the result
#   recycle.png                the gauge, its percentage and the points
#   recycle_delivery.png       the bag's pieces and the nails in the box
# Usage: craft_services_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--craft-services 1 --trace 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
window=$CLIENT_WINDOW
realm_said "game server: map entered" 100 || fail "no map entry"
shot=$out/client.png

# The inventory: 10 from the right edge of the 1024 x 768 client, 399 wide,
# its top 120; the grid's icons 36 apart from (630, 180).
inv_x=615
inv_y=120
icon() { echo $((inv_x + 15 + 36 * $1 + 18)) $((inv_y + 60 + 18)); }
bag_icons_shown() {
    kill -0 "$CLIENT_PID" || fail "the client ended in the game"
    vyr_screenshot "$window" "$shot"
    convert "$shot" -crop "300x40+$((inv_x + 15))+$((inv_y + 60))" +repage "$out/grid.png"
    vyr_has_content "$out/grid.png"
}
vyr_wait_pause=1 vyr_wait_until 60 "the bag's icons" bag_icons_shown || true
vyr_has_content "$out/grid.png" || fail "the inventory shows no icons"
# The party invitation box (its Cancel at (547, 406)) is refused first.
vyr_refuse_invitation

# An icon's details at the press (300 x 380, kept 8 pixels inside the
# client); their transform button stands at (234, 30) .. (290, 46).
press_transform() {  # $1 the icon
    local bx by info_x info_y
    read -r bx by <<< "$(icon "$1")"
    info_x=$(( bx + 300 > 1016 ? 1016 - 300 : bx ))
    info_y=$(( by + 380 > 760 ? 760 - 380 : by ))
    vyr_pointer_to "$bx" "$by"
    xdotool click 3
    sleep 1.5
    vyr_screenshot "$window" "$out/detail-$1.png"
    vyr_pointer_to $((info_x + 262)) $((info_y + 38))
    vyr_click
    sleep 1.5
}
# The iron lance (the fourth icon) has two one-item transforms: the list
# (260 x 300, centred) shows both results; its Cancel closes it.
press_transform 3
lx=382
ly=234
vyr_shoot_crops item_transform_list "260x300+${lx}+${ly}" "200x80+$((lx + 8))+$((ly + 22))"
vyr_pointer_to $((lx + 178)) $((ly + 279))
vyr_click
sleep 1
# The ember blade (the first icon): the kind selection.
press_transform 0
# The kind selection: 280 x 100, centred; rows from y 20, OK at (w - 84, 76).
sx=372
sy=334
vyr_shoot_crops item_transform_select "280x100+${sx}+${sy}" "240x44+$((sx + 6))+$((sy + 22))"
vyr_pointer_to $((sx + 60)) $((sy + 20 + ${SELECT_ROW_H:-16} + 8))
vyr_click
sleep 0.4
vyr_pointer_to $((sx + 224)) $((sy + 84))
vyr_click
sleep 1.5
# The material window: 256 x 204, centred; OK at (44, 176) .. (100, 192).
mx=384
my=282
read -r cx cy <<< "$(icon 1)"
vyr_pointer_to "$cx" "$cy"
xdotool click --repeat 2 --delay 80 1
sleep 0.5
read -r cx cy <<< "$(icon 2)"
vyr_pointer_to "$cx" "$cy"
xdotool click --repeat 2 --delay 80 1
sleep 1
vyr_shoot_crops item_transform "256x204+${mx}+${my}" "230x50+$((mx + 14))+$((my + 42))"
start=$(wc -l < "$log")
vyr_pointer_to $((mx + 72)) $((my + 184))
vyr_click
vyr_said_after "$start" "game server: transform 6402 of 1420 1421 1422 0 0" 50 ||
    fail "the material window's OK sent no transform (see $gallery/item_transform.png)"

# The recycle windows after the transform's answer: the point
# window at its layout's place (30, 290), the delivery window centred
# (424 x 384).
vyr_map_entries 2 || true
realm_sent 8820 || fail "the realm opened no recycle delivery"
dx=300
dy=192
read -r nx ny <<< "$(echo $((dx + 12 + 18)) $((dy + 46 + 18)))"
box="180x80+$((dx + 224))+$((dy + 22))"
# The bag's first piece double-clicked into the box, again while the box
# stays empty: a double click before the window has come is lost.
recycle_box_filled() {
    vyr_screenshot "$CLIENT_WINDOW" "$out/client.png"
    convert "$out/client.png" -crop "$box" +repage "$out/recycle-box.png"
    vyr_has_content "$out/recycle-box.png" 4
}
for _ in $(seq 6); do
    vyr_pointer_to "$nx" "$ny"
    xdotool click --repeat 2 --delay 80 1
    vyr_wait_quiet=1 vyr_wait_pause=0.5 vyr_wait_until 8 "the recycle box's piece" recycle_box_filled && break
done
vyr_shoot_crops recycle "260x150+30+290" "220x40+42+328"
vyr_shoot_crops recycle_delivery "424x380+${dx}+${dy}" "$box"
echo "craft services gallery test passed; screenshots in $gallery"

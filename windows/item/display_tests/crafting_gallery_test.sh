#!/usr/bin/env bash
# The item family's crafting windows that a field NPC opens, on the X display
# of the caller (the test runs it under Xvfb): into the game on the local
# realm, a click on the smith (five cells left of the player, two ahead:
# the client's log says where he stands on the screen)
# starts his talk; his first entry hands over his pieces and opens the armor
# fusion, his second the DEM part fusion, his third the reinforcement. In
# each a giving item and one that takes it are chosen, the window is saved as
# <gallery dir>/<window>.png and must show the choice's icons and names; its
# OK must reach the realm as the request, whose answer closes the window (the
# fusions) or opens the result window (the reinforcement).
#   armor_fusion.png      the looks, the items that take the cap's look, the helm's preview
#   dem_armor_fusion.png  the DEM parts, the items the set part takes, the choice
#   reinforce.png         the sword chosen, its material and the charms, what a step adds
#   reinforce_result.png  the reinforced sword and what it gained
#   potential_force_list.png, refortify_list.png, fusion_release_list.png,
#   fusion_release.png (the release window of the list's first piece)
#                         the smith's pieces each list offers (entries 4-6)
#   potential_force.png   the blade, the smith's two potentials, what the first may change
#   refortify.png         the mail at +2, the smith's four status kinds, two picks previewed
#   set_expansion.png     the castle object's expansions, the awning's description and effects
#                         (the realm's --set-expansion opens it after the map change)
#   item_exchange.png     the charms and gems, the old charm chosen, what it may become, the
#                         charm of tide chosen (--item-exchange)
# Usage: crafting_gallery_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
set -euo pipefail
export VYR_REALM_OPTIONS="--trace 1 --set-expansion 1 --item-exchange 1"
. "$(dirname "$0")/../../../app/display_tests/window_gallery.sh"
vyr_gallery_in_game "$@"
window=$CLIENT_WINDOW
# The realm's field events change the map a few seconds after the entry;
# the smith stands again after the second entry.
vyr_second_map_entry
# The party invitation the realm's social session sends is refused first
# (the box's Cancel).
realm_sent 6602 || fail "the realm sent no party invitation"
vyr_cancel_invitation 546 3 1
shot=$out/client.png

# The set expansion (680 x 320 at (170, 200), rows 16 high from y 38, ENTER
# at (590, 292)) stands over the item exchange (360 x 400, centred at
# (332, 184)); both opened after the map change.
realm_sent 8362 || fail "the realm offered no expansions"
realm_sent 1550 || fail "the realm opened no item exchange"
# Both stand translucent under the daily stamps, which hold the activation:
# the awning's row is clicked until the realm is asked for its details.
sx=170
sy=200
vyr_click_until_said $((sx + 60)) $((sy + 46)) "game server: set expansion details of 2" "the awning's row asked for no details"
vyr_shoot_crops set_expansion "684x340+$((sx - 2))+$((sy - 18))" "380x130+$((sx + 280))+$((sy + 170))"
# No expansion (the third row) is set without a question; the answer closes
# the window, whose close ends the session.
start=$(wc -l < "$log")
vyr_pointer_to $((sx + 60)) $((sy + 78))
vyr_click
sleep 0.4
vyr_pointer_to $((sx + 618)) $((sy + 300))
vyr_click
vyr_said_after "$start" "game server: set expansion to 0" 50 || fail "ENTER on no expansion sent nothing"
vyr_said_after "$start" "game server: set expansion ended" 50 || fail "the set expansion's answer did not close it"
sleep 1
ex=332
ey=184
# The old charm (first source), then the charm of tide (second target).
vyr_pointer_to $((ex + 38)) $((ey + 58))
vyr_click
sleep 0.5
vyr_pointer_to $((ex + 218)) $((ey + 98))
vyr_click
sleep 0.5
vyr_shoot_crops item_exchange "364x420+$((ex - 2))+$((ey - 18))" "340x130+$((ex + 10))+$((ey + 240))"
start=$(wc -l < "$log")
vyr_pointer_to $((ex + 128)) $((ey + 384))
vyr_click
vyr_said_after "$start" "game server: item exchange of 1400 into 6413" 50 ||
    fail "the item exchange's OK sent no request (see $gallery/item_exchange.png)"
sleep 1
vyr_pointer_to $((ex + 232)) $((ey + 384))
vyr_click
vyr_said_after "$start" "game server: item exchange ended" 50 || fail "the item exchange's Cancel did not end it"
sleep 1
vyr_screenshot "$window" "$out/field.png"

# Clicks the smith (object 10000004, where the client says he stands on the
# screen) until his talk starts, turns his pages and answers his question
# (seven entries from y 331, OK at y 449) with the entry given.
talk_to_smith() {
    local entry=$1 start
    start=$(wc -l < "$log")
    for _ in $(seq 6); do
        vyr_click_chara 10000004 || fail "the smith is not on the screen (see $out/field.png)"
        vyr_wait_quiet=1 vyr_said_after "$start" "game server: smith talk" 30 && break
    done
    vyr_said_after "$start" "game server: smith talk" 10 ||
        fail "the click on the smith started no talk (see $out/field.png and $out/field-after-talk.png)"
    vyr_npc_answer "smith-$entry" 331 "$entry" 449
    # The answer is the entry's flag plus one; Farewell (flag 3) stands last.
    local answer=$((entry < 3 ? entry + 1 : entry + 2))
    vyr_said_after "$start" "game server: smith asked $answer" 60 ||
        fail "the smith's question sent no answer (see $out/choice-smith-$entry.png)"
}
# Both fusion windows stand at the layout's place (290, 250), 445 x 256
# under their caption; the columns' icons 40 apart from (300, 291), the
# second column 67 to the right.
fusion_x=290
fusion_y=250
pick() {  # $1 column (0, 1), $2 row
    vyr_pointer_to $((fusion_x + 28 + 67 * $1)) $((fusion_y + 59 + 40 * $2))
    vyr_click
    sleep 0.5
}
# The row of an item in a fusion column: the window writes each column it
# fills to the client's log ("fusion looks: 1190 1202 1201", top row first).
fusion_row() {  # $1 column ("looks", "items"), $2 item serial
    fusion_row_logged=""
    vyr_wait_pause=0.2 vyr_wait_until 15 "$2 among the fusion window's $1" fusion_row_in_log "$@" || true
    local row=$fusion_row_logged
    [ -n "$row" ] || fail "the fusion window lists no $2 among its $1 (see $out/data/vyr.log)"
    echo "$row"
}
fusion_row_in_log() {  # $1 column, $2 item serial
    fusion_row_logged=$(vyr_client_log | grep "^fusion $1:" | tail -1 |
        awk -v s="$2" '{ for (i = 3; i <= NF; ++i) if ($i == s) { print i - 3; exit } }')
    [ -n "$fusion_row_logged" ]
}
# Picks the look (left column), then the item that takes it (right column).
pick_pair() {  # $1 look serial, $2 item serial
    pick 0 "$(fusion_row looks "$1")"
    pick 1 "$(fusion_row items "$2")"
}

talk_to_smith 0
realm_sent 5080 || fail "the smith opened no armor fusion"
vyr_window_up armor_fusion "300x170+$((fusion_x + 140))+$((fusion_y + 21))"
# The cap (1202), then the smith's helm (1201) that takes its look.
pick_pair 1202 1201
vyr_shoot_crops armor_fusion "445x272+${fusion_x}+$((fusion_y - 16))" "300x170+$((fusion_x + 140))+$((fusion_y + 21))"
start=$(wc -l < "$log")
vyr_pointer_to $((fusion_x + 313)) $((fusion_y + 219))
vyr_click
vyr_said_after "$start" "game server: armor fusion of 1202 onto 1201" 50 ||
    fail "the armor fusion's OK sent no request (see $gallery/armor_fusion.png)"
vyr_said_after "$start" "game server: armor fusion ended" 50 || fail "the armor fusion's answer did not close it"

# The player walked up to the smith for the talk, and the view followed.
# The set part (the second part) onto the second item it takes (the suit).
sleep 1
vyr_screenshot "$window" "$out/field-after-talk.png"
talk_to_smith 1
realm_sent 5086 || fail "the smith opened no DEM part fusion"
vyr_window_up dem_armor_fusion "300x120+$((fusion_x + 140))+$((fusion_y + 41))"
pick_pair 1205 1207
vyr_shoot_crops dem_armor_fusion "445x272+${fusion_x}+$((fusion_y - 16))" "300x120+$((fusion_x + 140))+$((fusion_y + 41))"
start=$(wc -l < "$log")
vyr_pointer_to $((fusion_x + 224)) $((fusion_y + 224))
vyr_click
vyr_said_after "$start" "game server: DEM part fusion of 1205 onto 1207" 50 ||
    fail "the DEM part fusion's OK sent no request (see $gallery/dem_armor_fusion.png)"
vyr_said_after "$start" "game server: armor fusion ended" 50 || fail "the DEM part fusion's answer did not close it"

# The reinforcement: centred on the 1024 x 768 client, 550 wide and 500
# high in bonus mode; the three lists 180 apart from (247, 205), rows 40
# high. The sword (the first base), the luck charm (the first support), OK.
sleep 1
talk_to_smith 2
realm_sent 5060 || fail "the smith opened no reinforcement"
rx=237
ry=164
vyr_window_up reinforce "530x160+$((rx + 10))+$((ry + 210))"
vyr_pointer_to $((rx + 30)) $((ry + 60))
vyr_click
sleep 0.5
vyr_pointer_to $((rx + 390)) $((ry + 60))
vyr_click
sleep 0.5
vyr_shoot_crops reinforce "550x516+${rx}+$((ry - 16))" "530x160+$((rx + 10))+$((ry + 210))"
start=$(wc -l < "$log")
vyr_pointer_to $((rx + 218)) $((ry + 482))
vyr_click
vyr_said_after "$start" "game server: reinforce 1240 with 5711 charms 5721 0" 50 ||
    fail "the reinforcement's OK sent no request after its cast (see $gallery/reinforce.png)"
sleep 2
vyr_shoot_crops reinforce_result "300x246+362+253" "280x120+372+299"
vyr_pointer_to 515 477
vyr_click
sleep 1
start=$(wc -l < "$log")
# Cancel twice: the first clears the choice, the second closes the window.
vyr_pointer_to $((rx + 332)) $((ry + 482))
vyr_click
sleep 0.5
vyr_click
vyr_said_after "$start" "game server: reinforce ended" 50 || fail "the reinforcement's Cancel did not end it"

# The three item choice lists (centred, 260 x 300 at (382, 234); rows 40
# high from y 20, Cancel at (560, 513)): the smith's pieces for potential
# force, re-fortify and fusion release; each Cancel ends its session.
lx=382
ly=234
choice_list() {  # $1 smith's entry, $2 list message, $3 name, $4 end line
    sleep 1
    talk_to_smith "$1"
    realm_sent "$2" || fail "the smith sent no $3 list"
    vyr_window_up "$3" "230x160+$((lx + 6))+$((ly + 22))"
    vyr_shoot_crops "$3" "264x320+$((lx - 2))+$((ly - 18))" "230x160+$((lx + 6))+$((ly + 22))"
}
choice_list 3 8020 potential_force_list
# The blade (the first row), OK: the smith's potentials open the potential
# force window (centred, 550 x 440 at (237, 148); its Back button at (559, 589)),
# which hides the list; its Cancel brings the list back.
start=$(wc -l < "$log")
vyr_pointer_to $((lx + 60)) $((ly + 40))
vyr_click
sleep 0.3
vyr_pointer_to $((lx + 82)) $((ly + 279))
vyr_click
vyr_said_after "$start" "game server: potential force asked for 1250" 50 ||
    fail "the potential force list's OK asked for nothing (see $gallery/potential_force_list.png)"
vyr_window_up potential_force "520x80+247+184"
vyr_shoot_crops potential_force "554x460+235+146" "520x80+247+184"
vyr_pointer_to 559 589
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((lx + 178)) $((ly + 279))
vyr_click
vyr_said_after "$start" "game server: potential force ended" 50 || fail "the potential force list's Cancel did not end it"
choice_list 4 8040 refortify_list
# The mail at +2 (the second row), OK: the smith's four status kinds open the
# re-fortify window (centred, 550 x 400 under its caption at (237, 184); pick
# buttons at (160, 102) 40 apart; Cancel at (m + 76, h - 23)); Strength,
# then HP.
start=$(wc -l < "$log")
vyr_pointer_to $((lx + 60)) $((ly + 80))
vyr_click
sleep 0.3
vyr_pointer_to $((lx + 82)) $((ly + 279))
vyr_click
vyr_said_after "$start" "game server: re-fortify asked for 1251" 50 ||
    fail "the re-fortify list's OK asked for nothing (see $gallery/refortify_list.png)"
fx=237
fy=184
vyr_window_up refortify "260x120+$((fx + 280))+$((fy + 80))"
for button in 1 0; do
    vyr_pointer_to $((fx + 166)) $((fy + 108 + 40 * button))
    vyr_click
    sleep 0.6
done
vyr_said_after "$start" "game server: re-fortify pick for 1251 with 2 picks" 50 ||
    fail "the pick buttons sent no picks (see $out/client.png)"
sleep 1
vyr_shoot_crops refortify "554x420+$((fx - 2))+$((fy - 18))" "260x120+$((fx + 280))+$((fy + 80))"
# Cancel brings the list back; its Cancel ends the session.
vyr_pointer_to $((fx + 275 + 104)) $((fy + 385))
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((lx + 178)) $((ly + 279))
vyr_click
vyr_said_after "$start" "game server: re-fortify ended" 50 || fail "the re-fortify list's Cancel did not end it"
choice_list 5 8150 fusion_release_list
# The first row, OK: the fusion release window (centred, 280 x 240 at
# (372, 264)) shows the piece and its fused look without asking the realm;
# its Back button (559, 488) brings the list back, whose Cancel ends the
# session.
vyr_pointer_to $((lx + 60)) $((ly + 40))
vyr_click
sleep 0.3
vyr_pointer_to $((lx + 82)) $((ly + 279))
vyr_click
sleep 1.5
vyr_shoot_crops fusion_release "284x260+370+246" "260x180+382+284"
vyr_pointer_to 559 488
vyr_click
sleep 1
start=$(wc -l < "$log")
vyr_pointer_to $((lx + 178)) $((ly + 279))
vyr_click
vyr_said_after "$start" "game server: fusion release list ended" 50 || fail "the fusion release list's Cancel did not end it"

echo "crafting gallery test passed; screenshots in $gallery"

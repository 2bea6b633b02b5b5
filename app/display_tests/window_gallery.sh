# The window galleries' shared steps and shots. Sourced by the galleries (it
# sources client_on_realm.sh first):
#   vyr_gallery_in_game <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
#       sets out, gallery and log (the realm's log), starts the realm and the
#       client (vyr_client_on_realm), makes the gallery folder and enters the game.
#   vyr_share <png> <x> <y> <w> <h> <colour>  the share (0..1) of the box drawn in the colour
#   vyr_shoot <name> <x> <y> <w> <h> <colour> [least] [fuzz]  waits (30 s at most) until
#       more than <least> (0.002) of the box of the client window shows the colour
#       (give or take the fuzz, 6 %), keeps the box as $gallery/<name>.png (the
#       screen as $out/<name>-screen.png) and fails when the colour never came.
#   vyr_shoot_window (below) checks for the window's own body and caption colours too.
[ "$(type -t vyr_client_on_realm)" = function ] || . "$(dirname "${BASH_SOURCE[0]}")/client_on_realm.sh"

vyr_gallery_in_game() {
    out=$4
    gallery=$5
    log=$out/realm.log
    if [ -n "${VYR_TURN_CLIENT:-}" ]; then
        vyr_gallery_on_turn
        return 0
    fi
    vyr_client_on_realm "$1" "$2" "$3" "$out"
    mkdir -p "$gallery"
    vyr_enter_game
}

# Scene turns: gallery_turns_test.sh plays several galleries on one client
# and one realm run (the realm's option --scene-turns), each gallery script
# run in turn with the client in the field of its scene.
# vyr_gallery_on_turn  (vyr_gallery_in_game of a gallery so run) takes the
#     client the runner started (VYR_TURN_CLIENT, "pid window") and its out
#     dir in place of starting its own.
# The invitations come on the realm's first map only: a gallery of a later
#     turn (VYR_GALLERY_TURN above 1) has none to refuse.
# vyr_gallery_next_turn <gallery>  (the runner, between two galleries) leaves
#     the field for the character selection through the quit window (Escape,
#     and Return for a message box, until the quit window's buttons show)
#     and takes the character in again, which plays the next
#     turn's scene; the realm's log counts for the gallery from the line
#     before the leave on (VYR_REALM_LOG_FROM, exported).
vyr_gallery_on_turn() {
    VYR_OUT=$out
    read -r CLIENT_PID CLIENT_WINDOW <<< "$VYR_TURN_CLIENT"
    export XDG_RUNTIME_DIR=$out/run
    mkdir -p "$gallery"
}

vyr_later_turn() { [ "${VYR_GALLERY_TURN:-1}" -gt 1 ]; }

vyr_quit_window_drawn() {
    awk -v m="$(convert "$1" -crop 200x46+412+361 +repage -fx '(b > 0.35 && b > r + 0.1) ? 1 : 0' -format '%[fx:mean]' info:)" \
        'BEGIN { exit !(m > 0.4) }'
}

vyr_gallery_next_turn() {
    local picture=$VYR_OUT/turn-quit.png quit=0
    VYR_REALM_LOG_FROM=$(($(realm_lines) + 1))
    export VYR_REALM_LOG_FROM
    # A message box the gallery left (a result with its OK) takes Return,
    # not Escape.
    for key in Escape Return Escape Return Escape Return Escape Return; do
        xdotool windowfocus --sync "$CLIENT_WINDOW"
        xdotool key --delay 60 "$key"
        for _ in $(seq 6); do
            sleep 0.5
            vyr_screenshot "$CLIENT_WINDOW" "$picture"
            vyr_quit_window_drawn "$picture" && quit=1 && break 2
        done
    done
    [ "$quit" = 1 ] || fail "before $1: Escape opened no quit window (see $picture)"
    vyr_pointer_to 512 397
    vyr_click
    realm_said "logout countdown ended" 600 || fail "before $1: the logout did not end at the realm"
    realm_said "lobby server: login received" 600 || fail "before $1: the client did not come back to the selection"
    for _ in $(seq 60); do
        sleep 1
        kill -0 "$CLIENT_PID" || fail "before $1: the client ended in the selection"
        vyr_realm_log_has "game server: own character sent" && break
        vyr_screenshot "$CLIENT_WINDOW" "$VYR_OUT/turn-selection.png" 2> /dev/null || true
        xdotool windowfocus --sync "$CLIENT_WINDOW"
        xdotool key --delay 60 Return
    done
    realm_said "game server: own character sent" 300 || fail "before $1: the game server was not asked for the character"
    realm_said "game server: scene turn" 600 || fail "before $1: the client did not enter the field again"
    sleep 2
    xdotool windowfocus --sync "$CLIENT_WINDOW"
    xdotool key --delay 60 Return
}

vyr_share() { vyr_colour_share "$1" "$2" "$3" "$4" "$5" "$6"; }

vyr_shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 least=${7:-0.002} fuzz=${8:-6%} found=0
    # The first look comes half a second after the call, as it always did: a
    # shot whose colour the window below shows too waits so for the window
    # the step before it opened.
    sleep 0.5
    vyr_wait_pause=0.5 vyr_wait_until 30 "$name: $colour in ($x, $y) $w x $h" \
        vyr_share_over "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$colour" "$fuzz" "$least" && found=1
    vyr_crop "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window shows no content (no $colour in its box)"
}

# vyr_shoot_window <name> <x> <y> <w> <h> <body> <caption> <content>: as vyr_shoot,
#     but the box must show the window itself: its body colour over a tenth of
#     the box at least, its caption colour and a colour of its content.
vyr_shoot_window() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 body=$6 caption=$7 content=$8 found=0 picture
    picture=$out/$name-screen.png
    sleep 0.5
    vyr_wait_pause=0.5 vyr_wait_until 30 "$name: the window in ($x, $y) $w x $h" \
        vyr_window_look "$picture" "$x" "$y" "$w" "$h" "$body" "$caption" "$content" && found=1
    vyr_crop "$picture" "$x" "$y" "$w" "$h" "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window is not there (body $body, caption $caption, content $content)"
}

vyr_window_look() {  # $1 picture, $2..$5 box, $6 body, $7 caption, $8 content
    vyr_screenshot "$CLIENT_WINDOW" "$1" || return 1
    awk -v b="$(vyr_share "$1" "$2" "$3" "$4" "$5" "$6")" \
        -v c="$(vyr_share "$1" "$2" "$3" "$4" "$5" "$7")" \
        -v t="$(vyr_share "$1" "$2" "$3" "$4" "$5" "$8")" \
        'BEGIN { exit !(b > 0.1 && c > 0.005 && t > 0.002) }'
}

# vyr_preview_figure <name> <x> <y> <w> <h> [least]  waits (15 s at most) until
#     the box of the client window, a window's 3D preview, shows the sample
#     character's lit body (#E6CCB2, give or take 3 %) over more than <least>
#     (0.02) of it, keeps the screen as $out/<name>-figure.png and fails when
#     the preview stayed without its character (the dark plate alone).
vyr_preview_figure() {
    vyr_wait_pause=0.5 vyr_wait_until 15 "$1: the preview's figure" \
        vyr_share_over "$out/$1-figure.png" "$2" "$3" "$4" "$5" "#E6CCB2" 3% "${6:-0.02}" && return 0
    fail "$1: the preview shows no character (no body colour at ($2, $3) $4 x $5)"
}

# vyr_second_map_entry  waits (a minute at most) until the realm's log shows the
#     second map entry (after the realm's scripted map change); fails otherwise.
# vyr_said_after <line> <pattern> <tenths>  whether the realm's log says the
#     pattern after the given line within the time.
vyr_second_map_entry() { vyr_map_entries 2 || fail "no second map entry"; }

vyr_said_after() { vyr_realm_wait "$3" "the realm's log to say \"$2\" after its line $1" realm_says_since "$1" "$2"; }

# vyr_until_share <picture> <x> <y> <w> <h> <colour> <fuzz> <least>  takes the
#     client window's screen into the picture every half second until more
#     than <least> of the box shows the colour (give or take the fuzz), twenty
#     seconds at most; returns 1 when it never did. For a part of a window
#     that comes after the window's first colours (its caption, its body over
#     another window's): on a loaded machine a shot can come between the two.
vyr_until_share() {
    vyr_wait_pause=0.5 vyr_wait_until 20 "$6 over $8 of ($2, $3) $4 x $5" vyr_share_over "$@"
}

# vyr_caption_shown <name> <x> <y> <w>  after vyr_shoot <name>: fails unless the
#     22 pixels from (x, y) of the screen, the window's caption, show its
#     white (the title, the frame and the close icon) over the field's
#     colours within twenty seconds (the screen stays as $out/<name>-screen.png).
vyr_caption_shown() {
    vyr_until_share "$out/$1-screen.png" "$2" "$3" "$4" 22 "#F0F0F0" 6% 0.02 ||
        fail "$1: no window caption at ($2, $3)"
}

# vyr_body_shown <name> <x> <y> <w> <h> <colour>  after vyr_shoot <name>: fails
#     unless most of the box of the screen shows the window's body colour
#     (its parchment, for windows without a caption) within twenty seconds.
vyr_body_shown() {
    vyr_until_share "$out/$1-screen.png" "$2" "$3" "$4" "$5" "$6" 4% 0.5 ||
        fail "$1: the window's body is not on the screen at ($2, $3)"
}

# vyr_map_entries <count>  waits (a minute at most) until the realm has heard
#     the client enter a map that many times; returns 1 when it did not.
vyr_map_entries() { vyr_realm_wait 600 "map entry $1" vyr_map_entered_times "$1"; }
vyr_map_entered_times() { [ "$(grep -c "game server: map entered" "$VYR_OUT/realm.log")" -ge "$1" ]; }

# The party invitation that the realm's social session sends is refused with
# its box's Cancel:
# vyr_refuse_invitation [before] [after]  waits (30 s at most) until the realm
#     has sent the invitation (6602, after the map change), clicks Cancel
#     (547, 406) <before> (1.5) seconds later and rests <after> (1) seconds;
#     a box the realm has already heard answered (it declines by itself half
#     a minute after it came) is not waited for.
# vyr_refuse_quest_invitation [before] [after] [tenths]  the one that comes
#     with the quest state (6505) on the first map: waits (10 s at most) for
#     the quest state (with <tenths>, that long, and fails when it did not
#     come), clicks Cancel (546, 406) <before> (3) seconds later and rests
#     <after> (1) seconds.
vyr_refuse_invitation() {
    vyr_later_turn && return 0
    realm_sent 6602 || fail "the realm sent no party invitation"
    vyr_cancel_invitation 547 "${1:-1.5}" "${2:-1}" "game server: party invitation "
}

vyr_refuse_quest_invitation() {
    vyr_later_turn && return 0
    if [ -n "${3:-}" ]; then
        realm_said 'game -> 6505 ' "$3" || fail "the realm sent no quest"
    else
        realm_said 'game -> 6505 ' 100 || true
    fi
    vyr_cancel_invitation 546 "${1:-3}" "${2:-1}"
}

vyr_cancel_invitation() {  # $1 x of Cancel, $2 seconds before, $3 after, $4 the realm's line of an answer
    local picture=${out:-$VYR_OUT}/invitation.png
    sleep "$2"
    # A loaded machine may draw the box later: the click waits (30 s at
    # most) for its BACK button to stand under the place.
    vyr_invitation_answered=0
    vyr_wait_until 30 "the invitation's box" vyr_invitation_box_in "$picture" "$1" "${4:-}" || true
    [ "$vyr_invitation_answered" = 1 ] && return 0
    vyr_pointer_to "$1" 406
    vyr_click
    sleep "$3"
}
# vyr_invitation_box_in <picture> <x of Cancel> [line]  whether the box's BACK
#     button stands under the place, or (vyr_invitation_answered=1) the
#     realm's log has the line of an answer.
vyr_invitation_box_in() {
    vyr_share_over "$1" $(($2 - 20)) 401 40 10 '#3C4C78' 6% 0.5 && return 0
    [ -n "$3" ] && vyr_realm_log_has "$3" && vyr_invitation_answered=1
}

# For windows whose content has no colour of its own (item icons, the sample
# data's flat fills):
# vyr_has_content <png> [colours]  whether the picture shows more than a flat
#     body (its grey spread) in more than <colours> (8) colours. An empty grid
#     of cells draws in two or three colours (cell, line, frame); a lower count
#     suits a grid where a few flat icons show.
# vyr_shoot_crops <name> <window crop> <body crop>  saves the client window's
#     crop (WxH+X+Y) as $gallery/<name>.png (the screen as $out/client.png) once
#     the body crop shows content (4 colours); fails when it has not within a
#     minute.
vyr_has_content() {
    awk -v s="$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)" \
        -v k="$(convert "$1" -format '%k' info:)" -v min="${2:-8}" 'BEGIN { exit !(s > 0.05 && k > min) }'
}

vyr_shoot_crops() {
    vyr_wait_pause=0.5 vyr_wait_until 60 "$1: content in $3" vyr_crops_with_content "$@" ||
        fail "$1 shows no content (see $gallery/$1.png)"
}
vyr_crops_with_content() {  # $1 name, $2 window crop, $3 body crop
    local shot=$out/client.png
    vyr_screenshot "$CLIENT_WINDOW" "$shot"
    convert "$shot" -crop "$2" +repage "$gallery/$1.png"
    convert "$shot" -crop "$3" +repage "$out/$1-body.png"
    vyr_has_content "$out/$1-body.png" 4
}

# vyr_until <command...>  runs a check that takes its own screenshot every
#     half second until it holds, a minute at most; returns 1 when it never
#     did (the last screenshot stays for the caller's message).
vyr_until() { vyr_wait_pause=0.5 vyr_wait_until 60 "$*" "$@"; }

# vyr_click_until_said <x> <y> <pattern> <failure>  clicks (x, y) until the
#     realm's log shows the pattern after the line before the first click
#     (five seconds a try, six tries): a window drawn late takes a later
#     click. Leaves start at that line; fails with the message otherwise.
vyr_click_until_said() {
    start=$(wc -l < "$log")
    vyr_wait_pause=0 vyr_wait_until 40 "a click on ($1, $2) to make the realm say \"$3\"" \
        vyr_click_then_said "$@" || vyr_said_after "$start" "$3" 10 || fail "$4"
}
# vyr_click_then_said <x> <y> <pattern>  clicks (x, y) and waits (five
#     seconds at most) until the realm's log shows the pattern after line
#     $start.
vyr_click_then_said() {
    vyr_pointer_to "$1" "$2"
    vyr_click
    vyr_wait_quiet=1 vyr_said_after "$start" "$3" 50
}

# vyr_window_up <name> <body crop>  waits (a minute at most) until more than
#     half of the crop (WxH+X+Y) of the client window shows the windows'
#     parchment: the window is drawn and takes clicks. Fails otherwise.
vyr_window_up() {
    local w h x y
    IFS='x+' read -r w h x y <<< "$2"
    vyr_wait_colour "$x" "$y" "$w" "$h" "#D8D0B8" 0.5 "$out/$1-up.png" ||
        fail "$1 did not come (see $out/$1-up.png)"
}

# Waits on what the screen shows, not on the clock: each wait ends as soon as
# its condition holds and gives up after a minute (a loaded machine draws a
# frame in seconds, not tenths).
# vyr_wait_colour <x> <y> <w> <h> <colour> [least] [picture]  waits until more
#     than <least> (0.002) of the box of the client window shows the colour
#     (6 % fuzz); the last screenshot stays as <picture> ($out/wait.png).
#     Returns 1 when it never came.
vyr_wait_colour() {
    vyr_wait_until 60 "$5 over ${6:-0.002} of ($1, $2) $3 x $4" \
        vyr_share_over "${7:-$out/wait.png}" "$1" "$2" "$3" "$4" "$5" 6% "${6:-0.002}"
}

# vyr_npc_talk_to_end <picture> [start]  waits for the NPC's talk to show a
#     page, then turns its pages with their OK or NEXT (a page is only turned
#     while one is on the screen) until no page shows any more; with <start>
#     (a line of the realm's log) also until the realm has sent its question
#     (1526) after that line. Returns 1 when the talk has not ended within a
#     minute.
vyr_npc_talk_to_end() {
    vyr_talk_page_seen=0
    vyr_wait_until 60 "the NPC's talk to end" vyr_npc_talk_ended "$1" "${2:-}"
}
# vyr_npc_talk_ended <picture> <start>  (a look of vyr_npc_talk_to_end) turns
#     the page shown, if one is; whether the talk has ended.
vyr_npc_talk_ended() {
    local share
    vyr_screenshot "$CLIENT_WINDOW" "$1"
    share=$(vyr_npc_talk_page_share "$1")
    if awk -v s="$share" 'BEGIN { exit !(s > 0.5) }'; then
        vyr_talk_page_seen=1
        vyr_npc_talk_turn "$1"
        vyr_page_changed "$1"
        return 1
    fi
    [ "$vyr_talk_page_seen" = 1 ] && awk -v s="$share" 'BEGIN { exit !(s < 0.2) }' || return 1
    [ -z "$2" ] || tail -n "+$2" "$log" | grep -q 'game -> 1526 '
}

# vyr_npc_talk_by_keys <start> <picture>  leaves each page of the NPC's talk
#     with Enter, pressed while a page shows (and once the page before it has
#     changed), until a page has been seen, none shows any more and the realm
#     has sent the question (1526) after line <start>; a minute at most.
#     Returns 1 when the talk has not ended so.
vyr_npc_talk_by_keys() {
    vyr_talk_page_seen=0
    vyr_wait_until 60 "the talk's pages left with Enter" vyr_npc_talk_left_by_key "$@"
}
vyr_npc_talk_left_by_key() {  # $1 start, $2 picture
    vyr_screenshot "$CLIENT_WINDOW" "$2"
    if awk -v s="$(vyr_npc_talk_page_share "$2")" 'BEGIN { exit !(s > 0.5) }'; then
        vyr_talk_page_seen=1
        xdotool key --delay 200 Return
        vyr_page_changed "$2"
        return 1
    fi
    [ "$vyr_talk_page_seen" = 1 ] && tail -n "+$1" "$log" | grep -q 'game -> 1526 '
}

# vyr_page_changed <picture>  waits (twenty seconds at most) until the talk's
#     page box (either look) no longer shows what the picture shows: a turned
#     page is not turned a second time while the client has yet to draw it.
vyr_page_changed() {
    convert "$1" -crop 400x290+614+280 +repage "$out/page-before.png"
    vyr_wait_until 20 "the talk's page to change" vyr_page_differs || true
}
vyr_page_differs() {
    local difference
    vyr_screenshot "$CLIENT_WINDOW" "$out/page-screen.png"
    convert "$out/page-screen.png" -crop 400x290+614+280 +repage "$out/page-after.png"
    difference=$({ compare -metric AE -fuzz 5% "$out/page-before.png" "$out/page-after.png" null: 2>&1 || true; } | awk '{ print int($1) }')
    [ "$difference" -gt 2000 ]
}

# vyr_start_talk <object id> <who>  clicks the NPC (where the client says it
#     stands on the screen) until the realm starts its talk (1015); sets
#     start to the realm's log line before the clicks. Fails when the NPC is
#     not on the screen or no click started a talk.
vyr_start_talk() {
    start=$(wc -l < "$log")
    vyr_wait_pause=0 vyr_wait_until 45 "a click on $2 to start a talk (1015)" vyr_chara_click_started_talk "$@" ||
        vyr_said_after "$start" 'game -> 1015 ' 10 || fail "the click on $2 started no talk"
}
vyr_chara_click_started_talk() {  # $1 object id, $2 who
    vyr_click_chara "$1" || fail "$2 is not on the screen"
    vyr_wait_quiet=1 vyr_said_after "$start" 'game -> 1015 ' 60
}

# vyr_npc_answer <name> <first entry y> <row> <OK y> [start]  once an NPC's
#     talk has started: turns its pages to the end (vyr_npc_talk_to_end, with
#     <start> also until the realm has sent the question), waits for its
#     question (vyr_npc_question_shown) and takes the entry of that row (0
#     first): a click on the question's caption, 29 px above its first entry
#     (the question may not hold the keyboard), the entry (the entries stand
#     16 px apart, centred on the client), then OK. The screens are kept as
#     $out/talk-<name>.png and $out/choice-<name>.png. Leaves start at the
#     realm's log line before the clicks. Fails when the talk or the question
#     did not come.
vyr_npc_answer() {
    local name=$1 first=$2 row=$3 ok=$4
    vyr_npc_talk_to_end "$out/talk-$name.png" "${5:-}" ||
        fail "the talk did not end in a question (see $out/talk-$name.png)"
    vyr_npc_question_shown "$out/choice-$name.png" ||
        fail "the question did not come (see $out/choice-$name.png)"
    start=$(wc -l < "$log")
    vyr_pointer_to 430 $((first - 29))
    vyr_click
    vyr_pointer_to 430 $((first + 16 * row))
    vyr_click
    vyr_pointer_to 551 "$ok"
    vyr_click
}

# vyr_talk_and_choose <row> <name>  talks to the realm's gatekeeper (object
#     10000001, clicked where the client says it stands on the screen), turns
#     the talk's pages until its question has come and takes the question's
#     entry of that row (vyr_npc_answer: entries from 331, OK at 449). Leaves
#     start at the realm's log line before the answer. Fails when the talk,
#     the question or the answer did not come.
vyr_talk_and_choose() {
    local row=$1 name=$2
    vyr_start_talk 10000001 "the gatekeeper"
    vyr_npc_answer "$name" 331 "$row" 449 "$start"
    vyr_said_after "$start" 'game <- 1527 ' 600 || fail "the choice sent no answer"
}

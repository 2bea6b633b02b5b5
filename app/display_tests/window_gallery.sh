# The window galleries' shared steps and shots. Sourced by the galleries (it
# sources client_on_realm.sh first):
#   vyr_gallery_in_game <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir>
#       sets out, gallery and log (the realm's log), starts the realm and the
#       client (vyr_client_on_realm), makes the gallery folder and enters the game.
#   vyr_share <png> <x> <y> <w> <h> <colour>  the share (0..1) of the box drawn in the colour
#   vyr_shoot <name> <x> <y> <w> <h> <colour> [least] [fuzz]  waits (10 s at most) until
#       more than <least> (0.002) of the box of the client window shows the colour
#       (give or take the fuzz, 6 %), keeps the box as $gallery/<name>.png (the
#       screen as $out/<name>-screen.png) and fails when the colour never came.
#   vyr_shoot_window (below) checks for the window's own body and caption colours too.
[ "$(type -t vyr_client_on_realm)" = function ] || . "$(dirname "${BASH_SOURCE[0]}")/client_on_realm.sh"

vyr_gallery_in_game() {
    out=$4
    gallery=$5
    log=$out/realm.log
    vyr_client_on_realm "$1" "$2" "$3" "$out"
    mkdir -p "$gallery"
    vyr_enter_game
}

vyr_share() { vyr_colour_share "$1" "$2" "$3" "$4" "$5" "$6"; }

vyr_shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 least=${7:-0.002} fuzz=${8:-6%} found=0
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$out/$name-screen.png"
        awk -v s="$(vyr_colour_share "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$colour" "$fuzz")" -v l="$least" \
            'BEGIN { exit !(s > l) }' && found=1 && break
    done
    convert "$out/$name-screen.png" -crop "${w}x${h}+$x+$y" +repage "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window shows no content (no $colour in its box)"
}

# vyr_shoot_window <name> <x> <y> <w> <h> <body> <caption> <content>: as vyr_shoot,
#     but the box must show the window itself: its body colour over a tenth of
#     the box at least, its caption colour and a colour of its content.
vyr_shoot_window() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 body=$6 caption=$7 content=$8 found=0 picture
    picture=$out/$name-screen.png
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$picture"
        awk -v b="$(vyr_share "$picture" "$x" "$y" "$w" "$h" "$body")" \
            -v c="$(vyr_share "$picture" "$x" "$y" "$w" "$h" "$caption")" \
            -v t="$(vyr_share "$picture" "$x" "$y" "$w" "$h" "$content")" \
            'BEGIN { exit !(b > 0.1 && c > 0.005 && t > 0.002) }' && found=1 && break
    done
    convert "$picture" -crop "${w}x${h}+$x+$y" +repage "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window is not there (body $body, caption $caption, content $content)"
}

# vyr_preview_figure <name> <x> <y> <w> <h> [least]  waits (5 s at most) until
#     the box of the client window, a window's 3D preview, shows the sample
#     character's lit body (#E6CCB2, give or take 3 %) over more than <least>
#     (0.02) of it, keeps the screen as $out/<name>-figure.png and fails when
#     the preview stayed without its character (the dark plate alone).
vyr_preview_figure() {
    local picture=$out/$1-figure.png
    for _ in $(seq 10); do
        import -window "$CLIENT_WINDOW" "$picture"
        awk -v s="$(vyr_share "$picture" "$2" "$3" "$4" "$5" "#E6CCB2" 3%)" -v l="${6:-0.02}" \
            'BEGIN { exit !(s > l) }' && return 0
        sleep 0.5
    done
    fail "$1: the preview shows no character (no body colour at ($2, $3) $4 x $5)"
}

# vyr_second_map_entry  waits (60 s at most) until the realm's log shows the
#     second map entry (after the realm's scripted map change); fails otherwise.
# vyr_said_after <line> <pattern> <tenths>  whether the realm's log says the
#     pattern after the given line within the time.
vyr_second_map_entry() {
    for _ in $(seq 120); do
        [ "$(grep -c "game server: map entered" "$out/realm.log")" -ge 2 ] && return 0
        sleep 0.5
    done
    fail "no second map entry"
}

vyr_said_after() {
    for _ in $(seq "$3"); do
        tail -n "+$1" "$out/realm.log" | grep -q -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# vyr_caption_shown <name> <x> <y> <w>  after vyr_shoot <name>: fails unless the
#     22 pixels from (x, y) in the saved screen, the window's caption, show its
#     white (the title, the frame and the close icon) over the field's colours.
vyr_caption_shown() {
    awk -v s="$(vyr_share "$out/$1-screen.png" "$2" "$3" "$4" 22 "#F0F0F0")" 'BEGIN { exit !(s > 0.02) }' ||
        fail "$1: no window caption at ($2, $3)"
}

# vyr_body_shown <name> <x> <y> <w> <h> <colour>  after vyr_shoot <name>: fails
#     unless most of the box in the saved screen shows the window's body
#     colour (its parchment, for windows without a caption).
vyr_body_shown() {
    awk -v s="$(vyr_colour_share "$out/$1-screen.png" "$2" "$3" "$4" "$5" "$6" 4%)" 'BEGIN { exit !(s > 0.5) }' ||
        fail "$1: the window's body is not on the screen at ($2, $3)"
}

# vyr_map_entries <count>  waits (a minute at most) until the realm has heard
#     the client enter a map that many times; returns 1 when it did not.
vyr_map_entries() {
    for _ in $(seq 600); do
        [ "$(grep -c "game server: map entered" "$VYR_OUT/realm.log")" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The party invitation that the realm's social session sends is refused with
# its box's Cancel:
# vyr_refuse_invitation [before] [after]  waits (30 s at most) until the realm
#     has sent the invitation (6602, after the map change), clicks Cancel
#     (547, 406) <before> (1.5) seconds later and rests <after> (1) seconds.
# vyr_refuse_quest_invitation [before] [after] [tenths]  the one that comes
#     with the quest state (6505) on the first map: waits (10 s at most) for
#     the quest state (with <tenths>, that long, and fails when it did not
#     come), clicks Cancel (546, 406) <before> (3) seconds later and rests
#     <after> (1) seconds.
vyr_refuse_invitation() {
    realm_sent 6602 || fail "the realm sent no party invitation"
    vyr_cancel_invitation 547 "${1:-1.5}" "${2:-1}"
}

vyr_refuse_quest_invitation() {
    if [ -n "${3:-}" ]; then
        realm_said 'game -> 6505 ' "$3" || fail "the realm sent no quest"
    else
        realm_said 'game -> 6505 ' 100 || true
    fi
    vyr_cancel_invitation 546 "${1:-3}" "${2:-1}"
}

vyr_cancel_invitation() {  # $1 x of Cancel, $2 seconds before, $3 after
    sleep "$2"
    vyr_pointer_to "$1" 406
    vyr_click
    sleep "$3"
}

# For windows whose content has no colour of its own (item icons, the sample
# data's flat fills):
# vyr_has_content <png> [colours]  whether the picture shows more than a flat
#     body (its grey spread) in more than <colours> (8) colours. An empty grid
#     of cells draws in two or three colours (cell, line, frame); a lower count
#     suits a grid where a few flat icons show.
# vyr_shoot_crops <name> <window crop> <body crop>  saves the client window's
#     crop (WxH+X+Y) as $gallery/<name>.png (the screen as $out/client.png) and
#     fails unless the body crop shows content (4 colours).
vyr_has_content() {
    awk -v s="$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)" \
        -v k="$(convert "$1" -format '%k' info:)" -v min="${2:-8}" 'BEGIN { exit !(s > 0.05 && k > min) }'
}

vyr_shoot_crops() {
    local shot=$out/client.png
    import -window "$CLIENT_WINDOW" "$shot"
    convert "$shot" -crop "$2" +repage "$gallery/$1.png"
    convert "$shot" -crop "$3" +repage "$out/$1-body.png"
    vyr_has_content "$out/$1-body.png" 4 || fail "$1 shows no content (see $gallery/$1.png)"
}

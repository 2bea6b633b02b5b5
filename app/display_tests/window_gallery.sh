# Sourced by the window galleries after client_on_realm.sh:
#   vyr_share <png> <x> <y> <w> <h> <colour>  the share (0..1) of the box drawn in the colour
#   vyr_shoot <name> <x> <y> <w> <h> <colour> waits (10 s at most) until the box of the client
#       window shows the colour, keeps the box as $gallery/<name>.png (the screen as
#       $out/<name>-screen.png) and fails when the colour never came.
#   vyr_shoot_window (below) checks for the window's own body and caption colours too.
vyr_share() { vyr_colour_share "$1" "$2" "$3" "$4" "$5" "$6"; }

vyr_shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 found=0
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$out/$name-screen.png"
        awk -v s="$(vyr_share "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$colour")" \
            'BEGIN { exit !(s > 0.002) }' && found=1 && break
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

# The character windows' galleries' shots (sourced after client_on_realm.sh;
# $out, $gallery and $CLIENT_WINDOW set).
# The share (0..1) of a box of a screenshot drawn in a colour (give or take
# a little): the pictures the sample data paints for a window's content (item
# icons' light rims, element marks) are colours the field and the frames
# never show.
share() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-6%}" -fill white -opaque "$6" -fill black +opaque white \
        -colorspace Gray -format '%[fx:mean]' info:
}
# Waits until the window's box shows its content colour, then keeps the
# window's picture (the box) as the gallery's file.
shoot() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 fuzz=${7:-6%} found=0
    for _ in $(seq 20); do
        sleep 0.5
        import -window "$CLIENT_WINDOW" "$out/$name-screen.png"
        awk -v s="$(share "$out/$name-screen.png" "$x" "$y" "$w" "$h" "$colour" "$fuzz")" 'BEGIN { exit !(s > 0.002) }' && found=1 && break
    done
    convert "$out/$name-screen.png" -crop "${w}x${h}+$x+$y" +repage "$gallery/$name.png"
    [ "$found" = 1 ] || fail "$name: the window shows no content (no $colour in its box)"
}

# The box (width, height, x, y) of what a picture shows in a colour (give
# or take the fuzz); nothing when the colour is absent.
colour_box() {
    convert "$1" -alpha off -fuzz "$3" -fill '#01FE02' -opaque "$2" -fuzz 0 -fill black +opaque '#01FE02' -trim \
        -format '%w %h %X %Y' info: 2> /dev/null | awk '$1 > 1 && $2 > 1 { print $1, $2, $3 + 0, $4 + 0 }'
}

log=$out/realm.log
said_after() {  # $1 line count, $2 pattern, $3 tenths of a second
    for _ in $(seq "$3"); do
        tail -n +"$(($1 + 1))" "$log" | grep -q "$2" && return 0
        sleep 0.1
    done
    return 1
}

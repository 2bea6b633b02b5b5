# The character windows' galleries' steps (sourced after window_gallery.sh;
# $out, $gallery and $CLIENT_WINDOW set).
#   share   the share of a box drawn in a colour (vyr_colour_share)
#   shoot <name> <x> <y> <w> <h> <colour> [fuzz]  vyr_shoot with a fuzz of
#       its own (the sample data's content pictures are colours the field and
#       the frames never show)
share() { vyr_colour_share "$@"; }
shoot() { vyr_shoot "$1" "$2" "$3" "$4" "$5" "$6" 0.002 "${7:-6%}"; }
# The box (width, height, x, y) of what a picture shows in a colour (give
# or take the fuzz); nothing when the colour is absent.
colour_box() {
    convert "$1" -alpha off -fuzz "$3" -fill '#01FE02' -opaque "$2" -fuzz 0 -fill black +opaque '#01FE02' -trim \
        -format '%w %h %X %Y' info: 2> /dev/null | awk '$1 > 1 && $2 > 1 { print $1, $2, $3 + 0, $4 + 0 }'
}

log=$out/realm.log
said_after() {  # $1 line count, $2 pattern, $3 tenths of a second
    vyr_said_after "$(($1 + 1))" "$2" "$3"
}

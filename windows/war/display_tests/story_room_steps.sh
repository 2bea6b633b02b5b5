# Sourced by the story room galleries after window_gallery.sh:
#   story_room_list_up  waits for the second map entry and the realm's room
#       list (9206), refuses the party invitation that comes after the map
#       change, and sets left and top to the list's place (664 x 404, centred
#       on the 1024 x 768 screen).
story_room_list_up() {
    vyr_second_map_entry
    realm_sent 9206 || fail "the realm sent no room list"
    vyr_refuse_invitation
    left=$(((1024 - 664) / 2))
    top=$(((768 - 404) / 2))
}

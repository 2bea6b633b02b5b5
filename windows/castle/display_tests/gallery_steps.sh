# Sourced by the castle family's galleries after window_gallery.sh:
#   said <pattern> <tenths>  realm_said
#   decline_invitation       declines Brandt's party invitation: a click at the
#       right end of its BACK button (565, 402), clear of the windows' buttons
said() { realm_said "$@"; }

decline_invitation() {
    vyr_pointer_to 565 402
    vyr_click
    sleep 0.5
}

# Sourced by the castle family's galleries after window_gallery.sh (with
# $log the realm's log):
#   said <pattern> <tenths>  waits until the realm's log shows the pattern
#   decline_invitation       declines Brandt's party invitation: a click at the
#       right end of its BACK button (565, 402), clear of the windows' buttons
said() {
    for _ in $(seq "$2"); do
        grep -q -- "$1" "$log" && return 0
        sleep 0.1
    done
    return 1
}

decline_invitation() {
    vyr_pointer_to 565 402
    vyr_click
    sleep 0.5
}

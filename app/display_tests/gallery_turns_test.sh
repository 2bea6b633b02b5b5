#!/usr/bin/env bash
# Several window galleries on one client and one realm run, in place of a
# client start, a login and a way into the field for each: the realm plays
# the galleries' scenes one turn at a time (its option --scene-turns, each
# gallery's scene from the realm options its script names), and each gallery
# script runs in turn on the client in the field of its scene. Between two
# galleries the client leaves for the character selection and takes the
# character in again (vyr_gallery_next_turn). Every gallery takes its own
# checks and shots into its gallery folder (the one given, or the one named
# after its script as <script>:<gallery dir>); one that gives up ends the
# test with its own message and step.
# Usage: gallery_turns_test.sh <vyr> <vyr_sample_data> <vyr_realm> <out dir> <gallery dir> <gallery script>[:<gallery dir>]...
set -euo pipefail
run=("${@:1:5}")
shift 5
galleries=()
folders=()
for entry in "$@"; do
    galleries+=("${entry%%:*}")
    if [ "$entry" = "${entry#*:}" ]; then folders+=("${run[4]}"); else folders+=("${entry#*:}"); fi
done

# The scene of a gallery: the realm options its script exports, as a turn
# (--card-select 1 --trace 1 -> card-select=1; the realm's own field, --trace 1
# alone -> none).
vyr_scene_of() {
    local options scene=""
    options=$(sed -n 's/^export VYR_REALM_OPTIONS="\(.*\)"$/\1/p' "$1")
    [ -n "$options" ] || return 1
    set -- $options
    while [ "$#" -ge 2 ]; do
        [ "$1" = --trace ] || scene+="${scene:+,}${1#--}=$2"
        shift 2
    done
    echo "${scene:-none}"
}

turns=""
for script in "${galleries[@]}"; do
    scene=$(vyr_scene_of "$script") || { echo "FAIL: $script names no realm options" >&2; exit 1; }
    turns+="${turns:+/}$scene"
done
export VYR_REALM_OPTIONS="--trace 1 --scene-turns $turns"
. "$(dirname "$0")/window_gallery.sh"
vyr_gallery_in_game "${run[@]}"
for ((turn = 1; turn <= ${#galleries[@]}; turn++)); do
    script=${galleries[turn - 1]}
    [ "$turn" = 1 ] || vyr_gallery_next_turn "${script##*/}"
    # The gallery's own watchdog stays off: this script's keeps the time.
    VYR_GALLERY_TURN=$turn VYR_TURN_CLIENT="$CLIENT_PID $CLIENT_WINDOW" VYR_TEST_TIME_LIMIT="" \
        bash "$script" "${run[@]:0:4}" "${folders[turn - 1]}" ||
        fail "${script##*/} gave up (scene turn $turn of ${#galleries[@]})"
done
echo "gallery turns test passed: ${#galleries[@]} galleries on one client; pictures in" \
    "$(printf '%s\n' "${folders[@]}" | sort -u | paste -sd ' ')"

# Steps the item family's NPC gallery tests share (sourced after
# client_on_realm.sh): into the game on the local realm until the field's
# NPCs stand again after the second map entry, the party invitation
# refused; then waiting on the realm's log and saving a window's shot.
# Uses $window, $out and $gallery; sets $log and $shot.

# Enters the game and waits for the second map entry; the party
# invitation the realm's social session sends is refused (its Cancel).
npc_field_ready() {
    vyr_enter_game
    log=$out/realm.log
    for _ in $(seq 120); do
        [ "$(grep -c "game server: map entered" "$log")" -ge 2 ] && break
        sleep 0.5
    done
    [ "$(grep -c "game server: map entered" "$log")" -ge 2 ] || fail "no second map entry"
    realm_sent 6602 || fail "the realm sent no party invitation"
    sleep 3
    vyr_pointer_to 546 406
    vyr_click
    sleep 1
    shot=$out/client.png
    import -window "$window" "$out/field.png"
}

said_after() {  # $1 line count, $2 pattern, $3 tenths of a second
    for _ in $(seq "$3"); do
        tail -n "+$1" "$log" | grep -q -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
spread() { convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:; }
colours() { convert "$1" -format '%k' info:; }
has_content() {
    awk -v s="$(spread "$1")" -v k="$(colours "$1")" -v min="${2:-8}" 'BEGIN { exit !(s > 0.05 && k > min) }'
}
# Saves the client, its crop $2 as <gallery dir>/$1.png; fails unless the
# window's body (crop $3) shows content.
shoot() {  # $1 name, $2 window crop, $3 body crop
    import -window "$window" "$shot"
    convert "$shot" -crop "$2" +repage "$gallery/$1.png"
    convert "$shot" -crop "$3" +repage "$out/$1-body.png"
    has_content "$out/$1-body.png" 4 || fail "$1 shows no content (see $gallery/$1.png)"
}
# Clicks an NPC until the realm logs "$3" (her talk), walks through her
# page and answers her question with entry $4: entries 16 apart from y $5,
# the question's OK at y $6; the realm then logs "$7 <entry + 1>".
npc_choice() {  # $1 x, $2 y, $3 talk line, $4 entry, $5 first entry y, $6 OK y, $7 answer line
    local start
    start=$(wc -l < "$log")
    for _ in $(seq 6); do
        vyr_pointer_to "$1" "$2"
        vyr_click
        said_after "$start" "$3" 30 && break
    done
    said_after "$start" "$3" 10 || fail "the click at $1,$2 started no talk (see $out/field.png)"
    sleep 3
    vyr_pointer_to 929 494
    vyr_click
    sleep 3
    import -window "$window" "$out/choice-$4.png"
    vyr_pointer_to 430 $(($5 + 16 * $4))
    vyr_click
    sleep 0.4
    vyr_pointer_to 551 "$6"
    vyr_click
    said_after "$start" "$7 $(($4 + 1))" 60 || fail "the question sent no answer (see $out/choice-$4.png)"
}

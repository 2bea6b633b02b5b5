# Sourced by the display tests that run the client against the local realm:
#   vyr_client_on_realm <vyr> <vyr_sample_data> <vyr_realm> <out dir>
# writes the sample data into <out dir>/data, starts the realm (its log in
# <out dir>/realm.log) and the client on the X display of the caller, and
# waits for the client's window. Sets CLIENT_PID and CLIENT_WINDOW beside the
# realm's variables (scripts/local-realm.sh); an exit trap stops both.
# Defines fail (message, exit 1), realm_said (line, tenths of a second) and
# realm_sent (record id); the steps into the game (vyr_enter_game,
# vyr_enter_field) and the characters' places on the screen
# (vyr_chara_place, vyr_click_chara) follow below.
# A test that gives up says where: fail names the script, line and function
# of each caller and keeps the client's last screen beside the test's logs;
# so does each wait (waits.sh) that gives up.
. "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
fail() {
    vyr_where 2
    echo "FAIL: $*" >&2
    echo "  gave up in $vyr_here after $SECONDS s" >&2
    vyr_last_screen gave-up
    exit 1
}
# vyr_last_screen <name>  keeps the client window's screen as
#     <out dir>/<name>.png (when a client window is known) and says so.
vyr_last_screen() {
    local dir=${VYR_OUT:-${out:-}}
    [ -n "${CLIENT_WINDOW:-}" ] && [ -n "$dir" ] || return 0
    vyr_screenshot "$CLIENT_WINDOW" "$dir/$1.png" 2> /dev/null && echo "  last screen: $dir/$1.png" >&2
    return 0
}

# Each command of the test script itself (not of the helpers' functions)
# marks the step it starts: the first time a line of the script runs, it is
# printed with the test's time ("step 35 s: script:line: command"), and the
# step in hand is kept for the watchdog below, which reports it when the test
# nears its time limit (VYR_TEST_TIME_LIMIT, which CTest's properties set):
# CTest kills a test at its limit outright, and a killed test says nothing.
vyr_step_line=""
vyr_step_command=""
declare -gA vyr_steps_seen=()
vyr_step_file=""
vyr_mark_step() {
    # A trap's handler runs as the command it interrupted: kept as it was.
    [ "${BASH_SOURCE[1]}" = "$0" ] && [ "$BASH_COMMAND" != "$vyr_step_command" ] || return 0
    vyr_step_command=$BASH_COMMAND
    vyr_step_line="${0##*/}:${BASH_LINENO[0]}: $BASH_COMMAND"
    [ -z "$vyr_step_file" ] || printf '%s (since %s s)\n' "$vyr_step_line" "$SECONDS" > "$vyr_step_file"
    if [ -z "${vyr_steps_seen[${BASH_LINENO[0]}]:-}" ]; then
        vyr_steps_seen[${BASH_LINENO[0]}]=1
        printf 'step %s s: %s\n' "$SECONDS" "$vyr_step_line" >&2
    fi
    return 0
}
trap vyr_mark_step DEBUG
# A TERM (the watchdog's, or a caller's) says where the test was.
vyr_terminated() {
    echo "TERMINATED at ${vyr_step_line:-the start} after $SECONDS s" >&2
    exit 143
}
trap vyr_terminated TERM
# With VYR_DISPLAY_TRACE set to a file, every step of the test from here on
# is written there with its start time, function and line (bash's trace), for
# app/display_tests/trace_summary.sh: where a display test's time goes.
if [ -n "${VYR_DISPLAY_TRACE:-}" ]; then
    exec {vyr_trace_fd}>> "$VYR_DISPLAY_TRACE"
    BASH_XTRACEFD=$vyr_trace_fd
    PS4='+ $EPOCHREALTIME ${FUNCNAME[0]:-main} ${BASH_SOURCE[0]##*/}:$LINENO '
    set -x
fi
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/local-realm.sh"
. "$(dirname "${BASH_SOURCE[0]}")/client_window.sh"

CLIENT_PID=""
vyr_stop_client_and_realm() {
    [ -z "$CLIENT_PID" ] || vyr_end_process "$CLIENT_PID" client 60
    [ -z "${REALM_PID:-}" ] || vyr_end_process "$REALM_PID" realm 30
}

# vyr_process_runs <pid>  whether the process runs: it exists and has not
#     ended (a child that ended stays until it is waited for, and bash waits
#     for none while it runs a trap, such as the exit trap that stops the
#     client).
vyr_process_runs() {
    local stat
    { read -r stat < "/proc/$1/stat"; } 2> /dev/null || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
vyr_process_ended() { ! vyr_process_runs "$1"; }

# vyr_end_process <pid> <name> <seconds>  ends a process the test started:
#     TERM, then a look ten times a second whether it has ended; one that
#     still runs after <seconds> is named with its state, its threads' waits
#     and the test's step, and killed (a wait without a limit would hold the
#     test until CTest's time limit, silently).
vyr_end_process() {
    local pid=$1
    kill -TERM "$pid" 2> /dev/null || return 0
    if ! vyr_wait_quiet=1 vyr_wait_pause=0.1 vyr_wait_until "$3" "the $2 to end" vyr_process_ended "$pid"; then
        echo "the $2 ($pid) did not end within $3 s of TERM at ${vyr_step_line:-the start}; killed" >&2
        echo "  its state $(ps -o stat=,times= -p "$pid"); its threads wait in: $(cat /proc/"$pid"/task/*/wchan 2> /dev/null | sort | uniq -c | paste -sd ' ')" >&2
        kill -KILL "$pid" 2> /dev/null
    fi
    wait "$pid" 2> /dev/null || true
}

# The watchdog: twenty seconds (a quarter of a limit under 80 s) before the
# test's time limit it says which
# step the test is at, what the test is running then (a command of a wait
# that never ended shows here; none when the script waits in a builtin) and
# keeps the client's screen as <out dir>/time-limit.png; then it ends the
# test (TERM to the script and what it runs), whose exit stops the client and
# the realm. It looks once a second whether the script still runs (a read
# with a time limit, no process) and ends with it.
vyr_watchdog() {
    local limit=$1 script=$$ me=$BASHPID step="" dir="" margin
    set +x
    trap - TERM
    margin=$((limit >= 80 ? 20 : limit / 4))
    while ((SECONDS < limit - margin)); do
        kill -0 "$script" 2> /dev/null || { rm -f "$vyr_step_file" "$vyr_step_file.out"; exit 0; }
        vyr_nap 1
    done
    read -r step < "$vyr_step_file" || true
    read -r dir < "$vyr_step_file.out" || true
    echo "TIME LIMIT ($limit s) near: the test is at ${step:-its start}" >&2
    ps -o pid=,args= --ppid "$script" 2> /dev/null |
        awk -v me="$me" '$1 != me { $1 = ""; print "  running:" substr($0, 1, 300) }' >&2
    # The client's window is known to the script only: the first visible one.
    if [ -n "$dir" ] && [ -d "$dir" ]; then
        CLIENT_WINDOW=$(xdotool search --onlyvisible --name '^vyr$' 2> /dev/null | head -1) || true
        VYR_OUT=$dir vyr_last_screen time-limit
    fi
    rm -f "$vyr_step_file" "$vyr_step_file.out"
    kill -TERM "$script" 2> /dev/null
    pkill -TERM -P "$script" 2> /dev/null
    exit 0
}
if [ -n "${VYR_TEST_TIME_LIMIT:-}" ] && [ "$VYR_TEST_TIME_LIMIT" -ge 4 ] 2> /dev/null; then
    vyr_step_file=$(mktemp)
    vyr_watchdog "$VYR_TEST_TIME_LIMIT" &
fi

# vyr_realm_wait <tenths> <what> <check...>  waits (vyr_wait_until) until the
#     check (a command) holds, a look a tenth of a second apart, up to twice
#     <tenths> tenths of a second on the clock (the limits were set for looks
#     counted a tenth apart, which a loaded machine stretched by half and
#     more: the realm runs on the same cores). While the realm's log has not
#     grown since the last look, the check waits, but runs at least once a
#     second. The log is
#     followed through one descriptor kept open, opened again for another log
#     (a test that runs several realms one after the other, each in a folder
#     of its own) and for a realm started anew (vyr_realm_log_forget).
vyr_realm_log_fd=""
vyr_realm_log_path=""
vyr_realm_log_forget() {
    [ -z "$vyr_realm_log_fd" ] || exec {vyr_realm_log_fd}<&-
    vyr_realm_log_fd=""
    vyr_realm_log_path=""
}
vyr_realm_log_grew() {
    local line="" grew=1
    [ "$vyr_realm_log_path" = "$VYR_OUT/realm.log" ] || vyr_realm_log_forget
    if [ -z "$vyr_realm_log_fd" ]; then
        [ -f "$VYR_OUT/realm.log" ] || return 1
        exec {vyr_realm_log_fd}< "$VYR_OUT/realm.log"
        vyr_realm_log_path=$VYR_OUT/realm.log
    fi
    while IFS= read -r -u "$vyr_realm_log_fd" line; do grew=0; done
    [ -z "$line" ] || grew=0
    return "$grew"
}

vyr_realm_looked=0
vyr_realm_look() {
    local grew=1
    vyr_realm_log_grew && grew=0
    vyr_clock_us
    ((grew == 0 || vyr_clock >= vyr_realm_looked + 1000000)) || return 1
    vyr_realm_looked=$vyr_clock
    "$@"
}

vyr_realm_wait() {
    local tenths=$1 what=$2
    shift 2
    vyr_realm_looked=0
    vyr_wait_pause=0.1 vyr_wait_until "$((tenths / 5)).$((tenths % 5 * 2))" "$what" vyr_realm_look "$@"
}

realm_said() { vyr_realm_wait "$2" "the realm's log to say \"$1\"" vyr_realm_log_has "$1"; }
# vyr_realm_log_has <pattern>  whether the realm's log has the pattern; from
#     line VYR_REALM_LOG_FROM on where that is set (a gallery that plays a
#     later scene of a realm run: window_gallery.sh's scene turns).
vyr_realm_log_has() {
    if [ -n "${VYR_REALM_LOG_FROM:-}" ]; then
        grep -q "$1" <(tail -n "+$VYR_REALM_LOG_FROM" "$VYR_OUT/realm.log")
    else
        grep -q "$1" "$VYR_OUT/realm.log"
    fi
}

# The realm's printout as marks: its line count now, the lines from mark $1
# on that match $2, and a wait of up to $3 tenths of a second for one.
realm_lines() { wc -l < "$VYR_OUT/realm.log"; }
realm_since() { tail -n "+$1" "$VYR_OUT/realm.log" | grep -c -- "$2" || true; }
realm_said_since() { vyr_realm_wait "$3" "the realm's log to say \"$2\" after its line $1" realm_says_since "$1" "$2"; }
realm_says_since() { [ "$(realm_since "$1" "$2")" -gt 0 ]; }

# Waits (at most a minute) until the realm's trace (its option "--trace 1")
# shows that it sent the game record of the id.
realm_sent() { vyr_realm_wait 300 "the realm to send $1" vyr_realm_log_has "game -> $1 "; }

# Copies the sample data tree that <vyr_sample_data> writes to <dest>. The
# tool writes the same bytes on every run, so the tree is written once per
# build of the tool into a folder beside it (sample-tree-cache/, keyed by the
# tool's size and time) and each test copies it: a copy takes a fraction of a
# second where writing the tree takes ten seconds of the sanitizer build's CPU.
# A lock keeps tests that start together from writing it twice, and keeps a
# newer tool's tree from replacing the old one while another test copies it.
vyr_sample_tree() {
    local tool=$1 dest=$2 cache key
    cache=$(dirname "$tool")/sample-tree-cache
    key=$(stat -c '%s-%Y' "$tool")
    mkdir -p "$cache"
    (
        flock -w 600 9 || { echo "the sample tree's lock stayed held for ten minutes" >&2; exit 1; }
        if [ ! -f "$cache/tree-$key.done" ]; then
            rm -rf "$cache"/tree-*
            "$tool" "$cache/tree-$key" > /dev/null || exit 1
            touch "$cache/tree-$key.done"
        fi
        cp -r "$cache/tree-$key" "$dest"
    ) 9> "$cache/lock"
}

vyr_client_on_realm() {
    local vyr=$1 sample_data=$2 realm=$3
    VYR_OUT=$4
    mkdir -p "$VYR_OUT"
    # The watchdog keeps the screen beside the client's logs.
    [ -z "$vyr_step_file" ] || echo "$VYR_OUT" > "$vyr_step_file.out"
    rm -rf "$VYR_OUT/data" "$VYR_OUT/run"
    vyr_sample_tree "$sample_data" "$VYR_OUT/data" || fail "the sample data tree was not written"
    # A private place for the running-client search.
    mkdir -p "$VYR_OUT/run" && chmod 700 "$VYR_OUT/run"
    export XDG_RUNTIME_DIR=$VYR_OUT/run
    trap vyr_stop_client_and_realm EXIT
    vyr_start_realm "$realm" "$VYR_OUT/data" "$VYR_OUT/realm.log" || fail "the realm did not start"
    : > "$VYR_OUT/client.out"
    vyr_start_client "$vyr"
}

# Starts the client <vyr> on <out dir>/data against the realm already started
# (a test whose first client has ended starts a fresh one so) and waits for
# its window; sets CLIENT_PID and CLIENT_WINDOW. Its output goes to
# <out dir>/client.out, a later client's is added to it.
vyr_start_client() {
    # The client logs where characters settle on the screen (vyr_chara_place).
    export VYR_CHARA_PLACES=1
    # Mesa's driver allocations cannot be told apart at exit: no leak check.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$1" -tarrow /path "$VYR_OUT/data" ${VYR_CLIENT_OPTIONS:-} >> "$VYR_OUT/client.out" 2>&1 &
    CLIENT_PID=$!
    CLIENT_WINDOW=$(vyr_client_window 60) || fail "no client window ($(vyr_client_state "$CLIENT_PID" "$VYR_OUT/client.out"))"
}

# Mean grey level (0..1) of a w x h box of a screenshot at (x, y).
vyr_grey() {
    if [ -n "${VYR_SCREEN_PROBE:-}" ]; then
        "$VYR_SCREEN_PROBE" grey "$1" "$2" "$3" "$4" "$5"
    else
        convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:
    fi
}

# The login dialog's id edit is drawn: a light rim over a dark well at
# (452, 588) of the 1024 x 768 screen.
vyr_login_edit_shown() {
    if [ -n "${VYR_SCREEN_PROBE:-}" ]; then
        local rim well
        rim=$("$VYR_SCREEN_PROBE" grey "$1" 452 588 180 1 2> /dev/null) || return 1
        well=$("$VYR_SCREEN_PROBE" grey "$1" 452 594 180 12) || return 1
        awk -v rim="$rim" -v well="$well" 'BEGIN { exit !(rim > 0.4 && well < 0.1) }'
        return
    fi
    convert "$1" -crop 180x18+452+588 +repage -colorspace Gray \( -clone 0 -crop 180x1+0+0 \) \( -clone 0 -crop 180x12+0+6 \) \
        -delete 0 +repage -format '%[fx:mean]\n' info: 2> /dev/null |
        awk 'NR == 1 { rim = $1 } NR == 2 { well = $1 } END { exit !(NR == 2 && rim > 0.4 && well < 0.1) }'
}

# Waits (up to three minutes: the opening's frames and fades are slow in the
# sanitizer build on a loaded machine) until the login dialog's id edit is
# drawn, then types the realm's account and logs in; with a password given,
# the realm's id with that password. Each check is a screenshot and a run of
# ImageMagick, CPU the client's opening wants on a loaded machine: checked
# once a second, not faster.
vyr_type_login() {  # $1 password (default the realm's)
    rm -f "$VYR_OUT/login.png"
    vyr_wait_pause=1 vyr_wait_until 180 "the login dialog" vyr_login_dialog_up ||
        fail "the login dialog did not come (see $VYR_OUT/login.png)"
    xdotool windowfocus --sync "$CLIENT_WINDOW"
    xdotool type --delay 60 "$REALM_USER"
    xdotool key --delay 60 Tab
    xdotool type --delay 60 "${1:-$REALM_PASSWORD}"
    xdotool key --delay 60 Return
}

vyr_login_dialog_up() {
    local shot=$VYR_OUT/login.png
    kill -0 "$CLIENT_PID" || fail "the client ended early"
    vyr_screenshot "$CLIENT_WINDOW" "$shot" || return 1
    [ -s "$shot" ] && vyr_login_edit_shown "$shot"
}

# The login's failure, with the screen kept as <out dir>/login-lost.png.
vyr_login_lost() {
    vyr_screenshot "$CLIENT_WINDOW" "$VYR_OUT/login-lost.png" || true
    fail "$1 (see $VYR_OUT/login-lost.png)"
}

# Logs in, takes the selected character with Enter once the selection's
# dialog is up, waits until the realm has sent the own character and heard
# that its map was entered, then answers a log-in notice with Enter. A
# screenshot of the selection is kept as <out dir>/selection.png.
vyr_enter_game() {
    vyr_type_login
    vyr_take_selected_character
}

# vyr_enter_game, then waits (up to a minute) until the realm's scripted map
# change has ended in the second map entry (game record 4606): the field the
# realm's cast stands on.
vyr_enter_field() {
    vyr_enter_game
    vyr_realm_wait 600 "the second map entry (4606)" vyr_realm_heard_twice 'game <- 4606 ' ||
        fail "the realm's map change did not end in a map entry"
}
vyr_realm_heard_twice() { [ "$(grep -c "$1" "$VYR_OUT/realm.log" || true)" -ge 2 ]; }

# The part of vyr_enter_game after the typed login.
vyr_take_selected_character() {
    realm_said "account server: login received" 600 || vyr_login_lost "the typed login did not reach the account server"
    realm_said "lobby server: login received" 1800 || vyr_login_lost "the login did not reach the lobby server"
    # The selection scene fades in once the list has arrived; Enter takes the
    # selected character as soon as its dialog is up. The first Enter comes a
    # second after the lobby's login (an Enter at once after it once left a
    # loaded client asking the lobby for the game server and never
    # connecting to it).
    sleep 1
    vyr_wait_pause=1 vyr_wait_until 120 "the character taken with Enter" vyr_select_with_enter selection ||
        realm_said "game server: own character sent" 300 || fail "the game server was not asked for the character"
    realm_said "game server: map entered" 600 || fail "the client did not enter the character's map"
    kill -0 "$CLIENT_PID" || fail "the client ended in the game"
    sleep 2
    xdotool windowfocus --sync "$CLIENT_WINDOW"
    xdotool key --delay 60 Return
}

# vyr_select_with_enter <shot>  (a look of the wait in the selection) whether
#     the realm has sent the own character; if not, keeps the screen as
#     <out dir>/<shot>.png and presses Enter. Fails the test when the client
#     has ended.
vyr_select_with_enter() {
    kill -0 "$CLIENT_PID" || fail "the client ended in the selection"
    vyr_realm_log_has "game server: own character sent" && return 0
    vyr_screenshot "$CLIENT_WINDOW" "$VYR_OUT/$1.png" 2> /dev/null || true
    xdotool windowfocus --sync "$CLIENT_WINDOW"
    xdotool key --delay 60 Return
    return 1
}

# Moves the pointer onto (x, y) of the client window: relative to where it
# is (an absolute move does not reach the client under Xvfb), the last ten by
# four pixels in two steps the client sees as mouse moves. The window's place
# is read again and the move repeated once when the pointer did not arrive.
# Each try is two runs of xdotool (where the pointer and the window are; the
# moves with their pauses and where the pointer ended): a run costs a tenth
# of a second of a loaded machine, a gallery moves the pointer a hundred times.
# The pointer rests half a second on its place before the caller clicks: the
# separate runs this replaces gave it that much (a list's double click 0.3 s
# after the move went unseen on a loaded machine).
vyr_pointer_to() {
    local target_x=$1 target_y=$2 X Y SCREEN WINDOW WIDTH HEIGHT PX PY wx wy
    for _ in 1 2; do
        # The pointer's place comes first and is renamed before the window's;
        # a focus that fails ends xdotool's chain, so the places are asked again.
        PX=""
        eval "$(xdotool windowfocus --sync "$CLIENT_WINDOW" getmouselocation --shell getwindowgeometry --shell "$CLIENT_WINDOW" |
            sed '0,/^X=/s//PX=/; 0,/^Y=/s//PY=/')"
        [ -n "$PX" ] || eval "$(xdotool getmouselocation --shell getwindowgeometry --shell "$CLIENT_WINDOW" |
            sed '0,/^X=/s//PX=/; 0,/^Y=/s//PY=/')"
        wx=$X
        wy=$Y
        eval "$(xdotool mousemove_relative -- $((wx + target_x - 10 - PX)) $((wy + target_y - 4 - PY)) sleep 0.2 \
            mousemove_relative 5 2 sleep 0.2 mousemove_relative 5 2 sleep 0.5 getmouselocation --shell)"
        [ "$X" -eq $((wx + target_x)) ] && [ "$Y" -eq $((wy + target_y)) ] && return 0
    done
    echo "pointer at ($X, $Y), not at ($((wx + target_x)), $((wy + target_y)))" >&2
}

# A left click where the pointer is, held for 0.4 s (a frame or two of a
# loaded machine).
vyr_click() { xdotool mousedown 1 sleep 0.4 mouseup 1; }

# The client's log (UTF-16LE, <out dir>/data/vyr.log) as UTF-8 lines; nothing
# before the client wrote it (a half-written last character is left out).
# Always succeeds, also when a reader such as grep -q stops early.
vyr_client_log() { { iconv -f UTF-16LE -t UTF-8 "$VYR_OUT/data/vyr.log" 2> /dev/null | tr -d '\r'; } || true; }
# The number of lines of the client's log: a mark for vyr_chara_place.
vyr_client_log_mark() { vyr_client_log | wc -l; }

# Where a character can be clicked: "x y" in the client window. The client
# writes "chara on screen: <object id> <x> <y>" (the middle of the body) each
# time a character's place on the screen has settled, so the last such line
# is where it stands now once the view is still. With a mark (a line count
# of the client's log), the place is taken from a line after it, waited for
# up to <tenths> (default 200) tenths of a second: after a walk or a camera
# turn the old place is stale until the view settles. When none comes (the
# view did not move), the last line of any time is taken. Fails (status 1)
# when the character was never seen on the screen.
vyr_chara_place() {  # $1 object id, $2 mark (default 0), $3 tenths
    local id=$1 tenths=${3:-200}
    vyr_chara_seen=""
    vyr_wait_quiet=1 vyr_wait_pause=0.1 vyr_wait_until "$((tenths / 10)).$((tenths % 10))" "character $id" \
        vyr_chara_seen_since "$id" "${2:-0}" || vyr_chara_seen_since "$id" 0 ||
        { echo "character $id was never seen on the screen (see $VYR_OUT/data/vyr.log)" >&2; return 1; }
    echo "$vyr_chara_seen"
}
# vyr_chara_seen_since <object id> <mark>  sets vyr_chara_seen to the
#     character's last place logged after the mark; fails when there is none.
vyr_chara_seen_since() {
    vyr_chara_seen=$(vyr_client_log | tail -n "+$(($2 + 1))" | awk -v id="$1" '$1 == "chara" && $2 == "on" && $3 == "screen:" && $4 == id { p = $5 " " $6 } END { if (p != "") print p }')
    [ -n "$vyr_chara_seen" ]
}

# The left-most pixel of the sample buttons' body colour (an enabled dialog
# button) in a box of a screenshot, as "x y" in the client area; empty when
# there is none.
vyr_buttons_at() {  # $1 picture, $2 x, $3 y, $4 w, $5 h
    convert "$1" -crop "$4x$5+$2+$3" +repage txt:- |
        awk -F'[,: ]+' -v ox="$2" -v oy="$3" '/#3C4C78/ { if (x == "" || $1 < x) { x = $1; y = $2 } } END { if (x != "") print x + ox, y + oy }'
}

# Whether (x, y) of the client window is bare ground: no character's body
# (its middle, by the places the client last logged) within reach of it.
vyr_ground_free() {  # $1 x, $2 y
    vyr_client_log | awk -v x="$1" -v y="$2" '
        $1 == "chara" && $2 == "on" && $3 == "screen:" { place[$4] = $5 " " $6 }
        END {
            for (id in place) {
                split(place[id], p, " ")
                if (p[1] - x < 40 && x - p[1] < 40 && p[2] - y < 80 && y - p[2] < 80) exit 1
            }
        }'
}

# The point of a character's body to click: its middle (x, y), unless
# another character's last logged place stands near it; then the point of
# its body (12 pixels aside, 20 up or down) farthest from the others. The
# client's pick rays reach 12 pixels round the cursor and a click takes the
# character nearest the camera among all they meet, so a click on the middle
# of a character with another beside it may take the other.
vyr_chara_click_point() {  # $1 object id, $2 x, $3 y
    vyr_client_log | awk -v id="$1" -v x="$2" -v y="$3" '
        $1 == "chara" && $2 == "on" && $3 == "screen:" && $4 != id { place[$4] = $5 " " $6 }
        function nearest(px, py,    best, d, o, p) {
            best = -1
            for (o in place) {
                split(place[o], p, " ")
                d = (p[1] - px) * (p[1] - px) + (p[2] - py) * (p[2] - py)
                if (best < 0 || d < best) best = d
            }
            return best
        }
        END {
            d = nearest(x, y)
            if (d < 0 || d >= 60 * 60) { print x, y; exit }
            bx = x; by = y; bd = d
            for (dx = -12; dx <= 12; dx += 12)
                for (dy = -20; dy <= 20; dy += 20) {
                    d = nearest(x + dx, y + dy)
                    if (d > bd) { bd = d; bx = x + dx; by = y + dy }
                }
            print bx, by
        }'
}

# Moves the pointer onto a character (vyr_chara_place, vyr_chara_click_point)
# and clicks it with a button (1 left, the default; 2 middle; 3 right). Fails
# when it was never seen.
vyr_click_chara() {  # $1 object id, $2 mark (default 0), $3 button
    local x y
    read -r x y <<< "$(vyr_chara_place "$1" "${2:-0}")" || return 1
    [ -n "$x" ] || return 1
    read -r x y <<< "$(vyr_chara_click_point "$1" "$x" "$y")"
    vyr_pointer_to "$x" "$y"
    sleep 0.2
    xdotool mousedown "${3:-1}" sleep 0.4 mouseup "${3:-1}"
}

# The share (0..1) of a w x h box at (x, y) of a screenshot drawn in a
# colour, give or take the fuzz (default 6 %), by the screen probe where the
# tests' CMake names it, else by ImageMagick (the same measure). Near-white
# pixels count too, by their grey level: the checks were written so.
vyr_colour_share() {  # $1 picture, $2 x, $3 y, $4 w, $5 h, $6 colour, $7 fuzz
    if [ -n "${VYR_SCREEN_PROBE:-}" ]; then
        "$VYR_SCREEN_PROBE" share "$1" "$2" "$3" "$4" "$5" "$6" "${7:-6%}"
        return
    fi
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-6%}" -fill white -opaque "$6" -fill black +opaque white \
        -colorspace Gray -format '%[fx:mean]' info:
}

# vyr_share_over <picture> <x> <y> <w> <h> <colour> <fuzz> <least>  takes the
#     client window's screen into the picture and tells whether more than
#     <least> of the box shows the colour (give or take the fuzz).
vyr_share_over() {
    vyr_screenshot "$CLIENT_WINDOW" "$1" || return 1
    awk -v s="$(vyr_colour_share "$1" "$2" "$3" "$4" "$5" "$6" "$7")" -v l="$8" 'BEGIN { exit !(s > l) }'
}

# An NPC's talk: its page stands at the right of the screen, in one of two
# looks. The plain window is a parchment (a 280 x 180 box at (700, 300)) with
# its OK or NEXT at (929, 494); the picture frame (with the NPC pictures on)
# is a larger checked parchment under a name plate (a 340 x 230 box at
# (640, 300)) with the button at (914, 549). The question that follows a page
# is a parchment in the middle.
# vyr_npc_talk_page_share <picture>: the share of the page's parchment in
#     the picture, of whichever look shows more.
vyr_npc_talk_page_share() {  # $1 picture
    local plain framed
    plain=$(vyr_colour_share "$1" 700 300 280 180 '#E0DCC0' 2%)
    framed=$(awk -v a="$(vyr_colour_share "$1" 640 300 340 230 '#F0E2C0' 2%)" \
        -v b="$(vyr_colour_share "$1" 640 300 340 230 '#EADAB6' 2%)" 'BEGIN { print a + b }')
    awk -v a="$plain" -v b="$framed" 'BEGIN { print (a > b ? a : b) }'
}
# vyr_npc_talk_page_shown <picture>: waits (up to ten seconds) until the
#     screenshot shows a page in either look, in place of a fixed pause;
#     returns 1 when none came. Sets VYR_NPC_TALK_NEXT to "x y", where the
#     page's OK or NEXT button stands in the look shown.
# vyr_npc_question_shown <picture> [least]: waits (a minute at most) until
#     the page has gone and the question stands in the middle. The question
#     is translucent until it is the active window (a window that opened
#     after it, such as the daily stamps, may hold the activation), so its
#     entries' brown text over <least> (0.02) of the middle shows it in either
#     state. Returns 1 when it did not come.
VYR_NPC_TALK_NEXT="929 494"
vyr_npc_talk_page_shown() {  # $1 picture
    vyr_wait_until 10 "an NPC's talk page" vyr_npc_talk_page_in "$1"
}
vyr_npc_talk_page_in() {  # $1 picture
    vyr_screenshot "$CLIENT_WINDOW" "$1"
    if awk -v s="$(vyr_colour_share "$1" 700 300 280 180 '#E0DCC0' 2%)" 'BEGIN { exit !(s > 0.5) }'; then
        VYR_NPC_TALK_NEXT="929 494"
        return 0
    fi
    awk -v s="$(vyr_npc_talk_page_share "$1")" 'BEGIN { exit !(s > 0.5) }' || return 1
    VYR_NPC_TALK_NEXT="914 549"
}
# vyr_npc_talk_turn <picture>: clicks the OK or NEXT button of the page the
#     screenshot shows (of the look it shows), then presses Enter, which the
#     page's button takes when it holds the keyboard.
vyr_npc_talk_turn() {  # $1 picture
    if awk -v s="$(vyr_colour_share "$1" 700 300 280 180 '#E0DCC0' 2%)" 'BEGIN { exit !(s > 0.5) }'; then
        vyr_pointer_to 929 494
    else
        vyr_pointer_to 914 549
    fi
    vyr_click
    xdotool key --delay 100 Return
}
# vyr_npc_question_in <picture> [least]: whether the picture shows the
#     question and no page.
vyr_npc_question_in() {  # $1 picture, $2 least
    awk -v page="$(vyr_npc_talk_page_share "$1")" -v l="${2:-0.02}" \
        -v question="$(vyr_colour_share "$1" 356 325 250 110 '#86411F')" \
        'BEGIN { exit !(page < 0.2 && question > l) }'
}
vyr_npc_question_shown() {  # $1 picture, $2 least
    vyr_wait_until 60 "an NPC's question" vyr_npc_question_on_screen "$1" "${2:-0.02}"
}
vyr_npc_question_on_screen() {  # $1 picture, $2 least
    vyr_screenshot "$CLIENT_WINDOW" "$1"
    vyr_npc_question_in "$1" "$2"
}

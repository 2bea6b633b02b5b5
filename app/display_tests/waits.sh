# The display tests' waits. Sourced by client_window.sh and client_on_realm.sh
# (once). Every wait looks at a condition until it holds, with a limit of its
# own; a wait that gives up says what it waited for and how long, names the
# script, line and function of each caller and the test's step, and keeps the
# client's last screen beside the test's logs.
#   vyr_wait_until <seconds> <what> <check...>
# runs the check (a command in this shell: it may fail the test itself, e.g.
# when the client has ended) until it succeeds, a look every vyr_wait_pause
# (0.3) seconds, for <seconds> (a decimal) at most; returns 1 when the check
# never held. A caller that goes on without it (a look that falls back on
# something else) sets vyr_wait_quiet=1 for the call and nothing is said.
# The time is the wall clock's: a loaded machine stretches the looks, not the
# limit.
[ "$(type -t vyr_wait_until)" = function ] && return 0

# vyr_nap <seconds>  a pause that starts no process (on a loaded machine a
#     process start costs a hundredth of a second and more, and the waits
#     look ten times a second, for minutes in all): a read with a time limit
#     on a pipe that nobody writes (its reader holds it open for writing too).
#     The scripts that source this file pause so with their own "sleep".
vyr_nap_dir=$(mktemp -d)
mkfifo -m 600 "$vyr_nap_dir/nap"
exec {vyr_nap_fd}<> "$vyr_nap_dir/nap"
rm -rf "$vyr_nap_dir"
vyr_nap() {
    local nothing
    read -r -t "$1" -u "$vyr_nap_fd" nothing || true
}
sleep() { vyr_nap "$1"; }

# vyr_where <frames>  sets vyr_here to the call chain as "script:line
#     function", innermost first, leaving out the innermost <frames> (1: the
#     caller of vyr_where).
vyr_where() {
    local i
    vyr_here=""
    for ((i = ${1:-1}; i < ${#FUNCNAME[@]}; i++)); do
        vyr_here+="${vyr_here:+ < }${BASH_SOURCE[i]##*/}:${BASH_LINENO[i - 1]} ${FUNCNAME[i]}"
    done
}

# vyr_clock_us  the wall clock in microseconds (bash's own, no process).
vyr_clock_us() { vyr_clock=${EPOCHREALTIME//[!0-9]/}; }

# vyr_seconds_us <seconds>  sets vyr_us to a decimal number of seconds in
#     microseconds; fails on anything else.
vyr_seconds_us() {
    [[ $1 == *[0-9]* && $1 =~ ^([0-9]*)(\.([0-9]{0,6})[0-9]*)?$ ]] || return 1
    local fraction=${BASH_REMATCH[3]}000000
    vyr_us=$((10#${BASH_REMATCH[1]:-0} * 1000000 + 10#${fraction:0:6}))
}

vyr_wait_until() {
    local vyr_wait_seconds=$1 vyr_wait_what=$2 vyr_wait_deadline
    shift 2
    vyr_seconds_us "$vyr_wait_seconds" || { echo "vyr_wait_until: no number of seconds: $vyr_wait_seconds" >&2; return 2; }
    vyr_clock_us
    vyr_wait_deadline=$((vyr_clock + vyr_us))
    while :; do
        "$@" && return 0
        vyr_clock_us
        ((vyr_clock < vyr_wait_deadline)) || break
        vyr_nap "${vyr_wait_pause:-0.3}"
    done
    [ -n "${vyr_wait_quiet:-}" ] || vyr_gave_up_waiting "$vyr_wait_what" "$vyr_wait_seconds"
    return 1
}

# vyr_gave_up_waiting <what> <seconds>  (vyr_wait_until's report) the client's
#     screen is kept as <out dir>/waited-<script>-<line>.png, the line of the
#     test script's step.
vyr_gave_up_waiting() {
    local frames=${#BASH_LINENO[@]} script=${0##*/}
    vyr_where 3
    echo "WAITED $2 s for $1: gave up in $vyr_here (step ${vyr_step_line:-${script}})" >&2
    [ "$(type -t vyr_last_screen)" != function ] || vyr_last_screen "waited-${script%.sh}-${BASH_LINENO[frames - 2]}"
}

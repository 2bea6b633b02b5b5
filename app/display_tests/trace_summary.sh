#!/usr/bin/env bash
# Sums where a display test's wall time went, from the trace its run wrote
# with VYR_DISPLAY_TRACE=<file> (client_on_realm.sh): each traced step lasts
# until the next one starts, and is counted under the command it ran (sleep
# with its length, xdotool with its verb, import, convert, grep...) and under
# the function and the line it ran in.
# Usage: trace_summary.sh <trace file>...
set -euo pipefail
awk '
    FNR == 1 { have = 0 }
    /^\++ [0-9]+\.[0-9]+ / {
        t = $2 + 0
        if (have) {
            d = t - last
            kind[lastkind] += d
            func_[lastfunc] += d
            line[lastline] += d
            total += d
        }
        have = 1
        last = t
        lastfunc = $3
        lastline = $4
        cmd = $5
        if (cmd == "sleep") cmd = "sleep " $6
        else if (cmd == "xdotool") cmd = "xdotool " $6
        lastkind = cmd
    }
    END {
        print "seconds  step"
        for (k in kind) if (kind[k] >= 0.5) printf "%7.1f  %s\n", kind[k], k | "sort -rn"
        close("sort -rn")
        print "\nseconds  function"
        for (f in func_) if (func_[f] >= 0.5) printf "%7.1f  %s\n", func_[f], f | "sort -rn"
        close("sort -rn")
        print "\nseconds  line (the 20 longest)"
        for (l in line) printf "%7.1f  %s\n", line[l], l | "sort -rn | head -20"
        close("sort -rn | head -20")
        printf "\n%7.1f  traced in all\n", total
    }' "$@"

#!/bin/bash
# A windowed run under Xvfb left alone: the CPU seconds per second of the program (every
# thread, /proc utime + stime) over SECONDS, after SETTLE seconds (default 6). SCRIPT may hold
# a test script (ORVANE_TEST_INPUT), e.g. "wait 2000\nthen-action select.all\nwait 60000\nquit\n".
prog=$1; secs=$2; shift 2
dir=$(mktemp -d)
disp=$(( 200 + RANDOM % 500 ))
Xvfb :$disp -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
[ -n "${SCRIPT:-}" ] && printf "$SCRIPT" > $dir/script.txt && export ORVANE_TEST_INPUT=$dir/script.txt
ORVANE_SETTINGS_DIR=$dir DISPLAY=:$disp "$prog" "$@" >$dir/out.txt 2>&1 &
pid=$!
sleep ${SETTLE:-6}
tck=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' /proc/$pid/stat)
sleep $secs
t1=$(awk '{print $14+$15}' /proc/$pid/stat)
echo "cpu-s/s $(echo "scale=4; ($t1-$t0)/$tck/$secs" | bc)  (load $(cut -d' ' -f1 /proc/loadavg))"
# An edited document asks before quitting: after 5 s the run is ended outright.
kill $pid
for _ in 1 2 3 4 5; do kill -0 $pid 2>/dev/null || break; sleep 1; done
kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
kill $xpid; wait $xpid 2>/dev/null
rm -rf $dir

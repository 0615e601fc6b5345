#!/bin/sh
# The X server that tst_lockwaitscreen starts for itself ends with it however
# it ends: through exit() (as its -functions does), or killed.
set -u
test_bin=$1
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT

# The server of the pid in file $1, once its test ended: true when it is
# gone within ten seconds; else it is ended here and false.
gone() {
  pid=$(cat "$1" 2>/dev/null) || { echo "FAIL: the test started no X server"; return 1; }
  i=0
  while [ $i -lt 100 ]; do
    [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = Xvfb ] || return 0
    sleep 0.1
    i=$((i + 1))
  done
  kill "$pid"
  return 1
}

failed=0
VZ_XSERVER_PID_FILE=$dir/exit.pid "$test_bin" -functions >/dev/null 2>&1
gone "$dir/exit.pid" || { echo "FAIL: the X server outlived a test that ended through exit()"; failed=1; }

VZ_XSERVER_PID_FILE=$dir/kill.pid "$test_bin" theBoxShowsItsTextForTheWholeWait >/dev/null 2>&1 &
test_pid=$!
i=0
while [ ! -e "$dir/kill.pid" ] && [ $i -lt 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
kill -KILL "$test_pid" 2>/dev/null
wait "$test_pid" 2>/dev/null
gone "$dir/kill.pid" || { echo "FAIL: the X server outlived a test that was killed"; failed=1; }

[ $failed -eq 0 ] && echo "PASS: the X server ended with its test, ended through exit() and killed"
exit $failed

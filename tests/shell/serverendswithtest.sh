#!/bin/sh
# The X server that tst_lockwaitscreen starts for itself ends with it however
# it ends: through exit() (as its -functions does), or killed. And the runs
# this check makes leave nothing behind: a killed run's scratch folder goes
# with the next run of the test, as every test's does, and the folder of the
# X sockets is never made.
set -u
test_bin=$1
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
scratch=${TMPDIR:-/tmp}/vz-tests-$(id -u)
sockets=/tmp/.X11-unix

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

# Whether the folder of the X sockets is there now: where it is not, a run
# must leave none behind. (One that holds a socket is another server's.)
socket_folder_there() {
  [ -d "$sockets" ] && sockets_before=yes || sockets_before=no
}
socket_folder_left() {
  [ $sockets_before = no ] && [ -d "$sockets" ] && [ -z "$(ls -A "$sockets" 2>/dev/null)" ]
}

failed=0
socket_folder_there
VZ_XSERVER_PID_FILE=$dir/exit.pid "$test_bin" -functions >/dev/null 2>&1 &
listed=$!
wait "$listed"
gone "$dir/exit.pid" || { echo "FAIL: the X server outlived a test that ended through exit()"; failed=1; }
if socket_folder_left; then
  echo "FAIL: the run $listed, ended through exit(), left the folder of the X sockets $sockets behind"
  rmdir "$sockets"
  failed=1
fi

socket_folder_there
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
# What the killed run left: its scratch folder, which the test's next run
# removes. Its server made no folder of sockets.
"$test_bin" -functions >/dev/null 2>&1 &
next=$!
wait "$next"
if socket_folder_left; then
  echo "FAIL: the killed run $test_pid left the folder of the X sockets $sockets behind"
  rmdir "$sockets"
  failed=1
fi

for pid in "$listed" "$test_pid" "$next"; do
  if [ -e "$scratch/tst_lockwaitscreen.$pid" ]; then
    echo "FAIL: the run $pid left its scratch folder $scratch/tst_lockwaitscreen.$pid behind"
    failed=1
  fi
done

[ $failed -eq 0 ] && echo "PASS: the X server ended with its test, ended through exit() and killed, and the runs left nothing"
exit $failed

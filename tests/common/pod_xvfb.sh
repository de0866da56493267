#!/usr/bin/env bash
# Runs a command under an X server of its own: pod_xvfb.sh [-a] [-s "server arguments"] command...
# The server picks a free display itself (-displayfd) and says which once it listens, so two of these started
# at the same moment never share one. xvfb-run -a could: both took the same number, and the command of one
# ran on the other's server until that one ended with its own test.
set -uo pipefail
serwer="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
  case "$1" in
    -a) shift ;;
    -s) serwer="$2"; shift 2 ;;
    *) break ;;
  esac
done
katalog=$(mktemp -d)
trap 'rm -rf "$katalog"' EXIT
# On a busy machine a server that had said it listens has refused the program under test ("could not connect to
# display :0"): a client of our own asks it first, and a server that does not answer is started again.
for proba in 1 2 3; do
  : >"$katalog/ekran"
  # -noreset: a server that resets each time its last client leaves (the check below, a walk's first tool) is
  # rebuilding itself while the test's next client comes; a test's server lives for one test and needs no reset.
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -nolisten tcp -noreset $serwer 3>"$katalog/ekran" >"$katalog/log" 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$katalog/ekran" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$katalog/ekran" ]; then
    echo "pod_xvfb.sh: the X server did not start" >&2
    cat "$katalog/log" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
  fi
  xdpyinfo -display ":$(head -n1 "$katalog/ekran")" >/dev/null 2>&1 && break
  echo "pod_xvfb.sh: the X server on :$(head -n1 "$katalog/ekran") takes no clients (try $proba)" >&2
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  [ "$proba" = 3 ] && exit 1
done
ekran=":$(head -n1 "$katalog/ekran")"
DISPLAY="$ekran" "$@"
wynik=$?
if [ "$wynik" != 0 ] && ! xdpyinfo -display "$ekran" >/dev/null 2>&1; then
  echo "pod_xvfb.sh: the X server on $ekran no longer takes clients; its log:" >&2
  cat "$katalog/log" >&2
fi
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $wynik

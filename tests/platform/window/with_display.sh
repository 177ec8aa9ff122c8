#!/usr/bin/env bash
# Runs a command on a private Xvfb server and exits with the command's own status. The tests use it
# in place of xvfb-run, which flakes on a loaded machine: its -a guesses a free display number from
# lock files, so parallel runs race for one, and after ten lost races it runs the command anyway, on
# a display it did not start (and then exits 1, failing to stop a server that is gone). And when the
# server resets as the last client leaves, its ready signal can land in xvfb-run's clean-up, where
# the shell then gives `rm` the command's status: a command that exits non-zero makes it report
# "problem while cleaning up temporary directory" and exit 5. Here the server picks a free number
# itself (-displayfd) and writes it once it accepts connections, no signal is asked for, the cookie
# is in a file of this run only, and the server is stopped and waited for before that file goes.
# Exit: the command's status; 70 when the server does not start (its log on standard error).
# Usage: with_display.sh [-s SERVER_ARGS] COMMAND [ARGS...]
set -uo pipefail
server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
  [ $# -ge 2 ] || { echo "with_display: -s needs the server arguments" >&2; exit 2; }
  server_args="$2"
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_display.sh [-s SERVER_ARGS] COMMAND [ARGS...]" >&2; exit 2; }
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "with_display: $tool is not installed" >&2; exit 70; }
done

dir="$(mktemp -d -t ringfall-display.XXXXXX)" || { echo "with_display: no temporary directory" >&2; exit 70; }
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir" || echo "with_display: could not remove $dir" >&2
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server accepts every cookie in its file whatever display an entry names; the client looks one
# up by display number, so the entry for the real number is added once the server has told it.
cookie="$(mcookie)"
xauth -q -f "$dir/auth" add :0 . "$cookie" 2>"$dir/xauth.log" ||
  { echo "with_display: xauth failed:" >&2; cat "$dir/xauth.log" >&2; exit 70; }
mkfifo "$dir/ready" || exit 70
# shellcheck disable=SC2086 # the server's arguments are words, as with xvfb-run -s
Xvfb -displayfd 3 $server_args -nolisten tcp -auth "$dir/auth" 3>"$dir/ready" </dev/null >"$dir/server.log" 2>&1 &
server=$!
# The number arrives when the server is ready; end of file (the server died) or the time limit when not.
display=
read -r -t 120 display <"$dir/ready"
case "$display" in
  '' | *[!0-9]*)
    echo "with_display: Xvfb did not start (${display:-no display number}); its log:" >&2
    sed 's/^/  /' "$dir/server.log" >&2
    exit 70
    ;;
esac
xauth -q -f "$dir/auth" add ":$display" . "$cookie" 2>"$dir/xauth.log" ||
  { echo "with_display: xauth failed:" >&2; cat "$dir/xauth.log" >&2; exit 70; }

DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@"
status=$?
exit "$status"

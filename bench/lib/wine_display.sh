# Sourced by the window benchmarks: one Xvfb server and a fresh Wine prefix in
# the folder $1, for the Linux window and for quillon.exe under Wine alike.
# Wine's server stays up between runs (it ends seconds after its last program),
# as on a desktop where programs run. wine_display_stop ends both.
wine_display_start() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
  wine_display_server=$!
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
  while [[ ! -s $work/display ]]; do sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  wineboot --init > /dev/null 2>&1
}

wine_display_stop() {
  wineserver -k 2> /dev/null || true
  kill "$wine_display_server" 2> /dev/null || true
}

# The id of the first visible window of X class $1 with geometry $2 (WxH), once there is one.
wait_for_window() {
  local class=$1 size=$2
  while :; do
    for window in $(xdotool search --onlyvisible --class "^${class//./\\.}\$" 2> /dev/null); do
      if xdotool getwindowgeometry "$window" | grep -q "Geometry: $size"; then
        echo "$window"
        return
      fi
    done
    sleep 0.01
  done
}

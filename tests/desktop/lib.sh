# Helpers for driving the real program on an xsession desktop, sourced by the desktop tests.
# The sourcing script sets $program (the executable), $work (a scratch folder) and pids=(), failures=0.

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# wait_for SECONDS command...: true once the command succeeds.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" 2>/dev/null; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# start NAME [args...]: starts the program with data and configuration folders of its own;
# sets $pid and $home.
start() {
  local name=$1; shift
  home=$work/$name
  mkdir -p "$home/data" "$home/config"
  XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config "$program" "$@" >"$home/log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# window_of PID TITLE: the program's window with exactly that title.
window_of() {
  local w
  for w in $(xdotool search --all --pid "$1" 2>/dev/null); do
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$2" ]] && { echo "$w"; return; }
  done
}
widget_of() { window_of "$1" 'Brindlet'; }
dashboard_of() { window_of "$1" 'Pomodoro Dashboard & Settings'; }
viewable() { [[ -n $1 ]] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
hidden() { [[ -n $1 ]] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped'; }
position() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }
# Never shown, a window is not even known by its process yet.
not_shown() { [[ -z $1 ]] || hidden "$1"; }
has_widget() { [[ -n $(widget_of "$1") ]]; }
has_dashboard() { [[ -n $(dashboard_of "$1") ]]; }
# pixel X Y: the colour on the screen at that point, as #RRGGBB.
pixel() { import -window root -crop "1x1+$1+$2" txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
alive() { kill -0 "$1" 2>/dev/null; }
# show_for_good WIDGET: Ctrl+Space until the widget stays shown. Both pages hide the widget when
# they load, so a toggle before the slower one has loaded is undone.
show_for_good() {
  local _
  for _ in $(seq 10); do
    hidden "$1" && xdotool key ctrl+space
    wait_for 10 viewable "$1" && sleep 2 && viewable "$1" && return 0
  done
  return 1
}
# takes_pointer WINDOW: the window (or the window manager's frame round it) is the one under the
# pointer, so a press there reaches it. The widget takes the pointer only once its click-through
# tracker has seen the cursor over the card; a press before that falls through to the desktop.
takes_pointer() {
  local under
  under=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
  [[ -n $under ]] || return 1
  # The root window holds every window: over it, the pointer is over none of them.
  [[ $(printf '0x%x' "$under") != $(xwininfo -root | awk '/Window id:/ {print $4}') ]] || return 1
  ((under == $1)) || xwininfo -tree -id "$under" 2>/dev/null | grep -q "^ *$(printf '0x%x' "$1") "
}
# The page's localStorage database of the program started last.
storage_db() { echo "$home/data/com.brindlet.app/webview/localstorage/brindlet_localhost_0.localstorage"; }
# stored KEY: the page's localStorage value (WebKit keeps it as UTF-16LE text).
stored() {
  local hex
  hex=$(sqlite3 -cmd ".timeout 5000" "$(storage_db)" "SELECT hex(value) FROM ItemTable WHERE key = '$1'") || return 1
  printf '%b' "$(sed 's/../\\x&/g' <<<"$hex")" | iconv -f UTF-16LE -t UTF-8
}
# seed_item KEY TEXT: one localStorage entry in the program's storage, before its first start.
seed_item() {
  local hex
  hex=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | xxd -p | tr -d '\n')
  sqlite3 "$(storage_db)" "CREATE TABLE IF NOT EXISTS ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL);
    INSERT INTO ItemTable VALUES ('$1', X'$hex');"
}
file_is() { [[ -f $1 && $(cat "$1") == "$2" ]]; }

# Helpers for the tmux end-to-end tests (source this file). Every script runs
# its own tmux server, so tests can run side by side; the server and the
# scratch folder go away when the script ends.
#
#   e2e_start NAME COMMAND...   session NAME, 80 x E2E_ZEILEN, running COMMAND
#                               in sh with a UTF-8 locale and TERM=tmux-256color
#   e2e_zeile NAME N [WEG]      screen row N as the terminal shows it
#   e2e_tzeile N [WEG]          the terminal row that shows screen row N
#   e2e_warte NAME TEXT [S]     waits (up to S seconds, default 10) until the
#                               screen shows TEXT; fails with the screen shown
#   e2e_bildschirm NAME [-e]    the screen as text (-e: with colour codes)
#   e2e_tasten NAME KEY...      tmux send-keys
#   e2e_fehler NAME MESSAGE     prints the message and the screen, exit 1
#   e2e_zustand NAME FORMAT     a tmux pane flag, e.g. '#{alternate_on}'
#   e2e_wiederhergestellt NAME  fails unless the terminal is sane again (the
#                               command must print "stty -a" after the program)
#   E2E_TMP                     a scratch folder
#   E2E_ZEILEN                  25, or 24 when TALVOREX_E2E_ZEILEN=24: CTest
#                               runs every script at both sizes
#   E2E_DATEN                   the working folder of the scripts' user, a
#                               fresh one whose home is in the scratch folder

E2E_SOCKET="talvorex-e2e-$$"
E2E_TMP=$(mktemp -d)
E2E_ZEILEN=${TALVOREX_E2E_ZEILEN:-25}
# The programs' own files go where a fresh user's go, never into the home of
# whoever runs the tests.
export HOME="$E2E_TMP/heim"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME TALVOREX_ORDNER TALVOREX_AUSGABE
E2E_DATEN="$HOME/.local/share/talvorex"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# A session named alone means that session's current pane, exactly: tmux would
# otherwise also take a window whose name begins with it (a new window is
# briefly called "tmux").
e2e_ziel() {
  case $1 in
    *:* | *.*) printf '%s\n' "$1" ;;
    *) printf '=%s:\n' "$1" ;;
  esac
}

e2e_ende() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_TMP"
}
trap e2e_ende EXIT

e2e_start() {
  local name=$1
  shift
  printf '%s\n' "$*" >"$E2E_TMP/$name.sh"
  e2e_tmux new-session -d -s "$name" -x 80 -y "$E2E_ZEILEN" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color sh '$E2E_TMP/$name.sh'"
}

# The pane's state flags as tmux keeps them, e.g. e2e_zustand NAME '#{alternate_on}'.
e2e_zustand() { e2e_tmux display-message -p -t "$(e2e_ziel "$1")" "$2"; }

# Fails unless the terminal was handed back sane: the program's
# "stty -a" output shows canonical mode and echo, mouse reporting is off and
# the normal screen is back.
e2e_wiederhergestellt() {
  local name=$1 bild
  bild=$(e2e_bildschirm "$name")
  echo "$bild" | grep -qE '(^| )icanon( |$)' || e2e_fehler "$name" "icanon nicht wieder an"
  echo "$bild" | grep -qE '(^| )echo( |$)' || e2e_fehler "$name" "echo nicht wieder an"
  [ "$(e2e_zustand "$name" '#{mouse_any_flag}#{mouse_all_flag}#{mouse_sgr_flag}')" = 000 ] ||
    e2e_fehler "$name" "Mausmeldungen noch an"
  [ "$(e2e_zustand "$name" '#{alternate_on}')" = 0 ] || e2e_fehler "$name" "noch im Vollbild"
}

e2e_bildschirm() { e2e_tmux capture-pane -p -t "$(e2e_ziel "$1")" ${2:-}; }

# At 24 rows the program leaves out one row that shows only background, WEG:
# row 23 (between the windows and the key legend) unless a window reaches
# down to it, as the help window does (it leaves out row 2). The rows below
# it are one higher on the terminal.
e2e_tzeile() {
  local n=$1 weg=${2:-23}
  if [ "$E2E_ZEILEN" -lt 25 ] && [ "$n" -gt "$weg" ]; then n=$((n - 1)); fi
  echo "$n"
}
e2e_zeile() { e2e_bildschirm "$1" | sed -n "$(e2e_tzeile "$2" "${3:-23}")p"; }

e2e_tasten() {
  local name=$1
  shift
  e2e_tmux send-keys -t "$(e2e_ziel "$name")" "$@"
}

e2e_fehler() {
  echo "FEHLER: $2" >&2
  echo "--- Bildschirm ---" >&2
  e2e_bildschirm "$1" >&2 || true
  exit 1
}

e2e_warte() {
  local name=$1 text=$2 sekunden=${3:-10} i
  for ((i = 0; i < sekunden * 20; i++)); do
    if e2e_bildschirm "$name" | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fehler "$name" "nach ${sekunden} s nicht zu sehen: $text"
}

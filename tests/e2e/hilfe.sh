#!/usr/bin/env bash
# Help in the full-screen program, in a real terminal: F1 in the menu screen
# opens the help menu and F1 there shows the marked item's topic; F1 on an
# item of another menu; Alt+F1 shows the index and opens a topic from it;
# F9 shows the keys, with a second page; F1 in a dialog. Each topic is known
# by its page title, and closing the help gives back the screen as it was,
# colours included; the mouse pointer, moved by a box inside the help, is
# left only where the mouse is.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
lauf="cd '$E2E_TMP' && XDG_CONFIG_HOME='$E2E_TMP/cfg' \"$programm\" --wav ton.wav; echo \"ENDE rc=\$?\"; sleep 60"

# Waits (up to 5 s) until the screen, with its colours, is the one saved
# in the file.
warte_bild() {
  local name=$1 datei=$2 was=$3 i
  for ((i = 0; i < 100; i++)); do
    e2e_bildschirm "$name" -e | cmp -s - "$datei" && return 0
    sleep 0.05
  done
  echo "--- erwartet ---" >&2
  sed 's/\x1b\[[0-9;]*m//g' "$datei" >&2
  e2e_fehler "$name" "$was: Bildschirm nicht wiederhergestellt"
}

# Waits until the text is gone from the screen.
warte_weg() {
  local name=$1 text=$2 i
  for ((i = 0; i < 100; i++)); do
    e2e_bildschirm "$name" | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fehler "$name" "bleibt zu sehen: $text"
}

# Saves the screen, with its colours, once it has stopped changing.
stabil() {
  local name=$1 datei=$2 i
  e2e_bildschirm "$name" -e >"$datei"
  for ((i = 0; i < 50; i++)); do
    sleep 0.1
    e2e_bildschirm "$name" -e | cmp -s - "$datei" && return 0
    e2e_bildschirm "$name" -e >"$datei"
  done
}

# The page title stands on the top edge of the box in the help window, row 4.
# It is waited for: the same words may stand elsewhere on the screen first (in
# the index's list). At 24 rows row 2 is left out above the help window, or,
# with a menu open there too, the window's own bottom edge.
titel() {
  local i
  for ((i = 0; i < 200; i++)); do
    { e2e_zeile "$1" 4 2; e2e_zeile "$1" 4; } | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  e2e_fehler "$1" "Titel nicht: $2"
}

e2e_start h "$lauf"
e2e_warte h "TALVOREX Version 4.01s"
e2e_tasten h x
warte_weg h "TALVOREX Version"
stabil h "$E2E_TMP/menue.txt"

# F1 with no menu open: the help menu; F1 in it: the marked item's topic.
e2e_tasten h F1
e2e_warte h "Informationen Kurztasten  F9" 5
stabil h "$E2E_TMP/hilfemenue.txt"
e2e_tasten h F1
e2e_warte h "Hilfe, Informationen Kurztasten" 5
titel h "Hilfe, Informationen Kurztasten"
e2e_warte h "Bild↓=Nächste   Bild↑=Vorherige   <─┘=Eingabe   F1=Hilfe" 1
e2e_tasten h Escape
warte_bild h "$E2E_TMP/hilfemenue.txt" "F1 im Hilfemenü"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/menue.txt" "Hilfemenü"

# F1 on the second item of the file menu.
e2e_tasten h M-d
e2e_warte h "Speichern unter..." 5
e2e_tasten h Down
e2e_warte h " Lädt eine bereits vorhandene Datei." 5
stabil h "$E2E_TMP/dateimenue.txt"
e2e_tasten h F1
e2e_warte h "Datei, Laden..." 5
titel h "Datei, Laden..."
e2e_warte h "Zeigt die Liste der Textdateien" 1
e2e_tasten h Escape
warte_bild h "$E2E_TMP/dateimenue.txt" "F1 auf Datei, Laden"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/menue.txt" "Menü Datei"

# Alt+F1: the index; the fourth entry opens "Editor", Esc comes back to
# the index, Esc closes it.
e2e_tasten h M-F1
e2e_warte h "Index der Hilfsbildschirme" 5
e2e_warte h "Kurztasten: alle Tasten auf einen Blick" 1
stabil h "$E2E_TMP/index.txt"
e2e_tasten h Down Down Down
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm h -e | cmp -s - "$E2E_TMP/index.txt" || break
  sleep 0.05
done
stabil h "$E2E_TMP/index.txt"
e2e_tasten h Enter
e2e_warte h "Der Editor" 5
titel h "Der Editor"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/index.txt" "Thema aus dem Index"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/menue.txt" "Index"

# F9: the keys, and their second page with PgDn.
e2e_tasten h F9
e2e_warte h "Kurztasten im Menübildschirm" 5
titel h "Kurztasten im Menübildschirm"
e2e_tasten h PageDown
e2e_warte h "Editor: Cursor bewegen" 5
titel h "Editor: Cursor bewegen"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/menue.txt" "F9"

# The mouse pointer is drawn into the cells. A box opened inside the help
# (F1 there) moves it; after the help it must be only where the mouse is,
# not also at its old place.
maus() { e2e_tasten h -l $'\e'"[<35;$1;$2M"; }
maus 2 1
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm h -e | cmp -s - "$E2E_TMP/menue.txt" || break
  sleep 0.05
done
stabil h "$E2E_TMP/zeiger.txt"
maus 1 1
warte_bild h "$E2E_TMP/menue.txt" "Mauszeiger zurück"
e2e_tasten h F9
e2e_warte h "Kurztasten im Menübildschirm" 5
maus 30 10
e2e_tasten h F1
e2e_warte h "Verwenden Sie folgende Tasten im Hilfefenster:" 5
e2e_tasten h Enter
warte_weg h "Verwenden Sie folgende Tasten"
e2e_tasten h Escape
warte_weg h "Kurztasten im Menübildschirm"
maus 2 1
warte_bild h "$E2E_TMP/zeiger.txt" "Mauszeiger nach der Hilfe"
maus 1 1
warte_bild h "$E2E_TMP/menue.txt" "Mauszeiger nach der Hilfe"

# F1 in a dialog: the warning-tone dialog's topic; Esc gives the dialog
# back, and Esc closes it.
e2e_tasten h M-o
e2e_warte h "Warnton..." 5
e2e_tasten h w
e2e_warte h "Esc=Abbruch" 10
stabil h "$E2E_TMP/dialog.txt"
e2e_tasten h F1
e2e_warte h "Der Warnton ertönt" 5
titel h "Warnton"
e2e_tasten h Escape
warte_bild h "$E2E_TMP/dialog.txt" "F1 im Warnton-Dialog"
e2e_tasten h Escape
warte_weg h "Esc=Abbruch"

e2e_tasten h M-x
e2e_warte h "ENDE rc=0" 10
echo OK

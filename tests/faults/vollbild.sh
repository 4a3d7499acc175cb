#!/usr/bin/env bash
# The full-screen program in a real terminal (tmux) under faults: SIGTERM,
# SIGHUP and SIGINT in several states end it with the terminal restored and
# no half-written file; SIGTERM and SIGHUP with a text not saved leave its
# emergency copy and say where it is; a terminal made smaller than 80 x 24 shows the notice
# and then the screen again, and keys typed meanwhile wait for it; 80 x 24
# shows the screen without a row of background; no sound device and a short sample bank are
# told once and the program goes on; a folder it cannot write makes the end
# say so and still end cleanly.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
programm=$(realpath "$1")

nur_lesen=""
aufraeumen() {
  [ -n "$nur_lesen" ] && umount -l "$nur_lesen" 2>/dev/null
  e2e_ende
}
trap aufraeumen EXIT

# lauf NAME FOLDER [ENV...]: the program in FOLDER, its pid in pid.NAME, and
# after it the exit code and the terminal's modes for e2e_wiederhergestellt.
lauf() {
  local name=$1 ordner=$2
  shift 2
  mkdir -p "$ordner" "$E2E_TMP/cfg.$name"
  e2e_start "$name" "cd '$ordner' && $* XDG_CONFIG_HOME='$E2E_TMP/cfg.$name' sh -c 'echo \$\$ > \"$E2E_TMP/pid.$name\"; exec \"$programm\" --wav \"$E2E_TMP/ton.$name.wav\"'
echo \"ENDE rc=\$?\"; stty -a; sleep 60"
}
bereit() { # past the title, in the main screen
  e2e_warte "$1" "TALVOREX Version 4.01s"
  e2e_tasten "$1" x
  local i
  for ((i = 0; i < 200; i++)); do
    e2e_bildschirm "$1" | grep -qF "TALVOREX Version" || break
    sleep 0.05
  done
  e2e_warte "$1" " Alt oder F10 = Menü"
}
zeilen_mit() { e2e_bildschirm "$1" | grep -cF -- "$2"; }
keine_reste() {
  local rest
  rest=$(find "$2" -name '*.neu~' | head -1)
  [ -z "$rest" ] || e2e_fehler "$1" "halb geschriebene Datei: $rest"
}

# --- Signals in three states of the program ------------------------------------
for fall in TERM:143:titel HUP:129:menue INT:130:haupt; do
  IFS=: read -r sig rc zustand <<<"$fall"
  name=$(echo "$sig" | tr 'A-Z' 'a-z')
  d="$E2E_TMP/sig.$name"
  lauf "$name" "$d"
  e2e_warte "$name" "TALVOREX Version 4.01s"
  case $zustand in
    menue)
      bereit "$name"
      e2e_tasten "$name" M-s
      e2e_warte "$name" "Langsamer" 5
      ;;
    haupt) bereit "$name" ;;
  esac
  kill -s "$sig" "$(cat "$E2E_TMP/pid.$name")"
  e2e_warte "$name" "ENDE rc=" 10
  ende=$(e2e_bildschirm "$name" | grep -o 'ENDE rc=[0-9]*')
  [ "$ende" = "ENDE rc=$rc" ] || e2e_fehler "$name" "SIG$sig: $ende statt rc=$rc"
  e2e_wiederhergestellt "$name"
  keine_reste "$name" "$d"
  echo "SIG$sig ($zustand): $ende, Terminal wiederhergestellt"
done

# --- SIGTERM and SIGHUP with a text not saved: the emergency copy -----------------
for fall in TERM:143 HUP:129; do
  IFS=: read -r sig rc <<<"$fall"
  name="not_$(echo "$sig" | tr 'A-Z' 'a-z')"
  d="$E2E_TMP/$name"
  mkdir -p "$d" "$E2E_TMP/cfg.$name"
  printf 'Alter Brief.\r\n' >"$d/BRIEF.TXT"
  e2e_start "$name" "cd '$d' && XDG_CONFIG_HOME='$E2E_TMP/cfg.$name' sh -c 'echo \$\$ > \"$E2E_TMP/pid.$name\"; exec \"$programm\" --wav \"$E2E_TMP/ton.$name.wav\" BRIEF.TXT 2>\"$E2E_TMP/fehler.$name\"'
echo \"ENDE rc=\$?\"; stty -a; sleep 60"
  e2e_warte "$name" "Esc, F10 = Ende Editor"
  e2e_tasten "$name" N e u Space
  e2e_warte "$name" "Neu Alter Brief." 5
  kill -s "$sig" "$(cat "$E2E_TMP/pid.$name")"
  e2e_warte "$name" "ENDE rc=" 15
  ende=$(e2e_bildschirm "$name" | grep -o 'ENDE rc=[0-9]*')
  [ "$ende" = "ENDE rc=$rc" ] || e2e_fehler "$name" "SIG$sig mit Text: $ende statt rc=$rc"
  e2e_wiederhergestellt "$name"
  [ "$(od -An -c "$d/BRIEF.TXT.sav" 2>/dev/null | tr -s ' ')" = "$(printf 'Neu Alter Brief.\r\n' | od -An -c | tr -s ' ')" ] ||
    e2e_fehler "$name" "Notkopie fehlt oder falsch: $(cat "$d/BRIEF.TXT.sav" 2>&1)"
  [ "$(cat "$d/BRIEF.TXT")" = "$(printf 'Alter Brief.\r')" ] || e2e_fehler "$name" "BRIEF.TXT verändert"
  [ "$(cat "$E2E_TMP/fehler.$name")" = "talvorex: durch SIG$sig beendet; der nicht gesicherte Text steht in $d/BRIEF.TXT.sav" ] ||
    e2e_fehler "$name" "Meldung auf stderr: $(cat "$E2E_TMP/fehler.$name")"
  keine_reste "$name" "$d"
  echo "SIG$sig mit Text: $ende, Notkopie BRIEF.TXT.sav, Terminal wiederhergestellt"
done

# --- A terminal too small, and large again ---------------------------------------
lauf klein "$E2E_TMP/klein"
bereit klein
for groesse in 79x25 80x23 40x10; do
  e2e_tmux resize-window -t klein -x "${groesse%x*}" -y "${groesse#*x}"
  e2e_warte klein "Das Fenster ist zu klein." 5
  e2e_warte klein "(jetzt ${groesse%x*} x ${groesse#*x})" 5
  e2e_tmux resize-window -t klein -x 80 -y 25
  e2e_warte klein " Alt oder F10 = Menü" 5
  [ "$(zeilen_mit klein "zu klein")" = 0 ] || e2e_fehler klein "Hinweis bleibt nach $groesse"
  e2e_bildschirm klein | sed -n 24p | grep -qF "Wiedergabe->F4-Wort" || e2e_fehler klein "Tastenzeile fehlt nach $groesse"
done
# 80 x 24: the screen itself, the key legend and status line one row up.
e2e_tmux resize-window -t klein -x 80 -y 24
e2e_warte klein " Alt oder F10 = Menü" 5
[ "$(zeilen_mit klein "zu klein")" = 0 ] || e2e_fehler klein "Hinweis bei 80 x 24"
e2e_bildschirm klein | sed -n 23p | grep -qF "Wiedergabe->F4-Wort" || e2e_fehler klein "Tastenzeile fehlt bei 80 x 24"
e2e_tmux resize-window -t klein -x 80 -y 25
e2e_warte klein " Alt oder F10 = Menü" 5
# Smaller while a menu is open: the menu is back with the screen.
e2e_tasten klein M-s
e2e_warte klein "Langsamer" 5
e2e_tmux resize-window -t klein -x 60 -y 20
e2e_warte klein "Das Fenster ist zu klein." 5
e2e_tmux resize-window -t klein -x 80 -y 25
e2e_warte klein "Langsamer" 5
e2e_tasten klein Escape
e2e_tasten klein M-x
e2e_warte klein "ENDE rc=0" 10
e2e_wiederhergestellt klein
[ -s "$E2E_DATEN/SETUP.DAT" ] || e2e_fehler klein "SETUP.DAT nach dem Ende fehlt"
echo "zu kleines Terminal: Hinweis, dann wieder der Bildschirm"

# --- A short sample bank: one message box, then the program goes on ---------------
mkdir -p "$E2E_TMP/bank/daten"
head -c 100 /dev/zero | tr '\0' ' ' >"$E2E_TMP/bank/daten/TALVOREX.DAT"
lauf bank "$E2E_TMP/bank/lauf" "TALVOREX_DATA='$E2E_TMP/bank/daten'"
e2e_warte bank "Die Lautbank TALVOREX.DAT fehlt oder ist unvollständig." 10
e2e_tasten bank Enter
for ((i = 0; i < 100; i++)); do
  [ "$(zeilen_mit bank "Die Lautbank")" = 0 ] && break
  sleep 0.05
done
[ "$(zeilen_mit bank "Die Lautbank")" = 0 ] || e2e_fehler bank "Meldung bleibt nach Enter"
bereit bank
e2e_tasten bank M-s
e2e_warte bank "Langsamer" 5
e2e_tasten bank l
e2e_warte bank " Alt oder F10 = Menü" 5
[ "$(zeilen_mit bank "Die Lautbank")" = 0 ] || e2e_fehler bank "Meldung kam ein zweites Mal"
e2e_tasten bank M-x
e2e_warte bank "ENDE rc=0" 10
e2e_wiederhergestellt bank
echo "kurze Lautbank: eine Meldung, weiter"

# --- No sound device (without --wav), where the machine has none ------------------
if "$programm" --say x 2>&1 >/dev/null | grep -q "kein Ton"; then
  mkdir -p "$E2E_TMP/ohne_ton" "$E2E_TMP/cfg.ohne"
  e2e_start ohne "cd '$E2E_TMP/ohne_ton' && XDG_CONFIG_HOME='$E2E_TMP/cfg.ohne' \"$programm\"; echo \"ENDE rc=\$?\"; stty -a; sleep 60"
  e2e_warte ohne "TALVOREX Version 4.01s"
  e2e_warte ohne "Kein Tonausgabegerät gefunden." 5
  bereit ohne
  e2e_tasten ohne M-x
  e2e_warte ohne "ENDE rc=0" 10
  e2e_wiederhergestellt ohne
  echo "ohne Tongerät: Hinweis in Zeile 25, weiter"
else
  echo "SKIP: this machine has a sound device; the full-screen run without one is not staged"
fi

# --- A working folder it cannot write (named by TALVOREX_ORDNER, or one that
# cannot be made in a home it cannot write): the end says so and still ends
# cleanly ---------------------------------------------------------------------------
d="$E2E_TMP/nurlesen"
mkdir -p "$d"
gesperrt=""
vorher=""
if [ "$(id -u)" != 0 ]; then
  chmod 555 "$d" && gesperrt=ja
elif mount -t tmpfs -o size=1m tmpfs "$d" 2>/dev/null; then
  nur_lesen=$d
  mount -o remount,ro "$d" && gesperrt=ja
fi
if [ -n "$gesperrt" ]; then
  for fall in "ro TALVOREX_ORDNER=." "heim HOME='$d'"; do
    name=${fall%% *}
    lauf "$name" "$([ "$name" = ro ] && echo "$d" || echo "$E2E_TMP/heim_ro")" "${fall#* }"
    bereit "$name"
    e2e_tasten "$name" M-x
    e2e_warte "$name" "Die Einstellungen konnten nicht gesichert werden." 10
    e2e_tasten "$name" Enter
    e2e_warte "$name" "ENDE rc=0" 10
    e2e_wiederhergestellt "$name"
    [ -z "$(ls -A "$d")" ] || e2e_fehler "$name" "im schreibgeschützten Ordner steht etwas: $(ls -A "$d")"
  done
  echo "schreibgeschützter Arbeitsordner: Meldung beim Ende, sauber beendet"
else
  echo "SKIP: running as root without permission to mount a read-only tmpfs; the unwritable folder is not staged"
fi
echo OK

#!/usr/bin/env bash
# A Linux text file in UTF-8 in the full-screen program: its lines shown
# with the nearest forms of typographic characters (and a block for one
# without a form), F5 reading them without a question's rise, a typed X and
# F2 writing the file back with its LF line ends and every other character
# as it was; then a Latin-1 file named as such with --kodierung.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
cfg="$E2E_TMP/cfg"
printf '\xe2\x80\x9eJa\xe2\x80\x9c \xe2\x80\x93 5 \xe2\x82\xac\xe2\x80\xa6 \xf0\x9f\x99\x82\nzwei\n' >"$E2E_TMP/brief.txt"
lauf="cd '$E2E_TMP' && XDG_CONFIG_HOME='$cfg' \"$programm\" --trace spur.txt --wav ton.wav brief.txt; echo \"ENDE rc=\$?\"; sleep 60"

e2e_start t "$lauf"
e2e_warte t "Zeile 1     Spalte 1"
[ "$(e2e_bildschirm t | sed -n 5p)" = '"Ja" - 5 Euro... ■' ] || e2e_fehler t "Zeile 1 nicht in ihren nächsten Formen"
[ "$(e2e_bildschirm t | sed -n 6p)" = "zwei" ] || e2e_fehler t "LF beendet die Zeile nicht"

e2e_tasten t F5
for ((i = 0; i < 200; i++)); do
  grep -q '^word "Euro..."$' "$E2E_TMP/spur.txt" 2>/dev/null && break
  sleep 0.05
done
grep -q '^word "Euro..."$' "$E2E_TMP/spur.txt" || e2e_fehler t "F5 liest Euro... nicht"
grep -q '^rate 13000$' "$E2E_TMP/spur.txt" && e2e_fehler t "F5 hebt die Stimme wie bei einer Frage"

e2e_tasten t X F2
for ((i = 0; i < 200; i++)); do
  grep -q '^word "geschpeichert"$' "$E2E_TMP/spur.txt" 2>/dev/null && break
  sleep 0.05
done
printf 'X\xe2\x80\x9eJa\xe2\x80\x9c \xe2\x80\x93 5 \xe2\x82\xac\xe2\x80\xa6 \xf0\x9f\x99\x82\nzwei\n' |
  cmp -s - "$E2E_TMP/brief.txt" || e2e_fehler t "Datei nicht unverändert zurückgeschrieben"
# Leaving the editor brings the title window, which a key takes away.
e2e_tasten t Escape
e2e_warte t "TALVOREX Version" 5
e2e_tasten t x
e2e_warte t "Alt oder F10 = Menü" 5
e2e_tasten t M-x
e2e_warte t "ENDE rc=0" 10

# Windows-1252 quotes alone could be code page 437 as well; named, they are.
printf '\x84Ja\x93, sagte er.\r\n' >"$E2E_TMP/alt.txt"
e2e_start k "cd '$E2E_TMP' && XDG_CONFIG_HOME='$cfg' \"$programm\" --wav ton.wav --kodierung latin-1 alt.txt; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte k "Zeile 1     Spalte 1"
[ "$(e2e_bildschirm k | sed -n 5p)" = '"Ja", sagte er.' ] || e2e_fehler k "Latin-1 nicht gelesen"
e2e_tasten k Escape
e2e_warte k "TALVOREX Version" 5
e2e_tasten k x
e2e_warte k "Alt oder F10 = Menü" 5
e2e_tasten k M-x
e2e_warte k "ENDE rc=0" 10
echo "e2e textdateien: gut"

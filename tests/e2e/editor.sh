#!/usr/bin/env bash
# The editor in a real terminal: a UTF-8 file shown with its umlauts and a
# tab as a red I, a held Down key, find, typing, a block deleted, and the
# file written back in UTF-8 with CR LF line ends.
set -u
. "$(dirname "$0")/lib.sh"
demo=$1
datei="$E2E_TMP/text.txt"

for i in $(seq 1 60); do
  if [ "$i" = 3 ]; then printf 'Tab\there\r\n'; else printf 'Zeile %d: Grüße aus Köln, ein Haus\r\n' "$i"; fi
done >"$datei"

e2e_start e "\"$demo\" --speichern \"$datei\"; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte e "Zeile 1     Spalte 1   Einfügen"
[ "$(e2e_bildschirm e | sed -n 5p)" = "Zeile 1: Grüße aus Köln, ein Haus" ] ||
  e2e_fehler e "Zeile 1 falsch"
[ "$(e2e_bildschirm e | sed -n 7p)" = "TabIhere" ] || e2e_fehler e "Tab nicht als I"
e2e_bildschirm e -e | sed -n 7p | grep -qF $'\e[31mI' || e2e_fehler e "I nicht rot"

# Down 30 times in a row, as a held key sends it: presses that arrive
# during a redraw cut it short, so the cursor moves fewer lines than
# presses, and the window is complete once the keys stop.
keys=()
for i in $(seq 1 30); do keys+=(Down); done
e2e_tasten e "${keys[@]}"
sleep 1
l=$(e2e_bildschirm e | sed -n 4p | sed -E 's/^ +Zeile ([0-9]+) .*/\1/')
[ "$l" -gt 17 ] && [ "$l" -le 31 ] || e2e_fehler e "Zeile $l nach dem Halten"
[ "$(e2e_bildschirm e | sed -n 20p)" = "Zeile $l: Grüße aus Köln, ein Haus" ] ||
  e2e_fehler e "Fenster nach dem Halten nicht vollständig"
[ "$(e2e_bildschirm e | sed -n 5p)" = "Zeile $((l - 15)): Grüße aus Köln, ein Haus" ] ||
  e2e_fehler e "Fenster beginnt nicht bei Zeile $((l - 15))"
[ "$(e2e_bildschirm e | sed -n 21p)" = "Zeile $((l + 1)): Grüße aus Köln, ein Haus" ] ||
  e2e_fehler e "letzte Fensterzeile nicht die folgende"

# Find Haus, then the next one with Ctrl-L.
e2e_tasten e C-q f
e2e_warte e "Suchen:" 5
e2e_tasten e Haus Enter
e2e_warte e "Options:" 5
e2e_tasten e Enter
e2e_warte e "Zeile $l    Spalte 35" 5
e2e_tasten e C-l
e2e_warte e "Zeile $((l + 1))    Spalte 35" 5

# To the start of the text, type, delete a block of two characters.
e2e_tasten e C-Home C-PageUp
e2e_warte e "Zeile 1     Spalte 1" 5
e2e_tasten e "Hallö "
e2e_warte e "Spalte 7" 5
e2e_tasten e C-k y
e2e_warte e "Blockanfang <RETURN>" 5
e2e_tasten e Enter Right Right
e2e_warte e "Blockende <RETURN>" 5
e2e_tasten e Enter
e2e_warte e "Zeile 1     Spalte 7" 5
[ "$(e2e_bildschirm e | sed -n 5p)" = "Hallö ile 1: Grüße aus Köln, ein Haus" ] ||
  e2e_fehler e "Block nicht gelöscht"

e2e_tasten e Escape
e2e_warte e "ENDE rc=0" 5
erwartet=$(
  printf 'Hallö ile 1: Grüße aus Köln, ein Haus\r\n'
  for i in $(seq 2 60); do
    if [ "$i" = 3 ]; then printf 'Tab\there\r\n'; else printf 'Zeile %d: Grüße aus Köln, ein Haus\r\n' "$i"; fi
  done
)
[ "$(cat "$datei")" = "$erwartet" ] || e2e_fehler e "Datei nicht wie erwartet zurückgeschrieben"
[ "$(tail -c 2 "$datei" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fehler e "letztes CR LF fehlt"
echo "e2e editor: gut"

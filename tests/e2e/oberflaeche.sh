#!/usr/bin/env bash
# The full-screen program as a new user meets it: the error box after a
# block file's name is on the screen at once and its long text wraps inside
# it; keys typed while the window is too small wait until the screen is back
# and act then; leaving the editor brings the menu bar back over its last
# prompt; a shell that cannot be started is named with the reason; a terminal
# type the terminal database does not know is named instead of asking for a
# terminal.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
cd "$E2E_TMP"
printf 'Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n' >text.txt

e2e_start p "cd '$E2E_TMP' && XDG_CONFIG_HOME='$E2E_TMP/cfg' SHELL=/gibt/es/keine/shell \"$programm\" --wav ton.wav text.txt; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte p "Datei: TEXT.TXT"
e2e_warte p "Erste Zeile"

# Ctrl-K W over two characters into a folder that does not exist: the box
# comes without another key, its text in full (wrapped inside the box).
e2e_tasten p C-k w
e2e_warte p "Blockanfang <RETURN>" 5
e2e_tasten p Enter Right Right
e2e_warte p "Blockende <RETURN>" 5
e2e_tasten p Enter
e2e_warte p "Datei zum Schreiben:" 5
e2e_tasten p -l "/gibt/es/nicht/blockdatei.txt"
e2e_tasten p Enter
e2e_warte p "or directory" 5
e2e_bildschirm p | grep -F "║" | tr -d '║' | tr -s ' \n' ' ' |
  grep -qF "Datei /gibt/es/nicht/blockdatei.txt kann nicht geschrieben werden: No such file or directory" ||
  e2e_fehler p "Text der Box nicht vollständig"
e2e_tasten p Enter
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm p | grep -qF "No such file" || break
  sleep 0.05
done
e2e_bildschirm p | grep -qF "No such file" && e2e_fehler p "Box bleibt nach Enter"

# Too small: K (typed where the block marks left the cursor, column 3) and
# F2 (save) wait, the file stays.
e2e_tmux resize-window -t p -x 60 -y 20
e2e_warte p "Das Fenster ist zu klein." 5
e2e_tasten p K F2
sleep 1
e2e_bildschirm p | grep -qF "Das Fenster ist zu klein." || e2e_fehler p "Hinweis weg"
[ "$(cat text.txt)" = "$(printf 'Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n')" ] ||
  e2e_fehler p "Tasten wirkten ungesehen"
# Large again: the screen is back, then the keys act.
e2e_tmux resize-window -t p -x 80 -y "$E2E_ZEILEN"
e2e_warte p "Datei: TEXT.TXT" 5
neu=$(printf 'ErKste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n')
for ((i = 0; i < 100; i++)); do
  [ "$(cat text.txt)" = "$neu" ] && break
  sleep 0.05
done
[ "$(cat text.txt)" = "$neu" ] ||
  e2e_fehler p "zurückgehaltene Tasten wirkten nicht: $(od -c text.txt | head -3)"

# Out of the editor: the menu bar stands on row 1 again. The title comes
# then, and a key takes it away.
e2e_tasten p Escape
e2e_warte p " Alt oder F10 = Menü" 5
e2e_zeile p 1 | grep -qF "Datei  Edit  Ausgabe  Optionen  Sprachausgabe  Ende  F1=Hilfe" ||
  e2e_fehler p "Menüleiste nicht zurück"
e2e_warte p "TALVOREX Version 4.01s" 5
e2e_tasten p x
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm p | grep -qF "TALVOREX Version" || break
  sleep 0.05
done

# The shell dialog with a SHELL that does not exist.
e2e_tasten p M-d
e2e_warte p "Betriebssystem..." 5
e2e_tasten p b
e2e_warte p "Der Befehlsinterpreter wird gestartet." 5
e2e_tasten p Enter
e2e_warte p "Der Befehlsinterpreter konnte nicht gestartet werden:" 5
e2e_warte p "/gibt/es/keine/shell: No such file or directory" 5
e2e_tasten p Enter
e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10

# A terminal type that is not in the terminal database.
e2e_start t "TERM=nixda \"$programm\"; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte t "ENDE rc=2" 5
e2e_bildschirm t | grep -qF 'talvorex: der Terminaltyp "nixda" (TERM) steht nicht in der Terminal-Datenbank' ||
  e2e_fehler t "unbekannter Terminaltyp nicht genannt"
echo OK

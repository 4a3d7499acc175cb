#!/usr/bin/env bash
# The toolbox in a real terminal: the menu bar with the program's seven
# menus, a menu opened by Alt+letter and by F10, the help line on row 25,
# check marks, an item chosen, two dialogs, the settings record written at
# exit, and the run-time error box that ends the program with its number
# and hands the terminal back sane.
set -u
. "$(dirname "$0")/lib.sh"
demo=$1
cfg="$E2E_TMP/cfg"

e2e_start t "cd '$E2E_TMP' && XDG_CONFIG_HOME='$cfg' \"$demo\"; echo \"ENDE rc=\$?\"; stty -a; sleep 60"
e2e_warte t "TOOLBOX-DEMO BEREIT"
e2e_bildschirm t | sed -n 1p | grep -qF " Datei  Edit  Ausgabe  Optionen  Sprachausgabe  Ende  F1=Hilfe" ||
  e2e_fehler t "Menüleiste fehlt"

# Alt+O opens "Optionen" with its first item and help line; the shadow item
# carries its check mark.
e2e_tasten t M-o
e2e_warte t "│ Maussteuerung...      │" 5
e2e_warte t "√Schatten ein" 5
[ "$(e2e_zeile t 25)" = " Zeigt Dialogbox an, um Mausempfindlichkeit einzustellen." ] ||
  e2e_fehler t "Hilfezeile auf Zeile 25 falsch"
# Down twice, Enter: the palette dialog; Down, Enter chooses palette 1.
e2e_tasten t Down Down Enter
e2e_warte t "Farbpalette" 5
e2e_warte t "Monochrom" 5
e2e_tasten t Down Enter
e2e_warte t "Gewaehlt: 403 Ergebnis 1" 5
e2e_warte t " Alt oder F10 = Menü" 5

# F10 lights the first title; Enter opens it, the hot letter I chooses Info.
e2e_tasten t F10
e2e_warte t " Funktionen zum Arbeiten mit Dateien" 5
e2e_tasten t Enter
e2e_warte t "│ Neu " 5
e2e_tasten t i
e2e_warte t "TALVOREX Toolbox-Demo" 5
e2e_warte t "<─┘=Eingabe" 5
e2e_tasten t Enter
e2e_warte t "Gewaehlt: 105 Ergebnis 1" 5

# Alt+X ends the demo; the settings record is written.
e2e_tasten t M-x
e2e_warte t "ENDE rc=0" 5
e2e_wiederhergestellt t
[ "$(stat -c %s "$cfg/talvorex/toolbox.cfg" 2>/dev/null)" = 34 ] ||
  e2e_fehler t "toolbox.cfg nicht 34 Bytes"
e2e_tmux kill-session -t t

# The run-time error report: box, Enter, exit code 201, terminal restored.
e2e_start f "cd '$E2E_TMP' && XDG_CONFIG_HOME='$cfg' \"$demo\"; echo \"ENDE rc=\$?\"; stty -a; sleep 60"
e2e_warte f "TOOLBOX-DEMO BEREIT"
e2e_tasten f M-n
e2e_warte f "Laufzeitfehler (Demo)" 5
e2e_tasten f z
e2e_warte f "Laufzeitfehler aufgetreten !" 5
e2e_warte f "Nummer  : 201" 5
e2e_warte f "Art     : Bereichsüberschreitung" 5
e2e_warte f "Programmbearbeitung beendet !" 5
e2e_tasten f Enter
e2e_warte f "ENDE rc=201" 5
e2e_wiederhergestellt f
echo "ok"

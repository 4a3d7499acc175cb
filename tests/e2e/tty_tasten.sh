#!/usr/bin/env bash
# The key reader of the command-line modes: a key stops the reading after
# the current line and is consumed (the shell does not get it); the terminal
# is restored after a normal end and after SIGTERM; with no controlling
# terminal there are simply no keys.
set -u
. "$(dirname "$0")/lib.sh"
demo=$1

# Standard input is a pipe: the keys still come from the terminal.
e2e_start k "echo | \"$demo\"; echo \"ENDE rc=\$?\"; stty -a; IFS= read -r rest; echo \"REST:[\$rest]\"; sleep 60"
e2e_warte k "Zeile 3"
e2e_tasten k F1 x
e2e_warte k "GESTOPPT nach Zeile" 5
e2e_bildschirm k | grep -q "GESTOPPT nach Zeile [0-9]*: 0,59$" || e2e_fehler k "F1 nicht als 0,59 gelesen"
e2e_warte k "ENDE rc=0" 5
e2e_wiederhergestellt k
e2e_tasten k Enter
e2e_warte k "REST:[" 5
e2e_bildschirm k | grep -qF "REST:[]" || e2e_fehler k "eine Taste kam bei der Shell an"

e2e_start s "sh -c 'echo \$\$ > \"$E2E_TMP/pid\"; exec \"$demo\"'; echo \"ENDE rc=\$?\"; stty -a; sleep 60"
e2e_warte s "Zeile 2"
kill -s TERM "$(cat "$E2E_TMP/pid")"
e2e_warte s "ENDE rc=143" 5
e2e_wiederhergestellt s

e2e_start n "setsid -w \"$demo\" 3 </dev/null; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte n "ALLE 3 ZEILEN" 5
e2e_bildschirm n | grep -qF "TTY-DEMO KEIN TERMINAL" || e2e_fehler n "ohne Terminal nicht erkannt"
echo "ok"

#!/usr/bin/env bash
# The terminal is restored whatever ends the program: SIGTERM, SIGHUP and
# SIGINT end it with 128 + the signal; a crash (a fault, or SIGSEGV sent)
# still dies of its signal (or of the sanitizer's report), with the
# terminal sane.
set -u
. "$(dirname "$0")/lib.sh"
demo=$1

for fall in TERM:143 HUP:129 INT:130 SEGV:absturz FEHLER:absturz; do
  sig=${fall%%:*}
  rc=${fall#*:}
  name=$(echo "$sig" | tr 'A-Z' 'a-z')
  e2e_start "$name" "ulimit -c 0; sh -c 'echo \$\$ > \"$E2E_TMP/pid.$name\"; exec \"$demo\" --absturz'
echo \"ENDE rc=\$?\"; stty -a; sleep 60"
  e2e_warte "$name" "TERMINAL-DEMO BEREIT"
  if [ "$sig" = FEHLER ]; then
    e2e_tasten "$name" k  # the demo touches a forbidden page
  else
    kill -s "$sig" "$(cat "$E2E_TMP/pid.$name")"
  fi
  e2e_warte "$name" "ENDE rc=" 10
  ende=$(e2e_bildschirm "$name" | grep -o 'ENDE rc=[0-9]*')
  if [ "$rc" = absturz ]; then
    [ "$ende" != "ENDE rc=0" ] || e2e_fehler "$name" "Absturz endete mit 0"
  else
    [ "$ende" = "ENDE rc=$rc" ] || e2e_fehler "$name" "SIG$sig: $ende statt rc=$rc"
  fi
  e2e_wiederhergestellt "$name"
  echo "$sig: $ende, Terminal wiederhergestellt"
done
echo "ok"

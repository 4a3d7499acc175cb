#!/usr/bin/env bash
# The terminal front end in a real terminal: code page 437 glyphs and the 16
# colours on the screen, keys decoded to PC codes, the notice in a window
# that is too small, and the terminal handed back sane on exit.
set -u
. "$(dirname "$0")/lib.sh"
demo=$1

e2e_start t "\"$demo\"; echo \"ENDE rc=\$?\"; stty -a; sleep 60"
e2e_warte t "TERMINAL-DEMO BEREIT"

zeile=$(e2e_bildschirm t | sed -n 3p)
[ "$zeile" = "╔══╗ äöüß ░▒▓█ ☺☻♥" ] || e2e_fehler t "Zeile 3 ist: $zeile"
farbig=$(e2e_bildschirm t -e)
# 0x1F: bright white on blue; then the 16 PC colours in their order.
echo "$farbig" | sed -n 1p | grep -qF $'\e[97m\e[44mTERMINAL-DEMO' ||
  e2e_fehler t "Zeile 1 nicht weiß auf blau"
echo "$farbig" | sed -n 5p |
  grep -qF $'\e[34m█\e[32m█\e[36m█\e[31m█\e[35m█\e[33m█\e[37m█\e[90m█\e[94m█\e[92m█\e[96m█\e[91m█\e[95m█\e[93m█\e[97m█' ||
  e2e_fehler t "Zeile 5 nicht in den 16 Farben"
[ "$(e2e_zustand t '#{mouse_all_flag}#{mouse_sgr_flag}')" = 11 ] ||
  e2e_fehler t "Mausmeldungen nicht an"
[ "$(e2e_zustand t '#{cursor_flag} #{cursor_x},#{cursor_y}')" = "1 0,11" ] ||
  e2e_fehler t "Cursor nicht sichtbar bei Spalte 1, Zeile 12"

# Escape last: alone, it must arrive as 27 without waiting for more.
e2e_tasten t F1 M-x ä F10 M-F1 C-Left C-End BTab Enter BSpace Escape
e2e_warte t "0,59 0,45 132=ä 0,68 0,104 0,115 0,117 0,15 13 8 27" 5

# Mouse reports as the terminal sends them: press, release, a move; a press
# on the last row, which at 24 rows is the screen's row 25.
e2e_tasten t -l $'\e[<0;10;5M\e[<0;10;5m\e[<35;20;7M'
e2e_warte t "27 D10,5 U10,5 M20,7" 5
e2e_tasten t -l $'\e[<0;3;'"$E2E_ZEILEN"'M'
e2e_warte t "M20,7 D3,25" 5

e2e_tmux resize-window -t t -x 60 -y 20
e2e_warte t "Das Fenster ist zu klein." 5
e2e_warte t "(jetzt 60 x 20)" 5
e2e_tmux resize-window -t t -x 80 -y "$E2E_ZEILEN"
e2e_warte t "TERMINAL-DEMO BEREIT" 5
e2e_warte t "0,59 0,45 132=ä" 5

# Out to a child program and back, as the shell dialog does.
e2e_tasten t s
e2e_warte t "IM-KIND" 5
[ "$(e2e_zustand t '#{alternate_on}#{mouse_any_flag}')" = 00 ] ||
  e2e_fehler t "für das Kindprogramm nicht aus dem Vollbild"
e2e_warte t "zurueck" 5
e2e_warte t "TERMINAL-DEMO BEREIT" 5
[ "$(e2e_zustand t '#{alternate_on}#{mouse_all_flag}')" = 11 ] ||
  e2e_fehler t "nach dem Kindprogramm nicht zurück im Vollbild"

# A bell on the screen rings the terminal's bell (tmux marks it on a window
# that is not the current one).
e2e_tmux new-window -d -t t:1 "sleep 60"
e2e_tmux select-window -t t:1
[ "$(e2e_zustand t:0 '#{window_bell_flag}')" = 0 ] || e2e_fehler t "Glocke ohne Grund"
e2e_tasten t:0 g
for ((i = 0; i < 100; i++)); do
  [ "$(e2e_zustand t:0 '#{window_bell_flag}')" = 1 ] && break
  sleep 0.05
done
[ "$(e2e_zustand t:0 '#{window_bell_flag}')" = 1 ] || e2e_fehler t "keine Glocke"
e2e_tmux select-window -t t:0

e2e_tasten t:0 q
e2e_warte t "ENDE rc=0" 15
e2e_wiederhergestellt t

# The monochrome setting: the program learns of it, 0x70 is reverse video.
e2e_start m "TALVOREX_MONO=1 \"$demo\"; sleep 60"
e2e_warte m "TERMINAL-DEMO BEREIT"
e2e_bildschirm m -e | sed -n "$(e2e_tzeile 25)p" | grep -qF $'\e[7mMONO' || e2e_fehler m "MONO nicht invers"
echo "ok"

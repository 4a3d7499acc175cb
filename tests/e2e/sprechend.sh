#!/usr/bin/env bash
# The self-voicing mode in a real terminal, as a blind user works with it:
# the program started with --sprechend says its title and where the user
# is; the menus say their titles and items (the cursor on the highlight),
# Ctrl+Alt+W the help line; the load dialog its title, fields and list; a
# message box its text and its key; help its pages; the editor its lines,
# characters and the echo of typing, and the text cursor comes back after
# help, a resize and the lexicon dialog's help button. A key stops speech at once (the trace says "stop"); Ctrl+Alt+S
# switches the mode off and on, and the next start remembers it. --read in
# the mode stops within the line.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
cd "$E2E_TMP"
spur="$E2E_TMP/spur.txt"

printf 'Guten Tag, Welt.\r\n\r\nEnde.\r\n' >brief.txt
{
  for i in $(seq 300); do
    printf 'Zeile %d: Die Sonne scheint, und der Wind weht leise ueber das weite Land.\r\n' "$i"
  done
  printf 'Schlusswort.'
} >lang.txt

marke() { marke_n=$(wc -l <"$spur"); }
seit() { tail -n +$((marke_n + 1)) "$spur"; }
woerter() { seit | sed -n 's/^word "\(.*\)"$/\1/p;/^stop$/p' | tr '\n' ' ' | sed 's/ $//'; }
warte_spur() {
  local i
  for ((i = 0; i < 200; i++)); do
    seit 2>/dev/null | grep -qE -- "$1" && return 0
    sleep 0.05
  done
  e2e_fehler p "nach 10 s nicht in der Spur: $1 (gesagt: $(woerter))"
}
# Keys, then waits for the step's last spoken word and compares all its
# words (a "stop" among them would show).
sage() {
  local erwartet=$1 letztes=$2
  shift 2
  marke
  e2e_tasten p "$@"
  warte_spur "^word \"$letztes\"$"
  sleep 0.1
  [ "$(woerter)" = "$erwartet" ] || e2e_fehler p "gesagt: [$(woerter)], erwartet: [$erwartet]"
}
# The same, for a step whose first words depend on the folder: only how
# they end is compared.
sage_ende() {
  local erwartet=$1 letztes=$2
  shift 2
  marke
  e2e_tasten p "$@"
  warte_spur "^word \"$letztes\"$"
  sleep 0.1
  case "$(woerter)" in
    *"$erwartet") ;;
    *) e2e_fehler p "gesagt: [$(woerter)], erwartet am Ende: [$erwartet]" ;;
  esac
}
cursor() { e2e_zustand p '#{cursor_flag} #{cursor_x},#{cursor_y}'; }
starte() {
  e2e_tmux kill-session -t p 2>/dev/null || true
  : >"$spur"
  marke_n=0
  e2e_start p "cd '$E2E_TMP' && XDG_CONFIG_HOME='$E2E_TMP/cfg' \"$programm\" $* --trace spur.txt --wav ton.wav; echo \"ENDE rc=\$?\"; sleep 60"
}

starte --sprechend
warte_spur '^word "menü"$'
[ "$(woerter)" = "talworex, version vier punkt null eins es. das sprach aus gabe süstem für aski text dateien. menü" ] ||
  e2e_fehler p "Start: [$(woerter)]"
e2e_tasten p x  # the title goes

# Menus: title and items, the cursor on the highlight, the help line.
sage "datei" "datei" F10
[ "$(cursor)" = "1 2,0" ] || e2e_fehler p "Cursor nicht auf dem Titel: $(cursor)"
sage "neu" "neu" Down
sage "laden, ef 3" "3" Down
[ "$(cursor)" = "1 3,3" ] || e2e_fehler p "Cursor nicht auf dem Punkt: $(cursor)"
sage "Lädt eine bereits vorhandene Datei." "Datei." C-M-w

# The load dialog: its title, the name line, the list; Esc gives the
# message box, read out with its key.
sage "datei laden datei laden name, mahl . TXT" "TXT" Enter
sage "brief. txt" "txt" Tab
sage "lang. txt" "txt" Down
marke
e2e_tasten p Escape
warte_spur '^word "eingabe."$'
[ "$(woerter)" = "hinweis. Funktion wurde abgebrochen. weiter mit eingabe." ] ||
  e2e_fehler p "Meldung: [$(woerter)]"
e2e_warte p "Funktion wurde abgebrochen"
e2e_tasten p Enter

# Help: the help menu, a page read out, the next page.
sage "hilfe informationen kurz tasten, ef 9" "9" F1
marke
e2e_tasten p Enter
warte_spur '^word "beenden"$'
seit | grep -q '^word "Kurztasten"$' || e2e_fehler p "Hilfeseite nicht gelesen: [$(woerter)]"
marke
e2e_tasten p NPage
warte_spur '^word "Editor"$'
e2e_tasten p Escape
# An Esc and the next key's sequence in one read would be Alt with it.
e2e_warte p "Alt oder F10 = Menü"
sleep 0.3

# The editor on brief.txt (F3 in the menu screen): the file, the line; the
# arrows, the echo, the place.
sage "datei laden datei laden name, mahl . TXT" "TXT" F3
e2e_tasten p -l 'brief.txt'
sage_ende "brief. txt Guten Tag, Welt." "Welt." Enter
seit | grep -q '^word "geschtartet"$' || e2e_fehler p "der Editor nicht gestartet"
e2e_warte p "Esc, F10 = Ende Editor"
sage "u" "u" Right
sage "Tag," "Tag," C-Right
sage "leere zeile" "zeile" Down
sage "Ende." "Ende." Down
sage "iks" "iks" x
sage "tzeile 3 schpalte 8" "8" C-M-w
sage "überschreiben" "überschreiben" IC
# The text cursor comes back after help.
vorher=$(cursor)
[ "${vorher%% *}" = 1 ] || e2e_fehler p "Textcursor nicht zu sehen: $vorher"
e2e_tasten p F1
e2e_warte p "Bild↓=Nächste"
e2e_tasten p Escape
sleep 0.5
[ "$(cursor)" = "$vorher" ] || e2e_fehler p "Textcursor nach der Hilfe: $(cursor), vorher $vorher"
# ... after a window too small for the screen ...
e2e_tmux resize-window -t p -x 60 -y 20
e2e_warte p "Das Fenster ist zu klein."
e2e_tmux resize-window -t p -x 80 -y 25
e2e_warte p "Esc, F10 = Ende Editor"
sleep 0.3
[ "$(cursor)" = "$vorher" ] || e2e_fehler p "Textcursor nach der Größenänderung: $(cursor)"
# ... and after help from a click on F1=Hilfe in the lexicon dialog.
e2e_tasten p Home
sleep 0.3
vorher=$(cursor)
e2e_tasten p F8
e2e_warte p "F1=Hilfe  F4=Test"
sleep 0.3
e2e_tasten p -l $'\e[<0;43;18M\e[<0;43;18m'
e2e_warte p "Bild↓=Nächste"
e2e_tasten p Escape
sleep 0.5
[ "$(cursor)" = "$vorher" ] || e2e_fehler p "Textcursor nach der Hilfe aus dem Lexikon: $(cursor), vorher $vorher"

# A key stops speech at once. Two Downs at once: the second stops what the
# first says before its first word, and then says its own line. lang.txt
# comes in through F3 in the editor.
sage "datei laden datei laden name, mahl . TXT" "TXT" F3
e2e_tasten p -l 'lang.txt'
sage_ende "lang. txt Zeile 1 doppel punkt Die Sonne scheint, und der Wind weht leise ueber das weite Land." "Land." Enter
sage "stop Zeile 3 doppel punkt Die Sonne scheint, und der Wind weht leise ueber das weite Land." "Land." Down Down
# F6 reads the whole text; a key while it reads stops it, and nothing is
# said after the stop. (Where in the line it stops depends on how fast the
# WAV file is made; the tests of the line speaker and the benchmark show
# that it is at once.)
marke
e2e_tasten p F6
for ((i = 0; i < 2000; i++)); do
  seit 2>/dev/null | grep -q '^word "5"$' && break
  sleep 0.005
done
e2e_tasten p q
warte_spur '^stop$'
sleep 0.5
seit | grep -q '^word "Schlusswort."$' && e2e_fehler p "die Taste hat das Vorlesen nicht beendet"
[ "$(seit | sed -n '/^stop$/,$p' | grep -c '^word ')" = 0 ] ||
  e2e_fehler p "nach dem Halt gesprochen: $(seit | sed -n '/^stop$/,$p' | tr '\n' '|')"

# Ctrl+Alt+S: the mode goes, and with it the speaking of moves.
sage "sprach führung aus" "aus" C-M-s
marke
e2e_tasten p Up
sleep 0.5
[ -z "$(woerter)" ] || e2e_fehler p "ohne Sprachführung gesprochen: [$(woerter)]"
sage "editor be endet" "endet" Escape
e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10
grep -qx $'SPRACHFUEHRUNG:\r' "$E2E_DATEN/SPRECHEN.DAT" && grep -qx $'AUS\r' "$E2E_DATEN/SPRECHEN.DAT" ||
  e2e_fehler p "SPRECHEN.DAT merkt sich nicht AUS: $(cat -A "$E2E_DATEN/SPRECHEN.DAT")"

# The next start remembers it: silent; Ctrl+Alt+S on, and the start after
# that speaks again without the option.
starte
e2e_warte p "TALVOREX Version 4.01s"
sleep 0.5
[ -z "$(woerter)" ] || e2e_fehler p "Start ohne Sprachführung gesprochen: [$(woerter)]"
sage "sprach führung ein" "ein" C-M-s
e2e_tasten p x
e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10
starte
warte_spur '^word "menü"$'
e2e_tasten p x
e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10

# --read in the mode: a key stops it, and nothing is said after the stop.
e2e_tmux kill-session -t p 2>/dev/null || true
e2e_start r "cd '$E2E_TMP' && TALVOREX_SPRECHEND=1 '$programm' --read lang.txt --wav /dev/null --trace lesen.txt; echo \"ENDE rc=\$?\"; sleep 60"
for ((i = 0; i < 400; i++)); do
  grep -q '^word "2"$' lesen.txt 2>/dev/null && break
  sleep 0.005
done
e2e_tasten r q
e2e_warte r "ENDE rc=0" 20
grep -q '^stop$' lesen.txt || e2e_fehler r "--read: kein Halt in der Spur"
grep -q '^word "Schlusswort."$' lesen.txt && e2e_fehler r "--read: nicht angehalten"
[ "$(sed -n '/^stop$/,$p' lesen.txt | grep -c '^word ')" = 0 ] || e2e_fehler r "--read: nach dem Halt gesprochen"
echo OK

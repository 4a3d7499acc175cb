#!/usr/bin/env bash
# The whole program in a real terminal, in a fresh folder, as a user works
# with it: a file opened from the command line in the editor; its line, a
# word, a comma and the blank past the line's end read aloud; a word spelled;
# a pronunciation stored in the lexicon dialog and then heard from the
# lexicon; back to the menu, where the word, line and whole-text commands
# read what the editor used last; a new text saved under a name; a long file
# loaded and read aloud until a key is pressed; Alt+X. The lexicon goes to
# the working folder of a fresh user; a file of the user's named "temp"
# stays as it is, the whole text is read through a private copy.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
cd "$E2E_TMP"
spur="$E2E_TMP/spur.txt"

printf 'Guten Tag, Welt.\r\nDas Haus hat 12 Fenster.\r\nEnde.\r\n' >brief.txt
printf 'meins\n' >temp
mkdir -p "$E2E_TMP/tmp"
# Lines long enough that a key sent when one begins arrives while it is spoken.
{
  printf 'Anfang leise.\r\n'
  for i in $(seq 2 300); do
    printf 'Zeile %d: 987654321 und 123456789 und 192837465 und 918273645 und 876543219 und 765432198 und 654321987 und 543219876 sind Zahlen, leise.\r\n' "$i"
  done
  printf 'Schlusswort.'
} >lang.txt

# The trace from a mark on: what a step added.
marke() { marke_n=$(wc -l <"$spur"); }
seit() { tail -n +$((marke_n + 1)) "$spur"; }
woerter() { seit | sed -n 's/^word "\(.*\)"$/\1/p' | tr '\n' ' ' | sed 's/ $//'; }
# Waits (up to 10 s) until the trace since the mark has a line matching the
# pattern.
warte_spur() {
  local i
  for ((i = 0; i < 200; i++)); do
    seit 2>/dev/null | grep -qE -- "$1" && return 0
    sleep 0.05
  done
  e2e_fehler p "nach 10 s nicht in der Spur: $1"
}
# Keys, then waits for the step's last spoken word and compares all its words.
sage() {
  local erwartet=$1 letztes=$2
  shift 2
  marke
  e2e_tasten p "$@"
  warte_spur "^word \"$letztes\"$"
  [ "$(woerter)" = "$erwartet" ] || e2e_fehler p "gesagt: [$(woerter)], erwartet: [$erwartet]"
}
zeile() { e2e_zeile p "$1"; }
# The private copy of a text read aloud goes once the reading is over, a
# moment after its last word is in the trace (up to 5 s).
kopie_weg() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -z "$(ls -A "$E2E_TMP/tmp")" ] && return 0
    sleep 0.05
  done
  e2e_fehler p "Kopie bleibt: $(ls -A "$E2E_TMP/tmp")"
}

e2e_start p "cd '$E2E_TMP' && TMPDIR='$E2E_TMP/tmp' XDG_CONFIG_HOME='$E2E_TMP/cfg' \"$programm\" --trace spur.txt --wav ton.wav brief.txt; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte p "Esc, F10 = Ende Editor"
e2e_warte p "Datei: BRIEF.TXT"
[ "$(zeile 5)" = "Guten Tag, Welt." ] || e2e_fehler p "Text nicht im Fenster"
marke_n=0
warte_spur '^word "geschtartet"$'

# The line: the full stop lowers the rate for the last word.
sage "Guten Tag, Welt." "Welt." F5
seit | grep -qx 'rate 11000' || e2e_fehler p "keine Satzmelodie"
# A word (Ctrl-F to it), the comma after it, the blank past the line's end:
# F4 there says nothing, F7 names the blank.
sage "Tag," "Tag," C-f F4
sage "komma" "komma" C-d C-d C-d F4
sage "lehr zeichen" "zeichen" End F4 F7
sage "gustaf ullrich teodor emiel nordpool" "nordpool" Home F9

# The lexicon dialog on "Haus": the field emptied, a pronunciation typed and
# accepted; it is spoken, 500 ms pass, it is stored.
marke
e2e_tasten p C-x C-f F8
e2e_warte p "ASCII-Text:  │Haus"
warte_spur '^word "Bank"$'
for i in $(seq 12); do e2e_tasten p DC; done
e2e_tasten p -l 'hau:s'
e2e_tasten p Enter
warte_spur '^word "endet"$'
[ "$(seit | grep -E '^(phonemes "hau:s"|pause 500)$' | tr '\n' '|')" = 'phonemes "hau:s"|pause 500|' ] ||
  e2e_fehler p "Aussprache nicht gesprochen und gewartet"
grep -q 'hau:s' "$E2E_DATEN/LX.PDF" 2>/dev/null || e2e_fehler p "LX.PDF ohne den Eintrag"
[ -s "$E2E_DATEN/LX.IDX" ] || e2e_fehler p "kein LX.IDX"
[ -e LX.PDF ] && e2e_fehler p "LX.PDF im aktuellen Ordner"
# Now F4 takes the word from the lexicon: 70 ms, then the stored phonemes.
marke
e2e_tasten p F4
warte_spur '^phonemes "hau:s"$'
[ "$(seit | grep -E '^(word|pause 70|phonemes)' | tr '\n' '|')" = 'word "Haus"|pause 70|phonemes "hau:s"|' ] ||
  e2e_fehler p "F4 nicht aus dem Lexikon: $(seit | tr '\n' '|')"

# Esc: back to the menu; the title window comes now, and a key removes it.
sage "editor be endet" "endet" Escape
e2e_warte p "Alt oder F10 = Menü"
e2e_warte p "TALVOREX Version 4.01s"
e2e_tasten p x
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm p | grep -qF "TALVOREX Version" || break
  sleep 0.05
done

# 302, 301, 303 read what the editor's reading keys used last.
e2e_tasten p M-a
e2e_warte p "Zeile            F5" 5
sage "Das Haus hat 12 Fenster." "Fenster." z
e2e_tasten p M-a
e2e_warte p "Wort             F4" 5
sage "Haus" "Haus" w
e2e_tasten p M-a
e2e_warte p "lles            F6" 5
sage "Guten Tag, Welt. Das Haus hat 12 Fenster. Ende." "Ende." l
[ "$(cat temp)" = meins ] || e2e_fehler p "temp des Benutzers verändert"
kopie_weg

# A new text, saved under a name with F2: the name dialog, then the display.
marke
e2e_tasten p M-d
e2e_warte p "Speichern unter..." 5
e2e_tasten p n
warte_spur '^word "geschtartet"$'
e2e_warte p "Datei: NONAME.TXT"
e2e_tasten p -l 'Hallo neue Datei.'
e2e_tasten p F2
e2e_warte p "Dateiname: NONAME.TXT"
for i in $(seq 10); do e2e_tasten p DC; done
marke
e2e_tasten p -l 'neu.txt'
e2e_tasten p Enter
warte_spur '^word "geschpeichert"$'
[ "$(zeile 25 | cut -c 66-)" = "Datei: NEU.TXT" ] || e2e_fehler p "Anzeige nicht NEU.TXT"
[ "$(cat neu.txt)" = "Hallo neue Datei." ] || e2e_fehler p "neu.txt falsch"

# F3 loads the long file, its name typed over the mask: line 1, column 1.
sage "datei laden" "laden" F3
e2e_warte p "Name:  *.TXT"
e2e_tasten p -l 'lang.txt'
e2e_tasten p Enter
e2e_warte p "/LANG.TXT"
e2e_warte p "Zeile 1     Spalte 1 "
[ "$(zeile 5)" = "Anfang leise." ] || e2e_fehler p "lang.txt nicht geladen"

# F6 reads it through a copy in a folder of its own; a key pressed once the
# second line has begun stops the reading at the end of a line, and it is not
# typed.
marke
e2e_tasten p F6
for ((i = 0; i < 2000; i++)); do
  seit 2>/dev/null | grep -q '^word "Zeile"$' && break
  sleep 0.005
done
kopie=$(ls -d "$E2E_TMP/tmp"/talvorex.*)
[ "$(stat -c %a "$kopie")" = 700 ] || e2e_fehler p "Ordner der Kopie nicht 700"
cmp -s "$kopie/temp" lang.txt || e2e_fehler p "die Kopie hat nicht den geladenen Text"
e2e_tasten p q
groesse=-1
for ((i = 0; i < 100; i++)); do
  jetzt=$(stat -c %s "$spur")
  [ "$jetzt" = "$groesse" ] && break
  groesse=$jetzt
  sleep 0.3
done
zeilen=$(seit | grep -c '^word "leise."$')
seit | grep -q '^word "Schlusswort."$' && e2e_fehler p "die Taste hat das Vorlesen nicht beendet"
[ "$zeilen" -ge 2 ] || e2e_fehler p "vor dem Ende der zweiten Zeile aufgehört ($zeilen)"
[ "$(seit | grep -E '^(word|rate|pause 400)' | tail -n 3 | tr '\n' '|')" = 'word "leise."|rate 12000|pause 400|' ] ||
  e2e_fehler p "nicht am Ende einer Zeile aufgehört"
[ "$zeilen" = 2 ] || echo "Hinweis: das Vorlesen endete erst nach Zeile $zeilen" >&2
[ "$(cat temp)" = meins ] || e2e_fehler p "temp des Benutzers verändert"
kopie_weg
[ "$(zeile 5)" = "Anfang leise." ] || e2e_fehler p "die Taste wurde getippt"
sage "anton" "anton" F7

# Esc to the menu, Alt+X ends the program.
sage "editor be endet" "endet" Escape
e2e_warte p "Alt oder F10 = Menü"
e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10
[ "$(tail -n 20 "$spur" | sed -n 's/^word "\(.*\)"$/\1/p' | tail -n 1)" = "endet" ] ||
  e2e_fehler p "Ende nicht gesprochen"
[ -s ton.wav ] || e2e_fehler p "keine WAV-Datei"
echo OK

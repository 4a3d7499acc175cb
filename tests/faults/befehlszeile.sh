#!/usr/bin/env bash
# The command-line programs in a broken environment: no sound device, a short,
# empty or unreadable sample bank, a current directory that cannot be written, an
# unreadable SETUP.DAT, and odd inputs (a line of 100 000 characters, a
# binary file, a word of 100 000 characters, standard input without end). Each goes on, or refuses with
# one clear line, and never crashes. Cases the machine cannot stage (a mount,
# another user) are skipped with a note.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
programm=$(realpath "$1")
lexikon=$(realpath "$2")

nur_lesen=""
aufraeumen() {
  [ -n "$nur_lesen" ] && umount -l "$nur_lesen" 2>/dev/null
  e2e_ende
}
trap aufraeumen EXIT
chmod 755 "$E2E_TMP"

fehler() {
  echo "FEHLER: $*" >&2
  exit 1
}
# A fresh folder below the scratch folder that every user may use.
ordner() {
  mkdir -p "$E2E_TMP/$1"
  chmod 777 "$E2E_TMP/$1"
  echo "$E2E_TMP/$1"
}
# Runs the program as another user where the test needs permission bits to
# count (root passes them by); empty when that cannot be done.
als_anderer=""
if [ "$(id -u)" != 0 ]; then
  als_anderer=" "
elif command -v setpriv >/dev/null; then
  als_anderer="setpriv --reuid=65534 --regid=65534 --clear-groups"
  # A container may forbid the change, or the build folder be closed to others.
  $als_anderer "$programm" --version >/dev/null 2>&1 || als_anderer=""
fi
setup_9000=$(printf 'BYTES_PRO_SEKUNDE:\r\n9000\r\nLPT-SCHNITTSTELLE:\r\n888\r\nEXTERNER LAUTSPRECHER:\r\nAUS\r\nSOUNDBLASTER:\r\nAUS\r\n')

# --- No sound device: the program goes on without it -----------------------------
d=$(ordner ton)
(cd "$d" && "$programm" --say "hallo welt" --trace spur.txt 2>meldung.txt)
rc=$?
[ $rc = 0 ] || fehler "ohne Tongerät: rc=$rc"
grep -q '^word "welt"$' "$d/spur.txt" || fehler "ohne Tongerät nicht zu Ende gesprochen"
if grep -q "kein Ton" "$d/meldung.txt"; then
  [ "$(wc -l <"$d/meldung.txt")" = 1 ] || fehler "Meldung ohne Tongerät nicht genau eine Zeile: $(cat "$d/meldung.txt")"
  echo "ohne Tongerät: gesprochen, eine Meldung"
else
  echo "SKIP: this machine has a sound device; the run without one is not staged"
fi

# --- A short or empty TALVOREX.DAT: said once, the program goes on ------------------
for groesse in 0 10 30000; do
  d=$(ordner "bank$groesse")
  mkdir -p "$d/daten"
  head -c "$groesse" /dev/zero | tr '\0' ' ' >"$d/daten/TALVOREX.DAT"
  printf 'Erste Zeile.\nZweite Zeile.\nDritte Zeile.\n' >"$d/text.txt"
  (cd "$d" && TALVOREX_DATA="$d/daten" "$programm" --read text.txt --wav ton.wav --trace spur.txt 2>meldung.txt)
  rc=$?
  [ $rc = 0 ] || fehler "Lautbank mit $groesse Bytes: rc=$rc"
  [ "$(grep -c 'TALVOREX.DAT' "$d/meldung.txt")" = 1 ] ||
    fehler "Lautbank mit $groesse Bytes nicht genau einmal gemeldet: $(cat "$d/meldung.txt")"
  grep -q "ist zu kurz ($groesse Bytes)" "$d/meldung.txt" || fehler "Meldung nennt die Größe nicht: $(cat "$d/meldung.txt")"
  grep -q '^word "Zeile."$' "$d/spur.txt" || fehler "Lautbank mit $groesse Bytes: nicht bis zum Ende gelesen"
  [ -s "$d/ton.wav" ] || fehler "Lautbank mit $groesse Bytes: keine WAV-Datei"
done
echo "kurze Lautbank: einmal gemeldet, weitergelesen"

# --- A current directory that cannot be written --------------------------------
d=$(ordner nurlesen)
printf 'Hallo Welt.\n' >"$d/text.txt"
# The lexicon in the folder itself, as a DOS installation keeps it.
(cd "$d" && TALVOREX_ORDNER=. "$lexikon" add Apfel apfel >/dev/null) || fehler "Lexikon nicht angelegt"
cp "$d/LX.PDF" "$E2E_TMP/alt.pdf"
cp "$d/LX.IDX" "$E2E_TMP/alt.idx"
gesperrt=""
if [ "$(id -u)" != 0 ]; then
  chmod 555 "$d" && gesperrt=ja
elif mount -t tmpfs -o size=1m tmpfs "$d" 2>/dev/null; then
  nur_lesen=$d
  printf 'Hallo Welt.\n' >"$d/text.txt"
  cp "$E2E_TMP/alt.pdf" "$d/LX.PDF"
  cp "$E2E_TMP/alt.idx" "$d/LX.IDX"
  mount -o remount,ro "$d" && gesperrt=ja
fi
if [ -n "$gesperrt" ]; then
  w=$(ordner wav)
  (cd "$d" && "$programm" --read text.txt --wav "$w/ton.wav" --trace "$w/spur.txt" 2>"$w/meldung.txt")
  rc=$?
  [ $rc = 0 ] || fehler "schreibgeschützter Ordner: --read rc=$rc ($(cat "$w/meldung.txt"))"
  grep -q '^word "Welt."$' "$w/spur.txt" || fehler "schreibgeschützter Ordner: nicht gelesen"
  (cd "$d" && "$lexikon" add Birne birne >"$w/aus.txt" 2>"$w/meldung.txt")
  rc=$?
  [ $rc = 1 ] || fehler "schreibgeschützter Ordner: lexikon add rc=$rc"
  grep -q "cannot write the lexicon (the old files are unchanged)" "$w/meldung.txt" ||
    fehler "schreibgeschützter Ordner: keine Meldung: $(cat "$w/meldung.txt")"
  cmp -s "$d/LX.PDF" "$E2E_TMP/alt.pdf" && cmp -s "$d/LX.IDX" "$E2E_TMP/alt.idx" ||
    fehler "schreibgeschützter Ordner: Lexikon verändert"
  [ "$(cd "$d" && "$lexikon" lookup Apfel)" = apfel ] || fehler "schreibgeschützter Ordner: Apfel nicht mehr zu finden"
  (cd "$d" && "$lexikon" check >/dev/null) || fehler "schreibgeschützter Ordner: check schlägt fehl"
  echo "schreibgeschützter Ordner: gelesen, Lexikon abgelehnt und heil"
  if [ -n "$nur_lesen" ]; then
    umount -l "$nur_lesen"
    nur_lesen=""
  else
    chmod 755 "$d"
  fi
else
  echo "SKIP: running as root without permission to mount a read-only tmpfs; the unwritable folder is not staged"
fi

# --- An unreadable SETUP.DAT counts as none: the defaults, and it is not written --------
# The rate shows in the length of the WAV file: 9000 from a readable file
# lasts longer than the default 12000.
if [ -n "$als_anderer" ]; then
  laenge() { # folder -> bytes of the WAV that --say writes there
    (cd "$1" && $als_anderer "$programm" --say "hallo welt" --wav "$1/ton.wav" 2>/dev/null) || fehler "--say in $1: rc=$?"
    stat -c %s "$1/ton.wav"
  }
  ohne=$(laenge "$(ordner setup_ohne)")
  d=$(ordner setup_lesbar)
  printf '%s' "$setup_9000" >"$d/SETUP.DAT"
  lesbar=$(laenge "$d")
  d=$(ordner setup_gesperrt)
  printf '%s' "$setup_9000" >"$d/SETUP.DAT"
  chmod 000 "$d/SETUP.DAT"
  gesperrt=$(laenge "$d")
  [ "$lesbar" != "$ohne" ] || fehler "SETUP.DAT mit 9000 ändert nichts ($lesbar Bytes)"
  [ "$gesperrt" = "$ohne" ] || fehler "unlesbare SETUP.DAT: $gesperrt Bytes statt $ohne wie ohne Datei"
  [ "$(stat -c %a "$d/SETUP.DAT")" = 0 ] && [ "$(cat "$d/SETUP.DAT")" = "$setup_9000" ] ||
    fehler "unlesbare SETUP.DAT wurde geschrieben"
  echo "unlesbare SETUP.DAT: wie keine, unverändert"

  # An unreadable TALVOREX.DAT stands for a missing one (a program run from
  # its build folder always finds the source tree's): said once, speech goes on.
  d=$(ordner bank_gesperrt)
  echo x >"$d/TALVOREX.DAT"
  chmod 000 "$d/TALVOREX.DAT"
  (cd "$d" && $als_anderer "$programm" --say "hallo welt" --wav "$d/ton.wav" --trace "$d/spur.txt" 2>"$d/meldung.txt")
  rc=$?
  [ $rc = 0 ] || fehler "unlesbare Lautbank: rc=$rc"
  [ "$(grep -c 'TALVOREX.DAT kann nicht gelesen werden' "$d/meldung.txt")" = 1 ] ||
    fehler "unlesbare Lautbank nicht genau einmal gemeldet: $(cat "$d/meldung.txt")"
  grep -q '^word "welt"$' "$d/spur.txt" || fehler "unlesbare Lautbank: nicht zu Ende gesprochen"
  echo "unlesbare Lautbank: einmal gemeldet, weiter"
else
  echo "SKIP: running as root without setpriv; the unreadable SETUP.DAT and TALVOREX.DAT are not staged"
fi

# --- Odd inputs ---------------------------------------------------------------------
d=$(ordner eingaben)
# A line of 100 000 characters (blanks, so that it is quick to speak) that
# ends in a word: read to its end.
{
  printf '%99995s' ''
  printf ' ende\nletzte Zeile\n'
} >"$d/lang.txt"
(cd "$d" && "$programm" --read lang.txt --wav ton.wav --trace spur.txt)
rc=$?
[ $rc = 0 ] || fehler "lange Zeile: rc=$rc"
grep -q '^word "ende"$' "$d/spur.txt" && grep -q '^word "Zeile"$' "$d/spur.txt" ||
  fehler "lange Zeile nicht bis zum Ende gelesen"
# A binary file: every byte value, read without a crash.
head -c 2000 /dev/urandom >"$d/binaer.dat"
(cd "$d" && "$programm" --read binaer.dat --wav ton.wav --trace spur.txt 2>meldung.txt)
rc=$?
[ $rc = 0 ] || fehler "Binärdatei: rc=$rc ($(head -c 300 "$d/meldung.txt"))"
# A word of 100 000 characters as an argument.
lang=$(printf 'a%.0s' $(seq 100000))
(cd "$d" && "$programm" --phonemes "$lang" >aus.txt 2>meldung.txt)
rc=$?
[ $rc = 0 ] || [ $rc = 2 ] || fehler "--phonemes mit 100 000 Zeichen: rc=$rc"
[ $rc = 2 ] && [ "$(wc -l <"$d/meldung.txt")" != 1 ] && fehler "--phonemes abgelehnt ohne eine Zeile"
# The same word, and a binary file, as the words of --phonemes-datei: the same
# lines as from arguments, in bounded memory.
rc_argument=$rc
printf '%s\n' "$lang" >"$d/lang.txt"
(cd "$d" && "$programm" --phonemes-datei lang.txt >aus-datei.txt 2>meldung.txt)
rc=$?
[ $rc = 0 ] || fehler "--phonemes-datei mit 100 000 Zeichen: rc=$rc"
[ $rc = 0 ] && [ "$rc_argument" = 0 ] && ! cmp -s "$d/aus.txt" "$d/aus-datei.txt" &&
  fehler "--phonemes-datei gibt anderes aus"
(cd "$d" && "$programm" --phonemes-datei binaer.dat >/dev/null 2>meldung.txt)
rc=$?
[ $rc = 0 ] || fehler "--phonemes-datei mit einer Binärdatei: rc=$rc"
(cd "$d" && "$programm" --say "$lang" --wav ton.wav 2>meldung.txt)
rc=$?
[ $rc = 0 ] || [ $rc = 2 ] || fehler "--say mit 100 000 Zeichen: rc=$rc"
# Standard input that never ends (before, all of it was read into memory,
# 1 GB a second, until the program broke down): read as it comes, in little
# memory, until it is stopped.
(cd "$d" && exec "$programm" --read - --wav ton.wav </dev/zero) &
pid=$!
sleep 2
rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ -n "$rss" ] || fehler "--read - </dev/zero: nach 2 s schon beendet"
[ "$rss" -lt 300000 ] || fehler "--read - </dev/zero: $rss kB nach 2 s"
echo "lange Zeile, Binärdatei, langes Wort: ohne Absturz"
echo OK

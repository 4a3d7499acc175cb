#!/usr/bin/env bash
# The installed program, as a user gets it: installed into a fresh folder, it
# runs from any other folder and finds its sample bank and help there; the
# install holds what it should and no empty folder, and no installed program
# names the build or source tree. The Debian package carries the same files,
# the voice for speech-dispatcher where that finds it, and depends on the
# libraries the program opens at run time (when cpack and dpkg-deb are here).
#
#   installation.sh BUILD_DIR SOURCE_DIR SANITIZE BUILD_TYPE
set -u
. "$(dirname "$0")/../e2e/lib.sh"
bau=$(realpath "$1")
quelle=$(realpath "$2")
saniert=$3
bauart=$4

fehler() {
  echo "FEHLER: $*" >&2
  exit 1
}

# Debug information names the sources; the stripped install is what ships.
strip=()
case "$bauart" in Release | MinSizeRel) ;; *) strip=(--strip) ;; esac

ziel="$E2E_TMP/ziel"
cmake --install "$bau" --prefix "$ziel" "${strip[@]}" >"$E2E_TMP/install.log" 2>&1 ||
  fehler "cmake --install: $(tail -5 "$E2E_TMP/install.log")"

# --- What is installed ----------------------------------------------------------
for datei in bin/talvorex bin/talvorex-lexikon \
  share/talvorex/TALVOREX.DAT share/talvorex/TALVOREX.HLP share/talvorex/TALVOREX.IDX \
  share/talvorex/GRUNDLEX.IDX share/talvorex/GRUNDLEX.PDF \
  share/talvorex/speech-dispatcher/talvorex-generic.conf \
  share/man/man1/talvorex.1 share/man/man1/talvorex-lexikon.1 share/doc/talvorex/README.md; do
  [ -s "$ziel/$datei" ] || fehler "nicht installiert: $datei"
done
for datei in TALVOREX.DAT TALVOREX.HLP TALVOREX.IDX GRUNDLEX.IDX GRUNDLEX.PDF; do
  cmp -s "$quelle/data/$datei" "$ziel/share/talvorex/$datei" || fehler "$datei anders installiert"
done
[ -z "$(find "$ziel" -type d -empty)" ] || fehler "leere Ordner: $(find "$ziel" -type d -empty)"
[ ! -e "$ziel/etc" ] || fehler "eine Installation in ein Präfix schreibt nach etc/"
[ -z "$(find "$ziel" -name talvorex-quelldaten)" ] || fehler "der Zeiger auf die Quelldaten ist installiert"

# No installed program holds a path of the build or the source tree. A
# sanitizer build names its sources in its own records, so it is left out.
pfade_pruefen() {
  local ordner=$1 programm
  for programm in "$ordner"/talvorex "$ordner"/talvorex-lexikon; do
    for pfad in "$bau" "$quelle"; do
      [ "$(grep -c -a -F -- "$pfad" "$programm")" = 0 ] || fehler "$programm nennt $pfad"
    done
  done
}
if [ "$saniert" = 1 ]; then
  echo "SKIP: a sanitizer build names its sources; the path check needs a normal build"
else
  pfade_pruefen "$ziel/bin"
fi

# --- Run from an unrelated folder --------------------------------------------------
woanders="$E2E_TMP/woanders"
mkdir -p "$woanders"
ohne_daten=(env -u TALVOREX_DATA -u TALVOREX_MONO HOME="$E2E_TMP/heim" XDG_CONFIG_HOME="$E2E_TMP/heim/cfg")

[ "$("${ohne_daten[@]}" "$ziel/bin/talvorex" --version)" = "talvorex 4.01s" ] ||
  fehler "talvorex --version"
[ "$("${ohne_daten[@]}" "$ziel/bin/talvorex-lexikon" --version)" = "talvorex-lexikon 4.01s" ] ||
  fehler "talvorex-lexikon --version"

(cd "$woanders" && "${ohne_daten[@]}" "$ziel/bin/talvorex" --say "Guten Tag." --wav tag.wav \
  --trace spur.txt 2>meldung.txt)
rc=$?
[ $rc = 0 ] || fehler "--say: rc=$rc, $(cat "$woanders/meldung.txt")"
[ ! -s "$woanders/meldung.txt" ] || fehler "--say meldet: $(cat "$woanders/meldung.txt")"
grep -q '^word "Tag."$' "$woanders/spur.txt" || fehler "--say nicht gesprochen"
[ "$(stat -c %s "$woanders/tag.wav")" -gt 10000 ] || fehler "--say: WAV fast leer"
[ "$(ls "$woanders")" = "$(printf 'meldung.txt\nspur.txt\ntag.wav')" ] ||
  fehler "die Befehlszeile hinterlässt: $(ls "$woanders")"

# Started through a link in a folder of PATH, and by a path relative to the
# working folder, the program finds the data beside the file the link names.
mkdir -p "$E2E_TMP/verweise"
ln -s "$ziel/bin/talvorex" "$E2E_TMP/verweise/talvorex"
(cd "$woanders" && "${ohne_daten[@]}" PATH="$E2E_TMP/verweise:$PATH" talvorex --say "Tag" \
  --wav verweis.wav 2>verweis.txt)
[ ! -s "$woanders/verweis.txt" ] ||
  fehler "über einen Verweis gestartet: $(cat "$woanders/verweis.txt")"
(cd "$ziel" && "${ohne_daten[@]}" ./bin/talvorex --say "Tag" --wav "$woanders/relativ.wav" \
  2>"$woanders/relativ.txt")
[ ! -s "$woanders/relativ.txt" ] ||
  fehler "mit relativem Pfad gestartet: $(cat "$woanders/relativ.txt")"

# Nothing compiled in leads back to the data: the same program in a folder
# without share/talvorex beside it misses its bank and says so.
mkdir -p "$E2E_TMP/los/bin"
cp "$ziel/bin/talvorex" "$E2E_TMP/los/bin/"
(cd "$woanders" && "${ohne_daten[@]}" "$E2E_TMP/los/bin/talvorex" --say "Tag" --wav los.wav 2>los.txt)
grep -q "Lautbank TALVOREX.DAT fehlt" "$woanders/los.txt" ||
  fehler "ohne Daten beiseite: $(cat "$woanders/los.txt")"

# The help, in the full-screen program: the help menu's first topic.
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is missing; the help is not looked at"
else
e2e_start h "cd '$woanders' && ${ohne_daten[*]} '$ziel/bin/talvorex' --wav voll.wav; echo ENDE; sleep 60"
e2e_warte h "TALVOREX Version 4.01s"
e2e_tasten h x
e2e_tasten h F1
e2e_warte h "Informationen Kurztasten  F9" 5
e2e_tasten h F1
e2e_warte h "Hilfe, Informationen Kurztasten" 5
e2e_bildschirm h | grep -q "nicht gefunden" && e2e_fehler h "Hilfe nicht gefunden"
e2e_tasten h Escape Escape M-x
e2e_warte h ENDE 10
fi

# --- The man pages read without a warning ------------------------------------------
if command -v groff >/dev/null; then
  for seite in talvorex.1 talvorex-lexikon.1; do
    warnung=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -k -ww -z "$ziel/share/man/man1/$seite" 2>&1)
    [ -z "$warnung" ] || fehler "$seite: $warnung"
  done
else
  echo "SKIP: groff is missing; the man pages are not read"
fi

# --- The Debian package ---------------------------------------------------------------
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: cpack or dpkg-deb is missing; no package is built"
  exit 0
fi
cpack -G DEB --config "$bau/CPackConfig.cmake" -B "$E2E_TMP/paket" >"$E2E_TMP/cpack.log" 2>&1 ||
  fehler "cpack: $(tail -5 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/paket/talvorex_*.deb)
[ -f "$deb" ] || fehler "kein Paket"
kopf=$(dpkg-deb -f "$deb" Depends)
# What the program opens at run time, and every library it is linked to.
pakete="libportaudio2 libasound2 libsndfile1"
objdump -p "$ziel/bin/talvorex" 2>/dev/null | grep -q 'NEEDED *libncursesw' && pakete="$pakete libncursesw6"
for paket in $pakete; do
  echo "$kopf" | grep -qE "(^|, )$paket( |,|$)" || fehler "Depends ohne $paket: $kopf"
done
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = \
  /etc/speech-dispatcher/modules/talvorex-generic.conf ] || fehler "conffiles"
inhalt="$E2E_TMP/inhalt"
dpkg-deb -x "$deb" "$inhalt"
for datei in usr/bin/talvorex usr/bin/talvorex-lexikon usr/share/talvorex/TALVOREX.DAT \
  usr/share/talvorex/TALVOREX.HLP usr/share/man/man1/talvorex.1 \
  etc/speech-dispatcher/modules/talvorex-generic.conf; do
  [ -s "$inhalt/$datei" ] || fehler "nicht im Paket: $datei"
done
[ -z "$(find "$inhalt" -type d -empty)" ] || fehler "leere Ordner im Paket"
[ "$saniert" = 1 ] || pfade_pruefen "$inhalt/usr/bin"
(cd "$woanders" && "${ohne_daten[@]}" "$inhalt/usr/bin/talvorex" --say "Tag" --wav paket.wav 2>paket.txt)
[ ! -s "$woanders/paket.txt" ] || fehler "das Programm des Pakets meldet: $(cat "$woanders/paket.txt")"
echo "installiert, läuft von woanders, Paket: $kopf"

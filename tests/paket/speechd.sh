#!/usr/bin/env bash
# The voice for speech-dispatcher (speechd/talvorex-generic.conf). First the
# command line its generic module runs, made as the module makes it: the text
# in place of $DATA with ' written as '\'', the rate in place of $RATE, run by
# bash. Hostile texts (quotes, $(...), backticks, ;, &&, |, a leading -) must
# reach the program whole, as one argument, and run nothing; a text the
# module recoded to Latin-1 arrives as UTF-8; every rate lands on the grid of
# rates the playback knows. Then, where speech-dispatcher is installed, the
# same through a real speech-dispatcher with a null audio output and spd-say.
#
#   speechd.sh talvorex-generic.conf PROGRAM
set -u
konf=$(realpath "$1")
programm=$(realpath "$2")
tmp=$(mktemp -d)
sd_pid=""
aufraeumen() {
  [ -n "$sd_pid" ] && kill "$sd_pid" 2>/dev/null && wait "$sd_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap aufraeumen EXIT

fehler() {
  echo "FEHLER: $*" >&2
  exit 1
}

# The program as the module finds it on PATH: it notes each call's arguments
# (NUL after each) and speaks into a trace and a WAV file, never the sound
# device. NUR_AUFRUF=1 notes the call only.
mkdir -p "$tmp/bin" "$tmp/lauf"
cat >"$tmp/bin/talvorex" <<EOF
#!/bin/bash
printf '%s\0' "\$@" >>"$tmp/aufrufe"
[ "\${NUR_AUFRUF:-}" = 1 ] && exit 0
exec "$programm" "\$@" --wav "$tmp/ton.wav" --trace - >>"$tmp/spur.txt"
EOF
chmod +x "$tmp/bin/talvorex"
export PATH="$tmp/bin:$PATH"
unset TALVOREX_DATA

# The texts the program was asked to speak since the last call, in order;
# one piece per call, the pieces joined.
gesagt() {
  local arg alles=""
  while IFS= read -r -d '' arg; do
    [[ "$arg" == --say=* ]] && alles+=${arg#--say=}
  done <"$tmp/aufrufe"
  printf '%s' "$alles"
}
stuecke() { tr -cd '\0' <"$tmp/aufrufe" | wc -c; }
# The rates of those calls, one a line.
raten() { tr '\0' '\n' <"$tmp/aufrufe" | sed -n '/^--rate$/{n;p}'; }
neu() { rm -f "$tmp/aufrufe" "$tmp/spur.txt"; }

# GenericExecuteSynth as the module reads it: the quoted value, continued
# lines joined, \' \" and \\ unescaped.
befehl=$(sed -n '/^GenericExecuteSynth/,/"$/p' "$konf" | sed 's/^GenericExecuteSynth *//' |
  sed -e ':a' -e '/\\$/{N;s/\\\n//;ba' -e '}' | sed -e 's/^"//' -e 's/"$//' |
  sed -e "s/\\\\'/'/g" -e 's/\\"/"/g' -e 's/\\\\/\\/g')
[ -n "$befehl" ] || fehler "kein GenericExecuteSynth in $konf"

# Runs the command line for TEXT at RATE (the module's -100..100) as the
# module does.
modul() {
  local text=$1 rate=$2 daten
  daten=${text//\'/\'\\\'\'}
  # Quoted, so that a & in the text is not the matched pattern.
  local zeile=${befehl//\$RATE/"$rate"}
  zeile=${zeile//\$DATA/"$daten"}
  (cd "$tmp/lauf" && bash -c "set -o pipefail ; $zeile" 2>>"$tmp/meldungen")
}

# Each command a text could smuggle in would leave this file behind.
m="$tmp/lauf/MARKE"
feindlich=(
  "Guten Tag, wie geht's?"
  "Er sagte \"nein\" und 'ja'."
  "Kosten: \$(touch $m) Euro"
  "Zeit: \`touch $m\` Uhr"
  "a; touch $m; b"
  "a' ; touch $m ; echo '"
  "'\$(touch $m)'"
  "\\'; touch $m; #"
  "x && touch $m || touch $m"
  "| touch $m > $m"
  '$HOME ${PATH} $RATE $DATA $((1+1)) & &&'
  "-5 Grad --help"
  "* ? [a-z] ~"
  $'eins\nzwei; touch '"$m"
  'a\b\\c\'"'"'d'
  "!! !\$ ^x^y"
)

# --- The command line, as the module runs it -------------------------------------
for text in "${feindlich[@]}"; do
  neu
  modul "$text" 0 || fehler "rc≠0 für: $text ($(tail -2 "$tmp/meldungen"))"
  [ ! -e "$m" ] && [ -z "$(ls "$tmp/lauf")" ] || fehler "der Text lief als Befehl: $text"
  [ "$(gesagt)" = "$text" ] || fehler "nicht ganz angekommen: [$text] als [$(gesagt)]"
  [ "$(stuecke)" = 3 ] || fehler "nicht drei Argumente (--rate N --say=...): $text"
  # The same speech as the program speaks the text given to it directly.
  "$programm" --rate 12000 --say="$text" --wav "$tmp/ton.wav" --trace "$tmp/direkt.txt"
  grep -q '^word ' "$tmp/spur.txt" && cmp -s "$tmp/spur.txt" "$tmp/direkt.txt" ||
    fehler "anders gesprochen als direkt: $text"
done

# A text the module recoded to Latin-1 (a client that names no language) is
# spoken as the UTF-8 it was.
neu
modul "$(printf 'Größe Äpfel' | iconv -f UTF-8 -t LATIN1)" 0 || fehler "Latin-1: rc≠0"
[ "$(gesagt)" = "Größe Äpfel" ] || fehler "Latin-1 nicht zurück: $(gesagt)"
"$programm" --say="Größe Äpfel" --wav "$tmp/ton.wav" --trace "$tmp/direkt.txt"
cmp -s "$tmp/spur.txt" "$tmp/direkt.txt" || fehler "Latin-1: anders gesprochen als UTF-8"

# The rate: speech-dispatcher's -100..100 to 7000..15000.
raten_fall=(-100:7000 -50:9000 -10:11000 0:12000 50:14000 100:15000 -400:7000 400:15000)
for fall in "${raten_fall[@]}"; do
  neu
  NUR_AUFRUF=1 modul "Hallo" "${fall%%:*}" || fehler "Rate ${fall%%:*}: rc≠0"
  [ "$(raten)" = "${fall##*:}" ] || fehler "Rate ${fall%%:*} gibt $(raten), nicht ${fall##*:}"
done
neu
for ((r = -100; r <= 100; r += 1)); do NUR_AUFRUF=1 modul "Hallo" "$r"; done
while read -r rate; do
  [ $((rate % 1000)) = 0 ] && [ "$rate" -ge 7000 ] && [ "$rate" -le 15000 ] ||
    fehler "Rate $rate hat keine eigenen Zeiten"
done < <(raten)
[ "$(raten | sort -n | uniq | paste -sd' ')" = "7000 8000 9000 10000 11000 12000 13000 14000 15000" ] ||
  fehler "nicht alle Raten erreicht: $(raten | sort -n | uniq | paste -sd' ')"
echo "Befehlszeile des Moduls: ${#feindlich[@]} Texte sicher, Raten auf dem Raster"

# --- A real speech-dispatcher ---------------------------------------------------------
if ! command -v speech-dispatcher >/dev/null || ! command -v spd-say >/dev/null; then
  echo "SKIP: speech-dispatcher is not installed; the voice was not tried in it"
  exit 0
fi
# Its own folders and settings: the null driver of libao as the audio output
# (the voice plays through the program itself), the voice found in modules/.
mkdir -p "$tmp/sd/konf/modules" "$tmp/sd/log" "$tmp/heim"
cp "$konf" "$tmp/sd/konf/modules/talvorex-generic.conf"
printf 'AudioOutputMethod "libao"\n' >"$tmp/sd/konf/speechd.conf"
printf 'default_driver=null\n' >"$tmp/heim/.libao"
export HOME="$tmp/heim" XDG_CONFIG_HOME="$tmp/heim/.config" XDG_CACHE_HOME="$tmp/heim/.cache"
export XDG_RUNTIME_DIR="$tmp/heim" SPEECHD_ADDRESS="unix_socket:$tmp/sd/sock"
(cd "$tmp/lauf" && exec speech-dispatcher -s -C "$tmp/sd/konf" -c unix_socket -S "$tmp/sd/sock" \
  -t 60 -L "$tmp/sd/log" -P "$tmp/sd/pid" >"$tmp/sd/aus.txt" 2>&1) &
sd_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -S "$tmp/sd/sock" ] && break
  sleep 0.05
done
[ -S "$tmp/sd/sock" ] || fehler "speech-dispatcher startet nicht: $(tail -5 "$tmp/sd/aus.txt")"
spd-say -O | grep -qx "talvorex-generic" || fehler "Modul nicht geladen: $(spd-say -O)"

for text in "${feindlich[@]}"; do
  [[ "$text" == *$'\n'* ]] && continue  # a line of the protocol
  neu
  spd-say -w -o talvorex-generic -l de -- "$text" || fehler "spd-say: $text"
  [ ! -e "$m" ] || fehler "speech-dispatcher ließ den Text laufen: $text"
  [ "$(gesagt)" = "$text" ] || fehler "über speech-dispatcher: [$text] als [$(gesagt)]"
  grep -q '^word ' "$tmp/spur.txt" || fehler "über speech-dispatcher nichts gesprochen: $text"
done
for fall in -100:7000 0:12000 100:15000; do
  neu
  spd-say -w -o talvorex-generic -l de -r "${fall%%:*}" "Hallo" || fehler "spd-say -r ${fall%%:*}"
  [ "$(raten)" = "${fall##*:}" ] || fehler "spd-say -r ${fall%%:*} gibt $(raten)"
done
neu
spd-say -w -o talvorex-generic "Größe" || fehler "spd-say ohne Sprache"
[ "$(gesagt)" = "Größe" ] || fehler "ohne Sprache: $(gesagt)"
echo "speech-dispatcher: spd-say -o talvorex-generic spricht, sicher"

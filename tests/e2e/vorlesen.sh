#!/usr/bin/env bash
# Reading aloud from the command line: --say gives the events of a spoken
# line, a frequent word from the starter lexicon unless it is off; --read of a long text stops after the current line when a key is
# pressed in the terminal, and the key does not reach the shell afterwards.
set -u
. "$(dirname "$0")/lib.sh"
talvorex=$1
cd "$E2E_TMP"

erwartet='word "Hallo"
rate 11000
word "Welt."
rate 12000
pause 400'
ist=$("$talvorex" --say "Hallo Welt." --wav /dev/null --trace - | grep -E '^(word|rate|pause 400)')
if [ "$ist" != "$erwartet" ]; then
  echo "FEHLER: --say Hallo Welt. gab:" >&2
  echo "$ist" >&2
  exit 1
fi

# The installed starter lexicon speaks a frequent word the rules get wrong,
# at once; switched off, the rules speak it.
for fall in 'an|phonemes "tsait  "' 'aus|phonemes "seid  "'; do
  schalter=${fall%%|*}
  ist=$(TALVOREX_GRUNDLEXIKON=$schalter "$talvorex" --say "Zeit" --wav /dev/null --trace - |
    grep -E '^(phonemes|pause 70)')
  if [ "$ist" != "${fall#*|}" ]; then
    echo "FEHLER: --say Zeit mit TALVOREX_GRUNDLEXIKON=$schalter gab:" >&2
    echo "$ist" >&2
    exit 1
  fi
done

# Long enough that reading is still going on when the key arrives.
for i in $(seq 1000); do
  printf 'Zeile %d: Die Sonne scheint, und der Wind weht leise.\r\n' "$i"
done >text.txt
printf 'Schlusswort.' >>text.txt

e2e_start r "cd '$E2E_TMP' && '$talvorex' --read text.txt --wav /dev/null --trace spur.txt; echo \"ENDE rc=\$?\"; IFS= read -r rest; echo \"REST:[\$rest]\"; sleep 60"
for ((i = 0; i < 200; i++)); do
  grep -q '^word "Zeile"' "$E2E_TMP/spur.txt" 2>/dev/null && break
  sleep 0.05
done
e2e_tasten r q
e2e_warte r "ENDE rc=0" 20
grep -q '^word "Schlusswort."' spur.txt && e2e_fehler r "the key did not stop reading"
# Reading stopped at the end of a line: its last word was spoken with the
# falling melody, and the rate set back.
[ "$(grep -E '^(word|rate|pause 400)' spur.txt | tail -n 3 | tr '\n' '|')" = \
  'word "leise."|rate 12000|pause 400|' ] || e2e_fehler r "reading did not stop at the end of a line"
e2e_tasten r Enter
e2e_warte r "REST:[" 5
e2e_bildschirm r | grep -qF "REST:[]" || e2e_fehler r "the key reached the shell"

# A missing file: one line on standard error, exit code 2, no sound.
"$talvorex" --read fehlt.txt --wav fehlt.wav 2>fehler.txt
rc=$?
[ "$rc" = 2 ] || { echo "FEHLER: --read of a missing file gave $rc" >&2; exit 1; }
[ "$(wc -l <fehler.txt)" = 1 ] || { echo "FEHLER: not one line:" >&2; cat fehler.txt >&2; exit 1; }
[ ! -e fehlt.wav ] || { echo "FEHLER: a WAV file was written" >&2; exit 1; }
echo "ok"

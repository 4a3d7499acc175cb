#!/usr/bin/env bash
# The full-screen program in a real terminal, in a fresh folder: the title
# window, a key that removes it, "Sprachausgabe" opened with Alt+S and
# "Langsamer" chosen (traced as rate 11000 and spoken), Alt+X, and the
# settings files it leaves behind in the working folder of a fresh user
# (none in the current one); a second start keeps the rate. A folder that
# holds them already, as a DOS installation does, keeps them there.
set -u
. "$(dirname "$0")/lib.sh"
programm=$1
cfg="$E2E_TMP/cfg"
lauf="cd '$E2E_TMP' && XDG_CONFIG_HOME='$cfg' \"$programm\" --trace spur.txt --wav ton.wav; echo \"ENDE rc=\$?\"; stty -a; sleep 60"

e2e_start p "$lauf"
e2e_warte p "TALVOREX Version 4.01s"
e2e_warte p " das Sprachausgabesystem für ASCII - Text - Dateien "
e2e_warte p "$(printf -- '-%.0s' $(seq 52))"
e2e_zeile p 24 | grep -qF "Wiedergabe->F4-Wort F5-Zeile F6-Alles F7-Zeichen F8-Datenbank F9-Buchstabiere" ||
  e2e_fehler p "Tastenzeile fehlt"
e2e_zeile p 25 | grep -qF " Alt oder F10 = Menü" || e2e_fehler p "Statuszeile fehlt"

# Any key takes the title away.
e2e_tasten p x
for ((i = 0; i < 100; i++)); do
  e2e_bildschirm p | grep -qF "TALVOREX Version" || break
  sleep 0.05
done
e2e_bildschirm p | grep -qF "TALVOREX Version" && e2e_fehler p "Titelfenster bleibt"

e2e_tasten p M-s
e2e_warte p "Langsamer" 5
e2e_warte p "√Interner Lautsprecher" 5
e2e_tasten p l
for ((i = 0; i < 200; i++)); do
  grep -q '^word "langsamer"$' "$E2E_TMP/spur.txt" 2>/dev/null && break
  sleep 0.05
done
# Start-up sets 12000, the command 11000, before its confirmation.
[ "$(sed '/^word "langsamer"$/q' "$E2E_TMP/spur.txt" | grep '^rate' | tr '\n' ' ')" = "rate 12000 rate 11000 " ] ||
  e2e_fehler p "Spur: keine rate 11000 vor der Bestätigung"
grep -q '^word "langsamer"$' "$E2E_TMP/spur.txt" || e2e_fehler p "Bestätigung nicht gesprochen"

e2e_tasten p M-x
e2e_warte p "ENDE rc=0" 10
e2e_wiederhergestellt p
grep -q '^word "endet"$' "$E2E_TMP/spur.txt" || e2e_fehler p "Ende nicht gesprochen"
printf 'BYTES_PRO_SEKUNDE:\r\n11000\r\nLPT-SCHNITTSTELLE:\r\n888\r\nEXTERNER LAUTSPRECHER:\r\nAUS\r\nSOUNDBLASTER:\r\nAUS\r\n' |
  cmp -s - "$E2E_DATEN/SETUP.DAT" || e2e_fehler p "SETUP.DAT falsch"
[ "$(stat -c %s "$E2E_DATEN/LSTPEGEL.DAT" 2>/dev/null)" = 62042 ] || e2e_fehler p "LSTPEGEL.DAT nicht 62042 Bytes"
[ "$(stat -c %a "$E2E_DATEN")" = 700 ] || e2e_fehler p "Arbeitsordner nicht 700"
[ -e "$E2E_TMP/SETUP.DAT" ] || [ -e "$E2E_TMP/LSTPEGEL.DAT" ] && e2e_fehler p "Einstellungen im aktuellen Ordner"
[ -s "$E2E_TMP/ton.wav" ] || e2e_fehler p "keine WAV-Datei"

# A second start keeps the rate: one step faster gives 12000 again.
rm -f "$E2E_TMP/spur.txt"
e2e_start q "$lauf"
e2e_warte q "TALVOREX Version 4.01s"
e2e_tasten q x
e2e_tasten q M-s
e2e_warte q "Schneller" 5
e2e_tasten q c
for ((i = 0; i < 200; i++)); do
  grep -q '^word "schneller"$' "$E2E_TMP/spur.txt" 2>/dev/null && break
  sleep 0.05
done
# 12000 at start-up, 11000 from SETUP.DAT, 12000 from the command.
[ "$(sed '/^word "schneller"$/q' "$E2E_TMP/spur.txt" | grep '^rate' | tr '\n' ' ')" = "rate 12000 rate 11000 rate 12000 " ] ||
  e2e_fehler q "Rate nach Neustart nicht 11000"
e2e_tasten q M-n
e2e_warte q "Ende des Programms" 5
e2e_tasten q n
e2e_warte q "ENDE rc=0" 10
grep -q '^word "endet."$' "$E2E_TMP/spur.txt" || e2e_fehler q "Ende des Programms nicht gesprochen"

# A folder with a SETUP.DAT of its own: read and written there.
dos="$E2E_TMP/dos"
mkdir -p "$dos"
printf 'BYTES_PRO_SEKUNDE:\r\n9000\r\nLPT-SCHNITTSTELLE:\r\n888\r\nEXTERNER LAUTSPRECHER:\r\nAUS\r\nSOUNDBLASTER:\r\nAUS\r\n' >"$dos/SETUP.DAT"
cp "$E2E_DATEN/SETUP.DAT" "$E2E_TMP/setup.vorher"
e2e_start r "cd '$dos' && XDG_CONFIG_HOME='$cfg' \"$programm\" --trace spur.txt --wav ton.wav; echo \"ENDE rc=\$?\"; sleep 60"
e2e_warte r "TALVOREX Version 4.01s"
e2e_tasten r x
e2e_tasten r M-x
e2e_warte r "ENDE rc=0" 10
grep -q '^rate 9000$' "$dos/spur.txt" || e2e_fehler r "SETUP.DAT des Ordners nicht gelesen"
[ "$(stat -c %s "$dos/LSTPEGEL.DAT" 2>/dev/null)" = 62042 ] || e2e_fehler r "LSTPEGEL.DAT nicht im Ordner"
cmp -s "$E2E_DATEN/SETUP.DAT" "$E2E_TMP/setup.vorher" || e2e_fehler r "der Arbeitsordner wurde beschrieben"
echo OK

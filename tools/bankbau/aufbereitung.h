// The signal steps between a synthesised utterance and the bytes of the sample bank:
// rate conversion, fitting a sound to the length of its stretch, fades and the 6-bit
// quantisation around the rest level. Nothing here is random, so the same input always
// gives the same bank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bankbau {

// Rate conversion by windowed sinc interpolation: the result has about x.size() * faktor
// samples (faktor = new rate / old rate) and is band-limited below the lower Nyquist
// frequency.
std::vector<double> Umtasten(std::span<const double> x, double faktor);

// Voiced sound of constant pitch (period in samples) brought to n samples without changing
// its pitch: pitch-synchronous overlap-add of two-period Hann grains taken from x in step
// with the output, so periods are repeated when x is too short and dropped when it is too
// long.
std::vector<double> Psola(std::span<const double> x, double periode, size_t n);

// Noise-like sound brought to n samples: x as it stands when it is long enough (its
// middle), otherwise x followed by itself reversed, and so on; the turns join without a
// jump and reversing keeps the spectrum.
std::vector<double> Pendeln(std::span<const double> x, size_t n);

// The phase (0 <= phase < periode) within a pitch period where x is quietest, from its
// energy folded over the periods and smoothed over breite samples.
size_t LeisePhase(std::span<const double> x, size_t periode, size_t breite);

// Where a plosive's burst begins in x: after the quietest 10 ms (the closure), the first 1 ms
// (fenster samples) whose change from sample to sample (the signal's high frequencies, which
// a voice bar lacks) carries a quarter of the energy of the strongest such millisecond; 0 for
// silence.
size_t Sprengstelle(std::span<const double> x, size_t fenster = 12);

// Multiplies x so that it is 0 at sample null and rises as a raised cosine over the
// laenge samples on the side given: nach_rechts = true fades in after null, false fades out
// before it. Samples beyond the fade stay as they are.
void Blende(std::span<double> x, size_t null, size_t laenge, bool nach_rechts);

// x with its first formant moved to faktor times its frequency, everything else as it was:
// the lowest resonance of x's linear predictor (order 14, over all of x, which suits a steady
// sound) is filtered out and the same resonance at the moved frequency filtered in. The first
// few milliseconds settle the filter and are best left out by the caller.
std::vector<double> VerschiebeF1(std::span<const double> x, double rate, double faktor);

// x with the phase of every frequency turned by winkel (radians): x cos winkel + H(x) sin
// winkel, where H is the Hilbert transform of x taken as zero outside it. The magnitude
// spectrum and the envelope of every band stay as they are, which is why the ear hardly tells
// the two apart; what moves is the waveform's peaks, between its positive and its negative
// side.
std::vector<double> Drehe(std::span<const double> x, double winkel);

// The turn of Drehe, one of `schritte` angles round the circle (0 first), after which x,
// brought to RMS pegel, exceeds oben and falls below unten least (the squared excess summed),
// over x without its first and last `rand` samples.
double Drehwinkel(std::span<const double> x, double pegel, double unten, double oben, size_t rand,
                  int schritte = 72);

// One bank byte from a signed value: rounded, offset by the rest level 32, held to 0..63.
uint8_t Quantisiere(double wert);

}  // namespace bankbau

// Measures of a recording in the sample bank: loudness, the first two formants, the
// spectral centroid and the pitch period. The bank maker prints them in its report and
// uses the pitch period while it prepares recordings; the tests of the committed bank
// check the same figures, so both go through this one implementation.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace bankbau {

// Bank bytes as signed values around the rest level (byte minus 32).
std::vector<double> AlsSignal(std::span<const uint8_t> bytes);

// Root mean square over all of x (0 for an empty span).
double Effektivwert(std::span<const double> x);

// Largest magnitude in x.
double Spitze(std::span<const double> x);

// Linear prediction: the predictor coefficients a[0..ordnung] (a[0] = 1) from the
// autocorrelation r[0..ordnung] (Levinson-Durbin), and the roots of
// z^n + a[1] z^(n-1) + ... + a[n] (Durand-Kerner from a fixed start, so that the result
// depends on nothing but the coefficients).
std::vector<double> Praediktor(const std::vector<double>& r, int ordnung);
std::vector<std::complex<double>> Wurzeln(const std::vector<double>& a);

struct Formanten {
  double f1 = 0;
  double f2 = 0;
  bool gefunden = false;  // false when no frame gave two resonances
};

// First and second formant in Hz, by linear prediction (autocorrelation method, order 12,
// pre-emphasis, Hamming window) over 25 ms frames of the middle of x; the resonances of
// each frame are the roots of the predictor polynomial, and the result is the median over
// the frames.
Formanten LpcFormanten(std::span<const double> x, double rate);

// Spectral centroid in Hz of the power spectrum, averaged over Hann-windowed frames of the
// middle of x; the DC bin is left out.
double Schwerpunkt(std::span<const double> x, double rate);

// Energy below against energy above, in dB: the power spectrum of x (Hann-windowed frames
// of 20 ms, one after another) summed over tief_von..tief_bis Hz and over hoch_von..hoch_bis
// Hz. One value per frame, so a sound that changes across its stretch shows it. A nasal's
// murmur has nearly all its energy below 500 Hz; a vowel has much of it above 1 kHz.
std::vector<double> Bandverhaeltnis(std::span<const double> x, double rate, double tief_von = 50,
                                    double tief_bis = 500, double hoch_von = 1000,
                                    double hoch_bis = 4000);

// Pitch period in samples (normalised autocorrelation with parabolic refinement) between
// rate/fmax and rate/fmin; 0 when x shows no clear periodicity.
double Grundperiode(std::span<const double> x, double rate, double fmin = 60, double fmax = 300);

}  // namespace bankbau

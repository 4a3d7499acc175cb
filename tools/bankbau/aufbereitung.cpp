#include "tools/bankbau/aufbereitung.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "tools/bankbau/analyse.h"

namespace bankbau {

namespace {

constexpr double kPi = std::numbers::pi;

double Sinc(double t) { return t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t); }

// The discrete Hilbert transform by its kernel 2 / (pi k) for odd k, over all of x: a few
// million products for the longest recording, and no edge to wrap around as a transform of
// fixed length would.
std::vector<double> Hilbert(std::span<const double> x) {
  const auto n = static_cast<long>(x.size());
  std::vector<double> h(x.size(), 0.0);
  for (long i = 0; i < n; ++i) {
    double summe = 0;
    for (long k = 1; k <= std::max(i, n - 1 - i); k += 2) {
      const double links = i - k >= 0 ? x[static_cast<size_t>(i - k)] : 0;
      const double rechts = i + k < n ? x[static_cast<size_t>(i + k)] : 0;
      summe += (links - rechts) / static_cast<double>(k);
    }
    h[static_cast<size_t>(i)] = 2 / kPi * summe;
  }
  return h;
}

}  // namespace

std::vector<double> Umtasten(std::span<const double> x, double faktor) {
  // Cut-off just below the lower Nyquist frequency, with a Blackman-windowed kernel of 40
  // zero crossings each side, steep enough that almost nothing folds back: the sibilants
  // keep what they have between 5 and 6 kHz at the bank rate.
  const double grenze = 0.96 * std::min(1.0, faktor);
  const double halb = 40.0 / grenze;
  const auto n = static_cast<size_t>(std::floor(static_cast<double>(x.size()) * faktor));
  std::vector<double> y(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / faktor;
    const auto von = static_cast<long>(std::ceil(t - halb));
    const auto bis = static_cast<long>(std::floor(t + halb));
    double summe = 0;
    for (long k = std::max(von, 0L); k <= bis && k < static_cast<long>(x.size()); ++k) {
      const double d = t - static_cast<double>(k);
      const double w = 0.42 + 0.5 * std::cos(kPi * d / halb) + 0.08 * std::cos(2 * kPi * d / halb);
      summe += x[static_cast<size_t>(k)] * grenze * Sinc(grenze * d) * w;
    }
    y[i] = summe;
  }
  return y;
}

std::vector<double> Psola(std::span<const double> x, double periode, size_t n) {
  std::vector<double> y(n, 0.0);
  if (x.empty() || periode < 2) return y;
  const auto p = static_cast<long>(std::lround(periode));
  const long quelle = static_cast<long>(x.size());
  // Grain centres in the source: every period, a period in from both ends so each grain
  // is whole.
  std::vector<long> marken;
  for (long m = p; m + p <= quelle; m += p) marken.push_back(m);
  if (marken.empty()) return y;
  std::vector<double> hann(2 * p);
  for (long i = 0; i < 2 * p; ++i) hann[i] = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / p);
  const double zeitmass = static_cast<double>(marken.back() - marken.front()) /
                          std::max<double>(1.0, static_cast<double>(n));
  // Output grains every period from one period before the start, so that the window sum
  // is whole over all of y.
  for (long ziel = 0; ziel < static_cast<long>(n) + p; ziel += p) {
    const double stelle =
        static_cast<double>(marken.front()) + zeitmass * static_cast<double>(ziel);
    const auto nummer = std::clamp<long>(
        std::lround((stelle - static_cast<double>(marken.front())) / static_cast<double>(p)), 0,
        static_cast<long>(marken.size()) - 1);
    const long mitte = marken[static_cast<size_t>(nummer)];
    for (long i = -p; i < p; ++i) {
      const long an = ziel + i;
      if (an < 0 || an >= static_cast<long>(n)) continue;
      y[static_cast<size_t>(an)] +=
          x[static_cast<size_t>(mitte + i)] * hann[static_cast<size_t>(i + p)];
    }
  }
  return y;
}

std::vector<double> Pendeln(std::span<const double> x, size_t n) {
  std::vector<double> y;
  if (x.empty()) return std::vector<double>(n, 0.0);
  if (x.size() >= n) {
    const size_t a = (x.size() - n) / 2;
    return {x.begin() + static_cast<long>(a), x.begin() + static_cast<long>(a + n)};
  }
  y.reserve(n);
  bool rueckwaerts = false;
  while (y.size() < n) {
    for (size_t i = 0; i < x.size() && y.size() < n; ++i) {
      y.push_back(rueckwaerts ? x[x.size() - 1 - i] : x[i]);
    }
    rueckwaerts = !rueckwaerts;
  }
  return y;
}

size_t LeisePhase(std::span<const double> x, size_t periode, size_t breite) {
  if (periode == 0) return 0;
  std::vector<double> energie(periode, 0.0);
  for (size_t i = 0; i < x.size(); ++i) energie[i % periode] += x[i] * x[i];
  size_t beste = 0;
  double kleinste = 0;
  for (size_t phase = 0; phase < periode; ++phase) {
    double summe = 0;
    for (size_t d = 0; d <= 2 * breite; ++d)
      summe += energie[(phase + periode * 4 + d - breite) % periode];
    if (phase == 0 || summe < kleinste) {
      kleinste = summe;
      beste = phase;
    }
  }
  return beste;
}

size_t Sprengstelle(std::span<const double> x, size_t fenster) {
  if (x.size() < fenster + 1 || fenster == 0) return 0;
  std::vector<double> energie(x.size() - fenster, 0.0);
  double staerkste = 0;
  for (size_t a = 0; a < energie.size(); ++a) {
    for (size_t i = a + 1; i <= a + fenster; ++i)
      energie[a] += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    staerkste = std::max(staerkste, energie[a]);
  }
  if (staerkste <= 0) return 0;
  // The burst ends the closure, the quietest 10 ms of the plosive (silence, or a voice bar
  // with little change from sample to sample); the end of a vowel before it does not count.
  const size_t breite = std::min(energie.size(), 10 * fenster);
  size_t ruhe = 0;
  double leiseste = -1;
  for (size_t a = 0; a + breite <= energie.size(); a += fenster) {
    double summe = 0;
    for (size_t i = a; i < a + breite; i += fenster) summe += energie[i];
    if (leiseste < 0 || summe < leiseste) leiseste = summe, ruhe = a;
  }
  for (size_t a = ruhe; a < energie.size(); ++a) {
    if (energie[a] >= staerkste / 4) return a;
  }
  return 0;
}

void Blende(std::span<double> x, size_t null, size_t laenge, bool nach_rechts) {
  for (size_t d = 0; d <= laenge; ++d) {
    const double w =
        d == laenge ? 1.0 : 0.5 - 0.5 * std::cos(kPi * static_cast<double>(d) / laenge);
    if (nach_rechts) {
      if (null + d < x.size()) x[null + d] *= w;
    } else if (d <= null && null - d < x.size()) {
      x[null - d] *= w;
    }
  }
}

std::vector<double> VerschiebeF1(std::span<const double> x, double rate, double faktor) {
  constexpr int kOrdnung = 14;
  const size_t n = x.size();
  if (n <= static_cast<size_t>(kOrdnung) * 4) return {x.begin(), x.end()};
  std::vector<double> gefenstert(n);
  for (size_t i = 0; i < n; ++i) {
    gefenstert[i] =
        x[i] *
        (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n - 1)));
  }
  std::vector<double> r(kOrdnung + 1, 0.0);
  for (int k = 0; k <= kOrdnung; ++k) {
    for (size_t i = static_cast<size_t>(k); i < n; ++i) r[k] += gefenstert[i] * gefenstert[i - k];
  }
  if (r[0] <= 0) return {x.begin(), x.end()};
  r[0] *= 1.0001;
  const std::vector<double> a = Praediktor(r, kOrdnung);
  std::vector<std::complex<double>> wurzeln = Wurzeln(a);
  // The first formant: the lowest resonance that is one (above 90 Hz, narrower than 500 Hz).
  size_t f1 = wurzeln.size();
  for (size_t i = 0; i < wurzeln.size(); ++i) {
    const std::complex<double> z = wurzeln[i];
    const double frequenz = std::arg(z) * rate / (2 * kPi);
    const double breite = -std::log(std::abs(z)) * rate / kPi;
    if (z.imag() <= 0 || frequenz <= 90 || breite >= 500) continue;
    if (f1 == wurzeln.size() || std::arg(z) < std::arg(wurzeln[f1])) f1 = i;
  }
  if (f1 == wurzeln.size()) return {x.begin(), x.end()};
  // Dividing the predictor's resonance out and multiplying the moved one in is, on the
  // signal, one second-order filter: zeros on the old pole pair, poles on the new.
  const double radius = std::abs(wurzeln[f1]), quadrat = radius * radius;
  const double alt = 2 * radius * std::cos(std::arg(wurzeln[f1]));
  const double neu = 2 * radius * std::cos(std::arg(wurzeln[f1]) * faktor);
  std::vector<double> y(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double x1 = i >= 1 ? x[i - 1] : 0, x2 = i >= 2 ? x[i - 2] : 0;
    const double y1 = i >= 1 ? y[i - 1] : 0, y2 = i >= 2 ? y[i - 2] : 0;
    y[i] = x[i] - alt * x1 + quadrat * x2 + neu * y1 - quadrat * y2;
  }
  return y;
}

std::vector<double> Drehe(std::span<const double> x, double winkel) {
  const std::vector<double> h = Hilbert(x);
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = x[i] * std::cos(winkel) + h[i] * std::sin(winkel);
  return y;
}

double Drehwinkel(std::span<const double> x, double pegel, double unten, double oben, size_t rand,
                  int schritte) {
  if (x.size() <= 2 * rand || schritte < 1) return 0;
  const std::vector<double> h = Hilbert(x);
  double bester = 0, kleinster = -1;
  for (int s = 0; s < schritte; ++s) {
    const double winkel = 2 * kPi * s / schritte;
    std::vector<double> y(x.size() - 2 * rand);
    for (size_t i = 0; i < y.size(); ++i) {
      y[i] = x[rand + i] * std::cos(winkel) + h[rand + i] * std::sin(winkel);
    }
    const double rms = Effektivwert(y);
    if (rms <= 0) return 0;
    double ueber = 0;
    for (double v : y) {
      const double w = v * pegel / rms;
      ueber += w > oben ? (w - oben) * (w - oben) : w < unten ? (unten - w) * (unten - w) : 0;
    }
    if (kleinster < 0 || ueber < kleinster) kleinster = ueber, bester = winkel;
  }
  return bester;
}

uint8_t Quantisiere(double wert) {
  const long v = std::lround(wert) + 32;
  return static_cast<uint8_t>(std::clamp<long>(v, 0, 63));
}

}  // namespace bankbau

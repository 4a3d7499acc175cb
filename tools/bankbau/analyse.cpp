/*
 * Turns bank bytes into centred samples and measures level, resonances, spectral balance and pitch
 * period on them. The functions keep no state between calls and only read the samples they are
 * given. The longest chain is the formant measure: a windowed frame becomes an autocorrelation,
 * Praediktor turns that into polynomial coefficients, Wurzeln finds the roots, and their angles
 * and radii give frequency and bandwidth. The spectral measures sum their Fourier terms directly,
 * so their cost grows with frame length times bins.
 */
#include "tools/bankbau/analyse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace bankbau {

namespace {

constexpr double kPi = std::numbers::pi;

// The part of x between the fractions vorn and hinten of its length.
std::span<const double> Mitte(std::span<const double> x, double vorn, double hinten) {
  // Both cuts truncate: 1000 samples between 0.2 and 0.8 give 200..800, and a single sample gives
  // an empty span.
  const auto a = static_cast<size_t>(static_cast<double>(x.size()) * vorn);
  const auto e = static_cast<size_t>(static_cast<double>(x.size()) * hinten);
  return x.subspan(a, e > a ? e - a : 0);
}

// Sorts its own copy. v must not be empty, since n / 2 - 1 would wrap around; LpcFormanten returns
// before calling it when no frame counted.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// r needs ordnung + 1 entries. fehler is the prediction error left at each order; once it reaches
// 0 the recursion stops and the higher coefficients stay 0. For r = {1, 0.5, 0.25} the first step
// gives k = -0.5 and fehler 0.75, the second k = 0, so a = {1, -0.5, 0}.
std::vector<double> Praediktor(const std::vector<double>& r, int ordnung) {
  std::vector<double> a(ordnung + 1, 0.0);
  a[0] = 1;
  double fehler = r[0];
  for (int i = 1; i <= ordnung && fehler > 0; ++i) {
    double summe = r[i];
    for (int j = 1; j < i; ++j) summe += a[j] * r[i - j];
    const double k = -summe / fehler;
    // The update reads a from both ends at once, so it needs the values of the previous order; in
    // place, later steps would use coefficients already changed.
    std::vector<double> alt = a;
    for (int j = 1; j < i; ++j) a[j] = alt[j] + k * alt[i - j];
    a[i] = k;
    fehler *= 1 - k * k;
  }
  return a;
}

std::vector<std::complex<double>> Wurzeln(const std::vector<double>& a) {
  const int n = static_cast<int>(a.size()) - 1;
  std::vector<std::complex<double>> z(n);
  const std::complex<double> start(0.4, 0.9);
  z[0] = 1;
  // The starts must be distinct for the products of differences below, and real starts alone could
  // not reach complex roots from real coefficients.
  for (int i = 0; i < n; ++i) z[i] = std::pow(start, i);
  auto wert = [&](std::complex<double> x) {
    std::complex<double> p = 1;
    for (int i = 1; i <= n; ++i) p = p * x + a[i];
    return p;
  };
  for (int runde = 0; runde < 1000; ++runde) {
    double groesste = 0;
    for (int i = 0; i < n; ++i) {
      std::complex<double> nenner = 1;
      for (int j = 0; j < n; ++j) {
        if (j != i) nenner *= z[i] - z[j];
      }
      // Two estimates that coincide make the product 0; the floor keeps the division defined.
      if (std::abs(nenner) < 1e-300) nenner = 1e-300;
      const std::complex<double> schritt = wert(z[i]) / nenner;
      z[i] -= schritt;
      groesste = std::max(groesste, std::abs(schritt));
    }
    if (groesste < 1e-12) break;
  }
  return z;
}

std::vector<double> AlsSignal(std::span<const uint8_t> bytes) {
  std::vector<double> x(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) x[i] = static_cast<double>(bytes[i]) - 32.0;
  return x;
}

double Effektivwert(std::span<const double> x) {
  if (x.empty()) return 0;
  double summe = 0;
  for (double v : x) summe += v * v;
  return std::sqrt(summe / static_cast<double>(x.size()));
}

double Spitze(std::span<const double> x) {
  double s = 0;
  for (double v : x) s = std::max(s, std::abs(v));
  return s;
}

Formanten LpcFormanten(std::span<const double> x, double rate) {
  constexpr int kOrdnung = 12;
  const auto laenge = static_cast<size_t>(rate * 0.025);
  const auto schritt = static_cast<size_t>(rate * 0.010);
  const std::span<const double> mitte = Mitte(x, 0.2, 0.8);
  std::vector<double> f1, f2;
  for (size_t anfang = 0; anfang + laenge <= mitte.size(); anfang += schritt) {
    std::vector<double> rahmen(laenge);
    for (size_t i = 0; i < laenge; ++i) {
      const double vorher = anfang + i > 0 ? mitte[anfang + i - 1] : 0.0;
      const double hamming = 0.54 - 0.46 * std::cos(2 * kPi * static_cast<double>(i) /
                                                    static_cast<double>(laenge - 1));
      // Pre-emphasis cuts a constant level to 6 % and nearly doubles an alternating one, which
      // offsets the fall of a voice's spectrum towards high frequencies.
      rahmen[i] = (mitte[anfang + i] - 0.94 * vorher) * hamming;
    }
    std::vector<double> r(kOrdnung + 1, 0.0);
    for (int k = 0; k <= kOrdnung; ++k) {
      for (size_t i = static_cast<size_t>(k); i < laenge; ++i) r[k] += rahmen[i] * rahmen[i - k];
    }
    if (r[0] <= 0) continue;
    r[0] *= 1.0001;  // a little white noise keeps the recursion stable on quantised input
    std::vector<double> resonanzen;
    for (const auto& z : Wurzeln(Praediktor(r, kOrdnung))) {
      // Real coefficients give complex roots in conjugate pairs, so the upper half plane holds
      // each resonance once.
      if (z.imag() <= 0) continue;
      const double frequenz = std::arg(z) * rate / (2 * kPi);
      // The nearer a root is to the unit circle, the narrower its resonance: at 11932 Hz a radius
      // of 0.95 is about 195 Hz wide and passes, 0.87 is about 529 Hz and does not.
      const double breite = -std::log(std::abs(z)) * rate / kPi;
      if (frequenz > 90 && frequenz < rate / 2 - 90 && breite < 500) resonanzen.push_back(frequenz);
    }
    std::sort(resonanzen.begin(), resonanzen.end());
    // Skipping the whole frame keeps f1 and f2 equally long, so the test of f1 below covers both.
    if (resonanzen.size() < 2) continue;
    f1.push_back(resonanzen[0]);
    f2.push_back(resonanzen[1]);
  }
  if (f1.empty()) return {};
  return {Median(f1), Median(f2), true};
}

double Schwerpunkt(std::span<const double> x, double rate) {
  constexpr size_t kLaenge = 256;
  const std::span<const double> mitte = Mitte(x, 0.1, 0.9);
  std::vector<double> leistung(kLaenge / 2 + 1, 0.0);
  for (size_t anfang = 0; anfang + kLaenge <= mitte.size(); anfang += kLaenge / 2) {
    for (size_t k = 1; k <= kLaenge / 2; ++k) {
      std::complex<double> summe = 0;
      for (size_t i = 0; i < kLaenge; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / kLaenge);
        summe += mitte[anfang + i] * hann *
                 std::polar(1.0, -2 * kPi * static_cast<double>(k * i) / kLaenge);
      }
      // Not divided by the number of frames, as that cancels in the final quotient; louder frames
      // weigh more.
      leistung[k] += std::norm(summe);
    }
  }
  double gewicht = 0, summe = 0;
  for (size_t k = 1; k <= kLaenge / 2; ++k) {
    summe += leistung[k] * static_cast<double>(k) * rate / kLaenge;
    gewicht += leistung[k];
  }
  return gewicht > 0 ? summe / gewicht : 0;
}

std::vector<double> Bandverhaeltnis(std::span<const double> x, double rate, double tief_von,
                                    double tief_bis, double hoch_von, double hoch_bis) {
  const auto laenge = static_cast<size_t>(rate * 0.020);
  // Zero-padded to a power of two above the frame, so the bands' edges fall within a few Hz.
  size_t punkte = 1;
  while (punkte < 4 * laenge) punkte *= 2;
  std::vector<double> werte;
  // A remainder shorter than a frame is dropped, and an x shorter than one frame gives an empty
  // result.
  for (size_t anfang = 0; anfang + laenge <= x.size(); anfang += laenge) {
    double tief = 0, hoch = 0;
    for (size_t k = 1; k <= punkte / 2; ++k) {
      const double frequenz = static_cast<double>(k) * rate / static_cast<double>(punkte);
      // Both limits are inclusive, and a bin in both bands counts as low.
      const bool ist_tief = frequenz >= tief_von && frequenz <= tief_bis;
      const bool ist_hoch = frequenz >= hoch_von && frequenz <= hoch_bis;
      if (!ist_tief && !ist_hoch) continue;
      std::complex<double> summe = 0;
      for (size_t i = 0; i < laenge; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) /
                                                 static_cast<double>(laenge - 1));
        summe +=
            x[anfang + i] * hann *
            std::polar(1.0, -2 * kPi * static_cast<double>(k * i) / static_cast<double>(punkte));
      }
      (ist_tief ? tief : hoch) += std::norm(summe);
    }
    // The small terms keep the logarithm finite; a silent frame gives 0 dB.
    werte.push_back(10 * std::log10((tief + 1e-9) / (hoch + 1e-9)));
  }
  return werte;
}

double Grundperiode(std::span<const double> x, double rate, double fmin, double fmax) {
  const auto kuerzeste = static_cast<size_t>(rate / fmax);
  const auto laengste = static_cast<size_t>(rate / fmin) + 1;
  // At 11932 Hz and the default limits the lags run from 39 to 199, so at least 400 samples are
  // needed.
  if (x.size() < 2 * laengste + 2) return 0;
  std::vector<double> c(laengste + 2, 0.0);
  // One lag beyond either limit is filled too, for the parabola at the end.
  for (size_t lag = kuerzeste - 1; lag <= laengste + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i + lag < x.size(); ++i) {
      xy += x[i] * x[i + lag];
      xx += x[i] * x[i];
      yy += x[i + lag] * x[i + lag];
    }
    c[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
  }
  size_t beste = kuerzeste;
  for (size_t lag = kuerzeste; lag <= laengste; ++lag) {
    if (c[lag] > c[beste]) beste = lag;
  }
  if (c[beste] < 0.5) return 0;
  // A peak at a multiple of the period is nearly as high as the one at the period itself.
  for (size_t teiler = 4; teiler >= 2; --teiler) {
    // The largest divisor is tried first, to find the shortest period. With beste = 198 and a true
    // period of 99, the lags near 49 and 66 correlate poorly and 198 / 2 is taken.
    const size_t kandidat = beste / teiler;
    size_t um = kandidat;
    for (size_t lag = kandidat > 2 ? kandidat - 2 : 0; lag <= kandidat + 2; ++lag) {
      if (lag >= kuerzeste && lag <= laengste && c[lag] > c[um]) um = lag;
    }
    if (um >= kuerzeste && um <= laengste && c[um] > 0.9 * c[beste]) {
      beste = um;
      break;
    }
  }
  // The vertex of the parabola through three neighbours: 0.8, 0.9, 0.86 around lag 100 give 0.5 *
  // -0.06 / -0.14, so about 100.21.
  const double links = c[beste - 1], mitte = c[beste], rechts = c[beste + 1];
  const double nenner = links - 2 * mitte + rechts;
  const double versatz = nenner < 0 ? 0.5 * (links - rechts) / nenner : 0;
  return static_cast<double>(beste) + versatz;
}

}  // namespace bankbau

#include "chart/Nakshatras.h"

#include "chart/Dignities.h"

#include <array>
#include <cmath>

namespace {

constexpr double kSpan = 800.0 / 60.0;  // 13°20'
const int kLords[9] = {11, 3, 0, 1, 4, 10, 5, 6, 2};
const int kYears[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};

const char* const kNames[27] = {
    "Ashwini", "Bharani", "Krittika", "Rohini", "Mrigashira", "Ardra", "Punarvasu", "Pushya",
    "Ashlesha", "Magha", "Purva Phalguni", "Uttara Phalguni", "Hasta", "Chitra", "Swati",
    "Vishakha", "Anuradha", "Jyeshtha", "Mula", "Purva Ashadha", "Uttara Ashadha", "Shravana",
    "Dhanishta", "Shatabhisha", "Purva Bhadrapada", "Uttara Bhadrapada", "Revati"};

// The boundaries are built once from the Vimshottari proportions: each
// nakshatra of a 120-degree cycle splits into nine parts, starting with its own
// lord, each part its lord's years / 120 of 13°20'; a part crossing a sign's
// end is cut there, which gives the 22, 19, 21 and 21 parts per element.
std::array<std::vector<TSubLordPart>, 4> BuildSubLordTables() {
  std::array<std::vector<TSubLordPart>, 4> tables;
  for (int n = 0; n < 9; ++n) {
    double start = n * kSpan;
    for (int k = 0; k < 9; ++k) {
      const int i = (n + k) % 9;
      const double end = start + kSpan * kYears[i] / 120.0;
      // Split [start, end) of the cycle at sign ends (multiples of 30).
      double a = start;
      while (a < end - 1e-12) {
        const int sign = int(std::floor(a / 30.0 + 1e-12));
        const double signEnd = (sign + 1) * 30.0;
        const double b = std::min(end, signEnd);
        tables[sign].push_back({a - sign * 30.0, b - sign * 30.0, kLords[i]});
        a = b;
      }
      start = end;
    }
  }
  return tables;
}

const std::array<std::vector<TSubLordPart>, 4>& SubLordTables() {
  static const auto tables = BuildSubLordTables();
  return tables;
}

}  // namespace

double NakshatraBoundary(int n) { return n * 800.0 / 60.0; }

int NakshatraLordByIndex(int i) { return i >= 0 && i < 9 ? kLords[i] : 31; }

int VimshottariYears(int lord) {
  for (int i = 0; i < 9; ++i)
    if (kLords[i] == lord) return kYears[i];
  return 0;
}

QString NakshatraName(int index) { return index >= 0 && index < 27 ? QString::fromLatin1(kNames[index]) : QString(); }

int MansionOfLongitude(double x) {
  for (int k = 1; k <= 27; ++k)
    if (x <= k * 13.333333333333334) return k;
  return 27;
}

int NakshatraRulerOfLongitude(double x) { return NakshatraLordByIndex((MansionOfLongitude(x) - 1) % 9); }

const std::vector<TSubLordPart>& SubLordParts(int element) { return SubLordTables()[element & 3]; }

int SubLordOf(double x) {
  const double d = DegreeInSign(x);
  for (const TSubLordPart& p : SubLordParts((SignNumberOf(x) - 1) % 4))
    if (p.from <= d && d <= p.to) return p.lord;
  return 31;
}

TNakshatra NakshatraOfLongitude(double x, bool rounded) {
  const double xr = rounded ? Mod360(x + 0.5) : x;
  int n = 0;
  for (int i = 1; i <= 26; ++i)
    if (NakshatraBoundary(i) <= xr) ++n;
  const double b = xr - n * 13.333333333333333;
  int quarter = 1;
  for (int m = 1; m <= 3; ++m)
    if (m * 3.3333333333333335 <= b) ++quarter;
  TNakshatra r;
  r.nakshatra = n + 1;
  r.quarter = quarter;
  r.lord = kLords[n % 9];
  r.subLord = SubLordOf(x);
  r.name = NakshatraName(n);
  return r;
}

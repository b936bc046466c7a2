#include "chart/ChartStars.h"
#include "foundation/AngleArithmetic.h"

#include "chart/AspectFinder.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/OrbSets.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include <QFile>
#include <QHash>

#include <swephexp.h>

#include <cmath>

namespace {


struct NameLists {
  bool loaded = false;
  int language = -1;
  QStringList names, abbreviations;
};
NameLists& Lists() {
  thread_local NameLists lists;
  return lists;
}

QStringList ReadNameFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  for (QString& l : lines) l = l.trimmed();
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::vector<uint8_t> Selection() {
  std::vector<uint8_t> s;
  for (bool b : Vars.StarsUsed) s.push_back(b ? 1 : 0);
  return s;
}

int OrbMinutes() { return Vars.StarsOrbInMn > 60 ? 5 : Vars.StarsOrbInMn; }

// The folded form of a star's name, folded once per name and thread: the names are the
// catalogue's and the special lists', few and fixed, and every chart compares them all.
const QString& FoldedOnce(const QString& name) {
  thread_local QHash<QString, QString> folded;
  auto it = folded.constFind(name);
  if (it == folded.constEnd()) it = folded.insert(name, FoldStarName(name));
  return *it;
}

}  // namespace

bool StarsAllowed(const TAstroEvent& ev) {
  const int k = ev.Chart.Kind;
  for (int n : {68, 69, 122, 131, 145, 151, 152, 161, 163, 169, 172, 173, 212})
    if (k == n) return false;
  return !(k >= 135 && k <= 142);
}

bool ShowsFixedStars(const TAstroEvent& ev) {
  if (!StarsAllowed(ev)) return false;
  const TLoadStars* cat = LoadedStars();
  if (!cat || TStarComputation::SelectedCount(*cat, Selection()) == 0) return false;
  const int k = ev.Chart.Kind;
  for (int n : {102, 122, 131, 145, 152, 161, 163, 169, 174})
    if (k == n) return false;
  return !(k >= 136 && k <= 142);
}

const QStringList& SpecialStarNames(bool abbreviations) {
  NameLists& l = Lists();
  if (!l.loaded || l.language != Language()) {
    l.names = ReadNameFile(LangResPath(QStringLiteral("specialStarsnames.txt")));
    l.abbreviations = ReadNameFile(LangResPath(QStringLiteral("abr_specialStarsnames.txt")));
    l.loaded = true;
    l.language = Language();
  }
  return abbreviations ? l.abbreviations : l.names;
}

void ResetSpecialStarNames() { Lists() = NameLists{}; }

QString SpecialStarListName(int list, int index, bool abbreviations) {
  static const int kFirstLine[4] = {0, 8, 24, 34};
  if (list < 0 || list > 3 || index < 0) return {};
  const QStringList& names = SpecialStarNames(abbreviations);
  const int line = kFirstLine[list] + index;
  return line < names.size() ? names[line] : QString();
}

void MarkStarsOfChart(TAstroEvent& ev, TStarComputation& stars) {
  for (int s = 0; s < stars.StarCount(); ++s) stars.SetMarked(s, false);
  const double latRad = ev.Chart.Date.Place.Latitude * kRadiansPerDegree;
  const bool divisional = ev.Chart.VariantType != 0;
  // The chart's reading of each point, once for all the stars.
  std::array<double, 30> pointLongitude{};
  std::array<bool, 30> used{};
  for (int p = 0; p <= 29; ++p) {
    used[p] = IsPointActive(p) && ev.Chart.Points[p].Computed;
    if (used[p]) pointLongitude[p] = ev.GetLongitude(p);
  }
  for (int s = 0; s < stars.StarCount(); ++s) {
    const TRecStar& star = stars.Star(s);
    // Only a star of the selection is marked, and one contact is enough to mark it.
    if (!star.Selected) continue;
    const double conjunctionOrb = stars.ConjunctionOrb(s), parallelOrb = stars.ParallelOrb(s);
    const double starLon = ev.ToChartZodiac(star.Longitude);
    bool marked = false;
    for (int p = 0; p <= 29 && !marked; ++p) {
      if (!used[p]) continue;
      const TPointEntry& e = ev.Chart.Points[p];
      const double sep = PointSeparation(divisional, star.Latitude, e.Latitude, starLon, pointLongitude[p]);
      // Only the four major aspects (types 1 to 4) mark a star.
      const int t = Orbes().MatchAspectType(conjunctionOrb, sep, 4);
      if ((t >= 1 && t <= 4) || ParallelKind(parallelOrb, star.Declination, e.Declination) >= 0) {
        marked = true;
        break;
      }
      if (p != 16 && p != 17) continue;
      double ra = 0, dec = 0;
      ev.EclipticToEquatorial(ra, dec, star.Latitude * kRadiansPerDegree, star.Longitude * kRadiansPerDegree);
      const double decRad = star.Declination * kRadiansPerDegree;
      const double ad = std::asin(std::clamp(std::tan(latRad) * std::tan(decRad), -1.0, 1.0));
      const double ramc = decRad >= 0 ? (star.RightAscension - 90.0) * kRadiansPerDegree - ad
                                      : (star.RightAscension + 90.0) * kRadiansPerDegree - ad;
      if (p == 16) {
        const double rising = ev.ToChartZodiac(ev.AscendantOfRamc(latRad, ramc) / kRadiansPerDegree);
        marked = Orbes().MatchAspectType(conjunctionOrb, std::abs(ev.GetLongitude(16) - rising)) == 1;
      } else {
        const double culminating = ev.ToChartZodiac(Mod360(ev.LongitudeOfRightAscension(ra) / kRadiansPerDegree));
        marked = Orbes().MatchAspectType(conjunctionOrb, std::abs(ev.GetLongitude(17) - culminating)) == 1;
      }
    }
    if (marked) stars.SetMarked(s, true);
  }
}

void FixedStarPositions(TAstroEvent& ev, TStarComputation& stars, double jd) {
  if (!StarsAllowed(ev)) return;
  const TLoadStars* cat = LoadedStars();
  if (!cat) return;
  // The catalogue keeps the selection of its load; the chart's table follows the settings of now.
  TLoadStars selected = *cat;
  const std::vector<uint8_t> used = Selection();
  for (int i = 0; i < selected.Count(); ++i) selected.TTabStar[i].Selected = i < int(used.size()) ? used[i] : 0;
  ev.Chart.Date.SetJjulien(jd);
  ev.UpdateZodiacData(&ev.Chart);
  stars.ComputePositions(selected, jd, SweCalcFlags());
  MarkStarsOfChart(ev, stars);
  stars.SortByLongitude(stars.StarCount());
  StoreSpecialAndRisingStars(ev, stars, jd);
}

void FindRisingStars(TAstroEvent& ev, TStarComputation& stars, double jd) {
  if (!StarsAllowed(ev) || !Vars.CalcStarsRisingCulminating) {
    stars.ClearRisingNames();
    return;
  }
  const tcity& place = ev.Chart.Date.Place;
  const double geopos[3] = {place.Longitude, place.Latitude, double(place.Elevation)};
  stars.FindRisingStars(jd, geopos, OrbMinutes(), SweCalcFlags());
}

void StoreSpecialAndRisingStars(TAstroEvent& ev, TStarComputation& stars, double jd) {
  // The folded display name of every star of the table, once.
  QStringList folded;
  folded.reserve(stars.StarCount());
  for (int i = 0; i < stars.StarCount(); ++i) folded << FoldedOnce(stars.GetStarName(i));
  for (int k = 0; k < 16; ++k) {
    const QString wanted = FoldedOnce(SpecialStarListName(1, k));
    if (wanted.isEmpty()) continue;
    for (int i = 0; i < stars.StarCount(); ++i) {
      if (folded[i] != wanted) continue;
      TExtraPoint& e = ev.Chart.ExtraList0[k];
      e.Longitude = stars.GetLongitude(i);
      e.Declination = stars.GetDeclination(i);
      e.Latitude = stars.GetLatitude(i);
      e.RightAscension = stars.GetRightAscension(i);
      break;
    }
  }
  FindRisingStars(ev, stars, jd);
  const QStringList& names = stars.RisingNames();
  // The chart keeps as many rising stars as its list holds; the others stay in the name list.
  const int kept = std::min<int>(names.size(), int(ev.Chart.ExtraList8.size()));
  ev.Chart.RisingStarCount = kept;
  for (int j = 0; j < kept; ++j) {
    const QString wanted = FoldStarName(names[j]);
    for (int k = 0; k < stars.VisibleCount() && k < stars.StarCount(); ++k) {
      if (folded[k] != wanted) continue;
      ev.Chart.RisingStarIndexes[j] = k;
      TExtraPoint& e = ev.Chart.ExtraList8[j];
      e.Longitude = stars.GetLongitude(k);
      e.Declination = stars.GetDeclination(k);
      e.Latitude = stars.GetLatitude(k);
      e.RightAscension = stars.GetRightAscension(k);
      e.Index = j;
      e.ListCode = 8;
      break;
    }
  }
}

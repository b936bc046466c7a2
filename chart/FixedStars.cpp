#include "chart/FixedStars.h"

#include "foundation/EphemerisAccess.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::unique_ptr<TLoadStars>& GlobalStars() {
  static std::unique_ptr<TLoadStars> stars;
  return stars;
}

// UTF-8 with a leading byte-order mark dropped; Windows-1252 when the bytes are not UTF-8.
QString DecodeText(const QByteArray& bytes) {
  QByteArray b = bytes;
  if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8(b);
  if (!utf8.hasError()) return s;
  QStringDecoder cp1252("Windows-1252");
  if (cp1252.isValid()) return cp1252(b);
  return QString::fromLatin1(b);
}

QStringList SplitFields(const QString& line) { return line.split(QLatin1Char(',')); }

}  // namespace

QStringList StarsMissingFromEphemeris(const TLoadStars& catalogue) {
  QStringList missing;
  for (const TFixedStars& s : catalogue.TTabStar) {
    char star[AS_MAXCH];
    char serr[AS_MAXCH];
    double xx[6];
    qstrncpy(star, ("," + s.Nomenclature.toLatin1()).constData(), sizeof star);
    if (swe_fixstar2(star, 2451545.0, SEFLG_SWIEPH, xx, serr) < 0)
      missing << StarNameInLanguage(s.Name, Language());
  }
  return missing;
}

void ReportStarsMissingFromEphemeris(const TLoadStars& catalogue) {
  const QStringList missing = StarsMissingFromEphemeris(catalogue);
  if (missing.isEmpty()) return;
  ShowWarningBox(FormatResText(QStringLiteral("stars_missing"), missing.join(QStringLiteral(", "))));
}

TLoadStars* LoadedStars() { return GlobalStars().get(); }
void SetLoadedStars(std::unique_ptr<TLoadStars> stars) { GlobalStars() = std::move(stars); }

QString FixedStarCatalogPath(const QString& dataFolder) {
  QString f = dataFolder;
  if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  return f + QStringLiteral("fixstars.cat");
}

QString StarNameField(const QString& line) {
  const int comma = line.indexOf(QLatin1Char(','));
  return (comma < 0 ? line : line.left(comma)).trimmed();
}

QString StarNomenclatureField(const QString& line) {
  const QStringList f = SplitFields(line);
  return f.size() > 1 ? f[1].trimmed() : QString();
}

std::optional<double> StarMagnitudeField(const QString& line) {
  const QStringList f = SplitFields(line);
  if (f.size() < 4) return std::nullopt;
  bool ok = false;
  const double m = f[f.size() - 3].trimmed().toDouble(&ok);  // always "." as decimal separator
  if (!ok) return std::nullopt;
  return m;
}

QString StarNameInLanguage(const QString& field, int language) {
  const int bar = field.indexOf(QLatin1Char('|'));
  if (bar < 0) return field;
  if (language == LangFrench) return field.left(bar);
  const int second = field.indexOf(QLatin1Char('|'), bar + 1);
  if (second < 0) return QString();
  return field.mid(bar + 1, second - bar - 1);
}

QString FoldStarName(const QString& name) {
  const QString decomposed = name.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (c == QChar(0x0153)) {  // œ
      out += QStringLiteral("oe");
      continue;
    }
    out += c.toLower();
  }
  return out.simplified();
}

void TLoadStars::LoadLines(const QStringList& lines, const std::vector<uint8_t>& starsUsed) {
  TTabStar.clear();
  for (const QString& raw : lines) {
    if (int(TTabStar.size()) >= MaxStars) break;
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    TFixedStars s;
    s.Name = StarNameField(line);
    s.Nomenclature = StarNomenclatureField(line);
    s.Magnitude = StarMagnitudeField(line).value_or(0.0);
    const size_t i = TTabStar.size();
    s.Selected = i < starsUsed.size() ? starsUsed[i] : 0;
    TTabStar.push_back(s);
  }
}

bool TLoadStars::Load(const QString& path, const std::vector<uint8_t>& starsUsed) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    TTabStar.clear();
    return false;
  }
  LoadLines(DecodeText(f.readAll()).split(QLatin1Char('\n')), starsUsed);
  return true;
}

TStarComputation::TStarComputation() = default;

TStarComputation& TStarComputation::Assign(const TStarComputation& source) {
  *this = source;
  return *this;
}

void TStarComputation::Clear() {
  Tstararray.clear();
  names.clear();
  failures.clear();
  visibleCount = 0;
  Invalidate();
}

double TStarComputation::ConjunctionOrbOfMagnitude(double m) { return std::max(1.0, (7.0 - m) / 5.0 - 0.15); }

double TStarComputation::ParallelOrbOfMagnitude(double m) {
  return std::max(0.083333333333, std::abs(7.0 - m) / 20.0);
}

double TStarComputation::ConjunctionOrb(int i) const { return ConjunctionOrbOfMagnitude(GetMagnitude(i)); }
double TStarComputation::ParallelOrb(int i) const { return ParallelOrbOfMagnitude(GetMagnitude(i)); }

void TStarComputation::SortByLongitude(int mode) {
  const int count = StarCount();
  if (mode < 0)
    for (TRecStar& s : Tstararray) {
      s.SavedLongitude = s.Longitude;
      if (!s.Marked) s.Longitude = 361.0;
    }
  int gap = count - 1;
  while (gap > 0) {
    gap /= 2;
    if (gap == 0) break;
    bool swapped;
    do {
      swapped = false;
      for (int i = 0; i + gap < count; ++i)
        if (Tstararray[i].Longitude > Tstararray[i + gap].Longitude) {
          std::swap(Tstararray[i], Tstararray[i + gap]);
          swapped = true;
        }
    } while (swapped);
  }
  // A final pass with gap 1 finishes what the halving leaves (count 2 halves straight to 0).
  bool swapped;
  do {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i)
      if (Tstararray[i].Longitude > Tstararray[i + 1].Longitude) {
        std::swap(Tstararray[i], Tstararray[i + 1]);
        swapped = true;
      }
  } while (swapped);
  if (mode < 0) {
    visibleCount = count;
    for (TRecStar& s : Tstararray) {
      if (s.Longitude > 360.0) --visibleCount;
      s.Longitude = s.SavedLongitude;
    }
  }
}

QString TStarComputation::GetFirstName(int i) const {
  const QString& n = Tstararray[i].Name;
  const int bar = n.indexOf(QLatin1Char('|'));
  return bar < 0 ? n : n.left(bar);
}

QString TStarComputation::GetStarName(int i) const { return StarNameInLanguage(Tstararray[i].Name, Language()); }

QString TStarComputation::PrimaryNameOf(const QString& displayName) const {
  const QString decoded = QUrl::fromPercentEncoding(displayName.toLatin1()).trimmed();
  const QString wanted = FoldStarName(decoded);
  for (int i = 0; i < visibleCount && i < StarCount(); ++i)
    if (FoldStarName(GetStarName(i)) == wanted) return GetFirstName(i);
  return wanted;
}

int TStarComputation::SelectedCount(const TLoadStars& catalogue, const std::vector<uint8_t>& starsUsed) {
  int n = 0;
  for (int i = 0; i < catalogue.Count() && i < int(starsUsed.size()); ++i)
    if (starsUsed[i]) ++n;
  return n;
}

bool TStarComputation::ComputePositions(const TLoadStars& catalogue, double jd, int32_t flags) {
  TStarTableKey wanted{jd, flags, {}};
  for (const TFixedStars& s : catalogue.TTabStar) wanted.selection.push_back(s.Selected);
  if (hasKey && wanted == key) return false;
  Tstararray.clear();
  failures.clear();
  visibleCount = 0;
  char serr[AS_MAXCH];
  const double tjdEt = jd + swe_deltat_ex(jd, flags & (SEFLG_JPLEPH | SEFLG_SWIEPH | SEFLG_MOSEPH), serr);
  // The equatorial place is the ecliptic one turned by the obliquity of the date (a second
  // call would give the same); sidereal and fixed-epoch frames are no such turn and keep it.
  const bool turnBack = !(flags & (SEFLG_SIDEREAL | SEFLG_J2000 | SEFLG_ICRS));
  for (const TFixedStars& s : catalogue.TTabStar) {
    // The library is asked by nomenclature name: it reads its own catalogue,
    // whose line numbers are not those of ours.
    const QByteArray ephemerisName = "," + s.Nomenclature.toLatin1();
    char star[AS_MAXCH];
    double xx[6];
    qstrncpy(star, ephemerisName.constData(), sizeof star);
    if (swe_fixstar2(star, tjdEt, flags, xx, serr) < 0) {
      failures << s.Name + QStringLiteral(": ") + QString::fromLatin1(serr);
      continue;
    }
    TRecStar r;
    r.Longitude = xx[0];
    r.Latitude = xx[1];
    r.Name = s.Name;
    r.SweName = ephemerisName;
    r.Magnitude = s.Magnitude;
    r.Selected = s.Selected;
    if (turnBack) {
      EquatorialOfDate(tjdEt, !(flags & SEFLG_NONUT), xx[0], xx[1], r.RightAscension, r.Declination);
    } else {
      qstrncpy(star, ephemerisName.constData(), sizeof star);
      if (swe_fixstar2(star, tjdEt, flags | SEFLG_EQUATORIAL, xx, serr) >= 0) {
        r.RightAscension = xx[0];
        r.Declination = xx[1];
      }
    }
    Tstararray.push_back(r);
  }
  visibleCount = StarCount();
  SortByLongitude(StarCount());
  key = std::move(wanted);
  hasKey = true;
  return true;
}

std::optional<double> StarEventTime(const QByteArray& ephemerisName, double jd, int32_t kind, const double geopos[3],
                                    int32_t flags) {
  char star[AS_MAXCH];
  char serr[AS_MAXCH];
  double found = 0;
  double pos[3] = {geopos[0], geopos[1], geopos[2]};
  qstrncpy(star, ephemerisName.constData(), sizeof star);
  if (swe_rise_trans(jd, 0, star, flags, kind, pos, 1000.0, 14.0, &found, serr) < 0) return std::nullopt;
  // Circumpolar stars never rise or set: the library answers -2 with no time.
  if (found <= 0) return std::nullopt;
  return found;
}

void TStarComputation::FindRisingStars(double jd, const double geopos[3], int orbMinutes, int32_t flags) {
  names.clear();
  const int32_t events[4] = {SE_CALC_RISE, SE_CALC_ITRANSIT, SE_CALC_SET, SE_CALC_MTRANSIT};
  for (int i = 0; i < StarCount(); ++i) {
    if (!IsSelected(i)) continue;
    for (int32_t kind : events) {
      const std::optional<double> found =
          StarEventTime(Tstararray[i].SweName, jd - orbMinutes / 1440.0, kind, geopos, flags);
      if (!found || std::abs(jd - *found) * 1440.0 >= orbMinutes) continue;
      const QString name = GetStarName(i);
      // Bos and Oculus stand together in Capricorn; only Bos is listed.
      if (name == QLatin1String("Bos")) names.removeAll(QStringLiteral("Oculus"));
      if (name == QLatin1String("Oculus") && names.contains(QStringLiteral("Bos"))) continue;
      names << name;
    }
  }
}

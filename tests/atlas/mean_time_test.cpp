// National mean times in the zone histories: a town takes its country's legal time from the day
// the IANA data names one (Paris mean time 1891-1911, Rome mean time, Dublin mean time ...), and
// its own local mean time before. References: `zdump -v` of the installed zone data, run at test
// time (the atlas is built from the same package's tzdata.zi), within the 4-second unit of the
// atlas's offsets; town longitudes from GeoNames (the atlas's own source).
#include "../shared/test_atlas.h"
#include "atlas/CityNames.h"
#include "../shared/zdump_changes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <swephexp.h>

namespace {

constexpr double kUnit = 4.0 / 3600;     // one unit of decal, in hours
constexpr double kLow = 2378496.5;       // 1800-01-01 0:00 UT, the start of zdump's listing (no zone
                                         // ends its local mean time earlier)
constexpr double kHigh = 2464328.5;      // 2037-01-01 0:00 UT, its end

// One state of a zone as zdump lists it: in force from `ut` (julian day, UT) on.
struct ZoneState {
  double ut;
  int gmtoff;  // seconds east of Greenwich (local minus UT)
  QString abbr;
};

// The states of each zone from 1800 to 2037; the first state of a zone is the one in force at
// the start of the listing. A zone without a change is absent.
QHash<QString, std::vector<ZoneState>> Zdump(const QStringList& zones) {
  QHash<QString, std::vector<ZoneState>> states;
  const auto changes = ZdumpChangesOfZones(zones, 1800, 2037);
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    if (it->empty()) continue;
    auto& list = states[it.key()];
    list.push_back({kLow, it->front().Before, it->front().NameBefore});
    for (const TZdumpChange& c : *it)
      if (list.back().gmtoff != c.After || list.back().abbr != c.NameAfter) list.push_back({c.Ut, c.After, c.NameAfter});
  }
  return states;
}

// The state of a zone at a local clock time.
const ZoneState& StateAtLocal(const std::vector<ZoneState>& states, double localJd) {
  size_t k = 0;
  while (k + 1 < states.size() && states[k + 1].ut + states[k + 1].gmtoff / 86400.0 <= localJd) ++k;
  return states[k];
}

// The place of the atlas of that name in that city table.
tcity Town(const char* name, const char* table) {
  TDataModule2& a = BuildTreeAtlas();
  const QString key = NormalizeCityName(QString::fromUtf8(name));
  for (const TCityHit& hit : a.SearchCitiesByPrefix(key, 100000)) {
    if (hit.tablename != QLatin1String(table) || hit.row.maj.compare(key, Qt::CaseInsensitive) != 0) continue;
    EXPECT_TRUE(a.LocateCityInCountry(hit.row.NumPays, hit.row.NameCity, hit.row.indx)) << name;
    return a.GetCurrentCity();
  }
  ADD_FAILURE() << "no " << name << " in " << table;
  return {};
}

// Local minus UT, in hours, as the atlas gives it (it answers west-positive hours).
double LocalMinusUt(const tcity& town, double localJd) {
  return -BuildTreeAtlas().ZoneOffsetOfCity(town, nullptr, -24.0, localJd);
}

double Hms(const char* text) {
  const QString t = QString::fromLatin1(text);
  const QStringList p = t.mid(1).split(':');
  const double h = p[0].toInt() + p[1].toInt() / 60.0 + p[2].toInt() / 3600.0;
  return t.startsWith('-') ? -h : h;
}

double GregorianJd(int y, int m, int d, double hours) { return swe_julday(y, m, d, hours, SE_GREG_CAL); }

}  // namespace

// Towns away from their zone's reference, in the years of a national mean time, and before it.
// The legal times are zdump's (checked here too); before the mean time a town keeps its own
// local mean time, its longitude / 15.
TEST(AtlasMeanTimes, TownsTakeTheNationalMeanTime) {
  struct Case {
    const char* town;
    const char* table;
    int y, m, d;
    const char* legal;  // local minus UT; nullptr: the town's own local mean time
  };
  const Case cases[] = {
      {"Lyon", "FR", 1900, 6, 1, "+0:09:21"},       {"Brest", "FR", 1900, 6, 1, "+0:09:21"},
      {"Turin", "IT", 1890, 6, 1, "+0:49:56"},      {"Cork", "IE", 1910, 6, 1, "-0:25:21"},
      {"Valparaíso", "CL", 1900, 6, 1, "-4:42:45"}, {"Rotterdam", "NL", 1900, 6, 1, "+0:19:32"},
      {"Antwerpen", "BE", 1890, 6, 1, "+0:17:30"},  {"Paris", "FR", 1900, 6, 1, "+0:09:21"},
      {"Rome", "IT", 1890, 6, 1, "+0:49:56"},       {"Dublin", "IE", 1910, 6, 1, "-0:25:21"},
      {"Lyon", "FR", 1880, 6, 1, nullptr},          {"Brest", "FR", 1890, 6, 1, nullptr},
      {"Turin", "IT", 1860, 6, 1, nullptr},         {"Cork", "IE", 1870, 6, 1, nullptr},
      {"Valparaíso", "CL", 1880, 6, 1, nullptr},    {"Rotterdam", "NL", 1830, 6, 1, nullptr},
      {"Antwerpen", "BE", 1870, 6, 1, nullptr},
  };
  std::vector<tcity> towns;
  QStringList zones;
  for (const Case& c : cases) {
    towns.push_back(Town(c.town, c.table));
    zones << towns.back().TimeZone;
  }
  const auto states = Zdump(zones);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const tcity& town = towns[k];
    const double jd = GregorianJd(c.y, c.m, c.d, 12);
    ASSERT_TRUE(states.contains(town.TimeZone)) << town.TimeZone.toStdString();
    const std::vector<ZoneState> list = states.value(town.TimeZone);
    const ZoneState& zone = StateAtLocal(list, jd);
    const std::string what = std::string(c.town) + " " + std::to_string(c.y);
    if (c.legal) {
      EXPECT_EQ(zone.gmtoff, std::lround(Hms(c.legal) * 3600)) << what << " (zdump " << zone.abbr.toStdString() << ")";
      EXPECT_NEAR(LocalMinusUt(town, jd), Hms(c.legal), kUnit) << what;
    } else {
      EXPECT_EQ(zone.abbr.toStdString(), "LMT") << what;
      EXPECT_NEAR(LocalMinusUt(town, jd), town.Longitude / 15.0, 1.0 / 3600) << what;
    }
  }
  // Lyon in 1880: 4.84671° east, 0:19:23 ahead of Greenwich.
  EXPECT_NEAR(LocalMinusUt(towns[0], GregorianJd(1880, 6, 1, 12)), Hms("+0:19:23"), 1.0 / 3600);
}

// Northern Ireland kept Belfast's mean time, 0:23:40 west of Greenwich, from Great Britain's
// change to Greenwich time (1 December 1847) until Ireland's (21 May 1916, 2:00); its own local
// mean time before; Europe/London after (zdump). The rest of the country follows Europe/London.
TEST(AtlasMeanTimes, NorthernIrelandKeepsBelfastMeanTimeUntil1916) {
  TDataModule2& a = BuildTreeAtlas();
  const tcity belfast = Town("Belfast", "GB");
  const tcity london = Town("London", "GB");
  ASSERT_EQ(belfast.Region.toStdString(), "NIR");
  ASSERT_EQ(london.Region.toStdString(), "ENG");
  ASSERT_EQ(belfast.TimeZone.toStdString(), "Europe/London");
  const auto states = Zdump({"Europe/London"})["Europe/London"];
  ASSERT_FALSE(states.empty());
  const double belfastMean = Hms("-0:23:40");
  struct Case {
    const tcity* town;
    double jd;
    double localMinusUt;  // NAN: Europe/London by zdump
  };
  const Case cases[] = {
      {&belfast, GregorianJd(1840, 6, 1, 12), belfast.Longitude / 15.0},
      {&belfast, GregorianJd(1847, 11, 30, 12), belfast.Longitude / 15.0},
      {&belfast, GregorianJd(1847, 12, 2, 12), belfastMean},
      {&belfast, GregorianJd(1900, 6, 1, 12), belfastMean},
      {&belfast, GregorianJd(1916, 5, 21, 1), belfastMean},
      {&belfast, GregorianJd(1916, 6, 1, 12), NAN},
      {&belfast, GregorianJd(1920, 6, 1, 12), NAN},
      {&london, GregorianJd(1840, 6, 1, 12), london.Longitude / 15.0},
      {&london, GregorianJd(1900, 6, 1, 12), NAN},
      {&london, GregorianJd(1920, 6, 1, 12), NAN},
  };
  for (const Case& c : cases) {
    const double expected = std::isnan(c.localMinusUt) ? StateAtLocal(states, c.jd).gmtoff / 3600.0 : c.localMinusUt;
    EXPECT_NEAR(LocalMinusUt(*c.town, c.jd), expected, 1e-9) << c.town->CityName.toStdString() << " " << c.jd;
  }
  EXPECT_NEAR(LocalMinusUt(belfast, GregorianJd(1920, 6, 1, 12)), 1.0, 1e-9);  // British summer time
  EXPECT_NEAR(LocalMinusUt(london, GregorianJd(1900, 6, 1, 12)), 0.0, 1e-9);
  EXPECT_TRUE(a.ZoneFromRules(belfast, GregorianJd(1900, 6, 1, 12)));
  EXPECT_FALSE(a.ZoneFromRules(belfast, GregorianJd(1840, 6, 1, 12)));
}

// Over the whole generated atlas: for every zone it uses, a town of that zone at least 50 km
// from the zone's reference point (zone.tab) and 0.05° of longitude away from the meridian of
// the zone's local mean time (so that its own mean time differs by 12 s, three units of the
// atlas, or more: the most populous such town) takes, at the middle of every
// state zdump lists from 1800 to 2037, zdump's offset; in the first state, when zdump calls it
// LMT (or "-00", no time yet), its own local mean time. Zones left out are listed with the reason.
TEST(AtlasMeanTimes, EveryZoneOfTheAtlasAgreesWithZdump) {
  BuildTreeAtlas();
  // The reference points of the zones.
  struct Point {
    double lat, lon;
  };
  QHash<QString, Point> reference;
  for (const char* tab : {"/usr/share/zoneinfo/zone1970.tab", "/usr/share/zoneinfo/zone.tab"}) {
    QFile f(QString::fromLatin1(tab));
    if (!f.open(QIODevice::ReadOnly)) continue;
    static const QRegularExpression re("^([+-])(\\d\\d)(\\d\\d)(\\d\\d)?([+-])(\\d\\d\\d)(\\d\\d)(\\d\\d)?$");
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QList<QByteArray> cols = line.split('\t');
      if (line.startsWith('#') || cols.size() < 3) continue;
      const auto m = re.match(QString::fromLatin1(cols[1]));
      if (!m.hasMatch()) continue;
      const double lat = m.captured(2).toInt() + m.captured(3).toInt() / 60.0 + m.captured(4).toInt() / 3600.0;
      const double lon = m.captured(6).toInt() + m.captured(7).toInt() / 60.0 + m.captured(8).toInt() / 3600.0;
      reference.insert(QString::fromLatin1(cols[2]),
                       {m.captured(1) == "-" ? -lat : lat, m.captured(5) == "-" ? -lon : lon});
    }
  }
  ASSERT_GT(reference.size(), 300);

  // Every town of the atlas with its population, by zone.
  struct Candidate {
    tcity town;  // as the atlas reads a place (GetCurrentCity)
    qint64 population;
  };
  std::map<QString, std::vector<Candidate>> byZone;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/atlas.db").toUtf8().constData(),
                            &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  auto text = [](sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  };
  QHash<QString, qint64> population;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT tablename, indx, Population FROM CityIndex", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    population.insert(text(st, 0) + '|' + QString::number(sqlite3_column_int(st, 1)), sqlite3_column_int64(st, 2));
  sqlite3_finalize(st);
  QStringList tables;
  sqlite3_prepare_v2(db, "SELECT tablename FROM countries", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) tables << text(st, 0);
  sqlite3_finalize(st);
  for (const QString& t : tables) {
    const QString sql = QString("SELECT NumPays, indx, NameCity, Region, Lat, Lon, TimeZone, IndexCity FROM %1").arg(t);
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      tcity c;
      c.CountryNumber = int16_t(sqlite3_column_int(st, 0));
      c.Indx = sqlite3_column_int(st, 1);
      c.CityName = text(st, 2).trimmed();
      c.Region = text(st, 3);
      c.Latitude = sqlite3_column_double(st, 4);
      c.Longitude = sqlite3_column_double(st, 5);
      c.TimeZone = text(st, 6);
      c.IndexCity = sqlite3_column_int(st, 7);
      byZone[c.TimeZone].push_back({c, population.value(t + '|' + QString::number(c.Indx))});
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  ASSERT_GT(byZone.size(), 300u);

  QStringList zones;
  for (const auto& [zone, towns] : byZone) zones << zone;
  const auto states = Zdump(zones);

  QStringList leftOut, faults;
  int zonesChecked = 0, moments = 0;
  for (const auto& [zone, towns] : byZone) {
    const auto s = states.find(zone);
    if (s == states.end() || s->empty()) {
      leftOut << zone + ": zdump lists no change from 1800 to 2037";
      continue;
    }
    const std::vector<ZoneState>& list = *s;
    // The reference: the zone.tab point, else the longitude of the zone's local mean time.
    const auto ref = reference.constFind(zone);
    if (ref == reference.constEnd() && list.front().abbr != "LMT") {
      leftOut << zone + ": neither a point in zone.tab nor a local mean time";
      continue;
    }
    const double meridian = list.front().abbr == "LMT" ? list.front().gmtoff / 240.0 : ref->lon;
    const Candidate* best = nullptr;
    for (const Candidate& c : towns) {
      const tcity& t = c.town;
      // Northern Ireland keeps a time of its own until 1916 (tested above).
      if (t.CountryNumber == 44 && t.Region == "NIR") continue;
      if (std::fabs(t.Longitude - meridian) < 0.05) continue;
      if (ref != reference.constEnd()) {
        const double dx = (t.Longitude - ref->lon) * std::cos((t.Latitude + ref->lat) * M_PI / 360.0);
        if (std::hypot(t.Latitude - ref->lat, dx) * 111.2 < 50) continue;
      }
      if (!best || c.population > best->population || (c.population == best->population && t.Indx < best->town.Indx))
        best = &c;
    }
    if (!best) {
      leftOut << zone + QString(": no town 50 km or more from the reference point and 0.05° of longitude away "
                                "from its meridian (%1 towns)").arg(towns.size());
      continue;
    }
    const tcity& town = best->town;
    ++zonesChecked;
    int wrong = 0;
    for (size_t k = 0; k < list.size(); ++k) {
      const double end = k + 1 < list.size() ? list[k + 1].ut : kHigh;
      const double middle = (list[k].ut + end) / 2;
      const double local = middle + list[k].gmtoff / 86400.0;
      // Before any legal time ("-00": uninhabited) a town keeps its local mean time too.
      const bool lmt = k == 0 && (list[k].abbr == "LMT" || list[k].abbr == "-00");
      const double expected = lmt ? town.Longitude / 15.0 : list[k].gmtoff / 3600.0;
      const double got = LocalMinusUt(town, local);
      ++moments;
      if (std::fabs(got - expected) <= kUnit + 1e-9) continue;
      if (++wrong <= 3) {
        int y = 0, m = 0, d = 0;
        double h = 0;
        swe_revjul(local, SE_GREG_CAL, &y, &m, &d, &h);
        faults << QString("%1 (%2, %3): %4-%5-%6 %7 expected %8 h, atlas %9 h")
                      .arg(zone, town.CityName, QString::number(town.CountryNumber))
                      .arg(y)
                      .arg(m, 2, 10, QChar('0'))
                      .arg(d, 2, 10, QChar('0'))
                      .arg(lmt ? QStringLiteral("LMT") : list[k].abbr)
                      .arg(expected, 0, 'f', 5)
                      .arg(got, 0, 'f', 5);
      }
    }
    if (wrong > 3) faults << QString("%1: %2 moments wrong in all").arg(zone).arg(wrong);
  }
  std::printf("%d zones checked at %d moments; %lld left out:\n", zonesChecked, moments, qlonglong(leftOut.size()));
  for (const QString& l : leftOut) std::printf("  %s\n", qPrintable(l));
  EXPECT_GT(zonesChecked, 300);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

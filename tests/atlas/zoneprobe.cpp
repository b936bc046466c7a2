// zoneprobe ZONE YYYY-MM-DDTHH:MM:SS
//   prints the offset in hours (local time minus UT) of that local time in that IANA zone.
// zoneprobe --city NAME [--country CODE] [--at YYYY-MM-DDTHH:MM:SS]
//   prints the place found: name, country code, country number, latitude, longitude, zone,
//   and with --at the offset (local time minus UT) the atlas takes for it at that local time.
// CODE is an ISO country code, a city-table name (USNJ) or a country number.
#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "atlas/SystemCheck.h"
#include "foundation/Language.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <swephexp.h>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zoneprobe ZONE YYYY-MM-DDTHH:MM:SS\n"
                       "       zoneprobe --city NAME [--country CODE] [--at YYYY-MM-DDTHH:MM:SS]\n");
  return 2;
}

bool ParseDateTime(const QString& text, int& y, int& mo, int& d, int& h, int& mi, int& s) {
  static const QRegularExpression re(QStringLiteral("^(-?\\d{1,4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  y = m.captured(1).toInt();
  mo = m.captured(2).toInt();
  d = m.captured(3).toInt();
  h = m.captured(4).toInt();
  mi = m.captured(5).toInt();
  s = m.captured(6).toInt();
  return mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 24 && mi < 60 && s < 60;
}

QString Number(double v) {
  QString t = QString::asprintf("%.10f", v);
  while (t.endsWith('0')) t.chop(1);
  if (t.endsWith('.')) t.chop(1);
  return t == "-0" ? QStringLiteral("0") : t;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Run by hand from the build tree, the probe reads the build's data folder.
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  int y, mo, d, h, mi, s;

  if (!args[0].startsWith(QLatin1String("--"))) {
    if (args.size() != 2 || !ParseDateTime(args[1], y, mo, d, h, mi, s)) return Usage();
    TTZ tz;
    tz.DataFolder = AtlasDataFolder();
    QString error;
    if (!tz.LoadTzSources(&error)) {
      std::fprintf(stderr, "zoneprobe: %s\n", qPrintable(error));
      return 1;
    }
    const double jd = TTZ::JdFromUnixSeconds(TTZ::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s);
    const auto off = tz.ZoneOffsetAtLocal(args[0], jd);
    if (!off) {
      std::fprintf(stderr, "zoneprobe: unknown zone \"%s\"\n", qPrintable(args[0]));
      return 1;
    }
    std::printf("%s\n", qPrintable(Number(*off)));
    return 0;
  }

  QString city, country, at;
  for (int i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--city") city = args[i + 1];
    else if (args[i] == "--country") country = args[i + 1];
    else if (args[i] == "--at") at = args[i + 1];
    else return Usage();
  }
  if (city.isEmpty() || args.size() % 2 != 0) return Usage();
  if (!at.isEmpty() && !ParseDateTime(at, y, mo, d, h, mi, s)) return Usage();

  TDataModule2& atlas = DataModule2();
  QString error;
  if (!atlas.Open(AtlasDataFolder(), &error)) {
    std::fprintf(stderr, "zoneprobe: %s\n", qPrintable(error));
    return 1;
  }
  const QString key = NormalizeCityName(city);
  std::optional<TCityHit> chosen;
  for (const TCityHit& hit : atlas.SearchCitiesByPrefix(city, 100000)) {
    if (hit.row.maj.compare(key, Qt::CaseInsensitive) != 0) continue;
    if (!country.isEmpty()) {
      bool isNumber = false;
      const int n = country.toInt(&isNumber);
      const bool match = isNumber ? hit.row.NumPays == n
                                  : (hit.row.ISO.compare(country, Qt::CaseInsensitive) == 0 ||
                                     hit.tablename.compare(country, Qt::CaseInsensitive) == 0);
      if (!match) continue;
    }
    chosen = hit;  // homonyms come most populous first
    break;
  }
  if (!chosen) {
    std::fprintf(stderr, "zoneprobe: no place \"%s\"%s\n", qPrintable(city),
                 country.isEmpty() ? "" : qPrintable(" in " + country));
    return 1;
  }
  const TCityRow& r = chosen->row;
  atlas.LocateCityInCountry(r.NumPays, r.NameCity, r.indx);
  const tcity place = atlas.GetCurrentCity();
  QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(place.CityName, chosen->tablename, QString::number(place.CountryNumber),
                          Number(place.Latitude), Number(place.Longitude), place.TimeZone);
  if (!at.isEmpty()) {
    const bool gregorian = y > 1582 || (y == 1582 && (mo > 10 || (mo == 10 && d >= 15)));
    const double jd = swe_julday(y, mo, d, h + mi / 60.0 + s / 3600.0, gregorian ? SE_GREG_CAL : SE_JUL_CAL);
    // The atlas answers west-positive hours (added to the clock to get UT); printed as local minus UT.
    line += "\t" + Number(-atlas.ZoneOffsetOfCity(place, nullptr, -24.0, jd));
  }
  std::printf("%s\n", line.toUtf8().constData());
  return 0;
}

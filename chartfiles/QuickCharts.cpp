#include "chartfiles/QuickCharts.h"

#include "atlas/DataModule.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/ForeignChartFiles.h"
#include "chartfiles/TextImport.h"
#include "foundation/DatedPlace.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

struct TQuickZone {
  const char* abbreviation;
  double hours;
};
// Hours west of Greenwich; the first equal row is written, GDT and CED are only read.
constexpr TQuickZone kQuickZones[] = {
    {"WAT", 1},     {"GMT", 0},   {"AZT", 2},   {"BZT", 3},   {"NFT", 3.5},  {"AST", 4},  {"EST", 5},    {"CST", 6},
    {"MST", 7},     {"PST", 8},   {"YST", 9},   {"AHT", 10},  {"HST", 10.5}, {"NAT", 11}, {"IDL", 12},   {"CET", -1},
    {"EET", -2},    {"KET", -2.5}, {"BGT", -3}, {"IRT", -3.5}, {"R3T", -4},  {"R4T", -5}, {"INT", -5.5}, {"R5T", -6},
    {"NST", -6.5},  {"SST", -7},  {"JVT", -7.5}, {"CCT", -8}, {"JST", -9},   {"SAT", -9.5}, {"GST", -10}, {"Z11", -11},
    {"OZT", -11.5}, {"NZT", -12}, {"GDT", -1},  {"CED", -2}};
static_assert(std::size(kQuickZones) == 36);

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

long Hundredths(double x) { return std::lround(x * 100.0); }

// Degrees, minutes and seconds of |value| + 1e-7, each whole.
void Dms(double value, int& d, int& m, int& s) {
  const double v = std::fabs(value) + 1e-7;
  d = int(v);
  const double minutes = (v - d) * 60.0;
  m = int(minutes);
  s = int((minutes - m) * 60.0);
}

QString CountryAbbreviation(int number) {
  TDataModule2& atlas = DataModule2();
  if (!atlas.IsOpen()) return QString();
  for (const TCountryRow& c : atlas.Countries())
    if (c.IndexCountry == number) return c.ABREV.trimmed();
  return QString();
}

int CountryOfAbbreviation(const QString& abbreviation) {
  TDataModule2& atlas = DataModule2();
  if (!atlas.IsOpen() || abbreviation.isEmpty()) return 0;
  for (const TCountryRow& c : atlas.Countries())
    if (c.ABREV.trimmed().compare(abbreviation, Qt::CaseInsensitive) == 0) return c.IndexCountry;
  return 0;
}

}  // namespace

std::optional<QString> QuickZoneAbbreviation(double hours) {
  for (const TQuickZone& z : kQuickZones)
    if (Hundredths(z.hours) == Hundredths(hours)) return QString::fromLatin1(z.abbreviation);
  return std::nullopt;
}

std::optional<double> QuickZoneHours(const QString& abbreviation) {
  for (const TQuickZone& z : kQuickZones)
    if (abbreviation.trimmed().compare(QLatin1String(z.abbreviation), Qt::CaseInsensitive) == 0) return z.hours;
  return std::nullopt;
}

QString QuickChartLine(TEphem& chart) {
  const TSplitJulDay t = SplitJulDay(chart.Date.TrueJulDay);
  QString line = chart.Names[D_nom].leftJustified(23, QLatin1Char(' '), true);
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  line += QString::asprintf("%s %.2d,%s%.4d%.2d:%.2d:%.2d %s", kMonths[std::clamp(t.month, 1, 12) - 1], t.day,
                            t.year < 1 ? "-" : " ", std::abs(t.year), hour12, t.minutes, t.seconds,
                            t.hour < 12 ? "AM " : "PM ")
;
  const double h = ZoneOffsetAt(chart.Date, chart.Date.TrueJulDay) * 24.0;
  const auto row = QuickZoneAbbreviation(h);
  const double written = row ? *QuickZoneHours(*row) : h;
  const TAngleParts a = SplitAngle(written, TShownTo::Minute);
  const int zh = a.Degrees, zm = a.Minutes;
  line += QString::asprintf("%s%s%.2d:%.2d", row ? qPrintable(*row) : "LMT", written >= 0 ? "+" : "-", zh, zm);
  const tcity& p = chart.Date.Place;
  int d, m, s;
  Dms(p.Longitude, d, m, s);
  line += QString::asprintf("%.3d%c%.2d'%.2d\"", d, p.Longitude >= 0 ? 'E' : 'W', m, s);
  Dms(p.Latitude, d, m, s);
  line += QString::asprintf("%.2d%c%.2d'%.2d\"", d, p.Latitude >= 0 ? 'N' : 'S', m, s);
  const QString tail = QLatin1Char(',') + CountryAbbreviation(p.CountryNumber);
  const QString city = p.CityName.left(std::max<qsizetype>(0, 25 - tail.size()));
  line += (city + tail).leftJustified(25, QLatin1Char(' '), true);
  return line;
}

bool AppendQuickChart(TEphem& chart, const QString& fileName) {
  QString text;
  if (QFileInfo::exists(fileName)) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    text = DecodeTextBytes(f.readAll());
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QStringLiteral("\r\n");
  }
  text += QuickChartLine(chart) + QStringLiteral("\r\n");
  return WriteTextFile(fileName, text);
}

bool ParseQuickChartLine(const QString& rawLine, TQuickChartLine& out, int& badColumn) {
  const QString line = rawLine.leftJustified(100, QLatin1Char(' '));
  auto number = [&](int column, int width, int low, int high, int& value) {
    bool ok = false;
    value = line.mid(column - 1, width).trimmed().toInt(&ok);
    if (!ok || value < low || value > high) {
      badColumn = column;
      return false;
    }
    return true;
  };
  out.name = line.left(23).trimmed();
  out.name.replace(QLatin1Char(','), QLatin1Char(' '));
  const QString month = line.mid(23, 3).toUpper();
  out.month = 1;
  for (int i = 0; i < 12; ++i)
    if (month == QString::fromLatin1(kMonths[i]).toUpper()) out.month = i + 1;
  int hour = 0, zoneHours = 0, zoneMinutes = 0, lonD, lonM, lonS, latD, latM, latS;
  if (!number(28, 2, 1, 31, out.day) || !number(31, 5, -5400, 5400, out.year) || !number(36, 2, 0, 12, hour) ||
      !number(39, 2, 0, 59, out.minutes) || !number(42, 2, 0, 59, out.seconds) ||
      !number(51, 3, -24, 24, zoneHours) || !number(55, 2, 0, 59, zoneMinutes) || !number(57, 3, 0, 180, lonD) ||
      !number(61, 2, 0, 59, lonM) || !number(64, 2, 0, 59, lonS) || !number(67, 2, 0, 90, latD) ||
      !number(70, 2, 0, 59, latM) || !number(73, 2, 0, 59, latS))
    return false;
  if (hour == 12) hour = 0;
  if (line.mid(44, 2).toUpper() == QLatin1String("PM")) hour += 12;
  out.hour = hour;
  out.zoneAbbreviation = line.mid(47, 3).trimmed().toUpper();
  const bool zoneEast = line.mid(50, 3).trimmed().startsWith(QLatin1Char('-'));
  out.zoneHours = std::abs(zoneHours) + zoneMinutes / 60.0;
  if (zoneEast) out.zoneHours = -out.zoneHours;
  out.longitude = lonD + lonM / 60.0 + lonS / 3600.0;
  if (line[59].toUpper() == QLatin1Char('W')) out.longitude = -out.longitude;
  out.latitude = latD + latM / 60.0 + latS / 3600.0;
  if (line[68].toUpper() == QLatin1Char('S')) out.latitude = -out.latitude;
  if (std::fabs(out.longitude) > 180 || std::fabs(out.latitude) > 90) {
    badColumn = std::fabs(out.longitude) > 180 ? 57 : 67;
    return false;
  }
  const QString place = rawLine.mid(75, 100).trimmed();
  const qsizetype comma = place.lastIndexOf(QLatin1Char(','));
  out.hasPlace = true;
  out.city = comma < 0 ? place : place.left(comma).trimmed();
  out.countryAbbreviation = comma < 0 ? QString() : place.mid(comma + 1).trimmed();
  return true;
}

bool TChartImport::ImportQuickChartFile(const QString& fileName) {
  Written.clear();
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw TImportError{QString()};
  QString text = DecodeTextBytes(f.readAll());
  // A file without a line says so before anything is asked.
  if (text.trimmed().isEmpty()) throw TImportError{GetResText(QStringLiteral("impo_empty"))};
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  host_.SetProgress(0, int(lines.size()));
  // The program's name changes in the question, never in the file's.
  QString question = GetResText(QStringLiteral("it1"));
  question.replace(QLatin1String("Solar Fire"), QLatin1String("Win*Star"), Qt::CaseInsensitive);
  if (!host_.AskYes(FormatText(question, {QDir::toNativeSeparators(fileName)}))) return true;
  const QString folder = AskFolder();
  if (folder.isEmpty()) return true;
  int lineNumber = 0;
  for (const QString& raw : lines) {
    ++lineNumber;
    if (raw.trimmed().isEmpty()) continue;
    TQuickChartLine q;
    int column = 0;
    if (!ParseQuickChartLine(raw, q, column))
      throw TImportError{FormatResText(QStringLiteral("impo_qckline"), lineNumber, column)};
    // Nothing of the previous line stays: comment, sex and zone are the line's own.
    ResetRecord();
    Chart.Names[D_nom] = q.name.isEmpty() ? QStringLiteral("Pas de nom - No name") : q.name;
    tcity place;
    place.CityName = q.city;
    place.CountryNumber = int16_t(CountryOfAbbreviation(q.countryAbbreviation));
    place.Latitude = q.latitude;
    place.Longitude = q.longitude;
    place.Indx = -1;
    place.Elevation = -9999;
    SettleImportedPlace(place);
    Chart.Date.SetCity(place);
    Chart.Date.TrueJulDay = JulDayOfDateTime(q.day, q.month, q.year, q.hour, q.minutes, q.seconds);
    TTrueDate atlasDate = Chart.Date;
    atlasDate.SpecialZone = -24.0;
    const double atlasHours = ZoneOffsetAt(atlasDate, Chart.Date.TrueJulDay) * 24.0;
    // The line's zone is kept where it is not the atlas's at that moment; local mean time
    // leaves the zone to the atlas.
    Chart.Date.SpecialZone = -24.0;
    if (q.zoneAbbreviation != QLatin1String("LMT") && std::fabs(q.zoneHours) <= 12 &&
        (place.CityName.isEmpty() || std::fabs(atlasHours - q.zoneHours) > 1.0 / 60.0 + 1e-9))
      Chart.Date.SpecialZone = q.zoneHours;
    Chart.Date.SetJjulien(GetLocalJulDay(Chart.Date));
    if (!WriteChart(ImportedChartFileName(folder, Chart))) return false;
    host_.SetProgress(lineNumber, int(lines.size()));
  }
  return true;
}

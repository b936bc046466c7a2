#include "atlas/WebPlaces.h"

#include "atlas/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace {

TConfirmNewCity g_confirm;

QString SettingsFile() { return LangResPath2(QStringLiteral("global.ini")); }

const QList<QPair<QString, QString>>& WebCodes() {
  // web code, city-table name
  static const QList<QPair<QString, QString>> codes = {{"BY", "BYR"}, {"IN", "IND"}, {"IS", "ISL"}, {"NO", "NOR"},
                                                      {"AS", "ASO"},  {"TO", "TON"}, {"XK", "RS"},  {"DO", "DOM"}};
  return codes;
}

QString Dotted(double v) { return QString::number(v, 'f', 6); }

}  // namespace

TGeoNamesSettings GeoNamesSettings() {
  const TIniFile ini(SettingsFile());
  return {ini.ReadString(QStringLiteral("GeoNames"), QStringLiteral("ServiceUrl"), QString()).trimmed(),
          ini.ReadString(QStringLiteral("GeoNames"), QStringLiteral("UserName"), QString()).trimmed()};
}

bool SaveGeoNamesSettings(const TGeoNamesSettings& s) {
  TIniFile ini(SettingsFile());
  ini.WriteString(QStringLiteral("GeoNames"), QStringLiteral("ServiceUrl"), s.ServiceUrl);
  ini.WriteString(QStringLiteral("GeoNames"), QStringLiteral("UserName"), s.UserName);
  return ini.UpdateFile();
}

QString UsStateCode(int number) {
  static const char* const states[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
                                       "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
                                       "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
                                       "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
  if (number < 2001 || number > 2052) return {};
  return QString::fromLatin1(states[number - 2001]);
}

QString CityTableOfWebCode(const QString& code) {
  for (const auto& [web, table] : WebCodes())
    if (web == code) return table;
  return code;
}

QString WebCodeOfCityTable(const QString& table) {
  for (const auto& [web, t] : WebCodes())
    if (t == table) return web;
  return table;
}

QString CountryCodeForWeb(int number) {
  TDataModule2& atlas = DataModule2();
  atlas.SelectCountry(number);
  const QString table = atlas.CurrentCountryTableName();
  if (table.startsWith(QLatin1String("US"))) return QStringLiteral("USA, ") + UsStateCode(number);
  return WebCodeOfCityTable(table);
}

QString JsonFieldText(const QString& reply, const QString& key) {
  const QString quoted = QLatin1Char('"') + key + QLatin1Char('"');
  qsizetype at = reply.indexOf(quoted);
  if (at < 0) return {};
  // The first "name" that opens an object belongs to its list of alternate names.
  if (key == QLatin1String("name") && at > 0 && reply.mid(at - 1, 1) == QLatin1String("{")) {
    const qsizetype close = reply.indexOf(QLatin1Char(']'), at);
    if (close < 0) return {};
    at = reply.indexOf(quoted, close);
    if (at < 0) return {};
  }
  const QString after = reply.mid(at + quoted.size(), 100);
  const qsizetype quote = after.indexOf(QLatin1Char('"'));
  const qsizetype comma = after.indexOf(QLatin1Char(','));
  if (quote >= 0 && (comma < 0 || quote < comma)) {
    const qsizetype end = after.indexOf(QLatin1Char('"'), quote + 1);
    return end < 0 ? QString() : after.mid(quote + 1, end - quote - 1);
  }
  const qsizetype colon = after.indexOf(QLatin1Char(':'));
  if (colon < 0) return {};
  qsizetype end = comma < 0 ? after.size() : comma;
  for (const QChar stop : {QChar(u'}'), QChar(u'\n')}) {
    const qsizetype s = after.indexOf(stop, colon);
    if (s >= 0 && s < end) end = s;
  }
  return after.mid(colon + 1, end - colon - 1).trimmed();
}

std::optional<QByteArray> HttpGet(const QUrl& url, int timeoutMs) {
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return std::nullopt;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeoutMs + 1000, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  std::optional<QByteArray> body;
  if (reply->isFinished() && reply->error() == QNetworkReply::NoError) body = reply->readAll();
  reply->abort();
  reply->deleteLater();
  return body;
}

void InstallNewCityConfirmation(TConfirmNewCity confirm) { g_confirm = std::move(confirm); }

namespace {

QUrl ServiceUrl(const TGeoNamesSettings& s, const QString& path, const QList<QPair<QString, QString>>& items) {
  QString base = s.ServiceUrl;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  QUrl url(base + path);
  QUrlQuery query;
  for (const auto& [k, v] : items) query.addQueryItem(k, v);
  query.addQueryItem(QStringLiteral("username"), s.UserName);
  url.setQuery(query);
  return url;
}

// The record filled from the joined replies; nothing when a value it needs is missing.
std::optional<tcity> PlaceOfReply(const QString& joined, const tcity& given) {
  tcity r = given;
  r.CityName = JsonFieldText(joined, QStringLiteral("name"));
  r.Indx = -1;
  r.Latitude = StrToFloatOrZero(JsonFieldText(joined, QStringLiteral("lat")));
  r.Longitude = StrToFloatOrZero(JsonFieldText(joined, QStringLiteral("lng")));
  r.Region = JsonFieldText(joined, QStringLiteral("adminCode2"));
  r.IndexCity = -1;
  bool ok = false;
  r.Elevation = JsonFieldText(joined, QStringLiteral("gtopo30")).toInt(&ok);
  if (!ok) return std::nullopt;
  QString table = CityTableOfWebCode(JsonFieldText(joined, QStringLiteral("countryCode")));
  if (given.CountryNumber >= 2001 && given.CountryNumber <= 2053) table = QStringLiteral("US") + UsStateCode(given.CountryNumber);
  for (const TCountryRow& c : DataModule2().Countries())
    if (c.tablename == table) r.CountryNumber = int16_t(c.IndexCountry);
  r.TimeZone = JsonFieldText(joined, QStringLiteral("timeZoneId"));
  return r;
}

}  // namespace

bool FindNearestCityOnline(tcity& record, const TEphem& chart) {
  TDataModule2& atlas = DataModule2();
  const TGeoNamesSettings settings = GeoNamesSettings();
  if (!settings.Configured()) {
    // Offline: the nearest place of the whole atlas, with its elevation, stands in.
    const std::optional<tcity> nearest = atlas.NearestCityOfAtlas(record.Longitude, record.Latitude);
    if (!nearest) return false;
    record = *nearest;
    atlas.LocateTCity(record);
    return true;
  }
  const QString lat = Dotted(record.Latitude), lng = Dotted(record.Longitude);
  const QUrl nearby = ServiceUrl(settings, QStringLiteral("findNearbyJSON"),
                                 {{"lat", lat}, {"lng", lng}, {"style", "full"}, {"featureClass", "P"}});
  std::optional<QByteArray> first = HttpGet(nearby);
  if (!first) return false;
  if (first->contains("ERROR")) {
    first = HttpGet(nearby);
    if (!first) return false;
    if (first->contains("ERROR")) {
      ShowAttentionBox(FormatResText(QStringLiteral("impo13"), record.CityName));
      return false;
    }
  }
  const std::optional<QByteArray> second = HttpGet(ServiceUrl(settings, QStringLiteral("gtopo30JSON"), {{"lat", lat}, {"lng", lng}}));
  if (!second) return false;
  const QString joined = QString::fromUtf8(*first) + QLatin1Char('\n') + QString::fromUtf8(*second);
  if (JsonFieldText(joined, QStringLiteral("name")).isEmpty()) {
    TTrueDate date = chart.Date;
    ShowAttentionBox(FormatResText(QStringLiteral("import17"), chart.Names[D_nom], FormatJulDay(true, date.GetTrueJulDay()),
                                   LatitudeText(record.Latitude), LongitudeText(record.Longitude)));
    return false;
  }
  // The place changes only when the answer is complete.
  std::optional<tcity> found = PlaceOfReply(joined, record);
  if (!found) return false;
  if (!atlas.CityRecordExists(*found)) {
    if (!g_confirm || !g_confirm(*found)) return false;
    if (found->CountryNumber < 1) found->CountryNumber = int16_t(atlas.CurrentCountryIndex());
  }
  record = *found;
  atlas.LocateCityOfRecord(record);
  return true;
}

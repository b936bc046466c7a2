#pragma once
// Places looked up on the GeoNames web service (its JSON interface): the nearest populated
// place and the terrain elevation of a point, turned into a place of the atlas. The service's
// address and account name are settings (global.ini, section "GeoNames", keys "ServiceUrl" and
// "UserName"), empty by default: the atlas alone then answers, offline.
#include "foundation/ChartRecords.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct TGeoNamesSettings {
  QString ServiceUrl;  // e.g. the service's base address, ending in "/"
  QString UserName;
  bool Configured() const { return !ServiceUrl.trimmed().isEmpty() && !UserName.trimmed().isEmpty(); }
};
TGeoNamesSettings GeoNamesSettings();
bool SaveGeoNamesSettings(const TGeoNamesSettings& settings);

// The two-letter code of a US state by its country number (2001 AL … 2052 WY); empty otherwise.
QString UsStateCode(int number);
// The city-table name of a web country code (BY → BYR, XK → RS …) and back.
QString CityTableOfWebCode(const QString& code);
QString WebCodeOfCityTable(const QString& table);
// Selects the country and answers its web code; a US state gives "USA, " and its state code.
QString CountryCodeForWeb(int number);
// One value of a reply of the service, looked up by its quoted key (the first "name" of an
// object being that of its alternate names, the next one is taken).
QString JsonFieldText(const QString& reply, const QString& key);

// A GET of the web protocol, waited for (events run meanwhile); nothing on any failure.
std::optional<QByteArray> HttpGet(const QUrl& url, int timeoutMs = 15000);

// What the dialogs above install: the add-or-modify-city dialog on a new place, true when the
// user confirmed it (the place then holds the city as saved).
using TConfirmNewCity = std::function<bool(tcity& city)>;
void InstallNewCityConfirmation(TConfirmNewCity confirm);

// Fills and confirms `record` (coordinates given) from the service, or, without one, from the
// nearest place of the whole atlas; positions the atlas on it. The record changes only when a
// complete answer came; false when nothing changed.
bool FindNearestCityOnline(tcity& record, const TEphem& chart);

#pragma once
// The pages of the best-place window that are plain text: the rows of its results table,
// the results page made from its template, and the ".locate" files that keep a list.
//
// A ".locate" file is data: a UTF-8 page holding one table ("locate") whose rows give the
// score, the country number and name, the city index and name of each place. Reading one
// takes the texts of that table's cells and nothing else (a page saved by an older version,
// a results page, is read by its "rs_" links and cells, in UTF-8 or else Windows-1252): its
// scripts, styles and links are never kept, and the caller builds a page of its own from
// the rows.
#include "analysis/AnalyseList.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The rows of the results table: rank, score, country and city of each entry; in
// `mailMode` the two link cells are left empty. An empty list gives the one row that says
// `noResult`. `showChart` and `showMap` are the link pictures' texts.
QString FindCitiesRowsHtml(const std::vector<TAList>& entries, bool mailMode, const QString& noResult,
                           const QString& showChart, const QString& showMap);
// The template with its "<infos>" and "<!--tablevalues-->" filled (any letter case).
QString FindCitiesPageHtml(const QString& pageTemplate, const QString& infosHtml, const QString& rowsHtml);

// The text of a ".locate" file for the entries.
QByteArray LocateFileBytes(const std::vector<TAList>& entries, const QString& title);
// The rows of a ".locate" file (or of an older saved page); nullopt when the file holds no
// complete table of places (cut short, not a list), with the reason in `error`.
std::optional<std::vector<TAList>> ReadLocateFile(const QByteArray& bytes, QString* error = nullptr);

// The file name of the frame page of the best-place tab of a chart (no folder): made from the
// chart's name as typed (its letter case and accents kept, so that "Zoé" and "zoe" get pages
// of their own) and the year searched, one file name whole, cut past 200 bytes with a hash
// of the whole name, so that any name gives a name the file system takes.
QString BestPlaceFramePageName(const QString& chartName, int year);

// The country number and city index of a "rs_N,M" or "world_N,M" link: the numbers after
// the prefix in the last part of the address. nullopt when they are not two integers.
struct TCityLink {
  int CountryNumber = 0;
  int CityIndex = 0;
};
std::optional<TCityLink> ParseCityLink(const QString& url, const QString& prefix);

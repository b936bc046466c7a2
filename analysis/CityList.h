#pragma once
// City lists of the relocation searches (".ListLocate" files of the language folder): one
// candidate place a line, "name,city index,country number", no quoting. The editor and the
// conversion of an older list write them in UTF-16 little endian with a byte-order mark,
// through a temporary file renamed over the old one, so that a failed write never leaves
// half a list.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline constexpr char kCityListExtension[] = ".ListLocate";

// The name with its extension replaced by ".ListLocate".
QString WithCityListExtension(const QString& fileName);
// The lines of a list file (UTF-16 with its byte-order mark, else UTF-8, else Latin-1);
// empty lines at the end dropped. Nullopt when the file cannot be read.
std::optional<QStringList> ReadCityListFile(const QString& path);
// Writes the lines (UTF-16LE, BOM, CR LF) atomically; false with the reason in `error`.
bool WriteCityListFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// One line of a list, read strictly: a name and two integers. Nullopt for an empty line or
// a name that holds a comma.
struct TCityLine {
  QString Name;
  int CityIndex = 0;
  int CountryNumber = 0;
};
std::optional<TCityLine> ParseCityLine(const QString& line);
QString CityLineText(const QString& name, int cityIndex, int countryNumber);

// An older list has two fields a line: a city name and a country given by its number or its
// name. `findCity(name, countryNumber)` answers the atlas's line of the city (nullopt when
// not found); `countryOfName` the number of a country name (nullopt when unknown).
struct TCityListConversion {
  bool Older = false;        // the list was of the older form
  QStringList Lines;         // the converted lines (unchanged when not older)
  int Converted = 0;         // lines converted
  QStringList Kept;          // lines kept as they stood (city or country not found)
};
TCityListConversion ConvertOlderCityList(const QStringList& lines,
                                         const std::function<std::optional<QString>(const QString&, int)>& findCity,
                                         const std::function<std::optional<int>(const QString&)>& countryOfName);

#pragma once
// City lists of the relocation searches (".ListLocate" files of the language folder): one
// candidate place a line, "name,city index,country number", no quoting. The editor writes
// them in UTF-16 little endian with a byte-order mark; the conversion of an older list
// writes it back in the encoding it was read with. Every write goes through a temporary
// file renamed over the old one, so that a failed write never leaves half a list.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline constexpr char kCityListExtension[] = ".ListLocate";

// The name with its extension replaced by ".ListLocate".
QString WithCityListExtension(const QString& fileName);
// The default list of the searches, named in the edition's language: "Capitales.ListLocate"
// in the French edition, "Capitals.ListLocate" in the English one.
QString DefaultCityListName();
// The encodings a list file is found in: UTF-16 with its byte-order mark, UTF-8 with or
// without one, and the 8-bit Windows-1252 code page of older lists.
enum class TCityListEncoding { Utf16LE, Utf16BE, Utf8Bom, Utf8, Windows1252 };
struct TCityListText {
  QStringList Lines;
  TCityListEncoding Encoding = TCityListEncoding::Utf16LE;
};
// The lines of a list file and the encoding they were read in (UTF-16 by its byte-order
// mark, else UTF-8, else Windows-1252); empty lines at the end dropped. Nullopt when the
// file cannot be read.
std::optional<TCityListText> ReadCityListText(const QString& path);
std::optional<QStringList> ReadCityListFile(const QString& path);
// Writes the lines (CR LF) atomically in `encoding` (UTF-16LE with its byte-order mark
// unless told); false with the reason in `error`. A line that the Windows code page cannot
// hold (a name of the atlas in another script) makes the whole file UTF-8 rather than lose it.
bool WriteCityListFile(const QString& path, const QStringList& lines, QString* error = nullptr,
                       TCityListEncoding encoding = TCityListEncoding::Utf16LE);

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

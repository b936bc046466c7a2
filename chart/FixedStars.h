#pragma once
// Fixed stars: the program's star catalogue "fixstars.cat" (read once at
// start-up into the global `TLoadStars`) and the star table of one chart
// (`TStarComputation`), computed through the Swiss Ephemeris.

#include "foundation/ChartRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One catalogue star.
struct TFixedStars {
  QString Name;            // the catalogue's name field: "French|English|" or one name
  QString Nomenclature;    // second field of the line ("alTau")
  double Magnitude = 0;    // 0 when the field does not parse
  uint8_t Selected = 0;    // copied from `StarsUsed` at load time
};

class TLoadStars {
public:
  static constexpr int MaxStars = 170;

  // Reads the catalogue file; `starsUsed` gives the selection flag of each line.
  // False when the file cannot be read (the catalogue is then empty).
  bool Load(const QString& path, const std::vector<uint8_t>& starsUsed);
  // Same from lines already read (the options dialog lists them too).
  void LoadLines(const QStringList& lines, const std::vector<uint8_t>& starsUsed);

  int Count() const { return int(TTabStar.size()); }
  std::vector<TFixedStars> TTabStar;
};

// The program-wide catalogue, made by the start-up initialisation; null before.
TLoadStars* LoadedStars();
void SetLoadedStars(std::unique_ptr<TLoadStars> stars);
// The catalogue stars the ephemeris cannot find (their names in the edition's
// language), looked up once at J2000.
QStringList StarsMissingFromEphemeris(const TLoadStars& catalogue);
// Says in one warning which catalogue stars the ephemeris cannot find; nothing
// when it finds them all. The start-up calls it once, after the ephemeris path is set.
void ReportStarsMissingFromEphemeris(const TLoadStars& catalogue);
// Path of "fixstars.cat" in a data folder.
QString FixedStarCatalogPath(const QString& dataFolder);

// Parsing helpers of a catalogue line.
QString StarNameField(const QString& line);
QString StarNomenclatureField(const QString& line);
std::optional<double> StarMagnitudeField(const QString& line);

// Name of a star in one language from a "French|English|" field: without "|"
// the whole field; French the part before the first "|"; English the part
// between the first and the second "|" (empty without a second "|").
QString StarNameInLanguage(const QString& field, int language);
// Folded, lower-case, accent-free form used to compare names typed or carried by pages.
QString FoldStarName(const QString& name);

// Next rise (1), set (2), upper (4) or lower (8) meridian transit of a star
// after `julianDayUt` at (longitude, latitude, altitude), pressure 1000 hPa and
// 14 °C; nothing when the library finds none (circumpolar star, error).
std::optional<double> StarEventTime(const QByteArray& ephemerisName, double julianDayUt, int32_t kind,
                                    const double geopos[3], int32_t flags);

// What a star table was computed for: a table is reused only for the same
// chart moment, ephemeris flags and catalogue selection.
struct TStarTableKey {
  double julianDayUt = 0;
  int32_t flags = 0;
  std::vector<uint8_t> selection;
  bool operator==(const TStarTableKey&) const = default;
};

class TStarComputation {
public:
  TStarComputation();
  TStarComputation& Assign(const TStarComputation& source);

  int StarCount() const { return int(Tstararray.size()); }
  int VisibleCount() const { return visibleCount; }
  void SetVisibleCount(int n) { visibleCount = n; }

  double GetLongitude(int i) const { return Tstararray[i].Longitude; }
  double GetLatitude(int i) const { return Tstararray[i].Latitude; }
  double GetRightAscension(int i) const { return Tstararray[i].RightAscension; }
  double GetDeclination(int i) const { return Tstararray[i].Declination; }
  double GetMagnitude(int i) const { return Tstararray[i].Magnitude; }
  double GetSavedLongitude(int i) const { return Tstararray[i].SavedLongitude; }
  bool IsMarked(int i) const { return Tstararray[i].Marked != 0; }
  bool IsSelected(int i) const { return Tstararray[i].Selected != 0; }
  void SetLongitude(int i, double v) { Tstararray[i].Longitude = v; }
  void SetLatitude(int i, double v) { Tstararray[i].Latitude = v; }
  void SetRightAscension(int i, double v) { Tstararray[i].RightAscension = v; }
  void SetDeclination(int i, double v) { Tstararray[i].Declination = v; }
  void SetMagnitude(int i, double v) { Tstararray[i].Magnitude = v; }
  void SetSavedLongitude(int i, double v) { Tstararray[i].SavedLongitude = v; }
  void SetMarked(int i, bool v) { Tstararray[i].Marked = v ? 1 : 0; }
  void SetName(int i, const QString& v) { Tstararray[i].Name = v; }
  const TRecStar& Star(int i) const { return Tstararray[i]; }
  void AddStar(const TRecStar& star) { Tstararray.push_back(star); }
  void Clear();

  // Orbs by magnitude: conjunction (7 − m) / 5 − 0.15, at least 1°; parallel
  // |7 − m| / 20, at least five arc-minutes. Computed for the star asked:
  // no cache that could answer for another chart's star.
  double ConjunctionOrb(int i) const;
  double ParallelOrb(int i) const;
  static double ConjunctionOrbOfMagnitude(double magnitude);
  static double ParallelOrbOfMagnitude(double magnitude);

  // Shell sort by longitude; with a negative mode the marked stars come first
  // (in longitude order) and the visible count becomes their number.
  void SortByLongitude(int mode);

  QString GetFirstName(int i) const;
  QString GetStarName(int i) const;  // in the edition's language
  // The first-language name of the visible star whose display name matches
  // `displayName` (as a page carries it: percent-encoded, any case, accents);
  // the normalised text itself when none matches.
  QString PrimaryNameOf(const QString& displayName) const;

  // Positions of every catalogue star at `julianDayUt` (flags of the
  // ephemeris calls). Returns false, keeping the table, when the key is that
  // of the table already computed. Stars the library cannot find are left
  // out and listed in `Failures`.
  bool ComputePositions(const TLoadStars& catalogue, double julianDayUt, int32_t flags);
  const TStarTableKey& Key() const { return key; }
  void Invalidate() { key = {}; hasKey = false; }
  const QStringList& Failures() const { return failures; }

  // Stars of the table (selected ones) rising, setting or crossing a meridian
  // within `orbMinutes` of `julianDayUt` at the place (longitude, latitude,
  // altitude); the names go to the name list in the edition's language.
  void FindRisingStars(double julianDayUt, const double geopos[3], int orbMinutes, int32_t flags);
  const QStringList& RisingNames() const { return names; }
  void ClearRisingNames() { names.clear(); }

  // Number of catalogue lines selected in `starsUsed`.
  static int SelectedCount(const TLoadStars& catalogue, const std::vector<uint8_t>& starsUsed);

private:
  ::Tstararray Tstararray;
  QStringList names;
  QStringList failures;
  int visibleCount = 0;
  TStarTableKey key;
  bool hasKey = false;
};

// The comparison of the star sorts: a > b.
inline bool IsGreater(double a, double b) { return a > b; }

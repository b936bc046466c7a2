#pragma once
// Orb sets (".orbv2": an orb in arc-minutes for every ordered pair of points and
// every aspect type) and orb configurations (".ocnf": up to 21 orb sets, each
// tagged with the chart kinds it serves). One global TOrbes holds the
// configuration, the orb set in use and the aspects found for one pair of points.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "chart/AspectTypes.h"

class TAstroEvent;
struct TEphem;

// One aspect found between two points (filled by the pair test).
struct TFoundAspect {
  uint8_t Point1 = 0;
  uint8_t Point2 = 0;
  int32_t Type = 0;
  double Orb = 0;       // degrees from exactness
  uint8_t PairMode = 0;  // which records the points came from
  double Strength = 0;  // percent of exactness
  uint8_t Applying = 0;  // 1 applying or exact, 0 separating
  uint8_t Dissociate = 0;
};

// From now on this thread, a worker of a run over many charts, reads each orb set once:
// the file of a set it has read is not looked at again until the next call. The window
// thread is never so: it looks at the file for every chart.
void ReadOrbSetsOncePerRun();

class TOrbes {
 public:
  static constexpr int kSlotCount = 21;
  static constexpr int kSlotSize = 102;
  static constexpr int kSlotNameSize = 41;
  static constexpr int kSlotKindCount = 61;
  static constexpr int kPointCount = 44;
  static constexpr int kRowCount = 61;
  static constexpr int kOrbSetBytes = kPointCount * kRowCount * kPointCount * 2;  // 236192
  static constexpr int kConfigBytes = kSlotCount * kSlotSize;                     // 2142
  static constexpr int kLegacyRowCount = 43;
  static constexpr int kLegacyOrbBytes = kPointCount * kLegacyRowCount * kPointCount * 2;  // 166496
  static constexpr int kOldestPointCount = 40;
  static constexpr int kOldestOrbBytes = kOldestPointCount * kLegacyRowCount * kOldestPointCount * 2;  // 137600
  // The found list keeps the strongest aspects of a pair that fit.
  static constexpr int kFoundCapacity = 4;

  TOrbes();

  void LoadConfig(const QString &configName);
  // False when the slot's orb set could not be read (the current set stays).
  bool LoadOrbSet(int slot);
  void SelectForKind(int kind, bool force);

  double TransitOrb(int first, int second, int row) const;
  bool IsMajorTypeEnabled(int point, int type) const;
  // The first aspect type (1..lastType) whose angle lies within orb of the separation; 51 none.
  int MatchAspectType(double orb, double separation, int lastType = 50) const;

  // Slot helpers: the base name stored in a slot (decoded from the file's 8-bit
  // code page) and whether its kind codes list a kind.
  QString SlotName(int slot) const;
  void SetSlotName(int slot, const QString &name);
  bool SlotListsKind(int slot, int kind) const;

  int16_t Cell(int first, int row, int second) const { return Table[first][row][second]; }

  // The widest share of its table orb that any type can reach under the aspect options
  // (the volume, the separating and applying shares and the out-of-sign share, each at its
  // widest), a hair over so that rounding never rejects an aspect the exact test keeps.
  static double WidestOrbFactor();
  // Whether type t of the table cannot fit the arc h from p1 to p2 on either side or either
  // way round the circle: the exact test (OrbTableTypeFits) would refuse it, and is skipped.
  bool BeyondWidestOrb(int p1, int p2, int t, double h, double widest) const
  {
    const double a = std::fabs(h - kAspectAngles[t]);
    return std::min(a, 360.0 - a) > std::abs(Cell(p1, t, p2)) / 60.0 * widest;
  }

  // Pair test and its helpers (aspect finder).
  void FindPairAspects(int p1, int p2, const double (*table)[8], int pairMode);
  void AddFoundAspect(int p1, int p2, int type, double orb, int pairMode, bool twoThirds, bool separating,
                      bool dissociate);
  bool IsPairAllowed(int pairMode, int a, int b) const;
  bool IsDissociate(int type, double a, double b) const;
  double SphericalSeparation(double b2, double b1, double l2, double l1) const;
  int AspectTypeBetween(int pairMode, int first, const double (*table)[8], int second);
  int AspectTypeAndStrength(int pairMode, int first, const double (*table)[8], double &strength, int second);
  // The first aspect type (1..50) between point `first` of the chart and point `second`
  // of the second chart by the current orb set (a point table of BuildPointTable, or the
  // chart itself with nullptr); 51 when either point is not active or none holds.
  int CrossChartAspectType(int first, const double (*table)[8], int second);

  // Aspects between point p1 of record r1 taken at julian day j1 and point p2 of
  // record r2 taken at j2 (two charts, each at its own moment), in the aspect mode
  // of the options; and the orb-table aspects of coordinates the caller already has.
  void FindAspectsBetweenCharts(int p1, int p2, double j1, double j2, const TEphem &r1, const TEphem &r2);
  // The same in two steps, for a caller that meets each point many times: the coordinates
  // of point p of record r at julian day j in the zodiac of the orbs' chart (NaN longitude
  // when they cannot be read), then the aspects of two points from their coordinates.
  struct TPointCoords {
    double Longitude = 0, Declination = 0;
  };
  TPointCoords BetweenChartsCoords(int p, double j, const TEphem &r);
  void FindAspectsBetweenCoords(int p1, int p2, TPointCoords c1, TPointCoords c2, const TEphem &r1, const TEphem &r2);
  void FindAspectsFromCoordinates(int p1, int p2, double d1, double d2, double l2, double l1);

  uint8_t Slots[kSlotCount][kSlotSize];
  int CurrentSlot = 0;
  int16_t Table[kPointCount][kRowCount][kPointCount];
  int FoundCount = 0;
  std::array<TFoundAspect, kFoundCapacity> Found{};
  TAstroEvent *Event = nullptr;  // chart whose aspects are computed; not owned

 private:
  void SortFound();
  // Steps shared by the pair test within one chart and between two charts.
  // One type of the orb table against the arc h from p1 forward to p2: whether it
  // fits, with its orb c and whether it is out of sign.
  bool OrbTableTypeFits(int p1, int p2, int type, double h, double l2, double l1, double &c, bool &dis) const;
  // The arc from L1 forward to L2, on the great circle through the latitudes where
  // the options ask for aspects in three dimensions.
  double ForwardArcOfPair(double L1, double L2, double B1, double B2) const;
  // A parallel or contra-parallel within the orb (declinations x and y), recorded.
  void AddParallelWithin(int p1, int p2, double orb, double x, double y, int pairMode, bool separating);
  // The aspects of the general-orb mode (1) and of the sign mode (0), from the two
  // longitudes; the south node casts trines of its own only within one chart.
  void AddGeneralOrbAspects(int p1, int p2, double L1, double L2, int pairMode, bool southNodeCasts);
  void AddSignAspects(int p1, int p2, double L1, double L2, int pairMode, bool southNodeCasts);
};

// The one global instance, created on first use.
TOrbes &Orbes();

// Whole-file reading and writing of the two layouts, shared by the chart computation and the
// orbs editor. A file whose size is not the layout's is refused and never read past its end;
// a set holding an orb out of 0..180 degrees is refused; a write replaces the file whole
// (a temporary file renamed over it) or leaves it as it was.
enum class TOrbFileRead { Ok, Unreadable, WrongSize, OutOfRange };
// `cells`: kOrbSetBytes / 2 cells, first point x aspect row x second point.
TOrbFileRead ReadOrbSetFile(const QString &path, int16_t *cells);
bool WriteOrbSetFile(const QString &path, const int16_t *cells);
// `slotBytes`: kConfigBytes bytes, 21 slots of a 41-byte name and 61 chart-kind bytes.
TOrbFileRead ReadOrbConfigFile(const QString &path, uint8_t *slotBytes);
bool WriteOrbConfigFile(const QString &path, const uint8_t *slotBytes);

// An orb-set name the configuration files can keep as typed: a slot holds 40 characters of
// the Western code page (ISO 8859-1), the extension ".orbv2" left out when it does not fit
// (a name holding a dot needs its extension, so it keeps 34). A name with "/" or "\\" (a
// path) or a control character names no file of the folder.
inline constexpr int kOrbSetNameMaxLength = TOrbes::kSlotNameSize - 1;
inline constexpr int kOrbSetDottedNameMaxLength = kOrbSetNameMaxLength - 6;
enum class TOrbSetNameCheck { Ok, Empty, TooLong, NotLatin1, Forbidden };
TOrbSetNameCheck CheckOrbSetName(const QString &typed);
// The file name of a typed set name: the name trimmed, with ".orbv2" put after it (once).
QString OrbSetFileNameFor(const QString &typed);
// The orb-set file a slot's stored name stands for, in `folder` (the language folder when
// empty): the file of that name; else, for a slot written before names were checked (a name
// cut to 40 bytes, or with "?" for each letter outside the code page), the one set of the
// folder whose name the slot would have kept so. Empty when none (or more than one) answers.
QString OrbSetFileOfSlotName(const QString &storedName, const QString &folder = QString());

// Forgets the chart kind and variant of the last aspect computation, so that the next
// chart's aspects are computed in full (after the orbs changed).
void ResetLastComputation();

// Folder and file names.
QString OrbResourcePath(const QString &fileName);
void ConvertOrbFileToV2(const QString &legacyName, QString &newName);
// The same conversion written into `folder` (the language folder for an import picked
// anywhere), for a file of either earlier layout: 166496 bytes, or 137600 bytes (widened as
// at start-up). WrongSize for a file of any other size, OutOfRange for one holding an orb
// beyond 0..10,800 arc minutes (nothing is written then). The new set's file name is one a
// configuration keeps whole (cut and with "_" for letters it cannot hold).
TOrbFileRead ConvertOrbFileToV2In(const QString &legacyName, const QString &folder, QString &newName);
void ConvertAllOrbFilesToV2();
void ConvertLegacyOrbFiles();
void TranslateOrbSetName(const QString &name, QString &out);
void OrbSetFileName(const QString &name, QString &out);
int LegacyPointIndex(int oldPoint);
QString DefaultOrbConfigName();

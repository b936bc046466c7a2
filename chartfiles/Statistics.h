#pragma once
// Statistics over chart files: each chart of a list read, computed as a natal chart and
// examined for planets in signs and houses, planets in a sign and a house at once,
// aspects between chosen points, or a global table of frequencies; the lines of each
// chart, then totals with percentages over the charts read.
//
// The choices of a run are the 182 bytes of OptionsStat.cfg (one byte per choice,
// non-zero meaning chosen). The counts are held in a table of our own that grows with the
// run: every chart read is counted and every item kept, whatever their number.
#include "foundation/ChartRecords.h"
#include "foundation/MessageBoxes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class TAstroEvent;
class TChartRunReader;
struct TDcPlanetStates;

struct TStatOptions {
  static constexpr int kSize = 182;
  std::array<uint8_t, kSize> Bytes{};

  // 0 planets in signs and houses, 1 global table, 2 aspects, 3 sign and house at once,
  // 4 divisional charts.
  int Type() const { return Bytes[0]; }
  bool FirstPoint(int n) const { return n >= 0 && n <= 30 && Bytes[size_t(3 + n)]; }
  bool House(int h) const { return h >= 1 && h <= 12 && Bytes[size_t(46 + h)]; }
  bool Sign(int s) const { return s >= 1 && s <= 12 && Bytes[size_t(58 + s)]; }
  bool SecondPoint(int n) const { return n >= 0 && n <= 43 && Bytes[size_t(71 + n)]; }
  bool Division(int d) const { return d >= 1 && d <= 16 && Bytes[size_t(114 + d)]; }
  bool AspectType(int a) const { return a >= 0 && a <= 50 && Bytes[size_t(131 + a)]; }
};

// The byte offsets of the groups: a choice n of a group is byte offset + n.
inline constexpr int kStatFirstPointByte = 3;    // points 0..30
inline constexpr int kStatHouseByte = 46;        // houses 1..12
inline constexpr int kStatSignByte = 58;         // signs 1..12
inline constexpr int kStatSecondPointByte = 71;  // points 0..43
inline constexpr int kStatDivisionByte = 114;    // divisions 1..16
inline constexpr int kStatAspectByte = 131;      // aspect types 0..50

// Sun to Pluto as first and second points, every sign and house, the major aspects
// (conjunction, opposition, square, trine, sextile), type 0.
TStatOptions DefaultStatOptions();
// "OptionsStat.cfg" of the language folder.
QString StatOptionsPath();
// False when the file is missing or not 182 bytes long.
bool ReadStatOptions(const QString& path, TStatOptions& options);
bool WriteStatOptions(const QString& path, const TStatOptions& options);
// The file's options; a missing or damaged file is written again with the defaults.
TStatOptions LoadOrCreateStatOptions(const QString& path);

// Reads a chart file into the chart object and computes it as a natal chart with its
// aspects, as the statistics read it. False when the file cannot be read, or when the
// ephemeris could not give the chart its points (`reason`, when given, says so).
bool ComputeStatChart(const QString& path, TAstroEvent& chart, QString* reason = nullptr);
// The computation alone, of a chart record already read (any thread); false, with `reason`
// naming `name`, when the ephemeris could not give the chart its points.
bool ComputeStatRecord(const TEphem& record, TAstroEvent& chart, QString* reason = nullptr,
                       const QString& name = QString());
// Reads a chart file for a computation on another thread: a clock that follows the
// atlas's zone rules is fixed here at its offset of the chart's moment, so that the
// computation never asks the atlas (which answers its own thread only). The zone the file
// gives is put in `zone` (when given), to give the record back its own clock afterwards.
// Null when the file cannot be read, with the reason in `reason`. A run over many files
// reads them all with one `run` reader, which settles each place of the run once.
std::unique_ptr<TEphem> ReadChartForWorkers(const QString& path, double* zone = nullptr, QString* reason = nullptr,
                                            TChartRunReader* run = nullptr);

// One item of a chart for the global table: a first point with the second point and
// aspect it makes (31 and 51 when none), and its house and sign (0 when none).
struct TStatItem {
  int First = 31;
  int Second = 31;
  int Aspect = 51;
  int House = 0;
  int Sign = 0;
};

// Type 4: whether the divisional computation flags point p in any of its states (a
// dignity, fall, brightness, retrograde motion, war, combustion, eclipse, friendly or
// enemy sign, vargottama).
bool StatDivisionMark(const TDcPlanetStates& record, int p);

// What the statistics read of one computed chart, gathered where it was computed (any
// thread) and counted later on the window thread, in list order.
struct TStatChartFacts {
  std::unique_ptr<TEphem> Record;  // the computed chart's record, for its data block (none for the global table)
  // Sign and house of first points 0..29 (0 when not asked).
  std::array<int, 30> Sign{}, House{};
  // (first, second, aspect) between the chosen points, whatever the aspect choices say.
  std::vector<std::array<int, 3>> Aspects;
  // Type 4: each chosen division with the point and sign of its header, and its chosen
  // points (point, sign, house) that the division's computation flags.
  struct TDivision {
    int Division = 0, Point = 0, Sign = 0;
    std::vector<std::array<int, 3>> Points;
  };
  std::vector<TDivision> Divisions;
};

class TStatistics {
public:
  explicit TStatistics(const TStatOptions& options);
  ~TStatistics();
  TStatistics(TStatistics&&) noexcept;

  // Examines a chart computed by ComputeStatChart; its lines go to the results.
  void AddChart(TAstroEvent& chart);
  // The two halves of AddChart: what the chart shows (computation only, any thread), then
  // its lines and counts (the thread that owns the statistics).
  TStatChartFacts Examine(TAstroEvent& chart) const;
  void AddFacts(const TStatChartFacts& facts);
  // A file that could not be read: named in the results, left out of the percentages.
  void AddUnreadable(const QString& path);
  // The totals: call once after the last chart. The whole results text is Text().
  void Finish();
  QString Text() const { return lines_.join(u'\n'); }
  const QStringList& Lines() const { return lines_; }

  int ChartsRead() const { return read_; }
  int ChartsCounted() const { return counted_; }
  int SignHits() const { return signHits_; }
  int HouseHits() const { return houseHits_; }
  // Type 1: counts of (point, house), (point, sign) and (first, second, aspect).
  int PointHouseCount(int p, int h) const { return pointHouse_[size_t(p)][size_t(h)]; }
  int PointSignCount(int p, int s) const { return pointSign_[size_t(p)][size_t(s)]; }
  int AspectCount(int p, int q, int type) const;
  // Type 1: the items of the last chart.
  const std::vector<TStatItem>& LastItems() const { return items_; }

  // Reads and examines every file of the list, in list order, on `threads` workers (0:
  // every core), then counts them here as AddChart and AddUnreadable would, one file
  // after the other. `progress(done)` is told after each file counted; false stops the
  // run after that file. Call Finish afterwards. What the files' reading and computation
  // would have shown in boxes is kept in Messages(), with the files it is about.
  void AddFiles(const QStringList& files, int threads = 0, const std::function<bool(int)>& progress = {});
  const TWorkerMessages& Messages() const { return *messages_; }

private:
  // Each aspect between a chosen first point (0..29) and a chosen later second point.
  void ForEachAspect(TAstroEvent& chart, const std::function<void(int, int, int)>& take) const;
  void Collect(const TStatChartFacts& facts);
  void Divisions(TAstroEvent& chart, TStatChartFacts& facts) const;
  QString DataBlock(const TEphem& record);
  int Percent(int count, int of) const;

  std::unique_ptr<TWorkerMessages> messages_ = std::make_unique<TWorkerMessages>();
  // The chart object that writes each chart's data block.
  std::unique_ptr<TAstroEvent> scratch_;

  TStatOptions options_;
  QStringList lines_;
  QStringList unreadable_;
  int read_ = 0;
  int counted_ = 0;
  int signHits_ = 0, houseHits_ = 0;
  int chartsWithSign_ = 0, chartsWithHouse_ = 0;
  std::vector<TStatItem> items_;
  std::array<std::array<int, 13>, 31> pointHouse_{};
  std::array<std::array<int, 13>, 31> pointSign_{};
  // (first, second, aspect) in order of first appearance, with their counts.
  std::vector<std::tuple<int, int, int>> triples_;
  std::map<std::tuple<int, int, int>, int> tripleCounts_;
};

#include "chartfiles/Statistics.h"

#include "analysis/ChartWorkers.h"
#include "calculators/ChartQueries.h"
#include <QDir>

#include "chart/AspectTypes.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/Shadbala.h"
#include "chartfiles/ChartFile.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/DivisionalPlanetStates.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

QString AspectNameLower(int type) {
  QString name;
  AspectKey(type, name);
  return name.toLower();
}

// A point's name as the lines give it: the cusps (32..43) by their house.
QString StatPointName(int p) { return p >= 32 && p <= 43 ? HouseName(p - 31) : PlanetName(p); }

}  // namespace

TStatOptions DefaultStatOptions() {
  TStatOptions o;
  for (int p = 0; p <= 9; ++p) {
    o.Bytes[size_t(kStatFirstPointByte + p)] = 1;
    o.Bytes[size_t(kStatSecondPointByte + p)] = 1;
  }
  for (int i = 1; i <= 12; ++i) {
    o.Bytes[size_t(kStatHouseByte + i)] = 1;
    o.Bytes[size_t(kStatSignByte + i)] = 1;
  }
  for (int a = 1; a <= 8; ++a) o.Bytes[size_t(kStatAspectByte + a)] = 1;
  return o;
}

QString StatOptionsPath() { return LangResPath(QStringLiteral("OptionsStat.cfg")); }

bool ReadStatOptions(const QString& path, TStatOptions& options) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  if (data.size() != TStatOptions::kSize) return false;
  std::copy(data.begin(), data.end(), options.Bytes.begin());
  return true;
}

bool WriteStatOptions(const QString& path, const TStatOptions& options) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(reinterpret_cast<const char*>(options.Bytes.data()), TStatOptions::kSize) == TStatOptions::kSize;
}

TStatOptions LoadOrCreateStatOptions(const QString& path) {
  TStatOptions options;
  if (ReadStatOptions(path, options)) return options;
  options = DefaultStatOptions();
  WriteStatOptions(path, options);
  return options;
}

bool ComputeStatChart(const QString& path, TAstroEvent& chart, QString* reason) {
  TEphem record;
  if (!LoadChartFile(path, record, reason)) return false;
  return ComputeStatRecord(record, chart, reason, QDir::toNativeSeparators(path));
}

std::unique_ptr<TEphem> ReadChartForWorkers(const QString& path, double* zone, QString* reason, TChartRunReader* run) {
  auto record = std::make_unique<TEphem>();
  TChartRunReader alone;
  if (!(run ? run : &alone)->Load(path, *record, reason, zone)) return nullptr;
  return record;
}

bool ComputeStatRecord(const TEphem& record, TAstroEvent& chart, QString* reason, const QString& name) {
  // The record in both places, so that nothing of the chart computed before reaches it.
  chart.Chart = record;
  chart.Second = record;
  chart.Chart.StatusByte = 1;
  chart.SetDateAndPlace(record.Date.Place, record.Date.TrueJulDay, record.Date.SpecialZone);
  chart.SetChartKind(107);
  chart.Compute();
  chart.ComputeAspects();
  // A natal chart is its own second record, as a reset chart leaves it: the divisional
  // states read the motion there (a record left from the file before marked its
  // planets retrograde).
  CopyEphem(&chart.Chart, &chart.Second);
  // A chart the ephemeris could not give is left out of what is counted, not counted at 0°.
  return ChartPointsGiven(chart.Chart, name.isEmpty() ? record.Names[D_nom] : name, reason);
}

TStatistics::TStatistics(const TStatOptions& options) : options_(options) {}
TStatistics::~TStatistics() = default;
TStatistics::TStatistics(TStatistics&&) noexcept = default;

int TStatistics::Percent(int count, int of) const { return of > 0 ? int(RoundHalfEven(100.0 * count / of)) : 0; }

int TStatistics::AspectCount(int p, int q, int type) const {
  const auto it = tripleCounts_.find({p, q, type});
  return it == tripleCounts_.end() ? 0 : it->second;
}

void TStatistics::ForEachAspect(TAstroEvent& chart, const std::function<void(int, int, int)>& take) const {
  for (int p = 0; p <= 29; ++p) {
    if (!options_.FirstPoint(p)) continue;
    for (int q = p + 1; q <= 43; ++q) {
      if (!options_.SecondPoint(q)) continue;
      int code = kNoAspect;
      float distance = 0;
      GetAspectBetween(chart, p, q, code, distance);
      if (code != kNoAspect) take(p, q, code);
    }
  }
}

void TStatistics::AddUnreadable(const QString& path) { unreadable_ << path; }

void TStatistics::AddChart(TAstroEvent& chart) { AddFacts(Examine(chart)); }

TStatChartFacts TStatistics::Examine(TAstroEvent& chart) const {
  TStatChartFacts facts;
  const int type = options_.Type();
  // The global table names no chart: its record is not kept.
  if (type != 1) facts.Record = std::make_unique<TEphem>(chart.Chart);
  if (type == 4) {
    Divisions(chart, facts);
    return facts;
  }
  for (int p = 0; p <= 29; ++p) {
    if (!options_.FirstPoint(p)) continue;
    facts.Sign[size_t(p)] = SignOfLongitude(chart.GetLongitude(p));
    if (p != 16 && p != 17) facts.House[size_t(p)] = HouseOfPoint(chart, p);
  }
  if (type == 1 || type == 2)
    ForEachAspect(chart, [&facts](int p, int q, int code) { facts.Aspects.push_back({p, q, code}); });
  return facts;
}

QString TStatistics::DataBlock(const TEphem& record) {
  if (!scratch_) scratch_ = std::make_unique<TAstroEvent>();
  scratch_->Chart = record;
  scratch_->SetCountryText();
  QString data;
  scratch_->AppendChartData(false, QString(), data, false);
  return data;
}

void TStatistics::AddFacts(const TStatChartFacts& facts) {
  ++read_;
  const int type = options_.Type();
  QStringList found;
  bool sign = false, house = false;
  if (type == 0) {
    for (int p = 0; p <= 29; ++p) {
      if (!options_.FirstPoint(p)) continue;
      const int s = facts.Sign[size_t(p)];
      if (options_.Sign(s)) {
        found << FormatResTextNum(2732, PlanetName(p), ZodiacSignName(s));
        ++signHits_;
        sign = true;
      }
      if (p == 16 || p == 17) continue;
      const int h = facts.House[size_t(p)];
      if (options_.House(h)) {
        found << FormatResTextNum(2732, PlanetName(p), HouseName(h));
        ++houseHits_;
        house = true;
      }
    }
  } else if (type == 2) {
    for (const auto& [p, q, code] : facts.Aspects) {
      if (!options_.AspectType(code)) continue;
      found << FormatResTextNum(2734, PlanetName(p), AspectNameLower(code), StatPointName(q));
      ++houseHits_;
      house = true;
    }
  } else if (type == 3) {
    for (int p = 0; p <= 29; ++p) {
      if (!options_.FirstPoint(p) || p == 16 || p == 17) continue;
      const int s = facts.Sign[size_t(p)];
      const int h = facts.House[size_t(p)];
      if (options_.Sign(s) && options_.House(h)) {
        found << FormatResTextNum(2733, PlanetName(p), ZodiacSignName(s), HouseName(h));
        ++houseHits_;
        house = true;
      }
    }
  } else if (type == 1) {
    Collect(facts);
    return;
  } else if (type == 4) {
    lines_ << DataBlock(*facts.Record);
    for (const TStatChartFacts::TDivision& d : facts.Divisions) {
      lines_ << FormatResTextNum(2745, DivChartAbbrev(d.Division), PlanetName(d.Point), ZodiacSignName(d.Sign));
      for (const auto& [p, s, h] : d.Points)
        lines_ << FormatResTextNum(2746, DivChartAbbrev(d.Division), PlanetName(p), ZodiacSignName(s), HouseName(h));
    }
    if (!facts.Divisions.empty()) ++counted_;
    lines_ << QString() << QStringLiteral("_____________");
    return;
  }
  if (found.isEmpty()) return;
  lines_ << QString() << DataBlock(*facts.Record) << QString() << found;
  if (sign) ++chartsWithSign_;
  if (house) ++chartsWithHouse_;
}

void TStatistics::Collect(const TStatChartFacts& facts) {
  items_.clear();
  // Every aspect counts, whatever the aspect choices say.
  for (const auto& [p, q, code] : facts.Aspects) items_.push_back({p, q, code, 0, 0});
  auto place = [this](int p, int TStatItem::*field, int value) {
    for (TStatItem& item : items_)
      if (item.First == p && item.*field == 0) {
        item.*field = value;
        return;
      }
    TStatItem item;
    item.First = p;
    item.*field = value;
    items_.push_back(item);
  };
  for (int p = 0; p <= 29; ++p) {
    if (!options_.FirstPoint(p)) continue;
    const int s = facts.Sign[size_t(p)];
    if (options_.Sign(s)) place(p, &TStatItem::Sign, s);
  }
  for (int p = 0; p <= 29; ++p) {
    if (!options_.FirstPoint(p) || p == 16 || p == 17) continue;
    const int h = facts.House[size_t(p)];
    if (options_.House(h)) place(p, &TStatItem::House, h);
  }
  if (items_.empty()) return;
  ++counted_;
  for (const TStatItem& item : items_) {
    if (item.House) ++pointHouse_[size_t(item.First)][size_t(item.House)];
    if (item.Sign) ++pointSign_[size_t(item.First)][size_t(item.Sign)];
    if (item.Aspect != kNoAspect) {
      const auto key = std::make_tuple(item.First, item.Second, item.Aspect);
      if (tripleCounts_[key]++ == 0) triples_.push_back(key);
    }
  }
}

void TStatistics::Divisions(TAstroEvent& chart, TStatChartFacts& facts) const {
  std::array<double, 23> strengths{};
  {
    TCalcShad_Balas shad(chart, !IsMercuryAfflicted(chart));
    for (int p = 0; p < 23; ++p) strengths[size_t(p)] = shad.Dig[p];
  }
  auto record = std::make_unique<TDcPlanetStates>();
  for (int d = 1; d <= 16; ++d) {
    if (!options_.Division(d)) continue;
    *record = TDcPlanetStates();
    ComputeDcPlanetStates(chart, d, *record, strengths, false, false);
    TStatChartFacts::TDivision division{d, record->AscRuler, record->AscSign, {}};
    for (int p = 0; p <= 30 && p < 43; ++p) {
      if (!options_.FirstPoint(p)) continue;
      const int s = SignOfLongitude(record->Longitudes[size_t(p)]);
      const int h = VargaSignHouse(chart, d, p, false);
      if (!options_.Sign(s) || !options_.House(h)) continue;
      if (!StatDivisionMark(*record, p)) continue;
      division.Points.push_back({p, s, h});
    }
    facts.Divisions.push_back(std::move(division));
  }
}

void TStatistics::AddFiles(const QStringList& files, int threads, const std::function<bool(int)>& progress) {
  const int n = int(files.size());
  std::vector<std::unique_ptr<TEphem>> records(static_cast<size_t>(n));
  std::vector<TStatChartFacts> facts(static_cast<size_t>(n));
  std::vector<double> zones(static_cast<size_t>(n));
  TChartRunReader reader;
  RunChartWorkInOrder(
      TChartThreadState::Capture(), n, threads,
      [&](int i) {
        // Read here: a file may ask for its place in the atlas, or say it cannot be read.
        const TWorkerMessageScope scope(*messages_, i, files[i]);
        QString reason;
        records[size_t(i)] = ReadChartForWorkers(files[i], &zones[size_t(i)], &reason, &reader);
        if (!records[size_t(i)]) messages_->Add(i, files[i], reason.isEmpty() ? GetResText(QStringLiteral("run_unread")) : reason);
      },
      [&](TAstroEvent& chart, int i) {
        if (!records[size_t(i)]) return;
        const TWorkerMessageScope scope(*messages_, i, files[i]);
        QString reason;
        if (!ComputeStatRecord(*records[size_t(i)], chart, &reason, QDir::toNativeSeparators(files[i]))) {
          messages_->Add(i, files[i], reason);
          records[size_t(i)].reset();
          return;
        }
        facts[size_t(i)] = Examine(chart);
      },
      [&](int i) {
        if (records[size_t(i)]) {
          // The chart's data block shows the clock of its file.
          if (facts[size_t(i)].Record) facts[size_t(i)].Record->Date.SpecialZone = zones[size_t(i)];
          AddFacts(facts[size_t(i)]);
        }
        else AddUnreadable(files[i]);
        records[size_t(i)].reset();
        facts[size_t(i)] = TStatChartFacts();
      },
      progress);
}

bool StatDivisionMark(const TDcPlanetStates& r, int p) {
  const TDcCondition& c = r.Conditions[size_t(p)];
  const TDcCondition2& c2 = r.Conditions2[size_t(p)];
  return c.Retrograde || c.Bright || c.Exalted || c.OwnSign || c.Mulatrikona || c.WarWinner || c.FriendlySign ||
         c2.Fall || c2.Combust || c2.WarLoser || c2.Eclipsed || c2.EnemySign || r.DcVargottamaSet.test(size_t(p));
}

void TStatistics::Finish() {
  const int type = options_.Type();
  if (!unreadable_.isEmpty()) {
    lines_ << QString() << GetResText(QStringLiteral("dstatunread"));
    for (const QString& path : unreadable_) lines_ << path;
  }
  const bool any = chartsWithSign_ > 0 || chartsWithHouse_ > 0;
  if (type != 1 && type != 4 && !any) {
    lines_ << QString() << QString() << GetResTextNum(2735);
    return;
  }
  lines_ << QString() << QString();
  if (type != 4) lines_ << GetResTextNum(2736) << QString();
  switch (type) {
    case 0:
      lines_ << FormatResTextNum(2738, signHits_, Percent(chartsWithSign_, read_), read_);
      lines_ << FormatResTextNum(2739, houseHits_, Percent(chartsWithHouse_, read_), read_);
      break;
    case 2: lines_ << FormatResTextNum(2741, houseHits_, Percent(chartsWithHouse_, read_), read_); break;
    case 3: lines_ << FormatResTextNum(2740, houseHits_, Percent(chartsWithHouse_, read_), read_); break;
    case 4: lines_ << FormatResTextNum(2742, counted_) << QString(); break;
    case 1: {
      lines_ << FormatResTextNum(2728, counted_) << QString();
      for (int p = 0; p <= 29; ++p)
        for (int h = 1; h <= 12; ++h)
          if (options_.FirstPoint(p) && options_.House(h) && pointHouse_[size_t(p)][size_t(h)] > 0)
            lines_ << FormatResTextNum(2729, PlanetName(p), HouseName(h), pointHouse_[size_t(p)][size_t(h)],
                                       Percent(pointHouse_[size_t(p)][size_t(h)], counted_));
      for (int p = 0; p <= 29; ++p)
        for (int s = 1; s <= 12; ++s)
          if (options_.FirstPoint(p) && options_.Sign(s) && pointSign_[size_t(p)][size_t(s)] > 0)
            lines_ << FormatResTextNum(2729, PlanetName(p), ZodiacSignName(s), pointSign_[size_t(p)][size_t(s)],
                                       Percent(pointSign_[size_t(p)][size_t(s)], counted_));
      for (const auto& t : triples_) {
        const int n = tripleCounts_.at(t);
        lines_ << FormatResTextNum(2730, Percent(n, counted_), PlanetName(std::get<0>(t)),
                                   AspectNameLower(std::get<2>(t)), StatPointName(std::get<1>(t)), n);
      }
      break;
    }
    default: break;
  }
}

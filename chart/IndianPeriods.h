#pragma once
// The Indian planetary periods (dasas) of a chart's native: main periods split into
// sub-periods down to four levels over about 120 years from the birth. Four systems:
// Vimsottari (120 years, nine lords from the Moon's nakshatra), Yogini (36 years,
// eight yoginis), Ashtottari (108 years, eight lords over 28 nakshatras with Abhijit)
// and Kalachakra (signs in the sequences of the Moon's pada).
//
// The period list is flat: it holds one entry for every moment at which a lord of
// any level changes, each entry carrying the lords of the four levels in force from
// its start. A chart object owns one TcyclesHindous, which builds the periods of the
// system chosen in the options (`iPeriodes`) and answers which lords rule a date.
//
// Lords are numbered in the Indian order: 0 Sun, 1 Moon, 2 Mars, 3 Mercury,
// 4 Jupiter, 5 Venus, 6 Saturn, 7 Rahu, 8 Ketu. Kalachakra periods are ruled by
// signs (0 Aries .. 11 Pisces) held in the same places.

#include "chart/AstroEvent.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Lords and nakshatras ----
// Chart point of an Indian-order lord (9 gives the Ascendant, 16); 31 for any other value.
int IndianLordToPoint(int lord);
// Indian-order lord of a chart point (2→3, 3→5, 4→2, 5→4, 6→6, 10→7, 11→8); other values unchanged.
int PointToIndianLord(int point);

inline constexpr double NakshatraSpan = 13.33333333333;
inline constexpr double PadaSpan = 3.333333333333;
// A sidereal longitude on the scale of 28 nakshatras, Abhijit inserted (the last
// quarter of Uttarashadha and the first fifteenth of Shravana).
double StretchForAbhijit(double x);
// Nakshatra 0..26 of a sidereal longitude, or 0..27 with Abhijit.
int NakshatraIndex(bool abhijit, double longitude);
// Degrees already run in that nakshatra.
double NakshatraPosition(bool abhijit, double longitude);

// ---- One period ----
struct TKPEvent {
  int32_t Level = 0;      // 0 main period, 1 to 3 sub-periods
  int32_t LordIndex = 0;  // the lord's place in the system's sequence (Ashtottari, Kalachakra: the lord or sign)
  int32_t Point = 31;     // 31 for periods; the sub-lord in the sub-lord table
  double Start = 0;       // Julian day (a longitude in the sub-lord table)
  double End = 0;         // Julian day (an ordinal in the sub-lord table)
  int32_t Pada = 0;       // Kalachakra: pada 0..3 of the sequence
  int32_t Group = 0;      // Kalachakra: group 0..3
  QString LordName;       // the yogini's name; Kalachakra main periods: the summary line
  std::shared_ptr<void> Attached;  // an object a caller hangs on the period
  // The lords of levels 0 to 3 in force from the start (a period of level k repeats
  // its own lord from place k on), and one further byte (Kalachakra: the place of the
  // sign in its sequence).
  std::array<uint8_t, 5> Lords{};
  // The start as the date shown in the lists.
  QString StartText() const;
};

// ---- The period systems ----
class TDasa {
public:
  TDasa(TAstroEvent& chart, bool useSecondDate);
  virtual ~TDasa() = default;
  TDasa(const TDasa&) = delete;
  TDasa& operator=(const TDasa&) = delete;

  virtual double GetCurrentStart() { return currentStart; }
  virtual double GetCurrentEnd() { return currentEnd; }
  virtual double GetBirthJulianDay() { return birth; }
  virtual int GetCurrentLord() { return currentLord; }
  virtual void GetLordName(int lordIndex, QString& text);

  double GetPeriodStart(int n) const;
  int GetPeriodLevel(int n) const;
  int GetPeriodLord(int n, int level) const;
  // The chart point of the lord of one level of period n.
  int GetPeriodLordPoint(int n, int level) const;
  // Removes every period starting later than the birth + x days.
  void DeletePeriodsAfter(double x);
  const std::vector<TKPEvent>& Periods() const { return periods; }
  // The chart point of a lord of this system.
  virtual int LordPoint(int lord) const;
  // The Moon's sidereal longitude at the birth, read when the expert was made.
  double MoonLongitude() const { return moon; }

protected:
  TAstroEvent& chart;
  double moon = 0;
  double currentStart = 0, currentEnd = 0;
  double birth = 0;
  int currentLord = 0;
  QString lordName;
  std::array<std::vector<TKPEvent>, 5> levels;
  std::vector<TKPEvent> periods;
  bool useSecondDate;
  // Clock-time shift of the birth place at the birth (days), applied to the starts
  // shown, and the start shift of the periods being created.
  double zoneShift = 0;
  double startOffset = 0;

  // A period from the current start and end (the start offset added).
  TKPEvent NewPeriod(int level, int lordIndex, double start, double end) const;
  // Fraction of the Moon's nakshatra (or pada) already run at the birth.
  double ElapsedPortionAtBirth(bool pada);
};

class TGenericNakshatraDasaExpert : public TDasa {
public:
  TGenericNakshatraDasaExpert(TAstroEvent& chart, bool useSecondDate) : TDasa(chart, useSecondDate) {}
  void GetLordName(int, QString& text) override { text.clear(); }
  virtual void BuildMainPeriods(int level);
  virtual void BuildSubPeriods(int level, const TKPEvent& parent);
  virtual void GetSystemName(QString& text) { text.clear(); }
  virtual bool IsAvailable() { return true; }
  // Main lord and sub-lord (Indian order, or signs) of a sidereal longitude.
  virtual void LocatePada(int& mainLord, int& subLord, double longitude);
  // Sub-lord divisions of the nakshatras from longitude a to longitude b.
  virtual void BuildSubLordTable(double a, double b, double baseOrdinal);
  virtual int GetLordCount() { return 9; }
  virtual int GetCycleYears() { return 120; }
  virtual int GetLordAt(int position) { return position; }
  virtual int GetFirstLord(int nakshatra) { return nakshatra; }
  virtual double GetPeriodYears(int position) { return position; }

  // Builds the whole list: main periods, sub-periods of three further levels, tidied.
  void ComputePeriods();
  const std::vector<TKPEvent>& SubLordTable() const { return subLordTable; }

protected:
  std::vector<TKPEvent> subLordTable;
  virtual bool UsesAbhijit() const { return false; }
  // Years after which the system's periods come round again (the list covers one such span).
  virtual double CycleDays();
  void CollectLevel(int level);
  void TidyPeriods();
  virtual void AdjustForSystem() {}
  void SortPeriods();
  friend class TcyclesHindous;
};

class TVimsottariBaseDasaExpert : public TGenericNakshatraDasaExpert {
public:
  using TGenericNakshatraDasaExpert::TGenericNakshatraDasaExpert;
  void GetSystemName(QString& text) override { text = QStringLiteral("Vimsottari"); }
  int GetLordCount() override { return 9; }
  int GetCycleYears() override { return 120; }
  int GetLordAt(int position) override;
  int GetFirstLord(int nakshatra) override;
  double GetPeriodYears(int position) override;
};

class TVimsottariDasaExpert : public TVimsottariBaseDasaExpert {
public:
  using TVimsottariBaseDasaExpert::TVimsottariBaseDasaExpert;
  // Years of the first main period still to run at the birth; its nakshatra 0..26.
  double GetBirthBalance(int& nakshatra);
};

class TYoginiDasaExpert : public TGenericNakshatraDasaExpert {
public:
  using TGenericNakshatraDasaExpert::TGenericNakshatraDasaExpert;
  void GetLordName(int lordIndex, QString& text) override;
  void GetSystemName(QString& text) override { text = QStringLiteral("Yogini"); }
  int GetLordCount() override { return 8; }
  int GetCycleYears() override { return 36; }
  int GetLordAt(int position) override;
  int GetFirstLord(int nakshatra) override;
  double GetPeriodYears(int position) override;

protected:
  void AdjustForSystem() override;
};

class TAshtottariDasaExpert : public TGenericNakshatraDasaExpert {
public:
  TAshtottariDasaExpert(TAstroEvent& chart, bool useSecondDate);
  void GetSystemName(QString& text) override { text = QStringLiteral("Ashtottari"); }
  void BuildMainPeriods(int level) override;
  void BuildSubPeriods(int level, const TKPEvent& parent) override;
  int GetLordCount() override { return 8; }
  int GetCycleYears() override { return 108; }
  int GetLordAt(int position) override;
  // The sequence place of the lord of a nakshatra of the 28 (Abhijit counted).
  int GetFirstLord(int nakshatra) override;
  double GetPeriodYears(int position) override;
  // Sequence place of an Indian-order lord 0..7; -1 for Ketu and other values.
  static int PositionOfLord(int lord);

protected:
  bool UsesAbhijit() const override { return true; }
  std::array<int, 8> sequence{};
  std::array<double, 8> years{};
};

class TKalachakraDasaExpert : public TGenericNakshatraDasaExpert {
public:
  TKalachakraDasaExpert(TAstroEvent& chart, bool useSecondDate);
  void GetSystemName(QString& text) override { text = QStringLiteral("Kalachakra"); }
  void BuildMainPeriods(int level) override;
  void BuildSubPeriods(int level, const TKPEvent& parent) override;
  void LocatePada(int& mainSign, int& subSign, double longitude) override;
  void BuildSubLordTable(double, double, double) override { subLordTable.clear(); }
  int GetLordCount() override { return 12; }
  int GetCycleYears() override { return 120; }
  int GetLordAt(int position) override { return position; }
  double GetPeriodYears(int sign) override;
  // The ruler of a sign 0..11 (the lord whose point stands for the sign's period).
  int LordPoint(int sign) const override;
  int Deha() const { return deha; }
  int Jeeva() const { return jeeva; }

  // The tables of the system.
  static int GroupOfNakshatra(int nakshatra);
  static const std::array<int, 9>& Sequence(int group, int pada);
  static int Paramayus(int group, int pada);
  static int SignYears(int sign);

protected:
  void AdjustForSystem() override;
  int deha = 0;
  int jeeva = 0;
};

// ---- The chart's period computation ----
class TcyclesHindous {
public:
  explicit TcyclesHindous(TAstroEvent& chart);
  ~TcyclesHindous();
  TcyclesHindous(const TcyclesHindous&) = delete;
  TcyclesHindous& operator=(const TcyclesHindous&) = delete;

  // Frees the current expert and builds the periods of the system of the option
  // `iPeriodes` (0 Vimsottari, 1 Kalachakra, 2 Yogini, 3 Ashtottari; any other
  // value leaves no expert) from the birth of the chart's second record.
  void CreateDasaExpert();
  // The chart was computed again: the periods are built afresh on their first use, from
  // the chart and the settings as they then stand (a chart computed only to be drawn,
  // counted or scored never pays for them).
  void MarkStale();
  // CreateDasaExpert unless the periods in place were built for the same birth, Moon
  // and settings (a chart whose states come from a cache still gets its periods).
  void EnsureDasaExpert();
  // The periods of the chart as the settings stand, built on first use (a chart computed
  // only to be drawn or searched never pays for its eight thousand periods).
  TGenericNakshatraDasaExpert* Expert() const;
  // Index of the period in force at a Julian day; -1 before the first one.
  int PeriodIndexAt(double x) const;
  // Lords of levels 0..3 in force (-1 each when no period is in force).
  void GetLordsAt(std::array<int, 4>& lords, double x) const;
  // Points of the lords of levels 0..2 in force (empty when none).
  void LordsSetAt(TPointSet& set, double x) const;
  int PeriodCount() const;

private:
  // What the periods in place were built from.
  struct TKey {
    int system = -1;
    double birth = 0, moon = 0, yearSetting = 0, ayanamsaCorrection = 0, zone = 0;
    int ayanamsa = 0;
    bool byTime = false;
    QString place;
    bool operator==(const TKey&) const = default;
  };
  TKey CurrentKey() const;
  TAstroEvent& chart;
  mutable std::unique_ptr<TGenericNakshatraDasaExpert> expert;
  mutable TKey built;
  mutable bool stale = false;
};

// Newton search of the moment (Julian day, UT) at which the Moon reaches a longitude
// of the settings' zodiac, from the date's Julian day (which it moves to the moment
// found); at most 21 steps.
double FindMoonLongitudeTime(TJulianDate& date, double longitude);
// Longitude of the Sun (0) or the Moon (1) in the zodiac of the settings, with its
// daily speed, at a Julian day in UT.
double LuminaryLongitudeAt(int body, double& speed, double jd);

#pragma once
// The events a transit search finds over a period (aspects of moving bodies to natal
// points or to each other, ingresses into natal houses and signs, stations, eclipses
// and lunar phases), one TTransinfos each, in a list that sorts them by one of nine
// keys, drops near repeats and keeps a period. Records are copied in and out, so a
// caller's record never shares an entry of the list.
#include <QString>
#include <cstdint>
#include <vector>

class TAstroEvent;

// Event kinds.
enum : uint8_t {
  TransitStationDirect = 3,
  TransitStationRetrograde = 4,
  TransitAspect = 11,
  TransitHouseIngress = 15,
  TransitSignIngress = 16,
  TransitEclipse = 17,
  TransitLunarPhase = 18
};

struct TTransinfos {
  double ExactJD = 0;     // the exact moment, on the search's date scale
  double StartJD = 0;     // the aspect enters its orb; 0 when not computed
  double EndJD = 0;       // it leaves the orb; 0 when not computed; never below StartJD when both are set
  uint8_t EventKind = 0;  // 3, 4, 11, 15, 16, 17 or 18 above
  int32_t Retro1 = 0;     // -1 when the first body is retrograde at the event (stations: -1)
  int32_t Retro2 = 0;     // the same for the second point
  int32_t AspectType = 0; // 0..50; 51 for an event that is no aspect
  int32_t Body1 = 0;      // the moving point 0..43
  int32_t Body2 = 0;      // the aspected point; 31 (no point) for other kinds
  int32_t Body3 = 0;      // 31 from the engine
  double Lon1 = 0;        // longitude of Body1 at the event, chart zodiac
  double Lon2 = 0;        // longitude aimed at: the point, the cusp + 1e-7 or the sign's start + 1e-11
  int32_t NatalFlagB = 0; // non-zero: Body1 is the natal point
  int32_t ToNatal = 0;    // -1 an aspect to the natal chart, 0 between moving bodies
  int32_t Spare1 = 0, Spare2 = 0;
  int32_t HouseNumber = 0;  // house 1..12 entered by a house ingress
  int32_t Spare3 = 0, Spare4 = 0;
  QString Text;             // eclipse type, lunar phase name
  uint8_t Dominance = 0;    // which of the two points dominates (0..3)
  int32_t Spare5 = 0;
  int32_t House1 = 0;       // natal house of Body1 (the house entered for house ingresses)
  int32_t House2 = 0;       // natal house of the second point; 0 when there is none
  int32_t ChartKind = 0;    // chart kind of the technique that produced the event
  double ZoneOffset = 0;    // zone offset of the natal place at ExactJD, in days
  double ShiftedJD = 0;     // ExactJD - ZoneOffset
  bool operator==(const TTransinfos&) const = default;
};

class TTransitList {
 public:
  // The sort keys: 0 ExactJD, 1 aspect angle, 2 Body1, 3 Body2, 4 Dominance, 5 StartJD,
  // 6 EndJD, 7 Lon1, 8 Lon2; any other key makes all entries equal.
  static void SetSortKey(int key);
  static int SortKey();
  // Two entries closer than this (days) may be repeats of one event.
  static constexpr double kRepeatWindow = 0.0104;

  void AddTransit(const TTransinfos& record);
  // The record at `index`; the empty record for an index outside the list.
  void GetTransit(int index, TTransinfos& record) const;
  const TTransinfos& operator[](int index) const;
  void DeleteTransit(int index);
  void Clear() { Items.clear(); }
  int Count() const { return int(Items.size()); }

  // -1, 0 or 1 by the current key.
  static int CompareTransits(const TTransinfos& a, const TTransinfos& b);
  // Orders the list by the current key, then removes the repeats.
  void Sort();
  void RemoveDuplicates();
  // Removes every entry whose ExactJD lies before `firstDay` or after `lastDay`.
  void KeepPeriod(double firstDay, double lastDay);

  // The natal chart of the search (set by the engine, not owned).
  TAstroEvent* NatalChart = nullptr;

 private:
  std::vector<TTransinfos> Items;
  static const TTransinfos& EmptyRecord();
};

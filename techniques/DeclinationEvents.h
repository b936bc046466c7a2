#pragma once
// The declinations of the chart points followed step by step over a period, and the
// moments at which they meet: parallels and contra-parallels of two moving points or
// of a moving point with the declination another point had at the first step, the
// peaks of a point's declination and its crossings of the celestial equator. Within a
// step the declinations are taken as straight lines, so a meeting falls at a fraction
// of the step.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TAstroEvent;

// Points 0..25 have a column (Sun .. the Priapus variants); 31 names no point.
inline constexpr int kDeclPointCount = 26;
inline constexpr int kDeclNoPoint = 31;
// The event list holds at most this many events; later candidates are dropped.
inline constexpr int kMaxDeclEvents = 9200;

// The kinds of event, with the key of their name.
enum TDeclEventKind : uint8_t {
  DeclRadixParallel = 0,     // "parallradix"
  DeclParallel = 1,          // "parall"
  DeclCulmination = 2,       // "culm"
  DeclEquatorCrossing = 3,   // "intersectH"
  DeclContraParallel = 4,    // "contrapara"
  DeclRadixContraParallel = 5  // "contrapradix"
};
// The text key of an event kind's name.
const char* DeclEventKindKey(int kind);

struct TDeclEvent {
  uint8_t EventKind = 0;
  double DayOffset = 0;     // steps from sample 0, fraction included
  float Declination = 0;    // degrees, at the event
  uint8_t Point1 = 0;
  uint8_t Point2 = kDeclNoPoint;
  int Step = 0;             // the sample at which it was found
};

// A closed interval of declinations between two samples (see DeclStepInterval).
struct TDeclInterval {
  double Low = 0;
  double High = 0;
};
// The interval swept between a and b; a single value is widened by a millionth.
TDeclInterval DeclStepInterval(double a, double b);
bool DeclIntervalsOverlap(const TDeclInterval& i, const TDeclInterval& j);
// Two segments over one step, A from a0 to a1 and B from b0 to b1: the fraction of the
// step at which they cross, or 10 when they do not within it (or are parallel);
// `value` gets A's value at that fraction in every case.
double StepCrossing(double a0, double a1, double b0, double b1, double& value);

// The table of declinations of one period and the events found in it.
class TDeclinationSearch {
public:
  TDeclinationSearch();
  // Which points take part (the active points, the Part of Fortune never).
  std::array<bool, kDeclPointCount> TakesPart{};
  // Declinations[d][p]: point p at sample d (single precision, as kept for the graph).
  std::vector<std::array<float, kDeclPointCount>> Declinations;
  std::vector<TDeclEvent> Events;
  // A candidate was dropped because the list was full.
  bool LimitReached = false;

  // Appends sample d (the next one) and looks for the events it closes.
  void AddSample(const std::array<float, kDeclPointCount>& declinations);
  // After the last sample: culminations first, the list cleaned.
  void Finish();

  // Points swapped so that the lower number comes first; the later of two events of
  // the same step, points and kind removed; a contra-parallel removed where a
  // parallel of the same family and the same two points falls on the same rounded day
  // (the parallel taking the earlier place of the two).
  void RemoveDuplicateEvents();
  void SortEventsByDate();
  // The events of one kind moved to the front, in their order.
  void MoveKindToFront(int kind);

  int DayCount() const { return int(Declinations.size()) - 1; }

private:
  double At(int p, int d) const { return Declinations[size_t(d)][size_t(p)]; }
  // Counts the candidate when its crossing falls inside the step; true when counted.
  bool Count(TDeclEvent e, double t, double value);
  // RemoveDuplicateEvents for a list that was clean before its last event.
  void CleanLastEvent();
  void SearchSample(int d);
};

// The window chart's period sampled: kinds 0 progressed (a day a year after birth),
// 1 converse (a day a year before birth), 2 transits (a calendar day from the start
// date). The chart's two records end as they began, also when a computation throws.
struct TDeclinationPeriod {
  int Kind = 0;
  int StartDay = 0, StartMonth = 0, StartYear = 0;
  int DayCount = 0;
  int YearOffset = 0;  // kinds 0 and 1: the chosen year less the birth year
  double StartJD = 0;  // birth (kinds 0, 1) or the start date at 0 h (kind 2)
};
// Samples the chart over the period into `search` (events included); `progress` gets
// each sample's number. False when a computation failed: the search is then empty.
bool SampleDeclinations(TAstroEvent& chart, TDeclinationPeriod& period, TDeclinationSearch& search,
                        const std::function<void(int)>& progress = {});
// Whether a point of the chart takes part in the search.
bool DeclPointTakesPart(int point);

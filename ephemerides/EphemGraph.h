#pragma once
// The computation behind the graphic ephemeris: the chart's points sampled once a day
// over a period, and the moments between two sampled days at which a moving point
// reaches an exact aspect to another moving point (mundane hits) or to a point of the
// natal chart (radix hits). No widget: the dials and the window draw what this holds.
//
// The days are computed on worker threads (each with its own chart and a copy of the
// calling thread's options); the hit search then runs over the days in date order on
// the calling thread, so that any number of workers gives the same hits.
#include "foundation/ChartRecords.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TChartThreadState;

inline constexpr int kEphemGraphBodies = 30;      // points 0..29 are sampled
inline constexpr int kEphemGraphMaxDays = 5600;   // sampled days of one period at most
// Further hits are dropped. A year of the Moon and some twenty points against each other
// and the natal chart makes well over 10000.
inline constexpr int kEphemGraphMaxHits = 60000;

// The dial a window shows (stored in app.ini "ASTRO"/"EphemGraph").
enum TEphemGraphDial { Dial360 = 0, DialUranian = 1, Dial30 = 2 };
// World units per degree of the dial's own scale (each dial is 360 units high); 0 for
// an unknown mode.
int DialFactor(int mode);

// One exact aspect.
struct TEphemGraphHit {
  double JD = 0;        // UT julian day of the exact aspect
  double Position = 0;  // longitude of the marked point at that moment
  double Fraction = 0;  // part of the day before the sampled day closing the interval
  uint8_t Body1 = 0;    // the moving point (mundane hits: the smaller number)
  uint8_t Body2 = 0;    // the other point (radix hits: a point of the natal chart)
  int AspectType = 0;   // 0..50: Body1 stands at AspectAngle(AspectType) from Body2
  int16_t Day = 0;      // the sampled day (1-based) that closed the interval
  bool Radix = false;
  bool operator==(const TEphemGraphHit&) const = default;
};

// The daily positions of a period: day 0 is the first sampled day again (the start of
// every curve), day d (1..Days) is StartJD + d - 1 at 0h UT.
struct TEphemGraphDays {
  double StartJD = 0;
  int Days = 0;
  std::vector<std::array<double, kEphemGraphBodies>> Longitude;  // [day][point], 0..360
  float Fold45(int point, int day) const;
  float Fold30(int point, int day) const;
  float DayLongitude(int point, int day) const;
};

// A longitude pair of one step more than half a turn apart crosses the end of the
// circle: the smaller one is moved a turn (`period` degrees: 360, or 45 and 30 for the
// folded dials) up, so that the step runs straight between them.
void UnwrapPair(double& a, double& b, double period = 360.0);
// A target on the circle moved a turn up when the arc [lo, hi] runs past `period` and
// the target lies in that part of it.
double UnwrapTarget(double target, double lo, double hi, double period = 360.0);
// Whether `target` lies on the step from `from` to `to` (either direction, at most half
// a turn), the ends included.
bool InArc(double target, double from, double to);
// The part of the step, counted back from `to`, at which the target is reached: 0 at
// `to`, 1 at `from` (values beyond 1 give 0).
double HitFraction(double target, double from, double to);
// Whether a hit of aspect type `t` is kept for a window of dial `mode`.
bool IsModeAspect(int t, int mode);

// The days of the period, on `workers` threads (at least one) that each install
// `state`. `progress` (calling thread) hears of the days done; `cancel` (any thread)
// stops the sampling: nothing is answered then.
using TEphemGraphProgress = std::function<void(int done, int total)>;
using TEphemGraphCancel = std::function<bool()>;
std::optional<TEphemGraphDays> SampleEphemGraphDays(const TChartThreadState& state, const TEphem& chart,
                                                    double startJD, int days, int workers,
                                                    const TEphemGraphProgress& progress = {},
                                                    const TEphemGraphCancel& cancel = {});

// The search for exact aspects over sampled days.
class TEphemGraphSearch {
public:
  // `radix` holds the natal positions of points 0..43; the active points and the aspect
  // switches are those of the calling thread.
  TEphemGraphSearch(int mode, const std::array<double, PointCount>& radix);
  // Every hit of the days, in date order, duplicates removed. With several workers the
  // days are cut into runs searched side by side and joined in date order: the same hits.
  std::vector<TEphemGraphHit> Run(const TEphemGraphDays& days, int workers = 1);

  void ScanBody(int a, double cur, double prev);
  void TestPair(int a, int b, double x, double from, double to);
  void TestAspect(int t, int a, int b, double x, double from, double to);
  void AddHit(int a, int b, int t, double f);
  // Removes the later of two identical hits (same points, aspect type, pass and day).
  void RemoveDuplicateHits();

  int Mode = Dial360;
  bool RadixPass = false;
  int DayNumber = 0;
  double DayJD = 0;
  std::array<double, PointCount> PrevPos{}, CurPos{}, RadixPos{};
  std::vector<TEphemGraphHit> Hits;

private:
  // Days first..last searched into Hits, the day before first giving the previous places.
  void ScanDays(const TEphemGraphDays& days, int first, int last);
  std::vector<int> Scanned;  // the moving points, in the order they are scanned
  std::vector<int> Targets;  // the active points that take part in the search
  std::vector<int> Aspects;  // the aspect types switched on
};

// Whether point p is left out of the search (the south node, the Part of Fortune, the
// Ascendant and Midheaven, the Priapus points, the Vertex and the prenatal lunations).
bool IsEphemGraphExcluded(int p);
// Whether point p gets a curve: 0..28, the excluded points left out.
bool IsEphemGraphCurve(int p);

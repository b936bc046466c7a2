#pragma once
// The transit search engine. Over a period it finds the moments at which moving points
// make aspects to the points of a natal chart or to each other, enter natal houses or
// signs, and turn retrograde or direct. What moves depends on the technique: the bodies
// at the date (transits), one day of ephemeris for each year of life (secondary
// progressions), primary directions, solar-arc and Naibod directions (every natal point
// advanced by one arc) and the four symbolic points. The engine walks the date in steps:
// each step compares each moving point with its position at the step before, detects
// the crossings of aspect points, cusps and sign boundaries, refines each to its exact
// time (FindExactTime) and, for aspects, the dates on which the aspect enters and leaves
// its orb. Every event becomes a record of the engine's list.
//
// A caller creates the engine on a chart whose second record holds the natal chart,
// sets the start with SetStartDate, calls ComputeStep once per step (from a timer) until
// the date passes the period's end, then sorts, cleans and shows the list. For its life
// the engine holds the chart in the transit state (kind 180, the chart record replaced,
// its own active point set); destroying it puts everything back.
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <span>

#include "chart/AstroEvent.h"
#include "transits/TransitList.h"
#include "transits/TransitOptions.h"

class TTransits {
 public:
  // The engine on `chart`, its options loaded; nullptr when a settings file it needs is
  // missing or malformed: the error box "Erreur init transits" names the file, and the
  // chart is left as it was.
  static std::unique_ptr<TTransits> Create(QObject* owner, TAstroEvent& chart);
  ~TTransits();
  TTransits(const TTransits&) = delete;
  TTransits& operator=(const TTransits&) = delete;

  // Prepares the first step of a search with `technique` (-1 keeps the options' one).
  void SetStartDate(int technique);
  // One step (four sub-steps with the symbolic points).
  void ComputeStep();
  // The active point set from the options: the moving bodies, or the lords of the
  // Indian periods running at the chart's date; never the Part of Fortune.
  void SetActivePoints();
  // Angles, Part of Fortune and cusps of the moving chart at a Julian day.
  void ComputeAnglesAndHouses(double julianDay);
  // The chart of an event of the list, for the windows to open: cast by the search's
  // technique at the event's moment from the natal chart (CastTechniqueChart), with the
  // natal houses and the angles as the search moved them, and the Part of Fortune.
  // `transitKind` is the kind of a plain transit chart. The engine's own chart, active
  // point set and search state are left as they were.
  TEphem ChartOfEvent(const TTransinfos& event, int transitKind);
  // Special events the list windows and the month calendar add.
  void AddSolarEclipse(int type, double julianDay);
  void AddLunarEclipse(int type, double julianDay);
  void AddLunarPhase(int phase, double julianDay);
  // The chart kind of the technique (0 transits 106, 1 secondary progressions 153,
  // 2 primary directions 151, 3 solar arc 152, 4 Naibod 131, other 106); also stored in
  // the program-wide value that the exact-time search reads.
  int TransitChartKind();

  // Run once per sub-step, after the positions are computed and before detection, so
  // that a window can let its pending messages run; it must neither destroy nor
  // restart the engine.
  std::function<void()> PendingEvents;

  QPointer<QObject> Owner;
  TAstroEvent* Event = nullptr;  // not owned
  std::unique_ptr<TOptionsTransits> Options;
  TTransitList Transits;
  TEphem WorkEphem;    // the moving chart at the current step
  TEphem NatalEphem;   // the natal (second) record, kind 107
  TEphem SavedChart, SavedSecond;
  int PreviousKind = 0;
  TPointSet SavedActivePoints = 0;
  // Per sub-step 0..3 and point 0..43: the position at the previous and current step.
  std::array<std::array<double, PointCount>, 4> PrevPositions{}, CurPositions{};
  int SubStep = 0;
  bool FirstStep = true;
  bool ResetAge = true;
  bool OrbSpansOn = true;
  double Age = 0;
  uint8_t ImportFlag = 0;

 private:
  explicit TTransits(TAstroEvent& chart);

  // Steps and positions.
  double NextStepDate();
  void ComputeBodiesForStep(int kind);
  // The points that moving bodies may aspect among the moving chart (their transit
  // targets that the pair rules let through), which a step must place at its date.
  TPointSet MovingPassTargets() const;
  void ProgressedPositions();
  void SymbolicPositions(int kind);
  void DirectedPositions();
  double TransitPosition(int p, double julianDay);
  double TargetLongitude(int t);
  void PeriodLordBodies(double julianDay);
  void AnglesAndHousesOf(TAstroEvent& ev, double julianDay);
  bool IsLordAt(int p, int t, double julianDay);

  // Detection.
  void DetectEvents(int p, int kind, double previous, double current);
  // An aspect type searched and its angle.
  struct TSearchedAspect {
    int type = 0;
    double angle = 0;
  };
  // The aspect types of p searched, given once for all its targets.
  // `moving` is TargetLongitude(p), read once per step for all the targets of p.
  void AspectsOfPair(int p, int t, int kind, double lo, double hi, std::span<const TSearchedAspect> aspects,
                     double moving);
  bool PairAllowed(int p, int t) const;
  // An aspect of type a whose exact place x (the target's place plus the aspect's angle)
  // was crossed during the step [lo, hi] of p: its event, timed.
  void AspectCandidate(int a, int p, int kind, int t, double lo, double hi, double x);

  // Events.
  void AspectEvent(int p, int t, int kind, double fraction, int a);
  void HouseIngressEvent(int p, int house, int kind, double fraction);
  void SignIngressEvent(int p, int sign, int kind, double fraction);
  void StationEvent(int p);
  // The speed of p at a day, in degrees a day, as the station search reads it.
  double StationSpeed(int p, double julianDay);
  // The moment within [from, to] at which p's speed changes sign; -1 when it keeps its
  // sign there and half a day beyond either end.
  double StationTime(int p, double from, double to);
  // A hundredth of a second: the station search stops when its bracket is narrower.
  static constexpr double kStationPrecision = 1e-7;
  void AddSpecialEvent(int eventKind, int p, const QString& text, int toNatal, int natalFlagB, int retro2,
                       int retro1, int q, double julianDay);
  void AddBodyEvent(int body, int eventKind, const QString& text, double julianDay);
  // The estimate of an exact time taken on by Newton's steps on the bodies' own motion
  // (transits, progressions), so that the exact-time search finds it exact at once; the
  // estimate as it was wherever the steps cannot be trusted.
  // `settled`, when given, is set when the answer needs no further search: a last step to
  // a fixed target so small that its own error is far below a millisecond.
  double NewtonEstimate(int p, int t, bool fixedTarget, double target, double angle, double estimate,
                        bool* settled = nullptr);
  // The record of an ingress of p over the longitude `aim`, at its exact moment; false
  // when the period filter refuses it or the search finds no moment.
  bool IngressRecord(TTransinfos& record, uint8_t eventKind, int p, int kind, double estimate, double aim);
  // The exact time of a crossing of p over a fixed longitude (ingresses); 0 when none.
  double ExactCrossing(int p, double estimate, double target, double& lon1);
  void SetZoneFields(TTransinfos& record);
  void SplitOrb(double orb, double& after, double& before) const;

  // Orb spans.
  void OrbSpan(TTransinfos& record, int a, int p, int t, double exact, double after, double before);
  double OrbEdgeSearch(int p, int t, int a, double from, int direction);
  bool WithinOrb(int p, int t, int a, double posP, double posT, double angle, bool& halve) const;

  // Dates of the chart and of the moving record.
  double ChartDay() const { return Event->Chart.Date.Jjulien(); }
  void SetChartDay(double jd) { Event->Chart.Date.SetJjulien(jd); }
  double WorkDay() const { return WorkEphem.Date.Jjulien(); }
  void SetWorkDay(double jd) { WorkEphem.Date.SetJjulien(jd); }
  bool SunMoved() const { return PrevPositions[SubStep][0] != CurPositions[SubStep][0]; }
  bool NatalPass() const { return Options->ToNatalPass != 0; }
  int Technique() const { return Options->Technique; }

  // The symbolic code of the sub-step being searched (91 + SubStep with technique 5).
  int stepKind_ = 106;
  // The moving points' speeds at the start of the step being searched.
  std::array<double, 28> prevSpeeds_{};
};

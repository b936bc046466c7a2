#pragma once
// The derived-chart calculators: a calculator computes a chart of its kind (a
// return, a progression, a direction...) into a chart object from the chart's
// natal (second) record. The factory maps a chart kind to its calculator.

#include "chart/AstroEvent.h"
#include "chart/ChartCalculators.h"

#include <memory>

class TAstroCalculs : public TChartCalculator {
public:
  // The option argument is accepted and not used.
  TAstroCalculs(TAstroEvent& event, int option, int kind);
  ~TAstroCalculs() override;
  TAstroCalculs(const TAstroCalculs&) = delete;
  TAstroCalculs& operator=(const TAstroCalculs&) = delete;

  // The base calculator changes nothing.
  void Calculate() override {}
  int Kind() const { return kind; }

protected:
  TAstroEvent& event;
  int16_t savedTargetYear = 0;
  double savedMoonLongitude = 0;
  int32_t sourceKind = 0;
  tcity savedPlace;
  int savedPlaceIndex = -1;  // negative: no place kept
  int32_t savedPlaceExtra = 0;
  // Work charts, owned: the natal copy, the chart as it was at creation, the natal
  // chart before the derived chart is finished, and the chart being prepared.
  std::unique_ptr<TEphem> natalWork;
  std::unique_ptr<TEphem> initialChart;
  std::unique_ptr<TEphem> natalBackup;
  std::unique_ptr<TEphem> targetWork;
  uint8_t quiet = 0;
  int32_t kind = 0;
};

// The calculator of a chart kind bound to the chart object. Kinds without a
// calculator of their own get the base one, which computes nothing; kinds whose
// calculator is not available in this program give nullptr. The zodiac of
// returns is put back as it was, and the chart and its natal record show their
// plain (not divisional) charts afterwards.
std::unique_ptr<TAstroCalculs> CreateCalculator(TAstroEvent& event, int kind);

// Makes the chart object reach the calculators (RunPrimaryDirections and the like);
// the program and the tests call it once at start.
void InstallCalculators();

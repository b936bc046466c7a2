#pragma once
// The Arabic parts window: one table listing, for a chart, every part of the
// configuration's formula file with its position, its formula, its house and the
// planets it aspects. Built once, on the window's own copy of the chart; a formula
// line that cannot be read shows its message in its row and the others still show.
#include "foundation/WindowObject.h"

#include <QString>
#include <functional>
#include <memory>

class TCalcParts;
class QWidget;
struct Tpart;

class TParts_arabes : public TWindowObject {
public:
  // The window on a copy of `chart`, its page written. nullptr when the formula file
  // or the template cannot be read or the page cannot be written (the user was told).
  static std::unique_ptr<TParts_arabes> Create(TAstroEvent& chart, const QString& title);
  ~TParts_arabes() override;

  TAstroEvent* Chart() override { return Event.get(); }
  QString IdentifyingText() const override { return Description; }
  bool HandleCommand(const QString& url) override;

  // The aspects of a longitude taken as a point of the chart (orb 1°, 30′ for the
  // conjunction) to the points 0..29, as glyph pairs separated by ", ".
  QString PartAspects(double longitude);

  // Installed by the main window: help, copying the tab's page, its Save As, and the
  // closing of the window's tab.
  std::function<void(int)> ShowHelpTopic;
  std::function<void()> CopyPage;
  std::function<void()> SavePageAs;
  std::function<void()> CloseWindow;
  QWidget* Owner = nullptr;

  std::unique_ptr<TAstroEvent> Event;
  std::unique_ptr<TCalcParts> Calc;
  QString Title, PageFile, PrintFile, Description, ChartData;

private:
  TParts_arabes();
  bool BuildPage();
  QString PartRow(const Tpart& part);
};

// The counter of the parts windows' temporary files (shared by all of them).
int PartsArabesCounter();

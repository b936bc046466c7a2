#pragma once
// The planetary hours window (kind "PlanetaryHours"): for one day at the chart's place,
// the ruler of the day and the start and ruler of its twelve day hours and twelve night
// hours, beside the text on the day's ruler. The user steps a day back or on, picks a
// date or another place, prints, copies or saves the page. The frame page is written
// once; every day shown writes a table and a text that the frame page loads.
#include "chart/PlanetaryHours.h"
#include "ephemerides/DocumentWindow.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class TPlanetaryHour : public TDocumentWindow {
public:
  // The window on a copy of `chart`, its first day built; nullptr when a page could not
  // be written (the user was told).
  static std::unique_ptr<TPlanetaryHour> Create(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // Builds and shows the hours of the chart's civil date (`chartDay`) or of the civil
  // date holding the julian day `jd` (a date and time on the clock of the window's
  // place), from its sunrise there. False when a file could not be written.
  bool BuildTable(bool chartDay, double jd = 0);
  // The ruler of the shown day by its weekday: 0 Sun, 1 Moon, 2 Mercury, 3 Venus,
  // 4 Mars, 5 Jupiter, 6 Saturn.
  int DayRuler() const;
  // The chart's identity in the page's heading.
  void SetInfosText();
  // The hour's civil time at the window's place, "hh:mm", of a UT julian day.
  QString LocalTimeText(double utJulDay);
  // The body of the help page on planet `ruler` (0..6) as the page shows it.
  static QString DayRulerHelpText(int ruler);

  // Installed by the main window: the caption of the main window, the widget that owns
  // the dialogs and the print window.
  std::function<void(const QString&)> SetMainCaption;
  QWidget* Owner = nullptr;

  QString TitleText;  // the shown day and place, as the page heads it
  double ShownDay = 0;  // the shown civil date at the window's place, julian day of its 0h
  TSunDay ShownStatus = TSunDay::Hours;  // whether the shown day has hours, or why not
  QString TableFile, HelpFile, FramePage;

private:
  TPlanetaryHour(const TAstroEvent& chart, const QString& title);
  QString ChartIdentity;
  QString IdentityHtml();
  bool Print();
};

#pragma once
// The commands that date a chart's year: a solar return read as 24-hour progressions or
// as progressed dates, the dating of a year's aspects, the rectification by the planetary
// periods, the horary question and the primary directions with their method.
class QString;
class TAstroEvent;

// The solar return of the current chart read as 24-hour progressions (kind 212), as
// progressed dates (172) or as solar progressions (214), its page's transit box at the
// return's moment; false when nothing opened. The dates are asked under `caption`, the
// menu text of the command, as each command below is given it.
bool OpenDatingChart(int datingKind, const QString& caption);
void Progressionsen24heures1Click(const QString& caption);
void Datesprogresses1Click(const QString& caption);
// "Rectifier par les périodes planétaires", "Datations" and "Directions primaires".
void Rectifierlethmenatal1Click();
// The rectification window of `chart`, opened from the chart window titled `originTitle`.
void OpenRectification(TAstroEvent& chart, const QString& originTitle);
// "Interroger les astres": the horary question asked in its dialog, then its window.
void Astrologiehoraire1Click();
void Datationdepriode1Click(const QString& caption);
void Directionsprimaires1Click(const QString& caption);

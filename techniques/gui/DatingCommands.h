#pragma once
// The commands that date a chart's year: a solar return read as 24-hour progressions or
// as progressed dates, the dating of a year's aspects, the rectification by the planetary
// periods, the horary question and the primary directions with their method.
class QString;
class TAstroEvent;

// The solar return of the current chart read as 24-hour progressions (kind 212), as
// progressed dates (172) or as solar progressions (214), its page's transit box at the
// return's moment; false when nothing opened.
bool OpenDatingChart(int datingKind);
void Progressionsen24heures1Click();
void Datesprogresses1Click();
// "Rectifier par les périodes planétaires", "Datations" and "Directions primaires".
void Rectifierlethmenatal1Click();
// The rectification window of `chart`, opened from the chart window titled `originTitle`.
void OpenRectification(TAstroEvent& chart, const QString& originTitle);
// "Interroger les astres": the horary question asked in its dialog, then its window.
void Astrologiehoraire1Click();
void Datationdepriode1Click();
void Directionsprimaires1Click();

#pragma once
// The declination graph of a chart (window kind "AstronomicalFM"): the points Sun to
// the Midheaven plotted by right ascension and declination on a picture of the sky band
// chosen by the monitor's width, with the table of their right ascensions and
// declinations; a screen page and a printable page (the picture turned a quarter turn).
#include "ephemerides/DocumentWindow.h"

#include <QPointF>

class Tgraph;

// One sky band: its picture, mode, equator row d, x offset c, pixels per degree of
// declination f and of right ascension e.
struct TDeclBand {
  const char* File;
  int Mode;
  double D, C, F, E;
};
// The band of a monitor `width` pixels wide: up to 1200, 1201-1400, 1401-1800, above.
const TDeclBand& DeclBandForWidth(int width);
// Where a point of right ascension `ra` and declination `dec` (degrees) falls on the
// band's picture `pictureWidth` pixels wide (before rounding).
QPointF DeclGraphPoint(const TDeclBand& band, double ra, double dec, int pictureWidth);

class TDrawAstronomicalEphemeris : public TDocumentWindow {
public:
  // The window on a copy of `chart` for a monitor `monitorWidth` pixels wide (0: the
  // program's screen), its pages written; nullptr when a template or the band's picture
  // is missing (the user has been told).
  static std::unique_ptr<TDrawAstronomicalEphemeris> Create(const TAstroEvent& chart, const QString& title,
                                                           int monitorWidth = 0);
  ~TDrawAstronomicalEphemeris() override;
  bool HandleCommand(const QString& url) override;

  QString ImageFile, PrintImageFile, PrintFile, PrintHeader;
  int MonitorWidth = 0;
  // Where each point was drawn on the picture (device pixels, the glyph's corner).
  std::vector<std::pair<int, QPoint>> Plotted;

private:
  TDrawAstronomicalEphemeris(const TAstroEvent& chart, const QString& title);
  bool Build();
};

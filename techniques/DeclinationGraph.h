#pragma once
// The declinations of a period as a graph: time from left to right, one column of 20
// world units a step, declination from +30° at the top to -30° at the bottom, 5 world
// units a degree; one coloured curve a point, labelled at the left with its glyph and
// its first declination. On screen the graph is a picture whose events are not painted
// but given as positioned hints (JSON) that the page lays over it; on paper the same
// graph is cut into as many pages as its width needs.
#include "techniques/DeclinationEvents.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class Tgraph;

// The symbol of an event kind (TDeclEventKind) in the program's glyph font: ∥ for the
// parallels, ⋕ for the contraparallels, ∧ for a culmination, ⊖ for an equator crossing;
// and its colour (the radix kinds differ from the moving ones by colour only).
QString DeclinationMarkGlyph(int eventKind);
QString DeclinationMarkColour(int eventKind);

// One marker of an event laid over the picture.
struct TDeclHint {
  QRect Rect;  // device pixels
  int EventIndex = 0;
  QString Html;
};

// A point's label at the left of the curves: its first declination and its rectangle
// (world units).
struct TPointLabel {
  double Declination = 0;
  int Point = 0;
  QRect Rect;
};
// The labels of the shown points ordered by their first declination, ascending.
std::vector<TPointLabel> SortPointLabels(const TDeclinationSearch& search, const std::array<bool, kDeclPointCount>& shown);
// The index of a point's label; -1 when it has none.
int PointLabelIndex(const std::vector<TPointLabel>& labels, int point);
// Moves labels apart (three passes) so that no two rectangles overlap: the one of the
// higher declination goes up, and all go down by 10 when one passes the top margin.
void SeparatePointLabels(std::vector<TPointLabel>& labels);

class TDeclinationGraph {
public:
  TDeclinationGraph(Tgraph& graph, const TDeclinationSearch& search, const TDeclinationPeriod& period,
                    const std::array<bool, kDeclPointCount>& shown, double birthJD);

  // The period's title (its kind, or the month and year of a transit start).
  QString PeriodTitle() const;
  // The part of the birth year gone at birth, in world units (0 for transits).
  double BirthdayOffset() const;

  // The screen picture at `zoom`, at least `minWidth` pixels wide; fills Hints.
  QImage DrawScreen(double zoom, int minWidth);
  // The hints of the last screen drawing as the page reads them (JSON), and one of them.
  QByteArray WriteHintJson() const;
  QJsonObject HintJsonEntry(size_t i) const;
  // Every page of the graph on the running print job's printer, whose furniture and
  // page breaks come from the print layer.
  struct TPrintHooks {
    std::function<void()> NewPage;
    std::function<void(const QString&)> Header;
    std::function<void()> Footer;
  };
  void DrawPrinted(const TPrintHooks& hooks);

  std::vector<TDeclHint> Hints;
  int LeftMargin = 70;
  int ScreenOriginX = 70;

private:
  double OriginX(int page) const;
  void DrawBody(double x0, double yoff, bool firstPage);
  void AddMarkerHints(double x0);
  // One marker of `size` world units at (x, y); `point` -1 for none.
  void AddMarkerHint(int size, int eventIndex, const QString& colour, const QString& style, const QString& glyph, int point,
                     int y, int x);

  Tgraph& m_graph;
  const TDeclinationSearch& m_search;
  TDeclinationPeriod m_period;
  std::array<bool, kDeclPointCount> m_shown;
  double m_birthJD;
};

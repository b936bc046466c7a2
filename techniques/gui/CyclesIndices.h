#pragma once
// The cyclic index window (kind "IndiceGouchon"): Gouchon's cyclic index of one century
// as a picture in the page, stepped to the previous or next century or chosen from the
// page's list, printed as a graph on a landscape page. None of the user's charts enters
// the computation: the window computes on a chart of its own.
#include "ephemerides/DocumentWindow.h"
#include "techniques/CyclicIndexGraph.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class Tgraph;
class QWidget;

class TCyclesIndices : public TDocumentWindow {
public:
  // The window of the 21st century, its series computed and drawn, its page written;
  // nullptr when a file could not be written (the user was told). `chart` is the chart
  // of the tab it was opened from.
  static std::unique_ptr<TCyclesIndices> Create(const TAstroEvent& chart);
  ~TCyclesIndices() override;

  bool HandleCommand(const QString& url) override;
  // The series of the shown century.
  void ComputeSeries();
  // The picture of the shown century written and shown in the page.
  bool Draw();
  // The graph printed on a landscape page, headed by the century's title.
  bool Print();
  // Shows century offset n (clamped to the centuries offered).
  void ShowCentury(int century);
  QString CenturyTitle() const { return CyclicCenturyTitle(Century); }
  void SetTitle(const QString& text);

  int Century = 1;
  int Margin = 0;
  TCyclicValues Values{};
  QString PictureFile;
  QString TitleText;  // the title of the shown century, as printed
  QWidget* Owner = nullptr;

private:
  explicit TCyclesIndices(const TAstroEvent& chart);
  void ResetScale();
  QString ImageScript() const;
  std::unique_ptr<TAstroEvent> SeriesChart;
  std::unique_ptr<Tgraph> Graph;
  QImage Bitmap;
  QStringList Pictures;
};

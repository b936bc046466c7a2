#pragma once
// The chart-properties window: the data of one chart as a page in a small modal dialog
// with a "Fermer" button. Callers create it, give it the chart and show it modally.
#include "foundation/ChartRecords.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TBrowserView;

class TInfos : public QDialog {
  Q_OBJECT
public:
  explicit TInfos(QWidget* parent = nullptr);
  // Builds the page of the chart and loads it (waiting for the load).
  void BuildPropertiesHtml(TEphem& chart);
  QString PagePath() const { return pagePath_; }

  QLabel* Image1 = nullptr;
  QPushButton* Button1 = nullptr;
  TBrowserView* EmbeddedWB1 = nullptr;

private:
  QString pagePath_;
};

#include "mainwindow/TextPageServices.h"

#include "mainwindow/ChartInterpPage.h"
#include "texts/InterpDispatcher.h"
#include "texts/TextServices.h"

namespace {

class TTextPageServices : public TChartPageServices {
public:
  bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl, QString& pagePath,
                                int kind) override {
    return ::BuildChartInterpretation(chart, title, pictureUrl, kind, pagePath);
  }
  // The pages show no picture of the chart until the wheel renderer draws one.
  double ChartRotationAngle(TAstroEvent&) override { return 0.0; }
  bool SaveChartImage(TAstroEvent&, const QString&, int, double) override { return false; }
};

}  // namespace

void InstallTextPageServices() {
  static TTextPageServices services;
  InstallTextServices();
  InstallChartPageServices(&services);
}

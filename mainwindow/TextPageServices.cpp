#include "mainwindow/TextPageServices.h"

#include "mainwindow/ChartInterpPage.h"
#include "printing/ChartImages.h"
#include "texts/InterpDispatcher.h"
#include "texts/TextServices.h"

namespace {

class TTextPageServices : public TChartPageServices {
public:
  bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl, QString& pagePath,
                                int kind) override {
    return ::BuildChartInterpretation(chart, title, pictureUrl, kind, pagePath);
  }
  double ChartRotationAngle(TAstroEvent& chart) override { return ::ChartRotationAngle(chart, 0, false); }
  bool SaveChartImage(TAstroEvent& chart, const QString& file, int size, double rotation) override {
    return ::SaveChartImage(nullptr, chart, rotation, size, file, true);
  }
};

}  // namespace

void InstallTextPageServices() {
  static TTextPageServices services;
  InstallTextServices();
  InstallChartPageServices(&services);
}

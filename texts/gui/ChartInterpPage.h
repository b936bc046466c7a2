#pragma once
// The interpretation page of a chart as the main window shows it: the chart's
// picture beside the text, the page built by the interpretation builder (or a
// given page), its accented letters written as HTML entities.
#include <QString>

class TAstroEvent;

// What the interpretation builder and the chart pictures give the page. They are
// installed by their own parts of the program when those start.
class TChartPageServices {
public:
  virtual ~TChartPageServices() = default;
  // Builds the interpretation page of the chart for an interpretation kind under the
  // temporary page name (FileToSendName), showing the picture of `pictureUrl`; gives
  // the page's path and title. False when no page was built.
  virtual bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl,
                                        QString& pagePath, int kind) = 0;
  // The wheel's rotation in degrees for a picture of the chart.
  virtual double ChartRotationAngle(TAstroEvent& chart) = 0;
  // Draws the chart into a picture file of `size`; false when it cannot.
  virtual bool SaveChartImage(TAstroEvent& chart, const QString& file, int size, double rotation) = 0;
};

TChartPageServices* ChartPageServices();
void InstallChartPageServices(TChartPageServices* services);

// The title of the last page built.
QString InterpPageTitle();
// The file of the last interpretation page built (mailed by the mail command).
QString InterpPageFile();

// Builds the interpretation page of a chart for an interpretation kind and returns
// its path. With `pageFile` that page is used and `title` becomes the page title;
// without, the interpretation builder writes the page. With `drawPicture` the
// chart's picture is drawn when it does not exist yet. The chart's date and
// divisional variant are put back at the end. Empty when no page could be built
// (the user is told why).
QString BuildChartInterpPage(TAstroEvent& chart, int kind, const QString& pageFile, bool drawPicture,
                             const QString& title);

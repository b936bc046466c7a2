// Print jobs and chart pages as they come out on a machine without a printer: each job
// asks for a PDF file, whose pages are read back with pdftotext (poppler-utils).
#include "../shared/pdf_text.h"

#include "../shared/test_charts.h"
#include "../mainwindow/when_modal.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "printing/gui/PrintJob.h"
#include "chart/ChartLabels.h"
#include "printing/gui/DlgChooseThm.h"
#include "printing/gui/PrintingCharts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QGroupBox>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QDir>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrintJobTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      GTEST_SKIP() << "pdftotext is not installed";
    TPlacidusDatabaseTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    auto boxes = std::make_unique<TRecordingMessageBoxService>();
    recording = boxes.get();
    keptBoxes = InstallMessageBoxService(std::move(boxes));
    Vars.LineCopyright = QStringLiteral("Cabinet Lune&b&d");
    // Paris, 1 January 2000, 13:00 on the clock of its zone (UT + 1).
    chart = std::make_unique<TAstroEvent>();
    ComputeChartAt(*chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL),
                   107, -1.0);
    chart->Chart.Names[D_nom] = QStringLiteral("Anne Lune");
    UpdateActivePointSet();
  }
  void TearDown() override {
    if (keptBoxes) InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  TRecordingMessageBoxService* Boxes() { return recording; }

  // One page kind of the chart through a chart job into `name`.pdf.
  QString PrintPage(const char* name, void (TPrintingCharts::*page)(), bool landscape = false,
                    TPrintingCharts** used = nullptr) {
    const QString pdf = dir.filePath(QLatin1String(name) + QStringLiteral(".pdf"));
    TPrintingCharts charts(nullptr, *chart, QStringLiteral("Anne Lune"), QStringLiteral("Janvier 2000"));
    charts.PictureFile = picture;
    AnswerPdfDialog(pdf);
    const bool ok = RunPrinterJob(nullptr, QLatin1String(name), landscape, QStringLiteral("waitprint"), nullptr, [&] {
      PrintPageFooter();
      (charts.*page)();
      if (used) {
        gridPages = charts.GridPages;
        perPage = charts.GridChartsPerPage;
      }
    });
    EXPECT_TRUE(ok) << name;
    // MYREL_TEST_PICTURES=<folder> keeps the printed pages for looking at them.
    if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); ok && !keep.isEmpty())
      QFile::copy(pdf, keep + u'/' + QFileInfo(pdf).fileName());
    return ok ? pdf : QString();
  }

  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> keptBoxes;
  TRecordingMessageBoxService* recording = nullptr;
  std::unique_ptr<TAstroEvent> chart;
  QString picture;
  int gridPages = 0;
  std::vector<int> perPage;
};

}  // namespace

// RunPrintJob: a header with the time and the title on the first page, the footer line
// without its codes and the page number on each page; a second job asked while the
// first runs is refused ("waitprr") and the first PDF is whole; the state is cleared.
TEST_F(PrintJobTest, AJobPrintsItsHeaderFooterAndNumbersAndRefusesASecondJob) {
  const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
  const QString second = dir.filePath(QStringLiteral("second.pdf"));
  TDrawChart drawing(nullptr, nullptr, nullptr, chart.get());
  drawing.Graph->SetScale(0.75f);
  bool refused = false;
  TPrintParams params;
  params.Graph = drawing.Graph.get();
  params.Title = QStringLiteral("Liste");
  params.HeaderText = QStringLiteral("Aspects de Anne Lune");
  params.WithHeader = true;
  params.Callback = [&](void*) {
    EXPECT_TRUE(IsPrinting);
    EXPECT_EQ(PrintJob.SideMargin, PrintJob.PageWidth / 18);
    drawing.Graph->SetFont(14);
    drawing.Graph->TextOutF(QStringLiteral("Premier feuillet"), 100, 200);
    // A second job while this one runs.
    TPrintParams other = params;
    other.Callback = [](void*) { ADD_FAILURE() << "the second job printed"; };
    // Refused before any dialog: nothing asks for its file.
    refused = !RunPrintJob(other);
    PrintNewPage();
    PrintPageFooter();
    drawing.Graph->TextOutF(QStringLiteral("Second feuillet"), 100, 200);
  };
  AnswerPdfDialog(pdf);
  QString written;
  ASSERT_TRUE(RunPrintJob(params, &written));
  EXPECT_EQ(written, pdf);
  EXPECT_TRUE(refused);
  ASSERT_FALSE(Boxes()->requests.empty());
  EXPECT_EQ(Boxes()->requests.front().message, GetResTextKey(QStringLiteral("waitprr")));
  EXPECT_FALSE(QFileInfo::exists(second));
  EXPECT_FALSE(IsPrinting);
  EXPECT_FALSE(PrintJob.Open);
  EXPECT_FLOAT_EQ(drawing.Graph->GetScale(), 0.75f);
  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{2}"));
  EXPECT_TRUE(pages[0].contains(time)) << qPrintable(pages[0]);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Aspects de Anne Lune")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Premier feuillet")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Second feuillet")));
  for (int i = 0; i < 2; ++i) {
    const QStringList lines = pages[i].trimmed().split(u'\n');
    const QString last = lines.last().simplified();
    EXPECT_EQ(last, QStringLiteral("Cabinet Lune %1").arg(i + 1)) << "page " << i + 1;
  }
}

// A failing drawing ends the document, says so, claims no success and leaves no job
// behind: the next job prints. A job without a header prints no time line, even after
// a job that had one.
TEST_F(PrintJobTest, AFailedJobSaysSoAndTheNextJobStartsClean) {
  TPrintParams params;
  params.Title = QStringLiteral("Échec");
  params.WithHeader = true;
  params.HeaderText = QStringLiteral("Titre");
  params.Callback = [](void*) { throw std::runtime_error("no ink"); };
  AnswerPdfDialog(dir.filePath(QStringLiteral("fails.pdf")));
  EXPECT_FALSE(RunPrintJob(params));
  ASSERT_EQ(Boxes()->requests.size(), 1u);
  EXPECT_TRUE(Boxes()->requests[0].message.contains(QStringLiteral("Échec")));
  EXPECT_FALSE(PrintJob.Open);
  EXPECT_FALSE(IsPrinting);
  EXPECT_TRUE(PrintJob.FootedPages.empty());

  params.WithHeader = false;
  params.Callback = [](void*) { PrintPageHeader(QStringLiteral("Sans heure")); };
  const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
  AnswerPdfDialog(pdf);
  ASSERT_TRUE(RunPrintJob(params));
  const QString text = PdfText(pdf);
  EXPECT_FALSE(text.contains(QStringLiteral("Sans heure")));
  EXPECT_TRUE(text.contains(QStringLiteral("Cabinet Lune")));
}

// Every chart page of the chart: its pages, the chart's name in the page title, the
// footer and the number on each sheet; the tables' rows (positions of the two-chart
// page, the dasa lords of the Indian page); landscape pages wider than high; the
// settings each page changes come back.
TEST_F(PrintJobTest, EveryChartPageKindPrintsItsPagesWithFootersAndNumbers) {
  picture = dir.filePath(QStringLiteral("calendrier.png"));
  QImage calendar(1200, 800, QImage::Format_RGB32);
  calendar.fill(Qt::white);
  ASSERT_TRUE(calendar.save(picture));
  // The second chart: the same place a day later (apart: the aspect grid is printed).
  chart->Second = chart->Chart;
  chart->Second.Date.SetJjulien(chart->Chart.Date.GetJjulien() + 1.0);
  struct Case {
    const char* name;
    void (TPrintingCharts::*page)();
    bool landscape;
    int pages;
    QStringList texts;
  };
  const Case cases[] = {
      {"classique", &TPrintingCharts::PrintClassicChart, false, 1, {QStringLiteral("Anne Lune")}},
      {"nue", &TPrintingCharts::PrintBareChart, false, 1, {QStringLiteral("Anne Lune")}},
      {"simple", &TPrintingCharts::PrintSimpleChart, false, 1, {QStringLiteral("Anne Lune")}},
      {"indienne", &TPrintingCharts::PrintIndianChart, false, 1, {QStringLiteral("Anne Lune"), DivChartName(8)}},
      {"deux", &TPrintingCharts::PrintTwoCharts, true, 1, {QStringLiteral("Anne Lune"), GetResTextNum(2270)}},
      {"harmoniques", &TPrintingCharts::PrintAllHarmonics, false, 2, {DivChartName(101), DivChartName(112)}},
      {"divisions", &TPrintingCharts::PrintAllDivisionalCharts, false, 4, {DivChartName(0), DivChartName(19)}},
      {"vierge", &TPrintingCharts::PrintBlankChart, false, 1, {}},
      {"calendrier", &TPrintingCharts::PrintBlankChartLandscape, true, 1, {QStringLiteral("Janvier 2000")}},
  };
  const int32_t variant = chart->Chart.VariantType;
  const auto opts = Vars.Opts;
  const uint8_t strip = Vars.RegletteDeclLatDegUsed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdf = PrintPage(c.name, c.page, c.landscape);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(chart->Chart.VariantType, variant);
    EXPECT_EQ(Vars.Opts, opts);
    EXPECT_EQ(Vars.RegletteDeclLatDegUsed, strip);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), c.pages);
    const QString all = pages.join(u'\f');
    for (const QString& t : c.texts) EXPECT_TRUE(all.contains(t.simplified())) << qPrintable(t);
    for (int i = 0; i < c.pages; ++i) {
      // The footer and the number, alone on their line.
      QStringList lines = pages[i].split(u'\n');
      for (QString& line : lines) line = line.simplified();
      EXPECT_TRUE(lines.contains(QStringLiteral("Cabinet Lune %1").arg(i + 1))) << "page " << i + 1;
    }
    const QSizeF size = PdfPageSize(pdf, 1);
    ASSERT_FALSE(size.isEmpty()) << "pdfinfo read no page size";
    EXPECT_EQ(size.width() > size.height(), c.landscape);
  }
  EXPECT_TRUE(Boxes()->requests.empty());
}

// A horary chart read by the horary rules: its classic page carries the aspects of the
// past and future and the almutens in place of the strengths and the aspect grid, its
// Indian page scores the seven planets in points; the print settings the pages change
// come back.
TEST_F(PrintJobTest, HoraryPagesCarryTheHoraryPanelsAndGiveTheirSettingsBack) {
  TKeptValue<bool> tropical(Vars.HoraryTropical), infos(Vars.HoraryInfos);
  TKeptValue<int32_t> table(Vars.PrintDrawTable);
  TKeptValue<uint8_t> strip(Vars.RegletteDeclLatDegUsed);
  Vars.HoraryTropical = true;
  Vars.HoraryInfos = true;
  Vars.PrintDrawTable = 0;
  Vars.RegletteDeclLatDegUsed = 1;
  const auto opts = Vars.Opts;
  chart->Chart.Kind = 109;
  chart->Work.AspectRefresh = -1;
  chart->ComputeAspects();
  const QString classic = PdfText(PrintPage("horaire", &TPrintingCharts::PrintClassicChart));
  for (const char* heading : {"Aspects passés", "Aspects futurs", "Almutens"})
    EXPECT_TRUE(classic.contains(QString::fromUtf8(heading))) << heading;
  const QString indian = PdfText(PrintPage("horaire_indienne", &TPrintingCharts::PrintIndianChart));
  static const QRegularExpression points(QStringLiteral("\\b\\d{2,} pt\\b"));
  EXPECT_EQ(indian.count(points), 7) << qPrintable(indian.left(1500));
  EXPECT_EQ(Vars.PrintDrawTable, 0);
  EXPECT_EQ(Vars.RegletteDeclLatDegUsed, 1);
  EXPECT_EQ(Vars.Opts, opts);
}

// The position table of the two-chart page: one row per active point (16 at most), the
// Sun at 10° 22' of Capricorn and declination 23° S 02' (swetest -b1.1.2000 -ut12
// -p0 -fPlZdD: 280.3689°, -23.0324° = 23°01'56.7" S, to the minute 23°02'; the figure
// held here before, 01', came from cutting the minutes).
TEST_F(PrintJobTest, TwoChartPageListsThePositionsOfBothCharts) {
  chart->Second = chart->Chart;
  const QString pdf = PrintPage("positions", &TPrintingCharts::PrintTwoCharts, false);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("23° S 02"))) << qPrintable(text.left(2000));
  EXPECT_TRUE(text.contains(QStringLiteral("10°")));
  // The same moment: no aspect grid.
  EXPECT_FALSE(text.contains(GetResTextNum(2270)));
  // The grid between the charts from 30 minutes apart on, not at 29.
  for (const int minutes : {29, 30}) {
    SCOPED_TRACE(minutes);
    chart->Second.Date.SetJjulien(chart->Chart.Date.GetJjulien() + minutes / 1440.0);
    const QString apart = PdfText(PrintPage(minutes == 29 ? "apart29" : "apart30", &TPrintingCharts::PrintTwoCharts));
    EXPECT_EQ(apart.contains(GetResTextNum(2270)), minutes == 30);
  }
}

// A window of four wheels asks which two charts go on the page, listing every wheel by
// its label: cancelled, the job prints nothing and the records stay; the third and the
// first wheels chosen print the third wheel's positions first, the chart's under them,
// and the records come back afterwards.
TEST_F(PrintJobTest, TwoChartPageOfFourWheelsPrintsTheTwoChosen) {
  chart->Second = chart->Chart;
  chart->Second.Date.SetJjulien(chart->Chart.Date.GetJjulien() + 1.0);
  NewEphemCopy(&chart->Chart, chart->Wheel3);
  NewEphemCopy(&chart->Chart, chart->Wheel4);
  // The third wheel: its Sun given a northern declination of 12° 30'.
  chart->Wheel3->Date.SetJjulien(chart->Chart.Date.GetJjulien() + 182.0);
  chart->Wheel3->Points[0].Declination = 12.5;
  const double sun = chart->Chart.Points[0].Declination;
  QStringList listed;
  WhenModal<Tdlgchoosethm>([&listed](Tdlgchoosethm* dlg) {
    for (auto* radio : dlg->RadioGroup1->findChildren<QRadioButton*>()) listed << radio->text();
    dlg->reject();
  });
  const QString cancelled = dir.filePath(QStringLiteral("annule.pdf"));
  AnswerPdfDialog(cancelled);
  TPrintingCharts charts(nullptr, *chart, QStringLiteral("Anne Lune"));
  ASSERT_TRUE(RunPrinterJob(nullptr, QStringLiteral("deux"), false, QStringLiteral("waitprint"), nullptr, [&] {
    PrintPageFooter();
    charts.PrintTwoCharts();
  }));
  EXPECT_EQ(listed.size(), 4);
  EXPECT_EQ(listed.value(0), ChartKindLabel(&chart->Chart));
  EXPECT_FALSE(PdfText(cancelled).contains(QStringLiteral("Anne Lune")));
  EXPECT_DOUBLE_EQ(chart->Chart.Points[0].Declination, sun);
  ASSERT_NE(chart->Wheel4, nullptr);

  WhenModal<Tdlgchoosethm>([](Tdlgchoosethm* dlg) {
    dlg->RadioGroup1->findChildren<QRadioButton*>().at(2)->click();
    dlg->RadioGroup2->findChildren<QRadioButton*>().at(0)->click();
    dlg->accept();
  });
  const QString chosen = dir.filePath(QStringLiteral("choisis.pdf"));
  AnswerPdfDialog(chosen);
  ASSERT_TRUE(RunPrinterJob(nullptr, QStringLiteral("deux"), false, QStringLiteral("waitprint"), nullptr, [&] {
    PrintPageFooter();
    charts.PrintTwoCharts();
  }));
  const QString text = PdfText(chosen);
  // The chart's Sun at 23° S 02' (swetest, as above).
  const qsizetype third = text.indexOf(QStringLiteral("12° N 30"));
  const qsizetype natal = text.indexOf(QStringLiteral("23° S 02"));
  EXPECT_GE(third, 0) << qPrintable(text.left(1200));
  EXPECT_GT(natal, third);
  EXPECT_DOUBLE_EQ(chart->Chart.Points[0].Declination, sun);
  ASSERT_NE(chart->Wheel4, nullptr);
  ASSERT_NE(chart->Wheel3, nullptr);
  EXPECT_DOUBLE_EQ(chart->Wheel3->Points[0].Declination, 12.5);
}

// Chart grids: every chart of the set is printed, six to a page.
TEST_F(PrintJobTest, GridsPrintEveryChartSixToAPage) {
  struct Case {
    int charts;
    std::vector<int> perPage;
  };
  const Case cases[] = {{1, {1}}, {6, {6}}, {7, {6, 1}}, {12, {6, 6}}, {13, {6, 6, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charts);
    std::vector<int> codes;
    for (int i = 0; i < c.charts; ++i) codes.push_back(i);
    const QString pdf = dir.filePath(QStringLiteral("grid%1.pdf").arg(c.charts));
    TPrintingCharts charts(nullptr, *chart, QStringLiteral("Anne Lune"));
    AnswerPdfDialog(pdf);
    ASSERT_TRUE(RunPrinterJob(nullptr, QStringLiteral("grid"), false, QStringLiteral("waitprint"), nullptr,
                              [&] { charts.PrintChartGrid(codes, QStringLiteral("Grille")); }));
    EXPECT_EQ(charts.GridChartsPerPage, c.perPage);
    EXPECT_EQ(PdfPages(pdf).size(), qsizetype(c.perPage.size()));
  }
}

TEST(PrintingCharts, CutAtWordKeepsSixtyCharactersAndCutsAtABlankFrom52) {
  const QString sixty(60, u'a');
  EXPECT_EQ(CutAtWord(sixty), sixty);
  const QString longer = QString(55, u'b') + QStringLiteral(" suite");  // blank at 55
  EXPECT_EQ(CutAtWord(longer), QString(55, u'b') + QStringLiteral("..."));
  const QString early = QString(20, u'c') + u' ' + QString(45, u'd');  // blank only before 52
  EXPECT_EQ(CutAtWord(early), early);
}

// Printer settings per printer: the settings of A leave B as it was; read back, A has
// its size, orientation, duplex and colour mode; a printer never saved keeps its own.
TEST(PrinterSettings, EachPrinterKeepsItsOwnSettings) {
  QTemporaryDir dir;
  QSettings store(dir.filePath(QStringLiteral("print.ini")), QSettings::IniFormat);
  QPrinter a;
  a.setPageSize(QPageSize(QPageSize::A5));
  a.setPageOrientation(QPageLayout::Landscape);
  a.setDuplex(QPrinter::DuplexLongSide);
  a.setColorMode(QPrinter::GrayScale);
  QPrinter b;
  b.setPageSize(QPageSize(QPageSize::Letter));
  b.setPageOrientation(QPageLayout::Portrait);
  SavePrinterSettings(b, QStringLiteral("Bureau"), &store);
  SavePrinterSettings(a, QStringLiteral("Salon/Couleur"), &store);
  QPrinter readB;
  LoadPrinterSettings(readB, QStringLiteral("Bureau"), &store);
  EXPECT_EQ(readB.pageLayout().pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(readB.pageLayout().orientation(), QPageLayout::Portrait);
  QPrinter readA;
  LoadPrinterSettings(readA, QStringLiteral("Salon/Couleur"), &store);
  EXPECT_EQ(readA.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(readA.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(readA.duplex(), a.duplex());
  EXPECT_EQ(readA.colorMode(), QPrinter::GrayScale);
  QPrinter unknown;
  const QPageSize::PageSizeId own = unknown.pageLayout().pageSize().id();
  LoadPrinterSettings(unknown, QStringLiteral("Jamais vue"), &store);
  EXPECT_EQ(unknown.pageLayout().pageSize().id(), own);
}

// A picture's format follows its file's extension; the clipboard by its exact name.
TEST_F(PrintJobTest, PictureFormatFollowsTheExtension) {
  struct Case {
    const char* name;
    QByteArray format;  // as QImageReader reads it back
  };
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("png")));
  const Case cases[] = {{"x.png", "png"}, {"png/x.bmp", "bmp"}, {"x.JPG", "jpeg"}, {"clipboard", "bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(QLatin1String(c.name));
    ASSERT_TRUE(SaveChartImage(nullptr, *chart, 0, 50, file, false));
    // A name without ".bmp" is written under its ".bmp" name.
    const QString written = c.format == "bmp" && !file.endsWith(QLatin1String(".bmp")) ? file + QStringLiteral(".bmp") : file;
    QImageReader reader(written);
    EXPECT_EQ(reader.format(), c.format);
  }
  QApplication::clipboard()->clear();
  ASSERT_TRUE(SaveChartImage(nullptr, *chart, 0, 50, QStringLiteral("Clipboard"), false));
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_TRUE(Boxes()->requests.empty());
  // A file that cannot be written is said.
  EXPECT_FALSE(SaveChartImage(nullptr, *chart, 0, 50, dir.filePath(QStringLiteral("absent/x.png")), false));
  EXPECT_EQ(Boxes()->requests.size(), 1u);
}

// The rotation of a heliocentric chart leaves the divisional chart it shows.
TEST_F(PrintJobTest, RotationLeavesTheChartRecordAsItWas) {
  chart->Chart.VariantType = 8;
  chart->Chart.HelioView = 1;
  const TEphem before = chart->Chart;
  ChartRotationAngle(*chart, 0, false);
  EXPECT_EQ(chart->Chart.VariantType, 8);
  EXPECT_EQ(std::memcmp(&before.Points, &chart->Chart.Points, sizeof(before.Points)), 0);
}

// The blank form and the calendar picture need no chart: they print from a window that
// shows none (the month calendar's), over an empty chart.
TEST_F(PrintJobTest, BlankFormAndCalendarPrintWithoutAChart) {
  chart = std::make_unique<TAstroEvent>();
  picture = dir.filePath(QStringLiteral("mois.png"));
  QImage month(600, 400, QImage::Format_RGB32);
  month.fill(Qt::white);
  ASSERT_TRUE(month.save(picture));
  for (auto page : {&TPrintingCharts::PrintBlankChart, &TPrintingCharts::PrintBlankChartLandscape}) {
    const QString pdf = PrintPage(page == &TPrintingCharts::PrintBlankChart ? "vide" : "mois", page);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPages(pdf).size(), 1);
  }
}

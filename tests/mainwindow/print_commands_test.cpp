// The print, picture and copy commands of the "Thèmes" menu as a user meets them,
// offscreen: the machine has no printer, so a print asks for a PDF file, whose text
// is read back (pdftotext); pictures are decoded from the files written.
#include "when_modal.h"
#include "anne_window.h"
#include "../shared/pdf_text.h"

#include "drawing/DrawGraph.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/ChartImages.h"
#include "printing/HtmlPrintPages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "printing/gui/DlgSizeBitmap.h"
#include "printing/gui/SendEmailDlg.h"
#include "printing/gui/PrintMailHost.h"
#include "chartfiles/gui/ChartFilesWindows.h"
#include "foundation/gui/SmallDialogs.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QRegularExpression>
#include <QUrl>
#include "foundation/Folders.h"
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

namespace {

// Types the file name into the save dialog that shows next and confirms it.
void AnswerFileDialog(const QString& path) {
  WhenModal<QFileDialog>([path](QFileDialog* dlg) {
    TypePathAndAccept(dlg, path);
  });
}

class PrintCommands : public TAnneWindowTest {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      GTEST_SKIP() << "a printer is installed: the print dialog is the system's";
    TAnneWindowTest::SetUp();
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
};

}  // namespace

// "Carte du ciel classique" (Ctrl+P's item) writes a PDF page: the chart's name and wheel
// with the positions and, as the print setting asks, the almuten table with the rulers
// of the moment. The design in use is the same afterwards.
TEST_F(PrintCommands, ClassicChartPrintsToPdfWithTheChartsNameAndItsPanels) {
  QAction* print = Item("PrintChart1");
  ASSERT_NE(print, nullptr);
  const uint8_t design = Vars.UsedChart = 3;
  Vars.PrintDrawTable = 1;
  const QString pdf = dir.filePath(QStringLiteral("classique.pdf"));
  AnswerFileDialog(pdf);
  print->trigger();
  ASSERT_TRUE(QFileInfo(pdf).isFile());
  EXPECT_EQ(Vars.UsedChart, design);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // MYREL_TEST_PICTURES=<folder> keeps the printed pages for looking at them.
  if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); !keep.isEmpty())
    QFile::copy(pdf, keep + QStringLiteral("/classique.pdf"));
  const QString text = PdfText(pdf);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read";
  EXPECT_TRUE(text.contains(QStringLiteral("Anne"))) << qPrintable(text.left(400));
  EXPECT_TRUE(text.contains(QStringLiteral("Almutens")));
  EXPECT_TRUE(text.contains(QStringLiteral("Hyleg")));
  EXPECT_EQ(text.count(QChar(u'\f')), 1) << "one page";
  // The Indian page carries the dasa table.
  const QString indian = dir.filePath(QStringLiteral("indienne.pdf"));
  AnswerFileDialog(indian);
  Item("CarteduCielPriodes1")->trigger();
  ASSERT_TRUE(QFileInfo(indian).isFile());
  if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); !keep.isEmpty())
    QFile::copy(indian, keep + QStringLiteral("/indienne.pdf"));
  const QString indianText = PdfText(indian);
  EXPECT_TRUE(indianText.contains(QStringLiteral("Anne")));
  EXPECT_TRUE(indianText.contains(QStringLiteral("dasas")));
}

// A print while another runs is refused with "waitprint"; a cancelled file dialog prints nothing.
TEST_F(PrintCommands, ASecondPrintWaitsAndACancelPrintsNothing) {
  PrintJob.Open = true;
  Item("Cartesimple1")->trigger();
  PrintJob.Open = false;
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, GetResTextKey(QStringLiteral("waitprint")));
  WhenModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
  Item("Cartesimple1")->trigger();
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
  EXPECT_FALSE(PrintJob.Open);
  EXPECT_FALSE(IsPrinting);
}

// The picture of the chart by message, in the three formats its file name asks for, each
// decoding to a picture of the same size (200 %); "Dans un fichier" at 50 % gives a picture
// a quarter as wide and keeps the size asked; the copy puts the picture on the clipboard.
TEST_F(PrintCommands, PicturesInEachFormatAtTheAskedSizeAndOnTheClipboard) {
  TAstroEvent* chart = window->Windows().ChartWinAt(-1)->Event.get();
  QSize size;
  for (const char* name : {"roue.png", "roue.jpg", "roue.bmp"}) {
    SCOPED_TRACE(name);
    const QString file = dir.filePath(QLatin1String(name));
    SendWindowMessage(window->WindowId(), WM_SAVEEVENTIMAGE, file, QVariant::fromValue(chart));
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    if (size.isEmpty()) size = image.size();
    EXPECT_EQ(image.size(), size);
  }
  ASSERT_GT(size.width(), 400);
  // The same picture by the window's message.
  const QString byWindow = dir.filePath(QStringLiteral("fenetre.png"));
  const TWindowId id = window->Windows().Record(window->Windows().GetCurrentIndex()).Id;
  SendWindowMessage(window->WindowId(), WM_SAVEWINDOWCHARTIMAGE, byWindow, QVariant::fromValue(id));
  EXPECT_EQ(QImage(byWindow).size(), size);

  const QString half = dir.filePath(QStringLiteral("moitie.png"));
  WhenModal<TDlgSizeBitmap>([half](TDlgSizeBitmap* dlg) {
    dlg->SpinEdit1->setValue(50);
    AnswerFileDialog(half);
    dlg->accept();
  });
  Item("Dansunfichier1")->trigger();
  EXPECT_EQ(Vars.ZoomBitmap, 50);
  const QImage small(half);
  ASSERT_FALSE(small.isNull());
  EXPECT_NEAR(small.width(), size.width() / 4.0, 3);

  QApplication::clipboard()->clear();
  Item("Copierdanslepressepapiers1")->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_NEAR(copied.width(), size.width() / 2.0, 3);
}

// "Toutes les cartes de division": the chart itself and its nineteen divisional wheels,
// six to a page, each under its name; the chart shows its own wheel again afterwards.
TEST_F(PrintCommands, AllDivisionalChartsPrintSixToAPage) {
  TAstroEvent* chart = window->Windows().ChartWinAt(-1)->Event.get();
  const int32_t variant = chart->Chart.VariantType;
  const QString pdf = dir.filePath(QStringLiteral("divisions.pdf"));
  AnswerFileDialog(pdf);
  Item("TouslesDc1")->trigger();
  ASSERT_TRUE(QFileInfo(pdf).isFile());
  EXPECT_EQ(chart->Chart.VariantType, variant);
  const QString text = PdfText(pdf);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read";
  EXPECT_EQ(text.count(QChar(u'\f')), 4) << "20 wheels on 4 pages";
  for (int d : {0, 8, 19}) EXPECT_TRUE(text.contains(DivChartName2(d).simplified())) << d;
}

// The aspect list, the planetary periods and the information page go to the print
// window, each headed by its own title, and come out as a PDF.
TEST_F(PrintCommands, PagesOfTheChartGoToThePrintWindowUnderTheirTitles) {
  struct Case {
    const char* item;
    int title;
  };
  for (const Case& c : {Case{"Listedesaspects1", 30001}, Case{"Priodesplantaires3", 35385}, Case{"Anaylsesdiverses1", 2534}}) {
    SCOPED_TRACE(c.item);
    const QString pdf = dir.filePath(QLatin1String(c.item) + QStringLiteral(".pdf"));
    AnswerFileDialog(pdf);
    Item(c.item)->trigger();
    THtmlPrinterObject* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_EQ(w->Header(), PlainPageSetupLine(PrintHeaderForTitle(GetResTextNum(c.title))));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
    delete w;
  }
}

namespace {
class PrintCommandsEnglish : public PrintCommands {
protected:
  void SetUp() override {
    english = true;
    PrintCommands::SetUp();
  }
};
}  // namespace

// The English edition prints its own headings: the "R" column of the rulers, the rulers
// of the moment and the two groups of aspects.
TEST_F(PrintCommandsEnglish, ClassicChartPrintsInEnglish) {
  Vars.PrintDrawTable = 1;
  const QString pdf = dir.filePath(QStringLiteral("classic.pdf"));
  AnswerFileDialog(pdf);
  Item("PrintChart1")->trigger();
  ASSERT_TRUE(QFileInfo(pdf).isFile());
  const QString text = PdfText(pdf);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read";
  EXPECT_TRUE(text.contains(QStringLiteral("Anne")));
  for (const char* heading : {"Rulers of the moment", "Alcoccoden"})
    EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
  EXPECT_FALSE(text.contains(QStringLiteral("Aspects futurs")));
}

// The lines the chart's page aligns on its right margin (its title, the identity lines at
// its foot with the French edition's long day names) are laid inside the page: each keeps
// its first word whole ("Thème natal — …", "Dimanche 14/03/1971", never "manche
// 14/03/1971"), a line too long cut at its end instead. Anne was born on a Sunday
// (14 March 1971); her name here is long enough to overflow the title.
TEST_F(PrintCommands, TheChartsFootLinesStayInsideThePage) {
  Vars.AlignHeaderToTop = false;
  const QString name = QStringLiteral("Anne-Marie-Élisabeth de Saint-Rémy-de-Provence-et-des-Baux-de-Provence");
  ASSERT_TRUE(window->OpenChartFile(SaveChart(name, kAnneJd)));
  const QString pdf = dir.filePath(QStringLiteral("pied.pdf"));
  AnswerFileDialog(pdf);
  Item("PrintChart1")->trigger();
  ASSERT_TRUE(QFileInfo(pdf).isFile());
  const QString text = PdfText(pdf);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read";
  static const QRegularExpression date(QStringLiteral("(\\S*)\\s+14/03/1971"));
  int sundays = 0;
  for (auto m = date.globalMatch(text); m.hasNext();) {
    const QString before = m.next().captured(1).toLower();
    if (before == QLatin1String("dimanche")) ++sundays;
    // The day's name cut at its start by the page's edge.
    EXPECT_FALSE(before.size() < 8 && !before.isEmpty() && QStringLiteral("dimanche").endsWith(before))
        << qPrintable(before) << "\n" << qPrintable(text.left(3000));
  }
  EXPECT_GT(sundays, 0) << qPrintable(text.left(3000));
  // The page's title, right-aligned too, from its first word: the chart's kind, then its
  // name, cut at its end.
  EXPECT_TRUE(text.contains(QStringLiteral("Thème natal — Anne-Marie"))) << qPrintable(text.left(3000));
}

// The page's "printto_" commands print what their menu items print: "printto_classic"
// and "Carte du ciel classique" give the same text; the other print items each write
// their PDF with the footer and the page number; the calendar picture by message comes
// out on a landscape page.
TEST_F(PrintCommands, PageCommandsAndMenuItemsPrintTheSamePages) {
  Vars.LineCopyright = QStringLiteral("Cabinet Lune&b&d");
  const QString byItem = dir.filePath(QStringLiteral("item.pdf"));
  AnswerFileDialog(byItem);
  Item("PrintChart1")->trigger();
  const QString byPage = dir.filePath(QStringLiteral("page.pdf"));
  AnswerFileDialog(byPage);
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("printto_classic"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(byPage).size() > 0; }, 60000));
  const QString itemText = PdfText(byItem);
  if (itemText.isEmpty()) GTEST_SKIP() << "pdftotext is not installed: the PDF's text is not read";
  EXPECT_EQ(PdfText(byPage), itemText);
  EXPECT_TRUE(itemText.contains(QStringLiteral("Cabinet Lune")));

  RecordingMessageBoxService()->questionAnswer = mrNo;  // the two charts: portrait
  for (const char* item :
       {"Carteduciel2", "Cartesimple1", "CarteduCielPriodes1", "Toutesleshramoniques1", "Deuxcartes1", "Caete1"}) {
    SCOPED_TRACE(item);
    const QString pdf = dir.filePath(QLatin1String(item) + QStringLiteral(".pdf"));
    AnswerFileDialog(pdf);
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr);
    a->trigger();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Cabinet Lune"))) << qPrintable(text.left(300));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Cabinet Lune\\s+1\\s*$"), QRegularExpression::MultilineOption)
                    .match(text)
                    .hasMatch());
  }
  // The calendar picture, as the month calendar sends it.
  const QString picture = dir.filePath(QStringLiteral("mois.png"));
  QImage month(900, 600, QImage::Format_RGB32);
  month.fill(Qt::white);
  ASSERT_TRUE(month.save(picture));
  const QString calendar = dir.filePath(QStringLiteral("calendrier.pdf"));
  AnswerFileDialog(calendar);
  SendWindowMessage(window->WindowId(), WM_PRINTCALENDARCHART, QVariant(), picture);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(calendar).size() > 0; }, 60000));
  // The calendar's sheet lies in landscape: wider than high.
  const QSizeF sheet = PdfPageSize(calendar, 1);
  ASSERT_FALSE(sheet.isEmpty()) << "pdfinfo read no page size";
  EXPECT_GT(sheet.width(), sheet.height()) << "landscape";
}

// The print and picture submenus stand after the mail item and before the chart's HTML
// document, each listing its pages in their order; on a chart tab every item serves,
// without one only the blank form, which needs no chart.
TEST_F(PrintCommands, PrintMenusStandAfterTheMailAndServeTheChartTab) {
  auto* charts = window->findChild<QMenu*>(QStringLiteral("Thmes1"));
  auto* print = window->findChild<QMenu*>(QStringLiteral("Imprimer1"));
  auto* picture = window->findChild<QMenu*>(QStringLiteral("Crerunbitmapdelacarteduciel1"));
  ASSERT_TRUE(charts && print && picture);
  const QList<QAction*> items = charts->actions();
  const qsizetype mail = items.indexOf(Item("Courriel1"));
  const qsizetype printAt = items.indexOf(print->menuAction());
  ASSERT_GE(mail, 0);
  EXPECT_GT(printAt, mail);
  EXPECT_EQ(items.indexOf(picture->menuAction()), printAt + 1);
  EXPECT_EQ(items.indexOf(Item("Carteenhtml1")), printAt + 2);
  auto names = [](const QMenu* menu) {
    QStringList list;
    for (const QAction* a : menu->actions()) list << a->objectName();
    return list;
  };
  const QStringList pages = {"PrintChart1", "Carteduciel2", "Cartesimple1", "CarteduCielPriodes1", "Deuxcartes1",
                             "Caete1", "Listedesaspects1", "Priodesplantaires3", "Anaylsesdiverses1",
                             "Analyseduthme1", "TouslesDc1", "Ashtakavargadtaill1", "CarteprincipauxDc",
                             "Touteslesprojections1", "Toutesleshramoniques1"};
  EXPECT_EQ(names(print), pages);
  EXPECT_EQ(names(picture), QStringList({"Dansunfichier1", "Sauverimage1"}));
  auto check = [&](bool chartTab) {
    for (QMenu* menu : {print, picture}) {
      emit menu->aboutToShow();
      for (const QAction* a : menu->actions())
        EXPECT_EQ(a->isEnabled(), chartTab || a->objectName() == QLatin1String("Caete1"))
            << a->objectName().toStdString() << (chartTab ? " on the chart tab" : " without a chart tab");
    }
  };
  check(true);
  while (window->Windows().Count() > 0) window->CloseWindow(0);
  check(false);
}

// "Courriel": once the mail dialog closes, the windows the mail left open under the
// caption of "idmail" close too and the main window takes the input again.
TEST_F(PrintCommands, TheMailClosesItsWindowsWhenItsDialogCloses) {
  QWidget left;
  left.setWindowTitle(GetResTextKey(QStringLiteral("idmail")));
  left.show();
  QWidget other;
  other.setWindowTitle(QStringLiteral("Autre"));
  other.show();
  window->setEnabled(false);
  WhenModal<TSendEmail>([](TSendEmail* dlg) { dlg->reject(); });
  QAction* mail = Item("Courriel1");
  ASSERT_NE(mail, nullptr);
  MailCurrentChart();
  EXPECT_FALSE(left.isVisible());
  EXPECT_TRUE(other.isVisible());
  EXPECT_TRUE(window->isEnabled());
}

// "Courriel" from its menu item: the dialog's Help button opens the help at the page of
// the mail (topic 48), the button available whoever opened the dialog.
TEST_F(PrintCommands, TheMailDialogsHelpOpensItsPage) {
  QList<int> topics;
  InstallHelpTopicHandler([&topics](int topic) { topics << topic; });
  bool helpEnabled = false;
  WhenModal<TSendEmail>([&helpEnabled](TSendEmail* dlg) {
    helpEnabled = dlg->HelpBtn->isEnabled();
    QTest::mouseClick(dlg->HelpBtn, Qt::LeftButton);
    dlg->reject();
  });
  QAction* mail = Item("Courriel1");
  ASSERT_NE(mail, nullptr);
  mail->setEnabled(true);
  mail->trigger();
  EXPECT_TRUE(helpEnabled);
  EXPECT_EQ(topics, QList<int>{48});
  EXPECT_TRUE(IsHelpTopic(48));
}

namespace {

// Answers "Options de création" with the delivery `mode` (the parts as they start).
void ChooseHtmlDelivery(int mode) {
  WhenModal<TDlgOptionsCreationHTML>([mode](TDlgOptionsCreationHTML* dlg) {
    dlg->RadioButtons[mode]->setChecked(true);
    QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
  });
}

QStringList ZipNames(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), zip});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// "Carte en html", zip: the save dialog offers the chart's name and date, the archive
// holds the page and every picture it names, and the user is told it is ready.
TEST_F(PrintCommands, ChartAsHtmlArrivesAsAZipOfThePageAndItsPictures) {
  QAction* html = Item("Carteenhtml1");
  ASSERT_NE(html, nullptr);
  const QString zip = dir.filePath(QStringLiteral("anne.zip"));
  QString offered;
  ChooseHtmlDelivery(0);
  WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    offered = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    TypePathAndAccept(dlg, zip);
  });
  const size_t told = RecordingMessageBoxService()->requests.size();
  html->trigger();
  const TAstroEvent& chart = *window->Windows().ChartWinAt(-1)->Event;
  EXPECT_EQ(offered, ChartHtmlBaseName(chart) + QStringLiteral(".zip"));
  EXPECT_TRUE(offered.startsWith(QLatin1String("Anne 14-03-1971"))) << offered.toStdString();
  ASSERT_TRUE(QFileInfo(zip).isFile());
  const QStringList names = ZipNames(zip);
  const QString page = ChartHtmlBaseName(chart) + QStringLiteral(".html");
  ASSERT_TRUE(names.contains(page)) << names.join(u' ').toStdString();
  QProcess unzip;
  unzip.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), zip, page});
  unzip.waitForFinished(60000);
  const QString text = QString::fromUtf8(unzip.readAllStandardOutput());
  static const QRegularExpression src(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
  int pictures = 0;
  for (auto it = src.globalMatch(text); it.hasNext(); ++pictures) {
    const QString s = it.next().captured(1);
    EXPECT_TRUE(names.contains(s)) << s.toStdString();
  }
  EXPECT_GE(pictures, 1);
  ASSERT_GT(RecordingMessageBoxService()->requests.size(), told);
  EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResText(QStringLiteral("chtm1")));
  QFile::remove(LangResPath(page));
}

// A birth at 00:30 on 1 February 1990 in Paris (IANA Europe/Paris: CET, UT+1, so 23:30 UT
// on 31 January) is exported under its own day and clock time, as its chart file is named.
TEST_F(PrintCommands, ChartAsHtmlIsNamedByTheLocalTime) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Nuit");
  chart.Kind = 107;
  chart.Date.SetCity(ToCity(Vars.VillePredefine));
  ASSERT_EQ(chart.Date.Place.CityName, QStringLiteral("Paris"));
  constexpr double kLocal = 2447923.5208333335;  // 1 February 1990 00:30, clock of Paris
  chart.Date.SetTrueJulDay(kLocal);
  chart.Date.SetJjulien(kLocal - 1.0 / 24);
  const QString file = dir.filePath(QStringLiteral("Nuit.astro"));
  ASSERT_TRUE(SaveChartFile(file, chart, false));
  ASSERT_TRUE(window->OpenChartFile(file));
  const TAstroEvent& opened = *window->Windows().ChartWinAt(-1)->Event;
  ASSERT_EQ(opened.Chart.Names[D_nom], QStringLiteral("Nuit"));
  // The chart is the one of 23:30 UT the day before.
  EXPECT_NEAR(opened.Chart.Date.Jjulien(), kLocal - 1.0 / 24, 1e-6);
  QString offered;
  ChooseHtmlDelivery(0);
  WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    offered = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    dlg->reject();
  });
  Item("Carteenhtml1")->trigger();
  EXPECT_TRUE(offered.startsWith(QStringLiteral("Nuit 01-02-1990 00h30m00 "))) << offered.toStdString();
  EXPECT_TRUE(offered.endsWith(QStringLiteral(".zip"))) << offered.toStdString();
}

// A name holding ":" and "/" is offered with "_" in their places; cancelling the save
// dialog writes nothing and says nothing.
TEST_F(PrintCommands, ChartAsHtmlOffersASafeNameAndACancelWritesNothing) {
  OpenAnne(QStringLiteral("Anne: 1/2"));
  QString offered;
  ChooseHtmlDelivery(0);
  WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    offered = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    dlg->reject();
  });
  const size_t told = RecordingMessageBoxService()->requests.size();
  Item("Carteenhtml1")->trigger();
  EXPECT_TRUE(offered.startsWith(QLatin1String("Anne_ 1_2 14-03-1971"))) << offered.toStdString();
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), told);
  EXPECT_TRUE(QDir(LanguageFolder()).entryList({QStringLiteral("Anne_ 1_2*")}).isEmpty());
}

// Folder delivery: the folder chosen, then the page's name asked; cancelling that
// question writes nothing into the folder.
TEST_F(PrintCommands, ChartAsHtmlInAFolderWritesNothingWhenTheNameIsCancelled) {
  QTemporaryDir target;
  ChooseHtmlDelivery(1);
  WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("FolderDialog"));
    dlg->setDirectory(target.path());
    dlg->selectFile(target.path());
    QMetaObject::invokeMethod(dlg, "accept");
  });
  QString asked;
  WhenModal<TDlgEdit>([&](TDlgEdit* dlg) {
    asked = dlg->Edit1->text();
    dlg->reject();
  });
  Item("Carteenhtml1")->trigger();
  EXPECT_TRUE(asked.startsWith(QLatin1String("Anne 14-03-1971"))) << asked.toStdString();
  EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

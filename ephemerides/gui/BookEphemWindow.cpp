#include "ephemerides/gui/BookEphemWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/AppSettings.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateDialogs.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kBookHelpContext = 359;
constexpr int kMonthPageNames = 21;
int g_bookFrameCounter = 0;
int g_styleCounter = 0;

const QString kInstalledSheet = QStringLiteral("css/genephemscreen.css");

int ScreenWidth() {
  QWidget* main = QApplication::activeWindow();
  QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1200;
}

}  // namespace

TBookEphem::TBookEphem(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kBookHelpContext), Book(chart) {}

TBookEphem::~TBookEphem() {
  if (!StyleSheetCopy.isEmpty()) QFile::remove(LangResPath(StyleSheetCopy));
  if (!PrintFile.isEmpty()) QFile::remove(PrintFile);
}

std::unique_ptr<TBookEphem> TBookEphem::Create(const TAstroEvent& chart, int month, int year, const QString& title) {
  std::unique_ptr<TBookEphem> w(new TBookEphem(chart, title));
  w->Creating = true;
  // The installed style sheet stays as shipped: this window's pages use a copy made
  // for the screen it is shown on.
  const QString css = LoadFileToStr(LangResPath(kInstalledSheet));
  w->StyleSheetCopy = QStringLiteral("css/__TempFile__genephemscreen%1.css").arg(g_styleCounter++);
  SaveStrToFile(LangResPath(w->StyleSheetCopy), BookEphemScreenStyle(css, ScreenWidth()));
  w->Book.Month = month;
  w->Book.Year = year;
  w->Book.Sidereal = Vars.Opts[0];
  w->Book.Display = BookEphemDisplay(0, w->Book.Sidereal);
  w->Book.CoordinateItem = 0;
  w->Book.BodySet = uint32_t(AppSettings().GenerateEphemKind);
  // The templates are looked for before any work: a missing one opens nothing.
  for (const char* name : {"Base_gen.htm", "Create_ephem.txt"})
    if (!LoadPageTemplate(QLatin1String(name))) return nullptr;
  w->ComputeMonth();
  const std::optional<QString> frame =
      w->WritePage(QStringLiteral("base_ephem_mens.htm"), {}, QStringLiteral("_"), g_bookFrameCounter,
                   [&w](QString& page) { w->UseOwnStyleSheet(page); }, QStringLiteral("__bfm"));
  if (!frame) return nullptr;
  w->FramePage = *frame;
  w->ShowPage();
  return w;
}

void TBookEphem::UseOwnStyleSheet(QString& page) const {
  page.replace(kInstalledSheet, StyleSheetCopy, Qt::CaseInsensitive);
}

bool TBookEphem::BuildPage(bool forPrint) {
  QString page = Book.BuildMonthPage();
  UseOwnStyleSheet(page);
  // 21 names in turn: the page on screen is never the one written.
  if (PageCounter >= kMonthPageNames - 1)
    PageCounter = 0;
  else
    ++PageCounter;
  int n = PageCounter;
  const std::optional<QString> file = WritePageText(page, QStringLiteral("_i"), n, QStringLiteral("bfm"));
  if (!file) return false;
  if (forPrint) return true;
  // A command handled while this one lets the page run (the month stepped again) builds and
  // shows a later page: this one is then not shown over it.
  const int build = ++ShownBuilds;
  PumpMessages20ms();
  if (build != ShownBuilds) return true;
  const QString elements = QStringLiteral("set_window_elements(%1, %2, %3)")
                               .arg(BoolToText2(Book.Sidereal))
                               .arg(Book.BodySet)
                               .arg(Book.CoordinateItem);
  ShowPage(QStringLiteral("reLoadPage(%1); %2").arg(JsStringLiteral(QFileInfo(*file).fileName()), elements));
  PumpMessages20ms();
  if (build != ShownBuilds) return true;
  RunScriptInMain(elements);
  return true;
}

void TBookEphem::PreviousMonth() {
  Book.StepMonth(-1);
  ComputeMonth();
  BuildPage(false);
}

void TBookEphem::NextMonth() {
  Book.StepMonth(1);
  ComputeMonth();
  BuildPage(false);
}

void TBookEphem::ChooseMonth() {
  int month = Book.Month, year = Book.Year;
  bool chosen = false;
  if (AskMonth) {
    chosen = AskMonth(month, year);
  } else {
    std::unique_ptr<TDlgDate> dlg = TDlgDate::CreateWithDate(QApplication::activeWindow(), 1, Book.Month, Book.Year);
    dlg->setWindowTitle(GetResTextKey(QStringLiteral("b_eph_1")));
    chosen = dlg->exec() == QDialog::Accepted;
    month = dlg->Month;
    year = dlg->Year;
  }
  if (!chosen || month < 1 || month > 12) return;
  Book.Month = month;
  Book.Year = year;
  ComputeMonth();
  BuildPage(false);
}

void TBookEphem::Print() {
  PrintTwoMonths = AskYesNo(GetResText(QStringLiteral("tboe10"))) == mrYes;
  QString text = LoadFileToStr(PageFile);
  if (PrintTwoMonths) {
    Book.StepMonth(1);
    ComputeMonth();
    if (BuildPage(true)) {
      QString second = LoadFileToStr(PageFile);
      ExtractHtmlBody(second, false);
      // The second month starts on a sheet of its own.
      const int end = int(text.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive));
      const QString block = QStringLiteral("\r\n<div style=\"page-break-before: always\">") + second + QStringLiteral("</div>\r\n");
      if (end >= 0)
        text.insert(end, block);
      else
        text += block;
    }
  }
  text.replace(QStringLiteral("background=\"images/blur_planes.jpg\""), QStringLiteral("bgcolor=\"#FFFFFF\""));
  text.remove(QStringLiteral("id = \"wspaceAsp\" class=\"wspaceAsp\""));
  text.remove(QStringLiteral("bottom:0; width: 521px; height: 273px;"));
  PrintFile = LangResPath(QStringLiteral("__TempFile___book_ephem__print.htm"));
  if (SaveStrToFile(PrintFile, text)) SendToMain(WM_PRINTHTMLFILE, 1, PrintFile);
  if (PrintTwoMonths) {
    Book.StepMonth(-1);
    ComputeMonth();
  }
  BuildPage(false);
}

bool TBookEphem::HandleCommand(const QString& url) {
  const QString c = url.toLower();
  auto numberAfter = [&c](const QString& key, bool& ok) {
    const int at = int(c.indexOf(key));
    QString rest = c.mid(at + key.size());
    int end = 0;
    while (end < rest.size() && rest.at(end).isDigit()) ++end;
    return rest.left(end).toInt(&ok);
  };
  if (c.contains(QLatin1String("closebookephem_"))) {
    PostClose();
  } else if (c.contains(QLatin1String("help"))) {
    HandleCommonCommand(QStringLiteral("help"));
  } else if (c.contains(QLatin1String("pred"))) {
    PreviousMonth();
  } else if (c.contains(QLatin1String("succ"))) {
    NextMonth();
  } else if (c.contains(QLatin1String("changedate"))) {
    ChooseMonth();
  } else if (c.contains(QLatin1String("print"))) {
    Print();
  } else if (c.contains(QLatin1String("combobox2itemindex="))) {
    bool ok = false;
    const int item = numberAfter(QStringLiteral("combobox2itemindex="), ok);
    if (!ok || item < 0 || item > 4) return true;
    Book.CoordinateItem = uint32_t(item);
    Book.Display = BookEphemDisplay(item, Book.Sidereal);
    BuildPage(false);
  } else if (c.contains(QLatin1String("combobox1itemindex="))) {
    bool ok = false;
    const int set = numberAfter(QStringLiteral("combobox1itemindex="), ok);
    if (!ok || set < 0 || set > 2) return true;
    Book.BodySet = uint32_t(set);
    AppSettings().GenerateEphemKind = set;
    BuildPage(false);
  } else if (c.contains(QLatin1String("checkboxzodiac="))) {
    const int at = int(c.indexOf(QLatin1String("checkboxzodiac=")));
    Book.Sidereal = c.mid(at + 15, 5).trimmed() == QLatin1String("true");
    Book.Display = BookEphemDisplay(int(Book.CoordinateItem), Book.Sidereal);
    BuildPage(false);
  } else {
    return HandleCommonCommand(url, QStringLiteral("closebookephem_"));
  }
  return true;
}

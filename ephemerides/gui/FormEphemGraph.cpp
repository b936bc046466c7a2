/*
 * Builds, draws, prints and steers the graphic ephemeris window, together with the dialog that
 * asks for its period. Create samples the days, searches them for hits, writes the page and draws
 * the first picture, and it yields a window only when all of that succeeded. Afterwards dial and
 * zoom changes go through Render, which draws either one screen picture or a series of print pages
 * depending on the Printing flag. Both kinds of picture share ImageFiles and the scale fields, so
 * printing has to end with a fresh screen drawing.
 */
#include "ephemerides/gui/FormEphemGraph.h"

#include "analysis/AnalyseRs.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/gui/PrintJob.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QPainter>
#include <QProgressDialog>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kEphemGraphHelp = 360;
// A period longer than this many days shows its progress and can be cancelled.
constexpr int kDaysWithProgress = 100;
// A print page holds three months.
constexpr int kMonthsPerPrintPage = 3;
// Print pages fill slots 0 to 10 of ImageFiles and slot 11 holds the screen picture, so a larger
// value would run into it. It also caps a period at 33 months.
constexpr int kMaxPrintPages = 11;
int g_pageCounter = 0;

const QString kIniSection = QStringLiteral("ASTRO");
const QString kIniKey = QStringLiteral("EphemGraph");

// The first day of the month `months` after (month, year), at 0h.
double MonthStartAfter(int month, int year, int months) {
  // Months are counted from zero so that the division carries into the year: November 2025 plus 3
  // gives 13, hence month 2 of 2026.
  const int m0 = month - 1 + months;
  return JulDayOf(1, m0 % 12 + 1, year + m0 / 12);
}

}  // namespace

// ---- The period dialog ----

TDlgEphemGr::TDlgEphemGr(QWidget* parent, int month, int year) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgEphemGr"));
  setWindowTitle(GetResText(QStringLiteral("grE_dlg")));
  auto* form = new QFormLayout(this);
  MonthList = new QComboBox(this);
  MonthList->setObjectName(QStringLiteral("MonthList"));
  for (int m = 1; m <= 12; ++m) MonthList->addItem(MonthNameOf(m));
  MonthList->setCurrentIndex(std::clamp(month, 1, 12) - 1);
  YearEdit = new QSpinBox(this);
  YearEdit->setObjectName(QStringLiteral("YearEdit"));
  YearEdit->setRange(-3000, 5000);
  YearEdit->setValue(year);
  DurationList = new QComboBox(this);
  DurationList->setObjectName(QStringLiteral("DurationList"));
  // Each entry carries its number of months as item data, which Months() reads back; index 3
  // preselects 12.
  for (int n = 3; n <= 12; n += 3) DurationList->addItem(FormatResText(QStringLiteral("grE_months"), QString::number(n)), n);
  DurationList->setCurrentIndex(3);
  form->addRow(GetResText(QStringLiteral("grE_month")), MonthList);
  form->addRow(GetResText(QStringLiteral("grE_year")), YearEdit);
  form->addRow(GetResText(QStringLiteral("grE_length")), DurationList);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

int TDlgEphemGr::Month() const { return MonthList->currentIndex() + 1; }
int TDlgEphemGr::Year() const { return YearEdit->value(); }
int TDlgEphemGr::Months() const { return DurationList->currentData().toInt(); }

// ---- The window ----

TFormEphemGraph::TFormEphemGraph(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kEphemGraphHelp) {}

// The flag is cleared through the shared pointer, so a Print call still holding its copy sees that
// the window is gone. The picture files and the hit-area file belong to the window and go with it.
TFormEphemGraph::~TFormEphemGraph() {
  *alive_ = false;
  WriteIniValue(AppIniPath(), kIniSection, kIniKey, QString::number(Mode));
  Graph.SetBitmap(nullptr);
  for (const QString& f : ImageFiles)
    if (!f.isEmpty()) QFile::remove(f);
  if (!HitAreaFile.isEmpty()) QFile::remove(HitAreaFile);
}

std::unique_ptr<TFormEphemGraph> TFormEphemGraph::Create(const TAstroEvent& chart, const QString& title,
                                                         const TPeriod& period, QWidget* progressOwner, int workers) {
  std::unique_ptr<TFormEphemGraph> w(new TFormEphemGraph(chart, title));
  const TIniFile ini(AppIniPath());
  // The stored value is clamped because the ini file may hold any number, and Render draws nothing
  // for an unknown mode.
  w->Mode = std::clamp(ini.ReadInteger(kIniSection, kIniKey, Dial360), 0, 2);
  TAstroEvent& ev = *w->Event;
  // A chart that is not derived from another is its own natal chart.
  if (!ev.IsDerivedChart()) ev.Second = ev.Chart;
  for (int i = 0; i < kEphemGraphBodies; ++i) w->RadixPos[size_t(i)] = FloatMod(ev.GetLongitude2(i), 360);
  const TEphem& natal = ev.Second;
  TTrueDate date = natal.Date;
  w->Title = QStringLiteral("%1; %2; %3")
                 .arg(natal.Names[D_nom], title, FormatTrueDateJulDay(date, 2, date.GetTrueJulDay()));
  const int months = std::clamp(period.Months, 1, kMonthsPerPrintPage * kMaxPrintPages);
  w->StartJD = JulDayOf(1, std::clamp(period.Month, 1, 12), period.Year);
  // One sample more than the days of the period, to close the last day's curve: three months from
  // January 2025 are 90 days and give 91 samples.
  w->Days = int(std::lround(MonthStartAfter(period.Month, period.Year, months) - w->StartJD)) + 1;
  if (workers <= 0) workers = std::max(1, QThread::idealThreadCount());

  std::unique_ptr<QProgressDialog> progress;
  if (w->Days > kDaysWithProgress) {
    progress = std::make_unique<QProgressDialog>(GetResText(QStringLiteral("grE_progress")),
                                                 GetResText(QStringLiteral("grE_cancel")), 0, w->Days, progressOwner);
    progress->setObjectName(QStringLiteral("EphemGraphProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // Otherwise the dialog would reset and hide itself on reaching the last day, while this
    // function still holds it.
    progress->setAutoReset(false);
    progress->setValue(0);
  }
  // Atomic, so that the cancel test may also be asked from a worker thread.
  std::atomic<bool> cancelled{false};
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<TEphemGraphDays> days = SampleEphemGraphDays(
      TChartThreadState::Capture(), ev.Chart, w->StartJD, w->Days, workers,
      [&](int done, int) {
        if (!progress) return;
        progress->setValue(done);
        // Sampling keeps this function busy, so events are handled here to let a click on the
        // cancel button through.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) cancelled = true;
      },
      [&] { return cancelled.load(); });
  // Restored before the result is tested, so a cancelled run gets its cursor back too.
  QGuiApplication::restoreOverrideCursor();
  if (!days) return nullptr;
  w->Samples = std::move(*days);
  progress.reset();
  TEphemGraphSearch search(w->Mode, w->RadixPos);
  w->Hits = search.Run(w->Samples, workers);

  const std::optional<QString> page =
      w->WritePage(QStringLiteral("baseephemgr.htm"), {}, QStringLiteral("_fmgr_"), g_pageCounter);
  if (!page) return nullptr;
  w->Render();
  // An empty slot 11 means there is no screen picture; dropping the window lets its destructor
  // remove the files it had recorded.
  if (w->ImageFiles[11].isEmpty()) return nullptr;
  w->ShowPage();
  return w;
}

void TFormEphemGraph::SetMode(int mode) {
  Mode = mode;
  // The dial chosen last is the next window's, also while this one stays open.
  WriteIniValue(AppIniPath(), kIniSection, kIniKey, QString::number(Mode));
  Render();
}

void TFormEphemGraph::ApplyZoom() {
  // The small addend keeps a product just below a whole number, such as 6.99999, from being cut to
  // the step beneath. At the initial 0.3 the result is 3, equal to the initial ZoomStep, and
  // nothing is redrawn.
  if (int(std::trunc(Zoom * 10 + 1e-4f)) == ZoomStep) return;
  Zoom = float(ZoomStep) / 10.0f;
  Render();
}

QString TFormEphemGraph::ValuesScript() const {
  // The page's function takes these by position, so their order must match it.
  return QString::asprintf("setValues(%d, %.4f, %.4f, %.4f, %.4f, %.4f, %.4f ); ", Mode, double(DayScale),
                           double(Graph.GetScale()), StartJD, double(LeftMargin), 51.0, double(DialFactor(Mode)));
}

QString TFormEphemGraph::ImageScript() const {
  return QStringLiteral("loadImage(%1, %2, %3); setCombo(%4); doHints(%5);")
      .arg(JsStringLiteral(ImageFiles[11]))
      .arg(Bitmap.width())
      .arg(Bitmap.height())
      .arg(ZoomStep)
      .arg(JsStringLiteral(HitAreaFile));
}

void TFormEphemGraph::UpdatePage() {
  // While the window is being built its page is not in a tab yet: the main window runs
  // this once the page has loaded.
  if (Creating || ImageFiles[11].isEmpty()) return;
  RunScriptInMain(ValuesScript() + ImageScript());
}

void TFormEphemGraph::Render() {
  if (!Printing) {
    // Days includes the closing sample: six months from January 2025 give 182 and keep 6.0, twelve
    // give 366 and take 8.0 on the 30-degree dial.
    DayScale = Mode == Dial30 && Days > 184 ? 8.0f : 6.0f;
    switch (Mode) {
      case Dial360: Draw360(0, 0, Days); break;
      case DialUranian: DrawUranian(0, 0, Days); break;
      case Dial30: Draw30(0, 0, Days); break;
      default: break;
    }
    return;
  }
  DayScale = 6.0f;
  int32_t d = 0, m = 0, y = 0;
  JulDayToDMYInt(StartJD, d, m, y);
  int first = 0;
  PrintPages = 0;
  // The closing sample gets no page of its own, hence Days - 1. Twelve months from January 2025
  // have 366 samples; the pages end at 90, 181, 273 and 365, and the loop stops after four.
  for (int p = 0; first < Days - 1 && p < kMaxPrintPages; ++p) {
    const int inPage = int(std::trunc(std::fabs(MonthStartAfter(m, y, kMonthsPerPrintPage * (p + 1)) -
                                                MonthStartAfter(m, y, kMonthsPerPrintPage * p))));
    const int end = std::min(first + inPage, Days);
    switch (Mode) {
      case Dial360: Draw360(p, first, end); break;
      case DialUranian: DrawUranian(p, first, end); break;
      case Dial30: Draw30(p, first, end); break;
      default: return;
    }
    // Counted only after a page's drawing call, so an unknown mode leaves 0 and DrawPrintedPages
    // reports failure.
    PrintPages = p + 1;
    first = end;
  }
}

bool TFormEphemGraph::DrawPrintedPages() {
  for (QString& f : ImageFiles) {
    // The screen picture is spared, as the page in the tab still shows it.
    if (&f == &ImageFiles[11] || f.isEmpty()) continue;
    QFile::remove(f);
    f.clear();
  }
  // Must be set before Render, which chooses the print pages by it; it stays set on return and
  // Print clears it.
  Printing = true;
  Render();
  return PrintPages > 0;
}

bool TFormEphemGraph::Print(QString* pdfFile) {
  // Refuses a second print while one is running, since both would use the same page files.
  if (Printing) return false;
  if (!DrawPrintedPages()) {
    Printing = false;
    return false;
  }
  // The job draws from the page files alone: a window closed while the print dialog is
  // open leaves nothing for the job to touch.
  QStringList pages;
  for (int p = 0; p < PrintPages; ++p) pages << ImageFiles[size_t(p)];
  const std::shared_ptr<bool> alive = alive_;
  Tgraph graph;
  TPrintParams params;
  params.Owner = QApplication::activeWindow();
  params.Graph = &graph;
  params.Title = Title;
  params.Orientation = 1;
  params.HeaderText = Title;
  params.WithHeader = false;
  params.Callback = [pages](void*) {
    QPainter* dc = PrintJob.PrinterDC;
    if (!dc) return;
    for (int i = 0; i < pages.size(); ++i) {
      if (i > 0) PrintNewPage();
      const QImage picture(pages[i]);
      // A picture that cannot be read leaves its sheet blank, and the later ones keep their
      // places.
      if (picture.isNull()) continue;
      const QRect box(PrintJob.SideMargin, PrintJob.SideMargin, PrintJob.PageWidth - 2 * PrintJob.SideMargin,
                      PrintJob.PrintableBottom - 2 * PrintJob.SideMargin);
      // Fits the picture inside the margins, centred across and aligned to the top: 800 by 600 in
      // a box 1000 by 600 keeps its size and starts 100 to the right.
      const QSize size = picture.size().scaled(box.size(), Qt::KeepAspectRatio);
      dc->drawImage(QRect(box.topLeft() + QPoint((box.width() - size.width()) / 2, 0), size), picture);
    }
  };
  const bool printed = RunPrintJob(params, pdfFile);
  // The window may have been destroyed during the job, so no member is touched before this test;
  // the local copy of the flag outlives it.
  if (*alive) {
    // The pages took the picture and its scale: the screen's come back.
    Printing = false;
    Render();
  }
  return printed;
}

// Commands are found by substring and the first match wins, so the order of the tests matters.
// False means the command is not one of this window's.
bool TFormEphemGraph::HandleCommand(const QString& url) {
  const QString c = url.toLower();
  if (c.contains(QLatin1String("call_help"))) return HandleCommonCommand(QStringLiteral("help"));
  if (c.contains(QLatin1String("print"))) {
    // Posted rather than run here, so the page's command returns before the print job starts.
    PostToMain(WM_PRINTEPHEMGRAPH, 0, 0);
    return true;
  }
  if (c.contains(QLatin1String("close"))) {
    if (Printing)
      ShowWarningBox(GetResText(QStringLiteral("gr_err")));
    else
      PostClose();
    return true;
  }
  if (const int at = int(c.indexOf(QLatin1String("fmgr_zoom:"))); at >= 0) {
    bool ok = false;
    // The number follows the 10 characters of the prefix: "fmgr_zoom:7" gives 7 and a zoom of 0.7.
    // Values outside 1 to 10 are ignored, but the command still counts as handled.
    const int step = c.mid(at + 10, 5).trimmed().toInt(&ok);
    if (ok && step >= 1 && step <= 10 && step != ZoomStep) {
      ZoomStep = step;
      ApplyZoom();
    }
    return true;
  }
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas"))) return HandleCommonCommand(url);
  return false;
}

/*
 * Compares several techniques for one natal chart in a table, with further pages or a chart window
 * for each row. TDlgToolTechComp collects which techniques are wanted and for which dates;
 * PrepareCalcs stores them, and LoadTechniques turns the stored values into Rows. Calculate
 * computes the rows and writes the table, after which links in the page lead through HandleCommand
 * to ShowRowPage or OpenRowChart. Those two work only while Computed is set. Event is lent to one
 * row at a time and must hold the natal chart again afterwards.
 */
#include "techniques/gui/TechCompare.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/ConstructInfos.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "tools/gui/DialogBackground.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

namespace {

// Shared by the table and its print page, so both draw their numbers from one sequence.
int g_icalcTableCounter = 0;
int g_icalcFrameCounter = 0;

}  // namespace

// ------------------------------------------------------------------ TTechCompare

TTechCompare::TTechCompare(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, int(HelpTopic::TechniquesCompared)),
      KeptZodiac(Vars.ZodUsedRSRL),
      KeptDailyDate(Vars.IsDailyDate),
      // The natal chart: the chart itself, or the natal record behind a derived chart.
      Natal(chart.Chart.IsDerived && chart.Second.Date.Jjulien() != 0 ? chart.Second : chart.Chart) {
  Natal.Kind = 107;
}

// Gives null when the frame page cannot be written; the half-built window is then destroyed by its
// unique_ptr and never shown.
std::unique_ptr<TTechCompare> TTechCompare::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TTechCompare> w(new TTechCompare(chart, title));
  w->LoadTechniques();
  const std::optional<QString> frame =
      w->WritePage(QStringLiteral("BaseICalc.htm"), {{QStringLiteral("<!--identity-->"), w->IdentityHtml()}},
                   QStringLiteral("ICalc"), g_icalcFrameCounter);
  if (!frame) return nullptr;
  w->FramePage = *frame;
  w->ShowPage();
  return w;
}

QString TTechCompare::IdentityHtml() {
  // Escaping comes first: done after the accents, it would escape the "&" of the entities just
  // made.
  return AccentsToHtml(HtmlEscape(Natal.Names[D_nom] + QLatin1Char(' ') + ChartDatePlaceText(Natal)));
}

void TTechCompare::LoadTechniques() {
  Rows = LoadTechniqueRows(ReadTechChoices(), ReadTechDates(), TechniqueNames(), Vars.EventsYear, Vars.IsDailyDate);
}

// The template is loaded before the wait cursor is set, so that early return needs no cleanup. The
// later failure is tested after the cursor is restored, which keeps Qt's stack of override cursors
// balanced.
bool TTechCompare::Calculate() {
  std::optional<QString> head = LoadPageTemplate(QStringLiteral("intercalc.txt"));
  if (!head) return false;
  // The rows are rebuilt from the stored choices and dates, so results of an earlier run do not
  // remain in them.
  LoadTechniques();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  for (TTechRow& row : Rows) ComputeTechniqueRow(*Event, Natal, row);
  // The window's chart is the natal chart again between the row pages.
  Event->LoadEphems(&Natal, &Natal, nullptr, nullptr, nullptr);
  Computed = true;
  const QString page = TechniqueTablePage(*head, IdentityHtml(), Rows);
  const std::optional<QString> file = WritePartText(page, QStringLiteral("Intercalc"), g_icalcTableCounter);
  QGuiApplication::restoreOverrideCursor();
  if (!file) return false;
  TableFile = *file;
  RunScriptInMain(QStringLiteral("loadDoc(%1);").arg(JsStringLiteral(QFileInfo(TableFile).fileName())));
  return true;
}

void TTechCompare::PrepareCalcs() {
  TDlgToolTechComp dlg(Owner);
  std::array<double, kTechniqueCount> dates = ReadTechDates();
  const TEphem& natal = Natal;
  // A true Julian day of 0 counts as not set, and the plain Julian day is used in its place.
  dlg.FillDates(JulDayInYear(Vars.EventsYear, natal.Date.GetTrueJulDay() != 0 ? natal.Date.GetTrueJulDay()
                                                                               : natal.Date.Jjulien()));
  const bool ok = RunDialog ? RunDialog(dlg) : dlg.exec() == QDialog::Accepted;
  // A cancelled dialog leaves the stored choices, the dates and the computed rows as they were.
  if (!ok) return;
  WriteTechChoices(dlg.Choices());
  // `dates` starts with the stored values, so a list line whose date does not read keeps its
  // previous date.
  for (int n = 0; n < kTechniqueCount; ++n)
    if (const std::optional<double> jd = dlg.ItemDate(n)) dates[size_t(n)] = *jd;
  WriteTechDates(dates);
  LoadTechniques();
  // The new rows have no results yet, so row links do nothing until Calculate runs again.
  Computed = false;
}

// One fixed name serves all row pages; each page overwrites the one shown before.
QString TTechCompare::RowPageFile() const { return LangResPath(QStringLiteral("__TempFile___tcomp.htm")); }

// The row counts from 0 and must have been computed itself, not just the table. The row's record
// goes into Event with the natal chart as second record, the page is built from that, and Event is
// then restored.
void TTechCompare::ShowRowPage(int page, int row) {
  if (!Computed || row < 0 || row >= int(Rows.size()) || !Rows[size_t(row)].Computed) return;
  const TTechRow& r = Rows[size_t(row)];
  Event->LoadEphems(&r.Record, &Natal, nullptr, nullptr, nullptr);
  QString title = HtmlH3(AccentsToHtml(HtmlEscape(r.Name + QStringLiteral(" - ") + TechDateText(r.Date))));
  TConstructInfos infos;
  infos.SetChart(Event.get());
  infos.SetFileName(RowPageFile());
  bool written = false;
  switch (page) {
    case 2:
      // The aspect list and its count are taken from the row together, since one without the other
      // would describe different charts.
      Event->Aspects = r.Aspects;
      Event->Work.AspectCount = r.AspectCount;
      if (r.Kind == 131 || r.Kind == 152) title += GetResTextPara(QStringLiteral("ic_li_7"));
      written = infos.BuildRepeatedAspectsPage(title);
      break;
    case 3: written = infos.BuildLunarMansionsPage(title); break;
    case 4: written = infos.BuildValorisedPlanetsPage(false, title); break;
    case 6: written = infos.BuildSignOccupationPage(title); break;
    case 7: written = infos.BuildHouseOccupationPage(title); break;
    default: break;
  }
  // Placed before the test of `written`, so the natal chart also comes back after a failed page or
  // an unknown page number.
  Event->LoadEphems(&Natal, &Natal, nullptr, nullptr, nullptr);
  if (!written) return;
  const QString caption = QStringLiteral("Information");
  if (ShowInfoBox)
    ShowInfoBox(caption, RowPageFile());
  else
    TDlgHtmlInfos::ShowModal(Owner, caption, RowPageFile());
}

void TTechCompare::OpenRowChart(int row) {
  if (!Computed || row < 0 || row >= int(Rows.size()) || !Rows[size_t(row)].Computed) return;
  // QVariant stores a copy of the record, so a later Calculate cannot change the chart being
  // opened.
  PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(Rows[size_t(row)].Record), QVariant::fromValue(WindowId));
}

bool TTechCompare::Print() {
  if (TableFile.isEmpty()) return false;
  std::optional<QString> page = LoadPageTemplate(QStringLiteral("BaseICalcPrint.htm"));
  if (!page) return false;
  // The title goes in before the table, so the text of the table is not searched for the title
  // mark.
  page->replace(QLatin1String("<!--title-->"), AccentsToHtml(HtmlEscape(Title)), Qt::CaseInsensitive);
  page->replace(QLatin1String("<!--table-->"), LoadFileToStr(TableFile), Qt::CaseInsensitive);
  const std::optional<QString> file = WritePartText(*page, QStringLiteral("IntercalcPrint"), g_icalcTableCounter);
  if (!file) return false;
  PrintHtmlDocument(Owner, *file, false, Title);
  return true;
}

// True keeps the page where it is, false lets the address load. Commands are compared in lower
// case, but the last test uses the original address, because file names can depend on case.
bool TTechCompare::HandleCommand(const QString& url) {
  if (IsResourceFolderUrl(url)) return true;
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("closew")))
    return HandleCommonCommand(c, QStringLiteral("closew"));
  if (c.contains(QLatin1String("print"))) {
    Print();
    return true;
  }
  // "calculate" does not return at once: a row link in the same command is still followed, now
  // with fresh results.
  bool taken = false;
  if (c.contains(QLatin1String("calculate"))) {
    Calculate();
    taken = true;
  }
  if (c.contains(QLatin1String("prepare_calcs"))) {
    PrepareCalcs();
    return true;
  }
  if (const std::optional<TRowLink> link = ParseRowLink(c)) {
    // Links count rows from 1 and Rows from 0, so row 3 is index 2, and a row 0 becomes -1, which
    // both methods refuse.
    if (link->Page == 5)
      OpenRowChart(link->Row - 1);
    else
      ShowRowPage(link->Page, link->Row - 1);
    return true;
  }
  if (taken) return true;
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas"))) return HandleCommonCommand(c);
  // A page of the window itself loads; any other address stays where it is.
  return !QFileInfo::exists(FileUrlToPath(url));
}

// -------------------------------------------------------------- TDlgToolTechComp

TDlgToolTechComp::TDlgToolTechComp(QWidget* owner) : QDialog(owner), names_(TechniqueNames()) {
  setObjectName(QStringLiteral("DlgToolTechComp"));
  setFixedSize(620, 340);
  AddFormBackground(this);
  CheckListBox1 = NewFormChild<QListWidget>(this, "CheckListBox1", 12, 12, 260, 310);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 282, 12, 326, 270);
  ListBox1->setToolTip(GetResText(QStringLiteral("ic_dates_hint")));
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 282, 296, 74, 26);
  OKBtn->setDefault(true);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 362, 296, 74, 26);
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 442, 296, 74, 26);
  ResetBtn = NewFormChild<QPushButton>(this, "ResetBtn", 522, 296, 86, 26);
  // The general translation runs once all children exist; the texts set after it are the ones that
  // stay.
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("ic_dlgtitle")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  CancelBtn->setText(GetResText(QStringLiteral("_30065")));
  HelpBtn->setText(GetResText(QStringLiteral("_30066")));
  ResetBtn->setText(GetResText(QStringLiteral("ic_reset")));
  const QString choices = ReadTechChoices();
  for (int n = 0; n < kTechniqueCount; ++n) {
    auto* item = new QListWidgetItem(names_.value(n), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The choices hold one character per technique, and at() needs an index inside the text, so at
    // least kTechniqueCount characters must be there.
    item->setCheckState(choices.at(n) == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
  }
  // A first filling with today's midnight; PrepareCalcs replaces it, and with it the day that the
  // reset button returns to.
  FillDates(JulDayAtMidnight(CurrentJulDay()));
  connect(ListBox1, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { EditDate(ListBox1->row(item)); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::TechniquesCompared); });
  connect(ResetBtn, &QPushButton::clicked, this, [this] { FillDates(resetDay_); });
}

void TDlgToolTechComp::FillDates(double jd) {
  resetDay_ = jd;
  ListBox1->clear();
  // The first technique takes the current moment whatever day is passed. The line's text is the
  // only place where a date is held, and ItemDate reads it back from there.
  for (int n = 0; n < kTechniqueCount; ++n)
    ListBox1->addItem(TechDateText(n == 0 ? CurrentJulDay() : jd) + QLatin1Char(' ') + names_.value(n));
}

std::optional<double> TDlgToolTechComp::ItemDate(int n) const {
  const QListWidgetItem* item = ListBox1->item(n);
  return item ? ReadTechDateText(item->text()) : std::nullopt;
}

void TDlgToolTechComp::EditDate(int n) {
  QListWidgetItem* item = ListBox1->item(n);
  const std::optional<double> jd = ItemDate(n);
  if (!item || !jd) return;
  // The added 1e-7 day is about 0.009 seconds; it keeps a midnight rounded slightly low from
  // splitting into the day before.
  const TSplitJulDay d = SplitJulDay(*jd + 1e-7);
  TDlgDate dlg(this, d.day, d.month, d.year);
  if (dlg.exec() != QDialog::Accepted) return;
  // Everything after the first space is kept, so "date Name two" leaves "Name two" to follow the
  // new date.
  const QString rest = item->text().section(QLatin1Char(' '), 1);
  item->setText(DateText(dlg.Day, dlg.Month, dlg.Year) + QLatin1Char(' ') + rest);
}

// Gives the form the constructor reads back: three techniques with only the middle one checked
// make "010".
QString TDlgToolTechComp::Choices() const {
  QString choices;
  for (int n = 0; n < CheckListBox1->count(); ++n)
    choices += CheckListBox1->item(n)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
  return choices;
}

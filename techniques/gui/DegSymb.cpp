/*
 * Writes the texts of a chart's symbolic degrees to temporary pages and steers the main page that
 * shows them. Create fills the entries, writes the main page with its starting state and shows it;
 * after that, HandleCommand receives the page's commands as urls. A step or a choice in the list
 * goes through SelectEntry, which sets the index and the buttons, then ShowCurrent, which writes
 * and shows that entry's page, so the order of the two matters. AllMode and ShownPage record what
 * is on display, and printing relies on them.
 */
#include "techniques/gui/DegSymb.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "techniques/gui/DlgDegrees.h"
#include "texts/SymbolicDegrees.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {

// Shared by all windows of this kind: every Create call hands the same counter to WritePage.
int g_degreePageCounter = 0;
// The degree the choice dialog opens on, carried over from the last accepted choice, even one made
// in another window.
int g_lastChosenDegree = 0;

}  // namespace

TDegSymb::TDegSymb(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, int(HelpTopic::SymbolicDegrees)) {}

// The starting state is written into the page itself, because Script drops everything until Loaded
// is set. With no entries LastIndex stays -1, no degree page is written and ShownPage is empty.
std::unique_ptr<TDegSymb> TDegSymb::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TDegSymb> w(new TDegSymb(chart, title));
  {
    // The header lines are built with this option off. The block limits the override to them, so
    // the entries and the page are built outside it.
    TKeptValue<bool> sidereal(Vars.Opts[0]);
    Vars.Opts[0] = false;
    TstringListA lines;
    w->Event->ChartHeaderHtml(false, lines, false, false);
    w->ChartLines = lines;
  }
  // The flags have to be read before BuildDegreeList, which passes one of them on to the entry
  // builder.
  ReadDegreeSystemFlags(LoadDegreeSystem());
  w->BuildDegreeList();
  w->SelectEntry(0);
  // The first entry's page is the one the list page opens on.
  const QString first = w->LastIndex >= 0 ? WriteDegreePage(w->Entries[0].Degree, false, false) : QString();
  w->ShownPage = QFileInfo(first).fileName();
  const std::optional<QString> page = w->WritePage(
      QStringLiteral("BaseDegresSymb.htm"),
      {{QStringLiteral("<!--options-->"), w->BuildOptions()},
       {QStringLiteral("/*state*/"), QStringLiteral("actualizeList(%1); setButtons(%2, %3);")
                                         .arg(JsStringLiteral(w->ShownPage))
                                         .arg(w->CurrentIndex)
                                         .arg(w->LastIndex)}},
      QStringLiteral("symbolic_degree_"), g_degreePageCounter);
  if (!page) return nullptr;
  w->ShowPage();
  // Set only once the page has been handed over for display; from here on Script reaches it.
  w->Loaded = true;
  return w;
}

void TDegSymb::Script(const QString& script) {
  if (Loaded) RunScriptInMain(script);
}

// Callers must select an entry again afterwards, since CurrentIndex still refers to the former
// list. An empty list gives LastIndex -1.
void TDegSymb::BuildDegreeList() {
  Entries = BuildDegreeEntries(*Event, DegreeSystemFlags()[5]);
  LastIndex = int(Entries.size()) - 1;
}

// Each option's value is the entry's index, the number that comes back in the "list_box=" command.
// Labels are escaped before their accents are converted, so that the entities made by the
// conversion are not escaped again.
QString TDegSymb::BuildOptions() const {
  QString options;
  for (int i = 0; i <= LastIndex; ++i)
    options += QStringLiteral("\t\t<option value=\"%1\"%2>%3</option>\r\n")
                   .arg(i)
                   .arg(i == 0 ? QStringLiteral(" selected") : QString())
                   .arg(AccentsToHtml(HtmlEscape(DegreeEntryLabel(Entries[size_t(i)]))));
  return options;
}

QString TDegSymb::BuildAllDegreesPage() {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QStringList lines;
  lines << QStringLiteral("<div style=\"text-align: left; padding: 3mm\">")
        << QStringLiteral("<h1>") + HtmlEscape(GetResText(QStringLiteral("deg_symb_9"))) + QStringLiteral("</h1>");
  // At most four header lines are taken; the first one, in bold, opens the paragraph that the
  // document info line closes.
  for (int i = 0; i < ChartLines.size() && i < 4; ++i)
    lines << (i == 0 ? QStringLiteral("<p><span style=\"font-weight: bold\">") + HtmlEscape(ChartLines[i]) +
                           QStringLiteral("</span><br />")
                     : HtmlEscape(ChartLines[i]) + QStringLiteral("<br />"));
  lines << QString(DocumentInfoLine()).remove(QStringLiteral("&b&d")) + QStringLiteral("</p>")
        << QStringLiteral("<p>&nbsp;</p>");
  for (const TDegreeEntry& e : Entries) {
    lines << QStringLiteral("<h2>") + HtmlEscape(DegreeEntryLabel(e)) + QStringLiteral("</h2>");
    lines << DegreeListParagraphs(e.Degree);
    lines << QStringLiteral("<p>&nbsp;</p>");
  }
  // The cleaning runs over every line, headings and markup included, before the lines are joined.
  for (QString& line : lines) line = CleanDegreeText(line);
  const QString path = LangResPath(QStringLiteral("__TempFile__deg_all.htm"));
  SaveStrToFile(path, AccentsToHtml(lines.join(QStringLiteral("\r\n"))) + QStringLiteral("</div>"));
  QGuiApplication::restoreOverrideCursor();
  return path;
}

// Selecting the current entry again does nothing, not even a button update. A caller that has
// replaced the list must therefore reset CurrentIndex first.
void TDegSymb::SelectEntry(int a) {
  if (a == CurrentIndex) return;
  CurrentIndex = a;
  if (a == LastIndex) {
    FirstEnabled = PrevEnabled = true;
    NextEnabled = LastEnabled = false;
  } else if (a == 0) {
    FirstEnabled = PrevEnabled = false;
    NextEnabled = LastEnabled = true;
  } else {
    FirstEnabled = PrevEnabled = NextEnabled = LastEnabled = true;
  }
  Script(QStringLiteral("setButtons(%1, %2);").arg(CurrentIndex).arg(LastIndex));
}

void TDegSymb::RefreshListPage() { Script(QStringLiteral("actualizeList(%1);").arg(JsStringLiteral(ShownPage))); }

// Leaves the all-degrees display as well, so that a later print takes the single page. An index
// outside the list, as with an empty one, changes nothing.
void TDegSymb::ShowCurrent() {
  if (CurrentIndex < 0 || CurrentIndex > LastIndex) return;
  ShownPage = QFileInfo(WriteDegreePage(Entries[size_t(CurrentIndex)].Degree, false, false)).fileName();
  AllMode = false;
  RefreshListPage();
  Script(QStringLiteral("$(\"#listdeg\").val(\"%1\");").arg(CurrentIndex));
  SelectedOption = CurrentIndex;
}

// The commands are recognised by substrings of the decoded, lowercased url, and the first match
// wins, so the order of the tests counts. True means that the url has been dealt with, even when
// its command was refused.
bool TDegSymb::HandleCommand(const QString& url) {
  if (IsResourceFolderUrl(url)) return true;
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("_print_"))) {
    PrintHtmlDocument(Owner, AllMode ? LangResPath(QStringLiteral("__TempFile__deg_all.htm")) : LangResPath(ShownPage),
                      true, Title);
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("saveas")) || c.contains(QLatin1String("close"))) {
    HandleCommonCommand(c.contains(QLatin1String("call_help")) ? QStringLiteral("help") : c);
    return true;
  }
  if (const qsizetype k = c.indexOf(QLatin1String("list_box=")); k >= 0) {
    bool ok = false;
    // The 9 is the length of "list_box=": "list_box=3" leaves "3", entry 3. Text that is no
    // number, or an index past LastIndex, is swallowed without effect.
    const int a = c.mid(k + 9).toInt(&ok);
    if (ok && a >= 0 && a <= LastIndex) {
      SelectEntry(a);
      ShowCurrent();
      Script(QStringLiteral("uncheck();"));
    }
    return true;
  }
  if (const qsizetype k = c.indexOf(QLatin1String("cb=")); k >= 0) {
    const QString v = c.mid(k + 3, 10);
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("uncheck")) {
      ShowCurrent();
    } else {
      AllMode = true;
      BuildAllDegreesPage();
      Script(QStringLiteral("actualizeList(\"__TempFile__deg_all.htm\");"));
    }
    return true;
  }
  // Targets are worked out from the index before the step and held inside the list: at entry 11 of
  // 0 to 11, "next" would give min(11, 12) = 11. A step whose flag is off is consumed without
  // moving.
  const struct {
    const char* word;
    bool enabled;
    int target;
  } steps[] = {{"start_list", FirstEnabled, 0},
               {"prev", PrevEnabled, std::max(0, CurrentIndex - 1)},
               {"next", NextEnabled, std::min(LastIndex, CurrentIndex + 1)},
               {"end_list", LastEnabled, LastIndex}};
  for (const auto& s : steps)
    if (c.contains(QLatin1String(s.word))) {
      if (s.enabled) {
        Script(QStringLiteral("uncheck();"));
        SelectEntry(s.target);
        ShowCurrent();
      }
      return true;
    }
  if (c.contains(QLatin1String("options"))) {
    TDlgConfigDegrees dlg(Owner);
    if (dlg.exec() == QDialog::Accepted) {
      ReadDegreeSystemFlags(LoadDegreeSystem());
      BuildDegreeList();
      Script(QStringLiteral("lock(); clearList();"));
      // The option text is trimmed of its leading tabs and final line break, then quoted as one
      // script string.
      Script(QStringLiteral("$(\"#listdeg\").append(%1);").arg(JsStringLiteral(BuildOptions().trimmed())));
      Script(QStringLiteral("unlock();"));
      // Without this reset SelectEntry(0) would return at once when entry 0 was already current,
      // and the buttons would keep the former LastIndex.
      CurrentIndex = -1;
      SelectEntry(0);
      ShowCurrent();
    }
    return true;
  }
  // Shows any degree picked in the dialog, whether or not the list has it. CurrentIndex is left
  // alone, so the step buttons carry on from the entry selected before.
  if (c.contains(QLatin1String("seldeg"))) {
    TDlgChooseDeg dlg(Owner, g_lastChosenDegree);
    if (dlg.exec() == QDialog::Accepted) {
      g_lastChosenDegree = dlg.Degree;
      ShownPage = QFileInfo(ShowDegreeText(dlg.Degree, false, false)).fileName();
      RefreshListPage();
      Script(QStringLiteral("uncheck();"));
    }
    return true;
  }
  // Only a url naming an existing file gives false. The test uses the url as received, because the
  // lowercased copy could miss the file where case matters.
  return !QFileInfo::exists(FileUrlToPath(url));
}

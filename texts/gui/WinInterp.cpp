/*
 * Opens interpretation pages in document tabs and answers the links clicked in them. Opened
 * documents pass through WithReadingRules, which gives them a link handler and a clean-up on
 * closing. The handler lets ReadWinInterpLink sort the link, then opens a mansion's page, shows a
 * synastry aspect or draws a divisional wheel. Pages sent in alone also have their print and mail
 * commands answered here, with PrepareWinInterpPrint choosing what goes to the printer.
 */
#include "texts/gui/WinInterp.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "printing/ChartImages.h"
#include "printing/HtmlPrintPages.h"
#include "printing/MailPages.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/InterpretationDocuments.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace {

// The reading window's kind ("Interpretations" of the main window's kind table).
constexpr int kKindInterpretations = 31;

// The page named in the window's own chart's divisional wheel, drawn beside the page.
void DrawDivisionalWheel(TAstroEvent& chart, int division) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int kept = chart.Chart.VariantType;
  // The variant is switched on the caller's own chart, so the kept value must go back after the
  // drawing; otherwise the chart would stay in its divisional form.
  chart.Chart.VariantType = division;
  // The file name is fixed: each wheel overwrites the one drawn before.
  SaveChartImage(nullptr, chart, 0.0, 75, LangResPath(QStringLiteral("__TempFile___FnameDcChart.jpg")), false);
  chart.Chart.VariantType = kept;
  QGuiApplication::restoreOverrideCursor();
}

void ShowSynastryAspect(int first, int second) {
  const QString title = GetResText(QStringLiteral("wi_synasp"));
  QString text = QueryInterpretationText(QStringLiteral("syn2"), InterpPlanetKey(first), InterpPlanetKey(second),
                                         QStringLiteral("aspect"), -1, 0, GetResText(QStringLiteral("wi_relation")),
                                         false)
                     .trimmed();
  const QString page = HtmlPageHeader(title, QString(), true, QString()) + HtmlH3(title) + HtmlParagraph(text) +
                       QStringLiteral("</body></html>");
  const QString path = LangResPath(QStringLiteral("__tempfile___ia.htm"));
  // Going on after a failed write could show an older aspect's page left under the same name.
  if (!SaveStrToFile(path, page)) return;
  TDlgHtmlInfos::ShowModal(QApplication::activeWindow(), GetResTextNum(8542), path);
}

// Sends a copy of the page (the page shown keeps its links), zipped or not as the user
// answers, under the window's caption.
void MailReading(const QString& page, const QString& caption) {
  const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
  if (!CopyFileOverwrite(page, copy)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), copy));
    return;
  }
  const QString files = PrepareMailPage(copy, false);
  // True means the user wants the files unzipped, hence the negation in the call that follows.
  const bool unzipped = AskZipQuestion();
  // Entities become letters, tags go and runs of blanks shrink to one, so the caption is sent as
  // plain text.
  SendMailFiles(files, StripHtmlTags(HtmlToAccents(caption)).simplified(),
                FormatResText(QStringLiteral("wi_mailbody"), AppName(), DocumentInfoLine()), !unzipped);
}

void PrintReading(const QString& page, const QString& printFile) {
  const TWinInterpPrint print = PrepareWinInterpPrint(page, printFile, QString());
  // The print window the printing library installed, over the main window.
  TPagePrintMailService* printer = PagePrintMailService();
  // Without an installed printing service the command does nothing more, though the print copies
  // may already be written.
  if (!printer) return;
  TWindowService* service = WindowService();
  printer->PrintPageFile(service ? service->DialogParent() : nullptr, print.page, print.header, PrintFooterLine(),
                         print.backgrounds ? QStringLiteral("yes") : QStringLiteral("no"));
}

}  // namespace

TWinInterpPrint PrepareWinInterpPrint(const QString& page, const QString& printFile, const QString& printHeader) {
  TWinInterpPrint print;
  print.page = page;
  if (!printFile.isEmpty()) {
    print.page = printFile;
    return print;
  }
  // The `has` tests look for a part anywhere in the lower-cased path, while the angels' test
  // further down takes the file name alone.
  const QString lower = page.toLower();
  const QString name = QFileInfo(page).fileName();
  auto has = [&lower](const char* part) { return lower.contains(QLatin1String(part)); };
  if (has("__tempfile___print_bio") || has("__tempfile___print_analyse") || has("__tempfile___shadbalas")) {
    // The white background in place of the coloured one.
    QString white;
    // If no white copy can be made, the original page is printed.
    if (ResaveForPrint(page, white)) print.page = white;
    return print;
  }
  if (has("__tempfile___calendrier") || has("tableausymboles.htm")) {
    QString copy;
    const QString first = LangResPath(QStringLiteral("__TempFile___Print_calmoon.htm"));
    // Three passes, one for each way a background is written: the first makes the calmoon copy,
    // the second reworks that copy in place, the third writes the final print file from it. Each
    // must read the result of the one before, or the earlier replacements would be lost.
    CopyFileReplacing(QStringLiteral("background=\"../ressources/fondastuces.jpg\""), QString(), page, copy, first);
    CopyFileReplacing(QStringLiteral("background=\"../ressources/fond.jpg\""), QStringLiteral("background=\"\""),
                      first, copy, first);
    CopyFileReplacing(QStringLiteral("background=\"fond.jpg\""), QStringLiteral("background=\"fblanc.jpg\""), first,
                      copy, LangResPath(QStringLiteral("__TempFile___Print_file.htm")));
    print.page = copy;
    return print;
  }
  print.header = PrintHeaderForTitle(printHeader);
  // The angels' pages are numbered ("__TempFile__Angels3.htm"): each prints without backgrounds.
  static const QRegularExpression angels(QStringLiteral("^__TempFile__Angels\\d*\\.htm$"),
                                         QRegularExpression::CaseInsensitiveOption);
  // The whole name must match and the digits are optional: "__TempFile__Angels.htm" and
  // "__TempFile__Angels12.htm" lose their backgrounds, "__TempFile__Angels3b.htm" keeps them.
  print.backgrounds = !angels.match(name).hasMatch();
  return print;
}

// The forms are tried in order and the first that fits wins. A link that fits none leaves kind
// None with an empty key; a synastry link that cannot be read leaves None with the key "bad". The
// handler in WithReadingRules needs this difference to tell a link to pass on from one to swallow.
TWinInterpLink ReadWinInterpLink(const QString& url) {
  TWinInterpLink link;
  const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
  // The upper-case text only serves to find the marker in any case; the key is cut from `decoded`
  // and keeps its own letters.
  const QString upper = decoded.toUpper();
  if (const int at = int(upper.indexOf(QLatin1String("LINKDEMEURES "))); at >= 0) {
    // 13 is the marker's length with its blank. "LINKDEMEURES abc$x" gives the key "abc"; without
    // a "$", up to 100 characters are taken.
    QString key = decoded.mid(at + 13, 100);
    if (const int dollar = int(key.indexOf(u'$')); dollar >= 0) key = key.left(dollar);
    link.kind = TWinInterpLink::Mansion;
    link.key = key.trimmed();
    return link;
  }
  if (const int at = int(decoded.indexOf(QLatin1String("aspects-"))); at >= 0) {
    // For "aspects-3!7.htm" the 8 skips the marker, `a` becomes 3 and the tail "7.htm"; counting
    // digits stops at the dot, so `b` is 7.
    const QString rest = decoded.mid(at + 8, 20);
    const int bang = int(rest.indexOf(u'!'));
    bool ok1 = false, ok2 = false;
    // Without a "!" ok1 stays false, and a tail with no leading digit makes ok2 false; both cases
    // end in the check below.
    const int a = bang < 0 ? -1 : rest.left(bang).trimmed().toInt(&ok1);
    QString tail = bang < 0 ? QString() : rest.mid(bang + 1);
    int digits = 0;
    while (digits < tail.size() && tail[digits].isDigit()) ++digits;
    const int b = tail.left(digits).toInt(&ok2);
    // Without both numbers the link asks for nothing; the page stays.
    link.kind = TWinInterpLink::SynastryAspect;
    if (!ok1 || !ok2 || a < 0 || a >= PointCount || b < 0 || b >= PointCount) {
      link.kind = TWinInterpLink::None;
      link.key = QStringLiteral("bad");
      return link;
    }
    // The points change places: "aspects-3!7" yields first 7 and second 3.
    link.first = b;
    link.second = a;
    return link;
  }
  QString last = FileUrlToPath(decoded);
  if (last.isEmpty()) last = decoded;
  // Either kind of slash ends a folder. With neither, both searches give -1 and the whole text is
  // kept.
  last = last.mid(std::max(last.lastIndexOf(u'/'), last.lastIndexOf(u'\\')) + 1).toUpper();
  // The component must equal the abbreviation entirely, apart from case, so an extension behind it
  // prevents a match.
  for (int n = 1; n <= 19 && !last.isEmpty(); ++n)
    if (last == DivChartAbbrev(n).toUpper()) {
      link.kind = TWinInterpLink::DivisionalChart;
      link.division = n;
      return link;
    }
  return link;
}

namespace {

// The reading window's own rules on a document tab: its links (a lunar mansion, a synastry
// aspect, a divisional wheel), the clean-up when it closes and, for a page it was sent
// alone (`ownPrintAndMail`), its print and mail commands; a reading built for a chart
// prints and mails as every chart document does, in its template.
TDocumentHtml* WithReadingRules(TDocumentHtml* doc, const TWindowId owner, const QString& path,
                                const QString& printFile, bool ownPrintAndMail) {
  // A document that did not open passes through as nullptr, so the callers hand over their result
  // unchecked.
  if (!doc) return nullptr;
  // A closing reading clears the temporary pages older than twenty minutes (mail copies among them).
  doc->OnClosed = [] { DeleteOldTempHtml(); };
  // The strings are captured by value because the handler runs at a later click, when the opening
  // call has long returned. A true result says the link was dealt with here; `cancel` says whether
  // the page stays.
  doc->OwnLinks = [doc, owner, path, printFile, ownPrintAndMail](const QString& url, bool& cancel) {
    // The tool bar's print and mail commands, by this window's own rules.
    const QString command = url.toLower();
    // Tested before the link forms. With `ownPrintAndMail` off, these commands go on to
    // ReadWinInterpLink and, when it finds nothing in them, return false.
    if (ownPrintAndMail &&
        (command.contains(QLatin1String("_print_")) || command.contains(QLatin1String("send_mail")))) {
      cancel = true;
      if (command.contains(QLatin1String("_print_")))
        PrintReading(path, printFile);
      else
        MailReading(path, doc->Title);
      return true;
    }
    const TWinInterpLink link = ReadWinInterpLink(url);
    switch (link.kind) {
      case TWinInterpLink::Mansion:
        ShowInterpretationPage(owner, QStringLiteral("demeures"), link.key, QString(), GetResText(QStringLiteral("wi_mansions")),
                               true);
        cancel = true;
        return true;
      case TWinInterpLink::SynastryAspect:
        ShowSynastryAspect(link.first, link.second);
        cancel = true;
        return true;
      case TWinInterpLink::DivisionalChart:
        // The chart is asked for at the click, not captured. `cancel` stays false so that the link
        // is still followed once the picture is written; without a chart it is followed with
        // nothing drawn.
        if (TAstroEvent* chart = doc->Chart()) DrawDivisionalWheel(*chart, link.division);
        cancel = false;
        return true;
      default:
        // An "aspects-" link without its two numbers is ignored.
        if (!link.key.isEmpty()) {
          cancel = true;
          return true;
        }
        return false;
    }
  };
  return doc;
}

}  // namespace

TDocumentHtml* OpenInterpretationWindow(const QString& title, const QString& page, const QString& printFile) {
  const QString path = page.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? FileUrlToPath(page) : page;
  if (path.isEmpty() || !QFileInfo::exists(path)) return nullptr;
  TWindowService* service = WindowService();
  TAstroEvent* current = service ? service->CurrentChart() : nullptr;
  // The month calendar is known by its title alone, which selects its own help topic.
  const int help = title == GetResTextNum(2081) ? HelpTopic::MonthCalendar : HelpTopic::Interpretations;
  // A page in the language folder goes into the base template by its bare file name; one from
  // elsewhere is opened by its full path.
  const bool inLanguageFolder = QFileInfo(path).absolutePath() == QFileInfo(LangResPath(QString())).absolutePath();
  TDocumentHtml* doc =
      inLanguageFolder ? TDocumentHtml::CreateFromBaseTemplate(current, title, QFileInfo(path).fileName(),
                                                               AccentsToHtml(title), kKindInterpretations, help)
                       : TDocumentHtml::CreateOnFile(current, title, path, AccentsToHtml(title), kKindInterpretations, help);
  // Print and mail work from `path`, the page as it was received.
  return WithReadingRules(doc, MainMessageWindow(), path, printFile, true);
}

TDocumentHtml* OpenReadingWindow(TAstroEvent* chart, const TInterpretationDocument& reading) {
  if (reading.PageFile.isEmpty() || !QFileInfo::exists(reading.PageFile)) return nullptr;
  TDocumentHtml* doc = TDocumentHtml::CreateFromCopy(chart, reading.Title, reading.Template, reading.PageFile,
                                                     reading.Name, kKindInterpretations, HelpTopic::Interpretations);
  // With the last argument false, the handler leaves the page path and the empty print file
  // unused.
  return WithReadingRules(doc, MainMessageWindow(), reading.PageFile, QString(), false);
}

void OpenChartReading(int kind) {
  TWindowService* service = WindowService();
  // The kind of tab is tested first, so a current chart under another kind of tab is not used.
  TAstroEvent* chart = service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
  if (!chart) return;
  const std::optional<TInterpretationDocument> page = PrepareInterpretationDocument(*chart, kind);
  // When no page was built, the command ends without opening a tab.
  if (!page) return;
  // The reading window: its links (lunar mansions, synastry aspects, divisional wheels),
  // its print and mail commands.
  OpenReadingWindow(chart, *page);
}

#include "texts/gui/DocumentHtml.h"
#include "foundation/gui/FileDialogs.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/MessagesDlg.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/FamousCharts.h"
#include "texts/gui/Fontlist.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWidget>

namespace {

int g_counter = 0;
QString g_mailPage;

// The file name of a page, the form in which the frame page loads it.
QString FileNamePart(const QString& path) { return QFileInfo(path).fileName(); }

bool ReadPage(const QString& path, QString& text) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    ShowErrorBox(FormatResText(QStringLiteral("docwin_nopage"), path));
    return false;
  }
  text = QString::fromUtf8(f.readAll());
  return true;
}

bool WritePage(const QString& path, const QString& text) {
  if (SaveStrToFile(path, text)) return true;
  ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
  return false;
}

QString ActualizeScript(const QString& page) { return QStringLiteral("actualizeList(%1);").arg(JsStringLiteral(page)); }

}  // namespace

int DocumentPageCounter() { return g_counter; }
QString LastMailPage() { return g_mailPage; }

TDocumentHtml::TDocumentHtml(TAstroEvent* chart, const QString& title, const QString& caption, int helpContext)
    : Title(title), Caption(caption), HelpContext(helpContext), m_chart(std::make_unique<TAstroEvent>()) {
  if (chart) {
    m_hasChart = true;
    m_chart->LoadEphems(&chart->Chart, &chart->Second, chart->Wheel3, chart->Wheel4, chart->Wheel5);
    TstringListA lines;
    m_chart->ChartHeaderHtml(false, lines, false, false);
    HeaderLines = lines;
    m_chart->ChartDataHtml(m_chart->Chart, false, false, m_chartData);
    m_description = ChartDescription(&m_chart->Chart);
  } else {
    m_description = title;
  }
}

TDocumentHtml::~TDocumentHtml() {
  // Only the numbered copy this document wrote goes; a page it was given stays.
  if (!m_ownCopy.isEmpty()) QFile::remove(m_ownCopy);
  if (OnClosed) OnClosed();
  PostNoChartCheck2();
}

TAstroEvent* TDocumentHtml::Chart() { return m_hasChart ? m_chart.get() : nullptr; }

TDocumentHtml* TDocumentHtml::Open(std::unique_ptr<TDocumentHtml> self, int kind, const QString& firstScripts,
                                   const QString& ownScript) {
  TWindowService* service = WindowService();
  if (!service) return nullptr;
  TDocumentHtml* doc = self.get();
  TNewTab tab;
  tab.Slot = SlotDocumentHtml;
  tab.Kind = kind;
  tab.Title = Title;
  tab.PageFile = PageFile;
  tab.Description = m_description;
  tab.ChartData = m_chartData;
  tab.FirstScript = firstScripts;
  tab.Script = ownScript;
  // What the document's creation posted is answered before its tab, and what its tab
  // posted before its scripts; the caption stays with whoever opened it.
  tab.AnswerQueued = true;
  tab.FollowCaption = false;
  if (!service->OpenWindowTab(std::move(self), tab)) return nullptr;
  return doc;
}

TDocumentHtml* TDocumentHtml::CreateFromBaseTemplate(TAstroEvent* chart, const QString& title,
                                                     const QString& contentPage, const QString& caption, int kind,
                                                     int helpContext) {
  std::unique_ptr<TDocumentHtml> doc(new TDocumentHtml(chart, title, caption, helpContext));
  QString text;
  if (!ReadPage(LangResPath(QStringLiteral("BaseGenDoc.htm")), text)) return nullptr;
  // The table of symbols brings its own styles.
  if (contentPage.contains(QLatin1String("tableausymboles")))
    text.remove(QRegularExpression(
        QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"css/styleZULInterp\\.css\" />"),
        QRegularExpression::CaseInsensitiveOption));
  doc->PageFile = LangResPath(QStringLiteral("__tempfile___Document_g_%1.htm").arg(g_counter));
  ++g_counter;
  // The reading is put into the document by its script: the page runs only the program's own.
  if (!WritePage(doc->PageFile, WithTemplatePolicy(LangResPath(QStringLiteral("BaseGenDoc.htm")), text))) return nullptr;
  doc->m_ownCopy = doc->PageFile;
  doc->PrintPage = doc->PageFile;
  QString own;
  if (!contentPage.isEmpty()) {
    own = ActualizeScript(contentPage) + QStringLiteral(" fpresize();");
    doc->ContentPage = contentPage;
  }
  PumpMessages20ms();
  return doc->Open(std::move(doc), kind, QStringLiteral("createTabs(); setNumWindow(%1); "), own);
}

TDocumentHtml* TDocumentHtml::CreateFromCopy(TAstroEvent* chart, const QString& title, const QString& basePage,
                                             const QString& contentPage, const QString& caption, int kind,
                                             int helpContext) {
  std::unique_ptr<TDocumentHtml> doc(new TDocumentHtml(chart, title, caption, helpContext));
  QString text;
  if (!ReadPage(basePage, text)) return nullptr;
  // The reading (the user's texts among it) is put into the document by its script: only
  // the program's own scripts run there. A script or a handler that a reading would bring
  // does not run, nor does the page reach the network.
  text = WithTemplatePolicy(basePage, text);
  // "_n" goes in front of the name's first ".htm"; looked for in the name only, so
  // that a folder named "x.htm" never moves the copy elsewhere.
  const QFileInfo base(basePage);
  QString name = base.fileName();
  const int at = int(name.indexOf(QLatin1String(".htm"), 0, Qt::CaseInsensitive));
  name.insert(at < 0 ? int(name.size()) : at, QStringLiteral("_%1").arg(g_counter));
  ++g_counter;
  doc->PageFile = base.absoluteDir().filePath(name);
  if (!WritePage(doc->PageFile, text)) return nullptr;
  doc->m_ownCopy = doc->PageFile;
  doc->PrintPage = basePage;
  doc->ContentPage = FileNamePart(contentPage);
  const QString own = ActualizeScript(doc->ContentPage) + QStringLiteral(" fpresize();");
  return doc->Open(std::move(doc), kind, QStringLiteral("createTabs(); setNumWindow(%1); "), own);
}

TDocumentHtml* TDocumentHtml::CreateFromFile(TAstroEvent* chart, const QString& title, const QString& pageFile,
                                             const QString& printPage, const QString& caption, int kind,
                                             int helpContext) {
  std::unique_ptr<TDocumentHtml> doc(new TDocumentHtml(chart, title, caption, helpContext));
  if (!chart) doc->m_chartData = caption;
  QString text;
  if (!ReadPage(pageFile, text) || !WritePage(pageFile, text)) return nullptr;
  ++g_counter;
  doc->PageFile = pageFile;
  doc->PrintPage = printPage;
  PumpMessages20ms();
  return doc->Open(std::move(doc), kind, QStringLiteral("createTabs(); setNumWindow(%1); "),
                   QStringLiteral(" fpresize();"));
}

TDocumentHtml* TDocumentHtml::CreateOnFile(TAstroEvent* chart, const QString& title, const QString& pageFile,
                                           const QString& caption, int kind, int helpContext) {
  std::unique_ptr<TDocumentHtml> doc(new TDocumentHtml(chart, title, caption, helpContext));
  if (!chart) doc->m_chartData = caption;
  doc->PageFile = pageFile;
  PumpMessages20ms();
  return doc->Open(std::move(doc), kind, QStringLiteral("setNumWindow(%1); createTabs(); "), QString());
}

void TDocumentHtml::ShowContent(const QString& page, bool resize) {
  ContentPage = page;
  RunScriptInMain(ActualizeScript(page) + (resize ? QStringLiteral(" fpresize();") : QString()));
}

void TDocumentHtml::PageLoaded() {
  if (!ContentPage.isEmpty()) ShowContent(ContentPage, true);
}

bool TDocumentHtml::HandleCommand(const QString& url) {
  if (IsResourceFolderUrl(url)) return true;
  if (bool cancel = false; OwnLinks && OwnLinks(url, cancel)) return cancel;
  // Ordinary links to existing files are followed (looked up as received: the
  // program's folders have capitals in their names).
  const QString path = FileUrlToPath(url);
  bool cancel = path.isEmpty() || !QFileInfo::exists(path);
  const QString c = url.toLower();
  TWindowService* service = WindowService();
  QWidget* main = service ? service->DialogParent() : nullptr;
  TBrowserView* browser = service ? service->CurrentBrowser() : nullptr;
  if (c.contains(QLatin1String("_print_"))) {
    cancel = true;
    if (PrintPage.contains(QLatin1String("__TempFile__printDomains")))
      SendToMain(WM_PRINTHTMLFILE, 0, LangResPath(FileNamePart(PrintPage)));
    else if (!ContentPage.isEmpty())
      SendToMain(WM_PRINTHTMLFILE, 0, LangResPath(ContentPage));
    else
      // The whole tab page, headed by the document's title.
      SendToMain(WM_PRINTHTMLFILE, 0, PageFile);
  } else if (c.contains(QLatin1String("call_help"))) {
    cancel = true;
    RequestHelpTopic(HelpContext);
  } else if (c.contains(QLatin1String("choose_font"))) {
    cancel = true;
    // The dialog is modal: it opens once this navigation is answered.
    if (main) QTimer::singleShot(0, main, [main] { ChooseInterpretationFont(main); });
  } else if (c.contains(QLatin1String("clipboard"))) {
    cancel = true;
    if (browser) {
      browser->page()->triggerAction(QWebEnginePage::SelectAll);
      browser->page()->triggerAction(QWebEnginePage::Copy);
      browser->page()->triggerAction(QWebEnginePage::Unselect);
    }
  } else if (c.contains(QLatin1String("send_mail"))) {
    cancel = true;
    QString text = LoadFileToStr(LangResPath(QStringLiteral("basehtml.htm")));
    const QString content = ContentPage.isEmpty() ? QString() : LoadFileToStr(LangResPath(FileNamePart(ContentPage)));
    text.replace(QStringLiteral("*tble*"), content, Qt::CaseInsensitive);
    g_mailPage = LangResPath(QStringLiteral("__tempfile__mail.htm"));
    if (WritePage(g_mailPage, text)) PostToMain(WM_MAILHTMLPAGE, 1, g_mailPage);
  } else if (c.contains(QLatin1String("saveas"))) {
    cancel = true;
    if (browser) {
      const QString target = AskSaveFileName(main, QString(), InDocumentsFolder(Title.isEmpty() ? QString() : StripHtmlTags(Title) + QStringLiteral(".html")),
                                                          QStringLiteral("HTML (*.html *.htm)"));
      if (!target.isEmpty()) browser->page()->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
    }
  } else if (c.contains(QLatin1String("close"))) {
    cancel = true;
    if (const TWindowId id = service ? service->CurrentWindowId() : 0)
      PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(id), QVariant::fromValue(id));
  } else if (const int at = int(url.indexOf(QLatin1String("famouschart:"), 0, Qt::CaseInsensitive)); at >= 0) {
    cancel = true;
    // A chart file of the examples folder, by its name alone.
    const QString name = QUrl::fromPercentEncoding(url.mid(at + 12).toUtf8());
    if (service && !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String("..") &&
        name != QLatin1String("."))
      service->OpenChartFile(ExamplesChartsFolder() + name);
  } else if (c.contains(QLatin1String("famous"))) {
    cancel = true;
    if (c.contains(QLatin1String("famous_gen"))) {
      ShowContent(QStringLiteral("celebres.htm"), false);
    } else {
      QString rest = c.mid(c.indexOf(QLatin1String("famous")) + 6);
      const int dot = int(rest.indexOf(u'.'));
      if (dot > 0) rest.truncate(dot);
      // The list name becomes a file name beside the page: nothing that leaves the folder.
      if (rest.contains(u'/') || rest.contains(u'\\')) return true;
      ShowContent(QStringLiteral("famous") + rest + QStringLiteral(".htm"), false);
    }
  }
  return cancel;
}

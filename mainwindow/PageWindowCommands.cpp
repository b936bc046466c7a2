// The window, tab and document commands of the pages: finding text in the page
// shown, switching to the window of a page, closing a window from its page, and
// saving a document page as a standalone page (with its pictures and, on request,
// in a zip archive).
#include "mainwindow/PageWindowCommands.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MMTimer.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "tools/gui/ReturnDialogs.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QStackedWidget>

namespace {

// A page file in the form the window commands compare: a file URL, decoded,
// folded to lower case without accents, trimmed.
QString FoldedPageUrl(const QString& page) {
  return FoldLowerForSearch(UrlDecodeLatin1(PathToFileUrl(FileUrlToPath(page.trimmed())))).trimmed();
}

}  // namespace

QString FindMarksScript(const QString& text) {
  // Marks are spans of their own class; the first also carries the id the pages
  // scroll to. Text of scripts, styles and form fields is never searched.
  return QStringLiteral(
             "(function(text){"
             "var doc=document;"
             "var old=doc.querySelectorAll('span.searchElem');"
             "for(var i=0;i<old.length;i++){var p=old[i].parentNode;"
             "p.replaceChild(doc.createTextNode(old[i].textContent),old[i]);p.normalize();}"
             "if(!text||!doc.body)return 0;"
             "var needle=text.toLowerCase();"
             "var walker=doc.createTreeWalker(doc.body,NodeFilter.SHOW_TEXT,{acceptNode:function(n){"
             "return /^(SCRIPT|STYLE|TEXTAREA|INPUT|SELECT|OPTION|NOSCRIPT)$/i.test(n.parentNode.nodeName)?"
             "NodeFilter.FILTER_REJECT:NodeFilter.FILTER_ACCEPT;}});"
             "var nodes=[];while(walker.nextNode())nodes.push(walker.currentNode);"
             "var count=0,first=null;"
             "nodes.forEach(function(node){"
             "var value=node.nodeValue,lower=value.toLowerCase(),at=lower.indexOf(needle);"
             "if(at<0||lower.length!==value.length)return;"
             "var frag=doc.createDocumentFragment(),from=0;"
             "while(at>=0){frag.appendChild(doc.createTextNode(value.substring(from,at)));"
             "var span=doc.createElement('span');span.className='searchElem';"
             "span.style.backgroundColor='#FCE8A3';span.textContent=value.substr(at,needle.length);"
             "if(!first){first=span;span.id='searchElem';}"
             "frag.appendChild(span);++count;from=at+needle.length;at=lower.indexOf(needle,from);}"
             "frag.appendChild(doc.createTextNode(value.substring(from)));"
             "node.parentNode.replaceChild(frag,node);});"
             "if(first&&first.scrollIntoView)first.scrollIntoView({block:'center'});"
             "if(typeof scrollHref==='function'){try{scrollHref();}catch(e){}}"
             "return count;})(%1)")
      .arg(JsStringLiteral(text));
}

QString BuildSendableHtmlFile(const QString& title, const QString& bodyText) {
  const QString document =
      QStringLiteral(
          "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n<title>") +
      AccentsToHtml(HtmlEscape(title)) +
      QStringLiteral(
          "</title>\r\n"
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
          "<link href=\"styleZUL.css\" rel=\"stylesheet\" type=\"text/css\" />\r\n"
          "<link href=\"stylezulinterp.css\" rel=\"stylesheet\" type=\"text/css\" />\r\n"
          "<style type=\"text/css\"> html, body { height: 95%; }\r\n</style>\r\n</head>\r\n"
          "<body style=\"background-image: url(fblanc.jpg); padding: 1cm;  margin-bottom: 2cm; overflow: auto\">\r\n") +
      bodyText + QStringLiteral("</body>\r\n</html>");
  const QByteArray bytes = TextFileBytes(document);
  // A new name each time: the file is created only when no file of that name
  // exists, so another page's copy is never replaced, even by a racing writer.
  for (int attempt = 0; attempt < 20000; ++attempt) {
    const QString name = LangResPath(
        QStringLiteral("%1_file_tosend.htm").arg(QRandomGenerator::global()->bounded(10000), 5, 10, QLatin1Char('0')));
    QFile file(name);
    if (file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
      file.close();
      file.remove();
      return QString();
    }
    return name;
  }
  return QString();
}

// ---- The main window's side ----

bool TMyrel_Astro_2::HandleWindowPageMessage(const TMessage& message) {
  switch (message.id) {
    case WM_FINDTEXT:
      FindTextInPage();
      return true;
    case WM_CLOSECHART:
      if (m_timerTransits) {
        m_timerTransits->SetEnabled(false);
        m_timerTransits->SetInterval(0);
      }
      AskSaveChart(QStringLiteral("closewindow_%1").arg(m_list->GetCurrentIndex()), 1);
      return true;
    case WM_SETTABPAGE: {
      // The tab shown takes the address its page now shows.
      for (TWinBrowser& tab : m_tabs)
        if (tab.Sheet && tab.Sheet == m_pageControl->currentWidget()) tab.PageUrl = message.l.toString();
      return true;
    }
    case WM_ACTIVATEPAGEWINDOW: {
      const QString text = message.l.toString();
      const int k = int(text.indexOf(QLatin1String("opendocument:")));
      const QString wanted = FoldedPageUrl(k >= 0 ? text.mid(k + 13) : text);
      // The later of two windows showing one page wins.
      for (int i = m_list->Count() - 1; i >= 0; --i)
        if (!m_list->Record(i).PageUrl.isEmpty() && FoldedPageUrl(m_list->Record(i).PageUrl) == wanted) {
          m_list->SetCurrentIndex(i);
          ActivateDocTab(i);
          return true;
        }
      return true;
    }
    default:
      return false;
  }
}

namespace {

// Marks every occurrence of `text` in the page; none is said in a warning box.
void MarkTextInPage(const QPointer<TBrowserPage>& page, const QString& text) {
  if (!page || text.trimmed().isEmpty()) return;
  page->runJavaScript(FindMarksScript(text), [page, text](const QVariant& marked) {
    if (!page) return;
    if (marked.toInt() == 0) {
      ShowWarningBox(FormatResText(QStringLiteral("nfoundt"), text));
      return;
    }
    // The browser's own search puts the first occurrence in view and selects it.
    page->findText(text);
  });
}

}  // namespace

void TMyrel_Astro_2::FindTextInPage() {
  TBrowserView* browser = m_currentBrowser;
  if (!browser) return;
  // Each step goes on when the page answers, however long a busy machine makes it
  // wait: a page slow to answer is never taken for a page without the text.
  QPointer<TBrowserPage> page(browser->Page());
  page->runJavaScript(
      QStringLiteral("(function(){var e=document.getElementById('SearchTextInfos');"
                     "return e&&e.value!=null?String(e.value):'';})()"),
      [page](const QVariant& value) { MarkTextInPage(page, value.toString()); });
}

void TMyrel_Astro_2::FindYearInPage() {
  TBrowserView* browser = m_currentBrowser;
  if (!browser) return;
  int32_t year = QDate::currentDate().year();
  if (!InputYear(year)) return;
  MarkTextInPage(QPointer<TBrowserPage>(browser->Page()), QString::number(year));
}

void TMyrel_Astro_2::ActivateWindow(int index) {
  if (!m_list->IsValidIndex(index)) return;
  m_list->SetCurrentIndex(index);
  if (T_chartWin_* w = m_list->ChartWinAt(index); w && w->TransitsActive) StopTransitAnimation(index);
  LeaveGrownChart(index);
  if (ActivateDocTab(index) < 0) return;
  SyncTabButtons();
}

void TMyrel_Astro_2::ActivateAspectarianWindow(const QString& text) {
  const int k = int(text.indexOf(QLatin1String("openaspectarian:")));
  if (k < 0) return;
  const QString wanted = FoldedPageUrl(text.mid(k + 16));
  for (int i = m_list->Count() - 1; i >= 0; --i)
    if (!m_list->Record(i).PageUrl.isEmpty() && FoldedPageUrl(m_list->Record(i).PageUrl) == wanted) {
      m_list->SetCurrentIndex(i);
      ActivateDocTab(i);
      return;
    }
}

void TMyrel_Astro_2::CloseWindowCommand(const QString& text) {
  if (m_list->Count() == 0) {
    CloseWindow(-1);
    return;
  }
  const int current = m_list->GetCurrentIndex();
  if (m_list->IsFormChart(current))
    RunPageScript(QStringLiteral("if (typeof stopTrans === 'function') { stopTrans(%1); }")
                      .arg(m_list->GetActiveWheel(current)));
  const int k = int(text.indexOf(QLatin1String("closewindow_"), 0, Qt::CaseInsensitive));
  AskSaveChart(k >= 0 ? text.mid(k) : text, 1);
  m_list->NotifyMenus();
}

QString TMyrel_Astro_2::SaveDocumentPage() {
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(current)) return QString();
  const TRecTheme& rec = m_list->Record(current);
  auto* doc = rec.ObjectSlot == SlotDocumentHtml ? dynamic_cast<TDocumentHtml*>(rec.Object) : nullptr;
  if (!doc) return QString();
  // A document's tab page only frames its content page: the content is what stands alone.
  const QString source = doc->ContentPage.isEmpty() ? doc->PageFile : LangResPath(QFileInfo(doc->ContentPage).fileName());
  const std::optional<QString> body = ReadTextFile(source);
  if (!body) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_notfound"), source));
    return QString();
  }
  const QString title = doc->Title.isEmpty() ? GetResText(QStringLiteral("k71")) : StripHtmlTags(HtmlToAccents(doc->Title));
  const QString sendable = BuildSendableHtmlFile(title, *body);
  if (sendable.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_writefail"), LangResPath(QStringLiteral("_file_tosend.htm"))));
    return QString();
  }
  // The export asks where to save, and whether to zip the page with its files.
  TSaveHtmlToFile save(sendable, QString());
  return save.Saved ? save.ChosenFile : QString();
}

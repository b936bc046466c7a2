#include "mainwindow/PrintMailHost.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "mainwindow/ChartInterpPage.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/HtmlPrintPages.h"
#include "printing/MailPages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "printing/gui/SendEmailDlg.h"

#include <QFileInfo>
#include <QPointer>

namespace {

void MailPreparedPage(TMyrel_Astro_2& window, const QString& files) {
  SendMailWithAttachments(files, CurrentMailSubject(window), MailBodyText(CurrentChartHeaderLines(window), true));
}

}  // namespace

QString CurrentMailSubject(TMyrel_Astro_2& window) {
  return StripHtmlTags(HtmlToAccents(window.Windows().GetCurrentTitle())).simplified();
}

QStringList CurrentChartHeaderLines(TMyrel_Astro_2& window) {
  TstringListA lines;
  if (T_chartWin_* chart = window.Windows().ChartWinAt(-1); chart && chart->Event)
    chart->Event->ChartHeaderHtml(false, lines, false, false);
  return lines;
}

void Courriel1Click(TMyrel_Astro_2& window) {
  T_chartWin_* chart = window.Windows().ChartWinAt(-1);
  if (!chart || !chart->Event) return;
  TSendEmail dialog(&window, *chart->Event);
  QPointer<TMyrel_Astro_2> owner(&window);
  dialog.SetHelp([owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  });
  dialog.exec();
}

void PrintInterpretationPage(TMyrel_Astro_2& window) {
  const QString page = InterpPageFile();
  if (page.isEmpty() || !QFileInfo(page).isFile()) return;
  THtmlPrinterObject::Create(&window, PrintHeaderForTitle(HtmlToAccents(InterpPageTitle())), PrintFooterLine(),
                             QStringLiteral("Yes"), page);
}

void PrintWindowPage(TMyrel_Astro_2& window, const QString& pageFile) {
  const QString page = FileUrlToPath(pageFile);
  if (page.isEmpty()) return;
  PrintHtmlDocument(&window, page, false, window.Windows().GetCurrentTitle());
}

bool HandlePrintMailMessage(TMyrel_Astro_2& window, const TMessage& message) {
  switch (message.id) {
    case WM_PRINTHTMLFILE:
      // wParam 1: a plain page, whose body keeps its own fonts.
      PrintHtmlDocument(&window, message.l.toString(), message.w.toLongLong() != 1,
                        window.Windows().GetCurrentTitle());
      return true;
    case WM_PRINTTEXT: {
      // "title¦page file"; a bare page file prints under the default title.
      const QString text = message.l.toString();
      const qsizetype bar = text.indexOf(QChar(0x00A6));
      const QString title = bar < 0 ? GetResTextNum(2027) : text.left(bar);
      const QString page = bar < 0 ? text : text.mid(bar + 1);
      PrintDocumentPage(&window, title, page, message.w.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                        false, window.Windows().GetCurrentTitle());
      return true;
    }
    case WM_MAILHTMLPAGE: {
      const QString page = FileUrlToPath(message.l.toString());
      if (QFileInfo(page).isFile()) MailPreparedPage(window, PrepareMailPage(page, true));
      return true;
    }
    case WM_MAILINTERP: {
      // A copy: the page shown keeps its links.
      const QString shown = InterpPageFile();
      if (shown.isEmpty() || !QFileInfo(shown).isFile()) return true;
      const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
      if (CopyFileOverwrite(shown, copy)) MailPreparedPage(window, PrepareMailPage(copy, false));
      return true;
    }
    default:
      return false;
  }
}

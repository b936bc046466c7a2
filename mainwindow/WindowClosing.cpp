// Closing a window by message, and the main window's empty state: the start page
// once the last window is gone.
#include "chartfiles/gui/ListThms.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QStackedWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool TMyrel_Astro_2::HandleClosingMessage(const TMessage& message, qint64& result) {
  switch (message.id) {
    case WM_CLOSEWINDOW: {
      // The window list and the pages name the window by its stable id: one closed
      // meanwhile is no longer found and nothing else is closed in its place.
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      if (ShowMainPageIfNoWindow() || index < 0) {
        result = 0;
        return true;
      }
      CloseWindowAskingToSave(index);
      // The list of windows, when it is open (its "Fermer" sent this), loses the line.
      try {
        RefreshOpenWindowList();
      } catch (...) {
      }
      if (m_list->Count() > 0) {
        BuildTabBarPage();
        RunPageScript(QStringLiteral("if (typeof createTabs === 'function') { createTabs(); }"));
      }
      result = 1;
      return true;
    }
    case WM_REMOVEWINDOW: {
      // Sent by a table window that closes itself: it touches nothing of its own after
      // the answer, so the window goes now, and an id already gone closes nothing.
      const int index = m_list->IndexOfId(TWindowId(message.w.toULongLong()));
      // A chart named here is never lost unasked either.
      if (index >= 0)
        CloseWindowAskingToSave(index);
      else
        ShowMainPageIfNoWindow();
      result = index >= 0 ? 1 : 0;
      return true;
    }
    default:
      return false;
  }
}

void TMyrel_Astro_2::CloseWindowAskingToSave(int index) {
  // A chart asks first whether to keep what was not saved; Cancel leaves it open.
  if (m_list->IsFormChart(index))
    AskSaveChart(QStringLiteral("closewindow_%1").arg(index), 0);
  else
    CloseWindow(index);
}

void TMyrel_Astro_2::RefreshOpenWindowList() {
  auto* list = qobject_cast<TTListThms*>(QApplication::activeModalWidget());
  if (!list) list = findChild<TTListThms*>();
  if (!list || !list->isVisible()) return;
  QStringList lines;
  std::vector<TWindowId> ids;
  for (int i = 0; i < m_list->Count(); ++i) {
    const TRecTheme& rec = m_list->Record(i);
    if (rec.Title.isEmpty()) continue;
    // Each window keeps the icon the list gave it; a window it did not list gets the
    // chart or the document icon.
    const QChar icon = list->IconOf(rec.Id, m_list->IsFormChart(i) ? u'0' : u'2');
    lines << QString(icon) + HtmlToAccents(rec.Title);
    ids.push_back(rec.Id);
  }
  list->SetLines(lines, ids);
}

bool TMyrel_Astro_2::ShowMainPageIfNoWindow() {
  const bool empty = m_list->Count() == 0;
  if (m_destroying) return empty;
  if (empty) {
    // Tabs whose window is gone would keep their pages and browsers alive.
    while (TabCount() > 0) RemoveDocTabAt(TabCount() - 1);
    m_list->SetCurrentIndex(0);
    m_mainBrowser->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("mainlogo.html"))));
    PostWindowMessage(WindowId(), WM_REFRESHMENUS, 0, 0);
    m_currentBrowser = m_mainBrowser;
    {
      const QSignalBlocker block(m_pageControl);
      m_pageControl->setCurrentWidget(m_mainTab);
    }
    // With no window the current title is the program's name and version.
    const QString title = m_list->GetCurrentTitle();
    setWindowTitle(title);
    SendWindowMessage(WindowId(), WM_STATUSTEXT, 0, title);
#if defined(__GLIBC__)
    // The closed windows' pages and pictures leave much freed memory behind.
    malloc_trim(0);
#endif
  } else {
    m_mainBrowser->setVisible(true);
    m_list->NotifyMenus();
  }
  SyncTabButtons();
  return empty;
}

// "Encyclopédie": the course of astrology in a tab of its own (one at most, reused), in
// both editions. Other windows (the course in the document tabs) open it through
// ShowEncyclopedia.
#include "mainwindow/MainWindow.h"

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/gui/EncyclExplorer.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

Tencyclexplorer* TMyrel_Astro_2::ShowEncyclopedia() {
  for (int i = 0; i < m_list->Count(); ++i)
    if (m_list->Record(i).KindName == QLatin1String("Encyclo")) {
      ActivateDocTab(i);
      return findChild<Tencyclexplorer*>();
    }
  // The record's page names no file: closing the tab deletes nothing of the folder; the
  // explorer deletes the pages it wrote itself.
  const int index = m_list->AddPlainWindow(GetResTextKey(QStringLiteral("19027")), LangResPath(QStringLiteral("encyclo")),
                                           QStringLiteral("Encyclo"));
  m_list->SetCurrentIndex(index);
  auto* sheet = new QWidget(m_pageControl);
  sheet->setObjectName(QStringLiteral("TabSheet"));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* explorer = new Tencyclexplorer(sheet, LanguageFolderName(), EncyclopediaDocumentsFolder());
  layout->addWidget(explorer);
  AddHostedTab(index, explorer, explorer->WebBrowser2, explorer->EmbeddedWB2);
  const TWindowId id = m_list->Record(index).Id;
  const auto caption = [this, id](const QString& text) {
    const int current = m_list->GetCurrentIndex();
    if (!m_list->IsValidIndex(current) || m_list->Record(current).Id != id) return;
    m_list->SetCurrentTitle(text);
    setWindowTitle(CurrentWindowTitle());
  };
  connect(explorer, &Tencyclexplorer::captionChanged, this, caption);
  connect(explorer, &Tencyclexplorer::closeRequested, this,
          [id] { PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(id), QVariant::fromValue(id)); });
  BuildTabBarPage();
  caption(explorer->Caption());
  m_list->NotifyMenus();
  return explorer;
}

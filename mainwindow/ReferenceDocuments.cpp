// Text about the chart or about astrology rather than a new chart: the information
// panels of "Représentations", the places of the reference documents in the help menu
// (course, symbols, famous charts, tutorial, questions; the texts open them), the
// symbolic-degree pop-up of the browsers and the messages that ask for documents.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chartfiles/gui/Infos.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/MenuItems.h"
#include "texts/gui/InterpretationDocuments.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InfoPageKinds.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "texts/gui/ReferenceDocuments.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

// The panel pages of the menu "Représentations" and the kind each asks for.
struct TPanelItem {
  const char* menu;  // submenu of "Représentations" (nullptr: the menu itself)
  const char* item;
  int kind;
};
constexpr TPanelItem kPanelItems[] = {
    {"Infos1", "Dessinsplantaires1", 30},
    {"Informationsdiverses1", "Ephemeridesdescorpsparticuliers1", 31},
    {"Informationsdiverses1", "Valorisations1", 33},
    {"Dominantes1", "Dominantes_Volguine2", 29},
    {"Dominantes1", "DominantesNicolas1", 28},
    {"Dominantes1", "DominantesQVVaskor1", 36},
    {"Astrologieindienne1", "Analysedelapriode1", 20},
    {"Astrologieindienne1", "Ashtakavarga_gochar", 39},
    {"Astrologieindienne1", "VimsopakaBala1", 70},
    {nullptr, "Chemindevie1", 42},
};

}  // namespace

void TMyrel_Astro_2::BuildReferenceMenus() {
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (views) {
    for (const TPanelItem& p : kPanelItems) {
      QMenu* menu = views;
      if (p.menu) {
        menu = findChild<QMenu*>(QLatin1String(p.menu));
        if (!menu) {
          menu = NamedSubmenu(this, p.menu);
          views->addMenu(menu);
        }
      }
      QAction* a = NamedMenuItem(menu, p.item);
      const int kind = p.kind;
      connect(a, &QAction::triggered, this, [this, kind] { ShowPanelOfMenu(kind); });
      m_chartActions.push_back(a);
    }
    QMenu* infos = findChild<QMenu*>(QStringLiteral("Infos1"));
    QAction* ret = NamedMenuItem(infos ? infos : views, "Anlyserdelarvolution1");
    connect(ret, &QAction::triggered, this, [this] { Anlyserdelarvolution1Click(); });
    m_chartActions.push_back(ret);
  }
  QMenu* helps = findChild<QMenu*>(QStringLiteral("MenuHelps"));
  if (!helps) return;
  // The reference documents (the texts' items) come after the line.
  helps->addSeparator();
  QAction* help = NamedMenuItem(helps, "AideAstrologique1");
  connect(help, &QAction::triggered, this, [this] { ShowHelp(HelpTopic::AstrologyHelp); });
}

void TMyrel_Astro_2::ShowPanelOfMenu(int kind) {
  if (!m_list->IsFormChart(-1)) return;
  ShowInfoPanel(kind);
  CheckInfoPanelMenuItem();
}

void TMyrel_Astro_2::Anlyserdelarvolution1Click() {
  TAstroEvent* chart = m_list->Count() > 0 && m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
  if (!chart || !(IsLunarReturn(*chart) || IsSolarReturn(*chart))) {
    ShowWarningBox(GetResText(QStringLiteral("Errnotcalc")));
    return;
  }
  ShowPanelOfMenu(17);
}

void TMyrel_Astro_2::InstallBrowserContextMenu(TBrowserView* browser) {
  // The browser's own menu never shows: the program's pop-up does, on the degree page.
  browser->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser, &QWidget::customContextMenuRequested, this,
          [this, browser](const QPoint& at) { MainBrowserShowContextMenu(browser->mapToGlobal(at)); });
}

bool TMyrel_Astro_2::MainBrowserShowContextMenu(const QPoint& globalPos) {
  if (Vars.Infos_En_Cours == 14)
    if (QMenu* degrees = findChild<QMenu*>(QStringLiteral("MenuDegresSymb"))) degrees->popup(globalPos);
  return false;
}

bool TMyrel_Astro_2::HandleReferenceMessage(const TMessage& m) {
  switch (m.id) {
    case WM_SHOWDOCUMENT: {
      // lParam: the page, or {page, mode} where mode 1 asks for the dialog.
      const QVariantMap request = m.l.toMap();
      const QString page = request.isEmpty() ? m.l.toString() : request.value(QStringLiteral("page")).toString();
      const bool dialog = request.value(QStringLiteral("mode")).toInt() == 1;
      const QString title = m.w.typeId() == QMetaType::QString ? m.w.toString() : QString();
      ShowInterpretationFile(page, title, dialog);
      return true;
    }
    case WM_SHOWTUTORIAL:
      OpenReferenceDocument(QStringLiteral("Didacticiel1"));
      return true;
    case WM_HORARYCHART:
      TriggerNamedAction(QStringLiteral("Astrologiehoraire1"));
      return true;
    default:
      return false;
  }
}

// The main window's menus as the current window asks: which menus show, which
// items of a submenu are enabled when it opens, the check marks of the panel and
// house-system items, the hints of the items, and the keyboard shortcuts (the key
// filter of the application and the one table that runs them).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/PlanetStates.h"
#include "chart/IndianPeriods.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "texts/gui/HelpBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolTip>
#include <QFontMetrics>
#include <QScreen>

void SetItemState(QObject& root, const QString& name, bool enabled) {
  for (QAction* a : root.findChildren<QAction*>(name)) a->setEnabled(enabled);
  if (QMenu* m = root.findChild<QMenu*>(name)) m->menuAction()->setEnabled(enabled);
}

void SetItemVisible(QObject& root, const QString& name, bool visible) {
  for (QAction* a : root.findChildren<QAction*>(name)) a->setVisible(visible);
  if (QMenu* m = root.findChild<QMenu*>(name)) m->menuAction()->setVisible(visible);
}

namespace {

// Keys to the main window's shortcut table, while no dialog has the keyboard.
class TShortcutKeyFilter : public QObject {
public:
  explicit TShortcutKeyFilter(TMyrel_Astro_2* window) : QObject(window), m_window(window) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() && key->key() == Qt::Key_Control) return false;
    // No shortcut while a dialog has the keyboard.
    QWidget* target = static_cast<QWidget*>(watched)->window();
    if (QApplication::activeModalWidget() || qobject_cast<QDialog*>(target)) return false;
    // The keys of the tab row: the next or previous tab, and the current one closed,
    // in every tab whatever its page does with the keys.
    if ((key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier)) {
      const int k = key->key();
      TMyrel_Astro_2* window = m_window;
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        const int step = (k == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
        QMetaObject::invokeMethod(window, [window, step] { window->StepTab(step); }, Qt::QueuedConnection);
        return true;
      }
      if (!key->isAutoRepeat() && (k == Qt::Key_W || k == Qt::Key_F4)) {
        QMetaObject::invokeMethod(window, [window] { window->CloseCurrentTab(); }, Qt::QueuedConnection);
        return true;
      }
    }
    int vk = 0, modifier = 0;
    if (!ShortcutOfKeyEvent(*key, vk, modifier)) return false;
    // Copy, cut and paste stay with the page unless a chart tab is current.
    if (modifier == ModCtrl && (vk == 'C' || vk == 'V' || vk == 'X') && !m_window->Windows().IsFormChart(-1))
      return false;
    return PostWindowMessage(m_window->WindowId(), WM_SHORTCUTKEY, vk, modifier);
  }

private:
  TMyrel_Astro_2* m_window;
};

// The hint of a highlighted menu item beside it, in the program's tooltip.
void ShowMenuItemHint(QMenu* menu, QAction* action) {
  const QString hint = action ? action->statusTip() : QString();
  if (hint.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Beside the menu, level with the item: never over the menu's other items. The tool
  // tip is put 16 pixels below and 2 right of the point it is given.
  const QRect item(menu->mapToGlobal(menu->actionGeometry(action).topLeft()), menu->actionGeometry(action).size());
  const QRect frame = menu->geometry();
  const QScreen* screen = menu->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  const QSize tip = QFontMetrics(QToolTip::font())
                        .boundingRect(QRect(0, 0, area.width() / 2, area.height()), Qt::TextWordWrap, hint)
                        .size() +
                    QSize(12, 8);
  const int right = frame.right() + 4;
  const int x = right + tip.width() <= area.right() ? right : std::max(area.left(), frame.left() - tip.width() - 4);
  QToolTip::showText(QPoint(x - 2, item.top() - 16), hint, menu);
}

}  // namespace

TMenuContext TMyrel_Astro_2::CurrentMenuContext() {
  TMenuContext c;
  c.anyWindow = m_list->Count() > 0;
  c.chartWindow = c.anyWindow && m_list->IsFormChart(-1);
  c.chartWindowCount = m_list->CountChartWindows();
  c.dominantesUsed = Vars.DominantesUsed;
  c.english = Language() == LangEnglish;
  if (QAction* a = findChild<QAction*>(QStringLiteral("Domainesdelexistence1"))) c.domainesChecked = a->isChecked();
  if (!c.anyWindow) return c;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  c.chartShown = chart && !IsDocWindowKind(m_list->Record(m_list->GetCurrentIndex()).KindName);
  if (chart) FillChartContext(c, *chart);
  // A division reaches the chart either through its wheel's panel or through its record
  // (Ctrl+1, the division buttons): either one shows it.
  if (T_chartWin_* w = m_list->ChartWinAt(-1))
    c.divisionShown = w->PanelDivision[size_t(std::clamp(m_list->GetActiveWheel(-1), 0, 4))] != 0 ||
                      CurrentChartDivision() != 0;
  return c;
}

void TMyrel_Astro_2::ApplySubmenuStates(const QString& submenu) {
  const TMenuContext c = CurrentMenuContext();
  if (submenu == QLatin1String("Calculs2"))
    if (QAction* syn = findChild<QAction*>(QStringLiteral("Comparerdeuxthmes1")))
      syn->setStatusTip(GetResText(c.chartWindowCount < 2 ? QStringLiteral("hintopensec") : QStringLiteral("hintsyn")));
  for (const auto& [name, on] : SubmenuItemStates(submenu, c)) SetItemState(*this, name, on);
}

bool TMyrel_Astro_2::RefreshMenus(bool force) {
  if (m_startupRunning && !force) return false;
  const TMenuContext c = CurrentMenuContext();
  for (const auto& [name, on] : MenuVisibility(c, true)) SetItemVisible(*this, name, on);
  if (QMenu* interp = findChild<QMenu*>(QStringLiteral("Interprter1"))) interp->menuAction()->setEnabled(c.chartShown);
  for (QAction* a : m_chartActions) a->setEnabled(c.chartShown && !m_startupRunning);
  if (!c.anyWindow) return true;
  TitleOfShownWindow();
  SyncTabButtons();
  return true;
}

void TMyrel_Astro_2::ShowNoChartMenus() {
  for (const char* name : {"Thmes1", "MenuHelps", "Ouvrirdanslerpertoirecourant1", "Quitter1", "Options1",
                           "OpenWindows1"})
    SetItemVisible(*this, QLatin1String(name), true);
  for (const char* name : {"Modifier1", "Carteclassique1", "FermerToutesLesFenetres",
                           "Fermertouteslescartesevenementielles1", "Sauver1", "Courriel1", "Propritsduthmeactif1",
                           "Imprimer1", "Saisiedeplusieursthmes1", "Crerunbitmapdelacarteduciel1", "Calculs1",
                           "Calculs2", "Infos1", "Interprter1", "N3", "RechercherdanslabaseVAZ1"})
    SetItemVisible(*this, QLatin1String(name), false);
  setWindowTitle(AppName());
  PostWindowMessage(WindowId(), WM_INTERPWINDOWACTIVE, 0, 0);
  // The forum shows in the French edition, and only with its address.
  SetItemVisible(*this, QStringLiteral("Forumenligne1"),
                 Language() != LangEnglish && !WebAddressOfItem(QStringLiteral("Forumenligne1")).isEmpty());
  SyncTabButtons();
}

void TMyrel_Astro_2::ResetMenusWhenNoWindow() {
  if (m_startupDone && m_list->Count() == 0) {
    // No chart is left whose point states the cache could serve.
    InvalidatePlanetStateCache();
    TranslateForm(this);
    SetItemVisible(*this, QStringLiteral("OpenWindows1"), true);
    SetItemVisible(*this, QStringLiteral("Interprter1"), true);
    SetItemState(*this, QStringLiteral("Interprter1"), true);
    setWindowTitle(AppName());
    SetItemVisible(*this, QStringLiteral("Tableaudessymboles1"), true);
    SetItemVisible(*this, QStringLiteral("Sicestlethmedunenfant1"), false);
    const bool french = Language() != LangEnglish;
    SetItemVisible(*this, QStringLiteral("Encyclopedie1"), true);
    SetItemVisible(*this, QStringLiteral("Forumenligne1"),
                   french && !WebAddressOfItem(QStringLiteral("Forumenligne1")).isEmpty());
    if (menuBar()) menuBar()->update();
    SyncTabButtons();
  }
  SetItemVisible(*this, QStringLiteral("N3"), false);
  SetItemVisible(*this, QStringLiteral("RechercherdanslabaseVAZ1"), false);
}

void TMyrel_Astro_2::CheckInfoPanelMenuItem() {
  for (const char* name : InfoPanelMenuItems())
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setChecked(false);
  const QString item = InfoPanelMenuItem(Vars.Infos_En_Cours);
  if (!item.isEmpty())
    if (QAction* a = findChild<QAction*>(item)) a->setChecked(true);
}

bool TMyrel_Astro_2::RunShortcutKey(int key, int modifier) {
  ApplySubmenuStates(QStringLiteral("Calculs2"));
  const TShortcut* row = FindShortcut(key, modifier);
  if (!row) return false;
  if (row->item) {
    QAction* action = findChild<QAction*>(QLatin1String(row->item));
    // Every item of the table is built with the menus (a test holds it); a greyed one does
    // nothing, as in its menu.
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
  }
  switch (row->special) {
    case TShortcutSpecial::DivisionZero:
      SendWindowMessage(WindowId(), WM_CHANGEDIVISION, 0, 0);
      return true;
    case TShortcutSpecial::Help: {
      // A highlighted menu item with a topic of its own opens that topic.
      const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      const QAction* item = menu ? menu->activeAction() : nullptr;
      const int topic = item ? item->property(kHelpContextProperty).toInt() : 0;
      if (topic > 0)
        ShowHelp(topic);
      else
        ApplicationHelp(0);
      return true;
    }
    case TShortcutSpecial::PeriodsOnDate: {
      if (!m_list->IsFormChart(-1)) return false;
      TAstroEvent* chart = m_list->GetChartEvent(-1);
      if (!chart) return false;
      // The periods are built again for the chart's own birth, shown from today's cycle
      // or from the birth in turn.
      chart->ResetReferenceJd();
      Vars.UsePeriodesOnDate = !Vars.UsePeriodesOnDate;
      if (chart->Cycles) chart->Cycles->CreateDasaExpert();
      SendWindowMessage(WindowId(), WM_PLANETARYPERIODS, 0, 0);
      return true;
    }
    case TShortcutSpecial::ReturnPlace:
      return ChangeReturnPlace();
    default:
      return false;
  }
}

void TMyrel_Astro_2::ShowShortcutsInCaptions() {
  for (const TShortcut& row : ShortcutTable()) {
    if (!row.item) continue;
    QAction* a = findChild<QAction*>(QLatin1String(row.item));
    // The first row of an item is the one its caption shows.
    if (!a || !a->shortcut().isEmpty()) continue;
    // Shown in the caption, but bound to the menu alone: the key runs through the table.
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setShortcut(QKeySequence::fromString(ShortcutText(row), QKeySequence::PortableText));
  }
}

void TMyrel_Astro_2::InstallMenuHooks() {
  qApp->installEventFilter(new TShortcutKeyFilter(this));
  // A page asking for help, by its context.
  connect(this, &TMyrel_Astro_2::helpRequested, this, [this](int context) { ApplicationHelp(context); });
  // The windows' and dialogs' help buttons: the one help window, on their topic.
  InstallHelpTopicHandler([main = QPointer<TMyrel_Astro_2>(this)](int topic) {
    if (main) main->ShowHelp(topic);
  });
  for (QMenu* menu : findChildren<QMenu*>()) {
    connect(menu, &QMenu::hovered, this, [this, menu](QAction* a) {
      ShowMenuItemHint(menu, a);
      // The same hint goes to the page's own hint line.
      if (a) ShowApplicationHint(a->statusTip());
    });
    // Items whose state hangs on the chart shown sit in other menus than the one whose
    // rules set them (the fixed-star lists and the risings in "Tables et listes"): every
    // menu that opens sets them all for the window shown, whatever menu opened before.
    connect(menu, &QMenu::aboutToShow, this, [this] {
      for (const char* submenu : {"Infos1", "Calculs2", "Interprter1", "Informationsdiverses1", "Imprimer1"})
        ApplySubmenuStates(QLatin1String(submenu));
    });
  }
}

// ---- Help ----

int HelpTopicOfWindowKind(int kindIndex, int askedTopic, bool localSpace, bool planetaryChains) {
  using namespace HelpTopic;
  // The topic of each window kind, by its index; -1: the topic the window asks for.
  static constexpr int topics[54] = {
      Contents, TransitList, EphemerisBook, AspectTable, InterAspectTable, MidpointTable, DistanceTable,
      SymbolsTable, Trutine, Eclipses, LunarPhases, ShadBala, ArabicParts, RisingSetting, RisingSetting,
      FixedStars, AllFixedStars, AstronomicalEphemeris, CompleteEphemeris, SymbolicDegrees, PlanetaryHours,
      MidpointTrees, PlanetaryChains, AstroCartography, BestPlace, Angels, LifeDomains, CyclicIndex, Biorhythms,
      -1, -1, Interpretations, Declinations, -1, -1, MonthCalendar, ShortTermTransits, EphemerisGraph,
      FamousCharts, -1, Course, Rectification, Tutorial, -1, CompareTable, Questions, Questions, Horary,
      MoonCalendar, TechniquesCompared, DirectionDates, WorldMap, AstroGeography, -1};
  if (kindIndex == 0) {
    if (askedTopic == AstrologyHelp) return Contents;
    if (askedTopic != 0) return askedTopic;
    return localSpace ? LocalSpace : planetaryChains ? PlanetaryChains : ChartTab;
  }
  if (kindIndex < 0 || kindIndex >= 54 || topics[kindIndex] < 0)
    return askedTopic == AstrologyHelp ? Contents : askedTopic;
  return topics[kindIndex];
}

void TMyrel_Astro_2::ApplicationHelp(int askedTopic) {
  if (m_destroying) return;
  int topic = askedTopic;
  if (m_list->Count() > 0) {
    auto checked = [this](const char* name) {
      QAction* a = findChild<QAction*>(QLatin1String(name));
      return a && a->isChecked();
    };
    topic = HelpTopicOfWindowKind(m_list->WindowKindAt(-1), askedTopic, checked("Espacelocal1"),
                                  checked("Chanesplantaires1"));
  } else if (topic < -2901) {
    topic = 0;
  }
  if (topic == HelpTopic::AstrologyHelp) topic = HelpTopic::Contents;
  ShowHelp(topic);
}

namespace {

// The window the help stands over: its transient parent, which the window manager keeps
// it above and which a modal dialog does not block when it is that dialog. Qt's window
// takes a new one only while hidden.
void StandHelpOver(QWidget* help, QWidget* over) {
  help->winId();
  QWindow* window = help->windowHandle();
  QWindow* parent = over ? over->window()->windowHandle() : nullptr;
  if (!window || !parent || window->transientParent() == parent) return;
  const bool shown = help->isVisible();
  const QRect place = help->geometry();
  if (shown) help->hide();
  window->setTransientParent(parent);
  if (shown) {
    help->setGeometry(place);
    help->show();
  }
}

void BringForward(QWidget* help) {
  help->show();
  help->raise();
  help->activateWindow();
}

// Watches the modal dialog the help was asked from: once it closes, the help stands over
// the main window again, in front and active (closing the dialog gives the focus back to
// the main window, which then came over the help).
class THelpOverDialog : public QObject {
public:
  THelpOverDialog(QWidget* dialog, QWidget* help, QWidget* main) : QObject(dialog), help_(help), main_(main) {
    dialog->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == parent()) {
      QPointer<QWidget> help = help_;
      QPointer<QWidget> main = main_;
      watched->setProperty("helpWatched", false);
      watched->removeEventFilter(this);
      deleteLater();
      if (!help || !main || !help->isVisible()) return false;
      StandHelpOver(help, main);
      BringForward(help);
      // Once the dialog's own return of the focus has run.
      QTimer::singleShot(0, help, [help] {
        if (help && help->isVisible()) BringForward(help);
      });
    }
    return false;
  }

private:
  QPointer<QWidget> help_;
  QPointer<QWidget> main_;
};

}  // namespace

void TMyrel_Astro_2::ShowHelp(int topic) {
  if (m_destroying) return;
  if (!m_help)
    m_help = new TqvHelpBrowser(this, LangResPath(QStringLiteral("help/toc.txt")), topic);
  else
    m_help->OpenPage(topic);
  // Asked from a modal dialog (its help button), the help comes over that dialog, usable
  // beside it, and over the main window once the dialog closes.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != m_help && !m_help->isAncestorOf(modal)) {
    StandHelpOver(m_help, modal);
    if (!modal->property("helpWatched").toBool()) {
      modal->setProperty("helpWatched", true);
      new THelpOverDialog(modal, m_help, this);
    }
  } else {
    StandHelpOver(m_help, this);
  }
  BringForward(m_help);
}

TqvHelpBrowser* TMyrel_Astro_2::HelpWindow() const { return m_help; }

QString TMyrel_Astro_2::LastHelpPage() const { return m_help ? m_help->CurrentPageFile() : QString(); }

void TMyrel_Astro_2::ShowApplicationHint(const QString& hint) {
  QString text = hint.trimmed();
  if (text.isEmpty()) return;
  static const QRegularExpression breaks(QStringLiteral("<hr />|<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  text.replace(breaks, QStringLiteral(" "));
  text.remove(u'\r');
  text.remove(u'\n');
  if (text == m_lastHint) return;
  m_lastHint = text;
  RunPageScript(QStringLiteral("showHint(%1); ").arg(JsStringLiteral(text)));
}

// The commands of the main window's pages: a page navigates to a pseudo-address
// ("closewindow_3", "openfname:…"); the dispatcher finds the first of its
// keywords in the command, acts, and the navigation is cancelled.
#include "mainwindow/MainWindow.h"
#include "foundation/gui/FileDialogs.h"

#include "calculators/DasaPopup.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MMTimer.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "chartfiles/ChartFile.h"
#include "mainwindow/ChartElementNames.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/NavCommands.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/PageCommandText.h"
#include "printing/gui/PrintMailHost.h"
#include "printing/gui/PageSetupDlg.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <functional>
#include <stdexcept>
#include <QRegularExpression>
#include <QFileInfo>
#include <QUrl>

namespace {

// The two digits of a point number after a separator ("12-3-07" → 7).
std::optional<int> TwoDigitsAfter(const QString& text, int from) {
  // Takes two characters at most, so text that follows the number does not spoil it. A sign counts
  // as one of them: "-5" gives -5, which is why the callers also test the result with IsPagePoint.
  bool ok = false;
  const int n = text.mid(from, 2).trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// A point number a page sent: one of the chart's points, never masked into another.
bool IsPagePoint(int n) { return n >= 0 && n < PointCount; }

}  // namespace

// Returns true when the browser must refuse the navigation. The overload it calls throws when a
// number is missing or unreadable; whatever that overload posted or changed before the throw stays
// in effect, so its cases read their values before they act on them where that matters.
bool TMyrel_Astro_2::DispatchNavigation(const QString& url) {
  bool cancel = false;
  try {
    DispatchNavigation(url, cancel);
  } catch (...) {
    // A command that cannot be read does nothing, and the page stays where it is.
    cancel = true;
  }
  return cancel;
}

void TMyrel_Astro_2::PopupNamedMenu(const char* name, const QPoint& globalPos) {
  // popup() returns at once, where exec() would hold the browser's navigation event open until the
  // menu closed. A name without a menu, or a menu without items, shows nothing.
  if (QMenu* menu = findChild<QMenu*>(QLatin1String(name)); menu && !menu->actions().isEmpty()) menu->popup(globalPos);
}

QPoint TMyrel_Astro_2::BrowserPointToScreen(int x, int y) const {
  // Without a current browser the point is taken relative to the main window. The cast gives both
  // arms of the conditional the same pointer type.
  const QWidget* browser = m_currentBrowser ? static_cast<const QWidget*>(m_currentBrowser) : this;
  return browser->mapToGlobal(QPoint(x, y));
}

void TMyrel_Astro_2::PostPageText(quint32 id, const QVariant& w, const QString& text) {
  // Each message holds its own copy of the text, whatever the pages send next.
  PostWindowMessage(WindowId(), id, w, QString(text));
}

// Runs one page command. The transit timer is paused first and a guard starts it again on the way
// out; then the command goes to the window routes, when it names a page or matches no keyword, or
// to its case in the switch. The cases mostly post messages, so that the work is done after this
// call has returned. On return, cancel says whether the navigation is refused.
void TMyrel_Astro_2::DispatchNavigation(const QString& url, bool& cancel) {
  // A window being destroyed refuses the navigation before its timer or its window list is
  // touched.
  if (m_destroying) {
    cancel = true;
    return;
  }
  const TNavTexts t = NavCommandTexts(url);
  if (t.command.isEmpty() && !url.contains(QLatin1String("about:blank"), Qt::CaseInsensitive)) {
    cancel = true;
    return;
  }
  // A blank page without a command is a real load: cancel is still false here, so the browser goes
  // on. Other addresses that give no command were refused just above.
  if (url.contains(QLatin1String("about:blank"), Qt::CaseInsensitive) && t.command.isEmpty()) return;
  // The state is read before the timer is switched off, because the guard below restores from it.
  // The guard runs on each return and also when a case throws. It refers to these locals, so it
  // must stay declared after them: it is then destroyed first, while they still exist.
  bool timerWasOn = m_timerTransits && m_timerTransits->Enabled();
  if (m_timerTransits) m_timerTransits->SetEnabled(false);
  bool animationStopped = false;
  auto restoreTimer = [&] {
    if (m_timerTransits && timerWasOn && !animationStopped) m_timerTransits->SetEnabled(true);
  };
  struct TimerGuard {
    std::function<void()> f;
    ~TimerGuard() { f(); }
  } guard{restoreTimer};

  bool hasPrefix = false;
  // A page file or script link without a window prefix is routed before keywords are looked for,
  // so a keyword that happens to be part of a file name does not run. A command such as
  // "openfname:" followed by a page address needs its prefix in WindowPrefixes() to get past this
  // test. On this route cancel is still false, and the page loads unless a route refuses it.
  for (const char* p : WindowPrefixes()) hasPrefix = hasPrefix || t.command.contains(QLatin1String(p));
  if ((t.command.contains(QLatin1String(".htm")) || t.command.contains(QLatin1String("javascript:"))) && !hasPrefix) {
    RouteNavigation(url, t.command, false, cancel);
    return;
  }
  m_pageState.LastCommand = t.command;
  // The address of a bare folder is no command; it is refused so that the browser does not leave
  // the page for it.
  if (t.fileName.isEmpty() || t.fileName == QLatin1String("aides") || t.fileName == QLatin1String("rsc") ||
      t.fileName == QLatin1String("ressources")) {
    cancel = true;
    return;
  }
  int at = -1;
  // The position found in t.search is also used below to cut t.command, in cases 135, 158 and 167
  // among others, so the two texts must line up character for character.
  const int keyword = FindNavCommand(t.search, &at);
  if (keyword < 0) {
    // Set before the routing: a command that no keyword and no window takes is still refused,
    // unlike the page links routed above.
    cancel = true;
    RouteNavigation(url, t.command, false, cancel);
    return;
  }
  // From here on refusal is the rule. A case that wants the page to load has to set cancel back to
  // false itself, and one that wants the current window to see the command sets route.
  cancel = true;
  bool route = false;
  const QString& c = t.command;
  const QString& s = t.search;
  const TWindowId self = WindowId();
  const int current = m_list->GetCurrentIndex();
  auto post = [&](quint32 id, const QVariant& w = 0, const QVariant& l = 0) { PostWindowMessage(self, id, w, l); };
  auto pageCommand = [&](int code, const QVariant& l = 0) { post(WM_PAGECOMMAND, code, l); };
  auto pageCommandText = [&](int code) { PostPageText(WM_PAGECOMMAND, code, c); };
  // For commands that end the animation or hand the timer to someone else: the guard then leaves
  // the timer off. It acts on the timer alone; the cases that must also end the animation itself
  // call StopTransitAnimation.
  auto stops = [&] { animationStopped = true; };
  // The arrows of a panel's date box name their panel: the wheel of that panel is stepped.
  auto selectSteppedWheel = [&](const char* key) {
    // One character is read after the key, so a trailing 2 selects wheel 2. Without a number, or
    // with one outside 0 to 3, the active wheel stays as it is and the step is still posted.
    const std::optional<int> wheel = NavNumberAfter(s, QLatin1String(key), 1);
    if (wheel && *wheel >= 0 && *wheel <= 3) m_list->SetActiveWheel(*wheel);
  };
  auto mouse = [] { return QCursor::pos(); };
  // Throws rather than return a default, so that a damaged command does not act with a made-up
  // number. The one-argument overload catches it and refuses the navigation.
  auto numberAfter = [&](const char* key, int maxChars = 10) {
    const std::optional<int> n = NavNumberAfter(s, QLatin1String(key), maxChars);
    if (!n) throw std::runtime_error("no number in the page command");
    return *n;
  };
  // Skips one separator after the key: with "lastversion" as key, "lastversion=2.0" gives "2.0". A
  // missing key gives an empty text.
  auto textAfter = [&](const char* key, int maxChars) {
    const int k = int(c.indexOf(QLatin1String(key)));
    return k < 0 ? QString() : c.mid(k + int(qstrlen(key)) + 1, maxChars);
  };
  // Posts the window's Id and not its index, since indexes can shift if another window closes
  // before the message is handled. A number that can be read but belongs to no window is ignored;
  // one that cannot be read throws.
  auto closeByNumber = [&](const QString& fromKeyword) {
    const std::optional<int> n = NavCloseNumber(fromKeyword, current);
    if (!n) throw std::runtime_error("no window number in the page command");
    if (m_list->IsValidIndex(*n)) post(WM_CLOSEWINDOW, QVariant::fromValue(m_list->Record(*n).Id));
  };
  // The window becomes current here, while its display waits for the posted pcShowWindow, which
  // checks the index again. The kind is written before that because RouteNavigation picks the
  // window's route by KindName; a null kind keeps the one it has. Without a match the command ends
  // here.
  auto activateByPage = [&](const char* prefix, const char* kind) {
    const int index = WindowOfPageCommand(c, QLatin1String(prefix), false);
    if (index < 0) return;
    m_list->SetCurrentIndex(index);
    if (kind) m_list->Record(index).KindName = QLatin1String(kind);
    pageCommand(pcShowWindow, index);
  };
  auto help = [&](int context) { emit helpRequested(context); };
  auto runItem = [&](const char* name) { TriggerNamedAction(QLatin1String(name)); };
  T_chartWin_* chartWin = m_list->ChartWinAt(-1);

  // The labels are the numbers FindNavCommand returns. A keyword added or moved there must be
  // matched here, or a page command would run another command's case.
  switch (keyword) {
    case 0: case 25: SetChartSplitterPos(numberAfter(keyword == 0 ? "splitbarpos=" : "unloadsplitter=")); break;
    case 1: pageCommandText(pcPrint); break;
    case 2: pageCommandText(pcRestoreDivision); break;
    case 3:
      if (m_list->IsValidIndex(current) && m_list->Record(current).KindName == QLatin1String("Aspectarian")) {
        // The place is kept in the record as well as passed on, so it outlives the page now shown.
        // Other kinds of window ignore the command.
        TRecTheme& rec = m_list->Record(current);
        rec.PageCell = numberAfter("=");
        // The list's controller puts its page back at that place when it shows it again.
        if (rec.Object) rec.Object->HandleCommand(QStringLiteral("scrollaspectarian=%1").arg(rec.PageCell));
      }
      break;
    case 4: case 6: case 69: case 82: case 113: case 115: break;
    case 5: runItem("Sauver1"); break;
    case 7: PostPageText(WM_SHOWTABLE, 0, c); break;
    case 8: pageCommandText(pcInfos); break;
    case 9: pageCommandText(pcDivisionChart); break;
    case 10: pageCommandText(pcDivision); break;
    case 11: pageCommandText(pcEphemerides); break;
    case 12: pageCommandText(pcHarmonic); break;
    case 13: case 14: case 15: pageCommandText(pcChartMenu); break;
    case 16:
      // A VariantType of 0 means no division, as DivisionButtons sets it, and then there is
      // nothing to remove.
      if (chartWin && chartWin->Event->Chart.VariantType != 0) post(WM_CHANGEDIVISION, 0);
      break;
    case 17: case 18: pageCommandText(pcCalc); break;
    case 19: pageCommand(pcPreferences); break;
    case 20: pageCommand(pcPageGuide); break;
    case 21:
      // The animation is ended now and the window closed by the posted command, so no animation
      // step falls between the two on a window about to go.
      stops();
      StopTransitAnimation(-1);
      pageCommandText(pcCloseWindow);
      break;
    case 22: stops(); pageCommandText(pcOpenAspectarian); break;
    case 23: stops(); activateByPage("openbookephem:", "BookEphem"); break;
    case 24: stops(); activateByPage("openaspects:", nullptr); break;
    case 26: case 27: case 157:
      if (m_list->IsValidIndex(current)) {
        // Keyword 27 goes forward, 26 and 157 go back. The panel refresh is posted, so it comes
        // after the history has moved.
        keyword == 27 ? m_list->HistoryForward(current) : m_list->HistoryBack(current);
        post(WM_REFRESHINFOPANEL);
      }
      break;
    // These keywords are recognised only to be handed on: the current window's route decides, and
    // the page loads if nothing refuses it.
    case 28: case 40: case 41: case 114: case 119: case 169: cancel = false; route = true; break;
    case 29: pageCommandText(pcRedrawInformations); break;
    case 30: pageCommand(pcGrowChart, numberAfter("=", 5)); break;
    case 31: {
      // The page address is trimmed before the comparison here, unlike in activateByPage. The
      // animation is stopped only when a window matches; otherwise the timer resumes. The tab
      // buttons are brought up to date in both cases.
      const int index = WindowOfPageCommand(c, QStringLiteral("openfname:"), true);
      if (index >= 0) {
        stops();
        PostPageText(WM_OPENPAGEINTAB, QVariant::fromValue(m_list->Record(index).Id), c);
        m_list->NotifyMenus();
      }
      SyncTabButtons();
      break;
    }
    case 32:
      // The properties dialog opens once the page's navigation has been refused.
      QMetaObject::invokeMethod(this, [this] { BtnInfosthmClick(); }, Qt::QueuedConnection);
      break;
    case 33: runItem("Thmenatal1"); break;
    case 34: {
      const int x = numberAfter("-x-"), y = numberAfter("y-");
      // Cuts the element's name out in two steps: after "object-", "mars_k_natalplanes_5" loses
      // its last part and becomes "mars_k_natalplanes", then "mars". A name without an underscore
      // becomes empty. The point is selected before the menu opens, so the menu's items find it
      // selected.
      QString name = s.mid(s.indexOf(QLatin1String("object-")) + 7);
      name.truncate(std::max(0, int(name.lastIndexOf(u'_'))));
      if (const int k = int(name.indexOf(QLatin1String("_k_natalplanes"))); k >= 0) name.truncate(k);
      SelectPointFromPage(name, false);
      PopupNamedMenu("PopupMenuPlanete", BrowserPointToScreen(x, y));
      break;
    }
    case 35:
      Vars.ShowPanelInfos = s.contains(QLatin1String("visible"));
      // Keeps the menu's check mark in step with the setting. setChecked() emits toggled() but not
      // triggered(), so this does not count as a click on the item.
      if (QAction* a = findChild<QAction*>(QStringLiteral("Fentredinformations1"))) a->setChecked(Vars.ShowPanelInfos);
      break;
    case 36: pageCommandText(pcDateButton); break;
    case 37: pageCommand(pcWindowList); break;
    case 38: pageCommand(pcMultipleCharts); break;
    case 39: PopupNamedMenu("Popup_dc_harmo1", BrowserPointToScreen(33, numberAfter("&y-") + 39)); break;
    case 42: PopupNamedMenu("PopupMenuOptions", BrowserPointToScreen(numberAfter("&x-"), numberAfter("&y-"))); break;
    case 43: stops(); pageCommand(pcChangeCity); break;
    case 44: stops(); post(WM_CLOSECHART); break;
    case 45:
      if (m_list->IsValidIndex(current)) {
        m_list->HistoryBack(current);
        post(WM_REFRESHINFOPANEL);
      }
      break;
    case 46: {
      // A planet dropped on another element: the reading of the pair, or of the planet
      // in that sign or house.
      const std::optional<TDispositorDrop> drop = ReadDispositorDrop(t.fileName);
      if (!drop) break;
      TAstroEvent* e = m_list->GetChartEvent(-1);
      if (!e) break;
      // The larger point is made the selected one at once and also goes first in the request. Mode
      // 0 with aspect -1 asks for a placement or pair; the aspect commands in cases 148 and 149
      // send mode 1.
      e->Chart.SelectedPoint = drop->larger;
      post(WM_ASPECTINTERP,
           InterpRequest(0, drop->larger, drop->signOrHouse, -1, drop->smaller, e->Chart.Names[D_nom], QString()));
      break;
    }
    case 47: post(WM_FIXEDSTARINFO, QString(s), QString(c)); break;
    case 48: PostPageText(WM_ZOOMPOSITION, 0, c); break;
    case 49: post(WM_FINDTEXT); break;
    case 50: help(17); break;
    // The keyword's offset is the argument: 51 posts 0, 52 posts 1 and 53 posts 2, so the three
    // must stay consecutive.
    case 51: case 52: case 53: post(WM_LUMINARYINFO, keyword - 51); break;
    case 54:
      if (chartWin && chartWin->Event->Chart.Kind == 107) {
        // The page may put the number in quotes: callinterp_vaskor='12' gives 12. On a chart of a
        // kind other than 107 the command is refused without being read.
        QString n = s.mid(s.indexOf(QLatin1String("callinterp_vaskor=")) + 18);
        n.remove(u'"');
        n.remove(u'\'');
        bool ok = false;
        const int v = n.trimmed().toInt(&ok);
        if (!ok) throw std::runtime_error("no number in the page command");
        post(WM_CALLINTERP, v, 0);
      }
      break;
    case 55: post(WM_CALLINTERP, -1, 2); break;
    case 56: post(WM_SHOWTUTORIAL); break;
    case 57: post(WM_CALLINTERP, -1, 3); break;
    case 58: SendWindowMessage(self, WM_CALLINTERP, -1, 4); break;
    case 59: post(WM_CALLINTERP, -1, 5); break;
    case 60: post(WM_CALLINTERP, -1, 6); break;
    case 61: case 161:
      // The save dialogs open once the page's navigation has been refused.
      QMetaObject::invokeMethod(this, [this] { SaveDocumentPage(); }, Qt::QueuedConnection);
      break;
    case 62:
      QMetaObject::invokeMethod(this, [this] { ShowPageSetupDialog(this); }, Qt::QueuedConnection);
      break;
    case 63: post(WM_OPENTEXTOPTIONS, QVariant::fromValue(self)); break;
    case 64: post(WM_MAILINTERP); break;
    case 65: pageCommand(pcStartTransits); break;
    case 66: stops(); StopTransitAnimation(-1); break;
    case 67: case 68:
      // The step dialog opens once the navigation is refused; the timer stays stopped until
      // it closes, then runs again when it ran.
      stops();
      // The timer's earlier state is captured by value, because this function and its locals are
      // gone when the queued call runs.
      QMetaObject::invokeMethod(this, [this, running = timerWasOn] { ShowTransitStepOptions(running); },
                                Qt::QueuedConnection);
      break;
    case 70: selectSteppedWheel("btn_inc_step"); post(WM_STEPFORWARD); break;
    case 71: post(WM_DIAL90STEP, 1); break;
    case 72: post(WM_DIAL90STEP, 3, numberAfter("r90step")); break;
    case 73: post(WM_DIAL90STEP, 2); break;
    case 74: selectSteppedWheel("btn_dec_step"); post(WM_STEPBACKWARD); break;
    case 75: PostPageText(WM_SETCHARTJULDATE, 0, c); break;
    case 76: post(WM_CHANGERSCITY); break;
    case 77: post(WM_TOGGLEPRECOPTION); break;
    case 78: PostPageText(WM_SHOWRSPANEL, 0, c); break;
    case 79: case 80: {
      QString name = t.fileName;
      // The suffix is turned into a prefix: "12.dgcall" asks for "Lk-12". Other names are passed
      // as they are.
      if (name.contains(QLatin1String(".dgcall"))) name = QStringLiteral("Lk-") + name.remove(QLatin1String(".dgcall"));
      PostPageText(WM_SHOWINFOPANELKIND, 59, name);
      break;
    }
    case 81: post(WM_CLOSEELEMENTSLIFE); break;
    case 83: {
      // Spaces may arrive as "%20", and the search for " object{" needs the real space. From
      // "{{x{120 y{80 object{datestep" the step menu opens at x 120 and y 83.
      QString r = c;
      r.replace(QLatin1String("%20"), QLatin1String(" "));
      const int x = numberAfter("{{x{"), y = numberAfter(" y{") + 3;
      const QString object = r.mid(r.indexOf(QLatin1String(" object{")) + 8);
      const QPoint at = BrowserPointToScreen(x, y);
      if (object == QLatin1String("btn_menudegres")) PopupNamedMenu("MenuDegresSymb", at);
      else if (object == QLatin1String("defaultmenu")) PopupNamedMenu("PopupMenuOptions", at);
      else if (object == QLatin1String("div_popup")) PopupNamedMenu("Popup_dc_harmo1", at);
      else if (object == QLatin1String("div_pop_fm_gr")) PopupNamedMenu("PopupMenuFMGraph", at);
      else if (object == QLatin1String("datestep")) PopupNamedMenu("PopupPasTransits1", at);
      else if (PointIdOfElementName(object) != 31) {
        SelectPointFromPage(object, true);
        PopupNamedMenu("PopupMenuPlanete", at + QPoint(5, 5));
      }
      break;
    }
    case 84: post(WM_SHOWINFOPANELKIND, 14, QString()); break;
    case 85: {
      // The stored step and the posted one both keep the low byte, so they agree even for a number
      // above 255: 258 gives 2 in both. The current window then sees the command too, with the
      // navigation already refused.
      const int step = numberAfter("steptransits}");
      Vars.PasTransits = uint8_t(step);
      post(WM_SETTRANSITSTEP, 0, step & 0xFF);
      route = true;
      break;
    }
    case 86: post(WM_SHOWINFOPANELKIND, 44, QString()); break;
    case 87: {
      bool ok = false;
      const int n = t.fileName.section(u'.', 0, 0).toInt(&ok);
      if (!ok) throw std::runtime_error("no number in the page command");
      // The part of the name before the first dot picks the panel: 7 asks for panel 108. A part
      // that is not a number throws and nothing is posted.
      post(WM_SHOWINFOPANELKIND, n + 101, QString());
      break;
    }
    case 88: post(WM_SHORTCUTKEY, 90, 1); break;
    case 89: runItem("Informations1"); break;
    case 90: post(WM_TOGGLEINFOPANEL); break;
    case 91: case 92: stops(); post(WM_NATALINTERP); break;
    case 93:
      stops();
      StopTransitAnimation(-1);
      // Builds the text a page's own close link would send, so the current window goes through
      // CloseWindowCommand like any other.
      PostPageText(WM_PAGECOMMAND, pcCloseWindow, QStringLiteral("closewindow_%1").arg(current));
      break;
    case 94: case 95: post(WM_SHOWINFOPANELKIND, 57, QString()); break;
    case 96: stops(); Vars.RegletteDeclLatDegUsed = uint8_t(numberAfter("changereglette:")); break;
    case 97: post(WM_SHORTCUTKEY, 80, 1); break;
    case 98:
      if (m_currentBrowser) {
        // Copy works on the selection, so the whole page is selected first; the last action takes
        // the highlight away again.
        m_currentBrowser->page()->triggerAction(QWebEnginePage::SelectAll);
        m_currentBrowser->page()->triggerAction(QWebEnginePage::Copy);
        m_currentBrowser->page()->triggerAction(QWebEnginePage::Unselect);
      }
      break;
    case 99:
      QMetaObject::invokeMethod(this, [] { PrintInterpretationPage(); }, Qt::QueuedConnection);
      break;
    case 100: post(WM_CALCPROGRESSIONS); break;
    case 101: post(WM_CALCSOLARRETURN); break;
    case 102: post(WM_CALCTRANSITS, 0, 105); break;
    case 103: pageCommand(pcHorary); break;
    case 104: MailCurrentChart(); break;
    case 105: runItem("Ephmridesactuelles1"); break;
    // Both keywords post the same shortcut; 137 also keeps the transit timer off.
    case 106: case 137: if (keyword == 137) stops(); post(WM_SHORTCUTKEY, 78, 0); break;
    case 107: post(WM_SHOWBIRTHDAYS, 1); break;
    case 108: stops(); post(WM_SHORTCUTKEY, 83, 0); break;
    case 109: case 136: stops(); post(WM_SHORTCUTKEY, 79, 0); break;
    case 110: case 111: post(WM_SHORTCUTKEY, 76, 0); break;
    case 112: post(WM_SHOWINFOPANELKIND, 18, QString()); break;
    case 116: case 150: case 151: help(10); break;
    case 117: help(4); break;
    case 118: help(12); break;
    case 120: post(WM_SHORTCUTKEY, 84, 1); break;
    case 121: case 122:
      // Keyword 122 steps forward and 121 back. The new index is stored before the panel that
      // shows it is asked for.
      m_pageState.AshtakavargaDisplay =
          StepAshtakavargaIndex(m_pageState.AshtakavargaDisplay, keyword == 122 ? 1 : -1, Vars.UseRahuInAshta, Vars.UseAscInAshta);
      post(WM_SHOWINFOPANELKIND, 48, QString());
      break;
    case 123: case 124: post(WM_CHARTPAGEOPTION, QString(c), at); break;
    case 125: {
      // "level4_<lord 1>_<lord 2>_<lord 3>_<a>_<b>": the fourth-level periods in the page's pop-up.
      const QStringList f = t.fileName.section(u'.', 0, 0).split(u'_');
      // Part 0 is "level4" itself, so reading starts at part 1: "level4_1_2_3_4_5" fills n with 1
      // to 5. A missing part reads as empty text and throws, so the pop-up is not built from half
      // a command.
      std::array<int, 5> n{};
      for (size_t i = 0; i < n.size(); ++i) {
        bool ok = false;
        n[i] = f.value(int(i) + 1).trimmed().toInt(&ok);
        if (!ok) throw std::runtime_error("no period in the page command");
      }
      TAstroEvent* e = m_list->GetChartEvent(-1);
      if (!e) break;
      QString script;
      if (DasaSubPeriodsPopup(*e, n[0], n[1], n[2], n[3], n[4], script)) RunPageScript(script);
      // Reset whether or not a pop-up was made; without a current chart the case has already ended
      // and the date is kept.
      m_pageState.Level4Date = -1.0;
      break;
    }
    case 126: {
      const QStringList f = s.mid(s.indexOf(u'=') + 1).split(u'&');
      Vars.StartPeriodesDate = f.value(0).toDouble();
      Vars.EndPeriodesDate = f.value(1).toDouble();
      m_pageState.Level4Date = -1.0;
      pageCommand(pcPlanetaryPeriods);
      break;
    }
    case 127: runItem("Informationssignesmaisonsplantes1"); break;
    case 128: PopupNamedMenu("MenuDegresSymb", mouse()); break;
    case 129:
      // The page counts wheels from 1 and the record from 0: a command ending in 2 sets wheel 1.
      // It is set before the menu opens, so the menu's items act on that wheel.
      if (!c.isEmpty() && c.back().isDigit() && m_list->IsValidIndex(current))
        m_list->Record(current).ActiveWheel = c.back().digitValue() - 1;
      PopupNamedMenu("Popup_dc_harmo1", mouse());
      break;
    case 130: pageCommandText(pcSetJulDay); break;
    case 131: pageCommandText(pcProgressionYear); break;
    case 132: PostPageText(WM_SETTRANSITDATE, at, c); break;
    case 133:
      if (chartWin && chartWin->TransitsActive) {
        // Pause and resume in one: the guard restores from this flag, so turning it over makes a
        // running timer stay off and a paused one start when the function ends.
        timerWasOn = !timerWasOn;
        pageCommand(pcPauseTransits);
      }
      break;
    case 134: if (chartWin && chartWin->TransitsActive) Vars.RecTransChart.Direct = !Vars.RecTransChart.Direct; break;
    case 135: case 144: case 146: stops(); closeByNumber(c.mid(at)); break;
    case 138: stops(); pageCommand(pcAbout); break;
    case 139: stops(); pageCommand(pcHelp); break;
    case 140: pageCommand(pcChooser); break;
    case 141: stops(); pageCommand(pcHorary); break;
    case 142: stops(); activateByPage("opentrutine:", "Trutine"); break;
    case 143: stops(); activateByPage("openeclipses:", "Eclipses"); break;
    case 145: stops(); activateByPage("openphaselunaison:", "PhaseLunaison"); break;
    case 147: cancel = false; route = true; break;  // no graphic ephemeris here: its window takes it
    case 148: {
      stops();
      // With "12-3-07" after the keyword, first is 12, aspect is 3, and the second dash at
      // position 4 leads to "07", so second is 7. All three are checked before the chart's kind is
      // changed, so an unreadable command leaves the chart as it was; the transit timer, however,
      // stays off.
      const QString text = s.mid(at + 13, 100);
      const QStringList parts = text.split(u'-');
      bool ok1 = false, ok2 = false;
      const int first = parts.value(0).toInt(&ok1), aspect = parts.value(1).toInt(&ok2);
      const int dash2 = int(text.indexOf(u'-', text.indexOf(u'-') + 1));
      const int second = dash2 < 0 ? -1 : TwoDigitsAfter(text, dash2 + 1).value_or(-1);
      if (!ok1 || !ok2 || second < 0 || !IsPagePoint(first) || !IsPagePoint(second))
        throw std::runtime_error("no aspect in the page command");
      TAstroEvent* e = m_list->GetChartEvent(-1);
      if (!e) break;
      e->SetChartKind(180);
      post(WM_ASPECTINTERP, InterpRequest(1, first, -1, aspect, second, e->Chart.Names[D_nom], QString()));
      break;
    }
    case 149: {
      stops();
      // The same reading with "!" between the points and no aspect sent: "12!07" gives 12 and 7,
      // with aspect 0. The second title is the name of the event's second chart.
      const QString text = s.mid(at + 8, 100);
      bool ok = false;
      const int first = text.section(u'!', 0, 0).toInt(&ok);
      const int bang = int(text.indexOf(u'!'));
      const std::optional<int> second = bang < 0 ? std::nullopt : TwoDigitsAfter(text, bang + 1);
      if (!ok || !second || !IsPagePoint(first) || !IsPagePoint(*second))
        throw std::runtime_error("no aspect in the page command");
      TAstroEvent* e = m_list->GetChartEvent(-1);
      if (!e) break;
      e->SetChartKind(68);
      post(WM_ASPECTINTERP, InterpRequest(1, first, -1, 0, *second, e->Chart.Names[D_nom], e->Second.Names[D_nom]));
      break;
    }
    case 152: closeByNumber(t.fileName.toUpper().mid(t.fileName.indexOf(QLatin1String("closebookephem_")))); break;
    case 153: Vars.PasTransits = uint8_t(numberAfter("=")); break;
    case 154: stops(); PopupNamedMenu("PopupMenuInterp", mouse()); break;
    case 155: PostPageText(WM_INTERPMENU, 0, c.mid(c.indexOf(QLatin1String("menu_interp_")) + 12, 300)); break;
    // Rebuilt into the form that pcHarmonic handles: a command holding "harmo_5" is posted as
    // "menu_harmo_5".
    case 156: PostPageText(WM_PAGECOMMAND, pcHarmonic, QStringLiteral("menu_") + c.mid(c.indexOf(QLatin1String("harmo_")), 150)); break;
    case 158: {
      // The y value ends at its first non-digit, so text after it does no harm: "120_45.x" gives
      // 120 and 45. Without digits there the conversion fails and no menu opens.
      const QString xy = c.mid(at + 14, 20);
      bool okx = false, oky = false;
      const int x = xy.section(u'_', 0, 0).toInt(&okx);
      QString ys = xy.section(u'_', 1, 1);
      int end = 0;
      while (end < ys.size() && ys[end].isDigit()) ++end;
      const int y = ys.left(end).toInt(&oky);
      if (!okx || !oky) throw std::runtime_error("no point in the page command");
      PopupNamedMenu("PopupMenuCopy", BrowserPointToScreen(x, y));
      break;
    }
    case 159: case 160:
      Vars.UseSolarHoursChina = c.contains(QLatin1String("true"));
      post(WM_SHOWINFOPANELKIND, 44, QString());
      break;
    case 162: post(WM_CALCTRANSITS, 0, 167); break;
    case 163: post(WM_SHOWCHARTDESIGNS); break;
    case 164: m_pageState.LatestVersion = textAfter("lastversion", 100); break;
    case 165:
      Vars.UseAstronomicalMonths = !c.contains(QLatin1String("=0"));
      runItem("Diviseurs1");
      break;
    case 166: m_pageState.DatabaseVersion = textAfter("vdatabase", 100); break;
    case 167: {
      const QStringList v = c.mid(at + 14).split(u'&');
      {const QString values[3] = {v.value(0, QStringLiteral("0")), v.value(1, QStringLiteral("0")), v.value(2, QStringLiteral("0")).left(100)};
      for (int i = 0; i < 3; ++i) m_pageState.TabBarValues[i] = values[i];}
      m_pageState.NextTabClicked = true;
      SyncTabButtons();
      break;
    }
    case 168: m_pageState.PrevTabClicked = true; SyncTabButtons(); break;
    default: break;
  }
  if (route) RouteNavigation(url, c, true, cancel);
}

// Returns false when the user gives no file name or the write fails. The name and the Modified
// mark change only after a successful write, so a failed save still counts as unsaved and a new
// chart is asked for its name again. A chart that has a file name is written there without a
// question.
bool TMyrel_Astro_2::SaveChartOfWindow(TEphem& chart) {
  QString file = chart.FileName;
  if (file.isEmpty()) {
    file = AskSaveFileName(this, GetResText(QStringLiteral("dlgsave2")),
                                        DefaultChartFileName(ChartsFolder() + chart.Names[D_nom], chart),
                                        GetResText(QStringLiteral("dstatfilter")) + QStringLiteral(" (*.astro)"));
    if (file.isEmpty()) return false;
  }
  QString error;
  if (!SaveChartFile(file, chart, true, &error)) {
    ShowErrorBox(error);
    return false;
  }
  chart.FileName = file;
  chart.Modified = false;
  return true;
}

// Closes a window, first offering to save its chart. Returns false only when the window stays open
// because the user cancelled or the save did not happen; a number that belongs to no window
// returns true, as there is nothing left to close.
bool TMyrel_Astro_2::AskSaveChart(const QString& command, int flag) {
  (void)flag;
  // The window: its number alone, or after "closewindow_".
  const QString text = command.trimmed();
  // Nine digits at most keep toInt() within range: 999999999 still fits an int. "3" and
  // "CloseWindow_3" both give window 3; other text gives -1, which is no valid index.
  static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,9}$"));
  const int index = digitsOnly.match(text).hasMatch()
                        ? text.toInt()
                        : NavNumberAfter(text.toLower(), QStringLiteral("closewindow_")).value_or(-1);
  if (!m_list->IsValidIndex(index)) return true;
  if (T_chartWin_* w = m_list->ChartWinAt(index); w && w->Event) {
    // The animation moves the current chart: it ends (and its chart shows its own date
    // again) before another chart is made current or this one goes.
    if (m_transitAnimation) StopTransitAnimation(-1);
    if (m_timerTransits) {
      m_timerTransits->SetEnabled(false);
      m_timerTransits->SetInterval(0);
    }
    // Sauver1Click below takes no window, so the chart being closed has to be the current one
    // before the question is asked. This also shows the user which chart it is about.
    if (index != m_list->GetCurrentIndex()) ActivateDocTab(index);
    const TEphem& c = w->Event->Chart;
    // Only changed charts of kinds 107 and 109 raise the question. Other charts, and windows
    // without a chart, go straight to CloseWindow.
    if ((c.Kind == 107 || c.Kind == 109) && c.Modified) {
      const int answer = ShowHtmlMessage(GetResText(QStringLiteral("dlgsave2")), SaveQuestionHtml(c.Names[D_nom]));
      // A save that did not happen keeps the chart open, as Cancel does.
      if (answer == mrCancel || (answer == mrYes && !Sauver1Click())) {
        FreeStaleTabs();
        return false;
      }
    }
  }
  CloseWindow(index);
  return true;
}

// Builds one text that the question box divides at each U+00A6 mark. The three marks added in the
// loop give the four parts, so the order of the keys decides which text goes with yes, no and
// cancel.
TBoxHtml SaveQuestionHtml(const QString& chartName) {
  TBoxHtml html = BoxHtml(QStringLiteral("<p style=\"font-size:5mm\">")) +
                  BoxHtmlRes(QStringLiteral("dlgsave1"), chartName) +
                  BoxHtml(QStringLiteral("<br><span style=\"font-size: 3mm;\">%1</span></p>"),
                          GetResText(QStringLiteral("dlgsave3")));
  // The question box's four parts: the heading, then the texts of yes, no and cancel.
  for (const char* key : {"dlgsave4", "dlgsave5", "dlgsave6"})
    html = html + BoxHtml(QString(QChar(0x00A6)) + QStringLiteral("<p style=\"font-size:3.6mm\">%1</p>"),
                          GetResText(QLatin1String(key)));
  return html;
}

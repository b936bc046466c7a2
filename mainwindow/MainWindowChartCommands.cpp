// The chart page's generic commands once the browser's navigation has returned:
// the keyword tables of the print, table, information, ephemerides, techniques and
// calculation buttons, the division and harmonic choices, and the option buttons
// of the information panel.
#include "mainwindow/MainWindow.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "foundation/HtmlUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/ChartPageCommands.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"

#include <QCoreApplication>

// Carries out what the chart page asks for, once the request has been reduced to a command code, a
// keyword row or a window message. RunChartPageCommand looks most codes up in a keyword table and
// hands the row found to RunPageKeyword, which acts according to the row's Action; a null row,
// meaning no keyword matched, does nothing. HandleChartPageMessage takes the window messages and
// passes panel options to RunInfoPanelOption. The chart list m_list and the settings in Vars are
// shared by these paths, so the current chart is looked up afresh each time.
void TMyrel_Astro_2::RunPageKeyword(const TPageKeywordRow* row, const QString& text) {
  if (!row) return;
  switch (row->Action) {
    case TPageAction::MenuItem:
      // A menu item the program does not have yet does nothing.
      TriggerNamedAction(QLatin1String(row->Name));
      break;
    case TPageAction::InfoPanel:
      PostWindowMessage(WindowId(), WM_SHOWINFOPANELKIND, row->Value, QString());
      break;
    case TPageAction::PostMessage:
      PostWindowMessage(WindowId(), quint32(row->Value), 0, 0);
      break;
    case TPageAction::ReturnYear: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) break;
      const QString keyword = QLatin1String(row->Keyword);
      // Only the 12 characters that follow the keyword are read as the year, so later text in the
      // command cannot reach ReadPageYear.
      const QString after = text.mid(text.indexOf(keyword) + keyword.size(), 12);
      const std::optional<int> year = ReadPageYear(after);
      if (!year) {
        // A year the page could not give leaves the chart where it was.
        ShowNotANumber(after);
        break;
      }
      // The year goes into the active wheel first, then the chart is recomputed, and the window is
      // refreshed last so that it shows the new result.
      m_list->SetWheelYear(m_list->GetActiveWheel(-1), *year);
      RecomputeDerivedChart(*w->Event);
      RefreshChartWindow(m_list->GetCurrentIndex());
      break;
    }
    case TPageAction::RecomputeYear: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) break;
      RecomputeDerivedChart(*w->Event);
      RefreshChartWindow(m_list->GetCurrentIndex());
      // Pending events run before the date script is sent. Any handler may run here, so w must not
      // be used after this call.
      QCoreApplication::processEvents();
      SendInitDateScript(-1, -1);
      break;
    }
    case TPageAction::ChangeCityRs:
      ChangeWheelCity();
      break;
  }
}

// Gives 0, the value of an undivided chart, when there is no current chart as well. Callers
// compare against it to skip a change that would alter nothing.
int TMyrel_Astro_2::CurrentChartDivision() {
  const TEphem* e = m_list->CurrentChartEphem();
  return e ? e->VariantType : 0;
}

// True means the code belongs to this method, even when no chart was open or the text was
// unusable; false is kept for codes it does not know.
bool TMyrel_Astro_2::RunChartPageCommand(int code, const QString& text) {
  const TWindowId self = WindowId();
  switch (code) {
    case pcCalc:
      RunPageKeyword(FindPageKeyword(CalcCommandRows(), text, true), text);
      return true;
    case pcChartMenu:
      RunPageKeyword(FindPageKeyword(TechniquesMenuRows(), text, false), text);
      return true;
    case pcInfos:
      RunPageKeyword(FindPageKeyword(InfoListRows(), text, false), text);
      return true;
    case pcEphemerides:
      RunPageKeyword(FindPageKeyword(EphemeridesMenuRows(), text, false), text);
      return true;
    case pcPrint:
      RunPageKeyword(FindPageKeyword(PrintCommandRows(), text, false), text);
      // The tooltip object is tested with typeof because naming an undefined variable directly
      // would raise a script error.
      RunPageScript(QStringLiteral(
          "$('#divpopup').hide(); $('#zoomtool').hide(); $('#divcalcpopup').hide(); "
          "if (typeof toolTipBulle !== 'undefined') toolTipBulle.hide();"));
      return true;
    case pcHarmonic: {
      if (!m_list->ChartWinAt(-1)) return true;
      const int division = HarmonicCodeOf(text);
      if (division != CurrentChartDivision()) SendWindowMessage(self, WM_CHANGEDIVISION, division, division);
      return true;
    }
    case pcDivision: {
      if (!m_list->ChartWinAt(-1)) return true;
      const int k = int(text.indexOf(QLatin1String("_div_dc_")));
      // The 8 skipped characters are the length of "_div_dc_": in "x_div_dc_9" the keyword is at
      // 1, so the text from 9 on, "9", is decoded. Without the keyword the division is 0.
      const int division = k < 0 ? 0 : DivisionCodeOf(text.mid(k + 8));
      if (division != CurrentChartDivision()) SendWindowMessage(self, WM_CHANGEDIVISION, division, division);
      return true;
    }
    case pcDivisionChart: {
      if (!m_list->ChartWinAt(-1)) return true;
      const QString keyword = QStringLiteral("_div_dc_chart");
      const int k = int(text.indexOf(keyword));
      // The length is tested before the character is read, since at() needs a valid position. A
      // single digit names the wheel: "_div_dc_chart2" gives wheel 2, and a second digit would not
      // be read as part of it.
      if (k < 0 || k + keyword.size() >= text.size() || !text.at(k + keyword.size()).isDigit()) return true;
      const int wheel = text.at(k + keyword.size()).digitValue();
      const int division = DivisionCodeOf(text);
      if (division != CurrentChartDivision()) SendWindowMessage(self, WM_SETWHEELDIVISION, wheel, division);
      return true;
    }
    case pcRestoreDivision: {
      const QString keyword = QStringLiteral("restore_dc_");
      const int k = int(text.indexOf(keyword));
      if (k < 0 || k + keyword.size() >= text.size() || !text.at(k + keyword.size()).isDigit()) return true;
      // Division 0 puts the wheel named by the digit back to its undivided chart: "restore_dc_2"
      // posts wheel 2 with 0.
      PostWindowMessage(self, WM_SETWHEELDIVISION, text.at(k + keyword.size()).digitValue(), 0);
      return true;
    }
    case pcPlanetaryPeriods: TriggerNamedAction(QStringLiteral("Priodesplantaires2")); return true;
    case pcWindowList: TriggerNamedAction(QStringLiteral("Liste_des_thmes_ouverts")); return true;
    case pcMultipleCharts: TriggerNamedAction(QStringLiteral("Typedecartesmultiples1")); return true;
    case pcAbout: TriggerNamedAction(QStringLiteral("Apropos1")); return true;
    case pcHelp: TriggerNamedAction(QStringLiteral("AideAstrologique1")); return true;
    case pcHorary: TriggerNamedAction(QStringLiteral("Thmehoraire1")); return true;
    case pcPageGuide:
      // The toggle then always ends with the guide on; without the toggle the setting
      // stays as it is and the user is told.
      if (findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1"))) Vars.BoolIsBeginner = false;
      TriggerNamedAction(QStringLiteral("Utilisateurnoviceenastrologie1"));
      return true;
    case pcChangeCity:
      ChangeChartCity();
      return true;
    case pcTableLink: {
      const int current = m_list->GetCurrentIndex();
      if (!m_list->IsValidIndex(current)) return true;
      // An aspect table's link, for that table; gone meanwhile, it is gone with its window.
      if (!m_list->Record(current).Object) return true;
      BuildTabBarPage();
      m_list->Record(current).Object->HandleCommand(text);
      m_list->NotifyMenus();
      return true;
    }
    default:
      return false;
  }
}

// Applies one option of the information panel. A negative ShowAsp, Periods or InfoKind means that
// the option leaves that setting alone, so a row changes only what it names.
void TMyrel_Astro_2::RunInfoPanelOption(const QString& upperCommand) {
  const TInfoPanelOption* option = FindInfoPanelOption(upperCommand);
  if (!option) return;
  Vars.ShowPanelInfos = true;
  if (option->ShowAsp >= 0) Vars.ShowAsp = uint8_t(option->ShowAsp);
  if (option->Periods >= 0) Vars.CyclesHindousAfficher = option->Periods;
  if (option->TogglePeriodDate) Vars.UsePeriodesOnDate = !Vars.UsePeriodesOnDate;
  // Changing the periods or toggling their date drops the date held so far; -1 stands for none.
  if (option->Periods >= 0 || option->TogglePeriodDate) m_pageState.PeriodDate = -1.0;
  if (option->InfoKind >= 0) Vars.Infos_En_Cours = option->InfoKind;
  const int current = m_list->GetCurrentIndex();
  if (m_list->IsFormChart(current)) {
    TRecTheme& rec = m_list->Record(current);
    // The clamp keeps the index within wheels 0 to 3 whatever ActiveWheel holds.
    rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].Files[0].clear();
  }
  // Posted after the settings are updated, so an option without its own InfoKind shows the current
  // kind again.
  PostWindowMessage(WindowId(), WM_SHOWINFOPANELKIND, Vars.Infos_En_Cours, QString());
}

bool TMyrel_Astro_2::HandleChartPageMessage(const TMessage& m) {
  switch (m.id) {
    case WM_SHOWTABLE:
      RunPageKeyword(FindPageKeyword(ShowTableRows(), m.l.toString(), false), m.l.toString());
      return true;
    case WM_RESETDIVISION: {
      TEphem* e = m_list->ChartWinAt(-1) ? m_list->CurrentChartEphem() : nullptr;
      // An undivided chart needs no redraw, so the message ends here as handled.
      if (!e || e->VariantType == 0) return true;
      e->VariantType = 0;
      EnableBaseChartItems(false);
      const int wheel = m_list->GetActiveWheel(-1);
      UpdateChartPageScript(-2, 1, true, wheel);
      RewriteActivePanelStrips(wheel);
      return true;
    }
    case WM_CHARTPAGEOPTION: {
      if (!m_list->ChartWinAt(-1)) return true;
      const QString decoded = UrlDecodeLatin1(m.w.toString());
      QString command = UpperNoAccents(decoded);
      // Everything up to and including "msg " or "msg_" (its position counted from 0).
      command.remove(0, std::max(0, m.l.toInt()) + 4);
      const int wheel = m_list->GetActiveWheel(-1);
      if (command.contains(QLatin1String("BTNPERIODEDATE"))) {
        // The periods start again from none shown on a date; the year asked is marked in the page.
        m_pageState.PeriodDate = -1.0;
        Vars.Infos_En_Cours = 0;
        FindYearInPage();
        return true;
      }
      // None lets the tests below try the command, Done ends it without a redraw, and any other
      // result goes on to the redraw at the end.
      if (const TPanelLink link = RunPanelLinkOption(command, decoded.toLower()); link != TPanelLink::None) {
        if (link == TPanelLink::Done) return true;
      } else if (command.contains(QLatin1String("REDRAWALLASPECT"))) {
        TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
        rec.PageFlags = {0, 0, 0};
      } else if (const int k = int(command.indexOf(QLatin1String("CHANGEDC"))); k >= 0) {
        // The number is what follows the last space: "CHANGEDC 9" gives 9. Without a space
        // lastIndexOf returns -1, so the whole command is read.
        const std::optional<int> division = ReadPageWholeNumber(command.mid(command.lastIndexOf(u' ') + 1));
        if (!division) {
          ShowNotANumber(command.mid(k));
          return true;
        }
        SendWindowMessage(WindowId(), WM_CHANGEDIVISION, *division, *division);
        return true;
      } else if (FindInfoPanelOption(command)) {
        RunInfoPanelOption(command);
      } else {
        // The fixed stars' option comes with the stars' pages.
        return true;
      }
      // Shared ending of the options that did not return earlier: the page is updated first, then
      // the panel strips, both for the wheel that was active before the option ran.
      UpdateChartPageScript(-2, 1, true, wheel);
      RewriteActivePanelStrips(wheel);
      return true;
    }
    default:
      return false;
  }
}

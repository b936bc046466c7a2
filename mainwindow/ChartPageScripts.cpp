// The main window keeps a chart tab's page in step with its charts by calling the
// page's own script functions: the date of a wheel (init_date, dateParams), a
// rewritten wheel (actualizeJsChart), the 90-degree dial (resetChart), the date
// buttons and the information divisions. Every text handed to a script is a
// JSON string literal, whatever the chart's name or label holds.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDateStepping.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "calculators/AstroCalculs.h"
#include "platform/gui/BrowserPage.h"
#include "tools/gui/TechniqueDialogCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

// Percent encoding works on the UTF-8 bytes and yields plain ASCII, so reading the result as
// Latin-1 loses nothing; a space becomes %20.
QString UrlEncodedText(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

// Takes the date from the wheel's own record and falls back to the current chart when the window
// index is invalid, the wheel is negative or the panel has no record. On false both outputs are
// left untouched, so callers must check the result.
bool TMyrel_Astro_2::WheelDate(int window, int wheel, int& year, double& julianDay) {
  T_chartWin_* w = m_list->IsValidIndex(window) ? m_list->ChartWinAt(window) : nullptr;
  const TEphem* e = (w && wheel >= 0) ? w->PanelEphem(wheel) : nullptr;
  if (!e) e = m_list->CurrentChartEphem();
  if (!e) return false;
  year = e->EventsYear;
  julianDay = e->Date.TrueJulDay;
  return true;
}

// Gives the year and the julian day as two script arguments, or an empty string when there is no
// chart to read, which both senders take as a reason to send nothing.
QString TMyrel_Astro_2::InitDateArguments(int window, int wheel) {
  int year = 0;
  double jd = 0;
  if (!WheelDate(window, wheel, year, jd)) return QString();
  // The full julian day: a six-digit mantissa would move the chart by hours.
  return QStringLiteral("%1, %2").arg(year).arg(PageNumberText(jd));
}

void TMyrel_Astro_2::SendInitDateScript(int window, int wheel) {
  const QString args = InitDateArguments(window, wheel);
  if (!args.isEmpty()) RunScriptInMain(QStringLiteral("init_date(") + args + QStringLiteral(");"));
}

// Sends the last panel's index, four date texts, the control code of the chosen wheel and its
// date. A negative window means the current one, and a negative wheel the active one of that
// window. Nothing is sent while the main window is being destroyed or for a tab that is not a
// chart.
void TMyrel_Astro_2::SendDateParamsScript(int window, int wheel) {
  if (m_destroying) return;
  const int i = window < 0 ? m_list->GetCurrentIndex() : window;
  if (!m_list->IsValidIndex(i) || !m_list->IsFormChart(i)) return;
  T_chartWin_* w = m_list->ChartWinAt(i);
  if (!w) return;
  const int last = std::clamp(w->LastPanelIndex(), 0, 3);
  const int taken = wheel < 0 ? std::clamp(m_list->Record(i).ActiveWheel, 0, 3) : std::clamp(wheel, 0, 3);
  int takenCode = 6;
  for (int k = 0; k <= last; ++k) {
    const int code = w->PanelControl(k);
    if (k == taken) takenCode = code;
  }
  // A chosen wheel beyond the shown panels was not met by the loop: with a last index of 1 and
  // wheel 3, the loop covers 0 and 1, so the code is asked for separately.
  if (taken > last) takenCode = w->PanelControl(taken);
  QStringList texts;
  // The array has four entries whatever the layout, and an empty date goes as "0", so the script
  // can index it by panel.
  for (int k = 0; k < 4; ++k) {
    const QString t = w->PanelDates[size_t(k)];
    texts << JsStringLiteral(t.isEmpty() ? QStringLiteral("0") : t);
  }
  // Receives the wheel as the caller gave it: a negative one takes the current chart's date
  // through the fallback in WheelDate.
  const QString date = InitDateArguments(i, wheel);
  if (date.isEmpty()) return;
  RunScriptInMain(QStringLiteral("dateParams(%1, new Array(%2), %3, %4);")
                      .arg(last)
                      .arg(texts.join(QStringLiteral(", ")))
                      .arg(takenCode)
                      .arg(date));
}

// Tells the page that one wheel was rewritten. Header files are written first, then the keys and
// image names are put into the call in the order the page's function expects. An index outside 0
// to 3, or a tab that is not a chart, is ignored.
void TMyrel_Astro_2::ActualizeJsChart(int n, int wheel) {
  if (wheel < 0 || wheel > 3 || !m_list->IsValidIndex(n) || !m_list->IsFormChart(n)) return;
  T_chartWin_* w = m_list->ChartWinAt(n);
  if (!w) return;
  m_list->WriteWheelHeaderFiles(n, wheel);
  const QString key = m_list->WheelStateKey(n, wheel);
  const QString shortKey = m_list->WheelShortKey(n, wheel);
  const QString k2 = UrlEncodedText(shortKey);
  const QString deg30 = QStringLiteral("__tempfile__30deg_") + k2 + QStringLiteral(".png");
  QString script = QStringLiteral("actualizeJsChart(%1, ").arg(wheel);
  // A panel without strips still sends two empty strings, so the arguments after them keep their
  // places.
  if (w->PanelShowsStrips(wheel))
    script += JsStringLiteral(QStringLiteral("__tempfile__decl") + k2 + QStringLiteral(".png")) + QStringLiteral(", ") +
              JsStringLiteral(QStringLiteral("__tempfile__lat") + k2 + QStringLiteral(".png")) + QStringLiteral(", ");
  else
    script += QStringLiteral("\"\", \"\", ");
  script += JsStringLiteral(deg30) + QStringLiteral(", ");
  script += QString::number(Vars.ChartType) + QStringLiteral(", ");
  if (w->TransitsActive)
    script += QStringLiteral("true, 0, ");
  else
    script += QStringLiteral("false, ") + QLatin1Char(w->WheelSetChar) + QStringLiteral(", ");
  int height = ImageHeights[size_t(wheel)];
  // The same rule as ExtraImageHeight in ChartPage.cpp, which is private to that file; change both
  // together.
  if (Vars.ChartType == 7 && Vars.Charts_kind != 0 && Vars.Charts_kind != 5 && Vars.Charts_kind != 6) height += 15;
  const TRecTheme& rec = m_list->Record(n);
  QString firstFile = rec.Wheels[size_t(wheel)].Files.value(0);
  // The page gets the image path relative to the language folder. An empty name is left alone,
  // since making it relative would turn it into a path to something.
  if (!firstFile.isEmpty()) firstFile = QDir(LangResPath(QString())).relativeFilePath(FileUrlToPath(firstFile));
  script += QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8); ")
                .arg(wheel)
                .arg(ImageWidths[size_t(wheel)])
                .arg(height)
                .arg(JsStringLiteral(UrlEncodedText(key)), JsStringLiteral(k2), JsStringLiteral(UrlEncodedText(firstFile)),
                     JsStringLiteral(w->PanelLabels[size_t(wheel)]))
                .arg(w->Event->Chart.Kind);
  RunPageScript(script);
  // Follows the chart script so that the dates are set on a page that already knows the new wheel.
  SendDateParamsScript(-1, -1);
  if (m_currentBrowser) m_currentBrowser->setFocus();
}

// Hands the page the current chart image by bare file name, with the active wheel and the image
// size. It does not draw, so callers first move the dial or refresh the window.
void TMyrel_Astro_2::ResetChartScript() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return;
  const int wheel = m_list->GetActiveWheel(-1);
  const QString file = UrlEncodedText(QFileInfo(w->ChartImageFile).fileName());
  RunPageScript(QStringLiteral("resetChart(%1, %2, %3, %4);")
                    .arg(wheel)
                    .arg(JsStringLiteral(file))
                    .arg(ImageWidths[size_t(std::clamp(wheel, 0, 4))])
                    .arg(ImageHeights[size_t(std::clamp(wheel, 0, 4))]));
}

// Reads a command such as "btndate{122}2451545": eight characters are skipped from the start of
// "btndate", the text up to the closing brace gives kind 122, and the rest gives the julian day.
// It returns true only when the date was applied; unreadable numbers are shown to the user and
// change nothing.
bool TMyrel_Astro_2::ChangeDateFromPage(const QString& command) {
  if (m_destroying) return false;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  const int k = int(command.indexOf(QLatin1String("btndate")));
  const int brace = int(command.indexOf(u'}', k));
  if (k < 0 || brace < 0) return false;
  QString kindText = command.mid(k + 8, brace - k - 8).trimmed();
  const QString dayText = command.mid(brace + 1).trimmed();
  const std::optional<double> jd = ReadPageNumber(dayText);
  if (!jd) {
    // A date the page could not give leaves the chart where it was.
    ShowNotANumber(dayText);
    return false;
  }
  TAstroEvent& event = *w->Event;
  int kind = event.Chart.Kind;
  // The page sends the word "undefined" when it has no kind of its own; the chart then keeps its
  // present kind.
  if (kindText != QLatin1String("undefined")) {
    const std::optional<int> n = ReadPageWholeNumber(kindText);
    if (!n) {
      ShowNotANumber(kindText);
      return false;
    }
    kind = *n;
  }
  // The new date is applied between these two calls so that it reaches the selected wheel's chart;
  // the restore must follow before anything is redrawn.
  ActivateSelectedWheel(event);
  m_list->ApplyJulianDate(kind, *jd);
  RestoreSelectedWheel(event);
  const int r = m_list->GetActiveWheel(-1);
  // The animation is stopped before the window is refreshed. The wheel is then selected again and
  // its date sent last, so the page ends up showing the wheel that was changed.
  RunPageScript(QStringLiteral("stopTrans(%1);").arg(r));
  RefreshChartWindow(m_list->GetCurrentIndex());
  RunPageScript(QStringLiteral("selectActiveChart(%1);").arg(r));
  SendDateParamsScript(m_list->GetCurrentIndex(), r);
  QCoreApplication::processEvents();
  return true;
}

// Makes the wheel named in the command active and asks for the information panel to be shown
// again. On a tab that is not a chart, a repeat of the same command for the same window and panel
// kind is dropped; on a chart tab it is carried out each time.
void TMyrel_Astro_2::RedrawInformationsCommand(const QString& command) {
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsFormChart(current) && current == m_redrawInfos.Window && Vars.Infos_En_Cours == m_redrawInfos.Kind &&
      command == m_redrawInfos.Command)
    return;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  const int k = int(command.indexOf(QLatin1String("redrawinformations")));
  // The keyword has 18 letters, so the wheel number is read from the two characters after it:
  // "redrawinformations2" gives wheel 2. Without a readable number the wheel is -1, and only the
  // panel is shown again.
  const std::optional<int> n = k < 0 ? std::nullopt : ReadPageWholeNumber(command.mid(k + 18, 2));
  const int wheel = n.value_or(-1);
  if (w && wheel >= 0 && wheel <= 3) {
    m_list->Record(current).ActiveWheel = wheel;
    RunPageScript(QStringLiteral("actualizeInfosDivs(%1, %2); arrayCalculs[%1]=%3;")
                      .arg(wheel)
                      .arg(JsStringLiteral(w->PanelLabels[size_t(wheel)]))
                      .arg(w->Event->Chart.Kind));
  }
  // Remembered before the message is posted, so an identical command arriving in the meantime is
  // already recognised.
  m_redrawInfos = {command, current, Vars.Infos_En_Cours};
  PostWindowMessage(WindowId(), WM_SHOWINFOPANELKIND, Vars.Infos_En_Cours, QString());
  if (w && wheel >= 0 && wheel <= 3) SendDateParamsScript(current, wheel);
  QCoreApplication::processEvents();
}

// Returns true for the three messages it knows, even when there is no chart window to act on, and
// false for others so that they can be handled elsewhere.
bool TMyrel_Astro_2::HandleChartScriptMessage(const TMessage& m) {
  switch (m.id) {
    case WM_DIAL90STEP: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      const int step = m.w.toInt();
      if (step == 1 || step == 2) {
        step == 1 ? w->DialPrevious() : w->DialNext();
        ResetChartScript();
      } else if (step == 3) {
        // Maps the page's choice to the dial's step: 0 gives 1, 1 gives 2 and 2 gives 0. Any other
        // choice leaves the step as it was, and the chart is not redrawn here.
        static constexpr int kIncrements[] = {1, 2, 0};
        const int choice = m.l.toInt();
        if (choice >= 0 && choice <= 2) w->DialStep = kIncrements[choice];
      }
      return true;
    }
    case WM_RESETCHART: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      // The refresh comes first because ResetChartScript sends the name and size of the image as
      // they stand when it is called.
      RefreshChartWindow(m_list->GetCurrentIndex());
      ResetChartScript();
      return true;
    }
    case WM_RUNPAGECOMMAND: {
      QString text = m.l.toString();
      // The topocentric box recomputes the return in the zodiac it has: no switch (a
      // switch there and back left the other zodiac stored when its tip was cancelled).
      if (text == QLatin1String("params_topo")) {
        SetReturnParallax(m.w.toBool());
        return true;
      }
      // A whole address (a tab row's button of a hosted window) goes as the page gave it;
      // a bare command is named in the language folder, as the pages' own commands are.
      if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        DispatchNavigation(text);
      else
        DispatchNavigation(PathToFileUrl(LangResPath(text)));
      return true;
    }
    default:
      return false;
  }
}

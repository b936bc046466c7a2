// The opening choice offered at start: the start panel lists the recently opened charts
// and offers to open a file, enter a new chart, a horary chart or the help.
#include "mainwindow/MainWindow.h"

#include "foundation/ChartRecords.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/ChooseOpenChart.h"
#include "foundation/ChartsHistory.h"
#include "foundation/HelpTopics.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <algorithm>

QStringList TMyrel_Astro_2::OpeningChoiceLines() {
  QStringList& history = HistoryList();
  const QString moment = ChartOfTheMomentEntry();
  // Files that can no longer be read leave the history before the panel lists it; each
  // file is read once, for both.
  QStringList described;
  for (qsizetype i = history.size() - 1; i >= 0; --i) {
    if (history.at(i) == moment) {
      described.prepend(moment);
      continue;
    }
    TEphem chart;
    if (!LoadChartFile(history.at(i), chart)) {
      history.removeAt(i);
      continue;
    }
    described.prepend(chart.Names[D_nom] + QLatin1Char(' ') + FormatIn(chart.Date, 0, 2));
  }
  QStringList lines;
  for (qsizetype i = 0; i < described.size(); ++i) lines << QString::number(i + 1) + QLatin1Char(' ') + described.at(i);
  return lines;
}

int TMyrel_Astro_2::OfferOpeningChoice(const QStringList& lines) {
  const bool requested = m_choiceRequested;
  PumpMessagesFor(1000);
  QPointer<TChooseOpenChart> form = new TChooseOpenChart(this, requested, lines, &HistoryList());
  form->SetHostRect(geometry());
  form->exec();
  if (!form) return -1;
  const int code = form->ResultCode;
  const QString chosen = form->ChosenFile;
  const std::vector<bool> checked = form->Checked;
  const bool noShow = form->NoShowToggle;
  delete form;
  PumpMessagesFor(30);
  PumpOneMessage();
  switch (code) {
    case 0:
      Ouvrirdanslerpertoirecourant1Click();
      break;
    case 1:
      Nouveauthme1Click();
      break;
    case 3:
      ShowHelp(HelpTopic::Welcome);
      break;
    case 4: {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (!chosen.isEmpty()) {
        OpenChartFile(chosen);
      } else {
        const QStringList entries = HistoryList();
        const qsizetype count = std::min<qsizetype>({qsizetype(Vars.HistoryListCount), 40, entries.size()});
        for (qsizetype r = 0; r < count; ++r) {
          if (size_t(r) >= checked.size() || !checked[size_t(r)]) continue;
          PumpMessagesFor(30);
          if (entries.at(r) == ChartOfTheMomentEntry())
            OpenChartOfNow();
          else
            OpenChartFile(entries.at(r));
          PumpMessagesFor(30);
          PumpOneMessage();
        }
      }
      QApplication::restoreOverrideCursor();
      break;
    }
    case 7:
      OpenChartOfNow();
      break;
    default:  // 2 convert, 5 close, 6 do not show: nothing more to do
      break;
  }
  PumpMessagesFor(30);
  PumpOneMessage();
  if (!requested) Vars.ShowIntroChooseDlg = !noShow;
  m_choiceRequested = false;
  return code;
}

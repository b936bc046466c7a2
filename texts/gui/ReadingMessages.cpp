// Messages that compute a chart and go straight on to its reading, and the page
// commands that ask for a reading by a keyword: all run the menu items the user
// would choose, so they obey the same rules (an item greyed for the chart does nothing).
#include "mainwindow/MainWindow.h"

#include "foundation/Variables.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Page keywords of the interpretation menu, first found wins ("importantstransits"
// before "transits").
struct TInterpKeyword {
  const char* keyword;
  const char* item;
};
constexpr TInterpKeyword kInterpKeywords[] = {
    {"divisions", "Interprtationdesdivisions1"},
    {"perso", "Interprtationtexte1"},
    {"signesmaisons", "Signesmaaisonsetaspects1"},
    {"retro", "Plantesnatalesrtrogrades1"},
    {"karma", "Karma1"},
    {"erotique", "Thmerotique1"},
    {"jourlunaire", "Lunaison1"},
    {"syn", "Interpttationrelationnelle1"},
    {"sousperiode", "Spriodeplantaireactuelleduthmeactif1"},
    {"importantstransits", "Interprterlestransitsimportants1"},
    {"transits", "Interprterletransit1"},
    {"luneprog", "Interprterlesprogressionssecondaires1"},
    {"rs_trop", "Interprterlarvolution1"},
    {"rs_sid", "InterpreterRS"},
};

// The menu item a page's interpretation command names; empty when none.
QString InterpMenuItemOfCommand(const QString& command) {
  const QString text = command.toLower();
  for (const TInterpKeyword& k : kInterpKeywords)
    if (text.contains(QLatin1String(k.keyword))) return k.item ? QLatin1String(k.item) : QString();
  return {};
}

}  // namespace

bool TMyrel_Astro_2::RunInterpretationItem(const QString& item) {
  ApplySubmenuStates(QStringLiteral("Interprter1"));
  QAction* action = findChild<QAction*>(item);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

bool TMyrel_Astro_2::HandleReadingMessage(const TMessage& m, qint64& result) {
  // The chart first, then (when it opened) its reading, as the menu would give them in turn.
  auto chartThenReading = [this](int kind, const QString& reading) {
    if (!m_list->IsFormChart(-1) || !OpenEventChart(kind)) return false;
    QCoreApplication::processEvents();
    RunInterpretationItem(reading);
    return true;
  };
  // The return is read in the zodiac it was computed in (the sidereal reading of a
  // return alone has no writer: the tropical one serves unless the sidereal is set).
  const QString returnReading =
      QLatin1String(Vars.Opts[0] ? "InterpreterRS" : "Interprterlarvolution1");
  switch (m.id) {
    case WM_CALCSOLARRETURN:
      result = chartThenReading(156, returnReading) ? 1 : 0;
      return true;
    case WM_CALCPROGRESSIONS:
      result = chartThenReading(153, QStringLiteral("Interprterlesprogressionssecondaires1")) ? 1 : 0;
      return true;
    case WM_CALCTRANSITS:
      if (m.l.toLongLong() == 167) {
        QAction* threeMonths = findChild<QAction*>(QStringLiteral("ransitspour3mois1"));
        result = threeMonths && threeMonths->isEnabled() && m_list->IsFormChart(-1);
        if (result) threeMonths->trigger();
        return true;
      }
      result = chartThenReading(106, QStringLiteral("Interprterletransit1")) ? 1 : 0;
      return true;
    case WM_INTERPMENU: {
      const QString item = InterpMenuItemOfCommand(m.l.toString());
      result = !item.isEmpty() && RunInterpretationItem(item) ? 1 : 0;
      return true;
    }
    case WM_REFRESHINFOPANEL:
      // After the page's history moved, the panel beside the wheel is put back.
      if (m_list->IsFormChart(-1) && !m_destroying) PutInfoPanelHtml();
      return true;
    default:
      return false;
  }
}

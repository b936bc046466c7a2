#include "texts/gui/ReadingMessages.h"

#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"

#include <QCoreApplication>

namespace {

// The menu of the readings, whose states decide which of its items run.
const QString kInterpretationMenu = QStringLiteral("Interprter1");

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

// The interpretation item by name, with the menu's rules for the current chart.
bool RunInterpretationItem(const QString& item) {
  TWindowService* main = WindowService();
  return main && main->RunMenuItem(item, kInterpretationMenu);
}

// The chart first, then (when it opened) its reading, as the menu would give them in turn.
qint64 ChartThenReading(int kind, const QString& reading) {
  TWindowService* main = WindowService();
  if (!main || !main->CurrentIsChartTab() || !main->OpenEventChart(kind, QString())) return 0;
  QCoreApplication::processEvents();
  RunInterpretationItem(reading);
  return 1;
}

}  // namespace

std::vector<TMessageRoute> ReadingMessageRoutes() {
  return {
      {WM_CALCSOLARRETURN, nullptr,
       [](const TMessage&) -> qint64 {
         // The return is read in the zodiac it was computed in (the sidereal reading of a
         // return alone has no writer: the tropical one serves unless the sidereal is set).
         return ChartThenReading(156, QLatin1String(Vars.Opts[0] ? "InterpreterRS" : "Interprterlarvolution1"));
       }},
      {WM_CALCPROGRESSIONS, nullptr,
       [](const TMessage&) -> qint64 {
         return ChartThenReading(153, QStringLiteral("Interprterlesprogressionssecondaires1"));
       }},
      {WM_CALCTRANSITS, nullptr,
       [](const TMessage& m) -> qint64 {
         if (m.l.toLongLong() == 167) {
           TWindowService* main = WindowService();
           return main && main->CurrentIsChartTab() && main->RunMenuItem(QStringLiteral("ransitspour3mois1")) ? 1 : 0;
         }
         return ChartThenReading(106, QStringLiteral("Interprterletransit1"));
       }},
      {WM_INTERPMENU, nullptr,
       [](const TMessage& m) -> qint64 {
         const QString item = InterpMenuItemOfCommand(m.l.toString());
         return !item.isEmpty() && RunInterpretationItem(item) ? 1 : 0;
       }},
  };
}

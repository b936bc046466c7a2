#include "mainwindow/PageTexts.h"

#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

#include <QRegularExpression>

void FillTextKeys(QString& page) {
  static const QRegularExpression key(QStringLiteral("\\{\\{([tj]):([^}]+)\\}\\}"));
  QString out;
  out.reserve(page.size());
  qsizetype at = 0;
  auto it = key.globalMatch(page);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(page).mid(at, m.capturedStart() - at);
    const QString text = GetResText(m.captured(2).trimmed());
    out += m.captured(1) == QLatin1String("t") ? HtmlEscape(text) : JsStringLiteral(text);
    at = m.capturedEnd();
  }
  out += QStringView(page).mid(at);
  out.replace(QLatin1String("{{lang}}"), Language() == LangEnglish ? QLatin1String("en") : QLatin1String("fr"));
  page = out;
}

void FillPageSettings(QString& page) {
  ReplaceAllIn(QStringLiteral("/*dualmonitor*/"),
               QStringLiteral("dualMonitor=") + (DualMonitor ? QStringLiteral("true") : QStringLiteral("false")) + u';',
               page);
  ReplaceAllIn(QStringLiteral("/*map_titles*/"), QString(), page);
  ReplaceAllIn(QStringLiteral("/*strPauseT*/"),
               QStringLiteral("strPauseT=") + JsStringLiteral(GetResText(QStringLiteral("strpause"))) + u';', page);
  ReplaceAllIn(QStringLiteral("/*americanDate*/"),
               Vars.FormatCalendar == 0 ? QStringLiteral("americanDate=false;") : QStringLiteral("americanDate=true;"),
               page);
  ReplaceAllIn(QStringLiteral("/*ampm*/"), Vars.FormatHour == 0 ? QStringLiteral("ampm=false;") : QStringLiteral("ampm=true;"),
               page);
  ReplaceAllIn(QStringLiteral("//rv//"),
               QStringLiteral("regletteVisible=") + (Vars.OptionChartDrawDecl ? QStringLiteral("true") : QStringLiteral("false")) +
                   u';',
               page);
}

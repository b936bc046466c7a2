#include "chartfiles/Birthdays.h"

#include "chartfiles/ChartFile.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

double g_today = 0;

// Plain script: the list's box fills the window below its heading, and follows its size.
constexpr const char* kResizeScript =
    "<script>function fresize(){var tb=document.getElementById('tb');if(!tb)return;"
    "var top=tb.getBoundingClientRect().top+window.pageYOffset;"
    "tb.style.height=Math.max(0,window.innerHeight-top-40)+'px';}"
    "window.addEventListener('load',fresize);window.addEventListener('resize',fresize);</script>";

}  // namespace

double BirthdaysToday() { return g_today != 0 ? g_today : CurrentJulDay(); }
void SetBirthdaysToday(double jd) { g_today = jd; }

QList<TBirthday> FindBirthdays(const QStringList& paths, double today) {
  const int year = SplitJulDay(today).year;
  const double first = today - kBirthdayWindowDays;
  const double last = today + kBirthdayWindowDays;
  QList<TBirthday> found;
  QSet<QString> keys;
  for (const QString& path : paths) {
    if (!QFileInfo(path).isFile()) continue;
    const double birth = ChartFileJulDay(path);
    if (birth == 0) continue;
    double anniversary = 0;
    bool inWindow = false;
    for (int y = year - 1; y <= year + 1 && !inWindow; ++y) {
      anniversary = JulDayInYear(y, birth);
      inWindow = anniversary >= first && anniversary <= last;
    }
    if (!inWindow) continue;
    QString name, summary;
    ChartFileSummary(path, name, summary);
    TBirthday b;
    b.Name = name;
    b.DateText = FormatJulDayText(1, birth);
    b.Path = path;
    b.Anniversary = anniversary;
    const QString key = name + QStringLiteral("&&") + b.DateText;
    if (keys.contains(key)) continue;
    keys.insert(key);
    const TSplitJulDay d = SplitJulDay(birth);
    b.Line = QString::asprintf("%.2d%.2d.%.4d", d.month, d.day, d.year) + QChar(0xA6) + key + QStringLiteral("@@") + path;
    found.push_back(b);
  }
  // In the order of the days of the window: the last days of December before the first of
  // January when the window spans New Year; one day in the order of the working lines.
  std::sort(found.begin(), found.end(), [](const TBirthday& a, const TBirthday& b) {
    const double dayA = std::floor(a.Anniversary + 0.5), dayB = std::floor(b.Anniversary + 0.5);
    return dayA != dayB ? dayA < dayB : a.Line < b.Line;
  });
  return found;
}

QString WriteBirthdaysPage(const QList<TBirthday>& found, double today) {
  QString head = HtmlPageHeader(GetResTextNum(2057), QString(), true, QString());
  // In the head when the page closes it, else just before the body opens.
  int at = head.indexOf(QStringLiteral("</head>"), 0, Qt::CaseInsensitive);
  if (at < 0) at = head.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
  // A script of the program's own: it carries the page's nonce.
  head.insert(std::max(at, 0), WithScriptNonce(QLatin1String(kResizeScript), PageNonceOf(head)));
  QStringList lines{head};
  lines << HtmlH3(FormatResText(QStringLiteral("birthday"), FormatJulDayText(0, today - kBirthdayWindowDays),
                                FormatJulDayText(0, today + kBirthdayWindowDays)));
  lines << QStringLiteral(
      "<div id=\"tb\" style=\"position: relative; top: 5px; width: auto; bottom: 0; padding: 5mm; overflow-y:scroll;\">");
  if (found.isEmpty()) {
    lines << HtmlParagraph(GetResTextNum(2060));
  } else {
    const QString todayText = FormatJulDayText(0, today).left(6);
    lines << QStringLiteral(
        "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
        "background=\"css/img/blanc-trans-max.png\"><tbody>");
    for (const TBirthday& b : found) {
      const QString link = QStringLiteral("<a href=\"./OPENLINK:%1\">%2</a>")
                               .arg(HtmlEscape(b.Path).replace(u'"', QStringLiteral("&quot;")), HtmlEscape(b.Name));
      QString date = HtmlEscape(b.DateText);
      if (b.DateText.contains(todayText)) date = QStringLiteral("<span style=\"color:red\">") + date + QStringLiteral("</span>");
      lines << QStringLiteral("<tr><td><p><span title=\"%1\">%2</span></p></td><td><p>%3</p></td></tr>")
                   .arg(HtmlEscape(GetResTextNum(2059)), link, date);
    }
    lines << QStringLiteral("</tbody></table>");
  }
  lines << QStringLiteral("</div>") << QStringLiteral("</body></html>");
  const QString path = LangResPath(QStringLiteral("__TempFile__BirthDays.htm"));
  SaveStrToFile(path, lines.join(u'\n'));
  return path;
}

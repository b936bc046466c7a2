#include "texts/InfoTextPages.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/WriterHelpers.h"
#include "platform/WindowMessages.h"
#include "texts/ConstructInfos.h"
#include "texts/DivisionalTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <QStringList>

namespace {

TInfoWindowShower& InstalledInfoShower() {
  static TInfoWindowShower shower;
  return shower;
}

// Sets the interpretation-page flag for the life of the page being written.
struct TInfoPageFlagScope {
  bool saved = InterpretationPageFlag();
  TInfoPageFlagScope() { InterpretationPageFlag() = true; }
  ~TInfoPageFlagScope() { InterpretationPageFlag() = saved; }
};

int& InterpPageCounter() {
  static int n = 0;
  return n;
}

}  // namespace

void InstallInfoWindowShower(TInfoWindowShower shower) { InstalledInfoShower() = std::move(shower); }

void ShowInfoPage(TWindowId owner, const QString& caption, const QString& path, bool modal) {
  if (modal) {
    if (InstalledInfoShower()) InstalledInfoShower()(owner, caption, path);
    return;
  }
  PostWindowMessage(owner, WM_SHOWINFOTEXT, QVariant(), path);
}

QString QuotesToQ(QString text) {
  text.replace(QStringLiteral("«"), QStringLiteral("<q>"));
  text.replace(QStringLiteral("»"), QStringLiteral("</q>"));
  return text;
}

QString UpCaseFirst(QString text) {
  if (!text.isEmpty()) text[0] = UpCaseNoAccent(text[0]);
  return text;
}

QString TrimCopy(const QString& text) { return text.trimmed(); }

QString StarSearchKey(const QString& starName) {
  QString name = starName;
  for (const char* marker : {"star:star ", " 0", " 1", " 2"})
    name.remove(QString::fromLatin1(marker), Qt::CaseInsensitive);
  return UpCaseFirst(CutTo11Chars(UnaccentLowerLetters(name)));
}

QString WriteStarPage(const QString& starName, bool withReturnLink) {
  TInfoPageFlagScope flag;
  QStringList page;
  if (SelectInterpretationLike(QStringLiteral("Star"), StarSearchKey(starName), QString(), false)) {
    const QString text = ReadCurrentInterpretationText(1);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) line = line.trimmed();
    while (lines.size() < 4) lines << QString();
    if (!text.trimmed().isEmpty()) {
      page << HtmlPageHeader(FormatResText(QStringLiteral("kstar"), lines[0]), QString(), true, QString())
           << QStringLiteral("<div class=\"divbody\">") << HtmlH2(lines[0])
           << QStringLiteral("<p>") + GetResText(QStringLiteral("_st_10")) + QStringLiteral(" ") + QuotesToQ(lines[1]) +
                  QStringLiteral("<br />")
           << GetResText(QStringLiteral("_st_11")) + QStringLiteral(" ") + lines[2] + QStringLiteral("</p>")
           << QStringLiteral("<p>") + lines[3] + QStringLiteral("</P>");
    }
  }
  if (withReturnLink)
    page << QStringLiteral("<br /><span style=\"color: #006699\">&larr;</span> <a href=\"historylast\">") +
                (Language() == LangEnglish ? QStringLiteral("Return") : QStringLiteral("Retour")) +
                QStringLiteral("</a>");
  page << QStringLiteral("</div></body>") << QStringLiteral("</html>");
  const QString path = LangResPath(QStringLiteral("Star.htm"));
  SaveStrToFile(path, page.join(QStringLiteral("\r\n")));
  return path;
}

QString ShowStarInterpretation(TWindowId owner, const QString& starName, const QString& caption, bool modal) {
  const QString path = WriteStarPage(starName, !modal);
  ShowInfoPage(owner, caption, path, modal);
  return path;
}

QString WriteInterpretationPage(const QString& source, const QString& i1Pattern, const QString& i2Pattern,
                                const QString& title) {
  TInfoPageFlagScope flag;
  QStringList page;
  page << HtmlPageHeader(title, QString(), true, QString());
  // Both keys always take part, an empty pattern matching an empty key only.
  QString i1 = CutTo11Chars(i1Pattern), i2 = CutTo11Chars(i2Pattern);
  if (i1.isNull()) i1 = QStringLiteral("");
  if (i2.isNull()) i2 = QStringLiteral("");
  if (SelectInterpretationLike(source, i1, i2, true)) {
    QString text = ReadCurrentInterpretationText(1);
    text.replace(QStringLiteral("Vovedired2000"), QStringLiteral("Myrel4AstroFont"));
    text.replace(QStringLiteral("Myrel2AstroFont"), QStringLiteral("Myrel4AstroFont"));
    text.remove(QChar(0xA0));
    page << HtmlH2(GetResText(QStringLiteral("_35790"))) << AccentsToHtml(text) << BackLinkHtml();
  }
  page << QStringLiteral("</body>") << QStringLiteral("</html>");
  const QString path =
      LangResPath3(QStringLiteral("__TempFile___") + QString::number(InterpPageCounter()++) + QStringLiteral("Interp.htm"));
  SaveStrToFile(path, page.join(QStringLiteral("\r\n")));
  return path;
}

QString ShowInterpretationPage(TWindowId owner, const QString& source, const QString& i1Pattern,
                               const QString& i2Pattern, const QString& title, bool modal) {
  const QString path = WriteInterpretationPage(source, i1Pattern, i2Pattern, title);
  ShowInfoPage(owner, title, path, modal);
  return path;
}

QString ShowDivisionalTextPage(TAstroEvent& chart, TWindowId owner, int point) {
  const QString path = DivisionalTextPage(false, chart, point, -10000.0, -10000.0);
  ShowInfoPage(owner, QString(), path, false);
  return path;
}

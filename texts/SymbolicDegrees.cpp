/*
 * Builds the HTML page of one zodiac degree from stored texts, choosing which to show by on/off
 * flags read from a small file. ShowDegreeText runs the whole path: it names the interpretation
 * file, loads the active flags into a static array shared by the program, then has WriteDegreePage
 * gather the paragraphs, clean them and save them. WriteDegreePage called alone uses whatever
 * flags are in memory at that time.
 */
#include "texts/SymbolicDegrees.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "platform/SaveFile.h"
#include "texts/InterpBase.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString DegreeIniPath() { return LangResPath(QStringLiteral("IniDeg.ini")); }
QString DefaultDegreeSystemName() { return DefaultWord() + QStringLiteral(".degree"); }

// One selectable text: a list, its column and the resource key of its heading. List1 and List2
// stand twice in the table below, once for each column, so five flags cover three lists.
struct TDegreeList {
  const char* list;
  int field;
  const char* titleKey;
};
// In the order of the bytes of a degree system.
const TDegreeList kDegreeLists[5] = {{"List1", 1, "deg_symb_4"},
                                     {"List1", 0, "deg_symb_5"},
                                     {"List2", 1, "deg_symb_6"},
                                     {"List3", 1, "deg_symb_7"},
                                     {"List2", 0, "deg_symb_8"}};

// Grows as long as the program runs, so the pages of one run get different names; a later run
// starts at 0 again and reuses them.
int& DegreePageCounter() {
  static int counter = 0;
  return counter;
}
QString& LastDegreePageName() {
  static QString name;
  return name;
}

// Old code-page entities and doubled breaks of the stored texts, made plain.
QString CleanDegreeLine(QString line, bool breaksAndTags) {
  // A reference is decoded whole, its ";" with it, so that no stray ";" follows the quote.
  line.replace(QStringLiteral("&#147;"), QStringLiteral("«"))
      .replace(QStringLiteral("&#148;"), QStringLiteral("»"))
      .replace(QStringLiteral("& 147"), QStringLiteral("«"))
      .replace(QStringLiteral("&#147"), QStringLiteral("«"))
      .replace(QStringLiteral("& 148"), QStringLiteral("»"))
      .replace(QStringLiteral("&#148"), QStringLiteral("»"))
      .replace(QStringLiteral("&#156;"), QStringLiteral("oe"))
      .replace(QStringLiteral("&#140;"), QStringLiteral("OE"));
  // The loops below repeat because one pass only halves a run: four line feeds become two, then
  // one.
  if (!breaksAndTags) return line;
  while (line.contains(QStringLiteral("\r\r"))) line.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
  while (line.contains(QStringLiteral("\n\n"))) line.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  return line.replace(QStringLiteral("<p><p>"), QStringLiteral("<p>"))
      .replace(QStringLiteral("</p></p>"), QStringLiteral("</p>"))
      .replace(QStringLiteral("<font size=4>"), QStringLiteral("<b>"))
      .replace(QStringLiteral("</font>"), QStringLiteral("</b>"));
}

}  // namespace

QString CleanDegreeText(const QString& line) { return CleanDegreeLine(line, true); }

// Until a file is read, the five lists are on and the sixth flag is off; DegreeListParagraphs
// looks at the first five only.
TDegreeSystemFlags& DegreeSystemFlags() {
  static TDegreeSystemFlags flags{true, true, true, true, true, false};
  return flags;
}

bool SaveActiveDegreeSystem(const QString& path) {
  TIniFile ini(DegreeIniPath());
  ini.WriteString(QStringLiteral("Conf"), QStringLiteral("Name"), QFileInfo(path).fileName());
  return ini.UpdateFile();
}

QString LoadDegreeSystem() {
  const TIniFile ini(DegreeIniPath());
  QString name = QFileInfo(ini.ReadString(QStringLiteral("Conf"), QStringLiteral("Name"), DefaultDegreeSystemName()))
                     .fileName();
  // A blank entry, or one such as "sub/", has an empty file name; it takes the default before the
  // existence test.
  if (name.isEmpty()) name = DefaultDegreeSystemName();
  const QString path = LangResPath(name);
  return QFileInfo::exists(path) ? path : LangResPath(DefaultDegreeSystemName());
}

bool ReadDegreeSystemFlags(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(6);
  // The length is checked before a flag is touched, so a short file can't leave a mix of old and
  // new; bytes past the sixth are ignored.
  if (bytes.size() < 6) return false;
  // The bytes are numbers, not digits: the character "0" has the value 48 and would switch a list
  // on.
  for (int i = 0; i < 6; ++i) DegreeSystemFlags()[size_t(i)] = bytes.at(i) != 0;
  return true;
}

bool WriteDegreeSystemFile(const QString& path, const TDegreeSystemFlags& flags) {
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes(6, '\0');
  for (int i = 0; i < 6; ++i) bytes[i] = flags[size_t(i)] ? '\1' : '\0';
  return file.write(bytes) == 6 && file.commit();
}

QString DegreeLabel(int degree) {
  // 45 gives 15° of Taurus: 45 % 30 is 15, and 45 lies in the second sign.
  return QString::number(degree % 30) + QStringLiteral("° ") + ZodiacSignName(SignOfLongitude(degree));
}

QString DegreeListText(int degree, const QString& list, int field) {
  return QueryInterpretationText(QStringLiteral("Degres"), QString::number(degree).left(11), list.left(11), QString(),
                                 -1, field, QString(), false);
}

QString LastDegreePage() { return LastDegreePageName(); }

// The result is never empty: with all five flags off, or no text found, it holds the note alone.
QStringList DegreeListParagraphs(int degree) {
  QStringList lines;
  for (int i = 0; i < 5; ++i) {
    // Flag i belongs to row i of kDegreeLists, so reordering the rows would change what saved
    // system files select.
    if (!DegreeSystemFlags()[size_t(i)]) continue;
    const TDegreeList& l = kDegreeLists[i];
    // Tags and blanks go before the empty test, so an entry of bare markup gets no heading.
    const QString text = StripHtmlTags(DegreeListText(degree, QLatin1String(l.list), l.field)).trimmed();
    if (text.isEmpty()) continue;
    lines << QStringLiteral("<p style=\"padding-top: 2mm\"><span style=\"font-weight: bold; font-style: italic\">") +
                 GetResText(QLatin1String(l.titleKey)) + QStringLiteral("</span>&nbsp;: ") + text +
                 QStringLiteral("</p>");
  }
  // Lists chosen but none holding a text for the degree: say so rather than show an empty page.
  if (lines.isEmpty()) lines << QStringLiteral("<p>") + GetResText(QStringLiteral("deg_symb_none")) + QStringLiteral("</p>");
  return lines;
}

QString WriteDegreePage(int degree, bool menuButton, bool tropicalNote) {
  if (degree < 0 || degree > 359) return QString();
  QStringList lines;
  lines << QStringLiteral("<div style=\"text-align: left; padding: 3mm\">");
  QString title = DegreeLabel(degree);
  if (menuButton)
    title += QStringLiteral(
                 "<a href=\"#\" data-swap=\"css/img/fl-dn-1.png\" data-popup=\"btn_menudegres\">"
                 "<img src=\"css/img/fl-dn.png\" name=\"btn_menudegres\" id=\"Btn_MenuDegres\" alt=\"") +
             HtmlEscape(GetResText(QStringLiteral("deg_symb_menu"))) +
             QStringLiteral("\" border=\"0\" align=\"right\" /></a>");
  lines << QStringLiteral("<h2>") + title + QStringLiteral("</h2>");
  lines << DegreeListParagraphs(degree);
  lines << QStringLiteral("<p>&nbsp;</p>\r\n");
  if (tropicalNote)
    lines << QStringLiteral("<p style=\"font-size: 2.4mm\">") + GetResText(QStringLiteral("deg_symb_tropical")) +
                 QStringLiteral("</p>");
  for (QString& line : lines) line = CleanDegreeLine(line, true);
  const QString name = QStringLiteral("__TempFile__deg") + QString::number(DegreePageCounter()++) + QStringLiteral(".htm");
  const QString path = LangResPath(name);
  if (!SaveStrToFile(path, AccentsToHtml(lines.join(QString())) + QStringLiteral("</div>"))) return QString();
  // Set only after a successful save, so a failed one leaves the name of the previous page.
  LastDegreePageName() = name;
  return path;
}

QString ShowDegreeText(int degree, bool menuButton, bool tropicalNote) {
  SetInterpFileName(QStringLiteral("degres"));
  // When the file can't be read, the flags stay as they were and the page is still written from
  // them.
  ReadDegreeSystemFlags(LoadDegreeSystem());
  return WriteDegreePage(degree, menuButton, tropicalNote);
}

QString WriteSymbolicDegreePage(int degree, int mode, bool sidereal) {
  return ShowDegreeText(degree, mode == 1, sidereal);
}

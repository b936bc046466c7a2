/*
 * Keeps the page setup in one settings group and swaps its values around a print. SavePageSetup
 * copies the group into saved_, SetPageSetupForPrint writes the print values over it, and
 * RestorePageSetup writes the copy back, so the save has to come first. The free functions forward
 * to the single store behind PageSetupStore. CssFontRuleOf cuts a font rule out of a style sheet
 * for the settings, and ExpandPageSetupCodes turns a header or footer line into its left, centre
 * and right texts.
 */
#include "foundation/PageSetup.h"

#include "foundation/Folders.h"
#include "foundation/TextCodec.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>

namespace {
const QString Group = QStringLiteral("PageSetup");

// Millimetres written as inches with 15 significant digits.
QString InchesOfMm(double mm) { return QString::number(mm / 25.4, 'g', 15); }
}  // namespace

TPageSetupStore::TPageSetupStore(QSettings* settings) : settings_(settings) {}

QSettings& TPageSetupStore::Settings() const {
  if (settings_)
    return *settings_;
  // Created at the first call without a store of its own, so a TPageSetupStore given its settings
  // never opens the program's.
  static QSettings program(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("myrel"),
                           QStringLiteral("myrel2"));
  return program;
}

TPageSetupValues TPageSetupStore::Current() const {
  QSettings& s = Settings();
  // The settings object is shared, so each beginGroup needs its endGroup: a group left open would
  // nest the keys of the next call under this one. A key that does not exist reads as an empty
  // text.
  s.beginGroup(Group);
  TPageSetupValues v{s.value("margin_left").toString(), s.value("margin_right").toString(),
                     s.value("margin_top").toString(),  s.value("margin_bottom").toString(),
                     s.value("header").toString(),      s.value("footer").toString(),
                     s.value("font").toString(),        s.value("Print_Background").toString()};
  s.endGroup();
  return v;
}

void TPageSetupStore::Write(const TPageSetupValues& v) {
  QSettings& s = Settings();
  s.beginGroup(Group);
  s.setValue("margin_left", v.marginLeft);
  s.setValue("margin_right", v.marginRight);
  s.setValue("margin_top", v.marginTop);
  s.setValue("margin_bottom", v.marginBottom);
  s.setValue("header", v.header);
  s.setValue("footer", v.footer);
  s.setValue("font", v.font);
  // A setup saved before the key existed gets it removed again, not left as a print set it.
  if (v.printBackground.isEmpty())
    s.remove("Print_Background");
  else
    s.setValue("Print_Background", v.printBackground);
  s.endGroup();
  s.sync();
}

// A second call changes nothing. Otherwise a save made after SetPageSetupForPrint would replace
// the user's values with the print values.
void TPageSetupStore::SavePageSetup() {
  if (isSaved_)
    return;
  saved_ = Current();
  isSaved_ = true;
}

// The copy stays marked as saved afterwards, so each later print can be followed by another
// restore of the same values.
void TPageSetupStore::RestorePageSetup() {
  if (!isSaved_)
    return;
  // Our own print code has read its values before it returns; only the
  // messages the print left pending are handled first.
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
  Write(saved_);
}

void TPageSetupStore::SetPageSetupForPrint(const QString& header, const QString& footer, const QString& background,
                                           const QString& fontRule) {
  QSettings& s = Settings();
  s.beginGroup(Group);
  // The settings hold inches: 12 mm becomes about 0.472.
  s.setValue("margin_left", InchesOfMm(12));
  s.setValue("margin_right", InchesOfMm(12));
  s.setValue("margin_top", InchesOfMm(15));
  s.setValue("margin_bottom", InchesOfMm(15.8));
  // The default header puts the page title at the left and the page number between dashes in the
  // centre.
  s.setValue("header", header.isEmpty() ? QStringLiteral("&w &b-&p-") : header);
  // With an empty footer, the footer and font already in the settings stay as they are. The font
  // test looks at saved_, which is empty until a copy has been taken.
  if (!footer.isEmpty()) {
    s.setValue("footer", footer);
    if (!saved_.font.isEmpty())
      s.setValue("font", fontRule);
  }
  s.setValue("Print_Background", background);
  s.endGroup();
  s.sync();
}

void TPageSetupStore::GetPageSetupOptions(TRegisterPrintOptions& options) {
  // Clearing the flag makes SavePageSetup take a fresh copy even when one is already held.
  isSaved_ = false;
  SavePageSetup();
  isSaved_ = true;
  options.margins = {saved_.marginLeft, saved_.marginRight, saved_.marginTop, saved_.marginBottom};
  options.printBackground = saved_.printBackground;
  options.header = saved_.header;
  options.footer = saved_.footer;
}

void TPageSetupStore::SetPageSetupOptions(const TRegisterPrintOptions& options) {
  isSaved_ = true;
  // Options without a left margin or a background value count as not filled in: neither the copy
  // nor the settings are touched.
  if (options.margins[0].isEmpty() || options.printBackground.isEmpty())
    return;
  // The font is not among the options, so saved_ keeps the one from its last copy and Write puts
  // that back with the rest.
  saved_.marginLeft = options.margins[0];
  saved_.marginRight = options.margins[1];
  saved_.marginTop = options.margins[2];
  saved_.marginBottom = options.margins[3];
  saved_.printBackground = options.printBackground;
  saved_.header = options.header;
  saved_.footer = options.footer;
  if (saved_.footer.contains(PrintFooterSignature)) {
    // The program's own printing values were left behind by an earlier run
    // (it ended while printing): the usual values take their place. Margins
    // are inches here whatever the locale's measurement system.
    saved_.header = QStringLiteral("&w&bPage &p sur &P");
    saved_.footer = QStringLiteral("&u&b&d");
    saved_.printBackground = QStringLiteral("no");
    const QString m = QStringLiteral("0.75");
    saved_.marginLeft = saved_.marginRight = saved_.marginTop = saved_.marginBottom = m;
  }
  Write(saved_);
}

TPageSetupStore& PageSetupStore() {
  static TPageSetupStore store;
  return store;
}

void SavePageSetup() { PageSetupStore().SavePageSetup(); }
void RestorePageSetup() { PageSetupStore().RestorePageSetup(); }
void GetPageSetupOptions(TRegisterPrintOptions& options) { PageSetupStore().GetPageSetupOptions(options); }
void SetPageSetupOptions(const TRegisterPrintOptions& options) { PageSetupStore().SetPageSetupOptions(options); }

bool SetPageSetupForPrint(const QString& header, const QString& footer, const QString& background) {
  QString rule;
  // The same condition decides in the store whether the font is written. When no font is needed
  // the style sheet is not read, so its absence cannot stop the print.
  if (!footer.isEmpty() && !PageSetupStore().Saved().font.isEmpty()) {
    const auto css = CssFontRule();
    if (!css)
      return false;
    rule = *css;
  }
  PageSetupStore().SetPageSetupForPrint(header, footer, background, rule);
  return true;
}

std::optional<QString> CssFontRule() {
  const auto css = ReadTextFile(LangResPath(QStringLiteral("css/stylezulinterp.css")));
  if (!css)
    return std::nullopt;
  return CssFontRuleOf(*css);
}

std::optional<QString> CssFontRuleOf(const QString& css) {
  // The selector is found by its exact text; another spacing before the brace counts as no rule.
  const int rule = css.indexOf(QStringLiteral("#basedocument *{"));
  if (rule < 0)
    return std::nullopt;
  auto skip = [&](int i, const QString& chars) {
    while (i < css.size() && chars.contains(css.at(i)))
      ++i;
    return i;
  };
  int i = css.indexOf(QStringLiteral("font-family"), rule);
  if (i < 0)
    return std::nullopt;
  // 11 is the length of "font-family". The skip passes the colon, blanks and an opening quote, and
  // the loop below ends at the closing quote or a separator, so font-family: "Times New Roman",
  // serif gives Times New Roman.
  i = skip(i + 11, QStringLiteral(" \t\r\n\":"));
  int end = i;
  while (end < css.size() && !QStringLiteral("\",.;").contains(css.at(end)))
    ++end;
  const QString family = css.mid(i, end - i).trimmed();
  if (family.isEmpty())
    return std::nullopt;
  int c = css.indexOf(QStringLiteral("color"), rule);
  if (c < 0)
    return std::nullopt;
  // 6 passes "color" and the character after it, normally the colon.
  c = skip(c + 6, QStringLiteral(" \t\r\n\"#:"));
  int hexEnd = c;
  while (hexEnd < css.size() && QStringLiteral("0123456789abcdefABCDEF").contains(css.at(hexEnd)))
    ++hexEnd;
  // A short form such as #fff is refused. From a longer run of digits the first six count: 1A2B3C
  // gives rgb(26,43,60).
  if (hexEnd - c < 6)
    return std::nullopt;
  const QString hex = css.mid(c, 6);
  const int r = hex.mid(0, 2).toInt(nullptr, 16), g = hex.mid(2, 2).toInt(nullptr, 16),
            b = hex.mid(4, 2).toInt(nullptr, 16);
  return QStringLiteral("font-family: %1; font-size: 3.2mm; padding: 2px; color: rgb(%2,%3,%4);")
      .arg(family)
      .arg(r)
      .arg(g)
      .arg(b);
}

std::array<QString, 3> ExpandPageSetupCodes(const QString& line, const TPageContext& page) {
  // With title "T", page 2 of 5, the line "&w&bPage &p sur &P" gives "T" at the left, "Page 2 sur
  // 5" in the centre and nothing at the right.
  std::array<QString, 3> parts;
  int position = 0;
  for (int i = 0; i < line.size(); ++i) {
    const QChar ch = line.at(i);
    // An ampersand that ends the line has no code after it and is kept as text.
    if (ch != QLatin1Char('&') || i + 1 >= line.size()) {
      parts[position] += ch;
      continue;
    }
    // The code character is consumed here, so "&&p" gives the text "&p" and not an ampersand with
    // the page number.
    const QChar code = line.at(++i);
    switch (code.unicode()) {
      case 'w': parts[position] += page.title; break;
      case 'u': parts[position] += page.url; break;
      case 'd': parts[position] += page.date; break;
      case 'p': parts[position] += QString::number(page.page); break;
      case 'P': parts[position] += QString::number(page.pages); break;
      case '&': parts[position] += QLatin1Char('&'); break;
      case 'b':
        // Past the right, further text stays at the right.
        if (position < 2)
          ++position;
        break;
      default:  // a code this program does not know is dropped
        break;
    }
  }
  return parts;
}

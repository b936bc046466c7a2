#include "foundation/HtmlUtils.h"

#include "foundation/BodyGlyphs.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/TextCodec.h"

const std::vector<TRecAccents>& AccentTable() {
  // œ and Œ keep the references of their Windows-1252 codes, which browsers
  // read as those letters.
  static const std::vector<TRecAccents> table = {
      {QChar(0x2014), "&#8212;"},
      {QChar(0x2019), "&#8217;"},
      {QChar(0x201D), "&#8221;"},
      {QChar(0x201C), "&#8220;"},
      {QChar(0x20AC), "&#8364;"},
      {QChar(0x00E9), "&eacute;"},
      {QChar(0x00E8), "&egrave;"},
      {QChar(0x00E0), "&agrave;"},
      {QChar(0x00C0), "&Agrave;"},
      {QChar(0x00C2), "&Acirc;"},
      {QChar(0x00C1), "&Aacute;"},
      {QChar(0x00C4), "&Auml;"},
      {QChar(0x00C7), "&Ccedil;"},
      {QChar(0x00E7), "&ccedil;"},
      {QChar(0x00C9), "&Eacute;"},
      {QChar(0x00CA), "&Ecirc;"},
      {QChar(0x00C8), "&Egrave;"},
      {QChar(0x00CB), "&Euml;"},
      {QChar(0x00CE), "&Icirc;"},
      {QChar(0x00CD), "&Iacute;"},
      {QChar(0x00CC), "&Igrave;"},
      {QChar(0x00CF), "&Iuml;"},
      {QChar(0x00CD), "&Iacute;"},
      {QChar(0x00D1), "&Ntilde;"},
      {QChar(0x00D2), "&Ograve;"},
      {QChar(0x00D4), "&Ocirc;"},
      {QChar(0x00D5), "&Otilde;"},
      {QChar(0x00D6), "&Ouml;"},
      {QChar(0x00D3), "&Oacute;"},
      {QChar(0x00D9), "&Ugrave;"},
      {QChar(0x00DA), "&Uacute;"},
      {QChar(0x00DB), "&Ucirc;"},
      {QChar(0x00DC), "&Uuml;"},
      {QChar(0x00E0), "&agrave;"},
      {QChar(0x00E2), "&acirc;"},
      {QChar(0x00E6), "&aelig;"},
      {QChar(0x00E1), "&aacute;"},
      {QChar(0x00E4), "&auml;"},
      {QChar(0x00EA), "&ecirc;"},
      {QChar(0x00E8), "&egrave;"},
      {QChar(0x00EB), "&euml;"},
      {QChar(0x00EC), "&igrave;"},
      {QChar(0x00ED), "&iacute;"},
      {QChar(0x00EE), "&icirc;"},
      {QChar(0x00EF), "&iuml;"},
      {QChar(0x00F1), "&ntilde;"},
      {QChar(0x00F2), "&ograve;"},
      {QChar(0x00F3), "&oacute;"},
      {QChar(0x00F4), "&ocirc;"},
      {QChar(0x00F5), "&otilde;"},
      {QChar(0x00F6), "&ouml;"},
      {QChar(0x00FB), "&ucirc;"},
      {QChar(0x00FC), "&uuml;"},
      {QChar(0x00F9), "&ugrave;"},
      {QChar(0x00D0), "&#208;"},
      {QChar(0x00F0), "&#240;"},
      {QChar(0x00B0), "&#176;"},
      {QChar(0x0153), "&#156;"},
      {QChar(0x0152), "&#140;"},
      {QChar(0x00A9), "&copy;"},
      {QChar(0x00AB), "&#171;"},
      {QChar(0x00BB), "&#187;"},
      {QChar(0x2026), "&hellip;"},
      {QChar(0x00A9), "&copy;"},
      {QChar(0x00AE), "&reg;"},
      {QChar(0x20AC), "&euro;"},
      {QChar(0x00A2), "&cent;"},
      {QChar(0x2122), "&trade;"},
  };
  return table;
}


namespace {

bool InShortTextSet(char32_t u) {
  return u == U'?' || u == U'^' || u == U'-' || u == U'~' || u == U'>' || u >= 0xA1;
}

// Position of `needle` at or after `from`, without regard to case; -1 when absent.
qsizetype FindCi(const QString& hay, const QString& needle, qsizetype from = 0) {
  return hay.indexOf(needle, from, Qt::CaseInsensitive);
}

void AppendCode(uint code, QString& out) {
  // Numbers 128 to 159 name the Windows-1252 characters, as browsers read them.
  if (code >= 0x80 && code <= 0x9F) {
    out += DecodeWindows1252(QByteArray(1, char(code)));
  } else if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    out += QChar(0xFFFD);
  } else {
    const char32_t c = code;
    out += QString::fromUcs4(&c, 1);
  }
}

}  // namespace

QString AccentsToHtml(const QString& text) {
  if (text.isEmpty()) return text;
  if (text.size() < 40) {
    QString out;
    const QList<uint> codes = text.toUcs4();
    for (const uint u : codes) {
      if (InShortTextSet(u)) {
        out += QStringLiteral("&#x") + QString::number(u, 16) + u';';
      } else {
        const char32_t c = u;
        out += QString::fromUcs4(&c, 1);
      }
    }
    return out;
  }
  QString out = text;
  for (const TRecAccents& row : AccentTable()) out.replace(row.character, QLatin1String(row.html));
  return out;
}

QString HtmlToAccents(const QString& text) {
  if (text.isEmpty()) return text;
  if (text.size() <= 254) return DecodeDecimalRefs(text);
  QString out = text;
  for (const TRecAccents& row : AccentTable()) out.replace(QLatin1String(row.html), QString(row.character));
  return out;
}

QString DecodeDecimalRefs(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.at(i) == u'&' && i + 1 < text.size() && text.at(i + 1) == u'#') {
      // Room for the longest reference ("&#1114111;", "&#x10FFFF;"), so that the
      // four-digit hexadecimal references AccentsToHtml writes read back. Anything else
      // after "&#" (a typed "Lot &# 5", a number without its ";") is text, kept as it is.
      const QString window = text.mid(i, 10);
      const qsizetype semi = window.indexOf(u';');
      if (semi > 2) {
        const QString number = window.mid(2, semi - 2);
        const bool hex = number.startsWith(u'x') || number.startsWith(u'X');
        const QString digits = hex ? number.mid(1) : number;
        bool ok = !digits.isEmpty();
        for (QChar c : digits) {
          const char16_t u = c.unicode();
          const bool decimal = u >= u'0' && u <= u'9';
          ok = ok && (decimal || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))));
        }
        uint code = 0;
        if (ok) code = digits.toUInt(&ok, hex ? 16 : 10);
        if (ok) {
          AppendCode(code, out);
          i += semi + 1;
          continue;
        }
      }
    }
    out += text.at(i++);
  }
  return out;
}

QString DecodeHtmlRefs(const QString& text) {
  QString out = DecodeDecimalRefs(text);
  for (const TRecAccents& row : AccentTable()) out.replace(QLatin1String(row.html), QString(row.character));
  return out;
}

QString StripResourcePaths(const QString& text) {
  QString out = text;
  const QString url = LanguageFolderUrl();
  if (!url.isEmpty()) out.remove(url, Qt::CaseInsensitive);
  const QString folder = LanguageFolder();
  if (!folder.isEmpty()) out.remove(folder, Qt::CaseInsensitive);
  return AccentsToHtml(out);
}

void DegreeSignsToHtml(QStringList& lines) {
  for (QString& line : lines) line.replace(QChar(0x00B0), QStringLiteral("&deg;"));
}

QString HtmlH1(const QString& text) { return QStringLiteral("<h1>") + AccentsToHtml(text) + QStringLiteral("</h1>"); }
QString HtmlH2(const QString& text) { return QStringLiteral("<h2>") + AccentsToHtml(text) + QStringLiteral("</h2>"); }
QString HtmlH3(const QString& text) { return QStringLiteral("<h3>") + AccentsToHtml(text) + QStringLiteral("</h3>"); }
QString HtmlH4(const QString& text) { return QStringLiteral("<h4>") + AccentsToHtml(text) + QStringLiteral("</h4>"); }

QString IntToHtmlSigned(int n) {
  if (n < 0) return QStringLiteral("&#8209;") + QString::number(-qint64(n));
  return QString::number(n);
}

QString IntOrNbsp(int n) { return n == 0 ? QStringLiteral("&nbsp;") : QString::number(n); }

QString HtmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      case u'\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

// --------------------------------------------------------------------- markup

QString StripHtmlTags(const QString& text) {
  QString s = text;
  for (;;) {
    const qsizetype open = s.indexOf(u'<');
    if (open < 0) break;
    const qsizetype close = s.indexOf(u'>', open);
    if (close < 0) break;
    s.remove(open, close - open + 1);
    s = s.trimmed();
  }
  return s;
}

QString& RemoveLinks(QString& page) {
  for (;;) {
    const qsizetype open = FindCi(page, QStringLiteral("<a href"));
    if (open < 0) break;
    const qsizetype close = page.indexOf(u'>', open);
    if (close < 0) break;
    page.remove(open, close - open + 1);
  }
  page.remove(QStringLiteral("</a>"), Qt::CaseInsensitive);
  return page;
}

QString& RemoveComments(QString& page) {
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = page.indexOf(QStringLiteral("<!--"), from);
    if (open < 0) break;
    const qsizetype close = page.indexOf(QStringLiteral("-->"), open + 4);
    if (close < 0) break;
    page.remove(open, close + 3 - open);
    from = open;
  }
  return page;
}

void ExtractHtmlBody(QString& page, bool removeComments) {
  page.replace(QStringLiteral("<</body"), QStringLiteral("</body"), Qt::CaseInsensitive);
  if (removeComments) RemoveComments(page);
  const qsizetype body = FindCi(page, QStringLiteral("<body"));
  if (body >= 0) {
    const qsizetype close = page.indexOf(u'>', body);
    if (close >= 0) page.remove(0, close + 1);
    const qsizetype end = FindCi(page, QStringLiteral("</body"));
    if (end >= 0) page.truncate(end);
  }
  if (page.endsWith(u'<')) page.chop(1);
}

QString RemoveNbsp(const QString& text) {
  QString out = text;
  out.remove(QStringLiteral("&nbsp;"), Qt::CaseSensitive);
  return out;
}

QString RemoveBraces(const QString& text) {
  QString s = text;
  for (;;) {
    const qsizetype open = s.indexOf(u'{');
    const qsizetype close = s.indexOf(u'}');
    if (open < 0 || close < 0 || close < open) break;
    s.remove(open, close - open + 1);
  }
  return s;
}

void CleanupFontMarkup(QString& page) {
  const QString glyph = QStringLiteral("Myrel4AstroFont");
  // 1. The glyph fonts of earlier versions.
  for (const char* old : {"MyrelAstroFont", "Myrel2AstroFont", "Myrel3AstroFont", "Vovedired2000"})
    page.replace(QLatin1String(old), glyph, Qt::CaseInsensitive);
  // 2. Empty size elements.
  page.remove(QStringLiteral("<font size=\"+2\"></font>"), Qt::CaseInsensitive);
  page.remove(QStringLiteral("<font size=\"+1\"></font>"), Qt::CaseInsensitive);
  // 3. Glyph-font elements become spans.
  struct Tag { QString text; const char* size; };
  const Tag tags[] = {
      {QStringLiteral("<font face=\"Myrel4AstroFont\" size=\"+2\">"), "16pt"},
      {QStringLiteral("<font size=\"+2\" face=\"Myrel4AstroFont\">"), "16pt"},
      {QStringLiteral("<font face=\"Myrel4AstroFont\" size=\"+1\">"), "14pt"},
      {QStringLiteral("<font size=\"+1\" face=\"Myrel4AstroFont\">"), "14pt"},
  };
  for (const Tag& tag : tags) {
    const QString span =
        QStringLiteral("<span style=\"font-family:Myrel4AstroFont; font-size:%1\">").arg(QLatin1String(tag.size));
    for (qsizetype at = FindCi(page, tag.text); at >= 0; at = FindCi(page, tag.text, at)) {
      page.replace(at, tag.text.size(), span);
      const qsizetype close = FindCi(page, QStringLiteral("</font"), at + span.size());
      if (close >= 0) page.replace(close, 6, QStringLiteral("</span"));
      at += span.size();
    }
  }
  // 4. Plain font tags before the first closing tag, when that stretch has no colour or glyph font.
  const qsizetype first = FindCi(page, QStringLiteral("<font"));
  if (first >= 0) {
    qsizetype firstClose = FindCi(page, QStringLiteral("</font"), first);
    if (firstClose >= 0) {
      const QString stretch = page.mid(first, firstClose - first);
      if (!stretch.contains(QStringLiteral("color"), Qt::CaseInsensitive) &&
          !stretch.contains(glyph, Qt::CaseInsensitive)) {
        for (qsizetype at = first; at >= 0 && at < firstClose;) {
          const qsizetype end = page.indexOf(u'>', at);
          if (end < 0 || end >= firstClose) break;
          page.remove(at, end - at + 1);
          firstClose -= end - at + 1;
          at = FindCi(page, QStringLiteral("<font"), at);
        }
      }
    }
  }
  // 5.
  page.replace(QStringLiteral("<p></font>"), QStringLiteral("<p>"), Qt::CaseInsensitive);
  page.replace(QStringLiteral("<font face=\"Arial, Helvetica, sans-serif\" size=\"2\"><font size=\"+1\">"),
               QStringLiteral("<font size=\"+1\">"), Qt::CaseInsensitive);
  // 6. Every remaining plain font tag goes with its first closing tag.
  qsizetype at = FindCi(page, QStringLiteral("<font"));
  while (at >= 0) {
    const qsizetype end = page.indexOf(u'>', at);
    if (end < 0) break;
    const QString tag = page.mid(at, end - at + 1);
    if (tag.contains(QStringLiteral("color"), Qt::CaseInsensitive) || tag.contains(glyph, Qt::CaseInsensitive)) {
      at = FindCi(page, QStringLiteral("<font"), end + 1);
      continue;
    }
    page.remove(at, tag.size());
    const qsizetype close = FindCi(page, QStringLiteral("</font>"), at);
    if (close >= 0) page.remove(close, 7);
    at = FindCi(page, QStringLiteral("<font"), at);
  }
}

namespace {

// The Unicode text of one character of the older glyph font; the character itself when
// the font had no glyph for it.
QString GlyphFontCharText(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 97 && u < 97 + 40) return BodyGlyphText(GlyphBodyIndex(u - 97));
  if (u >= 65 && u <= 76) return SignGlyph(u - 64);
  if (u == u'M') return BodyGlyphText(0);
  if (u == u'N') return BodyGlyphText(1);
  if (u >= 200 && u <= 226) return AspectFamilyGlyph(u - 200);
  return QString(c);
}

}  // namespace

void NormalizeGlyphFontMarkup(QString& page) {
  CleanupFontMarkup(page);
  const QString oldFont = QStringLiteral("Myrel4AstroFont");
  const QString stack = AstroFontName();
  for (qsizetype at = FindCi(page, oldFont); at >= 0; at = FindCi(page, oldFont, at)) {
    const qsizetype tagEnd = page.indexOf(u'>', at);
    page.replace(at, oldFont.size(), stack);
    if (tagEnd < 0) break;
    // The element's text runs to its closing tag; inner tags and entities are kept.
    qsizetype i = tagEnd + stack.size() - oldFont.size() + 1;
    while (i < page.size() && !page.mid(i, 2).startsWith(QStringLiteral("</"))) {
      const QChar c = page[i];
      if (c == u'<' || c == u'&') {
        const qsizetype stop = page.indexOf(c == u'<' ? u'>' : u';', i);
        if (stop < 0) break;
        i = stop + 1;
        continue;
      }
      const QString text = GlyphFontCharText(c);
      page.replace(i, 1, text);
      i += text.size();
    }
    at = i;
  }
}

// ------------------------------------------------------------------ addresses

QString UrlEncodedSet() {
  static const QString set = [] {
    QString s = QStringLiteral(" ");
    for (char16_t u = 0xA0; u <= 0xFF; ++u) {
      switch (u) {
        case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xAA: case 0xAC: case 0xAD:
        case 0xBA: case 0xBF: case 0xE5: case 0xFE:
          continue;
        default:
          s += QChar(u);
      }
    }
    return s;
  }();
  return set;
}

QString UrlEncodeLatin1(const QString& text) {
  const QString set = UrlEncodedSet();
  QString out;
  out.reserve(text.size() + 16);
  for (const QChar c : text) {
    if (set.contains(c))
      out += u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    else
      out += c;
  }
  return out;
}

QString UrlDecodeLatin1(const QString& text) {
  QString out = text;
  for (const QChar c : UrlEncodedSet())
    out.replace(u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper(), QString(c),
                Qt::CaseSensitive);
  return out;
}

QString UrlEncodeText(const QString& text) { return UrlEncodeLatin1(text); }
QString UrlDecodeText(const QString& text) { return UrlDecodeLatin1(text); }

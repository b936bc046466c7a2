#include "foundation/UserMarkup.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The elements kept, each with the attributes it keeps.
const QHash<QString, QStringList>& KeptElements() {
  static const QHash<QString, QStringList> kept = [] {
    QHash<QString, QStringList> k;
    const QStringList none;
    const QStringList block = {QStringLiteral("align"), QStringLiteral("class"), QStringLiteral("style")};
    for (const char* name : {"b", "i", "u", "em", "strong", "s", "sub", "sup", "small", "big", "br", "hr",
                             "ul", "li", "blockquote", "center", "h1", "h2", "h3", "h4", "h5", "h6"})
      k.insert(QLatin1String(name), none);
    k.insert(QStringLiteral("p"), block);
    k.insert(QStringLiteral("div"), block);
    k.insert(QStringLiteral("span"), {QStringLiteral("class"), QStringLiteral("style")});
    k.insert(QStringLiteral("font"), {QStringLiteral("face"), QStringLiteral("color"), QStringLiteral("size")});
    k.insert(QStringLiteral("ol"), {QStringLiteral("type"), QStringLiteral("start")});
    k.insert(QStringLiteral("a"), {QStringLiteral("href"), QStringLiteral("title"), QStringLiteral("name")});
    return k;
  }();
  return kept;
}

// The elements that go with everything they hold.
bool DroppedWithContent(const QString& name) {
  // (Void elements, such as a picture or an embedded object, hold nothing: they go alone.)
  static const QSet<QString> dropped = {
      QStringLiteral("script"), QStringLiteral("style"),    QStringLiteral("iframe"),
      QStringLiteral("frameset"), QStringLiteral("object"), QStringLiteral("applet"),
      QStringLiteral("template"), QStringLiteral("noscript"), QStringLiteral("noembed"), QStringLiteral("noframes"),
      QStringLiteral("textarea"), QStringLiteral("title"),  QStringLiteral("xmp"),      QStringLiteral("svg"),
      QStringLiteral("math"),   QStringLiteral("select"),   QStringLiteral("head"),     QStringLiteral("plaintext")};
  return dropped.contains(name);
}

bool IsVoid(const QString& name) { return name == QLatin1String("br") || name == QLatin1String("hr"); }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsNameChar(QChar c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9'); }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

QString EscapeAttribute(const QString& value, TUserMarkupUse use) {
  // The characters the pages rewrite, as numbers (the pages keep "&#" as it is).
  static const QString rewritten = QStringLiteral("{}|#%\u00A6\u00AA");
  QString out;
  for (QChar c : value) {
    if (use == TUserMarkupUse::Page && rewritten.contains(c)) out += QStringLiteral("&#%1;").arg(c.unicode());
    else if (c == u'&') out += QStringLiteral("&amp;");
    else if (c == u'"') out += QStringLiteral("&quot;");
    else if (c == u'<') out += QStringLiteral("&lt;");
    else if (c == u'>') out += QStringLiteral("&gt;");
    else out += c;
  }
  return out;
}

// Entities written as numbers or names are read as the browser reads them before a scheme
// or a style is judged: "jav&#97;script:" is a script link.
QString DecodeForJudging(const QString& value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'&' && i + 1 < value.size() && value[i + 1] == u'#') {
      qsizetype j = i + 2;
      const bool hex = j < value.size() && (value[j] == u'x' || value[j] == u'X');
      if (hex) ++j;
      const qsizetype start = j;
      while (j < value.size() && (hex ? value[j].isLetterOrNumber() : value[j].isDigit())) ++j;
      bool ok = false;
      const uint code = value.mid(start, j - start).toUInt(&ok, hex ? 16 : 10);
      if (ok && code > 0 && code < 0x110000) {
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        i = (j < value.size() && value[j] == u';') ? j : j - 1;
        continue;
      }
    }
    // Blanks and control characters are ignored inside a scheme by the browser.
    if (c.unicode() <= 0x20) continue;
    out += c;
  }
  return out.toLower();
}

// A link to the program's own pages: a place in the page, or a page named relative to the
// language folder (no scheme, not from the root, not from another host).
bool IsOwnLink(const QString& href) {
  const QString judged = DecodeForJudging(href);
  if (judged.isEmpty()) return false;
  if (judged.startsWith(u'#')) return true;
  if (judged.startsWith(u'/') || judged.startsWith(u'\\')) return false;
  const qsizetype colon = judged.indexOf(u':');
  if (colon < 0) return true;
  qsizetype firstStop = judged.size();
  for (QChar stop : {u'/', u'?', u'#'}) {
    const qsizetype at = judged.indexOf(stop);
    if (at >= 0) firstStop = std::min(firstStop, at);
  }
  return colon > firstStop;
}

bool IsPlainStyle(const QString& style) {
  const QString judged = DecodeForJudging(style);
  for (const char* word : {"url(", "expression", "@import", "\\", "javascript", "behavior", "binding", "<", "image("})
    if (judged.contains(QLatin1String(word))) return false;
  return true;
}

bool IsPlainClass(const QString& value) {
  for (QChar c : value)
    if (!(IsNameChar(c) || c == u'-' || c == u'_' || c == u' ')) return false;
  return true;
}

bool KeepsValue(const QString& attribute, const QString& value) {
  if (attribute == QLatin1String("href")) return IsOwnLink(value);
  if (attribute == QLatin1String("style")) return IsPlainStyle(value);
  if (attribute == QLatin1String("class")) return IsPlainClass(value);
  return true;
}

struct TTag {
  QString name;  // lower case
  bool closing = false;
  std::vector<std::pair<QString, QString>> attributes;  // names in lower case
  qsizetype end = -1;  // index after the ">"
};

// Reads the element tag that opens at `at` (text[at] is "<"); nothing when no element
// opens there (the "<" is then text).
std::optional<TTag> ReadTag(const QString& text, qsizetype at) {
  TTag tag;
  qsizetype i = at + 1;
  if (i < text.size() && text[i] == u'/') {
    tag.closing = true;
    ++i;
    // "</ b>": a closing tag written with a blank, which the pages correct.
    while (i < text.size() && text[i] == u' ') ++i;
  }
  if (i >= text.size() || !IsAsciiLetter(text[i])) return std::nullopt;
  const qsizetype nameStart = i;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  tag.name = text.mid(nameStart, i - nameStart).toLower();
  // The attributes, as the browser splits them: blanks and "/" between them.
  for (;;) {
    while (i < text.size() && (IsBlank(text[i]) || text[i] == u'/')) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == u'>') {
      tag.end = i + 1;
      return tag;
    }
    const qsizetype nameAt = i;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != u'/' && text[i] != u'>' && text[i] != u'=') ++i;
    if (i == nameAt) ++i;  // a lone "=": taken as a name, as the browser does
    const QString name = text.mid(nameAt, i - nameAt).toLower();
    while (i < text.size() && IsBlank(text[i])) ++i;
    QString value;
    if (i < text.size() && text[i] == u'=') {
      ++i;
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
        const QChar quote = text[i];
        const qsizetype close = text.indexOf(quote, i + 1);
        if (close < 0) return std::nullopt;
        value = text.mid(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const qsizetype valueAt = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != u'>') ++i;
        value = text.mid(valueAt, i - valueAt);
      }
    }
    tag.attributes.emplace_back(name, value);
  }
}

QString RebuiltTag(const TTag& tag, TUserMarkupUse use) {
  if (tag.closing) return IsVoid(tag.name) ? QString() : QStringLiteral("</") + tag.name + u'>';
  const QStringList& kept = KeptElements().value(tag.name);
  QString out = u'<' + tag.name;
  QSet<QString> seen;
  for (const auto& [name, value] : tag.attributes) {
    if (!kept.contains(name) || seen.contains(name) || !KeepsValue(name, value)) continue;
    seen.insert(name);
    out += u' ' + name + QStringLiteral("=\"") + EscapeAttribute(value, use) + u'"';
  }
  out += IsVoid(tag.name) ? QStringLiteral(" />") : QStringLiteral(">");
  return out;
}

}  // namespace

QString FilterUserMarkup(const QString& text, TUserMarkupUse use) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != u'<') {
      if (use == TUserMarkupUse::Page && c == u'"') out += QStringLiteral("&quot;");
      else if (use == TUserMarkupUse::Page && c == u'>') out += QStringLiteral("&gt;");
      else out += c;
      ++i;
      continue;
    }
    // A comment, a declaration or a processing instruction: gone whole.
    if (text.mid(i, 4) == QLatin1String("<!--")) {
      const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
      i = end < 0 ? text.size() : end + 3;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == u'!' || text[i + 1] == u'?')) {
      const qsizetype end = text.indexOf(u'>', i + 2);
      i = end < 0 ? text.size() : end + 1;
      continue;
    }
    const std::optional<TTag> tag = ReadTag(text, i);
    if (!tag) {
      out += QStringLiteral("&lt;");
      ++i;
      continue;
    }
    i = tag->end;
    if (DroppedWithContent(tag->name)) {
      if (tag->closing) continue;
      // Up to its closing tag; to the end when it has none.
      const QString closing = QStringLiteral("</") + tag->name;
      qsizetype end = i;
      for (;;) {
        end = text.indexOf(closing, end, Qt::CaseInsensitive);
        if (end < 0) break;
        const qsizetype after = end + closing.size();
        if (after >= text.size() || !IsNameChar(text[after])) break;
        end = after;
      }
      if (end < 0) {
        i = text.size();
      } else {
        const qsizetype gt = text.indexOf(u'>', end);
        i = gt < 0 ? text.size() : gt + 1;
      }
      continue;
    }
    if (KeptElements().contains(tag->name)) out += RebuiltTag(*tag, use);
  }
  return out;
}

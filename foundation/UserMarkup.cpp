#include "foundation/UserMarkup.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdint>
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
bool IsHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The length of the character reference that begins at `at` ("&#233;", "&#xe9", "&eacute;"),
// 0 when the "&" there begins none. A number needs no ";" (the browser reads it without), a
// name does.
qsizetype ReferenceLength(const QString& text, qsizetype at) {
  qsizetype i = at + 1;
  if (i < text.size() && text[i] == u'#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex) ++i;
    const qsizetype digits = i;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : text[i].isDigit())) ++i;
    if (i == digits) return 0;
    if (i < text.size() && text[i] == u';') ++i;
    return i - at;
  }
  const qsizetype name = i;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  return i > name && i < text.size() && text[i] == u';' ? i + 1 - at : 0;
}

QString EscapeAttribute(const QString& value) {
  // The characters the pages rewrite, as numbers (the pages keep "&#" as it is).
  static const QString rewritten = QStringLiteral("{}|#%\u00A6\u00AA");
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'&') {
      // A reference stays as written, so that a value filtered again is not escaped again;
      // a lone "&" is written as one.
      const qsizetype reference = ReferenceLength(value, i);
      if (reference > 0) {
        out += QStringView(value).mid(i, reference);
        i += reference - 1;
      } else {
        out += QStringLiteral("&amp;");
      }
    } else if (rewritten.contains(c)) {
      out += QStringLiteral("&#%1;").arg(c.unicode());
    } else if (c == u'"') {
      out += QStringLiteral("&quot;");
    } else if (c == u'<') {
      out += QStringLiteral("&lt;");
    } else if (c == u'>') {
      out += QStringLiteral("&gt;");
    } else {
      out += c;
    }
  }
  return out;
}

// The named references whose character is one of ASCII (every one of them: the others
// name letters and signs that no address or style reads as part of its syntax).
const QHash<QString, QString>& AsciiNamedReferences() {
  static const QHash<QString, QString> names = {
      {QStringLiteral("Tab"), QStringLiteral("\t")},   {QStringLiteral("NewLine"), QStringLiteral("\n")},
      {QStringLiteral("excl"), QStringLiteral("!")},   {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("QUOT"), QStringLiteral("\"")},  {QStringLiteral("num"), QStringLiteral("#")},
      {QStringLiteral("dollar"), QStringLiteral("$")}, {QStringLiteral("percnt"), QStringLiteral("%")},
      {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("AMP"), QStringLiteral("&")},
      {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("lpar"), QStringLiteral("(")},
      {QStringLiteral("rpar"), QStringLiteral(")")},   {QStringLiteral("ast"), QStringLiteral("*")},
      {QStringLiteral("midast"), QStringLiteral("*")}, {QStringLiteral("plus"), QStringLiteral("+")},
      {QStringLiteral("comma"), QStringLiteral(",")},  {QStringLiteral("period"), QStringLiteral(".")},
      {QStringLiteral("sol"), QStringLiteral("/")},    {QStringLiteral("colon"), QStringLiteral(":")},
      {QStringLiteral("semi"), QStringLiteral(";")},   {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("LT"), QStringLiteral("<")},     {QStringLiteral("equals"), QStringLiteral("=")},
      {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("GT"), QStringLiteral(">")},
      {QStringLiteral("quest"), QStringLiteral("?")},  {QStringLiteral("commat"), QStringLiteral("@")},
      {QStringLiteral("lsqb"), QStringLiteral("[")},   {QStringLiteral("lbrack"), QStringLiteral("[")},
      {QStringLiteral("bsol"), QStringLiteral("\\")},  {QStringLiteral("rsqb"), QStringLiteral("]")},
      {QStringLiteral("rbrack"), QStringLiteral("]")}, {QStringLiteral("Hat"), QStringLiteral("^")},
      {QStringLiteral("lowbar"), QStringLiteral("_")}, {QStringLiteral("UnderBar"), QStringLiteral("_")},
      {QStringLiteral("grave"), QStringLiteral("`")},  {QStringLiteral("DiacriticalGrave"), QStringLiteral("`")},
      {QStringLiteral("lcub"), QStringLiteral("{")},   {QStringLiteral("lbrace"), QStringLiteral("{")},
      {QStringLiteral("verbar"), QStringLiteral("|")}, {QStringLiteral("vert"), QStringLiteral("|")},
      {QStringLiteral("VerticalLine"), QStringLiteral("|")}, {QStringLiteral("rcub"), QStringLiteral("}")},
      {QStringLiteral("rbrace"), QStringLiteral("}")}, {QStringLiteral("fjlig"), QStringLiteral("fj")}};
  return names;
}

// An attribute's value as the browser reads it, before a link or a style is judged:
// references by number or by name read ("jav&#97;script&colon;" is a script link), and
// blanks and control characters left out (the browser drops them around an address and
// tabs and line ends inside it; a blank elsewhere is refused rather than weighed).
QString DecodeForJudging(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'&') {
      const qsizetype reference = ReferenceLength(value, i);
      if (reference > 0 && value[i + 1] == u'#') {
        const bool hex = value[i + 2] == u'x' || value[i + 2] == u'X';
        QStringView digits = QStringView(value).mid(i + (hex ? 3 : 2), reference - (hex ? 3 : 2));
        if (digits.endsWith(u';')) digits.chop(1);
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        // A number past Unicode (or too long to read) is read as U+FFFD by the browser.
        const char32_t character = ok && code > 0 && code < 0x110000 ? char32_t(code) : char32_t(0xFFFD);
        if (character > 0x20) out += QString::fromUcs4(&character, 1);
        i += reference - 1;
        continue;
      }
      if (reference > 0) {
        const auto named = AsciiNamedReferences().constFind(value.mid(i + 1, reference - 2));
        if (named != AsciiNamedReferences().constEnd()) {
          for (QChar d : *named)
            if (d.unicode() > 0x20) out += d;
          i += reference - 1;
          continue;
        }
      }
    }
    if (c.unicode() <= 0x20) continue;
    out += c;
  }
  return out.toLower();
}

// Whether a relative path (lower case, "/" or "\" between its parts) stays in the folder it
// is read from: no ".." climbs above it, written with dots or as "%2e".
bool StaysInFolder(QString path) {
  path.replace(QLatin1String("%2e"), QLatin1String("."));
  path.replace(QLatin1String("%2f"), QLatin1String("/")).replace(QLatin1String("%5c"), QLatin1String("/"));
  path.replace(u'\\', u'/');
  int depth = 0;
  for (const QStringView part : QStringView(path).split(u'/')) {
    if (part == u"..") {
      if (--depth < 0) return false;
    } else if (!part.isEmpty() && part != u".") {
      ++depth;
    }
  }
  return true;
}

// A link to the program's own pages: a place in the page, or a page named relative to the
// language folder that stays within it (no scheme, not from the root, not from another
// host, no ".." out of it).
bool IsOwnLink(const QString& href) {
  const QString judged = DecodeForJudging(href);
  if (judged.isEmpty()) return false;
  if (judged.startsWith(u'#')) return true;
  if (judged.startsWith(u'/') || judged.startsWith(u'\\')) return false;
  qsizetype pathEnd = judged.size();
  for (QChar stop : {u'?', u'#'}) {
    const qsizetype at = judged.indexOf(stop);
    if (at >= 0) pathEnd = std::min(pathEnd, at);
  }
  const QString path = judged.left(pathEnd);
  // A colon before the first "/" names a scheme (or a drive).
  const qsizetype colon = path.indexOf(u':');
  const qsizetype slash = path.indexOf(u'/');
  if (colon >= 0 && (slash < 0 || colon < slash)) return false;
  return StaysInFolder(path);
}

// A style that stays inside its element: nothing loaded, nothing run, and no layer laid
// over the page (a fixed or absolute position).
bool IsPlainStyle(const QString& style) {
  // (A comment parts the words of a style as a blank does: one within a word makes two.)
  const QString judged = DecodeForJudging(style);
  for (const char* word : {"url(", "expression", "@import", "\\", "javascript", "behavior", "binding", "<", "image(",
                           "image-set(", "fixed", "absolute"})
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

// Reads element tags where the browser would: their name, then their attributes split at
// blanks and "/", each with its value quoted, unquoted or none, up to the ">". A tag that
// never closes is no element (its "<" is text). The reader goes forward only and remembers,
// for each place and each step of a tag, the ones from which a tag runs off the text's end:
// the next "<" that comes to one of them stops there, so that a text of unclosed tags or
// quotes costs its length and not its length for every "<" in it.
class TTagReader {
public:
  explicit TTagReader(const QString& text)
      : text_(text),
        runsOff_(size_t(text.size()) + 1, 0),
        lastQuote_{text.lastIndexOf(u'"'), text.lastIndexOf(u'\'')} {}

  // The tag that opens at `at` (text[at] is "<"); nothing when no element opens there.
  // Each call starts at or after the end of the tag last read.
  std::optional<TTag> Read(qsizetype at) {
    const qsizetype n = text_.size();
    TTag tag;
    qsizetype i = at + 1;
    if (i < n && text_[i] == u'/') {
      tag.closing = true;
      ++i;
      // "</ b>": a closing tag written with a blank, which the pages correct.
      while (i < n && text_[i] == u' ') ++i;
    }
    if (i >= n || !IsAsciiLetter(text_[i])) return std::nullopt;
    const qsizetype nameStart = i;
    while (i < n && IsNameChar(text_[i])) ++i;
    // Whether the tag closes, without a word kept; then, only for a tag that does, its name
    // and attributes (so that a text of tags that never close costs no more than its length).
    tag.end = Walk(i, nullptr);
    if (tag.end < 0) return std::nullopt;
    tag.name = text_.mid(nameStart, i - nameStart).toLower();
    Walk(i, &tag);
    return tag;
  }

private:
  enum State : uint8_t {
    BeforeAttribute,
    AttributeName,
    AfterAttributeName,
    BeforeValue,
    InDoubleQuotes,
    InSingleQuotes,
    Unquoted
  };

  // Walks the attributes from `i` (after the tag's name) to the ">": the index after it, or
  // -1 when the tag runs off the text's end. Without `tag` it only looks, and marks each
  // place and step it passes; with it, it keeps the attributes in `tag`.
  qsizetype Walk(qsizetype i, TTag* tag) {
    const qsizetype n = text_.size();
    State state = BeforeAttribute;
    qsizetype nameAt = i, valueAt = i;
    QString name;
    const auto keep = [&](qsizetype from, qsizetype to) {
      if (tag) tag->attributes.emplace_back(name, from < 0 ? QString() : text_.mid(from, to - from));
    };
    for (;;) {
      if (i >= n) return -1;
      if (!tag) {
        if (RunsOff(i, state)) return -1;
        // Marked as it is passed: a tag that closes leaves the marks behind the place the
        // next reading starts from, where no reading looks again.
        MarkRunsOff(i, state);
      }
      const QChar c = text_[i];
      switch (state) {
        case BeforeAttribute:
          if (IsBlank(c) || c == u'/') {
            ++i;
          } else if (c == u'>') {
            return i + 1;
          } else {
            // The first character of a name, a lone "=" among them.
            nameAt = i++;
            state = AttributeName;
          }
          break;
        case AttributeName:
          if (IsBlank(c) || c == u'/' || c == u'>' || c == u'=') {
            if (tag) name = text_.mid(nameAt, i - nameAt).toLower();
            state = AfterAttributeName;
          } else {
            ++i;
          }
          break;
        case AfterAttributeName:
          if (IsBlank(c)) {
            ++i;
          } else if (c == u'=') {
            ++i;
            state = BeforeValue;
          } else {
            keep(-1, -1);
            state = BeforeAttribute;
          }
          break;
        case BeforeValue:
          if (IsBlank(c)) {
            ++i;
          } else if (c == u'"' || c == u'\'') {
            valueAt = ++i;
            state = c == u'"' ? InDoubleQuotes : InSingleQuotes;
          } else {
            valueAt = i;
            state = Unquoted;
          }
          break;
        case InDoubleQuotes:
        case InSingleQuotes: {
          // Straight to the closing quote; none left after this place: the tag runs off.
          const int kind = state == InDoubleQuotes ? 0 : 1;
          if (lastQuote_[kind] < i) return -1;
          const qsizetype close = text_.indexOf(kind == 0 ? u'"' : u'\'', i);
          keep(valueAt, close);
          i = close + 1;
          state = BeforeAttribute;
          break;
        }
        case Unquoted:
          if (IsBlank(c) || c == u'>') {
            keep(valueAt, i);
            state = BeforeAttribute;
          } else {
            ++i;
          }
          break;
      }
    }
  }
  bool RunsOff(qsizetype i, State s) const { return runsOff_[size_t(i)] & (1u << s); }
  void MarkRunsOff(qsizetype i, State s) { runsOff_[size_t(i)] |= uint8_t(1u << s); }

  const QString& text_;
  std::vector<uint8_t> runsOff_;
  qsizetype lastQuote_[2];
};

QString RebuiltTag(const TTag& tag) {
  if (tag.closing) return IsVoid(tag.name) ? QString() : QStringLiteral("</") + tag.name + u'>';
  const QStringList& kept = KeptElements().value(tag.name);
  QString out = u'<' + tag.name;
  QSet<QString> seen;
  for (const auto& [name, value] : tag.attributes) {
    if (!kept.contains(name) || seen.contains(name) || !KeepsValue(name, value)) continue;
    seen.insert(name);
    out += u' ' + name + QStringLiteral("=\"") + EscapeAttribute(value) + u'"';
  }
  out += IsVoid(tag.name) ? QStringLiteral(" />") : QStringLiteral(">");
  return out;
}

// Where the content of an element dropped with it ends: after its closing tag, or at the
// text's end when it has none.
qsizetype EndOfDroppedContent(const QString& text, qsizetype from, const QString& name) {
  const QString closing = QStringLiteral("</") + name;
  qsizetype end = from;
  for (;;) {
    end = text.indexOf(closing, end, Qt::CaseInsensitive);
    if (end < 0) return text.size();
    const qsizetype after = end + closing.size();
    if (after >= text.size() || !IsNameChar(text[after])) break;
    end = after;
  }
  const qsizetype gt = text.indexOf(u'>', end);
  return gt < 0 ? text.size() : gt + 1;
}

}  // namespace

QString FilterUserMarkup(const QString& text) {
  QString out;
  out.reserve(text.size());
  TTagReader tags(text);
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != u'<') {
      if (c == u'"') out += QStringLiteral("&quot;");
      else if (c == u'>') out += QStringLiteral("&gt;");
      else out += c;
      ++i;
      continue;
    }
    // A comment, a declaration or a processing instruction: gone whole.
    if (QStringView(text).mid(i, 4) == u"<!--") {
      const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
      i = end < 0 ? text.size() : end + 3;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == u'!' || text[i + 1] == u'?')) {
      const qsizetype end = text.indexOf(u'>', i + 2);
      i = end < 0 ? text.size() : end + 1;
      continue;
    }
    const std::optional<TTag> tag = tags.Read(i);
    if (!tag) {
      out += QStringLiteral("&lt;");
      ++i;
      continue;
    }
    i = tag->end;
    if (DroppedWithContent(tag->name)) {
      if (!tag->closing) i = EndOfDroppedContent(text, i, tag->name);
      continue;
    }
    if (KeptElements().contains(tag->name)) out += RebuiltTag(*tag);
  }
  return out;
}

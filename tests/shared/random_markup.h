#pragma once
// Random texts of the kind a user's interpretation text holds, and of the kind that tries
// the markup filter: words, tags kept, dropped and unknown in any case, attributes of every
// sort with values quoted, unquoted, half quoted, references by number and by name (blanks,
// colons and slashes among them), blanks and control characters, lone "<" and ">",
// comments and declarations left open, the pages' own signs ("#", "%s", braces, "|"). A
// fixed seed gives the same texts on every run. Header-only.
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <initializer_list>

class TRandomMarkup {
public:
  explicit TRandomMarkup(quint32 seed) : random_(seed) {}

  // A text of up to `pieces` pieces.
  QString Text(int pieces = 24) {
    QString text;
    const int count = 1 + int(random_.bounded(pieces));
    for (int i = 0; i < count; ++i) text += Piece();
    return text;
  }

  // Only what a typed text holds: no "</ " (the editor takes its blank out, as it should).
  QString TypedText(int pieces = 24) {
    QString text = Text(pieces);
    while (text.contains(QLatin1String("</ "))) text.replace(QLatin1String("</ "), QLatin1String("</"));
    return text;
  }

private:
  QString Pick(std::initializer_list<const char*> choices) {
    const auto* at = choices.begin() + random_.bounded(int(choices.size()));
    return QString::fromUtf8(*at);
  }
  QString MaybeUpper(QString s) {
    switch (random_.bounded(3)) {
      case 0: return s.toUpper();
      case 1: return s.left(1).toUpper() + s.mid(1);
      default: return s;
    }
  }
  QString Blank() {
    static const QString blanks = QStringLiteral(" \t\n\r\f\u00A0");
    return QString(blanks[random_.bounded(int(blanks.size()))]);
  }
  QString Reference() {
    switch (random_.bounded(6)) {
      case 0: return QStringLiteral("&#%1;").arg(random_.bounded(0x80));
      case 1: return QStringLiteral("&#x%1").arg(random_.bounded(0x80), 0, 16);
      case 2: return Pick({"&Tab;", "&NewLine;", "&colon;", "&sol;", "&bsol;", "&period;", "&num;", "&lt;", "&gt;",
                           "&quot;", "&amp;", "&eacute;", "&nbsp;", "&Colon;", "&unknown;"});
      case 3: return Pick({"&", "&#", "&#x", "&amp", "&lt", "&#;", "&#xZ;", "&#99999999999;", "&;"});
      case 4: return QString(QChar(char16_t(random_.bounded(0x21))));
      default: return Pick({"%2e", "%2E", "%2f", "%5c", "%s", "#", "{", "}", "|", "\u00A6", "\u00AA", "%"});
    }
  }
  QString Value() {
    QString v;
    const int count = int(random_.bounded(5));
    for (int i = 0; i < count; ++i) {
      switch (random_.bounded(5)) {
        case 0: v += Reference(); break;
        case 1: v += Pick({"javascript:", "java", "script", "data:", "http://exemple.org", "//exemple.org/x", "/",
                           "\\", "..", ".", "../", "..\\", "encyclo/signes.htm", "#haut", "?q=1", ":"}); break;
        case 2: v += Pick({"color:red", "position:", "fixed", "absolute", "url(", "image-set(", "expression(",
                           "/*", "*/", ";", "@import", "background:", "image("}); break;
        case 3: v += Pick({"\"", "'", "<", ">", "=", " ", "/", "<b>", "</a>"}); break;
        default: v += Pick({"Tom & Jerry", "gras", "x", "Bélier", "nœud"}); break;
      }
    }
    return v;
  }
  QString Attribute() {
    const QString name = MaybeUpper(Pick({"href", "title", "name", "style", "class", "align", "face", "color", "size",
                                          "type", "start", "src", "onclick", "onerror", "onmouseover", "x", "=", "/"}));
    switch (random_.bounded(5)) {
      case 0: return name;
      case 1: return name + QStringLiteral("=\"") + Value() + u'"';
      case 2: return name + QStringLiteral("='") + Value() + u'\'';
      case 3: return name + u'=' + Value().remove(u' ');
      default: return name + Blank() + u'=' + Blank() + Pick({"\"", "'", ""}) + Value();  // maybe left open
    }
  }
  QString Tag() {
    const QString name = MaybeUpper(Pick({"b", "i", "u", "p", "br", "hr", "span", "div", "font", "a", "ol", "li", "h2",
                                          "script", "style", "iframe", "svg", "img", "title", "textarea", "template",
                                          "details", "meta", "body", "scriptx", "x1", "blink"}));
    QString tag = u'<' + Pick({"", "", "", "/", "/ "}) + name;
    const int count = int(random_.bounded(4));
    for (int i = 0; i < count; ++i) tag += Pick({" ", "/", "\t", "\n"}) + Attribute();
    // Most tags close, some do not.
    tag += Pick({">", ">", ">", "/>", " >", ""});
    return tag;
  }
  QString Piece() {
    switch (random_.bounded(9)) {
      case 0:
      case 1: return Tag();
      case 2: return Reference();
      case 3: return Blank();
      case 4: return Pick({"<", ">", "\"", "'", "=", "/", "<<", "<3", "< b", "<!--", "-->", "<!x", "<?x", "<!", "</"});
      case 5: return Pick({"<!-- note -->", "<![CDATA[x]]>", "<?php x ?>", "</script>", "</SCRIPT >", "</style>"});
      case 6: return Pick({"{note}", "#", "%s", "|", "\u00A6", "\u00AA", "&#"});
      default:
        return Pick({"Le Soleil", " en ", "Bélier", "Il a dit \"oui\" > non", "Tom & Jerry", "2 < 3", "nœud",
                     "\u00A0:", "\u2028", "x"});
    }
  }

  QRandomGenerator random_;
};

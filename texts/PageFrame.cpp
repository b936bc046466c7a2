#include "texts/PageFrame.h"

#include "chart/AspectTypes.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString DocumentTypeAndTitle(const QString& title) {
  return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"") + kCrLf +
         QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">") + kCrLf + QStringLiteral("<HTML><HEAD><TITLE>") +
         title + QStringLiteral("</TITLE>") + kCrLf;
}

// The pages are written in UTF-8 and must never be shown from a cache.
QString MetaLines() {
  return QStringLiteral("<meta charset=\"utf-8\"/>") + kCrLf +
         QStringLiteral("<META Http-Equiv=\"Cache-Control\" Content=\"no-cache\"/>") + kCrLf +
         QStringLiteral("<META Http-Equiv=\"Pragma\" Content=\"no-cache, must-revalidate\"/>") + kCrLf +
         QStringLiteral("<META Http-Equiv=\"Expires\" Content=\"Mon, 26 Jul 1997 05:00:00 GMT\"/>") + kCrLf;
}

const QString kToolsMarker = QStringLiteral("<!--tools-->");

}  // namespace

QString& PageFunctionsText() {
  static QString text;
  static bool loaded = false;
  if (!loaded) {
    text = LoadFileToStr(LangResPath(QStringLiteral("funcs.txt")));
    loaded = true;
  }
  return text;
}

QString HtmlPageHeader(const QString& title, const QString&, bool withBody, const QString& bodyAttributes) {
  QString head = DocumentTypeAndTitle(title) + MetaLines() +
                 QStringLiteral("<link rel=\"stylesheet\" href=\"css/StyleZULInterp.css\"/>") + kCrLf +
                 QStringLiteral("<link rel=\"stylesheet\" href=\"css/StyleZUL.css\"/>") + kCrLf +
                 QStringLiteral("<script language=\"javascript\" src=\"js/jquery.min.js\"></script>") + kCrLf +
                 kCrLf + kCrLf + kCrLf + kCrLf;
  // Every page carries the program's policy: its own scripts run, a text's never.
  if (!withBody) return WithPagePolicy(head, true);
  head += QStringLiteral("<body ") + bodyAttributes +
          QStringLiteral(" style=\"margin: 2mm; padding: 2mm; overflow-x: hidden\">") + kCrLf;
  int at = int(head.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive));
  if (at >= 0) {
    const int end = int(head.indexOf(u'>', at));
    const QString bodyTag = head.mid(at, end - at + 1);
    head.replace(bodyTag, PageFunctionsText(), Qt::CaseInsensitive);
    at = int(head.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive));
    const int close = int(head.indexOf(u'>', at < 0 ? 0 : at));
    if (close >= 0) head.insert(close + 1, kToolsMarker);
  }
  if (title == GetResText(QStringLiteral("TPerPlane")))
    head.replace(kToolsMarker,
                 kToolsMarker + QStringLiteral("<script>window.addEventListener(\"load\", function () { "
                                               "MM_preloadImages('images/btns_UsePeriodesOnDate_l.png', "
                                               "'images/interperiode_1.png', 'images/Sousperiode_1.png', "
                                               "'images/periodeprincipale_1.png', 'images/interinterperiode_1.png'); "
                                               "});</script>"));
  return WithPagePolicy(head, true);
}

QString StandaloneDocumentHead(const QString& title) {
  return WithPagePolicy(DocumentTypeAndTitle(title) + MetaLines() +
         QStringLiteral("<link rel=\"stylesheet\" href=\"css/StyleZULInterp.css\"/>") + kCrLf +
         QStringLiteral("</head>") + kCrLf +
         QStringLiteral("<style type=\"text/css\">body, html {overflow: auto; height: auto; padding: 3mm;} "
                        "body{height: 95%; overflow-x: hidden;} thead{display:table-header-group}</style>") +
                            QStringLiteral("</head>") + kCrLf + QStringLiteral("<body>"),
                        true);
}

QString PageBreakParagraph() { return QStringLiteral("<P style=\"page-break-before:always\">"); }

QString HtmlTableOpenTag(const QString& width, const QString& border, const QString& attributes) {
  const QString w = width == QLatin1String("100%") ? QStringLiteral("96%") : width;
  return QStringLiteral("<table width=\"") + w + QStringLiteral("\" border=") + border + u' ' + attributes + u'>';
}

QString GlyphCodesToHtml(const QString& text) {
  QString out;
  int lastStart = 0;
  for (const QChar ch : text) {
    const int code = ch.unicode();
    const int start = int(out.size());
    if (code >= 1 && code <= 30) {
      out += CachedPointGlyphHtml(code - 1);
    } else if (code == 31) {
      continue;
    } else if (code >= 160 && code <= 171) {
      out += SignGlyphHtml(code - 159);
    } else if (code >= 172 && code <= 207) {
      out += AspectGlyphHtml(FamilyFirstType(code - 172));
    } else if (code == 255) {
      const QString piece = out.mid(lastStart);
      out.truncate(lastStart);
      out += QStringLiteral("<span class=\"underline\"><u>") + piece + QStringLiteral("</u></span>");
      lastStart = int(out.size());
      continue;
    } else {
      out += ch;
    }
    lastStart = start;
  }
  out.remove(u'^');
  return out;
}

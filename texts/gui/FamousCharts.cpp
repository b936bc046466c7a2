#include "texts/gui/FamousCharts.h"

#include "foundation/ChartRecordsUnit.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString ExamplesChartsFolder() { return BaseFolder() + ExamplesFolderName + u'/'; }

QString WriteFamousChartsPage() {
  const QDir examples(ExamplesChartsFolder());
  const QStringList files = examples.entryList({QStringLiteral("*.astro")}, QDir::Files, QDir::Name);
  QString html = QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n").arg(HtmlEscape(GetResText(QStringLiteral("famou"))),
                                                             GetResText(QStringLiteral("famousintro")));
  if (files.isEmpty()) {
    html += QStringLiteral("<p class=\"nofamous\">%1</p>\n")
                .arg(FormatResText(QStringLiteral("famousnone"), HtmlEscape(QDir::toNativeSeparators(examples.path()))));
  } else {
    html += QStringLiteral("<ul class=\"famous\">\n");
    for (const QString& f : files)
      html += QStringLiteral("<li><a href=\"famouschart:%1\">%2</a></li>\n")
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(f)), HtmlEscape(QFileInfo(f).completeBaseName()));
    html += QStringLiteral("</ul>\n");
  }
  // The lists written with the program, each a page of its own ("famous" and its name).
  html += QStringLiteral("<p class=\"famouslists\">%1 <a href=\"famoussavants.htm\">%2</a> &middot; "
                         "<a href=\"famousartistes.htm\">%3</a></p>\n")
              .arg(HtmlEscape(GetResText(QStringLiteral("famouslists"))), HtmlEscape(GetResText(QStringLiteral("famousl1"))),
                   HtmlEscape(GetResText(QStringLiteral("famousl2"))));
  const QString path = LangResPath(QStringLiteral("celebres.htm"));
  return SaveStrToFile(path, html) ? path : QString();
}

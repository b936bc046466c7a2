#include "printing/gui/PrintOutput.h"

#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "drawing/DrawGraph.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "foundation/ZipFileList.h"
#include "printing/ChartImages.h"
#include "printing/MailPages.h"
#include "printing/RulerStrips.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"
#include "texts/PrintHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

int ChartPageCounter = 787;

namespace {

// The points of the aspect grid: the planets and nodes, the Part of Fortune, the
// Ascendant and the Midheaven.
bool IsGridPoint(int p) { return (p >= 0 && p <= 11) || p == 15 || p == 16 || p == 17; }

const char* const kDeclTags[] = {
    "<img src=\"-decl-\" width=\"43\" height=\"470\"/>", "<img src=\"-decl-\" width=\"44\" height=\"480\"/>",
    "<img src=\"-decl-\" width=\"50\" height=\"480\"/>", "<img src=\"-decl-\" width=\"43\" height=\"600\"/>",
    "<img src=\"-decl-\" width=\"44\" height=\"600\"/>", "<img src=\"-decl-\" height=\"470\"/>",
    "<img src=\"-decl-\" height=\"480\"/>",              "<img src=\"-decl-\" height=\"600\"/>",
};

}  // namespace

QString ReadPrintTemplate(const QString& name) {
  const QString path = LangResPath(name);
  if (!QFileInfo(path).isFile()) throw std::runtime_error(("template missing: " + name).toStdString());
  return ReadPageTemplate(path);
}

QString SavePrintTempPage(const QString& prefix, const QString& page) {
  const QString path = LangResPath(prefix + QString::number(PrintTempCounter++) + QStringLiteral(".htm"));
  if (!SaveStrToFile(path, page)) throw std::runtime_error(("cannot write " + path).toStdString());
  return path;
}

bool KindWithoutDeclStrip(int kind) {
  static constexpr int kinds[] = {102, 122, 131, 135, 136, 137, 138, 139, 140, 141, 142, 145,
                                  151, 152, 161, 163, 169, 172, 173, 174, 212, 214};
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

int WriteDeclinationStrip(TAstroEvent& chart, const QString& file) {
  TKeptValue<uint8_t> kind(Vars.RegletteDeclLatDegUsed);
  Vars.RegletteDeclLatDegUsed = 0;
  // A scale of 3.27 draws at 3.12, the strip's print scale.
  if (!WriteRulerStripImage(file, chart, 606, true, false, 3.27)) return 0;
  return QImageReader(file).size().width();
}

int AspectGridColumn(int point) {
  if (point >= 1 && point <= 11) return point;
  switch (point) {
    case 16: return 12;
    case 17: return 13;
    case 15: return 14;
    default: return 0;
  }
}

void SetDeclStripImageTag(const QString& imageFile, QString& page, int width) {
  static const QRegularExpression tag(QStringLiteral("<img\\b[^>]*src=\"-decl-\"[^>]*>"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression widthAttr(QStringLiteral("\\swidth=\"[^\"]*\""),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression src(QStringLiteral("src=\"-decl-\""), QRegularExpression::CaseInsensitiveOption);
  const QString url = PathToFileUrl(imageFile);
  for (QRegularExpressionMatch m = tag.match(page); m.hasMatch(); m = tag.match(page, m.capturedStart() + 1)) {
    QString t = m.captured(0);
    t.replace(src, QStringLiteral("src=\"%1\"").arg(url));
    if (t.contains(widthAttr))
      t.replace(widthAttr, QStringLiteral(" width=\"%1\"").arg(width));
    else
      t.insert(4, QStringLiteral(" width=\"%1\"").arg(width));
    page.replace(m.capturedStart(), m.capturedLength(), t);
  }
}

bool CopyFilesToFolder(const QString& fileList, const QString& target, QString* failed) {
  const QStringList files = fileList.split(u';', Qt::SkipEmptyParts);
  if (files.isEmpty()) return true;
  const QDir from = QFileInfo(files.first().trimmed()).absoluteDir();
  const QFileInfo page(target);
  const QDir to = page.absoluteDir();
  for (int i = 0; i < files.size(); ++i) {
    const QString source = files[i].trimmed();
    QString copy = i == 0 ? to.filePath(page.completeBaseName() + QStringLiteral(".html"))
                          : to.filePath(from.relativeFilePath(source));
    // A file outside the page's folder goes beside the page under its own name.
    if (i > 0 && copy.contains(QLatin1String(".."))) copy = to.filePath(QFileInfo(source).fileName());
    QDir().mkpath(QFileInfo(copy).absolutePath());
    if (!CopyFileOverwrite(source, copy)) {
      if (failed) *failed = source;
      return false;
    }
  }
  return true;
}

TPrintOutput::TPrintOutput(QWidget* mainForm, bool headerOnly, TAstroEvent& chart)
    : HeaderOnly(headerOnly), chart_(chart), analysis_(std::make_unique<TAnalyse>()), mainForm_(mainForm) {
  analysis_->Event = &chart_;
}

TPrintOutput::~TPrintOutput() = default;

void TPrintOutput::BuildPrintHeader(QString& page, const TEphem& record, int variant, const QString& pictureName) {
  if (HeaderOnly) {
    HeaderOnly = false;
    return;
  }
  ReplaceAllIn(QStringLiteral("<!--header-->"), ChartPrintHeaderHtml(record, pictureName, variant), page);
}

QString TPrintOutput::BuildRulerStripsPage(QStringList* written) {
  ++ChartPageCounter;
  const int n = ChartPageCounter + 100;
  QStringList files;
  {
    TKeptValue<uint8_t> kind(Vars.RegletteDeclLatDegUsed);
    TKeptValue<bool> exporting(IsExportingImage);
    IsExportingImage = true;
    const QString names[3] = {QStringLiteral("__TempFile___decl__"), QStringLiteral("__TempFile___lat__"),
                              QStringLiteral("__TempFile___30deg__")};
    for (int k = 0; k < 3; ++k) {
      Vars.RegletteDeclLatDegUsed = uint8_t(k);
      files << LangResPath(names[k] + QString::number(n) + QStringLiteral(".jpg"));
      WriteRulerStripImage(files.last(), chart_, 700, true, false, -72);
    }
    files << LangResPath(QStringLiteral("__TempFile___forces__%1.jpg").arg(n));
    WriteStrengthGraphImage(0, files.last(), chart_, true, false, 0, 0, 700, -72);
    files << LangResPath(QStringLiteral("__TempFile___Domi__%1.jpg").arg(n));
    WriteStrengthGraphImage(1, files.last(), chart_, true, false, 0, 0, 700, -72);
  }
  if (written) *written << files;
  QString page = ReadPrintTemplate(QStringLiteral("printChartHtmlReglettes.htm"));
  for (int i = 0; i < 5; ++i) {
    const QString style = i < 3 ? QStringLiteral("height:12cm") : QStringLiteral("height:9cm");
    // A picture that could not be drawn (strips off, equal strengths) leaves its place empty.
    const QString img = QFileInfo(files[i]).isFile()
                            ? QStringLiteral("<img src=\"%1\" style=\"%2\"/>").arg(PathToFileUrl(files[i]), style)
                            : QString();
    ReplaceAllIn(QStringLiteral("<!--r%1-->").arg(i + 1), img, page);
  }
  return page;
}

QString TPrintOutput::EmbeddedPage(const QString& file, bool removeComments, QStringList& written) {
  written << file;
  QString body = LoadFileToStr(file);
  ExtractHtmlBody(body, removeComments);
  return body;
}

QString TPrintOutput::InformationTables(bool sidereal, QString& infos2) {
  TConstructInfos infos;
  infos.SetChart(&chart_);
  if (sidereal) {
    // The Ashtakavarga table, the Indian analysis up to its divisional tables, and the
    // lunar mansions beside them.
    infos.Builder.AddLine(QStringLiteral("<h3>Ashtakavarga</h3>"));
    infos.BuildAshtakavargaPage(true);
    QString list = infos.Builder.GetText();
    infos.Builder.Clear();
    analysis_->Mode = 1;
    analysis_->Build();
    list += QStringLiteral("<h3>") + GetResText(QStringLiteral("_anapers")) + QStringLiteral("</h3>");
    for (const QString& line : analysis_->Lines) {
      if (line.contains(QLatin1String("tabledcAnalyse"))) break;
      list += line + u'\n';
    }
    infos.AddLunarMansionsTable();
    infos2 = infos.Builder.GetText();
    ExtractHtmlBody(infos2, true);
    return list;
  }
  infos.AddDignitiesTable();
  QString dignities = infos.Builder.GetText();
  dignities.replace(QStringLiteral("\"glyphPlaneLum\""), QStringLiteral("\"littleGlyphPlaneLum\""));
  dignities.replace(QStringLiteral("\"glyphPlane\""), QStringLiteral("\"littleGlyphPlane\""));
  const double jd = chart_.Chart.Date.GetJjulien();
  int16_t year = 0, month = 0, day = 0;
  JulDayToDMY(jd, day, month, year);
  const QString row = QStringLiteral(
      "<tr><td width=\"30%\" nowrap=\"nowrap\"><p>%1&nbsp;</p></td><td nowrap=\"nowrap\"><p>%2</p></td></tr>");
  infos2 = HtmlH3(GetResTextNum(2410)) + HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString());
  infos2 += row.arg(GetResText(QStringLiteral("upch15")), QString::number(qint64(std::trunc(jd))));
  infos2 += row.arg(GetResText(QStringLiteral("upch16")),
                    QString::number(qint64(std::trunc(JulDayOf(1, month, year)))));
  infos2 += row.arg(GetResText(QStringLiteral("upch17")), QString::number(qint64(std::trunc(JulDayOf(1, 1, year)))));
  const TMomentRulers rulers = MomentRulers(chart_);
  infos2 += row.arg(GetResText(QStringLiteral("upch18")), rulers.Hour < 31 ? CachedPointGlyphHtml(rulers.Hour)
                                                                           : HtmlEscape(SunDayText(rulers.HourStatus, true)));
  infos2 += QStringLiteral("</table>");
  return dignities;
}

void TPrintOutput::BuildChartHtmlPage(const QString& options, int mode, QString& pagePath, const QString& fileName,
                                      const QString& target, QString* error) {
  pagePath = QStringLiteral(" ");
  auto option = [&options](int i) { return options.size() > i && options[i] != u' '; };
  // What this build writes goes afterwards, and only that.
  QStringList written;
  TKeptValue<int32_t> division(chart_.Chart.VariantType);
  TKeptValue<bool> exporting(IsExportingImage);
  TKeptValue<uint8_t> stripKind(Vars.RegletteDeclLatDegUsed);
  chart_.Chart.VariantType = 0;
  try {
    QString page = ReadPrintTemplate(QStringLiteral("BaseChartSimple.htm"));
    ++ChartPageCounter;
    const QString image = LangResPath(QStringLiteral("__TempFile___print%1.jpg").arg(ChartPageCounter + 1000));
    IsExportingImage = true;
    written << image;
    SaveChartImage(mainForm_, chart_, ChartRotationAngle(chart_, 0, false), Vars.Percent_Scalling_Printer, image, false);
    ReplaceAllIn(QStringLiteral("<title>Impression</title>"),
                 QStringLiteral("<title>") + HtmlEscape(ChartDescription(&chart_.Chart)) + QStringLiteral("</title>"), page);

    // The aspect grid.
    for (int i = 0; i <= 17; ++i) {
      const int a = PointAtPosition(i);
      if (!IsGridPoint(a)) continue;
      for (int j = 0; j <= 17; ++j) {
        const int b = PointAtPosition(j);
        if (a == b || !IsGridPoint(b)) continue;
        const int aspect = StrongestAspect(chart_, a, b, true);
        const QString cell = QStringLiteral("<!--%1%2-->").arg(QChar(u'a' + AspectGridColumn(a))).arg(AspectGridColumn(b));
        page.replace(cell, aspect == 51 ? QStringLiteral("&nbsp;") : SmallAspectGlyphHtml(aspect));
      }
    }
    for (int i = 0; i <= 17; ++i) {
      const int a = PointAtPosition(i);
      if (IsGridPoint(a))
        ReplaceAllIn(QStringLiteral("<!--%1-->").arg(QChar(u'a' + AspectGridColumn(a))), LittlePointGlyphHtml(a), page);
    }
    ReplaceAllIn(QStringLiteral("-strongs-"), QString(), page);
    ReplaceAllIn(QStringLiteral("src=\"fnamechrt\""), QStringLiteral("src=\"%1\"").arg(PathToFileUrl(image)), page);
    BuildPrintHeader(page, chart_.Chart, 1, GetResTextNum(2003));

    // The declination strip beside the wheel.
    int width = 0;
    QString decl;
    if (Vars.OptionChartDrawDecl && !KindWithoutDeclStrip(chart_.Chart.Kind)) {
      decl = LangResPath(QStringLiteral("__TempFile___print_Decl%1.jpg").arg(ChartPageCounter));
      written << decl;
      width = WriteDeclinationStrip(chart_, decl);
    }
    if (width > 0) {
      SetDeclStripImageTag(decl, page, width);
    } else {
      for (const char* t : kDeclTags) page.remove(QLatin1String(t), Qt::CaseInsensitive);
    }

    // The positions table.
    TConstructInfos positions;
    positions.SetChart(&chart_);
    positions.AddCompactPositionsTable(true);
    ReplaceAllIn(QStringLiteral("-Ephems-"), positions.Builder.GetText(), page);
    positions.Builder.Clear();
    ReplaceAllIn(QStringLiteral("<!--pagebreak-->"), QStringLiteral("<br style=\"  page-break-after : always;\" />"), page);

    if (option(0)) ReplaceAllIn(QStringLiteral("<!--page2-->"), BuildRulerStripsPage(&written), page);
    if (option(1)) {
      const QString periods = EmbeddedPage(BuildPeriodsPage(), false, written);
      ReplaceAllIn(QStringLiteral("<!--page3-->"), periods, page);
      page.replace(QStringLiteral("<<"), periods);
    }
    if (option(2)) {
      const QString divisions =
          EmbeddedPage(BuildAllDivisionalChartsPage(0, 19, QStringLiteral("Divisions"), &written), true, written);
      ReplaceAllIn(QStringLiteral("<!--page4-->"), divisions, page);
    }
    IsExportingImage = false;
    if (option(0)) {
      QString infos2;
      const QString infos1 = InformationTables(Vars.Opts[0], infos2);
      ReplaceAllIn(QStringLiteral("<!--infos1-->"), infos1, page);
      ReplaceAllIn(QStringLiteral("<!--infos2-->"), infos2, page);
    }
    RemoveLinks(page);

    const QString name = QFileInfo(fileName).fileName();
    pagePath = LangResPath(QFileInfo(name).completeBaseName() + QStringLiteral(".html"));
    if (QFileInfo(name).suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) != 0 &&
        QFileInfo(name).suffix().compare(QLatin1String("htm"), Qt::CaseInsensitive) != 0)
      pagePath = LangResPath(name + QStringLiteral(".html"));
    if (!SaveStrToFile(pagePath, page)) throw std::runtime_error(("cannot write " + pagePath).toStdString());

    QString files;
    CollectMailResources(pagePath, files);
    for (const char* extra : {"css/StyleZUL.css", "fblanc.jpg"}) {
      const QString path = LangResPath(QLatin1String(extra));
      if (QFileInfo(path).isFile()) files += path + u';';
    }
    QString failed;
    switch (mode) {
      case 0:
        if (!ZipFileList(files, target)) throw std::runtime_error(("cannot write " + target).toStdString());
        break;
      case 1:
        if (!CopyFilesToFolder(files, target, &failed)) throw std::runtime_error(("cannot copy " + failed).toStdString());
        break;
      case 2: {
        TstringListA lines;
        chart_.ChartHeaderHtml(false, lines, false, false);
        QString body = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                       GetResTextKey(QStringLiteral("createwith")) + u' ' + AppName() + u' ' + MailWebAddress() +
                       u' ' + DocumentInfoLinePlain() + QStringLiteral("\r\n") + MailFooterText(true);
        SendMailWithAttachments(files, FormatResText(QStringLiteral("upch19"), chart_.Chart.Names[D_nom]), body);
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& e) {
    if (error) *error = QString::fromStdString(e.what());
    if (pagePath != QLatin1String(" ")) QFile::remove(pagePath);
    pagePath = QStringLiteral(" ");
  }
  for (const QString& f : written) QFile::remove(f);
  ++ChartPageCounter;
}

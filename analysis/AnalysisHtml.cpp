#include "analysis/AnalysisHtml.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"

namespace {

// Points, signs and aspects in words, for programs that have no page layer.
class TPlainAnalysisHtml : public TAnalysisHtml {
public:
  QString PointGlyph(int point) override { return HtmlEscape(PlanetName(point)); }
  QString SignGlyph(int sign) override { return HtmlEscape(ZodiacSignName(sign)); }
  QString AspectGlyph(int type) override {
    QString name;
    AspectKey(type, name);
    return HtmlEscape(name);
  }
  QString LittlePointGlyph(int point) override { return PointGlyph(point); }
  QString LittleSignGlyph(int sign) override { return SignGlyph(sign); }
  QString RetrogradeMark() override { return QStringLiteral("R"); }
  QString Paragraph(const QString& text) override { return QStringLiteral("<p>") + text + QStringLiteral("</p>"); }
  QString TextSpanLine(const QString& text) override { return text + QStringLiteral("<br />"); }
  QString PageHeader(const QString& title) override {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>") + title +
           QStringLiteral("</title></head><body>");
  }
  QString ChartIdentity(TAstroEvent& chart) override {
    return QStringLiteral("<p>") + HtmlEscape(chart.Chart.Names[D_nom]) + QStringLiteral("</p>");
  }
  QString InterpretationText(const QString&, const QString&, const QString&, const QString&, int, int,
                             const QString&, bool) override {
    return QString();
  }
};

TAnalysisHtml* g_installed = nullptr;

}  // namespace

void InstallAnalysisHtml(TAnalysisHtml* html) { g_installed = html; }

TAnalysisHtml& AnalysisHtml() {
  static TPlainAnalysisHtml plain;
  return g_installed ? *g_installed : plain;
}

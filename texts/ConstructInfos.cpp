#include "texts/ConstructInfos.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/InterpretationFont.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
bool g_interpretationPage = false;
std::array<QString, 5> g_natureSquares;
}  // namespace

TConstructInfos::TConstructInfos()
    : ApplyingText(GetResTextNum(2154)), SeparatingText(GetResTextNum(2155)), DissociateText(GetResTextNum(2156)) {
  g_interpretationPage = false;
}

bool TConstructInfos::SaveToFile() {
  if (FileName.isEmpty()) return true;
  return Builder.SaveToFile(FileName);
}

bool& InterpretationPageFlag() { return g_interpretationPage; }

QString TextSpanOpenTag() {
  if (g_interpretationPage) {
    QString font = InterpretationFontFamily();
    if (font.isEmpty()) font = FaceNameText(Vars.TextInterpOptions_tf);
    // The setting is a Windows colour ($BBGGRR); the page wants red, green, blue.
    return Format(QStringLiteral("<span style=\"font-family: %s; %s; color:#%.6x;\">"), font, FontSizeStyle8(),
                  qlonglong(ColorToRgb(quint32(Vars.TextInterpColor))));
  }
  return QStringLiteral("<span style=\"font-family: '") + Vars.fontchart + QStringLiteral("'; ") + FontSizeStyle8() +
         QStringLiteral("; color:black\">");
}

QString PlainTextSpanOpenTag() {
  return QStringLiteral("<span style=\"font-family: '") + Vars.fontchart + QStringLiteral("'; ") + FontSizeStyle8() +
         QStringLiteral("; color:black\">");
}

QString PageBackgroundImage() { return QStringLiteral("paper.jpg"); }

void InitAspectFamilySquares() {
  // Windows colour values ($BBGGRR) of the natures: neutral grey, malefic red,
  // benefic blue, mixed purple, very malefic black.
  static const TColor kNatureColours[5] = {0xA0A0A0, 0x003EFE, 0xA74010, 0xD8038D, 0x000000};
  for (int n = 0; n < 5; ++n)
    g_natureSquares[n] = QStringLiteral("<span style=\"color: ") + TColorToHtml(PaletteColor(kNatureColours[n])) +
                         QStringLiteral("; font-family: DejaVu Sans; ") + FontSizeStyle20() +
                         QStringLiteral(";\">\u25A0</span>");
}

QString AspectFamilySquareHtml(int nature) {
  if (nature < 0 || nature > 4) return QString();
  if (g_natureSquares[nature].isEmpty()) InitAspectFamilySquares();
  return g_natureSquares[nature];
}

QString InfoPanelPageFile(int kind, const QString& panelFile, const QString& stateKey) {
  switch (kind) {
    case 0: return LangResPath(QStringLiteral("__tempfile__Periodes") + stateKey + QStringLiteral(".txt"));
    case 5: return LangResPath(QStringLiteral("__tempfile__") + stateKey + QStringLiteral("Infos_Analyse.htm"));
    case 14: return LangResPath(QStringLiteral("_tempfile_") + stateKey + QStringLiteral("deg.Htm"));
    // Named by the wheel like the other pages: a page of one chart never stands for another's.
    case 44: return LangResPath(QStringLiteral("__tempfile__China_astro") + stateKey + QStringLiteral(".htm"));
    case 57: return LangResPath(QStringLiteral("page_intro.txt"));
    case 64: return LangResPath(QStringLiteral("__tempfile__EphemsThmJ") + stateKey + QStringLiteral(".htm"));
    case 69: return LangResPath(QStringLiteral("__tempfile__AspectsOfDay") + stateKey + QStringLiteral(".txt"));
    default: return LangResPath(panelFile);
  }
}

bool InfoPageNeedsBuild(int kind, const QString& path) {
  if (kind != 5 && kind != 64) return true;
  const QFileInfo info(path);
  if (!info.exists()) return true;
  // The current ephemeris is written by its menu command; the panel shows it as it stands.
  if (kind == 64) return false;
  // One minute (0.00069444444444 day) either way of now.
  return std::abs(info.lastModified().secsTo(QDateTime::currentDateTime())) > 60;
}

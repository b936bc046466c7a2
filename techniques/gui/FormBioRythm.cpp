/*
 * Runs a window whose page shows the biorhythm curves as a picture file. Create draws the first
 * picture, then writes the page with the script that names it. Links clicked in the page reach
 * HandleCommand as address text; it changes the start or the cycle setting, and RefreshImage draws
 * a new file and tells the page to load it. The picture files belong to the window, which removes
 * them when it is destroyed.
 */
#include "techniques/gui/FormBioRythm.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "foundation/gui/TextureSprites.h"
#include "techniques/Biorythmes.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// The picture of a period saved to `file`: PNG when the name says so (the background
// transparent), else JPEG. False when nothing was drawn or the file was not written.
bool SaveBioPicture(const TBiorythmes& bio, const QString& file, double startJD, bool large, int& height, int& width) {
  const QImage image = bio.Draw(startJD, large);
  if (image.isNull()) return false;
  const bool saved = file.contains(QLatin1String(".png"), Qt::CaseInsensitive)
                         ? SaveBitmap32AsPng(image, file, TBiorythmes::kBackground, true)
                         : SaveBitmapAsJpeg(image, file);
  if (!saved) return false;
  height = image.height();
  width = image.width();
  return true;
}

int g_bioPageCounter = 0;
int g_bioPrintCounter = 0;
// Numbers the windows so that the picture files of two open ones have different names.
int g_bioWindowCounter = 0;
// A window draws its pictures under six names in turn.
constexpr int kImageNames = 6;

}  // namespace

TFormBioRythm::TFormBioRythm(const TAstroEvent& chart, const QString& name)
    : TDocumentWindow(chart, name, int(HelpTopic::Biorhythms)), Name(name), WindowNumber(g_bioWindowCounter++) {}

TFormBioRythm::~TFormBioRythm() {
  for (const QString& image : Images) QFile::remove(image);
}

std::unique_ptr<TFormBioRythm> TFormBioRythm::Create(const TAstroEvent& chart, const QString& name, int months,
                                                     double startJD, double birthJD) {
  std::unique_ptr<TFormBioRythm> w(new TFormBioRythm(chart, name));
  w->Months = std::clamp(months, 1, 4);
  w->StartJD = startJD;
  w->BirthJD = birthJD;
  // Has to come before WritePage: StateScript puts the name and size of this picture into the
  // page.
  if (!w->DrawImage()) return nullptr;
  const std::optional<QString> page =
      w->WritePage(QStringLiteral("base_biorythmes.htm"),
                   {{QStringLiteral("/*state*/"), w->StateScript()}}, QStringLiteral("bio_"), g_bioPageCounter);
  if (!page) return nullptr;
  w->ShowPage();
  return w;
}

QString TFormBioRythm::StateScript() const {
  const TSplitJulDay d = SplitJulDay(StartJD);
  return QStringLiteral("checkcb1(%1); setInternalDate(%2, %3); changeImage(%4, %5, %6);")
      .arg(BoolToText(Vars.UseCorrectedBioR))
      .arg(d.month)
      .arg(d.year)
      .arg(JsStringLiteral(QFileInfo(ImageFile).fileName()))
      .arg(ImageWidth)
      .arg(ImageHeight);
}

bool TFormBioRythm::DrawImage() {
  TBiorythmes bio(Months, Vars.UseCorrectedBioR, BirthJD);
  bio.Name = Name;
  const QString file =
      LangResPath(QStringLiteral("__TempFile__bio_%1_%2.png").arg(WindowNumber).arg(ImageCounter));
  // The next picture gets another name, so the page has a new address to load; after number 5
  // comes 0, whose file is overwritten.
  ImageCounter = (ImageCounter + 1) % kImageNames;
  if (!SaveBioPicture(bio, file, StartJD, false, ImageHeight, ImageWidth)) {
    // A chart without a birth date has no curves: the page shows an empty frame.
    if (BirthJD != 0) {
      ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), file));
      return false;
    }
  }
  ImageFile = file;
  // Names come round again, so each is listed once for the destructor to remove.
  if (!Images.contains(file)) Images << file;
  return true;
}

bool TFormBioRythm::RefreshImage() {
  if (!DrawImage()) return false;
  RunScriptInMain(StateScript());
  return true;
}

void TFormBioRythm::PageLoaded() {
  // While the window is being created, the page already holds the state script from Create and
  // needs no second picture.
  if (Creating) return;
  RefreshImage();
}

void TFormBioRythm::Print() {
  TBiorythmes bio(Months, Vars.UseCorrectedBioR, BirthJD);
  bio.Name = Name;
  const QString picture = LangResPath(QStringLiteral("__tempfile__bio.jpg"));
  int height = 0, width = 0;
  if (!SaveBioPicture(bio, picture, StartJD, true, height, width)) return;
  // A new address for every print: the print view never shows an older picture.
  const QString keep = PageFile;
  const std::optional<QString> page = WritePage(
      QStringLiteral("baseprintbio.htm"),
      {{QStringLiteral("__tempfile__bio.jpg"), QStringLiteral("__tempfile__bio.jpg?%1").arg(g_bioPrintCounter)}},
      QStringLiteral("bio_print_"), g_bioPrintCounter);
  if (!page) return;
  // PageFile goes back to the page on screen, as the print page is a separate file.
  PageFile = keep;
  PrintHtmlDocument(Owner, *page, false, Name);
}

bool TFormBioRythm::HandleCommand(const QString& url) {
  // The commands are looked for anywhere in the decoded lower-case address and the first match
  // wins, so a new command must not contain the word of an earlier one.
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("closew"))) {
    PostClose();
    return true;
  }
  if (const qsizetype k = c.indexOf(QLatin1String("datechange=")); k >= 0) {
    // 11 is the length of "datechange=": from "datechange=3&2024" come 3 and 2024, and the period
    // starts on 1 March 2024.
    const QStringList parts = c.mid(k + 11, 100).split(QLatin1Char('&'));
    bool okMonth = false, okYear = false;
    const int month = parts.value(0).toInt(&okMonth);
    const int year = parts.value(1).toInt(&okYear);
    // A month or year that is no number leaves the period as it is.
    if (!okMonth || !okYear || month < 1 || month > 12) return true;
    StartJD = JulDayOf(1, month, year);
    RefreshImage();
    return true;
  }
  if (c.contains(QLatin1String("print"))) {
    Print();
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) {
    HandleCommonCommand(QStringLiteral("help"));
    return true;
  }
  if (c.contains(QLatin1String("pred"))) {
    // The period never starts before the birth.
    if (StartJD - 1 >= BirthJD) {
      StartJD = AddMonths(StartJD, -Months) + (StartJD - JulDayAtMidnight(StartJD));
      RefreshImage();
    }
    return true;
  }
  if (c.contains(QLatin1String("succ"))) {
    // A start before the birth is first raised to it, so the step is counted from the birth.
    if (StartJD < BirthJD) StartJD = BirthJD;
    StartJD = AddMonths(StartJD, Months);
    RefreshImage();
    return true;
  }
  if (const qsizetype k = c.indexOf(QLatin1String("cb1")); k >= 0) {
    // Only the text from "cb1" on is searched for "true". The setting is global: other biorhythm
    // windows take it up at their next drawing.
    Vars.UseCorrectedBioR = c.mid(k).contains(QLatin1String("true"));
    RefreshImage();
    return true;
  }
  if (IsResourceFolderUrl(url)) return true;
  // False is returned only for an address that names an existing file; any other unknown address
  // is swallowed here.
  return !QFileInfo::exists(FileUrlToPath(url));
}

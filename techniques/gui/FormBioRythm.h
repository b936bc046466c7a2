#pragma once
// The biorhythm window (kind "Bio"): the curves of the chart's person over one to four
// months, stepped by whole periods, moved to another first month, switched between the
// plain and the corrected cycle lengths, printed and closed from its page.
#include "ephemerides/DocumentWindow.h"

#include <QString>
#include <memory>

class QWidget;

class TFormBioRythm : public TDocumentWindow {
public:
  // The window of `name` born at `birthJD` (UT), its period of `months` months from
  // `startJD`; the page written and the first picture drawn. nullptr when a file could
  // not be written (the user was told).
  static std::unique_ptr<TFormBioRythm> Create(const TAstroEvent& chart, const QString& name, int months,
                                               double startJD, double birthJD);
  ~TFormBioRythm() override;

  QString IdentifyingText() const override { return Name; }
  bool HandleCommand(const QString& url) override;
  // The page reloaded: its check box and date fields set again, the picture drawn again.
  void PageLoaded() override;
  // Draws the period again and shows it in the page.
  bool RefreshImage();

  QString Name;
  int Months = 2;
  double StartJD = 0, BirthJD = 0;
  QString ImageFile;
  int ImageWidth = 0, ImageHeight = 0;
  QWidget* Owner = nullptr;

private:
  TFormBioRythm(const TAstroEvent& chart, const QString& name);
  bool DrawImage();
  QString StateScript() const;
  void Print();
  int ImageCounter = 0;
  int WindowNumber = 0;
  QStringList Images;
};

#pragma once
// The page setup of printed pages as the user edits it: the four margins (in
// millimetres on screen, kept in inches in the settings), the header and footer
// lines with their codes, and whether backgrounds print. These are the user's own
// values: the print window puts them back after each print.

#include "foundation/PageSetup.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

class TDlgPageSetup : public QDialog {
  Q_OBJECT
public:
  TDlgPageSetup(QWidget* owner, const TRegisterPrintOptions& options);

  // The values shown, margins back in inches; the rest of `options` kept.
  TRegisterPrintOptions Options() const;

  QDoubleSpinBox* Margin(int side) const { return margins_[size_t(side)]; }  // left, right, top, bottom
  QLineEdit* HeaderEdit() const { return header_; }
  QLineEdit* FooterEdit() const { return footer_; }
  QCheckBox* BackgroundBox() const { return background_; }

private:
  TRegisterPrintOptions options_;
  std::array<QDoubleSpinBox*, 4> margins_{};
  QLineEdit* header_ = nullptr;
  QLineEdit* footer_ = nullptr;
  QCheckBox* background_ = nullptr;
};

// Shows the page setup over the stored values; OK stores what the user set.
// True when stored.
bool ShowPageSetupDialog(QWidget* owner);

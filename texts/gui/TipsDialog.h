#pragma once
// The tips: a small modal dialog showing one explanatory text in a browser. Either
// the tip that explains an option before a command uses it (keys "astu_zod",
// "astu_simpo", "astu_prec", "astu_hor", "astu_RSRL", "astu_synastry",
// "astu_impor", "idmulti"), or the tip of the day, with a button that steps through
// the numbered tips ("astuce0" up to the number the text "getnumast" gives).
// The check box switches the tip off; the caller keeps that choice in its setting.
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QPushButton;
class TBrowserView;

// The number of the tip of the day being shown, shared with the start-up's tip.
int& CurrentTipNumber();
// The text key of a tip of the day: "astuce" + its number.
QString TipOfDayKey(int number);

class TDlgAstuces : public QDialog {
  Q_OBJECT
public:
  // The explanatory tip of `key` in the template "BaseAstruces.htm"; `checked`
  // ticks the box (the tip is switched off).
  ~TDlgAstuces() override;
  static std::unique_ptr<TDlgAstuces> Create(QWidget* owner, const QString& key, bool checked);
  // The tip of the day: `text` (a text or a tip key), the Next button, no Cancel.
  static std::unique_ptr<TDlgAstuces> CreateTipOfDay(QWidget* owner, const QString& text, bool checked);

  // Writes the page of a tip (a key starting with "astu" is read from the texts)
  // and shows it.
  void ShowTip(const QString& text);
  // The next numbered tip, back to the first after the last.
  void ShowNextTip();

  QPushButton* Button1;  // Continuer: closes with Accepted
  QPushButton* Button2;  // Annuler
  QPushButton* Button3;  // Suivant
  QCheckBox* CheckBox1;  // Ne plus afficher ce commentaire
  TBrowserView* EmbeddedWB1;
  // The page file shown last.
  QString PagePath() const { return m_page; }

private:
  explicit TDlgAstuces(QWidget* owner);
  void ShowPageFile(const QString& html);

  QString m_page;
};

// Before a command that uses an option: shows the explanatory tip of `key` while
// `showAgain` is on, then keeps the check box's choice in it. True when the command
// goes on (no tip, or "Continuer").
bool ConfirmWithTip(QWidget* owner, const QString& key, bool& showAgain);

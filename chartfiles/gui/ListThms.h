#pragma once
// The two lists of open windows:
// - TTListThms ("Liste des thèmes et autres fenêtres"): every open window with an icon; the
//   user activates one (OK, double click) or closes one ("Fermer", which asks the main
//   window by WM_CLOSEWINDOW and keeps the list open).
// - TListWindows ("Liste des thèmes"): a grid of the open chart windows (name, title, date,
//   city, country) from which a reference chart is chosen.
#include "platform/MessageQueue.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// Icons of the window list by the first character of a line: 0 chart, 1 two-chart or
// derived chart, 2 document page, 3 transits, 4 ephemerides and tables, 5 interpretation,
// 6 map, 7 graph, 8 technique window, 9 any other window.
class TTListThms : public QDialog {
  Q_OBJECT
public:
  // `lines`: one per open window in registry order, its first character the icon digit and
  // the rest the title; `windows`: the window of each line (sent with WM_CLOSEWINDOW);
  // `current`: the line of the current window.
  TTListThms(QWidget* owner, const QStringList& lines, const std::vector<TWindowId>& windows, int current);
  int ChosenIndex = -1;

  // The lines replaced while the list is open (a window was closed meanwhile); the window
  // that was selected stays selected when it is still listed.
  void SetLines(const QStringList& lines, const std::vector<TWindowId>& windows);
  // The icon digit the list shows for a window; `fallback` when it lists no such window.
  QChar IconOf(TWindowId window, QChar fallback) const;
  const std::vector<TWindowId>& Windows() const { return windows_; }

  QListWidget* ListBox1 = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Image1 = nullptr;

private:
  void OKBtnClick();
  void Button1Click();
  std::vector<TWindowId> windows_;
};

class TListWindows : public QDialog {
  Q_OBJECT
public:
  // `lines`: one per chart window, its fields separated by "¦".
  TListWindows(QWidget* owner, const QStringList& lines);
  void FillGrid();
  int SelectedRow = -1;
  int ChosenIndex = -1;

  QTableWidget* StringGrid1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Image1 = nullptr;

private:
  void OKBtnClick();
  QStringList lines_;
};

#include "chartfiles/gui/ListThms.h"

#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/WindowMessages.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <QScreen>
#include <QScrollBar>

namespace {

// Lines drawn by hand: the icon of the line's digit, then its title.
class TWindowLineDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const bool enabled = option.state & QStyle::State_Enabled;
    QColor back = option.palette.color(QPalette::Base);
    if (selected) back = QColor(175, 223, 255);
    else if (!enabled) back = QColor(Qt::lightGray);
    p->fillRect(option.rect, back);
    const QString line = index.data().toString();
    const int digit = line.isEmpty() ? 9 : std::clamp(line.at(0).digitValue(), 0, 9);
    const QPixmap icon(LangResPath(QStringLiteral("images/listwin%1.png").arg(digit)));
    int x = option.rect.left() + 2;
    if (!icon.isNull()) {
      p->drawPixmap(x, option.rect.top() + (option.rect.height() - icon.height()) / 2,
                    enabled ? icon : QPixmap::fromImage(icon.toImage().convertToFormat(QImage::Format_Grayscale8)));
      x += icon.width();
    }
    p->setPen(selected ? QColor(27, 51, 121) : QColor(51, 51, 98));
    p->drawText(QRect(x + 6, option.rect.top() + 3, option.rect.width() - x - 6, option.rect.height() - 3),
                Qt::AlignLeft | Qt::AlignVCenter, line.mid(1));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(s.height(), 24));
    return s;
  }
};

}  // namespace

TTListThms::TTListThms(QWidget* owner, const QStringList& lines, const std::vector<TWindowId>& windows, int current)
    : QDialog(owner), windows_(windows) {
  setObjectName(QStringLiteral("TListThms"));
  resize(420, 360);
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 420, 360);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 8, 8, 404, 300);
  ListBox1->setItemDelegate(new TWindowLineDelegate(ListBox1));
  ListBox1->addItems(lines);
  OkBtn = NewFormChild<QPushButton>(this, "OkBtn", 8, 320, 75, 27);
  OkBtn->setText(QStringLiteral("OK"));
  OkBtn->setDefault(true);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 91, 320, 75, 27);
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 174, 320, 75, 27);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 337, 320, 75, 27);
  TranslateForm(this);
  CancelBtn->setText(GetResTextKey(QStringLiteral("30065")));
  HelpBtn->setText(GetResTextKey(QStringLiteral("30066")));
  Button1->setText(GetResText(QStringLiteral("close_Win")));
  Button1->setToolTip(GetResText(QStringLiteral("closewin1")));
  setWindowTitle(GetResText(QStringLiteral("TListWin")));
  if (current >= 0 && current < ListBox1->count()) ListBox1->setCurrentRow(current);
  connect(OkBtn, &QPushButton::clicked, this, &TTListThms::OKBtnClick);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TTListThms::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::OpenWindowsList); });
  connect(Button1, &QPushButton::clicked, this, &TTListThms::Button1Click);
}

void TTListThms::OKBtnClick() {
  const int row = ListBox1->currentRow();
  if (row < 0 || ListBox1->selectedItems().isEmpty()) {
    reject();
    return;
  }
  ChosenIndex = row;
  accept();
}

void TTListThms::SetLines(const QStringList& lines, const std::vector<TWindowId>& windows) {
  const int row = ListBox1->currentRow();
  const TWindowId selected = row >= 0 && size_t(row) < windows_.size() ? windows_[size_t(row)] : TWindowId(0);
  windows_ = windows;
  ListBox1->clear();
  ListBox1->addItems(lines);
  for (size_t i = 0; i < windows_.size() && int(i) < ListBox1->count(); ++i)
    if (selected != 0 && windows_[i] == selected) ListBox1->setCurrentRow(int(i));
}

QChar TTListThms::IconOf(TWindowId window, QChar fallback) const {
  for (size_t i = 0; i < windows_.size() && int(i) < ListBox1->count(); ++i)
    if (windows_[i] == window) {
      const QString line = ListBox1->item(int(i))->text();
      return line.isEmpty() ? fallback : line.at(0);
    }
  return fallback;
}

void TTListThms::Button1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || ListBox1->selectedItems().isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("merase")));
    return;
  }
  const QString title = ListBox1->item(row)->text().mid(1).left(255);
  const TWindowId window = size_t(row) < windows_.size() ? windows_[size_t(row)] : TWindowId(0);
  SendToMain(WM_CLOSEWINDOW, QVariant::fromValue(window), title);
}

TListWindows::TListWindows(QWidget* owner, const QStringList& lines) : QDialog(owner), lines_(lines) {
  setObjectName(QStringLiteral("ListWindows"));
  resize(620, 320);
  Image1 = NewFormChild<QLabel>(this, "Image1", 8, 8, 36, 36);
  Image1->setPixmap(QPixmap(LangResPath(QStringLiteral("carte1.bmp"))));
  StringGrid1 = NewFormChild<QTableWidget>(this, "StringGrid1", 52, 8, 560, 264);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 454, 284, 75, 27);
  Button1->setText(QStringLiteral("Ok"));
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 537, 284, 75, 27);
  Button2->setText(QStringLiteral("Annuler"));
  TranslateForm(this);
  FillGrid();
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { SelectedRow = row; });
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (row >= 0) OKBtnClick();
  });
  connect(Button1, &QPushButton::clicked, this, &TListWindows::OKBtnClick);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TListWindows::FillGrid() {
  // The header texts stand in the grid's own header row; data rows count from 0.
  StringGrid1->clear();
  StringGrid1->setColumnCount(5);
  StringGrid1->setHorizontalHeaderLabels({GetResTextKey(QStringLiteral("2903")), GetResText(QStringLiteral("dlith1")),
                                          GetResTextKey(QStringLiteral("2904")), GetResTextKey(QStringLiteral("2905")),
                                          GetResTextKey(QStringLiteral("2906"))});
  StringGrid1->setRowCount(int(lines_.size()));
  for (int r = 0; r < lines_.size(); ++r) {
    const QStringList fields = lines_[r].split(QChar(0x00A6));
    for (int c = 0; c < fields.size() && c < 5; ++c) {
      // The text after the last "¦" goes into the next column only when it is not empty.
      if (c == fields.size() - 1 && fields[c].isEmpty()) break;
      StringGrid1->setItem(r, c, new QTableWidgetItem(fields[c]));
    }
  }
  StringGrid1->setCurrentCell(-1, -1);
  SelectedRow = -1;
  // Every name, title, place and country whole: the columns take their texts' width and
  // the window grows to show them all (as far as the screen allows).
  StringGrid1->horizontalHeader()->setStretchLastSection(false);
  StringGrid1->resizeColumnsToContents();
  int width = 2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < StringGrid1->columnCount(); ++c) width += StringGrid1->columnWidth(c);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  const QScreen* screen = this->screen();
  const int room = screen ? screen->availableGeometry().width() - 80 : 1200;
  const int grid = std::min(std::max(width, 560), room - 60);
  if (grid + 60 > this->width()) {
    resize(grid + 60, height());
    StringGrid1->resize(grid, StringGrid1->height());
    Button1->move(grid + 60 - 166, Button1->y());
    Button2->move(grid + 60 - 83, Button2->y());
  }
}

void TListWindows::OKBtnClick() {
  if (SelectedRow < 0) SelectedRow = StringGrid1->currentRow();
  if (SelectedRow < 0) {
    ChosenIndex = -1;
    reject();
    return;
  }
  ChosenIndex = SelectedRow;
  accept();
}

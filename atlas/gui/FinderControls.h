#pragma once
// An edit and a drop-down list that find a record of a data set while the user types or
// chooses: each keystroke (edit) or choice (list) becomes a locate on one field, the data set
// moves to the record found, and `found` or `notFound` is signalled. When the data set moves
// for another reason, the control shows the new record's value and signals `foundElsewhere`.
// Controls of one parent with the same non-zero group index search together: their texts form
// one locate over their fields, in the parent's order.
#include "atlas/FinderDataSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

// What a control of the parent tells about itself to a finder of its group.
struct TDBFinderInfo {
  QString DataField;
  unsigned GroupIndex = 0;
  bool IsFinder = false;  // false for any other control
  int TabOrder = 0;
  QString Text;
};

// The information of a child of a finder's parent. A widget carrying the "dbFinder" property
// that is neither finder class is refused with EDBFinderError "Unknown DBFinder type".
TDBFinderInfo FinderInfoOf(QWidget* control);
// The place of a control in its parent's tab chain (0 first), -1 when not in it.
int TabOrderOf(const QWidget* control);

class TDBFinderEdit : public QLineEdit {
  Q_OBJECT
public:
  // A parent is required: the group search looks at the parent's other controls.
  explicit TDBFinderEdit(QWidget* parent);
  ~TDBFinderEdit() override;

  TFinderDataSet* DataSource() const { return source_; }
  // The data set searched; the control forgets it when it is destroyed.
  void SetDataSource(TFinderDataSet* source);
  QString DataField() const { return dataField_; }
  void SetDataField(const QString& field);
  bool AutoClear = false;
  bool EnterAsTab = false;
  TFilterMode FilterMode = TFilterMode::fmIgnoreFilter;
  unsigned GroupIndex = 0;
  bool IncrementalSearch = true;
  TLocateOptions LocateOptions = loCaseInsensitive | loPartialKey;
  bool MustFind = false;
  // The data link a container asks a control for: its data set and field.
  std::pair<TFinderDataSet*, QString> DataLink() const { return {source_, dataField_}; }
  // Whether the last search found a record.
  bool Found() const { return found_; }

  void ClearYoungerSibs();
  void DoLocate();
  void DataChange();

signals:
  void found();
  void notFound();
  void foundElsewhere();
  void mouseEnter();
  void mouseExit();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  virtual void DoMouseEnter() { emit mouseEnter(); }
  virtual void DoMouseExit() { emit mouseExit(); }

private:
  QPointer<TFinderDataSet> source_;
  QMetaObject::Connection link_;
  QString dataField_;
  bool found_ = false;
  bool locating_ = false;
};

class TDBFinderCombo : public QComboBox {
  Q_OBJECT
public:
  explicit TDBFinderCombo(QWidget* parent);
  ~TDBFinderCombo() override;

  TFinderDataSet* DataSource() const { return source_; }
  void SetDataSource(TFinderDataSet* source);
  QString DataField() const { return dataField_; }
  void SetDataField(const QString& field);
  QString DisplayField() const { return displayField_; }
  // A display field makes the combo search alone (group 0).
  void SetDisplayField(const QString& field);
  unsigned GroupIndex() const { return groupIndex_; }
  // A group with a display field set asks whether to drop the display field.
  void SetGroupIndex(unsigned group);
  bool AutoClear = false;
  bool EnterAsTab = false;
  TFilterMode FilterMode = TFilterMode::fmIgnoreFilter;
  TLocateOptions LocateOptions = loCaseInsensitive | loPartialKey;
  // A flat look (one-pixel frame, flat arrow) when off; `SingleBorder` draws the frame.
  bool Ctl3D = true;
  bool SingleBorder = true;
  std::pair<TFinderDataSet*, QString> DataLink() const { return {source_, dataField_}; }
  bool Found() const { return found_; }
  // The DataField values behind the items, when a display field is used.
  const QStringList& Values() const { return values_; }

  void ClearYoungerSibs();
  void DoLocate();
  void DataChange();
  // Fills the list from the data set, first record to last.
  void Populate();

signals:
  void found();
  void notFound();
  void foundElsewhere();
  void populated();
  void mouseEnter();
  void mouseExit();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  virtual void DoMouseEnter() { emit mouseEnter(); }
  virtual void DoMouseExit() { emit mouseExit(); }

private:
  void Chosen();
  void SetSelection(int index);

  QPointer<TFinderDataSet> source_;
  QMetaObject::Connection link_;
  QString dataField_;
  QString displayField_;
  unsigned groupIndex_ = 0;
  QStringList values_;
  bool found_ = false;
  bool populatedOnce_ = false;
};

#pragma once
// The chart designer: a tool window beside the chart in which the astrologer edits
// the current design live. Every accepted edit is written at once into table
// "charts" and the current chart is drawn again, the edited element ringed; the
// copy of every design taken when the designer opens (table "charts_backup") is the
// way back when the changes are not kept. Designs are opened, made from another,
// saved under a name and put back as shipped from here too; closing stores the
// design's preview picture.
#include "drawing/ChartDesigns.h"

#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QColorDialog;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTabWidget;
class QWidget;

// The coordinate page of one element kind: each of X, Y, W, H, R and Thick shown
// with the text of its key (`On`), shown but disabled, blank and disabled (`Off`),
// or left as it was (`Unchanged`); the fields a value may be written to; the field
// whose value is the radius ringed on the chart (-1 none).
struct TKindFields {
  enum State { Off, On, Disabled, Unchanged };
  std::array<const char*, 6> Keys{};
  std::array<State, 6> States{};
  uint8_t Writes = 0;  // bit n: field n (X, Y, W, H, R, Thick)
  int Highlight = -1;
};
TKindFields KindFieldsOf(int kind);
// The text key naming an element kind ("DCH_…"); empty for a kind without a name.
QString ElementKindKey(int kind);
// The icon of the lists for a kind (0..11), -1 for none.
int ElementKindIcon(int kind);
// The kinds the operations list offers, in its order.
const std::vector<int>& OfferedElementKinds();
// The custom colours of the colour dialog as "Colors.inf" keeps them (sixteen lines
// "ColorA=rrggbb" to "ColorP=…"): read into the dialog, written back from it.
void ReadCustomColours(const QString& path);
bool WriteCustomColours(const QString& path);

// A list of the designer: rows dragged out of it, rows of either list dropped on it.
class TDesignerList : public QListWidget {
  Q_OBJECT
public:
  explicit TDesignerList(QWidget* parent);
  // The row at a point of the list's viewport; the row count below the last row.
  int RowAt(const QPoint& viewportPoint) const;
  // What a drag of row `row` carries: the list's name and the row.
  QMimeData* DragData(int row) const;

signals:
  // Row `sourceRow` of the designer list named `source` dropped on row `row` of this one.
  void RowDropped(const QString& source, int sourceRow, int row);

protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  Qt::DropActions supportedDropActions() const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TToolCreateChart : public QWidget {
  Q_OBJECT
public:
  // Takes the backup of every design and shows the current design (the setting
  // ChartType); `heliocentric`: the chart shown is heliocentric (design 2).
  explicit TToolCreateChart(QWidget* owner, bool heliocentric = false);
  ~TToolCreateChart() override;

  // ---- Element editing ----
  // Writes the working model under the current design; false (with the message
  // "TCC_ErrStore") when the database refuses it.
  bool SaveWorkingDesign();
  // The current design read into the model, the construction list filled, `row` selected.
  void ReloadDesign(int row);
  void ShowElement();
  void ShowKindFields(int kind);
  // Writes field 0..5 (X, Y, W, H, R, Thick) of the selected element, when its kind takes it.
  void SetElementField(int field, int value);
  // Redraw request: a radius rings the element around the chart's centre, 0 draws
  // the chart again with the changed design.
  void Highlight(int radius);
  // "Ajouter l'object sélectionné": the selected operation's kind after the selected element.
  void AddSelectedOperation();
  // "Retirer l'object sélectionné", after the question.
  void RemoveSelectedElement();
  void MoveSelected(int step);
  // The element of row `from` moved to row `to` (a drop; past the last row: the last row).
  void MoveElement(int from, int to);
  // "Annuler modifications": the design as it was loaded or last saved.
  void Undo();
  // "Modifier couleur": the chart drawn again with the ring and the new colours.
  void ApplyColours();
  void ChangeTexture();
  // The colour buttons: 0 "Couleur", 1 "Couleur du fond", 2 "Couleur maisons sec.",
  // 3 "Couleur texte", 10 + s the sign s (1..12) of a kind-49 element.
  void ChooseColour(int button);
  // The value typed in field n written ("Activer la valeur", Enter).
  void ActivateField(int field);
  // "Redessiner": every field written, then the ring of the field entered last.
  void RedrawAll();

  // ---- Design management ----
  void BeginEditing();
  void CancelEditing();
  // The question on unsaved changes; the design kept or given back.
  void AskKeepChanges();
  void LoadDesignInto(int design);
  void LoadShippedDesign(int design);
  QString DesignName();
  void Open();        // "Ouvrir"
  void NewDesign();   // "Nouveau"
  void Save();        // "Sauver"
  void Restore();     // "Restituer modèle"
  void CloseDesigner();  // "Fermer"
  // The preview of the current design, drawn from the current chart, stored as PNG.
  void StorePreview();

  TArrayChart Elements;
  int ElementCount = 0;
  TArrayChart UndoElements;
  std::vector<int> PaletteKinds;
  std::vector<int> RowIcons;
  bool Modified = false;
  bool Busy = false;
  bool BackupDone = false;
  bool Closing = false;
  bool Heliocentric = false;
  int FieldKind = 0;
  int LastField = 0;  // 1..6, 0 none
  QString CurrentTexture;

  QTabWidget* PageControl1 = nullptr;
  TDesignerList* ListBox4 = nullptr;  // the operations
  TDesignerList* ListBox3 = nullptr;  // the construction
  QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *UndoButton, *ActualizeButton, *PDJButton7;
  QWidget *Panel1, *Panel2;
  std::array<QPushButton*, 4> ColourButtons{};  // Couleur, fond, maisons sec., texte
  std::array<QPushButton*, 12> SignButtons{};
  QLabel* TextureImage = nullptr;
  QPushButton* Changer = nullptr;
  QPushButton* Label17 = nullptr;  // "Modifier couleur"
  std::array<QLineEdit*, 6> Fields{};
  std::array<QLabel*, 6> FieldLabels{};
  std::array<QPushButton*, 6> ActivateButtons{};
  QPushButton *Redraw1, *Redraw2, *PDJButton4;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton *Button4, *Button1, *Button2, *PDJButton3, *HelpButton;
  QLabel* Label15 = nullptr;  // the design's name
  QLabel* Label16 = nullptr;  // the row under the mouse

signals:
  void HelpRequested(int topic);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormCreate();
  void BuildControls();
  void FillOperations();
  int SelectedRow() const;
  TRecChart* SelectedElement();
  void ShowColourButton(QPushButton* button, TColor colour);
  void ElementsChanged(int row);
  void ConstructionDrop(const QString& source, int sourceRow, int row);
  bool AutoRefresh() const;
  // The design that New and Save write to for a name: the current design for its
  // own name, another after the user agrees, a new design for a new name; -1 when
  // nothing is to be written.
  int DesignForName(const QString& name, int current);
  void KeepAsAccepted();
  // The model written as design `design`, made current, kept as accepted and shown.
  void WriteAsDesign(int design);
  void FormDestroy();

  QRect highlight_;  // the ring last asked of the chart
  bool destroyed_ = false;
};

// The designer opened by the main window's menu, while it is open.
TToolCreateChart* OpenChartDesigner();

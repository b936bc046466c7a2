#include "drawing/gui/ChartDesigner.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "drawing/DrawingHost.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "drawing/gui/DesignDialogs.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/SaveFile.h"
#include "platform/WindowMessages.h"
#include "printing/ChartImages.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kDragFormat = "application/x-myrel-designer-row";
constexpr int kFieldX = 0, kFieldY = 1, kFieldW = 2, kFieldH = 3, kFieldR = 4, kFieldThick = 5;
constexpr uint8_t kAllFields = 0x3F;

uint8_t Bits(std::initializer_list<int> fields) {
  uint8_t bits = 0;
  for (int f : fields) bits |= uint8_t(1u << f);
  return bits;
}

int& FieldOf(TRecChart& e, int field) {
  switch (field) {
    case kFieldX: return e.X;
    case kFieldY: return e.Y;
    case kFieldW: return e.W;
    case kFieldH: return e.H;
    case kFieldR: return e.R;
    default: return e.Thick;
  }
}

QPointer<TToolCreateChart>& OpenDesigner() {
  static QPointer<TToolCreateChart> designer;
  return designer;
}

QString ColoursFile() { return QStringLiteral("Colors.inf"); }

// A row of a designer list naming an element kind, with the icon of its family; a kind
// without a name shows its number.
QListWidgetItem* AddKindRow(QListWidget* list, int kind) {
  QString text = GetResText(ElementKindKey(kind));
  if (text.isEmpty()) text = QString::number(kind);
  auto* item = new QListWidgetItem(text, list);
  const int icon = ElementKindIcon(kind);
  if (icon >= 0) item->setIcon(QIcon(LangResPath(QStringLiteral("images/designer_icon%1.png").arg(icon))));
  return item;
}

// A colour value of the chart files (red in the low byte) from a chosen colour.
TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

}  // namespace

// ---- The tables of the element kinds ----

TKindFields KindFieldsOf(int kind) {
  using S = TKindFields::State;
  auto make = [](std::array<const char*, 6> keys, uint8_t writes, int highlight,
                 std::array<S, 6> states = {S::On, S::On, S::On, S::On, S::On, S::On}) {
    TKindFields f;
    f.Keys = keys;
    for (int i = 0; i < 6; ++i) f.States[size_t(i)] = keys[size_t(i)] ? states[size_t(i)] : S::Off;
    f.Writes = writes;
    f.Highlight = highlight;
    return f;
  };
  const S on = S::On, dis = S::Disabled;
  switch (kind < 0 ? 0 : kind) {
    case 0: return make({"TCC_CX", "TCC_CY", nullptr, nullptr, "TCC_R", "TCC_Tick"}, Bits({0, 1, 4, 5}), kFieldR);
    case 1: case 4: case 33: case 34: case 51: case 63: {
      TKindFields f;
      f.States.fill(S::Unchanged);
      f.Writes = kind == 63 ? kAllFields : 0;
      return f;
    }
    case 3: case 7: case 13:
      return make({"TCC_RExt", "TCC_RInt", "TCC_MinLen", "TCC_MidLen", "TCC_MaxLen", "TCC_Tick"}, kAllFields, kFieldX);
    case 8: case 14: case 64:
      return make({"TCC_RExt", "TCC_RInt", "TCC_RCCard", nullptr, nullptr, "TCC_Tick"}, Bits({0, 1, 2, 5}), kFieldX);
    case 9: case 41: case 42: case 43: case 46: case 47: case 48:
      return make({"TCC_LinBeg", "TCC_LinMid", nullptr, "TCC_LinEnd", "TCC_RPlanes", "TCC_Tick"}, kAllFields, kFieldX);
    case 10: case 45:
      return make({nullptr, nullptr, nullptr, nullptr, "TCC_R", "TCC_Tick"}, Bits({4, 5}), kFieldR,
                  {on, on, on, on, on, dis});
    case 12: return make({"TCC_RExt", "TCC_RInt", nullptr, nullptr, nullptr, "TCC_Tick"}, kAllFields, kFieldX);
    case 15: case 35:
      return make({"TCC_RPlanes", "TCC_RExtMin", "TCC_RIntMax", "TCC_LinEnd", "TCC_LinBeg", "TCC_Tick"}, kAllFields,
                  kFieldX);
    case 16:
      return make({nullptr, nullptr, nullptr, nullptr, "TCC_R", "TCC_Tick"}, Bits({4}), kFieldR, {on, on, on, on, on, dis});
    case 20: return make({nullptr, nullptr, nullptr, "TCC_RCir", "TCC_R", "TCC_Tick"}, Bits({3, 4, 5}), kFieldR);
    case 23: return make({nullptr, nullptr, nullptr, "TCC_RSmaCir", "TCC_RCBigCir", "TCC_Tick"}, Bits({3, 4, 5}), kFieldR);
    case 26: return make({"TCC_RE_22_5", "TCC_RInt", "TCC_225", "TCC_135", nullptr, "TCC_Tick"}, kAllFields, kFieldX);
    case 27: return make({"TCC_1stR", "TCC_2ndR", "TCC_3rdR", nullptr, nullptr, "TCC_Tick"}, kAllFields, kFieldR);
    case 28: return make({"TCC_Lines10", "TCC_RTxt", "TCC_Lines5", "TCC_Lines1", "TCC_R", "TCC_Tick"}, kAllFields, kFieldR);
    case 30: case 31: return make({"TCC_RInt", "TCC_RExt", nullptr, nullptr, nullptr, "TCC_Tick"}, kAllFields, kFieldX);
    case 37: case 38: case 39:
      return make({"TCC_RExt", "TCC_RInt", nullptr, nullptr, nullptr, "TCC_Tick"}, Bits({0, 1}), kFieldX);
    case 40: {
      TKindFields f = make({"TCC_RExt", nullptr, nullptr, nullptr, nullptr, "TCC_Tick"}, Bits({0}), kFieldX);
      f.States[1] = S::Unchanged;
      return f;
    }
    case 44: case 60: case 61: case 62:
      return make({"TCC_RPlanes", "TCC_LinBeg", nullptr, nullptr, "TCC_LinEnd", "TCC_Tick"}, kAllFields, kFieldX);
    case 49: return make({"TCC_RExtCS", "TCC_RIntCS", nullptr, nullptr, nullptr, nullptr}, Bits({0, 1}), kFieldY);
    case 50: return make({"TCC_BgCircles", nullptr, nullptr, nullptr, "TCC_R", nullptr}, Bits({4, 0}), kFieldR);
    case 52: return make({nullptr, nullptr, "TCC_WidSign", "TCC_ThickAsp", nullptr, "TCC_Tick"}, Bits({2, 3}), kFieldW);
    case 53: case 55: case 56: case 58:
      return make({nullptr, nullptr, "TCC_WidSign", "TCC_HSign", nullptr, nullptr}, Bits({2, 3}), kFieldW);
    case 54: case 59:
      return make({"TCC_OffsetWSigns", "TCC_OffsetHSigns", "TCC_WidSign", "TCC_HSign", nullptr, nullptr},
                  Bits({0, 1, 2, 3}), kFieldW);
    case 57:
      return make({"TCC_Move", "TCC_ThickAsp", "TCC_WidSign", "TCC_ThickAsp", nullptr, nullptr}, Bits({0, 1, 2, 3}),
                  kFieldW);
    default: {
      const bool names = kind == 18 || kind == 65;
      return make({nullptr, nullptr, nullptr, names ? "TCC_RHouseN" : nullptr, names ? "TCC_RCCard" : "TCC_R", "TCC_Tick"},
                  Bits({3, 4, 5}), kFieldR, {on, on, on, on, on, kind == 18 ? dis : on});
    }
  }
}

QString ElementKindKey(int kind) {
  static const char* const keys[66] = {
      "DCH_Circle", "DCH_Line", "DCH_Rect", "DCH_DegreesInterior", "DCH_House", "DCH_TexturedCenterCircle",
      "DCH_CenterCircle", "DCH_DegreesExterior", "DCH_DrawHouse", "DCH_Planes", "DCH_Signes", "DCH_PPlus",
      "DCH_Lines_plus", "DCH_DegreesInteriorAlways", "DCH_DrawHousesInternal", "DCH_PlanesInt", "DCH_Aspects",
      "DCH_CenterCircleTransp", "DCH_DrawHouseName", "DCH_CenterCircleTranspEvent", "DCH_MappedCircle",
      "DCH_SignesHousePosition", "DCH_PlanesHelio", "DCH_BordureHuma", "DCH_FlechesRoue90", "DCH_LinesRoue90",
      "DCH_Lines_opp_DOctile_Roue90", "dch_drawroue90_aspects_enjolivur", "DCH_CircleDegreesRoue90",
      "DCH_DrawPlanesR90", "DCH_CalculateLinesPlanesRoue90", "DCH_DrawMipRoue90", "DCH_SignesRoue90", nullptr,
      nullptr, "DCH_AmericanPlanes", "DCH_CircleConstells", "DCH_27Dem", nullptr, nullptr, "DCH_Trans",
      "DCH_CircleNatal", "DCH_CircleChart3", "DCH_CircleChart4", "DCH_KESTARINE_PLANES", "DCH_LittleSigns",
      "DCH_PlanesUSA2", "DCH_PlanesUSA3", "DCH_CircleNatalUSA", "DCH_Bg12Signes", "DCH_Circles12Signs", nullptr,
      "DCH_SIndiaDrawAspect", "DCH_SIndiaPaintPLanes", "DCH_SIndiaHousesSigns", "DCH_SIndiaBackground",
      "DCH_NIndiaBackground", "DCH_NIndiaDrawAspect", "DCH_NIndiaPaintPLanes", "DCH_NIndiaHousesSigns", "DCH_Intpla",
      "DCH_IntplaEvent", "DCH_KestNoEv", "DCH_ExtOnlyEv", "DCH_HouseRadInt", "DCH_RadHouseNames"};
  if (kind < 0 || kind >= 66 || !keys[kind]) return QString();
  return QLatin1String(keys[kind]);
}

int ElementKindIcon(int kind) {
  switch (kind) {
    case 0: case 5: case 6: case 17: case 19: case 20: case 23: case 37: case 50: return 0;
    case 2: return 1;
    case 3: case 7: case 13: return 2;
    case 4: case 8: case 14: case 18: case 64: case 65: return 3;
    case 9: case 15: case 22: case 35: case 41: case 42: case 43: case 44: case 46: case 47: case 48: case 60:
    case 61: case 62: case 63: return 4;
    case 10: case 21: case 45: case 49: return 5;
    case 11: case 12: return 6;
    case 16: return 7;
    case 40: return 10;
    default: break;
  }
  if (kind >= 24 && kind <= 32) return 9;
  if (kind >= 51 && kind <= 59) return 11;
  return -1;
}

const std::vector<int>& OfferedElementKinds() {
  static const std::vector<int> kinds = [] {
    std::vector<int> k{3};
    for (int i = 5; i <= 32; ++i) k.push_back(i);
    k.push_back(35);
    k.push_back(37);
    for (int i = 40; i <= 50; ++i) k.push_back(i);
    for (int i = 52; i <= 65; ++i) k.push_back(i);
    return k;
  }();
  return kinds;
}

void ReadCustomColours(const QString& path) {
  QFile file(path);
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, QColor(Qt::white));
  if (!file.open(QIODevice::ReadOnly)) return;
  // Only the sixteen named entries are read; anything else in the file is left.
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.size() < 8 || !line.startsWith(QLatin1String("Color"), Qt::CaseInsensitive) || line.at(6) != u'=') continue;
    const int index = line.at(5).toUpper().unicode() - 'A';
    bool ok = false;
    const uint value = line.mid(7).toUInt(&ok, 16);
    if (index < 0 || index >= 16 || index >= QColorDialog::customCount() || !ok || value > 0xFFFFFF) continue;
    // Written as the colour value of the chart files: red in the low byte.
    QColorDialog::setCustomColor(index, QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)));
  }
}

bool WriteCustomColours(const QString& path) {
  QString text;
  for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
    text += QStringLiteral("Color%1=%2\r\n")
                .arg(QChar(u'A' + i))
                .arg(FromQColor(QColorDialog::customColor(i)) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  TSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toLatin1());
  return file.commit();
}

// ---- The lists ----

TDesignerList::TDesignerList(QWidget* parent) : QListWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  // A copy, never a move: the list's own rows are the designer's to change.
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setMouseTracking(true);
  setIconSize(QSize(16, 16));
}

int TDesignerList::RowAt(const QPoint& viewportPoint) const {
  const QModelIndex index = indexAt(viewportPoint);
  return index.isValid() ? index.row() : count();
}

QMimeData* TDesignerList::DragData(int row) const {
  auto* data = new QMimeData;
  data->setData(QLatin1String(kDragFormat), (objectName() + u'\n' + QString::number(row)).toUtf8());
  return data;
}

QMimeData* TDesignerList::mimeData(const QList<QListWidgetItem*>& items) const {
  return DragData(items.isEmpty() ? -1 : row(items.first()));
}

QStringList TDesignerList::mimeTypes() const { return {QLatin1String(kDragFormat)}; }

Qt::DropActions TDesignerList::supportedDropActions() const { return Qt::CopyAction; }

void TDesignerList::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TDesignerList::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasFormat(QLatin1String(kDragFormat))) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TDesignerList::dropEvent(QDropEvent* event) {
  const QStringList parts = QString::fromUtf8(event->mimeData()->data(QLatin1String(kDragFormat))).split(u'\n');
  if (parts.size() != 2) return event->ignore();
  bool ok = false;
  const int sourceRow = parts.at(1).toInt(&ok);
  if (!ok) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit RowDropped(parts.at(0), sourceRow, RowAt(event->position().toPoint()));
}

// ---- The designer ----

TToolCreateChart* OpenChartDesigner() { return OpenDesigner().data(); }

TToolCreateChart::TToolCreateChart(QWidget* owner, bool heliocentric)
    : QWidget(owner, Qt::Window), Heliocentric(heliocentric) {
  setObjectName(QStringLiteral("ToolCreateChart"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Créer ou modifier une carte du ciel"));
  BuildControls();
  FormCreate();
  OpenDesigner() = this;
  // 1.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Busy = true;
  BackupDone = false;
  BeginEditing();
  // 2.
  FillOperations();
  // 3.
  ReloadDesign(0);
  UndoElements = Elements;
  ShowKindFields(Elements.empty() ? 0 : Elements.front().Figure);
  Busy = false;
  // 4. Beside the chart: on the side the information panel leaves free.
  adjustSize();
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const int screenHeight = screen ? screen->availableGeometry().height() : 768;
  const int left = Vars.AlignInfosRight && owner ? owner->width() - width() - 2 : 2;
  move(owner ? owner->mapToGlobal(QPoint(std::max(0, left), 0)).x() : left, std::max(0, (screenHeight - height()) / 2));
  QGuiApplication::restoreOverrideCursor();
  if (ListBox3->count() > 0) ListBox3->setCurrentRow(0);
  ShowElement();
  Modified = false;
}

TToolCreateChart::~TToolCreateChart() {
  if (OpenDesigner() == this) OpenDesigner() = nullptr;
}

void TToolCreateChart::BuildControls() {
  auto button = [this](const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  auto label = [](const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // Construction.
  auto* construction = new QWidget;
  construction->setObjectName(QStringLiteral("TabSheet1"));
  ListBox4 = new TDesignerList(construction);
  ListBox4->setObjectName(QStringLiteral("ListBox4"));
  ListBox3 = new TDesignerList(construction);
  ListBox3->setObjectName(QStringLiteral("ListBox3"));
  ListBox3->installEventFilter(this);
  SpeedButton1 = button("SpeedButton1", QStringLiteral("Ajouter l'objet sélectionné"), construction);
  SpeedButton2 = button("SpeedButton2", QStringLiteral("Retirer l'objet sélectionné"), construction);
  SpeedButton3 = button("SpeedButton3", QStringLiteral("Vers le début"), construction);
  SpeedButton4 = button("SpeedButton4", QStringLiteral("Vers la fin"), construction);
  UndoButton = button("UndoButton", QStringLiteral("Annuler modifications"), construction);
  ActualizeButton = button("ActualizeButton", QStringLiteral("Actualiser"), construction);
  PDJButton7 = button("PDJButton7", QStringLiteral("Nouveau"), construction);
  Label16 = label("Label16", QString(), construction);
  Label16->setWordWrap(true);
  {
    auto* grid = new QGridLayout(construction);
    grid->addWidget(label("Label13", QStringLiteral("Éléments disponibles"), construction), 0, 0);
    grid->addWidget(label("Label14", QStringLiteral("Éléments de la carte, dans l'ordre du dessin"), construction), 0, 2);
    grid->addWidget(ListBox4, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) middle->addWidget(b);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(ListBox3, 1, 2);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {UndoButton, ActualizeButton, PDJButton7}) row->addWidget(b);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 3);
    grid->addWidget(Label16, 3, 0, 1, 3);
  }
  PageControl1->addTab(construction, QStringLiteral("Construction"));

  // Colours.
  auto* colours = new QWidget;
  colours->setObjectName(QStringLiteral("TabSheet2"));
  Panel1 = new QWidget(colours);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  const char* colourNames[4] = {"PDJButtonColor", "PDJButtonBkColor", "PDJButtonHouse", "PDJButtoncolortext"};
  const char* colourTexts[4] = {"Couleur", "Couleur du fond", "Couleur maisons sec.", "Couleur texte"};
  auto* panel1 = new QGridLayout(Panel1);
  for (int i = 0; i < 4; ++i) {
    ColourButtons[size_t(i)] = button(colourNames[i], QString::fromUtf8(colourTexts[i]), Panel1);
    panel1->addWidget(ColourButtons[size_t(i)], i, 0);
  }
  TextureImage = label("TextureImage", QString(), Panel1);
  TextureImage->setFixedSize(96, 96);
  TextureImage->setScaledContents(true);
  Changer = button("Changer", QStringLiteral("Changer texture"), Panel1);
  panel1->addWidget(TextureImage, 0, 1, 3, 1);
  panel1->addWidget(Changer, 3, 1);
  Panel2 = new QWidget(colours);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panel2 = new QGridLayout(Panel2);
  panel2->addWidget(label("Label18", QStringLiteral("Couleurs des douze signes"), Panel2), 0, 0, 1, 3);
  static const char* const signs[12] = {"Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge",
                                        "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};
  for (int s = 0; s < 12; ++s) {
    const QByteArray name = "SignButton" + QByteArray::number(s + 1);
    SignButtons[size_t(s)] = button(name.constData(), QString::fromUtf8(signs[s]), Panel2);
    panel2->addWidget(SignButtons[size_t(s)], 1 + s / 3, s % 3);
  }
  Label17 = button("Label17", QStringLiteral("Modifier couleur"), colours);
  {
    auto* layout = new QVBoxLayout(colours);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addWidget(Label17, 0, Qt::AlignLeft);
    layout->addStretch();
  }
  PageControl1->addTab(colours, QStringLiteral("Couleurs"));

  // Coordinates.
  auto* coordinates = new QWidget;
  coordinates->setObjectName(QStringLiteral("TabSheet3"));
  auto* grid = new QGridLayout(coordinates);
  static const char* const fieldNames[6] = {"X", "Y", "W", "H", "Rayon", "Epaisseur"};
  for (int i = 0; i < 6; ++i) {
    FieldLabels[size_t(i)] = label(QByteArray("FieldLabel" + QByteArray::number(i + 1)).constData(),
                                   QLatin1String(fieldNames[i]), coordinates);
    auto* edit = new QLineEdit(coordinates);
    edit->setObjectName(QStringLiteral("SpinEdit%1").arg(i + 1));
    // Digits only: geometry is never negative.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit));
    edit->installEventFilter(this);
    Fields[size_t(i)] = edit;
    ActivateButtons[size_t(i)] =
        button(QByteArray("Activate" + QByteArray::number(i + 1)).constData(), QStringLiteral("Activer la valeur"), coordinates);
    grid->addWidget(FieldLabels[size_t(i)], i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(ActivateButtons[size_t(i)], i, 2);
  }
  Redraw1 = button("Redraw1", QStringLiteral("Redessiner"), coordinates);
  Redraw2 = button("Redraw2", QStringLiteral("Redessiner"), coordinates);
  PDJButton4 = button("PDJButton4", QStringLiteral("Rafraîchir"), coordinates);
  CheckBox1 = new QCheckBox(QStringLiteral("Rafraichissement auto"), coordinates);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);
  PDJButton4->setEnabled(false);
  grid->addWidget(Redraw1, 6, 0);
  grid->addWidget(Redraw2, 6, 2);
  grid->addWidget(PDJButton4, 7, 0);
  grid->addWidget(CheckBox1, 7, 1, 1, 2);
  PageControl1->addTab(coordinates, QStringLiteral("Coordonnées"));

  Button4 = button("Button4", QStringLiteral("Restituer modèle"), this);
  Button1 = button("Button1", QStringLiteral("Ouvrir"), this);
  Button2 = button("Button2", QStringLiteral("Sauver"), this);
  PDJButton3 = button("PDJButton3", QStringLiteral("Fermer"), this);
  HelpButton = button("Aide", QStringLiteral("Aide"), this);
  Label15 = label("Label15", QString(), this);
  QFont bold = Label15->font();
  bold.setBold(true);
  Label15->setFont(bold);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label15);
  layout->addWidget(PageControl1);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {Button4, Button1, Button2}) bottom->addWidget(b);
  bottom->addStretch();
  bottom->addWidget(HelpButton);
  bottom->addWidget(PDJButton3);
  layout->addLayout(bottom);

  connect(SpeedButton1, &QPushButton::clicked, this, [this] { AddSelectedOperation(); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { RemoveSelectedElement(); });
  connect(SpeedButton3, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(SpeedButton4, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(UndoButton, &QPushButton::clicked, this, [this] { Undo(); });
  connect(ActualizeButton, &QPushButton::clicked, this, [this] { ShowElement(); });
  connect(PDJButton7, &QPushButton::clicked, this, [this] { NewDesign(); });
  connect(ListBox3, &QListWidget::currentRowChanged, this, [this] {
    if (!Busy) ShowElement();
  });
  connect(ListBox3, &TDesignerList::RowDropped, this, &TToolCreateChart::ConstructionDrop);
  for (TDesignerList* list : {ListBox3, ListBox4})
    connect(list, &QListWidget::itemEntered, this, [this, list](QListWidgetItem* item) {
      Label16->setText(item->text());
      list->setToolTip(item->text());
    });
  connect(ListBox4, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Label16->setText(item->text()); });
  for (int i = 0; i < 4; ++i) connect(ColourButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { ChooseColour(i); });
  for (int s = 0; s < 12; ++s)
    connect(SignButtons[size_t(s)], &QPushButton::clicked, this, [this, s] { ChooseColour(10 + s + 1); });
  connect(Changer, &QPushButton::clicked, this, [this] { ChangeTexture(); });
  connect(Label17, &QPushButton::clicked, this, [this] { ApplyColours(); });
  for (int i = 0; i < 6; ++i) {
    connect(ActivateButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { ActivateField(i); });
    connect(Fields[size_t(i)], &QLineEdit::returnPressed, this, [this, i] { ActivateField(i); });
  }
  // A thickness is written as it is typed.
  connect(Fields[kFieldThick], &QLineEdit::textEdited, this, [this] { ActivateField(kFieldThick); });
  connect(Redraw1, &QPushButton::clicked, this, [this] { RedrawAll(); });
  connect(Redraw2, &QPushButton::clicked, this, [this] { RedrawAll(); });
  connect(PDJButton4, &QPushButton::clicked, this, [this] {
    const TKindFields f = KindFieldsOf(FieldKind);
    const TRecChart* e = SelectedElement();
    Highlight(e && f.Highlight >= 0 ? FieldOf(*const_cast<TRecChart*>(e), f.Highlight) : 0);
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { PDJButton4->setEnabled(!on); });
  connect(Button4, &QPushButton::clicked, this, [this] { Restore(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Open(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Save(); });
  connect(PDJButton3, &QPushButton::clicked, this, [this] { CloseDesigner(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { emit HelpRequested(HelpTopic::ChartDesigner); });
}

void TToolCreateChart::FormCreate() {
  TranslateForm(this);
  Panel1->setVisible(true);
  Panel2->setVisible(false);
  Closing = false;
  for (int i = 0; i < PageControl1->count(); ++i) {
    QWidget* page = PageControl1->widget(i);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ToQColor(15460314));
    page->setPalette(palette);
  }
  auto setText = [](QPushButton* b, const char* key) {
    const QString text = GetResText(QLatin1String(key));
    if (!text.isEmpty()) b->setText(text);
  };
  setText(PDJButton3, "close_Win");
  setText(HelpButton, "_30117");
  setText(Button1, "dg_cr1");
  setText(Button2, "dg_cr2");
  Button1->setToolTip(GetResText(QStringLiteral("dg_cr3")));
  Button2->setToolTip(GetResText(QStringLiteral("dg_cr4")));
  if (const QString t = GetResText(QStringLiteral("Dinf_6")); !t.isEmpty()) PageControl1->setTabText(2, t);
  if (const QString t = GetResText(QStringLiteral("TCC_colors")); !t.isEmpty()) PageControl1->setTabText(1, t);
  // The lists take the system's title font.
  const QFont font = QApplication::font("QMenu");
  ListBox3->setFont(font);
  ListBox4->setFont(font);
}

void TToolCreateChart::FillOperations() {
  ListBox4->clear();
  PaletteKinds.clear();
  for (int kind : OfferedElementKinds()) {
    AddKindRow(ListBox4, kind)->setData(Qt::UserRole, kind);
    PaletteKinds.push_back(kind);
  }
}

int TToolCreateChart::SelectedRow() const {
  const int row = ListBox3->currentRow();
  return row >= 0 && row < int(Elements.size()) ? row : -1;
}

TRecChart* TToolCreateChart::SelectedElement() {
  const int row = SelectedRow();
  return row < 0 ? nullptr : &Elements[size_t(row)];
}

bool TToolCreateChart::SaveWorkingDesign() {
  if (Busy) return true;
  if (Chartsdatas().SaveDesign(Vars.ChartType, Elements)) return true;
  ShowErrorBox(GetResText(QStringLiteral("TCC_ErrStore")));
  return false;
}

void TToolCreateChart::ReloadDesign(int row) {
  const bool wasBusy = Busy;
  Busy = true;
  Chartsdatas().LoadDesign(Elements);
  ElementCount = Chartsdatas().ElementCount();
  Label15->setText(DesignName());
  ListBox3->clear();
  RowIcons.clear();
  for (const TRecChart& e : Elements) {
    AddKindRow(ListBox3, e.Figure);
    RowIcons.push_back(ElementKindIcon(e.Figure));
  }
  if (row >= 0 && row < ListBox3->count()) ListBox3->setCurrentRow(row);
  Busy = wasBusy;
  ShowElement();
}

void TToolCreateChart::ShowColourButton(QPushButton* button, TColor colour) {
  const QColor c = ToQColor(PaletteColor(colour));
  button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                            .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
  button->setProperty("colour", QVariant::fromValue(uint(colour)));
}

void TToolCreateChart::ShowElement() {
  TRecChart* e = SelectedElement();
  if (!e) return;
  const bool wasBusy = Busy;
  Busy = true;
  if (e->Figure == 49) {
    Panel2->setVisible(true);
    Panel1->setVisible(false);
    for (int s = 0; s < 12; ++s) ShowColourButton(SignButtons[size_t(s)], e->SignColors[size_t(s)]);
  } else {
    Panel2->setVisible(false);
    Panel1->setVisible(true);
    ShowColourButton(ColourButtons[0], e->Color);
    ShowColourButton(ColourButtons[1], e->BkColor);
    QPushButton* house = ColourButtons[2];
    QPushButton* text = ColourButtons[3];
    house->setStyleSheet(QString());
    text->setStyleSheet(QString());
    house->setEnabled(false);
    text->setEnabled(false);
    if (e->Figure == 8 || e->Figure == 14 || e->Figure == 64) {
      house->setEnabled(true);
      ShowColourButton(house, e->H);
      text->setEnabled(true);
      ShowColourButton(text, e->R);
    } else if (e->Figure == 10 || e->Figure == 45) {
      // The button shows the field it writes.
      house->setEnabled(true);
      ShowColourButton(house, e->W);
    }
  }
  for (int i = 0; i < 6; ++i) Fields[size_t(i)]->setText(QString::number(FieldOf(*e, i)));
  const QString texture = e->Figure == 49 ? QString() : QFileInfo(e->Texture).fileName();
  CurrentTexture = texture;
  if (!texture.isEmpty()) {
    QPixmap picture(LangResPath(QStringLiteral("images/") + texture));
    TextureImage->setPixmap(picture);
    TextureImage->setVisible(true);
  } else {
    TextureImage->clear();
    TextureImage->setVisible(false);
  }
  ShowKindFields(e->Figure);
  Busy = wasBusy;
}

void TToolCreateChart::ShowKindFields(int kind) {
  if (kind < 0) kind = 0;
  FieldKind = kind;
  const TKindFields f = KindFieldsOf(kind);
  for (int i = 0; i < 6; ++i) {
    QLineEdit* edit = Fields[size_t(i)];
    QLabel* caption = FieldLabels[size_t(i)];
    QPushButton* activate = ActivateButtons[size_t(i)];
    switch (f.States[size_t(i)]) {
      case TKindFields::Unchanged: break;
      case TKindFields::Off:
        edit->clear();
        edit->setEnabled(false);
        caption->setEnabled(false);
        activate->setEnabled(false);
        break;
      case TKindFields::On:
      case TKindFields::Disabled: {
        const bool on = f.States[size_t(i)] == TKindFields::On;
        caption->setText(GetResText(QLatin1String(f.Keys[size_t(i)])));
        caption->setEnabled(true);
        edit->setEnabled(on);
        activate->setEnabled(on);
        break;
      }
    }
  }
  // The captions of the colour buttons follow the kind.
  const QString background = GetResText(kind == 28 ? QStringLiteral("TCC_Coltxt") : QStringLiteral("TCC_backcol"));
  if (!background.isEmpty()) ColourButtons[1]->setText(background);
  const QString house = kind == 14 ? GetResText(QStringLiteral("TCC_ColCu"))
                        : kind == 8 || kind == 64 ? GetResText(QStringLiteral("TCC_CarColCu"))
                                                  : FormChildCaption(objectName(), QStringLiteral("PDJButtonHouse"));
  if (!house.isEmpty()) ColourButtons[2]->setText(house);
  if (kind == 8 || kind == 64)
    if (const QString t = GetResText(QStringLiteral("TCC_Coltxt")); !t.isEmpty()) ColourButtons[3]->setText(t);
  const TRecChart* e = SelectedElement();
  int radius = 0;
  if (e && f.Highlight >= 0) radius = FieldOf(*const_cast<TRecChart*>(e), f.Highlight);
  if (!Busy || e) Highlight(radius);
}

void TToolCreateChart::SetElementField(int field, int value) {
  TRecChart* e = SelectedElement();
  if (Busy || !e || field < 0 || field > 5) return;
  if (KindFieldsOf(e->Figure).Writes & (1u << field)) FieldOf(*e, field) = value;
  SaveWorkingDesign();
}

void TToolCreateChart::Highlight(int radius) {
  if (radius != 0) {
    highlight_ = QRect(DrawnChartCentreX - radius, DrawnChartCentreY - radius, 2 * radius, 2 * radius);
    SaveWorkingDesign();
    SendToMain(WM_CHARTMODELSCHANGED, 1, highlight_);
  } else {
    ++DesignVersion();
    SendToMain(WM_RESETCHART);
  }
}

void TToolCreateChart::ElementsChanged(int row) {
  Modified = true;
  SaveWorkingDesign();
  ReloadDesign(std::clamp(row, 0, std::max(0, int(Elements.size()) - 1)));
  ShowKindFields(SelectedElement() ? SelectedElement()->Figure : 0);
}

void TToolCreateChart::AddSelectedOperation() {
  const int row = SelectedRow();
  const int operation = ListBox4->currentRow();
  if (Busy) return;
  // A design needs one element to insert after.
  if (row < 0 || operation < 0 || operation >= int(PaletteKinds.size())) {
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrInsert")));
    return;
  }
  TRecChart e;
  e.Figure = PaletteKinds[size_t(operation)];
  e.Color = e.BkColor = 0;
  e.Thick = 1;
  switch (e.Figure) {
    case 3: case 7: case 13: case 28: e.X = 170; e.Y = 160; e.W = 3; e.H = 5; e.R = 7; break;
    case 52: case 53: case 54: case 55: case 56: case 58: case 59: e.X = 20; e.Y = 20; e.W = 100; e.H = 100; e.R = 180; break;
    case 57: e.X = 133; e.Y = 20; e.W = 100; e.H = 100; e.R = 180; break;
    default: e.X = 100; e.Y = 96; e.W = 102; e.H = 104; e.R = 180; break;
  }
  if (e.Figure == 5) e.Texture = QStringLiteral("paper2.jpg");
  Elements.insert(Elements.begin() + row + 1, e);
  ElementsChanged(row + 1);
}

void TToolCreateChart::RemoveSelectedElement() {
  const int row = SelectedRow();
  if (Busy || row < 0) return;
  if (AskYesNo(FormatResText(QStringLiteral("TCC_DelOpGr"), ListBox3->item(row)->text())) != mrYes) return;
  Elements.erase(Elements.begin() + row);
  ElementsChanged(row);
}

void TToolCreateChart::MoveSelected(int step) {
  const int row = SelectedRow();
  const int to = row + step;
  if (Busy || row < 0 || to < 0 || to >= int(Elements.size())) return;
  std::swap(Elements[size_t(row)], Elements[size_t(to)]);
  ElementsChanged(to);
}

void TToolCreateChart::MoveElement(int from, int to) {
  const int count = int(Elements.size());
  if (Busy || from < 0 || from >= count) return;
  if (to >= count) to = count - 1;
  if (to < 0 || to == from) return;
  TRecChart moved = Elements[size_t(from)];
  Elements.erase(Elements.begin() + from);
  Elements.insert(Elements.begin() + to, moved);
  // The row dragged from stays selected, as the list's own drag leaves it.
  ElementsChanged(from);
}

void TToolCreateChart::ConstructionDrop(const QString& source, int sourceRow, int row) {
  if (source == ListBox3->objectName()) {
    MoveElement(sourceRow, row);
  } else if (source == ListBox4->objectName()) {
    // An operation dropped on a row is inserted after it.
    if (sourceRow < 0 || sourceRow >= ListBox4->count()) return;
    ListBox4->setCurrentRow(sourceRow);
    if (ListBox3->count() > 0) ListBox3->setCurrentRow(std::min(row, ListBox3->count() - 1));
    AddSelectedOperation();
  }
}

void TToolCreateChart::Undo() {
  if (Busy) return;
  const int row = SelectedRow();
  Elements = UndoElements;
  SaveWorkingDesign();
  ReloadDesign(std::clamp(row, 0, std::max(0, int(Elements.size()) - 1)));
  Highlight(0);
  Modified = true;
  ApplyColours();
}

void TToolCreateChart::ApplyColours() {
  SaveWorkingDesign();
  ++DesignVersion();
  SendToMain(WM_CHARTMODELSCHANGED, 1, highlight_);
}

void TToolCreateChart::ChangeTexture() {
  TRecChart* e = SelectedElement();
  if (!e) {
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrSelLine")));
    return;
  }
  TDlgTextures dialog(this);
  // The dialog opens on the element's texture when the list holds it.
  const int at = dialog.TextureList.indexOf(QFileInfo(e->Texture).fileName(), 0);
  if (at >= 0) dialog.UpDown1->setValue(int(at));
  if (dialog.exec() != QDialog::Accepted || dialog.TextureFile.isEmpty()) return;
  e = SelectedElement();
  if (!e) return;
  e->Texture = QFileInfo(dialog.TextureFile).fileName();
  SaveWorkingDesign();
  ShowElement();
  Modified = true;
  ApplyColours();
}

void TToolCreateChart::ChooseColour(int button) {
  TRecChart* e = SelectedElement();
  if (Busy || !e) return;
  const bool sign = button > 10;
  if (sign != (e->Figure == 49)) return;
  QPushButton* shown = sign ? SignButtons[size_t(button - 11)] : ColourButtons[size_t(button)];
  QColorDialog dialog(ToQColor(PaletteColor(TColor(shown->property("colour").toUInt()))), this);
  dialog.setObjectName(QStringLiteral("ColorDialog1"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const QString coloursFile = LangResPath(ColoursFile());
  ReadCustomColours(coloursFile);
  if (dialog.exec() != QDialog::Accepted) return;
  WriteCustomColours(LanguageFolder() + ColoursFile());
  e = SelectedElement();
  if (!e) return;
  const TColor colour = FromQColor(dialog.selectedColor());
  ShowColourButton(shown, colour);
  if (sign) {
    e->SignColors[size_t(button - 11)] = colour;
  } else {
    switch (button) {
      case 0: e->Color = int32_t(colour); break;
      case 1: e->BkColor = int32_t(colour); break;
      // Kinds 10 and 45 keep the colour the button shows, W; the houses' kinds H.
      case 2: (e->Figure == 10 || e->Figure == 45 ? e->W : e->H) = int32_t(colour); break;
      default: e->R = int32_t(colour); break;
    }
  }
  SaveWorkingDesign();
  Modified = true;
  Highlight(0);
}

bool TToolCreateChart::AutoRefresh() const { return CheckBox1->isChecked(); }

void TToolCreateChart::ActivateField(int field) {
  if (Busy || field < 0 || field > 5) return;
  const QString text = Fields[size_t(field)]->text().trimmed();
  LastField = field + 1;
  if (text.isEmpty()) return;
  SetElementField(field, text.toInt());
  Modified = true;
  if (!AutoRefresh()) return;
  // The ring follows the value of the kind's own radius, the chart the new value.
  const TKindFields f = KindFieldsOf(FieldKind);
  const TRecChart* e = SelectedElement();
  Highlight(e && f.Highlight >= 0 ? FieldOf(*const_cast<TRecChart*>(e), f.Highlight) : 0);
}

void TToolCreateChart::RedrawAll() {
  TRecChart* e = SelectedElement();
  if (Busy || !e) return;
  const int kept = LastField;
  std::vector<int> order{kFieldX, kFieldY};
  if (e->Figure != 49) order.insert(order.end(), {kFieldW, kFieldR, kFieldH, kFieldThick});
  for (int field : order) {
    const QString text = Fields[size_t(field)]->text().trimmed();
    if (!text.isEmpty()) SetElementField(field, text.toInt());
  }
  Modified = true;
  const int field = kept > 0 ? kept - 1 : kFieldThick;
  Highlight(Fields[size_t(field)]->text().toInt());
}

bool TToolCreateChart::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (int i = 0; i < 6; ++i)
      if (watched == Fields[size_t(i)]) LastField = i + 1;
  if (watched == ListBox3 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      RemoveSelectedElement();
      return true;
    }
    if (key->modifiers() & Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Design management ----

void TToolCreateChart::BeginEditing() {
  if (BackupDone) return;
  if (!Chartsdatas().BackupDesigns()) {
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrStore")));
    return;
  }
  BackupDone = true;
}

void TToolCreateChart::CancelEditing() {
  if (!BackupDone) return;
  if (!Chartsdatas().RestoreBackupDesigns()) ShowErrorBox(GetResText(QStringLiteral("TCC_ErrStore")));
  highlight_ = QRect();
  ++DesignVersion();
  SendToMain(WM_CHARTMODELSCHANGED, 0, highlight_);
}

void TToolCreateChart::KeepAsAccepted() {
  // A design saved under its name becomes the way back: a later "No" to keeping the
  // changes never takes back a design the astrologer saved meanwhile.
  UndoElements = Elements;
  Modified = false;
  if (BackupDone && !Chartsdatas().BackupDesigns()) ShowErrorBox(GetResText(QStringLiteral("TCC_ErrStore")));
}

void TToolCreateChart::AskKeepChanges() {
  if (!Modified) return;
  if (AskYesNo(GetResText(QStringLiteral("TCC_AcceptMod"))) == mrNo) {
    Elements = UndoElements;
    CancelEditing();
    SaveWorkingDesign();
    Chartsdatas().LoadDesignNames();
    Modified = false;
  } else {
    // Kept for now, not saved: a later "No" still goes back to the designs as they were when
    // the designer opened.
    SaveWorkingDesign();
    Modified = false;
  }
}

QString TToolCreateChart::DesignName() {
  if (Vars.ChartType > 100) Vars.ChartType = 0;
  return Chartsdatas().DesignName(Vars.ChartType);
}

void TToolCreateChart::LoadDesignInto(int design) {
  Vars.ChartType = uint8_t(design);
  Chartsdatas().LoadDesign(Elements);
  ElementCount = Chartsdatas().ElementCount();
}

void TToolCreateChart::LoadShippedDesign(int design) {
  Vars.ChartType = uint8_t(design);
  Chartsdatas().LoadDesignFromTable(Elements, QStringLiteral("charts_shipped"), design);
  ElementCount = Chartsdatas().ElementCount();
  UndoElements = Elements;
  Modified = true;
}

void TToolCreateChart::Open() {
  AskKeepChanges();
  SaveWorkingDesign();
  TDlgChoose_Chart dialog(this);
  dialog.Picker->DeleteButton->setVisible(false);
  if (dialog.exec() == QDialog::Accepted) {
    Modified = false;
    ReloadDesign(0);
    // Undo goes back to the design opened, never writes the one left over it.
    UndoElements = Elements;
    Highlight(0);
  }
  Label15->setText(DesignName());
}

int TToolCreateChart::DesignForName(const QString& name, int current) {
  const int named = Chartsdatas().DesignNumberOfName(name);
  if (named == current) return current;
  if (named >= 0) {
    // Another design of that name is replaced only when the astrologer says so.
    if (AskYesNo(FormatResText(QStringLiteral("TCC_QReplaceName"), name.trimmed())) != mrYes) return -1;
    return named;
  }
  const int made = Chartsdatas().NewDesign(name.trimmed());
  // The setting that selects a design holds numbers up to 100.
  if (made > 100) {
    Chartsdatas().DeleteDesign(made);
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrFull")));
    return -1;
  }
  if (made < 0) ShowErrorBox(GetResText(QStringLiteral("TCC_ErrStore")));
  return made;
}

void TToolCreateChart::WriteAsDesign(int design) {
  Vars.ChartType = uint8_t(design);
  SaveWorkingDesign();
  ReloadDesign(0);
  KeepAsAccepted();
  Chartsdatas().LoadDesignNames();
  Label15->setText(DesignName());
  Highlight(0);
}

void TToolCreateChart::NewDesign() {
  AskKeepChanges();
  TDlgSave_Chart dialog(this);
  dialog.setWindowTitle(GetResText(QStringLiteral("TCC_SaveNew")));
  dialog.ListBox1->setEnabled(true);
  dialog.Edit1->clear();
  if (dialog.exec() != QDialog::Accepted) {
    SaveWorkingDesign();
    Modified = false;
    Label15->setText(DesignName());
    return;
  }
  const QString name = dialog.Edit1->text().trimmed();
  if (name.isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrSName")));
    return;
  }
  const int base = dialog.ChosenDesign >= 0 ? dialog.ChosenDesign : int(Vars.ChartType);
  // The new design is a copy of the one chosen in the list; its own name opens it.
  const int target = DesignForName(name, base);
  if (target < 0) return;
  LoadDesignInto(base);
  WriteAsDesign(target);
}

void TToolCreateChart::Save() {
  TDlgSave_Chart dialog(this);
  dialog.setWindowTitle(GetResText(QStringLiteral("TCC_TitleSave")));
  const int current = Vars.ChartType;
  dialog.Edit1->setText(DesignName());
  // Cancel leaves everything as it is, the changes still to be kept or not.
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.Edit1->text().trimmed();
  if (name.isEmpty()) {
    ShowErrorBox(GetResText(QStringLiteral("TCC_ErrSName")));
    return;
  }
  const int target = DesignForName(name, current);
  if (target < 0) return;
  if (target != current) {
    // Saved under another design: the design opened goes back to what it was.
    const TArrayChart edited = Elements;
    Elements = UndoElements;
    SaveWorkingDesign();
    Elements = edited;
  }
  WriteAsDesign(target);
}

void TToolCreateChart::Restore() {
  TDlgRestoreChart dialog(this);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenDesign < 0) return;
  if (AskYesNo(GetResText(QStringLiteral("TCC_QReplace"))) != mrYes) return;
  LoadShippedDesign(dialog.ChosenDesign);
  SaveWorkingDesign();
  Busy = true;
  ReloadDesign(0);
  ShowKindFields(Elements.empty() ? 0 : Elements.front().Figure);
  Busy = false;
  Highlight(0);
}

void TToolCreateChart::StorePreview() {
  TWindowService* window = WindowService();
  TAstroEvent* chart = window && window->CurrentIsChartTab() ? window->CurrentChart() : nullptr;
  if (!chart) return;
  int percent = 50;
  while (ScaleToScreen(560, false) / 100.0 * percent > 220 && percent > 1) --percent;
  const QString file = LanguageFolder() + QStringLiteral("__tempfile__3838.png");
  QFile::remove(file);
  const bool drawn = SaveChartImage(this, *chart, ChartRotationAngle(*chart, 0, false), percent, file, true);
  QImage picture(file);
  QFile::remove(file);
  if (!drawn || picture.isNull()) return;
  if (picture.width() > 220) picture = picture.scaledToWidth(220, Qt::SmoothTransformation);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  Chartsdatas().SaveDesignPreview(Vars.ChartType, png);
}

void TToolCreateChart::CloseDesigner() { close(); }

void TToolCreateChart::closeEvent(QCloseEvent* event) {
  if (!Closing) {
    AskKeepChanges();
    Closing = true;
    try {
      StorePreview();
    } catch (...) {
    }
  }
  FormDestroy();
  event->accept();
}

void TToolCreateChart::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Elements.clear();
  UndoElements.clear();
  highlight_ = QRect();
  ++DesignVersion();
  SendToMain(WM_CHARTMODELSCHANGED, 0, highlight_);
  PostToMain(WM_CHARTMODELSCHANGED, 1, highlight_);
}

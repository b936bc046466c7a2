#include "mainwindow/Shortcuts.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

constexpr int VK_HOME = 36, VK_INSERT = 45, VK_SUBTRACT = 109, VK_F1 = 112, VK_F12 = 123, VK_RCONTROL = 163;

// X11 keysym of the right Ctrl key, which Qt does not tell from the left one otherwise.
constexpr quint32 XK_Control_R = 0xffe4;

}  // namespace

const std::vector<TShortcut>& ShortcutTable() {
  using S = TShortcutSpecial;
  static const std::vector<TShortcut> table = {
      // Home alone: the key that served the same command beside it on some keyboards (the
      // "!" key of the French layout, the "`" key of the British one) types its character.
      {VK_HOME, ModNone, "Anlyserdelarvolution1"},
      {VK_INSERT, ModNone, "Fentredinformations1"},
      {'1', ModAlt, "Placidus1"},
      {'1', ModCtrl, nullptr, S::DivisionZero},
      {'2', ModAlt, "Regiomontanus1"},
      {'3', ModAlt, "Koch1"},
      {'4', ModAlt, "Campanus1"},
      {'5', ModAlt, "Hindoueclassique1"},
      {'6', ModAlt, "Egales1"},
      {'7', ModAlt, "Antique1"},
      {'8', ModAlt, "Topocentrique1"},
      {'B', ModCtrl, "Thmenatal1"},
      {'C', ModAlt, "Cartesmultiples1"},
      {'C', ModCtrl, "Copierdanslepressepapiers1"},
      {'D', ModAlt, "Didacticiel1"},
      {'D', ModShift, "Domificationduthmenatal1"},
      {'D', ModCtrl, "Datesdesdirections1"},
      {'E', ModShift, "Ephmrides1"},
      {'H', ModCtrl, "Progressionstertaires1"},
      {'I', ModCtrl, "Rvolutionsolaireprogresse1"},
      {'K', ModCtrl, "Progressionssymboliquesprimaires1"},
      {'L', ModCtrl, "Liste_des_thmes_ouverts"},
      {'L', ModAlt, "NouvelleLune1"},
      {'M', ModCtrl, "Modifier1"},
      {'N', ModCtrl, "Nouveau1"},
      {'O', ModCtrl, "Ouvrirdanslerpertoirecourant1"},
      {'P', ModAlt, "ActionOptionsDlg1"},
      {'P', ModCtrl, "PrintChart1"},
      {'R', ModAlt, "Resonnance"},
      {'R', ModCtrl, "Redessinerlafenetre1"},
      {'S', ModCtrl, "Sauver1"},
      {'T', ModAlt, "Tableaudessymboles1"},
      {'V', ModCtrl, nullptr, S::ReturnPlace},
      {'X', ModAlt, "Atlasgeo"},
      {'Z', ModAlt, "Zodiaque1"},
      {VK_F1, ModAny, nullptr, S::Help},
      {VK_F1 + 1, ModNone, "Tableaudesaspects1"},
      {VK_F1 + 1, ModCtrl, "Tableaudesdistances1"},
      {VK_F1 + 2, ModAlt, "Speculum2"},
      {VK_F1 + 2, ModCtrl, "Thmehorairedpendantdomnatale1"},
      {VK_F1 + 2, ModNone, "Interaspectscomplets1"},
      {VK_F1 + 3, ModAlt, "Quitter1"},
      {VK_F1 + 3, ModNone, "Ephmridescompltes1"},
      {VK_F1 + 4, ModNone, "Rvolutionsolaire3"},
      {VK_F1 + 4, ModShift, "SoleilsurAsc1"},
      {VK_F1 + 5, ModNone, "Progressionssecondaires1"},
      {VK_F1 + 5, ModCtrl, "Progressionsconverses1"},
      {VK_F1 + 6, ModCtrl, "Priodesplantaires2"},
      {VK_F1 + 6, ModAlt, "Declinaisonsdiverses1"},
      {VK_F1 + 7, ModNone, "Rvolutionlunaire1"},
      {VK_F1 + 7, ModCtrl, "Informationscomplmentaires1"},
      {VK_F1 + 8, ModCtrl, "Cequelunapportelautre1"},
      {VK_F1 + 8, ModNone, "TransitsListedaspects1"},
      {VK_F1 + 8, ModAlt, "Ephemridesgraphiques1"},
      {VK_F1 + 10, ModNone, "Aspects1"},
      {VK_F1 + 10, ModCtrl, "Thmequotidien1"},
      {VK_F12, ModNone, "Ashtakavarga_gochar"},
      {VK_F12, ModAlt, "Gnrerdesphmrides1"},
      {VK_F12, ModCtrl, "Anstices1"},
      {VK_RCONTROL, ModAny, nullptr, S::PeriodsOnDate},
  };
  return table;
}

const TShortcut* FindShortcut(int key, int modifier) {
  for (const TShortcut& row : ShortcutTable())
    if (row.key == key && (row.modifier == ModAny || row.modifier == modifier)) return &row;
  return nullptr;
}

QString ShortcutText(const TShortcut& row) {
  QString key;
  if (row.key >= VK_F1 && row.key <= VK_F12)
    key = QStringLiteral("F%1").arg(row.key - VK_F1 + 1);
  else if (row.key == VK_HOME)
    key = QKeySequence(Qt::Key_Home).toString(QKeySequence::PortableText);
  else if (row.key == VK_INSERT)
    key = QKeySequence(Qt::Key_Insert).toString(QKeySequence::PortableText);
  else if (row.key < 128)
    key = QString(QChar(row.key));
  else
    return {};
  switch (row.modifier) {
    case ModCtrl: return QStringLiteral("Ctrl+") + key;
    case ModAlt: return QStringLiteral("Alt+") + key;
    case ModShift: return QStringLiteral("Shift+") + key;
    default: return key;
  }
}

bool ShortcutOfKeyEvent(const QKeyEvent& event, int& key, int& modifier) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier, shift = mods & Qt::ShiftModifier;
  modifier = ctrl ? ModCtrl : alt ? ModAlt : shift ? ModShift : ModNone;
  const int q = event.key();
  key = 0;
  if (q >= Qt::Key_A && q <= Qt::Key_Z)
    key = q;  // Qt's letter codes are the capitals' ASCII, as the virtual keys
  else if (q >= Qt::Key_1 && q <= Qt::Key_9 && !(mods & Qt::KeypadModifier))
    key = q;
  else if (q >= Qt::Key_F1 && q <= Qt::Key_F12)
    key = VK_F1 + (q - Qt::Key_F1);
  else if (q == Qt::Key_Home)
    key = VK_HOME;
  else if (q == Qt::Key_Insert)
    key = VK_INSERT;
  else if (q == Qt::Key_Minus && (mods & Qt::KeypadModifier))
    key = VK_SUBTRACT;
  else if (q == Qt::Key_Control && event.nativeVirtualKey() == XK_Control_R)
    key = VK_RCONTROL;
  if (key == 0) return false;
  // Keys that are shortcuts with any modifier or none; the others only with Ctrl or Alt.
  const bool anyModifier = key == VK_HOME || key == VK_INSERT || key == VK_SUBTRACT ||
                           (key >= VK_F1 && key <= VK_F12) || key == VK_RCONTROL;
  if (anyModifier) return true;
  if (!ctrl && !alt) return false;
  if (key >= '1' && key <= '9') return true;
  static const QString letters = QStringLiteral("BCDEHIKLMNOPRSTVXZ");
  return letters.contains(QChar(key));
}

/*
 * Changes, compares and prints the setting behind a configuration key without knowing its C++ type
 * beforehand. A key's field() yields a variant of pointers and spans into a given TVariables, and
 * std::visit runs the branch written for the type held, so a write goes straight into that record.
 * A test can thus move each key, save and read the record, compare the two and print what differs.
 * Small file helpers and the QString printer for failure messages complete it.
 */
#include "options_helpers.h"

#include <QFile>

#include <cmath>
#include <type_traits>

void SetAwayFromDefault(const TConfigKey& key, TVariables& v) { MoveField(key.field(v), QLatin1String(key.key)); }

// A type without a branch of its own lands in the last one, which needs a range of numbers, so
// adding another kind of field may stop the build here.
void MoveField(const TConfigFieldRef& ref, const QString& name) {
  std::visit(
      [&](auto p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*>) {
          *p = !*p;
        } else if constexpr (std::is_same_v<P, uint8_t*> || std::is_same_v<P, int16_t*> ||
                             std::is_same_v<P, uint16_t*> || std::is_same_v<P, int32_t*>) {
          // One up, or one down at the top of the type's range.
          using T = std::remove_pointer_t<P>;
          *p = *p == std::numeric_limits<T>::max() ? T(*p - 1) : T(*p + 1);
        } else if constexpr (std::is_same_v<P, double*>) {
          *p += 1.25;
        } else if constexpr (std::is_same_v<P, uint32_t*>) {
          *p ^= 0x00123456u;
        } else if constexpr (std::is_same_v<P, QString*>) {
          // Accented letters and a "=" must survive the file.
          *p = QStringLiteral("Évaluée=%1 ü").arg(name);
        } else if constexpr (std::is_same_v<P, TFaceName*>) {
          SetFaceName(*p, QStringLiteral("Noto Sérif"));
        } else if constexpr (std::is_same_v<P, std::span<bool>>) {
          // The span is copied but still points into the record, so the flags themselves are
          // flipped.
          for (bool& b : p) b = !b;
        } else if constexpr (std::is_same_v<P, std::span<uint32_t>>) {
          for (uint32_t& c : p) c ^= 0x00654321u;
        } else if constexpr (std::is_same_v<P, TprintOptionSet*>) {
          // The mask keeps the bits above the last option at zero, as ~ sets them too. With four
          // options, 0101 would become 1010 and not 11111010.
          p->bits = uint8_t(~p->bits & ((1u << PrintOptionCount) - 1));
        } else if constexpr (std::is_same_v<P, TAscendantTable*>) {
          // The remainder keeps entries within 0 to 4, so 4 wraps to 0; the ruler table below does
          // the same within 0 to 12.
          for (auto& row : *p)
            for (uint8_t& b : row) b = uint8_t((b + 1) % 5);
        } else if constexpr (std::is_same_v<P, TRulerTable*>) {
          for (auto& row : *p)
            for (uint8_t& b : row) b = uint8_t((b + 1) % 13);
        } else {
          // Number lists.
          for (auto& x : p) x = x + 3;
        }
      },
      ref);
}

bool FieldsEqual(const TConfigKey& key, TVariables& a, TVariables& b) {
  const TConfigFieldRef ra = key.field(a);
  const TConfigFieldRef rb = key.field(b);
  return std::visit(
      [&](auto pa) -> bool {
        using P = std::decay_t<decltype(pa)>;
        // The same key gives the same type for both records; if it did not, std::get would throw.
        auto pb = std::get<P>(rb);
        if constexpr (std::is_same_v<P, double*>) {
          // Below 1 the tolerance is a fixed 1e-9, so values near zero can still match; at 1000 it
          // is 1e-6.
          return std::fabs(*pa - *pb) <= 1e-9 * std::max(1.0, std::fabs(*pa));
        } else if constexpr (std::is_pointer_v<P>) {
          return *pa == *pb;
        } else {
          // With both ends given, lists of different length are unequal.
          return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
        }
      },
      ra);
}

// Reals get 17 significant digits, enough to tell any two different doubles apart.
QString FieldText(const TConfigKey& key, TVariables& v) {
  return std::visit(
      [&](auto p) -> QString {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*> || std::is_same_v<P, uint8_t*> || std::is_same_v<P, int16_t*> ||
                      std::is_same_v<P, uint16_t*> || std::is_same_v<P, int32_t*> || std::is_same_v<P, uint32_t*>)
          return QString::number(*p);
        else if constexpr (std::is_same_v<P, double*>)
          return QString::number(*p, 'g', 17);
        else if constexpr (std::is_same_v<P, QString*>)
          return *p;
        else if constexpr (std::is_same_v<P, TFaceName*>)
          return FaceNameText(*p);
        else if constexpr (std::is_same_v<P, TprintOptionSet*>)
          return QString::number(p->bits);
        else if constexpr (std::is_same_v<P, TAscendantTable*> || std::is_same_v<P, TRulerTable*>) {
          QStringList items;
          for (auto& row : *p)
            for (auto x : row) items << QString::number(x);
          return items.join(',');
        } else {
          QStringList items;
          for (auto x : p) items << QString::number(x);
          return items.join(',');
        }
      },
      key.field(v));
}

void WriteFileText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// An empty result means either an empty file or one that could not be opened.
QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The quotes make an empty text or blanks at the ends visible.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

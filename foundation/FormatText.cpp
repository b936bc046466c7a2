#include "foundation/FormatText.h"

#include <QLocale>

#include "foundation/Language.h"
#include "foundation/StringUtils.h"

namespace {

bool IsIntegerVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

bool IsNumberVariant(const QVariant& v) {
  return IsIntegerVariant(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QString Pad(const QString& text, int width, bool left) {
  if (width <= text.size()) return text;
  const QString fill(width - text.size(), u' ');
  return left ? text + fill : fill + text;
}

// Digits with "," between thousands, as the number format of the program writes them.
QString GroupThousands(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += u',';
    out += digits.at(i);
  }
  return out;
}

// French elides "de" and "que" before a word that begins with a vowel: a text put after
// them ("Les cartes de %s", "plus que %s") reads "d'Emma", "qu'Yves" in the French edition.
// "De" at the head of a sentence is left as written.
void ElideBefore(QString& out, const QString& piece) {
  if (piece.isEmpty() || Language() != LangFrench) return;
  if (!QStringLiteral("AEIOUY").contains(UpCaseNoAccent(piece.at(0)))) return;
  for (const QString& word : {QStringLiteral("de "), QStringLiteral("que "), QStringLiteral("Que ")}) {
    if (!out.endsWith(word)) continue;
    const qsizetype at = out.size() - word.size();
    if (at > 0 && out.at(at - 1).isLetter()) continue;
    out.chop(2);
    out += u'\'';
    return;
  }
}

}  // namespace

QString FormatText(const QString& pattern, const QVariantList& args) {
  QString out;
  out.reserve(pattern.size() + 16 * args.size());
  int next = 0;
  const qsizetype n = pattern.size();
  auto fail = [&](const QString& why) -> EFormatError {
    return EFormatError(QStringLiteral("format \"%1\": %2").arg(pattern, why));
  };
  auto takeArg = [&]() -> QVariant {
    if (next >= args.size()) throw fail(QStringLiteral("too few arguments"));
    return args.at(next++);
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern.at(i);
    if (c != u'%') {
      out += c;
      continue;
    }
    if (++i >= n) throw fail(QStringLiteral("lone percent sign at the end"));
    if (pattern.at(i) == u'%') {
      out += u'%';
      continue;
    }
    // Optional index "N:", then flags, width and precision.
    auto readNumber = [&](int& value) -> bool {
      if (i < n && pattern.at(i) == u'*') {
        const QVariant v = takeArg();
        if (!IsIntegerVariant(v)) throw fail(QStringLiteral("'*' needs an integer"));
        value = int(v.toLongLong());
        ++i;
        return true;
      }
      if (i >= n || !pattern.at(i).isDigit()) return false;
      value = 0;
      while (i < n && pattern.at(i).isDigit()) value = value * 10 + pattern.at(i++).digitValue();
      return true;
    };
    int number = -1;
    const qsizetype save = i;
    if (readNumber(number) && i < n && pattern.at(i) == u':') {
      next = number;
      ++i;
    } else {
      i = save;
      // A '*' consumed while looking for an index is read again below as the width.
      if (save < n && pattern.at(save) == u'*') --next;
    }
    bool left = false;
    if (i < n && pattern.at(i) == u'-') {
      left = true;
      ++i;
    }
    int width = -1, precision = -1;
    if (readNumber(width) && width < 0) {
      left = true;
      width = -width;
    }
    if (i < n && pattern.at(i) == u'.') {
      ++i;
      if (!readNumber(precision)) precision = 0;
    }
    if (i >= n) throw fail(QStringLiteral("placeholder without a type"));
    const QChar type = pattern.at(i).toLower();
    const QVariant v = takeArg();
    QString piece;
    switch (type.unicode()) {
      case u'd':
      case u'u': {
        if (!IsIntegerVariant(v)) throw fail(QStringLiteral("'%d' needs an integer"));
        qlonglong value = v.toLongLong();
        if (type == u'u' && value < 0) value = qlonglong(quint32(value));
        QString digits = QString::number(value < 0 ? -value : value);
        if (precision > digits.size()) digits = QString(precision - digits.size(), u'0') + digits;
        piece = value < 0 ? u'-' + digits : digits;
        break;
      }
      case u'x':
      case u'p': {
        if (!IsIntegerVariant(v)) throw fail(QStringLiteral("'%x' needs an integer"));
        QString digits = QString::number(quint64(v.toLongLong()), 16).toUpper();
        if (type == u'p' && precision < 8) precision = 8;
        if (precision > digits.size()) digits = QString(precision - digits.size(), u'0') + digits;
        piece = digits;
        break;
      }
      case u'f':
      case u'e':
      case u'g':
      case u'n':
      case u'm': {
        if (!IsNumberVariant(v)) throw fail(QStringLiteral("'%%1' needs a number").arg(type));
        const double value = v.toDouble();
        if (type == u'f') {
          piece = QString::number(value, 'f', precision < 0 ? 2 : precision);
        } else if (type == u'e') {
          piece = QString::number(value, 'E', precision < 0 ? 14 : qMax(0, precision - 1));
        } else if (type == u'g') {
          piece = QString::number(value, 'g', precision < 0 ? 15 : qMax(1, precision));
        } else {
          const QString fixed = QString::number(value < 0 ? -value : value, 'f', precision < 0 ? 2 : precision);
          const qsizetype dot = fixed.indexOf(u'.');
          piece = GroupThousands(dot < 0 ? fixed : fixed.left(dot)) + (dot < 0 ? QString() : fixed.mid(dot));
          if (value < 0) piece.prepend(u'-');
        }
        break;
      }
      case u's': {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
          piece = QString::number(v.toDouble(), 'g', 15);
        } else if (v.canConvert<QString>()) {
          piece = v.toString();
        } else {
          throw fail(QStringLiteral("'%s' needs a text"));
        }
        if (precision >= 0 && piece.size() > precision) piece.truncate(precision);
        if (width <= piece.size()) ElideBefore(out, piece);
        break;
      }
      default:
        throw fail(QStringLiteral("unknown placeholder type '%1'").arg(pattern.at(i)));
    }
    out += Pad(piece, width, left);
  }
  return out;
}

QStringList FormatPlaceholders(const QString& pattern) {
  QStringList out;
  int next = 0;
  const qsizetype n = pattern.size();
  auto use = [&](QChar kind) { out << QStringLiteral("%1:%2").arg(next++).arg(kind); };
  for (qsizetype i = 0; i < n; ++i) {
    if (pattern.at(i) != u'%') continue;
    if (++i >= n) {
      out << QStringLiteral("?");
      break;
    }
    if (pattern.at(i) == u'%') continue;
    auto readNumber = [&](int& value) -> bool {
      if (i < n && pattern.at(i) == u'*') {
        use(u'i');
        ++i;
        return true;
      }
      if (i >= n || !pattern.at(i).isDigit()) return false;
      value = 0;
      while (i < n && pattern.at(i).isDigit()) value = value * 10 + pattern.at(i++).digitValue();
      return true;
    };
    int number = -1;
    const qsizetype save = i;
    const int savedNext = next;
    const qsizetype savedCount = out.size();
    if (readNumber(number) && i < n && pattern.at(i) == u':') {
      next = number;
      ++i;
    } else {
      // A '*' read while looking for an index is read again below as the width.
      i = save;
      next = savedNext;
      while (out.size() > savedCount) out.removeLast();
    }
    if (i < n && pattern.at(i) == u'-') ++i;
    int width = -1, precision = -1;
    readNumber(width);
    if (i < n && pattern.at(i) == u'.') {
      ++i;
      readNumber(precision);
    }
    const QChar type = i < n ? pattern.at(i).toLower() : QChar();
    switch (type.unicode()) {
      case u'd': case u'u': case u'x': case u'p': use(u'i'); break;
      case u'f': case u'e': case u'g': case u'n': case u'm': use(u'n'); break;
      case u's': use(u's'); break;
      default: out << QStringLiteral("?"); break;
    }
  }
  out.sort();
  out.removeDuplicates();
  return out;
}

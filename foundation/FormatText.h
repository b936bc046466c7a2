#pragma once
// The program's formatting routine: a pattern with placeholders
// "%" [index ":"] ["-"] [width] ["." precision] type, width and precision may be
// "*" (taken from the arguments), types d u x (integers; precision = least
// digits), f e g n m (numbers; precision = decimals, "." as decimal separator),
// s (text; precision = most characters), p (pointer-like integer in hex), and
// "%%" for a percent sign. A pattern whose placeholders do not match the
// arguments throws EFormatError, like a failed conversion.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>
#include <type_traits>

// A text that cannot be converted (a bad number, a pattern that does not match
// its arguments): the caller's command stops, as the conversion errors of the
// original routines did.
class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
using EFormatError = EConvertError;

QString FormatText(const QString& pattern, const QVariantList& args);

// What a pattern asks of its arguments, read as FormatText reads it: one entry
// "index:class" per argument used (class i for d u x p and "*", n for f e g n m, s for
// s), sorted and without repeats, and "?" for a percent sign that starts no placeholder.
// The two wordings of one text must ask the same.
QStringList FormatPlaceholders(const QString& pattern);

// Arguments of any plain kind turned into the values FormatText reads.
template <typename T>
QVariant FormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) return QVariant(qlonglong(value));
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return QVariant(qlonglong(value));
  else if constexpr (std::is_floating_point_v<T>) return QVariant(double(value));
  else if constexpr (std::is_convertible_v<T, const char*>) return QVariant(QString::fromUtf8(value));
  else if constexpr (std::is_same_v<T, QChar>) return QVariant(QString(value));
  else return QVariant(value);
}

template <typename... A>
QVariantList FormatArgs(const A&... args) {
  return QVariantList{FormatArg(args)...};
}

// FormatText with plain arguments: Format("%s is %.2d", name, 5).
template <typename... A>
QString Format(const QString& pattern, const A&... args) {
  return FormatText(pattern, FormatArgs(args...));
}

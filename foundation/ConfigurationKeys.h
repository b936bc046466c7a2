#pragma once
// The catalogue of configuration keys: for every key the field it fills, its
// value form, its place in the written file and in the reading order, and its
// built-in starting value written in the file's own text form. Reading, writing,
// the default configurations and the tests all walk this one table.
#include "foundation/Variables.h"

#include <QString>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

enum class TConfigForm : uint8_t {
  Flag,            // "1" / "0"
  Integer,         // decimal
  Real,            // "." decimal separator, up to 15 significant digits
  Colour,          // 8 upper-case hexadecimal digits
  Text,            // as is; an empty text is not written
  FaceName,        // text cut to 75 characters
  FlagString,      // one "1"/"0" per element, element 0 first
  NumberList,      // decimal items separated by ","
  ColourList,      // hexadecimal colours separated by ","
  AscendantTable,  // 528 values, row by row
  RulerTriples,    // 3 values for points 0 to 31
  OptionNames      // names of the print-option members present
};

// Where the value of a key lives in a record.
using TConfigFieldRef =
    std::variant<bool*, uint8_t*, int16_t*, uint16_t*, int32_t*, double*, uint32_t*, QString*, TFaceName*,
                 std::span<bool>, std::span<uint8_t>, std::span<uint16_t>, std::span<int32_t>, std::span<uint32_t>,
                 TAscendantTable*, TRulerTable*, TprintOptionSet*>;

// The reference to a field of a record, for the tables of settings files.
template <typename T>
TConfigFieldRef FieldRefOf(T& v) {
  if constexpr (requires { v.size(); v.data(); } && !std::is_same_v<T, QString> && !std::is_same_v<T, TFaceName> &&
                !std::is_same_v<T, TAscendantTable> && !std::is_same_v<T, TRulerTable>)
    return std::span<typename T::value_type>(v);
  else
    return &v;
}

struct TConfigKey {
  int writeOrder;  // position of the key in a written file, from 1
  int readOrder;   // position in the reading order, from 1
  const char* key;
  TConfigForm form;
  // The built-in starting value in the file's text form. An empty value for a
  // real means "not fixed": the reader supplies it (the planetary-period window).
  const char* defaultText;
  TConfigFieldRef (*field)(TVariables&);
  // Width in bytes of a flag in the record layout of older binary files (1 or 4).
  int flagWidth;
};

// Every key, in writing order.
std::span<const TConfigKey> ConfigurationKeys();
// Every key, in reading order.
std::span<const TConfigKey* const> ConfigurationKeysInReadOrder();
// The key whose name equals `name` without regard to case, or nullptr.
const TConfigKey* FindConfigurationKey(const QString& name);

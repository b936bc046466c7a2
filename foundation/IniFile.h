#pragma once
// INI settings files as the program has always written them: "[Section]" lines
// and "key=value" lines; sections and keys are found without regard to case,
// values are trimmed and lose one pair of surrounding quotes. Changes are kept in
// memory and written by UpdateFile, which replaces the file atomically (removing first the
// temporary that an earlier write of the file cut short left) and keeps every line it
// did not change.
#include <QString>
#include <QStringList>
#include <optional>

class TIniFile {
public:
  // Reads the file when it exists (a missing file is an empty one).
  explicit TIniFile(const QString& path);
  // The file whose bytes these are, read as the constructor reads a file (no file behind it).
  static TIniFile OfBytes(const QByteArray& bytes);

  const QString& FileName() const { return path_; }

  // The raw value, or nothing when the key is absent.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  bool ValueExists(const QString& section, const QString& key) const { return Value(section, key).has_value(); }

  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
  // A decimal (or "$"/"0x" hexadecimal) integer; `fallback` when absent or malformed.
  int ReadInteger(const QString& section, const QString& key, int fallback) const;
  // True for any non-zero integer.
  bool ReadBool(const QString& section, const QString& key, bool fallback) const;
  // A real with "." (a "," is taken as "."); `fallback` when absent or malformed.
  double ReadFloat(const QString& section, const QString& key, double fallback) const;

  // The sections that hold at least one key, in the file's order, each once.
  QStringList SectionsWithKeys() const;

  // Sets a value; the key keeps its place when it exists, else it ends its section
  // (a new section is added at the end of the file).
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void WriteFloat(const QString& section, const QString& key, double value);

  // Writes the file (UTF-8, CR LF) through a temporary file; false when it cannot.
  bool UpdateFile() const;

private:
  TIniFile() = default;
  void SetBytes(const QByteArray& bytes);
  // Index of the key's line in `lines_`, or -1.
  qsizetype FindKey(const QString& section, const QString& key) const;
  QString path_;
  QStringList lines_;
};

// Reads one value of an INI file (nothing when the file or the key is missing).
std::optional<QString> ReadIniValue(const QString& path, const QString& section, const QString& key);
// Sets one value of an INI file and writes it back; false when it cannot be written.
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

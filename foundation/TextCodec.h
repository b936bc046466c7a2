#pragma once
// How the program's text files are read and written: written as UTF-8 without a
// byte-order mark; read as UTF-8 (a leading byte-order mark dropped), falling
// back to Windows-1252 when the bytes are not valid UTF-8, so that 8-bit files of
// the earlier version still open.
#include <QByteArray>
#include <QString>
#include <optional>

// Bytes to text by the rule above.
QString DecodeTextBytes(QByteArray bytes);
// Windows-1252 bytes to text (the five unassigned codes map to the C1 controls of the same value).
QString DecodeWindows1252(const QByteArray& bytes);
// The Windows-1252 byte of a character, or nothing when the code page has none.
std::optional<char> Windows1252Byte(QChar c);

// The bytes a text file is written with: UTF-8 without a byte-order mark, except
// for a text that begins with U+FEFF, which gets one so that it reads back whole.
QByteArray TextFileBytes(const QString& text);
// The whole text of a file; nothing when it cannot be read.
std::optional<QString> ReadTextFile(const QString& path);
// Writes the text as UTF-8 without a byte-order mark, replacing the file atomically.
bool WriteTextFile(const QString& path, const QString& text);

#pragma once
// Test helpers over the configuration-key catalogue.
#include "foundation/ConfigurationKeys.h"

#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in test failure messages.
void PrintTo(const QString& s, std::ostream* os);

// Moves the value of `key` in `v` away from what it holds, staying within what
// the key accepts (so that it survives a save and a read).
void SetAwayFromDefault(const TConfigKey& key, TVariables& v);
// The same for any field; `name` goes into moved texts.
void MoveField(const TConfigFieldRef& ref, const QString& name);
// Whether the field of `key` holds the same value in both records (reals to 1e-9 relative).
bool FieldsEqual(const TConfigKey& key, TVariables& a, TVariables& b);
// A readable text of the field's value, for failure messages.
QString FieldText(const TConfigKey& key, TVariables& v);

// Writes `text` to `path` as it stands (bytes in UTF-8).
void WriteFileText(const QString& path, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& path);

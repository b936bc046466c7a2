#pragma once
// When a file was made, for pages rebuilt at most once a minute.
#include <QDateTime>
#include <QString>

// The file's creation time in UTC, as the file system stores it (the last write where the
// file system keeps no creation time); 30/12/1899 when the file cannot be read.
QDateTime FileCreationDateTime(const QString& path);

#include "mainwindow/VersionCheck.h"

#include <QStringList>

std::optional<std::vector<qint64>> ParseVersionNumbers(const QString& text) {
  const QString line = text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0).trimmed();
  if (line.isEmpty()) return std::nullopt;
  std::vector<qint64> parts;
  for (const QString& part : line.split(QLatin1Char('.'))) {
    const QString digits = part.trimmed();
    bool ok = !digits.isEmpty();
    for (QChar c : digits) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 v = ok ? digits.toLongLong(&ok) : 0;
    if (!ok) return std::nullopt;
    parts.push_back(v);
  }
  return parts;
}

std::optional<int> CompareVersions(const QString& a, const QString& b) {
  const auto x = ParseVersionNumbers(a), y = ParseVersionNumbers(b);
  if (!x || !y) return std::nullopt;
  for (size_t i = 0; i < std::max(x->size(), y->size()); ++i) {
    const qint64 p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

TUpdateNews ReadUpdateNews(const QString& published, const QString& localProgram, const QString& localDatabase) {
  const QStringList lines = published.split(QLatin1Char('\n'));
  TUpdateNews news;
  if (!lines.isEmpty()) news.NewProgram = CompareVersions(localProgram, lines[0]) == -1;
  if (lines.size() > 1) news.NewDatabase = CompareVersions(localDatabase, lines[1]) == -1;
  return news;
}

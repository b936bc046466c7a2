// Writes the shared page templates, scripts and style sheets of resources/common
// into both language folders, their words filled from the database: "{{t:key}}"
// becomes the key's text escaped for markup, "{{h:key}}" the text as markup (the program's
// own texts whose emphasis is part of the wording), "{{j:key}}" the text as a script string,
// "{{lang}}" "fr" or "en". A key without a wording in either language stops the build
// with the file and the key, so no page shows an empty text. Files are rewritten only
// when their content changes.
#include "platform/SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cstdio>

namespace {

QString Escape(const QString& text) {
  QString out;
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString JsString(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;
  old.close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return out.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString db, source, out, stamp;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--db")) db = args[++i];
    else if (args[i] == QLatin1String("--source")) source = args[++i];
    else if (args[i] == QLatin1String("--out")) out = args[++i];
    else if (args[i] == QLatin1String("--stamp")) stamp = args[++i];
  }
  if (db.isEmpty() || source.isEmpty() || out.isEmpty()) {
    std::fprintf(stderr, "usage: myrel_pagegen --db <database> --source <folder> --out <Ressources folder> [--stamp f]\n");
    return 2;
  }
  QHash<QString, QPair<QString, QString>> texts;
  {
    SqlDatabase base;
    if (!base.Open(db, SqlDatabase::Mode::ReadOnly)) {
      std::fprintf(stderr, "myrel_pagegen: cannot open %s\n", qPrintable(db));
      return 1;
    }
    SqlQuery q(base);
    if (!q.Prepare(QStringLiteral("SELECT Indx, FR, EN FROM ressources")) || !q.Open()) return 1;
    for (; !q.Eof(); q.Next()) texts.insert(q.FieldText(0).trimmed().toLower(), {q.FieldText(1), q.FieldText(2)});
  }
  static const QRegularExpression key(QStringLiteral("\\{\\{([thj]):([^}]+)\\}\\}"));
  static const QStringList textSuffixes = {"htm", "html", "txt", "css", "js"};
  bool ok = true;
  QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = QDir(source).relativeFilePath(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "myrel_pagegen: cannot read %s\n", qPrintable(path));
      return 1;
    }
    const QByteArray bytes = f.readAll();
    const bool text = textSuffixes.contains(QFileInfo(path).suffix().toLower());
    for (int lang = 0; lang < 2; ++lang) {
      const QString folder = out + (lang == 0 ? QStringLiteral("/FR/") : QStringLiteral("/EN/"));
      QByteArray result = bytes;
      if (text) {
        const QString page = QString::fromUtf8(bytes);
        QString filled;
        qsizetype at = 0;
        auto m = key.globalMatch(page);
        while (m.hasNext()) {
          const auto hit = m.next();
          filled += page.mid(at, hit.capturedStart() - at);
          const QString k = hit.captured(2).trimmed().toLower();
          const auto found = texts.constFind(k);
          if (found == texts.constEnd() || found->first.isEmpty() || found->second.isEmpty()) {
            std::fprintf(stderr, "myrel_pagegen: %s: the key \"%s\" has no text in both languages\n", qPrintable(path),
                         qPrintable(hit.captured(2)));
            ok = false;
          }
          const QString word = found == texts.constEnd() ? QString() : (lang == 0 ? found->first : found->second);
          const QString form = hit.captured(1);
          filled += form == QLatin1String("t") ? Escape(word) : form == QLatin1String("h") ? word : JsString(word);
          at = hit.capturedEnd();
        }
        filled += page.mid(at);
        filled.replace(QLatin1String("{{lang}}"), lang == 0 ? QLatin1String("fr") : QLatin1String("en"));
        result = filled.toUtf8();
      }
      if (!WriteIfChanged(folder + rel, result)) {
        std::fprintf(stderr, "myrel_pagegen: cannot write %s\n", qPrintable(folder + rel));
        return 1;
      }
    }
  }
  if (!ok) return 1;
  // The stamp is written at every run, so the build knows the pages are current.
  if (!stamp.isEmpty()) {
    QFile done(stamp);
    if (!done.open(QIODevice::WriteOnly | QIODevice::Truncate) || done.write("pages\n") != 6) return 1;
  }
  return 0;
}

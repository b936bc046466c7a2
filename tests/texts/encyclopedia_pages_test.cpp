// The encyclopedia's pages without the window: the contents file, the search, the
// rendering of course documents (cases worked by hand from the rules of the pages) and
// the files the course writes and deletes.
#include "texts/EncyclopediaPages.h"

#include "platform/SqlDatabase.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EncyclopediaContents, DepthByLeadingSignsAndLinkAfterBar) {
  const auto toc = ParseTableOfContents({QStringLiteral("Planètes"), QString(), QStringLiteral("   "),
                                         QStringLiteral("§Le Soleil¦soleil.htm"),
                                         QStringLiteral("§§Le Soleil en Bélier¦soleil_belier.htm"),
                                         QStringLiteral("§§§§Trop profond¦x.htm"), QStringLiteral("§Sans lien"),
                                         QStringLiteral("Signes")});
  ASSERT_EQ(toc.size(), 5u);  // empty lines and the line of four "§" add nothing
  EXPECT_EQ(toc[0].Parent, -1);
  EXPECT_EQ(toc[2].Rec.Title, QStringLiteral("Le Soleil en Bélier"));
  EXPECT_EQ(toc[2].Rec.Link, QStringLiteral("soleil_belier.htm"));
  EXPECT_EQ(toc[2].Parent, 1);
  EXPECT_EQ(toc[toc[2].Parent].Parent, 0);  // a grandchild of the last root
  EXPECT_EQ(toc[3].Rec.Title, QStringLiteral("Sans lien"));
  EXPECT_TRUE(toc[3].Rec.Link.isEmpty());
  EXPECT_EQ(toc[4].Parent, -1);
  // Nodes with children a closed book, leaves a page.
  EXPECT_EQ(toc[0].Rec.ImageIndex, 0);
  EXPECT_EQ(toc[1].Rec.ImageIndex, 0);
  EXPECT_EQ(toc[2].Rec.ImageIndex, 1);
}

TEST(EncyclopediaRows, NumberOfARowOrNothing) {
  EXPECT_EQ(CoursRowIndx(QStringLiteral("(12) Les maisons")), 12);
  EXPECT_EQ(CoursRowIndx(QStringLiteral("( 7 ) x")), 7);
  EXPECT_EQ(CoursRowIndx(QStringLiteral("(douze) Les maisons")), -1);
  EXPECT_EQ(CoursRowIndx(QStringLiteral("Les maisons")), -1);
  EXPECT_EQ(CoursRowIndx(QStringLiteral(")3(")), -1);
}

TEST(EncyclopediaHelpers, AddressesAsTheExplorerReadsThem) {
  EXPECT_EQ(EncUrlToPath(QStringLiteral(" file:///C|/Mon%20dossier/a.htm ")), QStringLiteral("C:\\Mon dossier\\a.htm"));
  EXPECT_EQ(EncPathToUrl(QStringLiteral("C:\\doc\\a.htm")), QStringLiteral("file:///C|/doc/a.htm"));
  EXPECT_EQ(EncPathToUrl(QStringLiteral("file:///x/a.htm")), QStringLiteral("file:///x/a.htm"));
  EXPECT_EQ(EncUrlToDocPath(QStringLiteral("http://signes.htm/"), QStringLiteral("/r/documents")),
            QStringLiteral("/r/documents/signes.htm"));
  EXPECT_EQ(UrlFileNamePart(QStringLiteral("a/b\\c.htm")), QStringLiteral("c.htm"));
  EXPECT_EQ(UrlFileNamePart(QStringLiteral("c.htm")), QStringLiteral("c.htm"));
  EXPECT_EQ(DecodeEncUrl(QStringLiteral("degr%E9s%20%E0%7E%3Cx%3E")), QStringLiteral("degrés à~<x>"));
}

// Cases worked by hand from the rendering rules.
TEST(EncyclopediaHelpers, PrintColoursSizesAndLinks) {
  struct Case {
    const char* in;
    QString (*fn)(const QString&);
    const char* out;
  } cases[] = {
      {"<font color=\"#FFFFFF\">a</font>", DarkenWhiteFonts, "<font color=\"#000000\">a</font>"},
      {"<font color=\"#FFFF00\">a</font>", DarkenWhiteFonts, "<font color=\"#000000\">a</font>"},
      {"<font color=\"#ffffff\">a</font>", DarkenWhiteFonts, "<font color=\"#ffffff\">a</font>"},
      {"<p style=\"color=#FFFFFF\">a</p>", DarkenWhiteFonts, "<p style=\"color=#FFFFFF\">a</p>"},
      {"p{font-size: 7pt;}", RaiseSmallCssFontSizes, "p{font-size:11pt;}"},
      {"p{font-size: 12px;} h{font-size: small;}", RaiseSmallCssFontSizes, "p{font-size: 12px;} h{font-size: small;}"},
      {"a{font-size:-2;} b{font-size: 8pt;}", RaiseSmallCssFontSizes, "a{font-size:11pt;} b{font-size: 8pt;}"},
      {"x <A HREF=\"a.htm\">lien</a> y", StripLinks, "x lien y"},
      {"<A\r\nHREF=\"a.htm\">lien</a>", StripLinks, "lien"},
      {"<b>Bé<i>lier</i></b> <unclosed", StripTags, "Bélier <unclosed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  // A link tag of 100 characters or more stays; its "</a>" goes.
  const QString longLink = QStringLiteral("<A HREF=\"") + QString(88, u'x') + QStringLiteral(".htm\">");
  ASSERT_GE(longLink.size(), 100);
  EXPECT_EQ(StripLinks(longLink + QStringLiteral("t</a>")), longLink + QStringLiteral("t"));
}

TEST(EncyclopediaHelpers, SheetFontAndBackground) {
  const QString sheet = QStringLiteral("body { font-family: Arial; }\n.g { font-family: Myrel4AstroFont; }\n");
  EXPECT_EQ(SetSheetFontFamily(sheet, QStringLiteral("Georgia")),
            QStringLiteral("body { font-family: Georgia; }\n.g { font-family: Myrel4AstroFont; }\n"));
  EXPECT_EQ(NormalizeCourseFontFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Arial"));
  EXPECT_EQ(NormalizeCourseFontFamily(QStringLiteral("helvetica neue")), QStringLiteral("Arial"));
  EXPECT_EQ(NormalizeCourseFontFamily(QStringLiteral("Georgia")), QStringLiteral("Georgia"));
  EXPECT_EQ(AddCssBackground(QStringLiteral("a{x;}")), QStringLiteral("a{x;}"));
  EXPECT_EQ(AddCssBackground(QStringLiteral("a{x;}b{background-image: url(y);}")),
            QStringLiteral("a{xbackground-image: url(fond4.jpg);\n;}b{background-image: url(y);}"));
}

TEST(EncyclopediaPages, TemporaryNamesCycleThroughTwelve) {
  QStringList names;
  for (int i = 0; i < 15; ++i) names << NextEncTempPageName();
  EXPECT_EQ(names[14], names[2]);
  for (int i = 0; i < 12; ++i)
    for (int j = i + 1; j < 12; ++j) EXPECT_NE(names[i], names[j]);
  for (const QString& n : names) EXPECT_TRUE(n.startsWith(QLatin1String("__tempfile__"))) << n.toStdString();
}

// A course of four documents in a database and documents folder of its own.
class CourseFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(db.Open(dir.filePath(QStringLiteral("c.db")), SqlDatabase::Mode::Create));
    ASSERT_TRUE(db.ExecScript(QStringLiteral(
        "CREATE TABLE Cours (Lang TEXT, indx INTEGER, TableLevel INTEGER, filename TEXT, Titre TEXT, texte TEXT, "
        "Chapter TEXT, IndexChapter INTEGER, HasChildren BOOLEAN);"
        "CREATE TABLE Images (IName TEXT, imgname BLOB);")));
    Add(1, QStringLiteral("a.htm"), QStringLiteral("Les nœuds lunaires"), QStringLiteral("Les planètes"),
        QStringLiteral("<html><head><title>n</title></head><body><img src=\"images/x.png\"> "
                       "<font color=\"#FFFFFF\">blanc</font> <a href=\"b.htm\">b</a></body></html>"));
    Add(2, QStringLiteral("b.htm"), QStringLiteral("Le NŒUD nord"), QStringLiteral("Les planètes"),
        QStringLiteral("<html><body>Nord</body></html>"));
    Add(3, QStringLiteral("deg.htm"), QStringLiteral("Bélier"), QStringLiteral("Les degrés symboliques"),
        QStringLiteral("<html><body><table bgcolor=\"#000000\"><tr bordercolor=\"#CCCCCC\"><td><font "
                       "color=\"#FFFFFF\"><img src=\"images/b.svg\"> <b>Bélier</b></font></td></tr><tr><td>1°"
                       "</td></tr></table></body></html>"));
    Add(4, QStringLiteral("c.htm"), QStringLiteral("Les signes"), QStringLiteral("Les signes"),
        QStringLiteral("<html><body>S</body></html>"));
    SqlQuery q(db);
    ASSERT_TRUE(q.Prepare(QStringLiteral("INSERT INTO Images VALUES (?1, ?2)")));
    q.Bind(1, QStringLiteral("x.png"));
    q.Bind(2, QByteArray("PNGBYTES"));
    ASSERT_TRUE(q.Exec());
    folder = dir.filePath(QStringLiteral("documents"));
    QDir().mkpath(folder);
  }
  void Add(int indx, const QString& file, const QString& title, const QString& chapter, const QString& text) {
    SqlQuery q(db);
    ASSERT_TRUE(q.Prepare(QStringLiteral("INSERT INTO Cours VALUES ('FR', ?1, 1, ?2, ?3, ?4, ?5, 1, 0)")));
    q.Bind(1, indx);
    q.Bind(2, file);
    q.Bind(3, title);
    q.Bind(4, text);
    q.Bind(5, chapter);
    ASSERT_TRUE(q.Exec());
  }
  QTemporaryDir dir;
  SqlDatabase db;
  QString folder;
};

TEST_F(CourseFixture, SearchNormalisesTheLigatureAndFindsAnyCase) {
  EXPECT_EQ(NormalizeCourseSearchText(QStringLiteral("Noeud")), QStringLiteral("nœud"));
  TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
  EXPECT_EQ(course.Search(QStringLiteral("Noeud")),
            QStringList({QStringLiteral("(1) Les nœuds lunaires"), QStringLiteral("(2) Le NŒUD nord")}));
  EXPECT_TRUE(course.Search(QStringLiteral("lune")).isEmpty());
  EXPECT_TRUE(TEncyclopediaCourse(db, QStringLiteral("EN"), folder).IsEmpty());
}

TEST_F(CourseFixture, LocatesByFileNameAndWalksChapters) {
  TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
  EXPECT_EQ(course.FindFileName(QStringLiteral("B.HTM")), 1);
  EXPECT_EQ(course.FindFileName(QStringLiteral("de")), 2);  // a prefix is accepted
  EXPECT_EQ(course.FindFileName(QStringLiteral("zz.htm")), -1);
  course.SetCursor(1);
  EXPECT_EQ(course.ChapterStart(), 0);
  course.SetCursor(0);
  EXPECT_EQ(course.ChapterEnd(), 1);
  EXPECT_TRUE(course.AtStart());
  course.SetCursor(3);
  EXPECT_TRUE(course.AtEnd());
}

TEST_F(CourseFixture, RenderingTakesPicturesOutAndRewritesDegreeTitles) {
  TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
  TTableContent entry;
  const QString page = course.RenderRecord(course.Records()[0], entry, false);
  EXPECT_EQ(entry.ImageRefs, QStringList({QStringLiteral("images\\x.png")}));
  QFile picture(folder + QStringLiteral("/images/x.png"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.readAll(), QByteArray("PNGBYTES"));
  EXPECT_TRUE(page.contains(QLatin1String("<META http-equiv=\"Page-Exit\"")));
  EXPECT_TRUE(page.contains(QLatin1String("#FFFFFF")));  // white stays on screen

  TTableContent degree;
  const QString deg = course.RenderRecord(course.Records()[2], degree, false);
  EXPECT_TRUE(deg.contains(QStringLiteral("<tr><td colspan=\"4\" style=\"padding: 4pt, 4pt, 4pt, 4pt\"><h1>"
                                          "<img src=\"images/b.svg\"> Bélier</h1></td></tr>")))
      << deg.toStdString();
  EXPECT_FALSE(deg.contains(QLatin1String("bordercolor")));
  EXPECT_TRUE(deg.contains(QLatin1String("bgcolor=\"#d2f3fa\"")));
  EXPECT_FALSE(course.ExtractImage(QStringLiteral("images\\b.svg")));  // no row: no file
}

// A picture already in the documents folder from an earlier installation: replaced by its row
// when the database is newer than the file, and kept when the file is the newer (a picture
// the user changed); neither is deleted with the course's own files.
TEST_F(CourseFixture, PictureOfAnEarlierInstallationIsReplacedByItsNewerRow) {
  const QString picture = folder + QStringLiteral("/images/x.png");
  QDir().mkpath(folder + QStringLiteral("/images"));
  const QDateTime database = QFileInfo(db.Path()).lastModified();
  ASSERT_TRUE(database.isValid());
  auto plant = [&](const QByteArray& bytes, const QDateTime& when) {
    {
      QFile f(picture);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    // Dated once written: the write itself would date it now.
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  };
  auto read = [&] {
    QFile f(picture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  plant("OLDBYTES", database.addDays(-30));
  {
    TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
    EXPECT_TRUE(course.ExtractImage(QStringLiteral("images\\x.png")));
    EXPECT_EQ(read(), QByteArray("PNGBYTES"));
    course.DeleteWrittenFiles();
    EXPECT_TRUE(QFileInfo::exists(picture));
  }
  plant("USERBYTES", database.addDays(30));
  {
    TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
    EXPECT_TRUE(course.ExtractImage(QStringLiteral("images\\x.png")));
    EXPECT_EQ(read(), QByteArray("USERBYTES"));
  }
}

TEST_F(CourseFixture, PrintPagesAndOnlyOwnFilesDeleted) {
  TEncyclopediaCourse course(db, QStringLiteral("FR"), folder);
  const QString installed = folder + QStringLiteral("/a.htm");
  {
    QFile f(installed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("installed");
  }
  const QString shown = course.WriteRecordPage(course.Records()[0]);
  ASSERT_FALSE(shown.isEmpty());
  course.SetCursor(0);
  const QString one = course.WritePrintPage(false);
  QFile f1(one);
  ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(f1.readAll());
  f1.close();
  EXPECT_TRUE(page.contains(QLatin1String("<font color=\"#000000\">blanc")));
  EXPECT_FALSE(page.contains(QLatin1String("<a href")));  // a print page links nowhere
  EXPECT_TRUE(page.contains(QStringLiteral("<TITLE>Les planètes</TITLE>")));
  const QString chapter = course.WritePrintPage(true);
  QFile f2(chapter);
  ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
  const QString all = QString::fromUtf8(f2.readAll());
  EXPECT_TRUE(all.contains(QLatin1String("blanc")));
  EXPECT_TRUE(all.contains(QLatin1String("Nord")));
  EXPECT_FALSE(all.contains(QStringLiteral("Bélier")));
  EXPECT_TRUE(all.contains(QLatin1String("<a href")));  // the chapter keeps its links
  course.DeleteWrittenFiles();
  EXPECT_FALSE(QFileInfo::exists(shown));
  EXPECT_FALSE(QFileInfo::exists(chapter));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/images/x.png")));
  EXPECT_TRUE(QFileInfo::exists(installed));
}

}  // namespace

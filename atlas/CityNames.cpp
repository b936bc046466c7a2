#include "atlas/CityNames.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

struct FoldRow {
  char16_t letter;
  const char16_t* chars;
};

// Each listed character folds to the letter of its row.
const FoldRow kFoldRows[] = {
    {u'\'', u"´"},
    {u'A', u"ǺǻǼǽȀȁȂȃÀÁÂÃÄÅĀāĂăĄąàáâãäåǍǎḀḁẠạẢảẤấẦầẨẩẪẫẬậẮắẰằẲẳẴẵẶặᾀᾁᾂᾃᾄᾅᾆᾇᾈᾉᾊᾋᾌᾍᾎᾏẚȦȧΆǞǟǠǡǢǣἀἁἂἃἄἅἆἇἈἉἊἋἌἍἎἏὰά"},
    {u'B', u"ẞḂḃḄḅḆḇ"},
    {u'C', u"ḈḉҪҫçÇĆćĈĉĊċČč"},
    {u'D', u"ÐĎďĐđḊḋḌḍḎḏḐḑḒḓ"},
    {u'E', u"ȄȅȆȇèéêëΈÈÉÊËĒēĔĕĖėĘęĚěȨȩḔḕḖḗḘḙḚḛḜḝẸẹẺẻẼẽẾếỀềỂểỄễỆệἐἑἒἓἔἕἘἙἚἛἜἝὲέ"},
    {u'F', u"Ḟḟ"},
    {u'G', u"ǤǥǦǧǴǵĜĝĞğĠġĢģḠḡ"},
    {u'H', u"ǶĤĥĦħḢḣḤḥḦḧḨḩḪḫҺһΉȞȟἨἩἪἫἬἭἮἯᾘᾙᾚᾛᾜᾝᾞᾟ"},
    {u'I', u"ÌÍÎÏìíîïȈȉȊȋǏǐĨĩĪīĬĭĮįİıӀḬḭḮḯỈỉỊịἰἱἲἳἴἵἶἷἽὶί"},
    {u'J', u"ǰĲĳĴĵ"},
    {u'K', u"ǨǩĶķĸḰḱḲḳḴḵ"},
    {u'L', u"ĹĺĻļĽľĿŀŁłḶḷḸḹḺḻḼḽ"},
    {u'M', u"ḾḿṀṁṂṃ"},
    {u'N', u"ǸǹñÑŃńŅņŇňŉŊŋṄṅṆṇṈṉṊṋἠἡἢἣἤἥἦἧὴήᾐᾑᾒᾓᾔᾕᾖᾗ"},
    {u'O', u"ÒÓÔÕÖòóôõöǪǫǬǭǑǒŌōŎŏŐőȪȫȬȭȮȯȰȱȌȍȎȏṌṍṎṏṐṑṒṓỌọỎỏỐốỒồỔổỖỗỘộỚớỜờỞởỠỡỢợὸόὀὁὂὃὄὅὈὉὊὋὌὍ"},
    {u'P', u"ṔṕṖṗ"},
    {u'R', u"ȐȑȒȓŔŕŖŗŘřṘṙṚṛṜṝṞṟ"},
    {u'S', u"ŚśȘșŜŝŞşŠšṠṡṢṣṤṥṦṧṨṩ"},
    {u'T', u"ŢţŤťŦŧȚțҬҭẗṪṫṬṭṮṯṰṱἸἹἺἻἼ"},
    {u'U', u"ÙÚÛÜǓǔǕǖǗǘǙǚǛǜŨũŪūŬŭŮůŰűŲųùúûüὺύȔȕȖȗṲṳṴṵṶṷṸṹṺṻỤụỦủỨứỪừỬửỮữỰựὐὑὒὓὔὕὖὗ"},
    {u'V', u"ṼṽṾṿ"},
    {u'W', u"ŴŵẘẀẁẂẃẄẅẆẇẈẉὼώὠὡὢὣὤὥὦὧ"},
    {u'X', u"ẊẋẌẍҲҳ"},
};

const QHash<char16_t, char16_t>& FoldMap() {
  static const QHash<char16_t, char16_t> map = [] {
    QHash<char16_t, char16_t> m;
    for (const FoldRow& row : kFoldRows)
      for (const char16_t* p = row.chars; *p; ++p) m.insert(*p, row.letter);
    for (char16_t c = u'a'; c <= u'z'; ++c) m.insert(c, char16_t(c - u'a' + u'A'));
    return m;
  }();
  return map;
}

// For a letter the table does not list: its base letter when the Unicode decomposition gives a
// basic Latin one (so that Tromsø, Þórshöfn or Łódź spelled otherwise still meet their rows).
QChar FallbackFold(QChar c) {
  if (c.unicode() < 0x80 || !c.isLetter()) return c;
  switch (c.unicode()) {
  case 0x00F8: case 0x00D8: return QChar(u'O');  // ø Ø
  case 0x00FE: case 0x00DE: return QChar(u'T');  // þ Þ
  case 0x00F0: return QChar(u'D');               // ð
  default: break;
  }
  const QString d = QString(c).normalized(QString::NormalizationForm_KD);
  if (!d.isEmpty() && d[0].unicode() < 0x80 && d[0].isLetter()) return d[0].toUpper();
  return c;
}

}  // namespace

QString FoldCityName(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("œ"), QStringLiteral("OE"));
  s.replace(QStringLiteral("ü"), QStringLiteral("U"));
  s.replace(QChar(0x2019), QChar(u'\''));
  s.replace(QStringLiteral("Œ"), QStringLiteral("OE"));
  s.replace(QStringLiteral("æ"), QStringLiteral("AE"));
  s.replace(QStringLiteral("Æ"), QStringLiteral("AE"));
  s.replace(QStringLiteral("ß"), QStringLiteral("SS"));
  const auto& map = FoldMap();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c >= u'A' && c <= u'Z') continue;
    const auto it = map.constFind(c);
    if (it != map.constEnd()) s[i] = QChar(*it);
    else s[i] = FallbackFold(s[i]);
  }
  return s;
}

QString NormalizeCityName(const QString& text) {
  QString s = text;
  s.replace(QChar(u'-'), QChar(u' '));
  s = s.trimmed();
  s.replace(QChar(u'/'), QChar(u' '));
  s.replace(QChar(u'\''), QChar(u' '));
  s = FoldCityName(s);
  // One pass for runs of three blanks, one for pairs: five blanks in a row leave two.
  s.replace(QStringLiteral("   "), QStringLiteral(" "));
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  return s;
}

double DistanceKm(double lon1, double lat1, double lon2, double lat2) {
  const double c = std::sin(lat2) * std::sin(lat1) + std::cos(lat2) * std::cos(lat1) * std::cos(lon2 - lon1);
  const double cc = std::clamp(c, -1.0, 1.0);
  double s = std::sqrt(1.0 - cc * cc);
  if (s == 0) s = 1e-20;
  const double arc = std::atan(-cc / s) + 2.0 * std::atan(1.0);
  const double km = arc * 3437.74677 * 1.1508 * 1.6093470878864446;
  return std::isfinite(km) ? km : -1.0;
}

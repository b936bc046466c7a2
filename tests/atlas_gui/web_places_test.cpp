// Places from the GeoNames JSON interface, served by a small HTTP server of the test's own
// on 127.0.0.1 with hand-written replies; and the atlas alone when no service is set.
#include "../shared/one_country_fixture.h"

#include "atlas/WebPlaces.h"
#include "foundation/ResTexts.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

using namespace one_country;

namespace {

// Answers GET requests by path with the body set for it ("" gives 404), counting requests.
class TinyHttpServer : public QTcpServer {
public:
  TinyHttpServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray request = s->readAll();
          const QByteArray line = request.left(request.indexOf('\r'));
          const QByteArray target = line.split(' ').value(1);
          const QByteArray path = target.left(target.indexOf('?')).mid(1);
          ++hits[path];
          const QByteArray body = bodies.value(path);
          s->write((body.isEmpty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
                   QByteArray("Content-Type: application/json\r\nConnection: close\r\nContent-Length: ") +
                   QByteArray::number(body.size()) + "\r\n\r\n" + body);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
  QHash<QByteArray, QByteArray> bodies;
  QHash<QByteArray, int> hits;
};

QByteArray Nearby(const char* name, const char* countryCode, const char* zone) {
  // As the service writes it: the alternate names come first, each with its own "name".
  return QByteArray(R"({"geonames":[{"alternateNames":[{"name":"Alt","lang":"en"}],"countryCode":")") + countryCode +
         R"(","adminCode2":"042","lng":"27.56","timezone":{"timeZoneId":")" + zone +
         R"("},"name":")" + name + R"(","lat":"53.9"}]})";
}

class WebPlaces : public OneCountryTest {
protected:
  void SetUp() override {
    OneCountryTest::SetUp();
    ASSERT_TRUE(SaveGeoNamesSettings({server.Url(), QStringLiteral("tester")}));
    InstallNewCityConfirmation([this](tcity& c) {
      ++confirmations;
      confirmed = c;
      return true;
    });
  }
  void TearDown() override {
    SaveGeoNamesSettings({});
    InstallNewCityConfirmation(nullptr);
    OneCountryTest::TearDown();
  }
  tcity Point() {
    tcity c;
    c.CityName = QStringLiteral("Imported");
    c.Latitude = 53.9;
    c.Longitude = 27.56;
    return c;
  }
  TinyHttpServer server;
  int confirmations = 0;
  tcity confirmed;
  TEphem chart;
};

}  // namespace

TEST(WebPlaceCodes, CountryAndStateCodes) {
  EXPECT_EQ(UsStateCode(2031), QStringLiteral("NJ"));
  EXPECT_EQ(UsStateCode(2052), QStringLiteral("WY"));
  EXPECT_EQ(UsStateCode(2053), QString());
  EXPECT_EQ(CityTableOfWebCode(QStringLiteral("BY")), QStringLiteral("BYR"));
  EXPECT_EQ(CityTableOfWebCode(QStringLiteral("XK")), QStringLiteral("RS"));
  EXPECT_EQ(CityTableOfWebCode(QStringLiteral("FR")), QStringLiteral("FR"));
  EXPECT_EQ(WebCodeOfCityTable(QStringLiteral("IND")), QStringLiteral("IN"));
  const QString reply = QString::fromLatin1(Nearby("Minsk", "BY", "Europe/Minsk")) + "\n{\"gtopo30\":222,\"lng\":27.56}";
  EXPECT_EQ(JsonFieldText(reply, "name"), QStringLiteral("Minsk"));
  EXPECT_EQ(JsonFieldText(reply, "gtopo30"), QStringLiteral("222"));
  EXPECT_EQ(JsonFieldText(reply, "nothing"), QString());
}

// Belarus maps to the table BYR, Kosovo to RS, a New Jersey chart to USNJ; a new place is
// confirmed through the add-a-city dialog's hook.
TEST_F(WebPlaces, RepliesBecomeAtlasPlaces) {
  const struct {
    const char* code;
    int givenCountry;
    int country;
  } cases[] = {{"BY", 0, 375}, {"XK", 0, 381}, {"US", 2031, 2031}};
  for (const auto& c : cases) {
    server.bodies["findNearbyJSON"] = Nearby("Place", c.code, "Europe/Minsk");
    server.bodies["gtopo30JSON"] = R"({"gtopo30":222,"lng":27.56,"lat":53.9})";
    tcity record = Point();
    record.CountryNumber = int16_t(c.givenCountry);
    ASSERT_TRUE(FindNearestCityOnline(record, chart)) << c.code;
    EXPECT_EQ(record.CountryNumber, c.country) << c.code;
    EXPECT_EQ(record.CityName, QStringLiteral("Place"));
    EXPECT_EQ(record.Elevation, 222);
    EXPECT_EQ(record.TimeZone, QStringLiteral("Europe/Minsk"));
    EXPECT_EQ(record.Region, QStringLiteral("042"));
  }
  EXPECT_EQ(confirmations, 3);
}

// "ERROR" twice: the message impo13 and no change; a reply without elevation changes nothing.
TEST_F(WebPlaces, FailuresChangeNothing) {
  server.bodies["findNearbyJSON"] = R"({"status":{"message":"ERROR: busy","value":13}})";
  server.bodies["gtopo30JSON"] = R"({"gtopo30":222})";
  tcity record = Point();
  EXPECT_FALSE(FindNearestCityOnline(record, chart));
  EXPECT_EQ(record, Point());
  EXPECT_EQ(server.hits.value("findNearbyJSON"), 2);
  ASSERT_FALSE(Boxes().requests.empty());
  EXPECT_EQ(Boxes().requests.back().message, FormatResText(QStringLiteral("impo13"), QStringLiteral("Imported")));

  server.bodies["findNearbyJSON"] = Nearby("Minsk", "BY", "Europe/Minsk");
  server.bodies["gtopo30JSON"] = R"({"lng":27.56,"lat":53.9})";
  EXPECT_FALSE(FindNearestCityOnline(record, chart));
  EXPECT_EQ(record, Point());
  EXPECT_EQ(confirmations, 0);
}

// Without a service the nearest place of the whole atlas stands in: a point by Lyon gives Lyon.
TEST_F(WebPlaces, OfflineTheAtlasAnswers) {
  ASSERT_TRUE(SaveGeoNamesSettings({}));
  tcity record;
  record.Latitude = 45.75;
  record.Longitude = 4.86;
  ASSERT_TRUE(FindNearestCityOnline(record, chart));
  EXPECT_EQ(record.CityName, QStringLiteral("Lyon"));
  EXPECT_EQ(record.CountryNumber, 33);
  EXPECT_GT(record.Elevation, 100);
  EXPECT_TRUE(server.hits.isEmpty());
}

#pragma once
// Dialogs over the one-country atlas of tests/shared, built once for the
// program; each test has a user's database of its own, so that what one test adds or hides
// is not seen by the next.
#include "modal_answer.h"
#include "small_atlas.h"
#include "atlas/DataModule.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"

#include <QApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace one_country {

inline QString OneCountryAtlasFolder() {
  static QTemporaryDir dir;
  static const QString folder = [] {
    BuildSmallAtlas(dir.path(), OneCountryAtlasIds());
    return dir.path();
  }();
  return folder;
}

// Types the text into the widget key by key, accented letters included.
inline void TypeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) QTest::keyClick(widget, char(c.unicode()));
    else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Runs `act` on the modal dialog of class D once it shows (the test then goes on after exec).
// The dialog may let events run while it is being made: the check waits until it is modal.
template <class D>
void WhenShown(std::function<void(D*)> act, int triesLeft = 500) {
  AnswerModal<D>(std::move(act), triesLeft, TNoDialog::Fails, 0);
}

class OneCountryTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    kept_ = std::make_unique<TVariables>(Vars);
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    ASSERT_TRUE(userDir_.isValid());
    QString error;
    ASSERT_TRUE(DataModule2().Open(OneCountryAtlasFolder(), &error, userDir_.path())) << error.toStdString();
    TDataModule2& atlas = DataModule2();
    ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Paris"), -1));
    Vars.VillePredefine = FromCity(atlas.GetCurrentCity());
    Vars.UseEqTimeInCity = false;
    LongitudeInHours = false;
  }
  void TearDown() override {
    Vars = *kept_;
    InstallMessageBoxService(std::move(keptBoxes_));
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  TDataModule2& Atlas() { return DataModule2(); }
  QString UserFolder() const { return userDir_.path(); }

private:
  std::unique_ptr<TVariables> kept_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
  QTemporaryDir userDir_;
};

}  // namespace one_country

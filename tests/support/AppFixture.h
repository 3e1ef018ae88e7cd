#pragma once
// A test fixture with an application object whose settings, store and
// symbol folder live in a temporary folder; messages are recorded.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "ModelTestUtil.h"
#include "RecordingMessages.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
      QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
    }
    app = std::make_unique<CTavikSorviaApp>();
    app->m_strAppPath = fromQString(tmp.path()) + '/';
    app->m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    app->m_mapSymbole = {{"Apfel", "apfel.bmp"}, {"Fehlt", "fehlt.bmp"}};
  }

  // The machine-wide settings file, created with the given groups' values.
  QString writeMachineSettings(std::initializer_list<std::pair<const char*, const char*>> values) {
    QSettings s(QSettings::SystemScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
    for (const auto& [key, value] : values) s.setValue(QLatin1String(key), QString::fromUtf8(value));
    s.sync();
    return s.fileName();
  }

  QVariant userValue(const char* key) {
    QSettings s(QSettings::UserScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
    s.setFallbacksEnabled(false);
    return s.value(QStringLiteral("Settings/") + QLatin1String(key));
  }

  void setUserValue(const char* key, const QString& value) {
    QSettings s(QSettings::UserScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
    s.setValue(QStringLiteral("Settings/") + QLatin1String(key), value);
  }

  // One format (number 7, "Zweckform 3474") with the template "Standard" on
  // the layout "Regal": two text fields and one symbol field "Apfel".
  void buildModel() {
    CLayout* regal = addStandardFormat(app->m_pFormate, app->m_pLayouts);
    regal->m_Objekte = {makeTextField("Artikel", {50, 100, 950, 400}), makeSymbolField("Apfel", {10, 500, 210, 900}),
                        makeTextField("PreisDM", {300, 500, 950, 900}, FIELD_PRICE_DM)};
  }

  QByteArray readFile(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  int cacheCount(const std::string& name) const {
    auto it = app->m_mapSymbolCache.find(name);
    return it == app->m_mapSymbolCache.end() ? 0 : it->second.m_nRefs;
  }

  QTemporaryDir tmp;
  RecordingMessages messages;
  std::unique_ptr<CTavikSorviaApp> app;
};

}  // namespace label

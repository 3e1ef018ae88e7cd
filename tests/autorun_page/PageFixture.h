#pragma once
// Pages loaded from data-file text into a document, with their pictures in a
// fresh project folder, painted into an image the size of the page.

#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "Browser.h"
#include "BrowserDocument.h"
#include "DataFile.h"
#include "PageWindow.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "TempDir.h"
#include "Variables.h"
#include "WindowCommands.h"

namespace autorun {

// A window that remembers what the page asked of it.
class RecordingWindow : public CPageWindow {
 public:
  void InvalidateRect(const QRect& rect) override { invalidated.push_back(rect); }
  void SetWindowRegion(const QRegion& region) override { regions.push_back(region); }
  QImage GrabScreenUnderWindow() override { return screen; }

  std::vector<QRect> invalidated;
  std::vector<QRegion> regions;
  QImage screen;
};

// An image of one colour (0xRRGGBB).
inline QImage filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

class PageTest : public ::testing::Test {
 protected:
  PageTest() { document.Context().Folders().SetProjectDir(folder.file("")); }
  ~PageTest() override { document.Clear(); }

  // Saves a picture into the project folder in a format Qt writes ("BMP", "JPEG").
  void save(const std::string& name, const QImage& image, const char* format = "BMP") {
    ASSERT_TRUE(image.save(QString::fromStdString(folder.file(name)), format));
  }
  void write(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen(folder.file(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  // Loads the page: "[Main]" with the keys given, then the other sections.
  CBrowser* load(const std::string& main, const std::string& sections = {}) {
    data = CDataFile::FromText("[Main]\n" + main + "\n" + sections);
    document.Load(data);
    return document.Page();
  }

  // The whole page painted.
  QImage paint() {
    int width = 0, height = 0;
    document.Page()->GetSize(width, height);
    QImage buffer(width, height, QImage::Format_RGB32);
    buffer.fill(Qt::black);
    CPaintContext context(buffer, QRegion(buffer.rect()));
    document.Paint(context);
    return buffer;
  }

  template <class T>
  T* element(size_t index) {
    return dynamic_cast<T*>(document.Page()->Children().at(index).get());
  }

  TempDir folder;
  RecordingWindow window;
  CBrowserDocument document{&window};
  CDataFile data;
};

// A picture reference for tests: the demo's GIFs, drawn at build time.
inline std::string demoPicture(const std::string& name) { return std::string(DEMO_PICTURES) + "/" + name; }

// The window's requests, recorded.
class RecordingCommands : public CWindowCommands {
 public:
  void PostClose() override { ++closes; }
  void PostChangePage(const std::string&) override {}
  void PostNextPage() override {}
  void PostPrevPage() override {}
  void Minimize() override {}
  int closes = 0;
};

// A page whose scripts read and write the variables the test sets.
class ScriptedPageTest : public PageTest {
 protected:
  ScriptedPageTest() { document.Context().SetWindow(&commands); }
  ~ScriptedPageTest() override {
    document.Clear();
    document.Context().SetWindow(nullptr);
  }

  void setVariable(const std::string& name, const CVariant& value) {
    CVariableList* store = nullptr;
    ASSERT_EQ(document.Context().Variables().StoreFor(0, store), 0);
    CVariableStores::FindOrCreate(*store, name).m_value = value;
  }
  CVariant valueOf(const std::string& name) {
    const CVariable* variable = document.Context().Variables().Lookup(name);
    return variable ? variable->m_value : CVariant::string("<missing>");
  }
  RecordingCommands commands;
};

}  // namespace autorun

#pragma once
// A stack document on the application fixture's model, with an optional
// fake view whose edit controls hand back scripted texts.

#include "AppFixture.h"
#include "FieldEdit.h"
#include "StackView.h"
#include "TavikSorviaDoc.h"

namespace label {

// An edit control that reports the field's text with a suffix, the centre
// alignment and the field's format in bold italic.
class FakeEdit : public CFieldEdit {
 public:
  explicit FakeEdit(const CTavikObj& field) : field_(field) {}
  unsigned ParagraphAlignment() const override { return 3; }
  std::string Text() const override { return field_.m_strText + "*"; }
  CHARFORMAT CharFormat() const override {
    CHARFORMAT cf = field_.m_cf;
    cf.dwEffects = CHARFORMAT::CFE_BOLD | CHARFORMAT::CFE_ITALIC;
    return cf;
  }

 private:
  const CTavikObj& field_;
};

class FakeView : public CStackView {
 public:
  void LabelLeaving() override { ++leavings; }
  void LayoutControls(CEtikette& label) override {
    ++layouts;
    for (CTavikObj* t : label.m_Texte) {
      if (!t->m_pEdit) t->m_pEdit = new FakeEdit(*t);
    }
  }
  void UpdateView() override { ++updates; }
  void ModifiedChanged(bool) override {}
  QString PromptSavePath(const QString&) override { return savePath; }

  int leavings = 0;
  int layouts = 0;
  int updates = 0;
  QString savePath;
};

class DocFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    buildModel();
    doc = std::make_unique<CTavikSorviaDoc>(*app);
  }
  void TearDown() override {
    doc.reset();
    AppFixture::TearDown();
  }

  // Label texts of the stack, in order (first text field of each).
  std::vector<std::string> firstTexts() const {
    std::vector<std::string> out;
    for (const CEtikette* l : doc->m_Etiketten) out.push_back(l->m_Texte.empty() ? "" : l->m_Texte[0]->m_strText);
    return out;
  }

  QByteArray readFile(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::unique_ptr<CTavikSorviaDoc> doc;
};

}  // namespace label

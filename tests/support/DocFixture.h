#pragma once
// A stack document on the application fixture's model, with a log of what
// it tells and a stand-in for a user typing into a field of a window.

#include <QObject>
#include <QStringList>

#include "AppFixture.h"
#include "TavikSorviaDoc.h"

namespace label {

// The document's signals as short texts, in order: "field 1.2 Text|Format"
// (label 1, text field 2), "symbol 1.1 Geometry", "label 1", "current 1>2",
// "inserted 2+1", "removed 2+1", "replaced", "binding", "modified 1",
// "uebernehmen 0". Labels are numbered in the stack (0: none, or gone).
class SignalLog : public QObject {
 public:
  explicit SignalLog(CTavikSorviaDoc& doc) : m_Doc(doc) {
    using D = CTavikSorviaDoc;
    connect(&doc, &D::fieldChanged, this, [this](CEtikette* label, CTavikObj* field, D::FieldChanges what) {
      events << QStringLiteral("field %1.%2 %3").arg(number(label)).arg(index(label ? label->m_Texte : std::vector<CTavikObj*>{}, field)).arg(aspects(what));
    });
    connect(&doc, &D::symbolChanged, this, [this](CEtikette* label, COLEObj* symbol, D::FieldChanges what) {
      events << QStringLiteral("symbol %1.%2 %3").arg(number(label)).arg(index(label ? label->m_Symbole : std::vector<COLEObj*>{}, symbol)).arg(aspects(what));
    });
    connect(&doc, &D::labelChanged, this, [this](CEtikette* label) { events << QStringLiteral("label %1").arg(number(label)); });
    connect(&doc, &D::currentLabelChanged, this, [this](CEtikette* previous, CEtikette* current) {
      events << QStringLiteral("current %1>%2").arg(number(previous)).arg(number(current));
    });
    connect(&doc, &D::labelsInserted, this, [this](int first, int count) { events << QStringLiteral("inserted %1+%2").arg(first).arg(count); });
    connect(&doc, &D::labelsRemoved, this, [this](int first, int count) { events << QStringLiteral("removed %1+%2").arg(first).arg(count); });
    connect(&doc, &D::stackReplaced, this, [this] { events << QStringLiteral("replaced"); });
    connect(&doc, &D::bindingChanged, this, [this] { events << QStringLiteral("binding"); });
    connect(&doc, &D::modifiedChanged, this, [this](bool on) { events << QStringLiteral("modified %1").arg(on); });
    connect(&doc, &D::uebernehmenChanged, this, [this](bool on) { events << QStringLiteral("uebernehmen %1").arg(on); });
  }

  // The events of one kind ("field", "current", ...).
  QStringList only(const QString& kind) const {
    QStringList out;
    for (const QString& e : events)
      if (e.startsWith(kind + ' ') || e == kind) out << e;
    return out;
  }

  QStringList events;

 private:
  int number(const CEtikette* label) const {
    int n = 1;
    for (const CEtikette* l : m_Doc.Labels()) {
      if (l == label) return n;
      ++n;
    }
    return 0;
  }
  template <typename T>
  static int index(const std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? 0 : int(it - list.begin()) + 1;
  }
  static QString aspects(CTavikSorviaDoc::FieldChanges what) {
    static const std::pair<CTavikSorviaDoc::FieldChange, const char*> names[] = {
        {CTavikSorviaDoc::Text, "Text"},         {CTavikSorviaDoc::Format, "Format"},
        {CTavikSorviaDoc::Align, "Align"},       {CTavikSorviaDoc::Geometry, "Geometry"},
        {CTavikSorviaDoc::FontSize, "FontSize"}, {CTavikSorviaDoc::Auto, "Auto"},
        {CTavikSorviaDoc::Color, "Color"},       {CTavikSorviaDoc::Symbol, "Symbol"},
        {CTavikSorviaDoc::Removed, "Removed"}};
    QStringList out;
    for (const auto& [flag, name] : names)
      if (what & flag) out << QLatin1String(name);
    return out.join('|');
  }

  CTavikSorviaDoc& m_Doc;
};

// A window's user typing into a field: asked for what is being typed, it
// commits the text once.
class Typing : public QObject {
 public:
  explicit Typing(CTavikSorviaDoc& doc) {
    connect(&doc, &CTavikSorviaDoc::pendingEditsWanted, this, [this, &doc] {
      if (CTavikObj* typed = std::exchange(field, nullptr)) doc.CommitFieldText(*typed, text);
    });
  }
  CTavikObj* field = nullptr;
  std::string text;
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
    for (const CEtikette* l : doc->Labels()) out.push_back(l->m_Texte.empty() ? "" : l->m_Texte[0]->m_strText);
    return out;
  }

  std::unique_ptr<CTavikSorviaDoc> doc;
};

}  // namespace label

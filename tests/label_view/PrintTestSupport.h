#pragma once
// Helpers of the printing tests: a stand-in for the system's printers and a
// small stack of labels on a sheet format.

#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "Etikette.h"
#include "ModelTestUtil.h"
#include "Printer.h"
#include "PrinterSeam.h"

namespace label {

// The default printer is a PDF file in a folder of the test; its paper is
// A4 unless a test says otherwise. "Einrichten..." gives A3.
class FakePrinters : public CPrinterSeam {
 public:
  explicit FakePrinters(const QString& pdf) : m_pdf(pdf) { m_pPrevious = InstallPrinterSeam(this); }
  ~FakePrinters() override { InstallPrinterSeam(m_pPrevious); }

  bool UseDefaultPrinter(QPrinter& printer) override {
    if (!available) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdf);
    printer.setPageSize(paper);
    return true;
  }
  bool SetupPrinter(QPrinter& printer, QWidget*) override {
    ++setups;
    printer.setPageSize(QPageSize(QPageSize::A3));
    return true;
  }

  bool available = true;
  QPageSize paper{QPageSize::A4};
  int setups = 0;

 private:
  QString m_pdf;
  CPrinterSeam* m_pPrevious;
};

// Labels with one search field each (its text is the label's name, unless
// the name is empty: then the label has no search field), their counts and
// changed marks.
struct TestStack {
  struct Label {
    const char* name;
    int32_t count;
    bool changed = false;
  };
  explicit TestStack(std::initializer_list<Label> labels) {
    for (const Label& l : labels) {
      auto* label = new CEtikette;
      label->m_nAnzahl = l.count;
      label->m_bChanged = l.changed;
      CTavikObj* field = makeTextField(l.name, {0, 0, 1000, 500});
      field->m_bSuchfeld = *l.name != 0;
      label->m_Texte.push_back(field);
      list.push_back(label);
    }
  }
  ~TestStack() {
    for (CEtikette* l : list) delete l;
  }
  CEtikettenListe list;
};

// Zweckform 3474: 3 columns and 8 rows of 70 x 37 mm.
inline std::unique_ptr<CPapierFormat> zweckform3474() {
  return std::unique_ptr<CPapierFormat>(makeFormat(7, "A4 Etiketten", "Zweckform 3474"));
}

}  // namespace label

#pragma once
// Where the program meets the system's printers (the default printer and the
// printer-setup dialog), so that tests and the dialog walk can stand in.

class QPrinter;
class QWidget;

namespace label {

class CPrinterSeam {
 public:
  virtual ~CPrinterSeam() = default;
  // Points the printer at the default printer; false when there is none.
  virtual bool UseDefaultPrinter(QPrinter& printer) = 0;
  // The printer-setup dialog; false when the user cancels it.
  virtual bool SetupPrinter(QPrinter& printer, QWidget* parent) = 0;
};

// The seam in use: the system's printers unless a test installed another.
CPrinterSeam& Printers();
// Installs a seam (nullptr restores the system's) and returns the previous one.
CPrinterSeam* InstallPrinterSeam(CPrinterSeam* seam);

}  // namespace label

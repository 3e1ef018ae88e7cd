#pragma once
// Where the program meets the system's printers (the default printer and the
// printer-setup dialog), so that tests and the dialog walk can stand in; and
// the shell's print request, which prints on the default printer.

#include <memory>

class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

namespace label {

class CTavikSorviaApp;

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

// "Drucker einrichten" ("Einrichten..." in "Drucken"): the system's print
// dialog for the printer and its paper only, confirmed with "OK".
std::unique_ptr<QPrintDialog> PrinterSetupDialog(QPrinter& printer, QWidget* parent);

// The shell's print request: the stack file printed whole ("Ganzer Stapel")
// on the default printer, without a window or a question; the messages say
// what went wrong. False when it could not be opened or printed.
bool PrintStackFile(CTavikSorviaApp& app, const QString& path);

}  // namespace label

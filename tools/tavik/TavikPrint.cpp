#include "TavikPrint.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <future>
#include <limits>
#include <optional>
#include <ostream>

#include "InputFile.h"
#include "MessageSeam.h"
#include "PaperRendering.h"
#include "PapierFormat.h"
#include "PrintRun.h"
#include "Printer.h"
#include "SafeSave.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"
#include "TextFit.h"

namespace label {

namespace {

// A picture larger than this is refused rather than allocated.
constexpr qint64 kMaxPixels = 100'000'000;
constexpr int kMaxDpi = 2400;

// The arguments of one command: options with values and flags, taken out as
// they are read; what is left are the positional arguments.
class CArgs {
 public:
  CArgs(QStringList args, std::ostream& err) : m_args(std::move(args)), m_err(err) {}

  bool Flag(const char* name) { return m_args.removeAll(QLatin1String(name)) > 0; }

  // The value after `name`; false (after the reason) when the option has none.
  bool Value(const char* name, std::optional<QString>& value) {
    const qsizetype at = m_args.indexOf(QLatin1String(name));
    if (at < 0) return true;
    if (at + 1 >= m_args.size()) {
      Usage(QStringLiteral("%1 needs a value").arg(QLatin1String(name)));
      return false;
    }
    value = m_args[at + 1];
    m_args.remove(at, 2);
    return true;
  }

  // A whole number from min to max after `name`.
  bool Number(const char* name, int min, int max, std::optional<int>& number) {
    std::optional<QString> text;
    if (!Value(name, text)) return false;
    if (!text) return true;
    bool ok = false;
    const qlonglong n = text->toLongLong(&ok);
    if (!ok || n < min || n > max) {
      Usage(QStringLiteral("%1 must be a whole number from %2 to %3")
                .arg(QLatin1String(name))
                .arg(min)
                .arg(max));
      return false;
    }
    number = int(n);
    return true;
  }

  const QStringList& Rest() const { return m_args; }

  // Wrong usage: the reason, and the exit status 2.
  int Usage(const QString& reason) {
    m_err << "tavik: " << reason.toStdString() << '\n';
    return 2;
  }

 private:
  QStringList m_args;
  std::ostream& m_err;
};

int fail(std::ostream& err, const QString& text) {
  err << "tavik: " << text.toStdString() << '\n';
  return 1;
}

// The application with the settings, or with the folder `appPath`, and the
// stack opened; false after the reasons.
bool openStack(CTavikSorviaApp& app, CTavikSorviaDoc& doc, const std::optional<QString>& appPath,
               const QString& stack, std::ostream& err) {
  if (appPath && !QFileInfo(*appPath).isDir()) {
    fail(err, QStringLiteral("%1: no such folder").arg(*appPath));
    return false;
  }
  // A folder or a device says what it is, rather than "no such file".
  QFile file(stack);
  if (QString why; !OpenInputFile(file, kMaxStackFileBytes, why)) {
    fail(err, InputFileProblem(stack, why));
    return false;
  }
  file.close();
  app.StartUp(appPath.value_or(QString()));
  // A stack without labels has been reported ("Fehler in internen Strukturen").
  return doc.OnOpenDocument(stack) && !doc.Labels().empty();
}

// Where and what `tavik print` prints.
struct PrintOptions {
  std::optional<QString> pdf, printerName;
  std::optional<int> from, to, copies;
};

// Prints the run as the options say; its exit status.
int printRun(const CPrintRun& run, const PrintOptions& options, std::ostream& err) {
  const int64_t sheets = run.Sheets();
  if (sheets == 0) {
    err << "tavik: nothing to print: no label has a copy to print\n";
    return 0;
  }
  // As in "Drucken": a last sheet beyond the run is set back to the run's last.
  const int64_t last = LastSheet(options.to.value_or(sheets), sheets);
  if (last > kMaxBogen)
    return fail(err,
                QStringLiteral(
                    "the run needs %1 sheets; one run prints at most %2 (choose them with --from and --to)")
                    .arg(last)
                    .arg(kMaxBogen));
  CDruckBereich range;
  range.m_nVon = options.from.value_or(1);
  range.m_nBis = int32_t(last);
  range.m_nKopien = options.copies.value_or(1);
  if (range.m_nVon > range.m_nBis)
    return fail(
        err,
        QStringLiteral("--from %1 lies after the last sheet of the run, %2").arg(range.m_nVon).arg(last));

  if (options.pdf) {
    // A sheet of the catalogue has its maker's page, any other A4.
    const QPageSize page = KatalogSeite(run.Format()).value_or(QPageSize(QPageSize::A4));
    if (!PaperFits(page.size(QPageSize::Millimeter) * 10, run.RequiredPaper()))
      messages::inform(PaperWarning());
    QString why;
    if (PrintToPdf(*options.pdf, page, run, range, {}, &why) != PrintResult::printed)
      return fail(err, CannotWrite(*options.pdf, why));
    return 0;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!UsePrinterNamed(printer, *options.printerName))
    return fail(err, QStringLiteral("no printer named %1").arg(*options.printerName));
  PrepareLabelPrinter(printer);
  if (!PaperFits(PrinterPaper(printer), run.RequiredPaper())) messages::inform(PaperWarning());
  if (PrintOnPrinter(printer, run, range) != PrintResult::printed) {
    messages::inform(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    return 1;
  }
  return 0;
}

// Says what prints wrongly, in one piece: standard error writes every piece
// at once.
void say(std::ostream& err, const QStringList& maengel) {
  QString said;
  for (const QString& mangel : maengel) said += QStringLiteral("tavik: ") + mangel + QLatin1Char('\n');
  err << said.toStdString();
}

}  // namespace

QString CannotWrite(const QString& path, const QString& why) {
  return QStringLiteral("%1: cannot write").arg(path) + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
}

int TavikPrint(QStringList arguments, std::ostream& err) {
  CArgs args(std::move(arguments), err);
  PrintOptions options;
  auto& [pdf, printerName, from, to, copies] = options;
  std::optional<QString> appPath;
  std::optional<int> start;
  const bool changed = args.Flag("--changed");
  const bool strict = args.Flag("--strict");
  if (!args.Value("--pdf", pdf) || !args.Value("--printer", printerName) ||
      !args.Value("--app-path", appPath) || !args.Number("--from", 1, kMaxBogen, from) ||
      !args.Number("--to", 1, kMaxBogen, to) || !args.Number("--copies", 1, kMaxBogen, copies) ||
      !args.Number("--start", 1, std::numeric_limits<int>::max(), start))
    return 2;
  if (bool(pdf) == bool(printerName))
    return args.Usage(QStringLiteral("print needs either --pdf OUT or --printer NAME"));
  if (args.Rest().size() != 1) return args.Usage(QStringLiteral("print takes one stack"));
  if (from && to && *from > *to)
    return args.Usage(QStringLiteral("--from %1 lies after --to %2").arg(*from).arg(*to));

  CTavikSorviaApp app;
  CTavikSorviaDoc doc(app);
  if (!openStack(app, doc, appPath, args.Rest().first(), err)) return 1;
  std::optional<CPrintRun> run = CPrintRun::Prepare(doc);
  if (!run) return 1;
  if (changed) run->KeepChangedOnly();
  if (start) {
    // The places of a sheet are known once the stack names its paper format.
    if (*start > run->LabelsPerSheet())
      return args.Usage(
          QStringLiteral("--start must be a whole number from 1 to %1 (the places of a sheet of \"%2\")")
              .arg(run->LabelsPerSheet())
              .arg(toQString(run->Format().m_strName)));
    run->SetStart(*start);
  }
  // What prints wrongly is said, and printed all the same unless --strict.
  if (strict) {
    const QStringList maengel = DruckMaengel(*run);
    say(err, maengel);
    if (!maengel.isEmpty()) return fail(err, QStringLiteral("nothing printed (--strict)"));
    return printRun(*run, options, err);
  }
  // Otherwise it is found on the second core while the sheets print.
  std::future<QStringList> maengel = std::async(std::launch::async, [&run] { return DruckMaengel(*run); });
  const int status = printRun(*run, options, err);
  say(err, maengel.get());
  return status;
}

int TavikRender(QStringList arguments, std::ostream& err) {
  CArgs args(std::move(arguments), err);
  std::optional<QString> png, appPath;
  std::optional<int> number, dpi;
  if (!args.Value("--png", png) || !args.Value("--app-path", appPath) ||
      !args.Number("--label", 1, std::numeric_limits<int>::max(), number) ||
      !args.Number("--dpi", 1, kMaxDpi, dpi))
    return 2;
  if (!png) return args.Usage(QStringLiteral("render needs --png OUT"));
  if (args.Rest().size() != 1) return args.Usage(QStringLiteral("render takes one stack"));

  CTavikSorviaApp app;
  CTavikSorviaDoc doc(app);
  if (!openStack(app, doc, appPath, args.Rest().first(), err)) return 1;
  const QString reason = CannotPrintReason(doc.PapierFormat());
  if (!reason.isEmpty()) {
    messages::inform(reason);
    return 1;
  }
  const int64_t count = int64_t(doc.Labels().size());
  if (number.value_or(1) > count) return fail(err, QStringLiteral("the stack has %1 labels").arg(count));
  const CEtikette* label = *std::next(doc.Labels().begin(), number.value_or(1) - 1);

  const int d = dpi.value_or(254);
  const CSize size = doc.PapierFormat()->m_sizeEtikette;
  const qint64 width = qint64(size.cx) * d / 254, height = qint64(size.cy) * d / 254;
  if (width < 1 || height < 1 || width * height > kMaxPixels)
    return fail(err, QStringLiteral("a label of %1 x %2 (0.1 mm) at %3 dpi is no picture this tool makes")
                         .arg(size.cx)
                         .arg(size.cy)
                         .arg(d));
  QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
  // One inch is 0.0254 m.
  image.setDotsPerMeterX(qRound(d / 0.0254));
  image.setDotsPerMeterY(qRound(d / 0.0254));
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaperPainter(painter);
    DrawLabel(painter, label, size);
  }
  QString why;
  if (SaveFileSafely(*png, [&image](QIODevice& file) { return image.save(&file, "PNG"); }, &why) !=
      SaveResult::saved)
    return fail(err, CannotWrite(*png, why));
  return 0;
}

}  // namespace label

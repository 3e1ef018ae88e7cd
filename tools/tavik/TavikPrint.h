#pragma once
// tavik print and tavik render: the stack's labels on label sheets (a PDF
// file or a printer) and one label as a picture, without a window, through
// the same print run as the program's "Drucken".

#include <QString>
#include <QStringList>
#include <iosfwd>

namespace label {

// The arguments after the command name. Returns the exit status: 0 success,
// 1 failure, 2 wrong usage (the reason on `err` in each case).
int TavikPrint(QStringList args, std::ostream& err);
int TavikRender(QStringList args, std::ostream& err);

// "PATH: cannot write", with the reason in parentheses when there is one.
QString CannotWrite(const QString& path, const QString& why);

}  // namespace label

#pragma once
// The tavik command line: stacks and configuration stores to and from JSON,
// the INI import without questions, the database fill, printing and rendering
// labels, the import of old stacks and the label search.

#include <QStringList>
#include <iosfwd>

namespace label {

// Runs one command (args without the program name). The program's messages
// and the tool's own go to `err`. Returns the exit status: 0 success, 1
// failure, 2 wrong usage.
int runTavik(const QStringList& args, std::ostream& out, std::ostream& err);

}  // namespace label

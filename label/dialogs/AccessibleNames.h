#pragma once
// What screen readers hear of the program's controls. On Linux, Qt reads a
// drop-down list by the entry it shows ("Standart", "Links"), not by its
// caption; the program's lists are named by their caption, like every other
// control, and the entry shown is their value.

namespace label {

// Installs the naming for drop-down lists; once, after the QApplication is made
// and before the first window.
void InstallAccessibleNames();

}  // namespace label

#pragma once
// Printing reaches Qt's print support through a module of its own, next to
// the program, loaded on the first print or printer set-up: the print
// support library would otherwise be loaded and linked at every start, for
// a printer many sessions never use.
//
// Outside the module a printer is only ever handled by pointer or reference:
// code that reached into one (a member call, a delete, a cast) would need the
// print support's type information at link time, which a program built with
// the undefined-behaviour sanitizer's type checks then cannot find.
#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace vz {

// What the module does for the program. Every printer comes from
// newPrinter, so whoever holds one has the module loaded.
struct PrintEntries {
  // The default printer of the print system; given back through deletePrinter.
  QPrinter *(*newPrinter)();
  void (*deletePrinter)(QPrinter *printer);
  // The print dialog on `printer`, in Turkish; true when the user asks to print.
  bool (*askPrint)(QWidget *owner, QPrinter &printer);
  // The page set-up of `printer`, in Turkish.
  void (*printerSetup)(QWidget *owner, QPrinter &printer);
  // Prints `document` page by page, laid out as wide as the page allows up
  // to `lineWidth` (document pixels) and shrunk to the page beyond that,
  // never wrapped narrower. Does nothing when the printer cannot be painted on.
  void (*printDocument)(QPrinter &printer, QTextDocument &document, double lineWidth);
};

// The module's one entry point.
using PrintEntriesEntry = const PrintEntries *(*)();
inline constexpr char PrintEntriesName[] = "vz_print_entries";
// The version of PrintEntries, which the module's function of this name
// answers (ModuleInterfaceEntry); a module that answers another is never
// called. Raise it with every change of the entries.
inline constexpr quint32 PrintInterfaceVersion = 1;
inline constexpr char PrintInterfaceName[] = "vz_print_interface";

// The module's file: the one in the program's own folder unless set.
QString printModulePath();
// Another module file (an empty path: the program's own again); the next
// print loads it.
void setPrintModulePath(const QString &path);
// The entries, the module loaded on the first call; null when the module is
// missing, is no print module of ours or was built for another interface
// version. `error`, when given, says why.
const PrintEntries *printModule(QString *error = nullptr);

} // namespace vz

/*
 * Keeps a single ProgramModule for the print module and passes path changes and entry lookups
 * through to it. printModule calls the looked-up entry point to get the PrintEntries table.
 */
#include "printmodule.h"

#include "platform/programmodule.h"

namespace vz {

namespace {

ProgramModule &module()
{
  // A function-local static, made on the first call of any of the three functions below.
  static ProgramModule printing(VZ_PRINT_MODULE_NAME, PrintEntriesName, PrintInterfaceName, PrintInterfaceVersion);
  return printing;
}

} // namespace

QString printModulePath()
{
  return module().path();
}

void setPrintModulePath(const QString &path)
{
  module().setPath(path);
}

const PrintEntries *printModule(QString *error)
{
  const auto entry = reinterpret_cast<PrintEntriesEntry>(module().entry(error));
  return entry ? entry() : nullptr;
}

} // namespace vz

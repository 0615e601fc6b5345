// A sound and print module as another build of the program would leave it:
// the entry points under their names, and an interface version other than
// the program's (VZ_FOREIGN_VERSION_OFFSET added to it) or, without that,
// none at all, as modules had before they answered one. Whoever calls an
// entry point of it is found out by VZ_FOREIGN_MODULE_CALLED, which the
// entry point sets to its own name.
#include "problem/ui/soundmodule.h"
#include "shell/ui/printmodule.h"

#include <cstdlib>

namespace {

void calledAs(const char *name)
{
  setenv("VZ_FOREIGN_MODULE_CALLED", name, 1);
}

} // namespace

#ifdef VZ_FOREIGN_VERSION_OFFSET
extern "C" Q_DECL_EXPORT quint32 vz_sound_interface()
{
  return vz::SoundInterfaceVersion + VZ_FOREIGN_VERSION_OFFSET;
}

extern "C" Q_DECL_EXPORT quint32 vz_print_interface()
{
  return vz::PrintInterfaceVersion + VZ_FOREIGN_VERSION_OFFSET;
}
#endif

extern "C" Q_DECL_EXPORT bool vz_play_tones(const QList<vz::Tone> &, vz::ToneSampleMaker)
{
  calledAs("vz_play_tones");
  return true;
}

extern "C" Q_DECL_EXPORT const vz::PrintEntries *vz_print_entries()
{
  calledAs("vz_print_entries");
  return nullptr;
}

/*
 * Turns the notice codes and write faults into one line of translated text each.
 */
#include "state/StoreNotice.h"

#include "engine/Settings.h"
#include "state/CrossScene.h"

namespace notice {

const char* MenuText(int code) {
    switch (code) {
    case MemoryOnly: return Tr("Progress cannot be saved this time");
    case ReadOnly: return Tr("Saves are read-only: nothing new is kept");
    case SetAside: return Tr("A damaged save file was set aside");
    case ContinueFailed: return Tr("That saved game could not be read");
    case NotSaved: return Tr("Your game was not saved");
    default: return "";
    }
}

const char* SaveFailedText(int fault) {
    using F = engine::SettingsStore::WriteFault;
    // The cast gives the plain int its enum type back. A fault other than Full or Busy gets the
    // general line, where MenuText answers an unknown code with no text.
    switch (static_cast<F>(fault)) {
    case F::Full: return Tr("Your game could not be saved: the disk is full");
    case F::Busy: return Tr("Your game could not be saved: the save file is in use");
    default: return Tr("Your game could not be saved");
    }
}

}  // namespace notice

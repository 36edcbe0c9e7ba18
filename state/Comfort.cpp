#include "state/Comfort.h"

#include "engine/World.h"
#include "state/SavedKeys.h"

namespace comfort {

engine::Comfort Resolve(int indexMarks, int highContrast, int reducedMotion, bool systemAsksCalm) {
    engine::Comfort c;
    c.systemAsksCalm = systemAsksCalm;
    c.indexMarks = indexMarks == 1;
    c.highContrast = highContrast == 1;
    c.reducedMotion = reducedMotion == 1 || (reducedMotion != 0 && systemAsksCalm);
    return c;
}

void Load(engine::World& w) {
    engine::SettingsStore& s = w.settings();
    // A fresh store has no motion choice yet, which means the system's, not "off".
    const int motion = s.HasInt(keys::ReducedMotion()) ? s.GetInt(keys::ReducedMotion()) : -1;
    w.comfort = Resolve(s.GetInt(keys::IndexMarks()), s.GetInt(keys::HighContrast()), motion, w.comfort.systemAsksCalm);
}

}  // namespace comfort

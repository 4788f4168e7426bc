#include "state/menu_availability.h"

namespace kvr {

void applyAutomaticEnabling(GeneratorState& state) {
    for (MenuItemArray* array : state.menuArrays()) {
        for (int i = 0; i < array->count(); ++i) {
            array->setEnabled(i, array->autoEnable());
        }
    }
}

void applyMenuAvailability(GeneratorState& state) {
    applyAutomaticEnabling(state);
    // The edition, format, output and HDR rules follow here, each a function of the state.
}

}  // namespace kvr

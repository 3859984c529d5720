// Registration of the settings enumerations (one per group) and the draw
// settings map, under the names the settings signals use. Called by the
// settings object when it is made and by the main window at start-up.
#pragma once

void registerSettingMetaTypes();

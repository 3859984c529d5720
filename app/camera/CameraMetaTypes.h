// Registration of every camera record that travels through queued signals,
// under the names the signal signatures use. Called once at start-up.
#pragma once

void registerCameraMetaTypes();

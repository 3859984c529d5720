// Registration of the video pipeline's records and choices that travel
// through queued signals (watermark text, anti-aliasing, scale strategy),
// under the names the signals use. Called by every view when it is made and
// by the main window at start-up. Frames are the frame layer's.
#pragma once

void registerVideoMetaTypes();

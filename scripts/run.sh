#!/usr/bin/env bash
# Installs what is needed, builds the program (not the tests) and starts
# Orvant on one simulated camera, which the program opens by itself
# (scripts/simulated-camera.json; set KTCAM_SIMULATED_CAMERAS to another
# file, or to "default" for the built-in set of several cameras).
# ORVANT_BIN names an already built program to start instead, without the
# set-up and build (the README's screenshot test).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${ORVANT_BIN:-}" ] || "$here/scripts/setup.sh" --program
export KTCAM_SIMULATED_CAMERAS="${KTCAM_SIMULATED_CAMERAS:-$here/scripts/simulated-camera.json}"
exec "${ORVANT_BIN:-$here/build/bin/orvant}"

#!/usr/bin/env bash
# Installs what is needed, builds, and starts Orvant on its simulated camera.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
export KTCAM_SIMULATED_CAMERAS="${KTCAM_SIMULATED_CAMERAS:-default}"
exec "$here/build/bin/orvant"

#!/usr/bin/env bash
# Installs the Debian packages that Orvant's build and tests need, then
# configures and builds into build/.
#   scripts/setup.sh            install + build everything (with the tests)
#   scripts/setup.sh --program  install + build what the program needs to run:
#                               the program, its plug-ins and libraries, the
#                               network-camera simulator and the about box's
#                               licence list (no tests)
#   scripts/setup.sh --no-build install only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config mold
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libqt5opengl5-dev libqt5svg5-dev
  libqt5sql5-sqlite qttools5-dev libqt5serialport5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins qt5-image-formats-plugins
  # logging, crypto, JSON
  libspdlog-dev libfmt-dev libssl-dev nlohmann-json3-dev
  # FFmpeg (capture, decoding, encoding) and pixel conversions
  libavutil-dev libavcodec-dev libavformat-dev libavdevice-dev libswscale-dev
  libswresample-dev libx264-dev libyuv-dev libstb-dev ffmpeg
  # plots, glyphs, image processing, barcodes, audio speed change
  libqcustomplot-dev libfreetype-dev libopencv-dev libopencv-contrib-dev
  libzxing-dev libsonic-dev
  # segmentation: test models are generated with python3-onnx
  libdivide-dev python3-onnx python3-numpy
  # tests: GoogleTest, a headless X server, Mesa for OpenGL
  libgtest-dev libgmock-dev xvfb xauth x11-utils libgl1-mesa-dri
  # benchmarks: a session bus, as a desktop session has
  dbus-daemon
  # tests: a window manager for the events a desktop sends (popups, close),
  # and clients that ask it to close a window as its window menu does and
  # move and press the X server's own pointer as a user does
  openbox wmctrl xdotool
  # tests: a sound server with a null sink, an outside image reader, enfuse
  pulseaudio python3-pil enfuse
  # tests: outside PDF readers (text, pages, cross references)
  poppler-utils qpdf
  # tests: an outside XML checker for the report files
  libxml2-utils
  # tests: the loaded suite runs (CPU load beside ctest)
  stress-ng
  # reports: office files as zip archives; tests read the
  # results with outside readers
  libquazip1-qt5-dev python3-openpyxl python3-docx
  # tests: LibreOffice without a window recalculates exported workbooks,
  # prints the built-in templates to PDF and reads the CSV exports
  libreoffice-calc-nogui libreoffice-writer-nogui
  # fonts for the interface
  fonts-noto-cjk
  # Qt's own texts (standard buttons, dialogs) in the shipped languages
  qttranslations5-l10n
  # generic icons of both themes (copied into the resources at build time)
  breeze-icon-theme
  # reachability test of network cameras
  iputils-ping
  # scripts/uncalled-members.py reads the headers through ctags
  universal-ctags
  # firmware upload to cameras in their USB loader mode
  libusb-1.0-0-dev
)
# npm fetches the ONNX Runtime library; a machine may already have it from
# another Node.js package, which Debian's npm would conflict with.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ONNX Runtime for the segmentation library (cached outside the clone).
"$here/scripts/onnxruntime.sh"

[ "${1:-}" = "--no-build" ] && exit 0

cd "$here"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "--program" ]; then
  cmake --build build -j"$(nproc)" --target orvant Tracebook segmora orvant-netcam-sim orvant_license_list orvant_help_document
else
  cmake --build build -j"$(nproc)"
fi

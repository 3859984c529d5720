#!/usr/bin/env bash
# Fetches the ONNX Runtime that the segmentation library builds and runs
# against, which Debian 12 does not package: the runtime library from the npm
# package onnxruntime-node and the C API headers from Debian 13's
# libonnxruntime-dev (downloaded through a throw-away apt configuration and
# unpacked, never installed). Downloads are kept in a cache folder outside the
# clone, so a second run (or a CI run with a warm cache) fetches nothing.
#
#   scripts/onnxruntime.sh          make sure the runtime is there (quiet when it is)
#   scripts/onnxruntime.sh --root   also print the folder to pass as ONNXRUNTIME_ROOT
#
# Result: $ORVANT_ONNXRUNTIME_CACHE/1.30.0/{include,lib}, where the cache folder
# defaults to ${XDG_CACHE_HOME:-$HOME/.cache}/orvant/onnxruntime (the same
# default segmora/CMakeLists.txt uses for ONNXRUNTIME_ROOT).
set -euo pipefail

ort_version=1.30.0
npm_package="onnxruntime-node@${ort_version}"
npm_member="package/bin/napi-v6/linux/x64/libonnxruntime.so.1"
deb_package=libonnxruntime-dev
deb_suite=trixie

cache="${ORVANT_ONNXRUNTIME_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvant/onnxruntime}"
root="$cache/$ort_version"
downloads="$cache/downloads"

print_root=0
[ "${1:-}" = "--root" ] && print_root=1

fail() { echo "onnxruntime.sh: $*" >&2; exit 1; }

done_marker="$root/.complete"
if [ -f "$done_marker" ] && [ -f "$root/lib/libonnxruntime.so.1" ] && [ -f "$root/include/onnxruntime_c_api.h" ]; then
  [ $print_root -eq 1 ] && echo "$root"
  exit 0
fi

mkdir -p "$downloads"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# --- runtime library from npm -------------------------------------------------
tgz="$downloads/onnxruntime-node-${ort_version}.tgz"
if [ ! -s "$tgz" ]; then
  command -v npm >/dev/null || fail "npm is needed to fetch $npm_package (apt-get install npm)"
  echo "Fetching $npm_package"
  if ! (cd "$work" && npm pack --silent "$npm_package" >/dev/null 2>"$work/npm.log"); then
    cat "$work/npm.log" >&2
    fail "download of $npm_package failed"
  fi
  mv "$work/onnxruntime-node-${ort_version}.tgz" "$tgz"
fi

# --- C API headers from Debian 13 ----------------------------------------------
deb="$(ls "$downloads/${deb_package}"_*.deb 2>/dev/null | head -n1 || true)"
if [ -z "$deb" ]; then
  # Reuse the mirror this machine already uses, with the newer suite.
  uri="${ORVANT_DEBIAN_MIRROR:-}"
  if [ -z "$uri" ]; then
    uri="$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v -- '-security' | head -n1 || true)"
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list | grep -v -- '-security' | head -n1 || true)"
  fi
  [ -n "$uri" ] || fail "no Debian source found in /etc/apt (set ORVANT_DEBIAN_MIRROR)"

  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  echo "deb [signed-by=$keyring] $uri $deb_suite main" > "$work/sources.list"
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/deb"
  apt_opts=(
    -o "Dir::Etc::sourcelist=$work/sources.list"
    -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$work/lists"
    -o "Dir::Cache=$work/cache"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o "APT::Get::List-Cleanup=0"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=1"
  )
  echo "Fetching $deb_package from $uri $deb_suite"
  if ! apt-get -q "${apt_opts[@]}" --error-on=any update >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt-get update for $deb_suite failed"
  fi
  if ! (cd "$work/deb" && apt-get -q "${apt_opts[@]}" download "$deb_package" >>"$work/apt.log" 2>&1); then
    cat "$work/apt.log" >&2
    fail "apt-get download $deb_package failed"
  fi
  deb="$(ls "$work/deb/${deb_package}"_*.deb 2>/dev/null | head -n1 || true)"
  [ -n "$deb" ] || fail "apt-get download $deb_package produced no file"
  mv "$deb" "$downloads/"
  deb="$downloads/$(basename "$deb")"
fi

# --- assemble include/ and lib/ -------------------------------------------------
rm -rf "$root"
mkdir -p "$root/include" "$root/lib" "$work/npm" "$work/debroot"

tar -xzf "$tgz" -C "$work/npm" "$npm_member" || fail "$tgz lacks $npm_member"
install -m 0755 "$work/npm/$npm_member" "$root/lib/libonnxruntime.so.1"
ln -s libonnxruntime.so.1 "$root/lib/libonnxruntime.so"

dpkg -x "$deb" "$work/debroot" || fail "cannot unpack $deb"
header="$(find "$work/debroot" -name onnxruntime_c_api.h | head -n1)"
[ -n "$header" ] || fail "$deb holds no onnxruntime_c_api.h"
cp -a "$(dirname "$header")"/. "$root/include/"

touch "$done_marker"
echo "ONNX Runtime $ort_version ready in $root"
[ $print_root -eq 1 ] && echo "$root"
exit 0

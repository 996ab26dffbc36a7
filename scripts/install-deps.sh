#!/usr/bin/env bash
# Installs the Debian packages Berrimax needs to build, play and test — only those missing.
# Runs apt-get as root directly, or through sudo for a normal user.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  nlohmann-json3-dev libssl-dev
  libsdl2-dev libsdl2-ttf-dev librsvg2-dev libcairo2-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcpp-httplib-dev zlib1g-dev
  libpq-dev postgresql-15 redis-server libhiredis-dev
  libutf8proc-dev
  clang-14 libclang-rt-14-dev llvm-14
  jq
  xvfb xauth
  python3
  emscripten tcl dpkg-dev chromium python3-fonttools zopfli
)
# Node.js and npm run the browser tests. A machine may have them from another packaging
# (NodeSource's nodejs carries its own npm and conflicts with Debian's): then those are used.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package Berrimax needs is already installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and I am neither root nor have sudo: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing the missing Debian packages: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."

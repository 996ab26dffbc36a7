#!/usr/bin/env bash
# Builds Berrimax for the browser into build-web/ (or $1): a page, its JS, its wasm and its data.
#
# Everything comes from the Debian archive: the emscripten compiler as a package, and SDL2,
# FreeType, SDL2_ttf, SQLite and OpenSSL's libcrypto from Debian's source packages, compiled
# once into build-web/deps/ and reused while that folder exists. The art is baked by the
# desktop build (build/, made here when missing), so the browser never rasterises an SVG.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build-web}")"
host_build="${BERRIMAX_HOST_BUILD:-$root/build}"
jobs="${BERRIMAX_WEB_JOBS:-6}"
deps="$out/deps"
prefix="$deps/prefix"
# The page's download is mostly its code: every library is compiled for size, without debug
# information. A cache built with other flags is built again (see build_deps).
size_flags=(-Oz -DNDEBUG)

say() { echo "build-web: $*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null 2>&1; then sudo "$@"; else
    echo "build-web: '$*' needs root and I am neither root nor have sudo" >&2
    exit 1
  fi
}

# --- the compiler and the host tools the library builds use -----------------------------------
install_packages() {
  local missing=() p
  for p in emscripten tcl dpkg-dev googletest nlohmann-json3-dev python3-fonttools zopfli fonts-dejavu-core; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Source packages come from the same mirror and suites as the system's binary packages.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/berrimax-deb-src.sources
  [ -f "$list" ] && return
  local system=/etc/apt/sources.list.d/debian.sources
  [ -f "$system" ] || { echo "build-web: $system not found; add a deb-src entry by hand" >&2; exit 1; }
  say "adding deb-src entries beside $system"
  sed 's/^Types: deb$/Types: deb-src/' "$system" | as_root tee "$list" >/dev/null
  as_root apt-get update -q
}

fetch_sources() {
  mkdir -p "$deps/src"
  local pkg
  for pkg in libsdl2 libsdl2-ttf freetype sqlite3 openssl zlib utf8proc; do
    if ! ls -d "$deps/src/$pkg"-*/ >/dev/null 2>&1 && ! ls -d "$deps/src/${pkg#lib}"*/ >/dev/null 2>&1; then
      ensure_deb_src
      say "fetching the source package $pkg"
      (cd "$deps/src" && apt-get source -q "$pkg" >/dev/null)
    fi
  done
}

src_dir() { ls -d "$deps/src/$1"*/ | grep -v '\.orig' | head -1; }

# --- the libraries ---------------------------------------------------------------------------------
cmake_lib() { # name source-dir cmake-args...
  local name="$1" src="$2"
  shift 2
  say "building $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="${size_flags[*]}" -DCMAKE_CXX_FLAGS_RELEASE="${size_flags[*]}" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$deps/build/$name" -j"$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
}

build_sdl2() {
  cmake_lib sdl2 "$(src_dir libsdl2-2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_freetype() {
  # Over the zlib built here: FreeType's own copy would clash with it.
  cmake_lib freetype "$(src_dir freetype-)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(src_dir libsdl2-ttf-)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
}

build_sqlite() {
  say "building sqlite"
  local src work="$deps/build/sqlite"
  src="$(src_dir sqlite3-)"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc "${size_flags[@]}" -c "$work/sqlite3.c" -o "$work/sqlite3.o" -pthread -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$prefix/include/"
}

# zlib, for the baked art (gzipped rasters, inflated when a screen first draws them).
build_zlib() {
  say "building zlib"
  local src work="$deps/build/zlib" c
  src="$(src_dir zlib-)"
  rm -rf "$work" && mkdir -p "$work" "$prefix/lib" "$prefix/include"
  for c in adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress uncompr gzclose gzlib gzread gzwrite; do
    emcc "${size_flags[@]}" -pthread -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$work/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$work"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# utf8proc, for the nicknames' normal form: one C file.
build_utf8proc() {
  say "building utf8proc"
  local src work="$deps/build/utf8proc"
  src="$(src_dir utf8proc-)"
  rm -rf "$work" && mkdir -p "$work" "$prefix/lib" "$prefix/include"
  emcc "${size_flags[@]}" -pthread -DUTF8PROC_STATIC -c "$src/utf8proc.c" -o "$work/utf8proc.o"
  emar rcs "$prefix/lib/libutf8proc.a" "$work/utf8proc.o"
  cp "$src/utf8proc.h" "$prefix/include/"
}

# Only what the game uses: SHA-1, SHA-256 and MD5, HMAC and scrypt, Ed25519, RSA and EC keys
# read from PEM, and the random generator (over AES). Every other algorithm is left out, so
# the default provider's tables do not pull it into the page.
libcrypto_left_out="no-legacy no-des no-rc2 no-rc4 no-rc5 no-idea no-seed no-bf no-cast no-camellia no-aria
  no-sm2 no-sm3 no-sm4 no-whirlpool no-mdc2 no-md4 no-rmd160 no-blake2 no-siphash no-chacha no-poly1305 no-dsa
  no-dh no-gost no-cms no-ts no-ocsp no-srp no-ct no-comp no-ocb no-siv no-ec2m no-cmac no-ui-console"

build_libcrypto() {
  say "building libcrypto"
  local work="$deps/build/openssl"
  rm -rf "$work" && cp -r "$(src_dir openssl-)" "$work"
  # shellcheck disable=SC2086 # the list is words
  (cd "$work" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-shared no-dso \
    no-engine no-sock no-tests no-async no-secure-memory no-afalgeng $libcrypto_left_out --prefix="$prefix" >/dev/null &&
    sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile &&
    make -j"$jobs" build_generated libcrypto.a >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libcrypto.a" "$prefix/lib/"
  cp -r "$work/include/openssl" "$prefix/include/"
}

# The test framework from Debian's googletest package (its sources ship in /usr/src), and the
# JSON library, which is headers only.
build_googletest() {
  cmake_lib googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
}

copy_json_headers() {
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
}

build_deps() {
  # Each library is built when its own file is missing, so a cache made before a library
  # joined the list gets just that one.
  # The game's request workers are threads: every object in the wasm is built for shared memory.
  export CFLAGS="-pthread ${size_flags[*]}" CXXFLAGS="-pthread ${size_flags[*]}" LDFLAGS="-pthread"
  fetch_sources
  # Libraries built with other flags or another choice of algorithms are all built again.
  local recipe="${size_flags[*]} | $libcrypto_left_out"
  if [ -d "$prefix" ] && [ "$(cat "$prefix/built-with" 2>/dev/null)" != "$recipe" ]; then
    say "the libraries were built another way: building them again"
    rm -rf "$prefix" "$deps/build"
  fi
  mkdir -p "$deps/build" "$prefix"
  echo "$recipe" >"$prefix/built-with"
  [ -f "$prefix/lib/libSDL2.a" ] || build_sdl2
  [ -f "$prefix/lib/libz.a" ] || build_zlib
  [ -f "$prefix/lib/libfreetype.a" ] || build_freetype
  [ -f "$prefix/lib/libSDL2_ttf.a" ] || build_sdl2_ttf
  [ -f "$prefix/lib/libsqlite3.a" ] || build_sqlite
  [ -f "$prefix/lib/libcrypto.a" ] || build_libcrypto
  [ -f "$prefix/lib/libutf8proc.a" ] || build_utf8proc
  [ -f "$prefix/lib/libgtest.a" ] || build_googletest
  [ -d "$prefix/include/nlohmann" ] || copy_json_headers
}

# Debian's emscripten finds its optimiser's JavaScript modules through Debian's node folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

install_packages
build_deps
if [ "${BERRIMAX_WEB_DEPS_ONLY:-}" = 1 ]; then
  say "libraries ready in $prefix"
  exit 0
fi

# --- the art, baked by the desktop build ------------------------------------------------------------
# The screens drawn for the design canvas at 1, 2 and 3 device pixels a point, each ratio in a
# folder of its own (baked-art/1x, 2x, 3x: a page downloads only the one it is drawn at) and
# what all three share in baked-art/common. The showcase scene cannot be opened in the page,
# so its art is left out. Each raster is gzipped (they are flat colour: a thirtieth of their
# size) and inflated when first drawn.
bake_art() {
  if [ ! -x "$host_build/berrimax" ]; then
    say "building the desktop game in $host_build to bake the art"
    cmake -S "$root" -B "$host_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBERRIMAX_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$host_build" -j"$jobs" --target berrimax >/dev/null
  fi
  local baked="$out/baked-art" work ratio size
  work="$(mktemp -d)"
  rm -rf "$baked"
  for ratio in 1 2 3; do
    size="$((360 * ratio))x$((640 * ratio))"
    (cd "$work" && "$host_build/berrimax" --headless --quiet --data-dir "$work/data-$ratio" --size "$size" \
      --script "$root/web/bake-art.script" --bake-art "$baked/${ratio}x")
    rm -f "$baked/${ratio}x/first-frame.list"
  done
  rm -rf "$work"
  python3 "$root/web/split-baked-art.py" "$root/resources/art" showcase "$baked" 1x 2x 3x
  local rasters
  mapfile -t rasters < <(find "$baked" -name '*.raster')
  compress_all "${rasters[@]}"
  rm -f "${rasters[@]}"
  say "art baked: $(du -sh "$baked" | cut -f1) in $baked"
}

# The game's two faces as the page carries them (web/slim-font.py), in build-web/fonts/.
slim_fonts() {
  local face
  mkdir -p "$out/fonts"
  for face in DejaVuSans DejaVuSans-Bold; do
    /usr/bin/python3 "$root/web/slim-font.py" "/usr/share/fonts/truetype/dejavu/$face.ttf" "$out/fonts/$face.ttf"
  done
}

# gzip's format at its smallest (zopfli): the server sends the .gz files as they are, and the
# page's inflate reads the rasters. Each FILE becomes FILE.gz.
compress_all() {
  printf '%s\0' "$@" | xargs -0 -r -n 8 -P "$jobs" zopfli --i5
}

# --- the game ----------------------------------------------------------------------------------------
bake_art
slim_fonts
say "building the game"
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBERRIMAX_BUILD_BENCHMARKS=OFF \
  ${BERRIMAX_WEB_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$BERRIMAX_WEB_LAUNCHER} >/dev/null
cmake --build "$out" -j"$jobs" --target berrimax
# The page's own files. Compressed once here, so the server sends the .gz files as they are.
page_files=(berrimax.wasm berrimax.data berrimax.js berrimax.worker.js index.html berrimax-art-{1,2,3}x.{data,js})
compress_all "${page_files[@]/#/$out/}"

# What the server sends is a folder of the page's files alone (hard links, so no copies and the
# same times): never the build tree beside them, with CMake's files and the libraries' sources.
stage_page() {
  local page="$out/page" file
  rm -rf "$page" && mkdir -p "$page"
  for file in "${page_files[@]}"; do
    ln -f "$out/$file" "$out/$file.gz" "$page/" 2>/dev/null || cp -p "$out/$file" "$out/$file.gz" "$page/"
  done
}
stage_page

# The page never carries a private key (the development server signs for its stand-ins): no
# PEM private key and no development key's body anywhere in what the server may send.
check_no_private_keys() {
  local bodies=() key
  for key in "$root"/resources/dev-keys/*private*.pem; do
    bodies+=(-e "$(grep -v -- '-----' "$key" | tr -d '\n')")
  done
  local found
  # A PEM private key's armour line ("BEGIN", any key type, "PRIVATE"), or a development key's body.
  found="$( (grep -r -a -l -E 'BEGIN ([A-Z0-9]+ )*PRIVATE' "$out/page"; grep -r -a -l -F "${bodies[@]}" "$out/page") |
    sort -u || true)"
  if [ -n "$found" ]; then
    echo "build-web: private key material in the page's folder ($out/page), which the server sends:" >&2
    echo "$found" >&2
    exit 1
  fi
}
check_no_private_keys
say "ready: berrimax-server --web $out/page (then open the address it prints)"

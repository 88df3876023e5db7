#!/usr/bin/env bash
# Builds the C libraries of the web page with emscripten from Debian's own
# source packages, each once into a cache folder named after its version (and
# those of the libraries it is built against), and gathers them into one
# prefix that the page's build finds them in.
# Usage: scripts/web-deps.sh BUILD_DIR
#   The sources are fetched by `apt-get source` with a private source list and
#   state folder in BUILD_DIR/deps (apt checks their signatures as usual; the
#   machine's apt configuration is not touched).
#   VORLA_WEB_CACHE: the cache (default ~/.cache/vorla-trivia/web-deps).
set -euo pipefail
BUILD_DIR="$(realpath -m "${1:?usage: web-deps.sh BUILD_DIR}")"
DEPS="$BUILD_DIR/deps"
CACHE="${VORLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vorla-trivia/web-deps}"
PREFIX="$DEPS/prefix"
JOBS="${JOBS:-$(nproc)}"
mkdir -p "$DEPS/apt/lists/partial" "$DEPS/apt/cache/archives/partial" "$DEPS/src" "$CACHE"

# deb-src entries for the machine's own Debian suites (the same mirrors and keys
# as its binary packages).
write_source_list() {
  local codename out="$DEPS/apt/sources.list"
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  python3 - "$codename" > "$out" <<'PY'
import glob, re, sys
codename = sys.argv[1]
seen = set()
def emit(uris, suites, comps, signed):
    for uri in uris:
        for suite in suites:
            if not (suite == codename or suite.startswith(codename + "-")) or suite.endswith("-backports"):
                continue
            opt = f" [signed-by={signed}]" if signed else ""
            line = f"deb-src{opt} {uri} {suite} {' '.join(comps)}"
            if line not in seen:
                seen.add(line)
                print(line)
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for ln in stanza.splitlines():
            if ln.startswith("#") or ":" not in ln:
                continue
            k, v = ln.split(":", 1)
            fields[k.strip().lower()] = v.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
            continue
        emit(fields.get("uris", "").split(), fields.get("suites", "").split(),
             fields.get("components", "main").split(), fields.get("signed-by", ""))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for ln in lines:
        m = re.match(r"\s*deb\s+(\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s+(.*)", ln)
        if not m:
            continue
        signed = ""
        for opt in (m.group(2) or "").split():
            if opt.startswith("signed-by="):
                signed = opt.split("=", 1)[1]
        emit([m.group(3)], [m.group(4)], m.group(5).split(), signed)
PY
  if [ ! -s "$out" ]; then
    echo "web-deps: no Debian suite for $codename in the machine's apt sources" >&2
    exit 1
  fi
}

APT_OPTS=()
apt_ready=0
apt_setup() {
  [ $apt_ready -eq 1 ] && return
  write_source_list
  APT_OPTS=(-o "Dir::Etc::sourcelist=$DEPS/apt/sources.list" -o "Dir::Etc::sourceparts=-"
            -o "Dir::State::Lists=$DEPS/apt/lists" -o "Dir::Cache=$DEPS/apt/cache"
            -o "APT::Get::List-Cleanup=0")
  # apt's download user must be able to write there.
  [ "$(id -u)" -eq 0 ] && APT_OPTS+=(-o "APT::Sandbox::User=root")
  # The lists are fetched once a day at most.
  if [ -z "$(find "$DEPS/apt/lists" -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; then
    echo "web-deps: reading the source package lists"
    apt-get -q "${APT_OPTS[@]}" update >"$DEPS/apt/update.log" 2>&1 ||
      { cat "$DEPS/apt/update.log" >&2; exit 1; }
  fi
  apt_ready=1
}

declare -A VERSION
source_version() {
  apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# Unpacks the source package into DEPS/src and prints its folder.
fetch() {
  local pkg="$1" ver="$2" upstream
  upstream="${ver#*:}"
  upstream="${upstream%-*}"
  local dir="$DEPS/src/$pkg-$upstream"
  if [ ! -f "$dir/.unpacked-$ver" ]; then
    rm -rf "$dir"
    (cd "$DEPS/src" && apt-get -q "${APT_OPTS[@]}" source "$pkg=$ver" >"$DEPS/src/$pkg.log" 2>&1) ||
      { cat "$DEPS/src/$pkg.log" >&2; exit 1; }
    touch "$dir/.unpacked-$ver"
  fi
  echo "$dir"
}

EMCC_VERSION="$(emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\).*/\1/')"
CFLAGS_WEB="-O2"
export NODE_PATH=/usr/share/nodejs

# Builds one library unless its cache folder exists: build_lib NAME PKG KEY FN.
# FN SRC_DIR INSTALL_DIR builds and installs it.
build_lib() {
  local name="$1" pkg="$2" key="$3" fn="$4"
  local target="$CACHE/$name-$key-em$EMCC_VERSION"
  if [ ! -f "$target/.done" ]; then
    local src
    src="$(fetch "$pkg" "${VERSION[$pkg]}")"
    echo "web-deps: building $name (${VERSION[$pkg]})"
    local start=$SECONDS
    rm -rf "$target" "$target.tmp"
    mkdir -p "$target.tmp"
    # A shell of its own, so that any failing step stops it.
    if ! bash -euo pipefail -c 'cd "$1" && "$2" "$1" "$3"' _ "$src" "$fn" "$target.tmp" >"$DEPS/$name.log" 2>&1; then
      tail -40 "$DEPS/$name.log" >&2
      echo "web-deps: building $name failed (the whole log: $DEPS/$name.log)" >&2
      exit 1
    fi
    touch "$target.tmp/.done"
    mv "$target.tmp" "$target"
    echo "web-deps: $name built in $((SECONDS - start)) s" | tee -a "$DEPS/times.log"
  fi
  cp -a "$target/." "$PREFIX/"
}

cmake_lib() {
  local src="$1" inst="$2"
  shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$inst" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$CFLAGS_WEB" "$@" &&
    cmake --build "$src/build-web" -j "$JOBS" &&
    cmake --install "$src/build-web"
}

b_zlib() {
  # Its CMake build wants a Windows resource the Debian source drops.
  CFLAGS="$CFLAGS_WEB" emconfigure ./configure --static --prefix="$2" && emmake make -j "$JOBS" libz.a &&
    emmake make install
}
b_png() { cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
            -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"; }
# (CMake reads a wrong size of size_t from a wasm test program.)
b_jpeg() { cmake_lib "$1" "$2" -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF; }
b_freetype() { cmake_lib "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
                 -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
                 -DZLIB_INCLUDE_DIR="$PREFIX/include"; }
b_sdl2() { cmake_lib "$1" "$2" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
             -DSDL_THREADS=OFF; }
b_sdl2_ttf() { cmake_lib "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF; }
b_sdl2_image() { cmake_lib "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
                   -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
                   -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
                   -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=ON; }
b_zip() {
  local sizes=() t
  for t in INT8_T:1 UINT8_T:1 INT16_T:2 UINT16_T:2 INT32_T:4 UINT32_T:4 INT64_T:8 UINT64_T:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%%:*}_LIBZIP=TRUE" "-D${t%%:*}_LIBZIP=${t##*:}")
  done
  for t in __INT8 __INT16 __INT32 __INT64; do sizes+=("-DHAVE_${t}_LIBZIP=FALSE" "-D${t}_LIBZIP="); done
  cmake_lib "$1" "$2" "${sizes[@]}" -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
b_nettle() {
  # Only the symmetric ciphers, hashes and Base64: no GMP.
  emconfigure ./configure --prefix="$2" --host=wasm32-unknown-emscripten --disable-shared \
    --disable-public-key --disable-assembler --disable-openssl --disable-documentation \
    --disable-fat CFLAGS="$CFLAGS_WEB" CC_FOR_BUILD=cc
  emmake make -j "$JOBS" libnettle.a
  mkdir -p "$2/lib" "$2/include/nettle"
  cp libnettle.a "$2/lib/"
  cp ./*.h "$2/include/nettle/"
}
b_sqlite() {
  # Debian's source has no amalgamation: the native build writes it (tclsh),
  # emcc compiles that one file.
  mkdir -p amalgamation && cd amalgamation
  [ -f sqlite3.c ] || { ../configure --disable-tcl >/dev/null && make sqlite3.c; }
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$2/lib" "$2/include"
  cp libsqlite3.a "$2/lib/"
  cp sqlite3.h sqlite3ext.h "$2/include/"
}

export -f cmake_lib b_zlib b_png b_jpeg b_freetype b_sdl2 b_sdl2_ttf b_sdl2_image b_zip b_nettle b_sqlite
export PREFIX JOBS CFLAGS_WEB
rm -rf "$PREFIX"
mkdir -p "$PREFIX"
apt_setup
for pkg in zlib libpng1.6 libjpeg-turbo freetype libsdl2 libsdl2-ttf libsdl2-image libzip nettle sqlite3; do
  VERSION[$pkg]="$(source_version "$pkg")"
  [ -n "${VERSION[$pkg]}" ] || { echo "web-deps: no source package $pkg" >&2; exit 1; }
done
v() { local x="${VERSION[$1]#*:}"; echo "${x//[^A-Za-z0-9.+~-]/_}"; }
build_lib zlib zlib "$(v zlib)" b_zlib
build_lib libpng libpng1.6 "$(v libpng1.6)-z$(v zlib)" b_png
build_lib libjpeg libjpeg-turbo "$(v libjpeg-turbo)" b_jpeg
build_lib freetype freetype "$(v freetype)-z$(v zlib)" b_freetype
build_lib sdl2 libsdl2 "$(v libsdl2)" b_sdl2
build_lib sdl2_ttf libsdl2-ttf "$(v libsdl2-ttf)-sdl$(v libsdl2)-ft$(v freetype)" b_sdl2_ttf
build_lib sdl2_image libsdl2-image "$(v libsdl2-image)-sdl$(v libsdl2)-png$(v libpng1.6)-jpeg$(v libjpeg-turbo)" b_sdl2_image
build_lib libzip libzip "$(v libzip)-z$(v zlib)" b_zip
build_lib nettle nettle "$(v nettle)" b_nettle
build_lib sqlite sqlite3 "$(v sqlite3)" b_sqlite
# nlohmann's JSON is headers only: the machine's copy (nlohmann-json3-dev).
cp -r /usr/include/nlohmann "$PREFIX/include/"
echo "web-deps: libraries in $PREFIX"

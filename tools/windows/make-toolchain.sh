#!/usr/bin/env bash
# Makes the Windows toolchain of the project from Debian's own packages and source packages:
# the MinGW-w64 compilers, Wine and NSIS from the archive; Qt 6 (Core, Gui, Widgets,
# PrintSupport, Test), GoogleTest and libsodium built for x86_64-w64-mingw32 from their Debian
# sources into one prefix ($TELMORA_MINGW_PREFIX, default /opt/telmora-mingw).
# Idempotent: each part leaves a stamp in the prefix, and a second run with everything there
# does nothing. The versions built are written to <prefix>/versions.txt.
set -euo pipefail

PREFIX=${TELMORA_MINGW_PREFIX:-/opt/telmora-mingw}
WORK=${TELMORA_MINGW_WORK:-/var/tmp/telmora-mingw-work}
JOBS=${JOBS:-$(nproc)}
HERE=$(cd "$(dirname "$0")" && pwd)
TRIPLE=x86_64-w64-mingw32
START=$(date +%s)
SUDO=$([ "$(id -u)" = 0 ] || echo sudo)
STAMPS=$PREFIX/.stamps
PARTS="qtbase googletest libsodium"

say() { printf '== %s\n' "$*"; }
finish() {
    local s=$(( $(date +%s) - START ))
    printf 'Windows toolchain at %s: %s (%dm %02ds)\n' "$PREFIX" "$1" $((s / 60)) $((s % 60))
}

# Our mends of qtbase, applied in this order. The qtbase stamp holds each one's checksum, so
# that a mend added or changed later rebuilds qtbase over its existing build (only the files
# the mend touches are compiled again).
QT_PATCHES="qtbase-mingw.patch qtbase-print-abort.patch"
qt_build_id() {
    for p in $QT_PATCHES; do echo "$p $(sha256sum < "$HERE/$p" | cut -c1-16)"; done
}
all_done() {
    for part in $PARTS; do [ -f "$STAMPS/$part" ] || return 1; done
    [ "$(cat "$STAMPS/qtbase")" = "$(qt_build_id)" ]
}
# --check: exit 0 when the toolchain is complete, 1 otherwise; changes nothing.
if [ "${1:-}" = --check ]; then
    all_done && [ -f "$PREFIX/lib/cmake/Qt6/Qt6Config.cmake" ]
    exit
fi
if all_done; then
    finish "complete, nothing to do"
    exit 0
fi

# --- Debian packages ------------------------------------------------------------------------
PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools wine wine64 nsis dpkg-dev cmake ninja-build make pkg-config autoconf automake libtool
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-liberation2 xvfb xauth"
missing=$(for p in $PACKAGES; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
done)
if [ -n "$missing" ]; then
    say "Installing:" $missing
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

$SUDO mkdir -p "$PREFIX" "$WORK"
[ -w "$PREFIX" ] || $SUDO chown "$(id -u):$(id -g)" "$PREFIX"
[ -w "$WORK" ] || $SUDO chown "$(id -u):$(id -g)" "$WORK"
mkdir -p "$STAMPS" "$WORK/src"

# --- Sources: a deb-src entry of our own for the machine's suites, removed afterwards --------
SRC_LIST=/etc/apt/sources.list.d/telmora-mingw-src.sources
fetch_sources() {
    local want=()
    [ -d "$WORK/src/qtbase" ] || want+=(qt6-base)
    [ -d "$WORK/src/googletest" ] || want+=(googletest)
    [ -d "$WORK/src/libsodium" ] || want+=(libsodium)
    [ -e "$WORK/src/.svg-tried" ] || want+=(qt6-svg)
    [ ${#want[@]} -gt 0 ] || return 0

    # Every "deb" entry of the machine, as "deb-src" with the same URIs, suites and components.
    local tmp
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$SRC_LIST" ] && continue
        awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*(^| )deb( |$|\n)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$tmp.list" || true
    fi
    trap 'remove_src_list' EXIT
    $SUDO install -m 644 "$tmp" "$SRC_LIST"
    [ -s "$tmp.list" ] && $SUDO install -m 644 "$tmp.list" "${SRC_LIST%.sources}.list"
    rm -f "$tmp" "$tmp.list"
    say "apt-get update with deb-src"
    $SUDO apt-get update -qq

    cd "$WORK/src"
    for pkg in "${want[@]}"; do
        say "apt-get source $pkg"
        if [ "$pkg" = qt6-svg ]; then
            touch .svg-tried
            if apt-get source -qq "$pkg" > svg-fetch.log 2>&1; then
                mv "$(ls -d qt6-svg-*/ | head -1)" qtsvg
            else
                say "qt6-svg's source could not be fetched: building without Qt Svg"
                tail -3 svg-fetch.log
            fi
            continue
        fi
        apt-get source -qq "$pkg"
        local dir
        dir=$(ls -d "$pkg"-*/ | head -1)
        case $pkg in
            qt6-base) mv "$dir" qtbase ;;
            *) mv "$dir" "$pkg" ;;
        esac
    done
    remove_src_list
    trap - EXIT
}
remove_src_list() {
    if [ -e "$SRC_LIST" ] || [ -e "${SRC_LIST%.sources}.list" ]; then
        $SUDO rm -f "$SRC_LIST" "${SRC_LIST%.sources}.list"
        $SUDO apt-get update -qq || true
    fi
}
fetch_sources

version_of() { (cd "$WORK/src/$1" && dpkg-parsechangelog -S Version); }

record() { # part, version
    touch "$STAMPS/$1"
    { grep -v "^$1 " "$PREFIX/versions.txt" 2>/dev/null || true; echo "$1 $2"; } > "$PREFIX/versions.txt.new"
    sort "$PREFIX/versions.txt.new" > "$PREFIX/versions.txt"
    rm -f "$PREFIX/versions.txt.new"
}

TOOLCHAIN=$HERE/mingw-toolchain.cmake
export TELMORA_MINGW_PREFIX=$PREFIX

# --- Qt ---------------------------------------------------------------------------------------
if [ ! -f "$STAMPS/qtbase" ] || [ "$(cat "$STAMPS/qtbase")" != "$(qt_build_id)" ]; then
    cd "$WORK/src/qtbase"
    # A source tree of an earlier version of this script marks the first mend this way.
    if [ -f .telmora-patched ] && [ ! -f .telmora-applied-qtbase-mingw.patch ]; then
        cp "$HERE/qtbase-mingw.patch" .telmora-applied-qtbase-mingw.patch
    fi
    # Each mend once; one that changed since it was applied is taken back (with the copy
    # kept of what was applied) and applied anew.
    for p in $QT_PATCHES; do
        applied=.telmora-applied-$p
        if [ -f "$applied" ] && ! cmp -s "$applied" "$HERE/$p"; then
            say "Taking back the old $p"
            patch -p1 -R < "$applied"
            rm -f "$applied"
        fi
        if [ ! -f "$applied" ]; then
            say "Mending qtbase: $p"
            patch -p1 --forward < "$HERE/$p"
            cp "$HERE/$p" "$applied"
        fi
    done
    say "Configuring qtbase"
    cmake -S . -B "$WORK/build-qtbase" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
        -DFEATURE_jpeg=ON -DFEATURE_gif=OFF -DFEATURE_ico=ON \
        -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DINPUT_opengl=no -DFEATURE_printsupport=ON -DFEATURE_testlib=ON \
        -DFEATURE_pdf=ON -DFEATURE_sessionmanager=OFF -DFEATURE_accessibility=ON \
        > "$WORK/qtbase-configure.log" 2>&1 || { tail -40 "$WORK/qtbase-configure.log"; exit 1; }
    say "Building qtbase (-j$JOBS; log $WORK/qtbase-build.log)"
    cmake --build "$WORK/build-qtbase" -j "$JOBS" > "$WORK/qtbase-build.log" 2>&1 \
        || { tail -60 "$WORK/qtbase-build.log"; exit 1; }
    cmake --install "$WORK/build-qtbase" > "$WORK/qtbase-install.log" 2>&1
    record qtbase "$(version_of qtbase)"
    qt_build_id > "$STAMPS/qtbase"
fi

if [ -d "$WORK/src/qtsvg" ] && [ ! -f "$STAMPS/qtsvg" ]; then
    say "Building qtsvg"
    "$PREFIX/bin/qt-cmake" -S "$WORK/src/qtsvg" -B "$WORK/build-qtsvg" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        > "$WORK/qtsvg.log" 2>&1
    cmake --build "$WORK/build-qtsvg" -j "$JOBS" >> "$WORK/qtsvg.log" 2>&1
    cmake --install "$WORK/build-qtsvg" >> "$WORK/qtsvg.log" 2>&1
    record qtsvg "$(version_of qtsvg)"
fi

# --- GoogleTest (static) ------------------------------------------------------------------------
if [ ! -f "$STAMPS/googletest" ]; then
    say "Building googletest"
    cmake -S "$WORK/src/googletest" -B "$WORK/build-googletest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
        > "$WORK/googletest.log" 2>&1
    cmake --build "$WORK/build-googletest" -j "$JOBS" >> "$WORK/googletest.log" 2>&1
    cmake --install "$WORK/build-googletest" >> "$WORK/googletest.log" 2>&1
    record googletest "$(version_of googletest)"
fi

# --- libsodium (static) -------------------------------------------------------------------------
if [ ! -f "$STAMPS/libsodium" ]; then
    say "Building libsodium"
    rm -rf "$WORK/build-libsodium"
    mkdir -p "$WORK/build-libsodium"
    # Debian's source is the upstream tree without the generated configure script.
    if [ ! -x "$WORK/src/libsodium/configure" ]; then
        (cd "$WORK/src/libsodium" && autoreconf -fi) > "$WORK/libsodium-autoreconf.log" 2>&1
    fi
    cd "$WORK/build-libsodium"
    "$WORK/src/libsodium/configure" --host=$TRIPLE --prefix="$PREFIX" \
        --disable-shared --enable-static --disable-dependency-tracking \
        CC=$TRIPLE-gcc-posix AR=$TRIPLE-gcc-ar-posix RANLIB=$TRIPLE-gcc-ranlib-posix \
        CFLAGS="-O2" > "$WORK/libsodium.log" 2>&1
    make -j "$JOBS" >> "$WORK/libsodium.log" 2>&1
    make install >> "$WORK/libsodium.log" 2>&1
    record libsodium "$(version_of libsodium)"
fi

{ echo "mingw-w64-gcc $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
  echo "wine $(dpkg-query -W -f='${Version}' wine)"; } > "$PREFIX/compilers.txt"
finish "made"

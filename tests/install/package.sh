#!/bin/bash
# The .deb: built by CPack from the build, no error from lintian, every file under /usr,
# and exactly the files make install puts under the same prefix.
#
#   package.sh BUILD_DIR
set -u
[ $# -eq 1 ] || { echo "usage: package.sh BUILD_DIR"; exit 2; }
BUILD=$(realpath "$1")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zonkar-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

(cd "$scratch" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$scratch/out") > "$scratch/cpack.out" 2>&1 ||
    { cat "$scratch/cpack.out"; fail "cpack failed"; }
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$scratch/cpack.out"; fail "cpack made no .deb"; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libsdl2-2.0-0* ]] || fail "the package does not depend on SDL2's library"

# lintian leaves a file of its own in the temporary folder: it goes with the scratch one.
TMPDIR=$scratch lintian --fail-on error "$deb" > "$scratch/lintian.out" 2>&1
code=$?
cat "$scratch/lintian.out"
[ "$code" = 0 ] || fail "lintian reports errors"

# Files (not folders) of the package, and of make install under /usr.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort > "$scratch/deb.list"
grep -v '^usr/' "$scratch/deb.list" && fail "the package has files outside /usr"
DESTDIR=$scratch/root cmake --install "$BUILD" --prefix /usr > "$scratch/install.out" 2>&1 ||
    { cat "$scratch/install.out"; fail "make install failed"; }
(cd "$scratch/root" && find . -type f -o -type l | sed 's|^\./||' | sort) > "$scratch/install.list"
diff "$scratch/install.list" "$scratch/deb.list" || fail "the package's files are not make install's"
echo "$(wc -l < "$scratch/deb.list") files, the same as make install's; lintian: no errors"

# Unpacked anywhere, the packaged program finds its data in ../share/zonkar and goes
# on to its window (here, with no display, it says it cannot open one).
dpkg-deb -x "$deb" "$scratch/unpacked"
mkdir -p "$scratch/cwd"
(cd "$scratch/cwd" && env -i HOME="$scratch/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$scratch/unpacked/usr/bin/zonkar") > "$scratch/run.out" 2>&1
code=$?
grep -q "cannot open the display" "$scratch/run.out" && ! grep -q "no game data" "$scratch/run.out" && [ "$code" = 0 ] ||
    { cat "$scratch/run.out"; fail "the unpacked package did not find its data (code $code)"; }
version=$("$scratch/unpacked/usr/bin/zonkar" --version)
[ "$version" = "zonkar $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
echo "unpacked: finds its data, $version"
echo PASS

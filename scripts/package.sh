#!/usr/bin/env bash
# Builds the Debian package of the working tree with the standard tools and checks it
# with lintian: build/package/tavelin_<version>_<arch>.deb. The source is copied to
# build/package/src first, because dpkg-buildpackage writes its results beside the
# source folder. Installs the packaging tools and the build dependencies it lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/package

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
need=()
for p in dpkg-dev debhelper lintian; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    echo "package: installing ${need[*]}"
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# The build dependencies of debian/control (scripts/setup.sh has them all already).
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    command -v mk-build-deps >/dev/null ||
        $SUDO apt-get install -y -qq --no-install-recommends devscripts equivs
    $SUDO mk-build-deps --install --remove \
        --tool 'apt-get -y -qq --no-install-recommends' debian/control
    rm -f tavelin-build-deps_*
fi

rm -rf "$out/src" "$out"/tavelin_* "$out"/tavelin-dbgsym_*
mkdir -p "$out/src"
# The files git knows of, as they are in the working tree.
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$out/src"

# A compiler cache, when there is one, serves the package build too; dh builds with all
# cores unless DEB_BUILD_OPTIONS says parallel=N.
if command -v ccache >/dev/null; then
    CCACHE_DIR=$(ccache -k cache_dir)
    export CCACHE_DIR CCACHE_BASEDIR=$out/src
fi
(cd "$out/src" && dpkg-buildpackage -us -uc -b)

changes=$(ls "$out"/tavelin_*.changes)
echo "package: lintian"
lintian --fail-on error,warning --info "$changes"
ls "$out"/tavelin_*.deb

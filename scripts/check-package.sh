#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it on a clean Debian 12: a
# minimal system made by debootstrap in build/package/minbase (once; later runs copy it),
# with the two pieces a desktop brings that the package's triggers feed (shared-mime-info
# and desktop-file-utils). apt installs the package with every dependency from the
# mirror; then the programs run, the menu entry, the .cbc MIME type, the icons, the
# manual pages and the completion are in place; then apt purges it and its dependencies,
# and not one file may differ from before. Nothing is kept outside build/package.
# Skips (status 0) without root, debootstrap or the packaging tools.
#   check-package.sh [--no-build]   (--no-build: check the .deb already built)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
out=$PWD/build/package

skip() {
    echo "check-package: skipped: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip "needs root for the chroot"
for tool in debootstrap chroot mount dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || skip "$tool missing"
done

started=$SECONDS
if [ "${1:-}" != "--no-build" ]; then
    bash scripts/package.sh || exit 1
fi
deb=$(find "$out" -maxdepth 1 -name 'tavelin_*.deb' | head -n 1)
[ -n "$deb" ] || {
    echo "check-package: no package in $out"
    exit 1
}
built=$SECONDS

# The Debian mirror apt is configured with (deb822 or one-line sources).
mirror=$(grep -h -s -E '^(URIs:|deb) ' /etc/apt/sources.list /etc/apt/sources.list.d/* |
    grep -o -E 'https?://[^ ]*/debian/?( |$)' | head -n 1 | tr -d ' ')
mirror=${mirror:-http://deb.debian.org/debian}

base=$out/minbase
if [ ! -e "$base/.complete" ]; then
    rm -rf "$base"
    echo "check-package: debootstrap bookworm from $mirror"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$out/debootstrap.log" 2>&1 || {
        tail -n 20 "$out/debootstrap.log"
        exit 1
    }
    chroot "$base" sh -c 'apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            shared-mime-info desktop-file-utils >/dev/null && apt-get clean' || exit 1
    touch "$base/.complete"
fi

root=$out/root
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
    rm -rf "$root"
}
trap cleanup EXIT
rm -rf "$root"
cp -a "$base" "$root"
for m in proc dev/shm; do
    mkdir -p "$root/$m"
done
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t tmpfs tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
cp "$deb" "$root/tmp/"
cp resources/sample/sample.cbc resources/sample/sample.jpg "$root/tmp/"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# Every file and folder of the system with its type and mode, and each file's size,
# but apt's and dpkg's own bookkeeping, logs and the scratch folders. (A folder's own
# size is left out: it does not shrink when its entries go.)
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./root \
        -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./run -o -path ./.complete \) -prune -o -type f -printf '%p f %m %s\n' \
        -o -printf '%p %y %m %l\n' | LC_ALL=C sort) >"$1"
}
snapshot "$out/before.txt"

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@" >"$out/check.txt" 2>&1; then
        echo "ok   $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what:"
        tail -n 30 "$out/check.txt" | sed 's/^/     /'
        failed=$((failed + 1))
    fi
}

install_started=$SECONDS
check "apt-get install $(basename "$deb") with its dependencies" \
    in_root sh -c "apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")"
installed=$SECONDS

check "tavelin --version" in_root sh -c 'tavelin --version | grep -qx "tavelin [0-9.]*"'
check "tavelin --help without a display" in_root sh -c 'tavelin --help | grep -q "^Użycie: tavelin"'
check "tavelin-slice slices the sample" in_root sh -c 'cd /tmp && mkdir -p page &&
    tavelin-slice sample.cbc --layout grid --page page/index.htm && test -s page/index.htm'
# The window starts offscreen on the sample picture and keeps running until stopped.
window() {
    in_root sh -c 'mkdir -p /tmp/run && chmod 700 /tmp/run &&
        XDG_RUNTIME_DIR=/tmp/run QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
        timeout 10 tavelin /usr/share/tavelin/sample/sample.jpg'
    [ $? -eq 124 ]
}
check "tavelin starts offscreen on the sample" window
check "menu entry valid" in_root desktop-file-validate /usr/share/applications/example.tavelin.Tavelin.desktop
check "the desktop knows the entry opens .cbc projects" in_root sh -c \
    'grep -q "^application/x-tavelin-project=.*example.tavelin.Tavelin.desktop" \
        /usr/share/applications/mimeinfo.cache'
check "MIME type of .cbc compiled" in_root sh -c \
    'grep -q "^50:application/x-tavelin-project:\*\.cbc" /usr/share/mime/globs2'
check "icons in hicolor" in_root sh -c 'for s in 16 32 48 64 128 256; do
    test -s /usr/share/icons/hicolor/${s}x$s/apps/tavelin.png || exit 1; done
    test -s /usr/share/icons/hicolor/scalable/apps/tavelin.svg'
check "software centres' entry" in_root test -s /usr/share/metainfo/example.tavelin.Tavelin.metainfo.xml
check "manual pages" in_root sh -c 'test -s /usr/share/man/man1/tavelin.1.gz &&
    test -s /usr/share/man/pl/man1/tavelin.1.gz &&
    test -s /usr/share/man/man1/tavelin-slice.1.gz'
check "user guide in both languages with its pictures" in_root sh -c 'for l in pl en; do
    test -s /usr/share/tavelin/guide/$l/index.html &&
    test "$(ls /usr/share/tavelin/guide/$l/img/*.png | wc -l)" -gt 10 || exit 1; done'
check "bash completion" in_root bash -c 'source /usr/share/bash-completion/completions/tavelin-slice &&
    COMP_WORDS=(tavelin-slice --la) COMP_CWORD=1 && _tavelin_slice && [ "${COMPREPLY[*]}" = --layout ]'

in_root rm -rf /tmp/page /tmp/run
check "apt-get purge tavelin, then its dependencies" in_root sh -c \
    'apt-get purge -y -qq tavelin && apt-get autoremove --purge -y -qq'
check "no package left but the system's own" in_root sh -c '! dpkg -l tavelin 2>/dev/null | grep -q "^[ir]"'
snapshot "$out/after.txt"
check "not one file differs from before the install" diff "$out/before.txt" "$out/after.txt"

echo "check-package: $passed passed, $failed failed; package built in $((built - started)) s," \
    "installed in $((installed - install_started)) s, whole check $((SECONDS - started)) s"
[ "$failed" -eq 0 ]

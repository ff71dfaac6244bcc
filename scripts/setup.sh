#!/usr/bin/env bash
# Installs the Debian packages Tavelin needs to build, test and benchmark.
# Idempotent: packages that are already present are skipped.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config clang-format ccache
  # fuzzing (libFuzzer comes with clang's runtime)
  clang libclang-rt-14-dev
  # picture codecs
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libgif-dev libimagequant-dev libtiff-dev
  libdeflate-dev
  libgraphicsmagick++1-dev
  libavif-dev libdav1d-dev libheif-dev libjxl-dev liblcms2-dev
  # window
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libgl-dev qt6-webengine-dev
  # the core's message catalogues (xgettext, msgmerge, msgfmt)
  gettext
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium firefox-esr xvfb xdotool x11-apps x11-utils imagemagick graphicsmagick libjpeg-turbo-progs libvips-tools time
  python3-pil libwebp-dev desktop-file-utils
  # bench/weight.sh: cwebp and the independent SSIM judge
  webp python3-skimage
  # the readers' tests: the formats' own encoders and decoders
  libavif-bin libheif-examples libjxl-tools
  fonts-dejavu-core
  # manual pages, metadata and the Debian package with its install check in a chroot
  man-db appstream dpkg-dev debhelper lintian debootstrap
  # the tests' npm packages: an independent writer of Photoshop files (ag-psd, tests/designs)
  # and what each mail client supports (caniemail, tests/email)
  nodejs
)
# A nodejs that brings its own npm conflicts with Debian's npm package.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The tests' npm packages, each pinned in its folder's package.json, into its
# node_modules: ag-psd (tests/designs), caniemail's data (tests/email), Lighthouse
# (tests/lighthouse).
install_node_packages() {
  local tests
  tests="$(cd "$(dirname "$0")/.." && pwd)/tests"
  if [ ! -d "$tests/designs/node_modules/ag-psd" ]; then
    echo "setup: installing ag-psd into tests/designs"
    npm install --prefix "$tests/designs" --no-audit --no-fund --no-save >/dev/null
  fi
  if [ ! -d "$tests/email/node_modules/caniemail" ] ||
     [ ! -d "$tests/email/node_modules/@jsx-email/doiuse-email" ]; then
    echo "setup: installing caniemail's npm packages into tests/email"
    npm install --prefix "$tests/email" --no-audit --no-fund --silent
  fi
  if [ ! -d "$tests/lighthouse/node_modules/lighthouse" ]; then
    echo "setup: installing Lighthouse into tests/lighthouse"
    npm install --prefix "$tests/lighthouse" --no-audit --no-fund --no-save >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  install_node_packages
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_node_packages

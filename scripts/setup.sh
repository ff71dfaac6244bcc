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
  # window
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev qt6-webengine-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium firefox-esr xvfb xdotool x11-apps x11-utils imagemagick graphicsmagick libjpeg-turbo-progs libvips-tools time
  python3-pil libwebp-dev desktop-file-utils
  # bench/weight.sh: cwebp and the independent SSIM judge
  webp python3-skimage
  fonts-dejavu-core
  # tests/email: caniemail's data through its npm packages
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

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# What each mail client supports, for the check of the e-mail pages (tests/email).
email_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/email"
if [ ! -d "$email_tests/node_modules/caniemail" ] || [ ! -d "$email_tests/node_modules/@jsx-email/doiuse-email" ]; then
  echo "setup: installing caniemail's npm packages into tests/email"
  npm install --prefix "$email_tests" --no-audit --no-fund --silent
fi

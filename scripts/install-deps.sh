#!/bin/sh
# Installs the Debian packages Horalto needs to build, run and test, asking
# apt-get only for those that are missing.
set -eu
packages="
build-essential
cmake
git
qtbase5-dev
qtbase5-dev-tools
qttools5-dev
qttools5-dev-tools
libqt5svg5-dev
qt5-image-formats-plugins
libimage-exiftool-perl
fonts-freefont-ttf
qttranslations5-l10n
colord-data
liblcms2-utils
liblcms2-dev
tzdata
locales
xvfb
openbox
ninja-build
libxcb1-dev
"
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# The model's tests also sort under a German locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi

#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing the bench needs, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libgtest-dev libbenchmark-dev
    fonts-liberation2 python3-fonttools python3-pil clang-format
    fp-utils libchm-bin
    desktop-file-utils appstream dpkg-dev
    xvfb xdotool xdg-utils poppler-utils
    reuse lintian python3-debian
    # Students' machines run a Russian locale: the tests read numbers under it too.
    locales
    emscripten node-acorn chromium nlohmann-json3-dev webp
    # What the Orca screen reader speaks, heard on a virtual display by the speech test.
    orca python3-pyatspi at-spi2-core dbus-x11 openbox
)
# The web page's browser tests need node and npm; a machine that has them from elsewhere keeps
# its own, which Debian's packages would fight with.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Russian locale the tests run under, generated once.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi

#!/usr/bin/env bash
# Installs the build into a fresh prefix for the install tests, as the README installs it.
#   install_tree.sh BUILD_DIR PREFIX
set -euo pipefail
rm -rf "$2"
cmake --install "$1" --prefix "$2" --strip >/dev/null

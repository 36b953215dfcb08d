#!/usr/bin/env bash
# Writes the manual's pages and pictures a second time and compares them byte for byte with the
# build's: the same sources give the same manual, so a package built twice is the same package.
#   reproducible_test.sh HELPGEN UTF8-PAGES-DIR SOURCE-DIR
set -euo pipefail
helpgen=$1
built=$2
sources=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen "$helpgen" "$tmp/stage" --utf8 "$tmp/utf8" "$sources"/* >/dev/null
diff -r "$built" "$tmp/utf8"

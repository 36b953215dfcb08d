#!/usr/bin/env bash
# The installed desktop entry and metainfo as the desktop's own validators see them.
#   desktop_validate_test.sh PREFIX APP_ID
set -euo pipefail
prefix=$1 id=$2
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"

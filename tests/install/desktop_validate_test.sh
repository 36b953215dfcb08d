#!/usr/bin/env bash
# The installed desktop entry and metainfo as the desktop's own validators see them. AppStream
# fails only on errors and warnings, so its pedantic hints are failed here.
#   desktop_validate_test.sh PREFIX APP_ID
set -uo pipefail
prefix=$1 id=$2
status=0
appstream() {
    local report
    report=$(appstreamcli "$@" --pedantic --strict --no-net 2>&1) || status=1
    echo "$report"
    if grep -q '^[EWIP]: ' <<<"$report"; then status=1; fi
}
desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
appstream validate --explain "$prefix/share/metainfo/$id.metainfo.xml"
appstream validate-tree "$prefix"
exit $status

#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields and contents.
#   deb_test.sh BUILD_DIR APP_ID [WEB_PAGE]
set -uo pipefail
build=$1 id=$2 page=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$tmp"/*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { echo "FAIL: no package built" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == trevalon ]] || fail "package name $(field Package)"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ $(field Recommends) == *xchm* ]] || fail "does not recommend xchm"

dpkg-deb -c "$deb" >"$tmp/contents"
for path in ./usr/lib/trevalon/Trevalon ./usr/lib/trevalon/Trevalon.chm \
            "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png"; do
    grep -q " $path\$" "$tmp/contents" || fail "package lacks $path"
done
if [[ -n $page ]]; then
    # The web page beside the manual, whole.
    size=$(stat -c %s "$page")
    grep -Eq " $size [0-9-]+ [0-9:]+ ./usr/lib/trevalon/Trevalon.html\$" "$tmp/contents" ||
        fail "package lacks the web page ./usr/lib/trevalon/Trevalon.html of $size bytes"
fi
grep -q ' ./usr/bin/trevalon -> ../lib/trevalon/Trevalon$' "$tmp/contents" ||
    fail "package lacks the link /usr/bin/trevalon"
exit $status

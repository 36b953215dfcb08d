#!/usr/bin/env bash
# Checks what `cmake --install` put under a prefix: the program with its manual and the manual's
# web pages beside its real file, the command in bin/, the desktop entry, the metainfo, the icon
# in every size, the manual pages and the package's documentation.
#   layout_test.sh BUILD_DIR PREFIX APP_ID BUILT_CHM|none SIZE...
set -uo pipefail
build=$1 prefix=$2 id=$3 chm=$4
shift 4
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

program=$prefix/lib/trevalon/Trevalon
[[ -f $program && -x $program ]] || fail "no program at $program"
if [[ $chm == none ]]; then
    [[ ! -e $prefix/lib/trevalon/Trevalon.chm ]] || fail "a build without the manual installed one"
else
    cmp -s "$chm" "$prefix/lib/trevalon/Trevalon.chm" || fail "the manual is not beside the program"
    # The answers are the teacher's component: a plain install leaves them out and names them
    # nowhere; that component alone installs them.
    ! grep -rqi trevalon-teacher "$prefix" ||
        fail "the students' install holds or names the teacher's booklet"
    teacher=$(mktemp -d)
    cmake --install "$build" --component teacher --prefix "$teacher" >/dev/null
    cmp -s "$(dirname "$chm")/Trevalon-teacher.html" \
        "$teacher/share/doc/trevalon-teacher/Trevalon-teacher.html" ||
        fail "the teacher's component does not install the booklet"
    installed=$(cd "$teacher" && find . -type f | sort | tr '\n' ' ')
    [[ $installed == "./share/doc/trevalon-teacher/Trevalon-teacher.html ./share/doc/trevalon-teacher/changelog.gz ./share/doc/trevalon-teacher/copyright " ]] ||
        fail "the teacher's component installs $installed"
    rm -rf "$teacher"
    [[ -s $prefix/lib/trevalon/Trevalon-help/index.html ]] || fail "the manual's pages are not beside it"
fi

link=$prefix/bin/trevalon
[[ -L $link ]] || fail "$link is not a symbolic link"
[[ $(readlink "$link") != /* ]] || fail "$link points to an absolute path"
[[ $(readlink -f "$link") == "$(readlink -f "$program")" ]] || fail "$link does not lead to the program"
# The help path is the real program path with ".chm": it must exist for the path behind the link.
real=$(readlink -f "$link")
[[ $chm == none || -f ${real%.*}.chm || -f $real.chm ]] || fail "no manual beside $real"

[[ -s $prefix/share/applications/$id.desktop ]] || fail "no desktop entry"
[[ -s $prefix/share/metainfo/$id.metainfo.xml ]] || fail "no metainfo"
grep -qx 'Exec=trevalon %f' "$prefix/share/applications/$id.desktop" || fail "desktop entry does not run trevalon on a file"
grep -qx 'MimeType=application/x-trevalon-report;' "$prefix/share/applications/$id.desktop" || fail "desktop entry opens no report"
grep -q 'glob pattern="\*.trevalon-report"' "$prefix/share/mime/packages/$id.xml" || fail "no type for report files"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"

for doc in man/man1/trevalon.1.gz man/ru/man1/trevalon.1.gz doc/trevalon/changelog.gz; do
    gzip -t "$prefix/share/$doc" 2>/dev/null || fail "no compressed $doc"
done
[[ -s $prefix/share/doc/trevalon/copyright ]] || fail "no copyright file"

for size in "$@"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [[ ! -s $icon ]]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    # PNG signature, then the IHDR width and height as 32-bit big-endian numbers.
    header=$(od -An -v -tx1 -N24 "$icon" | tr -d ' \n')
    [[ ${header:0:16} == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
    width=$((16#${header:32:8})) height=$((16#${header:40:8}))
    [[ $width == "$size" && $height == "$size" ]] || fail "$icon is ${width}x${height}"
done
exit $status

#!/usr/bin/env bash
# Builds the Debian packages with CPack: trevalon for the students and, with the manual,
# trevalon-teacher with the answers. Checks their control fields and contents, that the answers
# are in the teacher's package only, and has lintian check both as a distribution would: any
# error or warning fails.
#   deb_test.sh BUILD_DIR APP_ID BUILT_CHM|none [WEB_PAGE]
set -uo pipefail
build=$1 id=$2 chm=$3 page=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$tmp"/trevalon_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { echo "FAIL: no package built" >&2; exit 1; }
teacher=$(ls "$tmp"/trevalon-teacher_*.deb 2>/dev/null | head -1)

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == trevalon ]] || fail "package name $(field Package)"
# The built-in fonts come from Debian's package, whose source the archive must keep.
[[ $(field Built-Using) == *fonts-liberation2* ]] || fail "Built-Using lacks the fonts: $(field Built-Using)"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins qt6-translations-l10n; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

paths=(./usr/lib/trevalon/Trevalon
       "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
       "./usr/share/icons/hicolor/48x48/apps/$id.png"
       ./usr/share/man/man1/trevalon.1.gz ./usr/share/man/ru/man1/trevalon.1.gz
       ./usr/share/doc/trevalon/copyright ./usr/share/doc/trevalon/changelog.gz)
if [[ $chm != none ]]; then
    paths+=(./usr/lib/trevalon/Trevalon.chm ./usr/share/help/ru/trevalon/index.html)
    [[ $(field Recommends) == *xchm* ]] || fail "does not recommend xchm"
fi
dpkg-deb -c "$deb" >"$tmp/contents"
for path in "${paths[@]}"; do
    grep -q " $path\$" "$tmp/contents" || fail "package lacks $path"
done
if [[ -n $page ]]; then
    # The web page beside the manual, whole.
    size=$(stat -c %s "$page")
    grep -Eq " $size [0-9-]+ [0-9:]+ ./usr/lib/trevalon/Trevalon.html\$" "$tmp/contents" ||
        fail "package lacks the web page ./usr/lib/trevalon/Trevalon.html of $size bytes"
fi
# The answers stay out of the students' package, and no page of it names them.
! grep -qi trevalon-teacher "$tmp/contents" || fail "the students' package holds the teacher's booklet"
mkdir "$tmp/students"
dpkg-deb -x "$deb" "$tmp/students"
! grep -rqi trevalon-teacher "$tmp/students" ||
    fail "the students' package names the teacher's booklet"
if [[ $chm != none ]]; then
    if [[ -z $teacher ]]; then
        fail "no teacher's package built"
    else
        [[ $(dpkg-deb -f "$teacher" Architecture) == all ]] || fail "the teacher's package is not for all"
        dpkg-deb -c "$teacher" >"$tmp/teacher-contents"
        for path in ./usr/share/doc/trevalon-teacher/Trevalon-teacher.html \
                    ./usr/share/doc/trevalon-teacher/copyright ./usr/share/doc/trevalon-teacher/changelog.gz; do
            grep -q " $path\$" "$tmp/teacher-contents" || fail "the teacher's package lacks $path"
        done
    fi
fi
grep -q ' ./usr/bin/trevalon -> ../lib/trevalon/Trevalon$' "$tmp/contents" ||
    fail "package lacks the link /usr/bin/trevalon"
if [[ $chm != none ]]; then
    grep -q ' ./usr/lib/trevalon/Trevalon-help -> ../../share/help/ru/trevalon$' "$tmp/contents" ||
        fail "package lacks the link to the manual's pages beside the program"
fi

# lintian reads the copyright file of a source package only: here the parser of Debian's tools
# reads it, and every licence a file is under must have its text in the file.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/trevalon/copyright >"$tmp/copyright"
/usr/bin/python3 - "$tmp/copyright" <<'PYTHON' || fail "the copyright file is not sound DEP-5"
import re
import sys

from debian.copyright import Copyright

with open(sys.argv[1], encoding="utf-8") as file:
    copyright = Copyright(file, strict=True)
texts = {p.license.synopsis for p in copyright.all_license_paragraphs()}
missing = {name
           for p in copyright.all_files_paragraphs() if not p.license.text
           for name in re.split(r",? (?:and|or) ", p.license.synopsis) if name not in texts}
for name in sorted(missing):
    print(f"no text for the licence {name}", file=sys.stderr)
sys.exit(bool(missing))
PYTHON

# lintian warns that it runs as root; that line is no finding.
for package in "$deb" $teacher; do
    lintian --fail-on error,warning --info "$package" 2>&1 | grep -v 'running with root privileges' >&2
    [[ ${PIPESTATUS[0]} == 0 ]] || fail "lintian finds errors or warnings in $(basename "$package")"
done
exit $status

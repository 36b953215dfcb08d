#!/usr/bin/env bash
# Reads the compiled manual back with extract_chmLib and checks that it holds every page of its
# table of contents and index, in the code page its language calls for, with no directive left.
#   chm_test.sh Trevalon.chm
set -euo pipefail
chm=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; status=1; }
status=0

extract_chmLib "$chm" "$tmp/x" >/dev/null
cd "$tmp/x"
[[ -s toc.hhc && -s index.hhk ]] || { echo "FAIL: no contents or index in $chm" >&2; exit 1; }

# Russian help (LCID 0x0419) in #SYSTEM makes viewers read the contents as Windows-1251.
od -An -v -tx1 '#SYSTEM' | tr -d ' \n' | grep -q '19040000' || fail "language is not Russian"

iconv -f cp1251 -t utf-8 toc.hhc >"$tmp/toc.txt" || fail "contents are not Windows-1251"
iconv -f cp1251 -t utf-8 index.hhk >"$tmp/index.txt" || fail "index is not Windows-1251"

# Every page of the contents is in the file, its title is the entry's name, and it says how it
# is encoded.
declare -A listed=()
while IFS=$'\t' read -r name page; do
    listed[$page]=1
    if [[ ! -s $page ]]; then
        fail "contents entry '$name' -> $page is not in the file"
        continue
    fi
    grep -qi 'charset=windows-1251' "$page" || fail "$page does not declare windows-1251"
    text=$(iconv -f cp1251 -t utf-8 "$page") || { fail "$page is not Windows-1251"; continue; }
    title=$(sed -n 's/.*<title>\([^<]*\)<\/title>.*/\1/p' <<<"$text" | head -1)
    [[ $title == "$name" ]] || fail "$page is titled '$title', its contents entry '$name'"
    [[ $text != *'<!--gen:'* ]] || fail "$page keeps a directive"
done < <(sed -n 's/.*name="Name" value="\([^"]*\)"><param name="Local" value="\([^"]*\)".*/\1\t\2/p' \
             "$tmp/toc.txt")
(( ${#listed[@]} > 0 )) || fail "the contents list no page"

# No page is left out of the contents, and the index leads only to pages in the file.
for page in *.html; do
    [[ -n ${listed[$page]:-} ]] || fail "$page is not in the contents"
done
while read -r target; do
    [[ -s ${target%%#*} ]] || fail "index entry -> $target is not in the file"
done < <(sed -n 's/.*name="Local" value="\([^"]*\)".*/\1/p' "$tmp/index.txt")

# A binary keyword index holds the names in UTF-16; where there is one, it must hold them whole
# (chmcmd turns names it cannot read into question marks).
if [[ -s '$WWKeywordLinks/BTree' ]]; then
    btree=$(od -An -v -tx1 '$WWKeywordLinks/BTree' | tr -d ' \n')
    while read -r name; do
        utf16=$(printf '%s' "$name" | iconv -f utf-8 -t utf-16le | od -An -v -tx1 | tr -d ' \n')
        [[ $btree == *"$utf16"* ]] || fail "binary index lacks '$name'"
    done < <(sed -n 's/.*name="Name" value="\([^"]*\)".*/\1/p' "$tmp/index.txt")
fi

exit $status

#!/usr/bin/env bash
# Reads the compiled manual back with extract_chmLib and checks that it holds every page of its
# table of contents and index, in the code page its language calls for, with no directive left;
# that its search index is built; that every picture a page shows is compiled in and written
# beside the UTF-8 pages for a browser; and that the index lists every code, experiment and term.
#   chm_test.sh Trevalon.chm UTF8-PAGES-DIR
set -euo pipefail
export LC_ALL=C.UTF-8  # Cyrillic names are compared without regard to case
chm=$1
utf8=$(realpath "$2")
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

# Full-text search: the word index, and the topic list that viewers show the hits by.
for file in '$FIftiMain' '#TOPICS'; do
    [[ -s $file ]] || fail "no $file: the search index is not built"
done

# Every picture a page shows is in the file and beside the UTF-8 pages; together they stay well
# under a megabyte, since the web page that carries the manual embeds them all.
declare -A shown=()
for page in *.html; do
    while read -r picture; do shown[$picture]=1; done \
        < <(grep -o 'src="[^"]*"' "$page" | sed 's/src="\(.*\)"/\1/')
done
(( ${#shown[@]} > 0 )) || fail "no page shows a picture"
bytes=0
for picture in "${!shown[@]}"; do
    [[ -s $picture ]] || fail "$picture is not in the file"
    cmp -s "$picture" "$utf8/$picture" || fail "$picture differs beside the UTF-8 pages"
    bytes=$((bytes + $(stat -c %s "$picture")))
done
(( bytes < 1048576 )) || fail "the pictures take $bytes bytes"
for page in *.html; do
    [[ -s $utf8/$page ]] || fail "$page is not beside the UTF-8 pages"
done

# The index names every code and experiment (as the contents call them) and every term of the
# glossary.
declare -A indexed=()
while read -r name; do indexed[${name,,}]=1; done \
    < <(sed -n 's/.*name="Name" value="\([^"]*\)".*/\1/p' "$tmp/index.txt")
while read -r name; do
    [[ -n ${indexed[${name,,}]:-} ]] || fail "the index lacks '$name'"
done < <(sed -n 's/.*name="Name" value="[0-9]\. \([^"]*\)".*/\1/p' "$tmp/toc.txt"
         sed -n 's/.*value="Опыт \([0-9]\)\. \([^"]*\)"><param name="Local" value="mode[0-9]\.html".*/\2 (опыт \1)/p' \
             "$tmp/toc.txt"
         iconv -f cp1251 -t utf-8 glossary.html | sed -n 's/.*<tr><th scope="row"[^>]*><b>\([^<]*\)<\/b><\/th>.*/\1/p')

exit $status

#!/usr/bin/env bash
# Reads the built manual, its pages for a browser and the teacher's booklet as a reader would:
# no sentence a lecturer found wrong or clumsy comes back, no plain space stands before a dash,
# the variants and their answers carry one edition mark, and the students' manual, compiled or
# as pages, neither holds nor names the answers.
#   phrases_test.sh Trevalon.chm UTF8-PAGES-DIR BOOKLET
set -uo pipefail
export LC_ALL=C.UTF-8
chm=$1 utf8=$2 booklet=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Each page as one line of text: tags out, no-break spaces and line breaks as plain spaces.
flatten() { sed 's/<[^>]*>//g; s/&nbsp;/ /g; s/\xc2\xa0/ /g' "$1" | tr -s '\n\t ' '   '; }

wrong=(
    'повторяется дважды'                           # the copy goes once: passed twice
    'клавиши платы I отпущены'                     # the keys are momentary
    'который мог быть искажён'
    'указывает именно искажённый'
    'горит тремя лампами'
    'гасит единицы' 'зажигает нули'
    'кодируется кодовым словом'
    'Надпись платы говорит'
    'То же свойство в руководстве называется'      # separable is not the bench's «систематический»
    'кратности 1 и 2 и исправляет'                 # a Hamming code does one or the other
    'одиночные исправляет'
    'Обнаруживает все ошибки кратности до'
    'Исправляет на стенде все ошибки кратности до'
    'стенд ничего не сообщает'                     # the help key falls back to the browser
    'примет слово лишь с вероятностью'             # after retransmission it is P / (1 − P_обн)
    'это не искажённый символ'                     # at weights 4 and 5 it always is one
    'при ошибке большей кратности — нет'
    'Двойная ошибка обнаруживается'                # the bench corrects it, wrongly
    'уменьшает вероятность незамеченной ошибки'    # a Hamming code on the bench is corrected
    'растёт как'                                   # proportional for small p
    'Однонаправленные: те, что'                    # the odd weights are left out
    'искажают оба символа одной или нескольких пар'
    'инвертирует этот символ'                      # the bench lights a lamp, never corrects
    'окно «О программе»'                           # the window's title is «О Программе»
)
for page in "$utf8"/*.html "$booklet"; do
    text=$(flatten "$page")
    for phrase in "${wrong[@]}"; do
        [[ $text != *"$phrase"* ]] || fail "$(basename "$page") says '$phrase'"
    done
    [[ ! $text =~ книжк[а-я]*\ преподавател ]] || fail "$(basename "$page") says 'книжка преподавателя'"
    # A dash keeps to the word before it, in the text, the titles and the pictures' texts alike.
    if grep -n '[[:space:]][—–]' "$page" >"$tmp/dashes"; then
        fail "$(basename "$page") has a plain space before a dash: $(head -3 "$tmp/dashes")"
    fi
done

# The variants table and the answers carry one edition mark, so old printouts are not mixed
# with new ones.
edition() { flatten "$1" | grep -o 'Редакция таблицы вариантов: [0-9A-F]*' | head -1; }
table=$(edition "$utf8/variants.html") answers=$(edition "$booklet")
[[ -n $table ]] || fail "the variants table carries no edition mark"
[[ $table == "$answers" ]] || fail "the variants say '$table', the answers '$answers'"

# The answers stay with the teacher: no page holds them or names the booklet.
for page in "$utf8"/*.html; do
    text=$(flatten "$page")
    for mark in 'Trevalon-teacher' 'Образцы ответов' 'Ответы к вариантам' 'Критерии оценки'; do
        [[ $text != *"$mark"* ]] || fail "$(basename "$page") holds or names the answers ('$mark')"
    done
done
ls "$utf8" | grep -qi teacher && fail "the pages' folder holds the teacher's booklet"
extract_chmLib "$chm" "$tmp/chm" >/dev/null
find "$tmp/chm" -iname '*teacher*' | grep -q . && fail "the compiled manual holds the teacher's booklet"
grep -rqi 'Trevalon-teacher' "$tmp/chm" && fail "the compiled manual names the teacher's booklet"
exit $status

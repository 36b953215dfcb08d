/*
 * Builds the small pieces of HTML that the generated parts of the manual are joined from, and
 * finishes the typography of a whole page. The number functions format with a decimal point and
 * then replace it by a comma; Fraction relies on Decimal, and Scientific on Fixed. The cell,
 * header and table functions insert their argument as ready HTML, so plain text has to go through
 * Esc first. Typeset needs a complete page: it first wraps the header rows of tables, then walks
 * from the body tag on, changing the text and copying the tags.
 */
#include "HelpHtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "unKernel.h"

namespace manual {

// Working byte by byte suits UTF-8, since no byte of a longer character equals one of these ASCII
// signs. The double quote is escaped as well, so the result also fits a double-quoted attribute.
// Text must pass through once only, or its ampersands are escaped again.
std::string Esc(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Decimal(double value, bool withSign) {
    // Kept for the sign chosen at the end: 0.75 equals its rounded value and gets "=", while 1/3
    // differs from 0.333 by about 0.0003 and gets "≈".
    const double rounded = std::round(value * 1000.0) / 1000.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    // There are always three digits after a point here, so the removal of zeros stops at the point
    // at the latest: "10.000" becomes "10." and then "10", not "1".
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    for (char& c : text)
        if (c == '.') c = ',';
    if (!withSign) return text;
    // The small tolerance absorbs the error of the rounding arithmetic, which could otherwise mark
    // an exact value as approximate.
    return (std::fabs(rounded - value) < 1e-12 ? "= " : "≈ ") + text;
}

std::string Fixed(double value, int places) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The denominator must not be zero. For 3/6 the divisor is 3, so the text grows from "3/6" to "3/6
// = 1/2" and then gets "= 0,5".
std::string Fraction(int numerator, int denominator) {
    const int g = std::gcd(numerator, denominator);
    const int a = numerator / g, b = denominator / g;
    std::string text = std::to_string(numerator) + "/" + std::to_string(denominator);
    // This also covers a zero numerator: the common divisor of 0 and 4 is 4, which gives "0/4 =
    // 0".
    if (b == 1) return text + " = " + std::to_string(a);
    if (g != 1) text += " = " + std::to_string(a) + "/" + std::to_string(b);
    return text + " " + Decimal(double(a) / b, true);
}

std::string Scientific(double value) {
    // The logarithm below needs a positive value, so zero and anything less are answered first.
    if (value <= 0) return "0";
    int exponent = int(std::floor(std::log10(value)));
    double mantissa = std::round(value / std::pow(10.0, exponent) * 10.0) / 10.0;
    // Rounding can carry the mantissa up to 10. For 0.00996 the exponent is -3 and 9.96 rounds to
    // 10.0, so the result is 1,0 with exponent -2.
    if (mantissa >= 10.0) mantissa /= 10.0, ++exponent;
    // Two significant digits always, so that a column reads alike: "6,0·10⁻⁴", not "6·10⁻⁴".
    std::string text = Fixed(mantissa, 1);
    if (exponent == 0) return text;
    return text + "·10<sup>" + (exponent < 0 ? "−" : "") + std::to_string(std::abs(exponent)) +
           "</sup>";
}

std::string Ones(int count) { return Plural(count, "единица", "единицы", "единиц"); }

std::string Word(uint8_t value, int width) {
    return "<tt>" + BitsToText(value, unsigned(width)) + "</tt>";
}

std::string Cell(const std::string& html) { return "<td align=\"center\">" + html + "</td>"; }

std::string WordCells(uint8_t value, int width) {
    std::string cells;
    for (char c : BitsToText(value, unsigned(width)))
        cells += Cell(std::string("<tt>") + c + "</tt>");
    return cells;
}

// The first byte is the letter and the rest the index, so the letter must be ASCII. An empty name
// makes substr throw.
std::string Sym(const std::string& name, bool received) {
    return "<i>" + name.substr(0, 1) + "</i>" + (received ? "&#8242;" : "") + "<sub>" +
           name.substr(1) + "</sub>";
}

std::string Plural(int count, std::string_view one, std::string_view few, std::string_view many) {
    // The last digit decides, except from 11 to 14: 1 and 21 take one, 3 and 24 take few, 5, 11
    // and 12 take many. The count is expected not to be negative.
    const int last = count % 10, lastTwo = count % 100;
    const std::string_view word = last == 1 && lastTwo != 11                                 ? one
                                  : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few
                                                                                             : many;
    return std::to_string(count) + " " + std::string(word);
}

std::string TableStart(std::string_view caption) {
    return "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<caption>" +
           std::string(caption) + "</caption>\n";
}

std::string ColumnHeader(const std::string& html, int span) {
    if (span == 1) return "<th scope=\"col\">" + html + "</th>";
    return "<th scope=\"colgroup\" colspan=\"" + std::to_string(span) + "\">" + html + "</th>";
}

std::string RowHeader(const std::string& html) { return "<th scope=\"row\">" + html + "</th>"; }

}  // namespace manual

namespace {

// The search goes on behind the inserted text, so a replacement that contains the sought string is
// not replaced again. An empty from would keep the loop running for ever.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string TypesetText(std::string text) {
    // The signs are listed both as characters and as references, because the text is matched as
    // raw HTML and a page may use either.
    static constexpr std::string_view relations[] = {"=",       "≈",    "≥",    "≤",      "&#8805;",
                                                     "&#8804;", "&lt;", "&gt;", "&#8800;"};
    static constexpr std::string_view operators[] = {"—", "+", "−", "⊕", "&#8853;", "·", "/", "×"};
    for (std::string_view sign : relations)
        ReplaceAll(text, " " + std::string(sign) + " ", "&nbsp;" + std::string(sign) + "&nbsp;");
    // The sign may also be the last thing on a source line, hence the variant with a line break
    // after it.
    for (std::string_view sign : operators)
        for (std::string_view after : {" ", "\n"})
            ReplaceAll(text, " " + std::string(sign) + std::string(after),
                       "&nbsp;" + std::string(sign) + std::string(after));
    // A screen reader says the two signs of the codes' rules in words, the same on every page.
    // The references first: the span written for a sign holds its reference, not the sign.
    static constexpr std::string_view spoken[][2] = {{"&#8853;", "плюс по модулю 2"},
                                                     {"&#172;", "инверсия"},
                                                     {"⊕", "плюс по модулю 2"},
                                                     {"¬", "инверсия"}};
    // Done after the spacing, whose patterns look for the bare sign between spaces and would not
    // find it inside a span.
    for (const auto& [sign, words] : spoken)
        ReplaceAll(text, sign,
                   "<span role=\"img\" aria-label=\"" + std::string(words) + "\">&#" +
                       (words == "инверсия" ? "172" : "8853") + ";</span>");
    return text;
}

// The rows at the top of a table that hold column headers only go into a <thead>, which print
// repeats on every page the table runs over.
std::string HeadTables(std::string page) {
    for (std::size_t at = page.find("<table"); at != std::string::npos;
         at = page.find("<table", at + 1)) {
        const std::size_t tableEnd = page.find("</table>", at);
        std::size_t first = page.find("<tr", at);
        // A row beyond the end of this table belongs to a later one, so this table has no rows to
        // wrap.
        if (first == std::string::npos || first > tableEnd) continue;
        // A head ahead of the first row means that the table has been dealt with, so a second pass
        // changes nothing.
        if (const std::size_t head = page.find("<thead", at); head < first) continue;
        std::size_t last = first;  // end of the last header row
        for (std::size_t row = first; row < tableEnd && page.compare(row, 3, "<tr") == 0;) {
            const std::size_t rowEnd = page.find("</tr>", row);
            if (rowEnd == std::string::npos) break;
            const std::string cells = page.substr(row, rowEnd - row);
            // The first row with a data cell or a row header, or without any header cell, ends the
            // head.
            if (cells.find("<td") != std::string::npos ||
                cells.find("scope=\"row\"") != std::string::npos ||
                cells.find("<th") == std::string::npos)
                break;
            last = rowEnd + 5;
            // Only blanks and line breaks may stand between header rows; anything else there makes
            // the comparison in the loop fail and ends the head.
            row = page.find_first_not_of(" \n", last);
        }
        if (last == first) continue;
        // The closing tag goes in first: inserting at the earlier place would move the position
        // held in last.
        page.insert(last, "</thead>");
        page.insert(first, "<thead>");
    }
    return page;
}

}  // namespace

std::string Typeset(std::string_view whole) {
    const std::string headed = HeadTables(std::string(whole));
    const std::string_view page = headed;
    std::string out;
    std::size_t from = page.find("<body");
    // Without a body tag only the table heads have been changed.
    if (from == std::string_view::npos) return std::string(page);
    out.append(page.substr(0, from));
    while (from < page.size()) {
        const std::size_t tag = page.find('<', from);
        // If no tag follows, the length is far too large and substr cuts it at the end of the
        // page, so the last text is still handled.
        out += TypesetText(std::string(page.substr(from, tag - from)));
        if (tag == std::string_view::npos) break;
        // The text of a display box and a preformatted block stays as the bench writes it.
        const std::string_view rest = page.substr(tag);
        // An ordinary tag ends at the next bracket. The blocks below contain brackets of their
        // own, so each is skipped up to its own closing mark.
        std::string_view end = ">";
        if (rest.starts_with("<!--")) end = "-->";
        if (rest.starts_with("<pre")) end = "</pre>";
        if (rest.starts_with("<table class=\"display\"")) end = "</table>";
        std::size_t close = page.find(end, tag);
        // A tag or block that is never closed takes the rest of the page with it unchanged, which
        // also ends the loop.
        close = close == std::string_view::npos ? page.size() : close + end.size();
        out.append(page.substr(tag, close - tag));
        from = close;
    }
    return out;
}

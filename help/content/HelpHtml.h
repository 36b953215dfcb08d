#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The HTML pieces the manual's generated parts are made of: escaping, numbers in Russian
// notation, words and symbols, and tables that a screen reader can walk (a caption and header
// cells that say which way they head).
namespace manual {

std::string Esc(std::string_view text);

// Russian decimal notation: "0,75", "= 0,75" or "≈ 0,333" depending on whether it is exact.
std::string Decimal(double value, bool withSign);
// A fixed number of decimal places, with a decimal comma: Fixed(0.5, 3) is "0,500".
std::string Fixed(double value, int places);
// "3/4 = 0,75", "3/6 = 1/2 = 0,5", "3/3 = 1", "4/7 ≈ 0,571".
std::string Fraction(int numerator, int denominator);
// Two significant digits with a power of ten: "5,9·10<sup>−4</sup>"; "0" for zero.
std::string Scientific(double value);
// "1 единица", "3 единицы", "5 единиц".
std::string Ones(int count);
// A count with the noun that agrees with it: Plural(3, "пара", "пары", "пар") is "3 пары".
std::string Plural(int count, std::string_view one, std::string_view few, std::string_view many);

std::string Word(uint8_t value, int width);
// "a1" as a1 with its index lowered; with `received`, the primed a′1 of a received word.
std::string Sym(const std::string& name, bool received = false);

// A bordered data table with its caption.
std::string TableStart(std::string_view caption);
std::string Cell(const std::string& html);
std::string WordCells(uint8_t value, int width);
// Header cells of a column, of a group of `span` columns, and of a row.
std::string ColumnHeader(const std::string& html, int span = 1);
std::string RowHeader(const std::string& html);

}  // namespace manual

// The typography of a finished page's text: a no-break space before a dash and around the
// relation in a formula ("n = 7", "p = 10⁻³"), and before an operator, so a line breaks only
// after one. Tags, comments, the head and the display's lines are left as they are. A table's
// header rows become its <thead>, so that print repeats them on every page.
std::string Typeset(std::string_view page);

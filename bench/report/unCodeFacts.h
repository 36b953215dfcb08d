#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a code is, read off the kernel once for every reader: the report marks against it, the
// variants are drawn from it and the manual prints it. Nothing here knows a code's rule.

// A separable code writes check symbols b1.. beside its information symbols a1..; the other
// (the constant-weight code) is entered whole.
bool IsSeparable(int codeType);

// The code words, in the order of their information words (for the constant-weight code: every
// word of n symbols that passes its weight check, ascending); empty for no code.
std::vector<uint8_t> CodeWords(int codeType);

struct TCodeParams {
    int k = 0;  // 0: the code is not separable and has no information word
    int r = 0;
    int n = 0;
    int N = 0;                        // number of code words
    int N0 = 0;                       // number of all words of n symbols
    int d = 0;                        // least Hamming distance between two code words
    uint8_t dFirst = 0, dSecond = 0;  // the first pair of code words at distance d
    // Rate and redundancy; a code without information symbols counts them as log2 N.
    double q = 0, u = 0;
};
// Worked out once per code: the report asks for them with every cell it checks.
const TCodeParams& CodeParams(int codeType);

// Rows of G, each the code word of one information symbol alone, as n-symbol texts; none when
// the encoder is not linear.
const std::vector<std::string>& GeneratorRows(int codeType);
// Rows of H, row j being symbol j of the syndrome of each single error, as n-symbol texts; none
// when the check is not linear.
const std::vector<std::string>& CheckRows(int codeType);

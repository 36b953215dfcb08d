#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "unPanelModel.h"

// Everything the manual says that the bench computes comes from here: the code words, the
// parameters, the error counts, and worked examples played on the real bench logic.

// The code words of a code, in the order of their information words (for the constant-weight
// code: every five-symbol word that passes its weight check, in ascending order).
std::vector<uint8_t> CodeWords(int codeType);

struct TCodeParams {
    int k = 0;  // 0: the code is not separable and has no information word
    int r = 0;
    int n = 0;
    int N = 0;                        // number of code words
    int N0 = 0;                       // number of all words of n symbols
    int d = 0;                        // least Hamming distance between two code words
    uint8_t dFirst = 0, dSecond = 0;  // a pair of code words at distance d
};
TCodeParams CodeParams(int codeType);

// Outcome of one error vector on one sent code word.
enum class TOutcome { Undetected, Detected, Corrected, WronglyCorrected };

struct TWeightCounts {
    int weight = 0;
    int cases = 0;  // error vectors, or pairs (code word, vector) when counted over the words
    int undetected = 0, detected = 0, corrected = 0, wronglyCorrected = 0;
};

struct TErrorTable {
    bool overWords = false;           // counted over every code word and every vector
    bool dependsOnWord = false;       // some vector has different outcomes on different code words
    std::vector<TWeightCounts> rows;  // weights 1..n
};

// Counts every non-zero error vector of n symbols by weight. A Hamming decoder flips the
// symbol that `located` gives for the syndrome; the other codes only detect.
TErrorTable CountErrors(int codeType, const std::map<uint8_t, uint8_t>& located);

// For a Hamming code: syndrome -> vector of the symbol the bench marks, read off the bench's
// lamps for every single-symbol error.
std::map<uint8_t, uint8_t> LocatedSymbols(int codeType);

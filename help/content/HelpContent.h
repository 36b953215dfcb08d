#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "unCodeFacts.h"
#include "unPanelModel.h"

// Everything the manual says that the bench computes comes from here: the code words, the
// parameters, the matrices, the error counts and probabilities, and worked examples played on
// the real bench logic. Nothing here knows a code's rule: it is all read off the kernel.

// A help source or a directive asks for something the bench cannot show.
struct THelpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The place of an element in the main window's layout. Throws THelpError for an unknown name.
const TElementPlace& PlaceOf(std::string_view name);

// One symbol of the code word as the encoder makes it: the sum modulo 2 of some information
// symbols, inverted or not ("b1 = a2 ⊕ a3", "b1 = ¬a1").
struct TSymbolRule {
    std::string symbol;              // "b1"
    bool inverted = false;           // the sum is inverted
    std::vector<std::string> terms;  // "a2", "a3"
};
// The check symbols of a code, found by flipping one information symbol at a time and checked
// on every information word; empty for a code without an information word. Throws THelpError
// when the encoder is not of that form.
std::vector<TSymbolRule> CheckSymbolRules(int codeType);

// Generator and parity-check matrix of a linear code: G has a row per information symbol (the
// code word of that symbol alone), H a column per code symbol (the syndrome of an error in that
// symbol alone), so that the syndrome of a word v is H·vᵀ.
struct TMatrices {
    std::vector<uint8_t> generatorRows;  // k words of n symbols
    std::vector<uint8_t> checkColumns;   // n syndromes
};
// Nothing when the code or its check is not linear (a sum of two code words that is no code
// word, or a syndrome of a sum that is not the sum of the syndromes).
std::optional<TMatrices> LinearMatrices(int codeType);

// Outcome of one error vector on one sent code word.
enum class TOutcome { Undetected, Detected, Corrected, WronglyCorrected };

struct TWeightCounts {
    int weight = 0;
    int cases = 0;  // error vectors, or pairs (code word, vector) when counted over the words
    int undetected = 0, detected = 0, corrected = 0, wronglyCorrected = 0;
};

struct TErrorTable {
    int n = 0;
    int words = 0;                    // code words
    bool overWords = false;           // counted over every code word and every vector
    std::vector<TWeightCounts> rows;  // weights 1..n
    // The probability of an outcome when each symbol is distorted independently with
    // probability p: Σ A_w p^w (1 − p)^(n − w), A_w the count of weight w per sent word.
    double Probability(int TWeightCounts::*outcome, double p) const;
};

// Counts every non-zero error vector of n symbols by weight. A Hamming decoder flips the
// symbol the bench marks for the syndrome (LocatedSymbols); the other codes only detect. Where
// one vector has different outcomes on different code words, every pair (word, vector) is
// counted.
TErrorTable CountErrors(int codeType);

// For a Hamming code: syndrome -> vector of the symbol the bench marks, read off the bench's
// lamps for every single-symbol error.
std::map<uint8_t, uint8_t> LocatedSymbols(int codeType);

// Where a Hamming decoder's wrong corrections point, for the errors of one weight: at a symbol
// the error corrupted, or at one it left intact. Either way the sent word is not restored.
struct TMiscorrection {
    int weight = 0;
    int atCorrupted = 0, atIntact = 0;  // error vectors
};
// Rows for the weights 2..n; throws THelpError for a code the bench does not correct.
std::vector<TMiscorrection> Miscorrections(int codeType);

// The syndromes that an error in one symbol gives on the code words, for symbol 1..n.
std::vector<std::vector<uint8_t>> SingleErrorSyndromes(int codeType);

// Syndrome -> the single-symbol error it names, for a code where every single error gives one
// syndrome of its own on every word and none of them is zero; nothing for the other codes.
std::optional<std::map<uint8_t, uint8_t>> DecodingTable(int codeType);

// A worked example: the bench turned to a pair, then groups of keys clicked one group a step.
struct TExampleStep {
    std::vector<std::string> keys;      // empty for the starting state
    std::vector<std::string> warnings;  // texts of the warning boxes the keys brought up
    TPanelModel panel;                  // the bench after the step
};
// Throws THelpError for a key that is not shown when it is to be clicked, or an empty group.
std::vector<TExampleStep> PlayExample(int codeType, int mode,
                                      const std::vector<std::vector<std::string>>& groups);

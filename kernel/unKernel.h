#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBenchPanel;

// Position of the code switch S41.
enum TCodeType : int {
    ctParity = 1,
    ctRepetition = 2,
    ctRepetitionInverted = 3,
    ctCorrelation = 4,
    ctConstantWeight = 5,
    ctHammingNonSystematic = 6,
    ctHammingSystematic = 7,
};

// Position of the mode switch S42.
enum TBenchMode : int {
    mdCorrectiveCode = 1,
    mdHammingDistance = 2,
    mdErrorSyndrome = 3,
};

// Russian names as the user sees them; an empty text outside the switch range.
const char* CodeTypeName(int codeType);
const char* BenchModeName(int mode);

// Information symbols k and code symbols n of a code; 0 outside the switch range.
// The constant-weight code has no information word: its word of 5 symbols is entered directly.
int InfoLength(int codeType);
int CodeLength(int codeType);

// The names of the code word's symbols in the order the word is written, symbol 1 first
// ("b1", "b2", "a1", ...); empty outside the switch range.
std::vector<std::string> SymbolNames(int codeType);

// The two Hamming codes, whose syndrome names the symbol to correct.
bool IsHammingCode(int codeType);

// A word of w symbols sits in the low w bits, symbol 1 in bit w-1. Every encoder reads only
// its k information bits and returns the code word with all bits above n-1 clear.
uint8_t EncodeParity(uint8_t info);
uint8_t EncodeRepetition(uint8_t info);
uint8_t EncodeRepetitionInverted(uint8_t info);
uint8_t EncodeCorrelation(uint8_t info);
uint8_t EncodeHammingNonSystematic(uint8_t info);
uint8_t EncodeHammingSystematic(uint8_t info);

int CountOnes(uint8_t x);
bool IsWeightNotTwo(uint8_t x);

uint8_t SyndromeParity(uint8_t word);
uint8_t SyndromeRepetition(uint8_t word);
uint8_t SyndromeRepetitionInverted(uint8_t word);
uint8_t SyndromeCorrelation(uint8_t word);
uint8_t SyndromeHammingNonSystematic(uint8_t word);
uint8_t SyndromeHammingSystematic(uint8_t word);

// The encoder and the check of a code by its switch position; 0 outside the switch range. The
// constant-weight code's "encoder" passes its five symbols through, and its check is the weight
// check as a one-symbol syndrome.
uint8_t Encode(int codeType, uint8_t info);
uint8_t Syndrome(int codeType, uint8_t word);
// Symbols of the syndrome: 1 for the parity and constant-weight codes, 3 for the others.
int SyndromeLength(int codeType);

// "1".."7": position from the left of the leftmost set symbol of a 7-symbol vector, "0" for
// none. Bit 7 is ignored.
std::string ErrorPositionText(uint8_t vector);

// The n low bits of value as '0'/'1', symbol 1 first. Bits a byte does not have read as 0,
// so n above 8 pads with leading zeros; n = 0 gives an empty text.
std::string BitsToText(uint8_t value, unsigned n);

// The display's text split into its lines at CR LF, as the handlers write it: a text that ends
// in CR LF ends with an empty line, and an empty text is one empty line.
std::vector<std::string> DisplayLines(std::string_view text);

// The lamps that the syndrome experiment moves down beside L231-L233, where they go on with the
// located symbol's row (positions 4..7); elsewhere they stand in the upper boards' third row.
inline constexpr std::array<std::string_view, 4> kMovedLamps = {"L134", "L135", "L136", "L137"};

// The service keys: help and About. They act on release, the bench keys on press.
inline constexpr int kHelpKey = 61;
inline constexpr int kAboutKey = 62;

// The experiment handlers and the key dispatcher. They keep no state: the words live in the
// lamp tags of the panel.
void RunCorrectiveCode(TBenchPanel& panel, int codeType, int key);
void RunHammingDistance(TBenchPanel& panel, int codeType, int key);
void RunErrorSyndrome(TBenchPanel& panel, int codeType, int key);
void DispatchKey(TBenchPanel& panel, int key);

// The display texts shared by the handlers and the starting configurations.
extern const char* const kWeightWarningText;  // on the display
extern const char* const kWeightRefusalText;  // in the warning box

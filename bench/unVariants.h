#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The lab variants a teacher hands out: for each student the codes and the words of each
// experiment. Plain C++ over the kernel, so the manual's generator and the program's report
// read the same table.

// The words the keys of the first lower board enter: information words, or for the code
// without them (the constant-weight code) its code words. Ascending.
std::vector<uint8_t> EnteredWords(int codeType);
// Their width: k, or n for the code without information words.
int EnteredWidth(int codeType);
// The code word the bench makes of an entered word.
uint8_t CodeWordOf(int codeType, uint8_t entered);

struct TVariant {
    int number = 0;
    int code1 = 0, code2 = 0, code3 = 0;
    std::vector<uint8_t> words1;                      // experiment 1: words to encode by hand
    std::vector<std::pair<uint8_t, uint8_t>> pairs2;  // experiment 2: I and J, entered words
    uint8_t word3 = 0;                                // experiment 3: the entered word sent
    std::vector<uint8_t> errors3;                     // experiment 3: error vectors of n symbols
};

// Variant number 1, 2, ..; the table repeats after no fixed length.
TVariant Variant(int number);

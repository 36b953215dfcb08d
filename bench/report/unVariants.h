#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The lab variants a teacher hands out. One lab work is one code, the lab's number on the
// switch S41, taken through all three experiments in one session; a variant gives that code
// and the words of each experiment. Plain C++ over the kernel, so the manual, the teacher's
// booklet and the program's report read the same table.

// The words the keys of the first lower board enter: information words, or for the code
// without them (the constant-weight code) its code words. Ascending.
std::vector<uint8_t> EnteredWords(int codeType);
// Their width: k, or n for the code without information words.
int EnteredWidth(int codeType);
// The code word the bench makes of an entered word.
uint8_t CodeWordOf(int codeType, uint8_t entered);

struct TVariant {
    int number = 0;
    int code = 0;                 // S41's position in every experiment
    std::vector<uint8_t> words1;  // experiment 1: entered words to encode by hand
    std::vector<std::pair<uint8_t, uint8_t>> pairs2;  // experiment 2: I and J, entered words
    // Experiment 3: the entered words sent, one, or two for the code where one error vector is
    // caught on one word and missed on another; each error vector (n symbols) goes on each.
    std::vector<uint8_t> sent3;
    std::vector<uint8_t> errors3;
};

// The variants of a group, numbered from 1. Variants of one code never share a task: their
// words, pairs and error vectors differ, and a vector is used twice only where the code has
// too few of its weight. Some variants of each Hamming code meet an error it cannot detect.
std::vector<TVariant> Variants(int count);

// A mark printed on the variants table and the teacher's booklet: it changes with any word of
// the table, so an old printout is not graded with new answers.
std::string VariantsEdition(int count);

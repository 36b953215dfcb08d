#pragma once

// The processes whose start-up and memory the benchmarks measure: the bench as the program
// starts it, and a plain window of the same size, bare or with one line of text. Each prints
// "frame" at its first complete frame and its peak memory before it ends.
int RunBenchProbe(int argc, char** argv);
int RunBareProbe(int argc, char** argv, bool withText);

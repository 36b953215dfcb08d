#pragma once

// The processes whose start-up and memory the benchmarks measure: the bench as the program
// starts it, and a plain window of the same size. Each prints "frame" at its first complete frame.
int RunBenchProbe(int argc, char** argv);
int RunBareProbe(int argc, char** argv);

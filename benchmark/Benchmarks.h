#pragma once

// The measures on the real window: clicks, first visits, start-up and peak memory.
void RegisterWindowBenchmarks();
// What drawing each picture costs the first time it is shown at 100 % and at 200 %.
void RegisterPictureBenchmarks();

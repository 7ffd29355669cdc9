#pragma once
// How many threads a mended polygonization works with: the number SetPolygonizerThreads
// fixed, else PEBBLE_POLYGONIZER_THREADS from the environment (read once, 1 to 256), else
// the cores this process may run on (its CPU affinity, so that a run under taskset keeps to
// its cores). The triangles are the same bytes in the same order whatever the number.

// At least 1.
int PolygonizerThreads();
// threads > 0 fixes the number (tests compare runs at different numbers); 0 goes back to
// the default.
void SetPolygonizerThreads(int threads);

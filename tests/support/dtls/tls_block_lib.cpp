// A library with thread-local storage, loaded at run time: each thread's block of it is
// allocated with malloc on first use (dynamic TLS), as for libjpeg behind Qt's JPEG
// plugin or libcups behind the CUPS print plugin.

thread_local char tlsBlock[24];

extern "C" char* TouchTlsBlock() {
    tlsBlock[0] = 1;
    return tlsBlock;
}

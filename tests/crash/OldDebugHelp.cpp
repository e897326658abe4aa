// A library that stands in for a debugging help library too old to have MiniDumpWriteDump.

extern "C" __declspec(dllexport) int ImagehlpApiVersion() {
    return 1;
}

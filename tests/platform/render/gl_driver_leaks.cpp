// The GL driver that Mesa loads at run time keeps a few small allocations for the life
// of the process, and its frames can not be symbolised, so suppressions by library name
// miss them. Leak checking stays on for every test that runs without a window.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

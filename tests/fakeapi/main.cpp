// The fake Velmora platform as a process, for the end-to-end tests and the
// quickstart. See README.md beside this file.
#include "tests/fakeapi/fake_platform.h"

int main(int argc, char** argv) { return fakeapi::ServeMain(argc, argv); }

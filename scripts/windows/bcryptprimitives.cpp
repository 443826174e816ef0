// A bcryptprimitives.dll for Wine versions that lack one: Go programs (the
// cross-built tofu.exe among them) draw their random bytes from its
// ProcessPrng, which Windows 10 and later provide. Placed beside the program,
// it serves ProcessPrng from the system's preferred random number generator.
#include <windows.h>

#include <bcrypt.h>

extern "C" __declspec(dllexport) BOOL WINAPI ProcessPrng(PBYTE data, SIZE_T size) {
  // BCryptGenRandom takes at most a ULONG's worth of bytes a call.
  constexpr SIZE_T kChunk = 1u << 30;
  while (size > 0) {
    const ULONG n = static_cast<ULONG>(size < kChunk ? size : kChunk);
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, data, n, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return FALSE;
    data += n;
    size -= n;
  }
  return TRUE;
}

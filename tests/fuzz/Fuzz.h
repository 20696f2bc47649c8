// What every fuzz target defines, and the helpers the targets share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The target: runs once on one input. A fault is a crash, a sanitizer report or a failed check.
void FuzzOne(const uint8_t* Data, size_t Size);

// The offscreen application, for targets that need windows (every editor is one).
void EnsureFuzzApplication();

[[noreturn]] void FuzzFail(const char* What, const char* File, int Line);
#define FUZZ_CHECK(Condition)                                              \
    do {                                                                   \
        if (!(Condition)) FuzzFail(#Condition, __FILE__, __LINE__);        \
    } while (0)

// Writes Bytes to this process's scratch file and returns its path.
std::string FuzzScratchFile(std::string_view Bytes);

// For targets whose code writes files wherever its input names them (scripts, the program's
// settings): puts the process into a file system of its own in which everything is read-only
// but a fresh scratch folder, and answers that folder (without a trailing '/'). Empty when no
// such file system can be made here; the target then must not run such input.
const std::string& FuzzSandboxFolder();

// Takes parameters from the front of an input; past its end every value is zero.
class TFuzzInput {
public:
    TFuzzInput(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    bool Empty() const { return FPos >= FSize; }
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    // A value in [0, N), or 0 for N <= 0.
    int Below(int N) { return N <= 0 ? 0 : (Byte() << 8 | Byte()) % N; }
    std::string Bytes(size_t N)
    {
        N = std::min(N, FSize - std::min(FPos, FSize));
        std::string s(reinterpret_cast<const char*>(FData + FPos), N);
        FPos += N;
        return s;
    }
    std::string Rest() { return Bytes(FSize); }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

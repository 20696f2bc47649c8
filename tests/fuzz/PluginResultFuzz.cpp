// Fuzz target: what a plug-in delivers (a header block and a pixel block of any sizes): the host's check passes it only when the program's decoder reads it whole.
#include "fuzz/Fuzz.h"
#include "win/ImagePlugins.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    TFuzzInput in(Data, Size);
    const size_t headerSize = static_cast<size_t>(in.Below(2048));
    const std::string header = in.Bytes(headerSize);
    const std::string bits = in.Rest();
    const auto* info = reinterpret_cast<const uint8_t*>(header.data());
    const auto* rows = reinterpret_cast<const uint8_t*>(bits.data());
    size_t infoBytes = 0, bitsBytes = 0;
    const bool passed = CheckPluginPicture(info, header.size(), rows, bits.size(), infoBytes, bitsBytes);
    TDibImage image;
    const bool decoded = DecodeDib(info, header.size(), rows, bits.size(), image);
    FUZZ_CHECK(passed == decoded);
    if (!passed) return;
    FUZZ_CHECK(infoBytes <= header.size() && bitsBytes <= bits.size());
    // What the host passes on is enough: the program decodes the same picture from it alone.
    TDibImage again;
    FUZZ_CHECK(DecodeDib(info, infoBytes, rows, bitsBytes, again));
    FUZZ_CHECK(again.Width == image.Width && again.Height == image.Height && again.Pixels == image.Pixels);
}

// The check of a plug-in's delivered picture against its own header, shared by the image host and the program.
#include "win/ImagePlugins.h"

bool CheckPluginPicture(const uint8_t* Info, size_t InfoSize, const uint8_t* Bits, size_t BitsSize,
                        size_t& InfoBytes, size_t& BitsBytes)
{
    TDibLayout layout;
    if (!Info || !Bits || !DibLayout(Info, InfoSize, layout)) return false;
    if (InfoSize < layout.HeaderBytes || BitsSize < layout.BitsBytes) return false;
    InfoBytes = layout.HeaderBytes;
    BitsBytes = layout.BitsBytes;
    return true;
}

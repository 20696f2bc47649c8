// The pixel size of a picture file, read from its header by the platform's image reader.
#pragma once

#include "vcl/System.h"

// False when the file is missing or no reader knows its format or can read its size.
bool ReadImageSize(const AnsiString& FileName, int& Width, int& Height);

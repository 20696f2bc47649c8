// A short text that changes when the fonts the system draws with may have changed.
#pragma once

#include "vcl/System.h"

// Names the installed fonts and their configuration (by the times of the font caches and
// settings folders) and the drawing library's version: a picture drawn with text and kept
// between runs is good while this text is the same.
AnsiString FontSetStamp();

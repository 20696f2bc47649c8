// Runs a program handler called from a platform event so that an exception it raises is shown, not passed into the platform's event loop.
#pragma once

#include <exception>
#include <utility>

#include "vcl/Forms.h"
#include "win/Windows.h"

// The platform's event loop cannot carry exceptions; until the application object catches them
// itself, each call into program code from a platform signal goes through here.
template <class F>
void RunGuarded(F&& Fn)
{
    try {
        std::forward<F>(Fn)();
    } catch (const Exception& e) {
        if (Application) Application->MessageBox(e.Message(), Application->Title(), MB_ICONSTOP | MB_OK);
    } catch (const std::exception& e) {
        if (Application) Application->MessageBox(e.what(), Application->Title(), MB_ICONSTOP | MB_OK);
    }
}

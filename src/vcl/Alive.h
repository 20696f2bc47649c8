// A weak handle on a component, for code that lets messages through while it waits and must not touch its form afterwards unless it still exists.
#pragma once

#include <memory>

#include "vcl/Classes.h"

// Holds a component without owning it. Get() turns null the moment the component is destroyed
// (its owner deleted it, a form closed with caFree freed itself), so code that waits with
// messages let through (the image host, searches, message boxes) takes one before the wait and
// looks at it after, before it touches the component or anything the component owns:
//
//     TAlive alive(this);
//     Pictures->LoadPicture(Path, &local);   // may run any handler, this one's close included
//     if (!alive) return;
//
// The handle asks the component for a free notification and gives it back when it goes itself.
class TAlive {
public:
    explicit TAlive(TComponent* Component);
    ~TAlive();
    TAlive(const TAlive&) = delete;
    TAlive& operator=(const TAlive&) = delete;
    TComponent* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    class TWatch;
    std::unique_ptr<TWatch> FWatch;
};

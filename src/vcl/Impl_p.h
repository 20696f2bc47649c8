// Reaches the platform side (Impl) of the layer's public classes, for the platform layer's own files only.
#pragma once

struct TImplAccess {
    template <class T>
    static auto* Of(const T* Obj)
    {
        return Obj->Impl();
    }
};

template <class T>
auto* ImplOf(const T* Obj)
{
    return TImplAccess::Of(Obj);
}

// Brackets that the editor's operations open and must close on every path, exceptions included.
#pragma once

#include "vcl/Classes.h"

// CaretBeginUpdate / CaretEndUpdate, or UnderlineBeginUpdate / UnderlineEndUpdate, of an editor
// (any class with those members; a null editor is allowed and does nothing).
template <class E, void (E::*Begin)(), void (E::*End)()>
class TEditorLock {
public:
    explicit TEditorLock(E* Editor) : FE(Editor) { if (FE) (FE->*Begin)(); }
    // Closing may move the caret and so call the application's handlers (CloseFromGuard).
    ~TEditorLock() noexcept(false)
    {
        if (FE) CloseFromGuard(FUnwinding, [this] { (FE->*End)(); });
    }
    TEditorLock(const TEditorLock&) = delete;
    TEditorLock& operator=(const TEditorLock&) = delete;

private:
    E* FE;
    int FUnwinding = std::uncaught_exceptions();
};

// Sets a flag for the life of a scope and clears it again on every path.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

// The clipboard object of the class library layer: text in code page 932 and the program's own formats.
#pragma once

#include <functional>

#include <memory>

#include "vcl/Classes.h"
#include "win/Windows.h"

// Text goes to the platform's clipboard as Unicode and comes back as code page 932 bytes. A
// format registered with RegisterClipboardFormat carries bytes under a private type of this
// program, so every window and instance of the program that registered the same name sees it.
// Between Open and Close the first thing put in empties the clipboard and the rest is added
// beside it; the whole set appears at Close. Outside Open each put replaces the clipboard's
// content.
class TClipboard : public TPersistent {
public:
    TClipboard();
    ~TClipboard() override;
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    void Open();
    void Close();
    void Clear();
    // CF_TEXT (and CF_UNICODETEXT) for text, CF_HDROP for files, a registered format's id.
    bool HasFormat(UINT Format) const;
    // Up to the first zero byte.
    AnsiString AsText() const;
    // The first MaxBytes bytes of AsText (all of it when shorter), without converting or
    // copying the rest of a long text.
    AnsiString AsTextPrefix(size_t MaxBytes) const;
    void SetAsText(const AnsiString& Value);
    // The same, taking over the bytes of a text that is no longer needed (a large copy).
    void SetAsText(AnsiString&& Value);
    // The bytes of a registered format (or CF_TEXT), as they were put.
    void SetBuffer(UINT Format, const AnsiString& Data);
    AnsiString GetBuffer(UINT Format) const;
    // Calls Handler after every change of the clipboard's content, by this program or another,
    // until RemoveChangeHandler with the same Key; watchers keep their own state from it rather
    // than reading the clipboard each time they need to know.
    void AddChangeHandler(const void* Key, std::function<void()> Handler);
    void RemoveChangeHandler(const void* Key);
    AnsiString ClassName() const override { return "TClipboard"; }

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// The program's one clipboard object.
TClipboard* Clipboard();

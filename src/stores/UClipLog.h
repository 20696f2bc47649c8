// The clip log: a tool window that keeps the last texts of the clipboard as clip buttons to paste, copy, protect and inspect.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// The clips are the buttons of ClipLogBar: index 0 the newest. A button's caption is the clip's
// text (at most MaxClipBytes bytes), its Tag 1 when the clip is protected, its hint the clip's
// facts. The log lives in memory only. From its creation on the window is in the clipboard-viewer
// chain and records every change of the clipboard's text while [CLIPLOG] Stop is 0, shown or not.
class TClipLogForm : public TForm {
public:
    static constexpr int MaxClips = 30;
    static constexpr size_t MaxClipBytes = 4000;

    explicit TClipLogForm(TComponent* AOwner);
    ~TClipLogForm() override;

    TToolBar* ClipLogBar = nullptr;
    TPanel* ClipLogCaptionPanel = nullptr;
    TSpeedButton* StopClipLog = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    // Tag: the index of the clip the menu was opened for.
    TPopupMenu* ClipLogMenu = nullptr;
    TMenuItem* ClipPaste = nullptr;
    TMenuItem* ClipCopy = nullptr;
    TMenuItem* ClipDelete = nullptr;
    TMenuItem* ClipDetail = nullptr;
    TMenuItem* ProtectMenu = nullptr;
    TMenuItem* ClipProtect = nullptr;
    TMenuItem* AllClipProtect = nullptr;
    TMenuItem* AllClipUnprotect = nullptr;
    TMenuItem* StopLogging = nullptr;
    // The next window of the clipboard-viewer chain, 0 when none.
    HWND NextWindow = 0;

    // Adds Text as the newest clip: an empty text, or one equal byte for byte to a clip's
    // caption, adds nothing; a longer text keeps its first MaxClipBytes bytes (one less when the
    // last of them would be the first half of a double-byte character). Past MaxClips the oldest
    // unprotected clip goes (the new one itself when all the others are protected).
    void AddClip(const AnsiString& Text);
    int ClipCount() const;
    // The clip button at Index, null outside the clips.
    TToolButton* Clip(int Index) const;
    bool IsProtected(int Index) const;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Dispatch(TMessage& Message) override;
    void OnDrawClipboard(TMessage& Message);
    void OnChangeCbChain(TMessage& Message);
    void ClipLogBarResize(TObject* Sender);
    void ClipLogBarCustomDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                    bool& DefaultDraw);
    void ClipMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ClipLogMenuPopup(TObject* Sender);
    void ClipPasteClick(TObject* Sender);
    void ClipCopyClick(TObject* Sender);
    void ClipDeleteClick(TObject* Sender);
    void ClipDetailClick(TObject* Sender);
    void ClipProtectClick(TObject* Sender);
    void AllClipProtectClick(TObject* Sender);
    void AllClipUnprotectClick(TObject* Sender);
    void StopLoggingClick(TObject* Sender);
    AnsiString ClassName() const override { return "TClipLogForm"; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Puts Text in place of the main editor's selection and hands the keys back to that editor.
    void PasteIntoMainEditor(const AnsiString& Text);
    // The hints of every clip and the status caption again, then the bar repainted.
    void RefreshClips();
    // Opens the menu for a clip at its right end, just below it.
    void PopupFor(TToolButton* Button);
    // The clip at the menu's Tag, null when there is none.
    TToolButton* MenuClip() const;
    // The clip the menu was last opened for, while it exists: its index stays in the menu's Tag.
    TToolButton* FMenuClip = nullptr;
};

// The clip-log window, made by the program entry after the main window.
extern TClipLogForm* ClipLogForm;

// The frame builder: a list of frames laid side by side or one above the other, written as a frame set.
#pragma once

#include <memory>

#include "builders/BuilderProtocol.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TBuildFrameForm : public TBuilderForm {
public:
    explicit TBuildFrameForm(TComponent* AOwner);
    ~TBuildFrameForm() override;

    // The lines built by OK: the FRAMESET start tag, one FRAME tag per row, the end tag; empty
    // unless OK built them.
    TStringList* ResultLines = nullptr;

    TPageControl* PageControl1 = nullptr;
    TRadioGroup* BreakType = nullptr;  // 0 COLS, 1 ROWS
    TToolBar* ToolBar1 = nullptr;
    TToolButton* AddNewFrame = nullptr;
    TToolButton* EditSelectedFrame = nullptr;
    TToolButton* DeleteSelectedFrame = nullptr;
    // Columns: the size (caption), HREF, NAME, FRAMEBORDER ("1" hides the border), NORESIZE,
    // ATTR and VALUE of the style attribute.
    TListView* FrameList = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void AddNewFrameClick(TObject* Sender);
    void EditSelectedFrameClick(TObject* Sender);
    void DeleteSelectedFrameClick(TObject* Sender);
    void FrameListChange(TObject* Sender);
    void FrameListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    AnsiString ClassName() const override { return "TBuildFrameForm"; }

private:
    std::unique_ptr<TStringList> FResultLines;
    // Fills Row from an accepted per-frame dialog.
    static void StoreRow(TListItem* Row, const class TBuildFrameUnitForm& Dialog);
};

extern TBuildFrameForm* BuildFrameForm;

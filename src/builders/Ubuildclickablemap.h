// The clickable-map builder: areas drawn on a picture, each described through the AREA dialog, written as IMG, MAP and AREA tags.
#pragma once

#include <memory>

#include "builders/BuilderProtocol.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TBuildClickableMapForm : public TBuilderForm {
public:
    // One area while it is made. Shape: 0 rect, 1 circle, 2 poly, 3 default.
    struct TAreaData {
        AnsiString Href;
        AnsiString Alt;
        AnsiString Target;
        AnsiString Coords;  // integers separated by ","
        unsigned Shape = 0;
    };

    explicit TBuildClickableMapForm(TComponent* AOwner);
    ~TBuildClickableMapForm() override;

    // Set by the caller before showing: loaded on show when such a file exists.
    AnsiString InitialPicture;
    // The loaded picture's full path; empty while no readable picture is loaded.
    AnsiString PicturePath;
    // The generated lines; empty unless generating succeeded.
    TStringList* ResultLines = nullptr;
    // The vertices of the polygon being drawn, "x,y" each.
    TStringList* PolyPoints = nullptr;
    TAreaData CurrentArea;
    int Tool = 0;  // 0 rect, 1 circle, 2 poly
    bool Drawing = false;
    bool PolyOpen = false;
    TPoint AnchorPoint{0, 0};  // where the rectangle or circle began, or the last polygon vertex
    TPoint LastPoint{0, 0};    // the mouse at the last move while drawing
    TPoint FirstVertex{0, 0};

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* OpenPic1 = nullptr;
    TMenuItem* Generate1 = nullptr;  // "生成(&C)"
    TMenuItem* Exit1 = nullptr;
    TMenuItem* HelpMenu = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* About1 = nullptr;
    TCoolBar* CoolBar1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* InsertTag = nullptr;
    TToolButton* OpenPicture = nullptr;
    TToolButton* ToolSquare = nullptr;
    TToolButton* ToolCircle = nullptr;
    TToolButton* ToolPoly = nullptr;
    TToolButton* ToolDefault = nullptr;
    TPanel* MapNamePanel = nullptr;
    TEdit* MapName = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* PreviewImage = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* MapPanel = nullptr;
    // Columns: the link (caption), ALT, TARGET, COORDS, STYLE1 (the style attribute's name),
    // STYLE2 (its value); the row's picture is its shape.
    TListView* MapList = nullptr;
    TPopupMenu* MapListMenu = nullptr;
    TMenuItem* EditMap = nullptr;
    TMenuItem* DeleteMap = nullptr;
    TStatusBar* StatusBar = nullptr;
    TImageList* ToolImages = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void OpenPicClick(TObject* Sender);
    void ToolSquareClick(TObject* Sender);
    void ToolCircleClick(TObject* Sender);
    void ToolPolyClick(TObject* Sender);
    void ToolDefaultClick(TObject* Sender);
    void PreviewImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PreviewImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void InsertTagClick(TObject* Sender);
    void MapListDblClick(TObject* Sender);
    void MapListMenuPopup(TObject* Sender);
    void EditMapClick(TObject* Sender);
    void DeleteMapClick(TObject* Sender);
    void StatusBarResize(TObject* Sender);
    void Help1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void Exit1Click(TObject* Sender);

    // Loads the picture at Path; an unreadable, empty or oversized file leaves no picture.
    void LoadPicture(const AnsiString& Path);
    void UpdateTools();
    // Asks for the area's link, texts and style in the AREA dialog and adds its row; when the
    // dialog is cancelled, the outline drawn for the area is erased.
    void AddArea(TAreaData Area);
    // Draws the outline of an area inverted, so that drawing it twice restores the picture.
    void DrawAreaOutline(const AnsiString& Coords, unsigned Shape);
    // The lines generated from the picture, the map name and the rows, as generating makes them.
    void BuildLines(const AnsiString& RelativePicture, TStrings* Lines) const;
    // The largest picture the builder opens, in pixels.
    static constexpr long long MaxPicturePixels = 64LL * 1024 * 1024;
    AnsiString ClassName() const override { return "TBuildClickableMapForm"; }

private:
    std::unique_ptr<TStringList> FResultLines;
    std::unique_ptr<TStringList> FPolyPoints;
    // Inverts a line, a rectangle's frame or a circle on the picture and repaints only the
    // pixels it covered.
    void InvertLine(TPoint From, TPoint To);
    void InvertRect(TPoint A, TPoint B);
    void InvertCircle(TPoint Centre, int Radius);
    void Repaint(const TRect& Box);
    // The outline that follows the mouse while drawing, from the anchor to To.
    void InvertRubber(TPoint To);
    // Drops the shape being drawn and erases what was drawn of it.
    void CancelDrawing();
    // The row's link from the AREA dialog's Href and anchor.
    static AnsiString LinkOf(const class TTagAreaForm& Dialog);
    void StoreStyle(TListItem* Row, const TTagAreaForm& Dialog);
    void SetTool(int Value);
};

extern TBuildClickableMapForm* BuildClickableMapForm;

// The clickable-map builder: the picture, drawing areas on it, the area list and the generated tags.
#include "builders/Ubuildclickablemap.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/Tappinfo.h"
#include "app/UAbout.h"
#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "files/Tanypicture.h"
#include "tags/Utagarea.h"
#include "tags/Utagdlg.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"

// Points at the builder from its construction on. The destructor resets it only while it still
// points at that same form.
TBuildClickableMapForm* BuildClickableMapForm = nullptr;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kSection = "CLICKABLEMAP";
// Default widths of the list's six columns, caption column first. FormShow falls back to them when
// the settings hold no width.
const int kColumnWidths[6] = {150, 250, 100, 150, 60, 150};
// Indexed by an area's shape number. The same number is the tool number, the tool picture's index
// and a list row's image index: 0 rect, 1 circle, 2 poly, 3 default.
const char* const kShapes[4] = {"rect", "circle", "poly", "default"};
// The list's columns after the caption (the link).
enum { colAlt, colTarget, colCoords, colStyleName, colStyleValue, colCount };

// An empty Name leaves the item unnamed, as is done for the separators and the placeholder. Click
// is moved in and may be empty.
TMenuItem* NewItem(TComponent* Owner, const char* Name, const AnsiString& Caption, TNotifyEvent Click = nullptr)
{
    auto* item = new TMenuItem(Owner);
    if (*Name) item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(Click);
    return item;
}

// A row with Index or fewer sub-items answers an empty text instead of reading past the end.
AnsiString Column(const TListItem* Row, int Index)
{
    return Index < Row->SubItems()->Count() ? Row->SubItems()->Get(Index) : AnsiString();
}

// The integers of a coordinate text; what is no number counts as 0.
std::vector<int> Numbers(const AnsiString& Coords)
{
    TStringList parts;
    TMain::SplitText(Coords, ",", &parts);
    std::vector<int> out;
    // Each part is trimmed before conversion, so "10, 20,x" gives 10, 20 and 0.
    for (int i = 0; i < parts.Count(); ++i) out.push_back(StrToIntDef(Trim(parts.Get(i)), 0));
    return out;
}

// The pixels of a line from A towards B, B itself left out as the system draws lines, so that
// the edges of a closed outline meet without inverting their corners twice.
template <class F>
void LinePixels(TPoint A, TPoint B, F Put)
{
    // Stepping that tracks the error on both axes at once. From (0,0) to (3,1): dx 3, dy -1, err
    // 2. The pixels put are (0,0), (1,0) and (2,1), and the loop stops on reaching (3,1). When A
    // equals B nothing is put.
    const int dx = std::abs(B.x - A.x), dy = -std::abs(B.y - A.y);
    const int sx = A.x < B.x ? 1 : -1, sy = A.y < B.y ? 1 : -1;
    int err = dx + dy, x = A.x, y = A.y;
    while (x != B.x || y != B.y) {
        Put(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The tool pictures, by shape: a frame, a ring, a triangle and a filled page.
void AddToolPictures(TImageList* List)
{
    // One picture per shape number, in kShapes' order, so a row's image index picks its own
    // shape's picture.
    for (int shape = 0; shape < 4; ++shape) {
        TBitmap b;
        b.SetSize(16, 16);
        TCanvas* c = b.Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 16, 16));
        c->Pen()->SetColor(static_cast<TColor>(0x00A04000));
        // A clear brush makes the frame, ring and triangle outlines only. The default page
        // switches back to a solid fill below.
        c->Brush()->SetStyle(bsClear);
        if (shape == 0) c->Rectangle(2, 3, 14, 13);
        else if (shape == 1) c->Ellipse(2, 2, 14, 14);
        else if (shape == 2) c->Polyline({{8, 2}, {14, 13}, {2, 13}, {8, 2}});
        else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(static_cast<TColor>(0x00F0C080));
            c->Rectangle(2, 2, 14, 14);
        }
        // White is the mask colour, so the white background shows as transparent in the area list.
        List->AddMasked(&b, clWhite);
    }
}

}  // namespace

TBuildClickableMapForm::TBuildClickableMapForm(TComponent* AOwner) : TBuilderForm(AOwner, true)
{
    BuildClickableMapForm = this;
    SetName("BuildClickableMapForm");
    SetCaption("クリッカブルマップの作成 <MAP>");
    SetBounds(0, 0, 708, 521);
    // The result and vertex lists are made before any control, so they exist before any handler
    // can run.
    FormCreate(this);

    ToolImages = new TImageList(this);
    ToolImages->SetName("ToolImages");
    AddToolPictures(ToolImages);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    SetMenu(MainMenu1);
    File1 = NewItem(this, "File1", "ファイル(&F)");
    MainMenu1->Items()->Add(File1);
    OpenPic1 = NewItem(this, "OpenPic1", "画像を開く(&P)", [this](TObject* s) { OpenPicClick(s); });
    Generate1 = NewItem(this, "Generate1", "生成(&C)", [this](TObject* s) { InsertTagClick(s); });
    Exit1 = NewItem(this, "Exit1", "終了(&X)", [this](TObject* s) { Exit1Click(s); });
    File1->Add(OpenPic1);
    File1->Add(Generate1);
    File1->Add(NewItem(this, "", "-"));
    File1->Add(Exit1);
    HelpMenu = NewItem(this, "HelpMenu", "ヘルプ(&H)");
    MainMenu1->Items()->Add(HelpMenu);
    Help1 = NewItem(this, "Help1", "ヘルプ(&H)", [this](TObject* s) { Help1Click(s); });
    Help1->Add(NewItem(this, "", "（なし）"));
    HelpMenu->Add(Help1);
    HelpMenu->Add(NewItem(this, "", "-"));
    About1 = NewItem(this, "About1", "情報(&A)", [this](TObject* s) { About1Click(s); });
    HelpMenu->Add(About1);

    // Bottom-aligned controls are laid out in the order they arrive: the status bar lowest.
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    for (int width : {300, 150, 60, 100, 100}) StatusBar->AddPanel()->SetWidth(width);
    StatusBar->OnResize = [this](TObject* s) { StatusBarResize(s); };

    MapPanel = new TPanel(this);
    MapPanel->SetName("MapPanel");
    MapPanel->SetParent(this);
    MapPanel->SetAlign(alBottom);
    MapPanel->SetHeight(150);
    MapPanel->SetBevelOuter(bvNone);
    MapList = new TListView(this);
    MapList->SetName("MapList");
    MapList->SetParent(MapPanel);
    MapList->SetAlign(alClient);
    MapList->SetViewStyle(vsReport);
    MapList->SetReadOnly(true);
    MapList->SetColumnClick(false);
    // A row's image index is its area's shape. Each row therefore shows its shape's picture, and
    // the shape is read back from the index when a row is edited, deleted or generated.
    MapList->SetSmallImages(ToolImages);
    const char* columns[6] = {"HREF", "ALT", "TARGET", "COORDS", "STYLE1", "STYLE2"};
    // Six columns: the link in the caption column, then the five sub-items counted by the column
    // enum.
    for (int i = 0; i < 6; ++i) MapList->AddColumn(columns[i], kColumnWidths[i]);
    MapListMenu = new TPopupMenu(this);
    MapListMenu->SetName("MapListMenu");
    EditMap = NewItem(this, "EditMap", "再編集(&E)", [this](TObject* s) { EditMapClick(s); });
    DeleteMap = NewItem(this, "DeleteMap", "削除(&D)", [this](TObject* s) { DeleteMapClick(s); });
    MapListMenu->Items()->Add(EditMap);
    MapListMenu->Items()->Add(DeleteMap);
    MapListMenu->OnPopup = [this](TObject* s) { MapListMenuPopup(s); };
    MapList->SetPopupMenu(MapListMenu);
    MapList->OnDblClick = [this](TObject* s) { MapListDblClick(s); };

    // Bottom-aligned after MapPanel, so it sits just above the list panel, and dragging it changes
    // the panel's height.
    Splitter1 = new TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alBottom);
    Splitter1->SetHeight(3);

    CoolBar1 = new TCoolBar(this);
    CoolBar1->SetName("CoolBar1");
    CoolBar1->SetParent(this);
    CoolBar1->SetAlign(alTop);
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(CoolBar1);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonHeight(35);
    // Without a main window the bar has no images, and the buttons show captions only.
    ToolBar1->SetImages(Main ? Main->SmallIcons() : nullptr);
    auto button = [this](const char* name, const AnsiString& caption, const AnsiString& hint, int image) {
        return BuilderControls::ToolButton(this, ToolBar1, name, caption, hint, image);
    };
    InsertTag = button("InsertTag", "挿入", "カーソル位置に挿入", 44);
    OpenPicture = button("OpenPicture", "開く", "画像を開く", 65);
    ToolSquare = button("ToolSquare", "四角", "rect", 48);
    ToolCircle = button("ToolCircle", "正円", "circle", 25);
    ToolPoly = button("ToolPoly", "多角", "poly", 49);
    ToolDefault = button("ToolDefault", "デフォルト", "default", 54);
    // Each as wide as its caption under its picture.
    for (TToolButton* b : {InsertTag, OpenPicture, ToolSquare, ToolCircle, ToolPoly, ToolDefault}) b->SetAutoSize(true);
    // Grouped check buttons stay down one at a time. Default is a plain button because it makes
    // its area at once instead of becoming a drawing tool.
    for (TToolButton* b : {ToolSquare, ToolCircle, ToolPoly}) {
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
    }
    // The down button starts at Rect, which is what SetTool(0) also leaves.
    ToolSquare->SetDown(true);
    TCoolBand* tools = CoolBar1->AddBand(ToolBar1);
    // The buttons' 35 pixels and the bar's margins round them.
    tools->SetMinHeight(ToolBar1->ButtonHeight() + 8);
    tools->SetWidth(430);
    MapNamePanel = new TPanel(this);
    MapNamePanel->SetName("MapNamePanel");
    MapNamePanel->SetParent(CoolBar1);
    MapNamePanel->SetBevelOuter(bvNone);
    MapNamePanel->SetBounds(0, 0, 240, 38);
    auto* nameLabel = new TLabel(this);
    nameLabel->SetParent(MapNamePanel);
    nameLabel->SetCaption("マップ名");
    nameLabel->SetBounds(4, 11, 60, 18);
    MapName = new TEdit(this);
    MapName->SetName("MapName");
    MapName->SetParent(MapNamePanel);
    MapName->SetBounds(66, 8, 170, 22);
    TCoolBand* nameBand = CoolBar1->AddBand(MapNamePanel);
    // With no break, the map-name band shares the tool band's row.
    nameBand->SetBreak(false);
    nameBand->SetMinHeight(38);

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetAlign(alClient);
    ScrollBox1->SetColor(clAppWorkSpace);
    PreviewImage = new TImage(this);
    PreviewImage->SetName("PreviewImage");
    PreviewImage->SetParent(ScrollBox1);
    PreviewImage->SetBounds(0, 0, 1, 1);
    // AutoSize lets the image follow its picture. LoadPicture also sets the bounds itself, because
    // the image may still be hidden at that point.
    PreviewImage->SetAutoSize(true);
    PreviewImage->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PreviewImageMouseDown(s, b, sh, x, y);
    };
    // The image sits at 0, 0 in the scroll box, and mouse positions on it are used directly as
    // picture pixel positions.
    PreviewImage->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PreviewImageMouseMove(s, sh, x, y); };

    InsertTag->OnClick = [this](TObject* s) { InsertTagClick(s); };
    OpenPicture->OnClick = [this](TObject* s) { OpenPicClick(s); };
    ToolSquare->OnClick = [this](TObject* s) { ToolSquareClick(s); };
    ToolCircle->OnClick = [this](TObject* s) { ToolCircleClick(s); };
    ToolPoly->OnClick = [this](TObject* s) { ToolPolyClick(s); };
    ToolDefault->OnClick = [this](TObject* s) { ToolDefaultClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    // Replaces the handler TBuilderForm installed. This form's own FormKeyDown still runs
    // BuilderKeyDown first.
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // With no picture yet, the drawing and generating controls start disabled and the preview
    // hidden.
    UpdateTools();
}

TBuildClickableMapForm::~TBuildClickableMapForm()
{
    // FormDestroy is called from here rather than by an event, and it releases the two lists.
    FormDestroy(this);
    if (BuildClickableMapForm == this) BuildClickableMapForm = nullptr;
}

void TBuildClickableMapForm::FormCreate(TObject*)
{
    // The form owns both lists. ResultLines and PolyPoints are plain pointers to them, and
    // ResultLines is what InsertTagClick fills as the builder's result.
    FResultLines = std::make_unique<TStringList>();
    FPolyPoints = std::make_unique<TStringList>();
    ResultLines = FResultLines.get();
    PolyPoints = FPolyPoints.get();
}

void TBuildClickableMapForm::FormDestroy(TObject*)
{
    // The pointers are cleared before the lists are freed, so neither is left pointing at a freed
    // list.
    ResultLines = nullptr;
    PolyPoints = nullptr;
    FResultLines.reset();
    FPolyPoints.reset();
}

void TBuildClickableMapForm::FormShow(TObject*)
{
    // Each saved size falls back to the current one, so the first start keeps the built-in layout.
    for (int i = 0; i < 6; ++i)
        MapList->SetColumnWidth(
            i, TMain::ReadIniInteger(kIni, kSection, "ColumnWidth" + IntToStr(i), MapList->ColumnWidth(i)));
    MapPanel->SetWidth(TMain::ReadIniInteger(kIni, kSection, "MapWidth", MapPanel->Width()));
    SetBounds(Left(), Top(), TMain::ReadIniInteger(kIni, kSection, "Width", Width()),
              TMain::ReadIniInteger(kIni, kSection, "Height", Height()));
    // Placement comes only after the saved size is applied, so centring uses the final width and
    // height.
    PlaceAgainstOwner();
    // A given picture that no longer exists is skipped without a message, leaving the builder with
    // no picture.
    if (!InitialPicture.empty() && FileExists(InitialPicture)) LoadPicture(InitialPicture);
    UpdateTools();
}

void TBuildClickableMapForm::FormClose(TObject*, TCloseAction&)
{
    // Runs on each close of the form, so the next opening gets back the column widths, panel width
    // and window size.
    for (int i = 0; i < 6; ++i)
        TMain::WriteIniInteger(kIni, kSection, "ColumnWidth" + IntToStr(i), MapList->ColumnWidth(i));
    TMain::WriteIniInteger(kIni, kSection, "MapWidth", MapPanel->Width());
    TMain::WriteIniInteger(kIni, kSection, "Width", Width());
    TMain::WriteIniInteger(kIni, kSection, "Height", Height());
}

void TBuildClickableMapForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Escape is tested before anything else, so it closes the builder even while a polygon is
    // open.
    BuilderKeyDown(this, Key);
    // Backspace takes back the last vertex of an open polygon but never the first, since at least
    // two vertices must be there.
    if (Key != VK_BACK || !Drawing || !PolyOpen || PolyPoints->Count() < 2) return;
    const int n = PolyPoints->Count();
    // Vertices "10,10" and "50,10", anchor (50,10), mouse at (60,40): the rubber line
    // (50,10)-(60,40) and the edge (10,10)-(50,10) are inverted away, the anchor returns to
    // (10,10), the rubber line (10,10)-(60,40) is drawn, and "50,10" is dropped.
    const std::vector<int> prev = Numbers(PolyPoints->Get(n - 2));
    const TPoint previous{prev.size() > 0 ? prev[0] : 0, prev.size() > 1 ? prev[1] : 0};
    InvertLine(AnchorPoint, LastPoint);
    InvertLine(previous, AnchorPoint);
    AnchorPoint = previous;
    InvertLine(AnchorPoint, LastPoint);
    PolyPoints->Delete(n - 1);
    Key = 0;  // the vertex, not a letter of the map name
}

void TBuildClickableMapForm::UpdateTools()
{
    const bool loaded = !PicturePath.empty();
    // OpenPicture is not in this list, so a picture can be opened at any time.
    for (TToolButton* b : {InsertTag, ToolSquare, ToolCircle, ToolPoly, ToolDefault}) b->SetEnabled(loaded);
    // Generating needs the picture's size and path.
    Generate1->SetEnabled(loaded);
    // The preview is shown only while a picture is loaded.
    PreviewImage->SetVisible(loaded);
}

void TBuildClickableMapForm::SetTool(int Value)
{
    // A shape half drawn does not carry over to another tool.
    CancelDrawing();
    // Tool 0 draws rectangles, 1 circles and 2 polygons. The default area is not a tool.
    Tool = Value;
    ToolSquare->SetDown(Value == 0);
    ToolCircle->SetDown(Value == 1);
    ToolPoly->SetDown(Value == 2);
}

void TBuildClickableMapForm::CancelDrawing()
{
    if (!Drawing) return;
    // All drawing is by inversion, so erasing means inverting the same pixels again. For an open
    // polygon that is the rubber line plus each fixed edge between consecutive vertices; no
    // closing edge has been drawn yet.
    if (PolyOpen) {
        InvertLine(AnchorPoint, LastPoint);
        std::vector<TPoint> points;
        for (int i = 0; i < PolyPoints->Count(); ++i) {
            const std::vector<int> v = Numbers(PolyPoints->Get(i));
            points.push_back({v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0});
        }
        for (size_t i = 1; i < points.size(); ++i) InvertLine(points[i - 1], points[i]);
    } else {
        // A rectangle or circle in progress is erased by inverting its rubber shape at the last
        // mouse position.
        InvertRubber(LastPoint);
    }
    // PolyPoints is emptied so the next polygon starts with no vertices.
    Drawing = PolyOpen = false;
    PolyPoints->Clear();
}

void TBuildClickableMapForm::LoadPicture(const AnsiString& Path)
{
    CancelDrawing();
    TBitmap* picture = PreviewImage->Picture();
    // -1 stands for an unknown size, and the status bar shows "-1 x -1" when reading fails.
    int width = -1, height = -1;
    // The size is read before the picture itself. A missing reader, a zero size or more than
    // MaxPicturePixels pixels rejects the file unloaded. The product is taken in long long because
    // 50000 by 50000 is 2,500,000,000, which overflows an int.
    bool readable = Main && Main->AnyPicture && Main->AnyPicture->GetPictureSize(Path, width, height) &&
                    width > 0 && height > 0 && static_cast<long long>(width) * height <= MaxPicturePixels;
    if (readable) {
        try {
            // A picture that is empty after loading also counts as unreadable.
            readable = Main->AnyPicture->LoadPicture(Path, picture) && !picture->Empty();
        } catch (const std::exception&) {
            readable = false;  // out of memory, or a plug-in's failure
        }
    }
    AnsiString typeName, date;
    int64_t size = -1;
    TMain::GetFileDetails(Path, typeName, date, size);
    // For every picture, readable or not, any half-drawn shape is dropped and the rectangle tool
    // chosen again.
    SetTool(0);
    if (readable) {
        PicturePath = Path;
        // A hidden image does not size itself: the preview takes the picture's size here.
        PreviewImage->SetVisible(true);
        PreviewImage->SetBounds(0, 0, picture->Width(), picture->Height());
        PreviewImage->PictureChanged();
        // The map name defaults to the file's name, so "photo.jpg" for a path ending in
        // "\photo.jpg".
        MapName->SetText(ExtractFileName(Path));
    } else {
        // Nothing to draw on and nothing to generate from; the status says what went wrong.
        PicturePath.clear();
        // Shrunk to 0 by 0, which also makes InvertLine and InvertCircle touch no pixels.
        picture->SetSize(0, 0);
        PreviewImage->PictureChanged();
        width = height = -1;
        Application->MessageBox(Path + "\r\n画像を読み込めませんでした。", "KELVA DORE", MB_ICONWARNING);
    }
    ScrollBox1->UpdateScrollRange();
    UpdateTools();
    // Panel 0 keeps the path even for a failed picture. InsertTagClick reads the path back from
    // this panel, but only after checking PicturePath.
    StatusBar->Panels(0)->SetText(Path);
    StatusBar->Panels(1)->SetText(typeName);
    StatusBar->Panels(2)->SetText(size >= 0 ? TMain::FormatFileSize(size) : AnsiString());
    StatusBar->Panels(3)->SetText(IntToStr(width) + " x " + IntToStr(height));
}

void TBuildClickableMapForm::OpenPicClick(TObject*)
{
    TOpenDialog dialog(this);
    // The first filter offers the common picture types, the second every file.
    dialog.SetFilter("画像(*.jpg;*.bmp;*.png;*.gif;*.jpeg;)|*.jpg;*.bmp;*.png;*.gif;*.jpeg;|全て(*.*)|*.*");
    if (Main) dialog.SetInitialDir(Main->CurrentFolder());
    if (dialog.Execute()) LoadPicture(dialog.FileName());
}

void TBuildClickableMapForm::ToolSquareClick(TObject*) { SetTool(0); }
void TBuildClickableMapForm::ToolCircleClick(TObject*) { SetTool(1); }
void TBuildClickableMapForm::ToolPolyClick(TObject*) { SetTool(2); }

void TBuildClickableMapForm::ToolDefaultClick(TObject*)
{
    // The default area has no outline: it goes straight to the area dialog with "-" as its
    // coordinates and shape 3.
    CancelDrawing();
    CurrentArea = TAreaData();
    CurrentArea.Coords = "-";
    CurrentArea.Shape = 3;
    AddArea(CurrentArea);
}

// Drawing ------------------------------------------------------------------------------------------

void TBuildClickableMapForm::Repaint(const TRect& Box)
{
    // Passing false repaints the box without erasing its background first.
    PreviewImage->InvalidateRect(Box, false);
}

void TBuildClickableMapForm::InvertLine(TPoint From, TPoint To)
{
    TBitmap* b = PreviewImage->Picture();
    const int w = b->Width(), h = b->Height();
    // An empty picture gets no pixels and no repaint.
    if (w <= 0 || h <= 0) return;
    LinePixels(From, To, [&](int x, int y) {
        // XOR with 0x00FFFFFF flips the three colour bytes and keeps the top byte, and flipping
        // the same pixel twice gives back its colour. Points off the picture are skipped, so a
        // line may start or end outside it.
        if (x >= 0 && y >= 0 && x < w && y < h) b->ScanLine(y)[x] ^= 0x00FFFFFFu;
    });
    // The box includes both ends: (10,5) to (3,8) repaints from (3,5) up to, but not including,
    // (11,9).
    Repaint(Rect(std::min(From.x, To.x), std::min(From.y, To.y), std::max(From.x, To.x) + 1,
                 std::max(From.y, To.y) + 1));
}

void TBuildClickableMapForm::InvertRect(TPoint A, TPoint B)
{
    // The frame runs inside the rectangle from the smaller to the larger corner, its right and
    // bottom edges one pixel in, as the system frames a rectangle.
    const int l = std::min(A.x, B.x), t = std::min(A.y, B.y), r = std::max(A.x, B.x) - 1, btm = std::max(A.y, B.y) - 1;
    // A (10,10) and B (20,15) frame columns 10 to 19 and rows 10 to 14. Corners with equal x or
    // equal y give r below l or btm below t, and nothing is drawn.
    if (r < l || btm < t) return;
    const TPoint corners[5] = {{l, t}, {r, t}, {r, btm}, {l, btm}, {l, t}};
    // Each edge leaves out its end pixel, and the fifth corner closes the frame at its start, so
    // each corner pixel is flipped exactly once.
    for (int i = 0; i < 4; ++i) InvertLine(corners[i], corners[i + 1]);
}

void TBuildClickableMapForm::InvertCircle(TPoint Centre, int Radius)
{
    // Radius 0 draws nothing, so a click made without moving leaves no mark.
    if (Radius <= 0) return;
    TBitmap* b = PreviewImage->Picture();
    const int w = b->Width(), h = b->Height();
    // Each pixel of the ring once, so that a second drawing restores it.
    std::set<std::pair<int, int>> ring;
    // Midpoint stepping through one octant, with each point mirrored into all eight.
    int x = Radius, y = 0, err = 1 - Radius;
    while (x >= y) {
        // Mirrored points coincide where y is 0 or x equals y. For radius 1 the eight mirrors of
        // (1,0) give only four distinct pixels, and the set keeps each one once.
        for (const auto& [px, py] : {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}})
            ring.insert({Centre.x + px, Centre.y + py});
        ++y;
        if (err < 0) err += 2 * y + 1;
        else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    for (const auto& [px, py] : ring)
        if (px >= 0 && py >= 0 && px < w && py < h) b->ScanLine(py)[px] ^= 0x00FFFFFFu;
    // The repaint box is the circle's bounding square, both edges included.
    Repaint(Rect(Centre.x - Radius, Centre.y - Radius, Centre.x + Radius + 1, Centre.y + Radius + 1));
}

namespace {

int Distance(TPoint A, TPoint B)
{
    // The result is truncated toward zero: (0,0) to (3,4) gives 5, and (0,0) to (1,1) gives 1.
    return static_cast<int>(std::sqrt(static_cast<double>(A.x - B.x) * (A.x - B.x) +
                                      static_cast<double>(A.y - B.y) * (A.y - B.y)));
}

}  // namespace

void TBuildClickableMapForm::InvertRubber(TPoint To)
{
    // A line from the anchor while a polygon is open or the polygon tool is chosen, a circle
    // around the anchor reaching To for tool 1, and a rectangle between anchor and To otherwise.
    if (PolyOpen || Tool == 2) InvertLine(AnchorPoint, To);
    else if (Tool == 1) InvertCircle(AnchorPoint, Distance(AnchorPoint, To));
    else InvertRect(AnchorPoint, To);
}

void TBuildClickableMapForm::PreviewImageMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (Drawing) {
        // The old rubber shape at the previous position is inverted away before the new one is
        // drawn, so only one shows at a time.
        InvertRubber(LastPoint);
        InvertRubber({X, Y});
        LastPoint = {X, Y};
    }
    // The coordinates are shown whether or not a shape is being drawn.
    StatusBar->Panels(4)->SetText("X:" + IntToStr(X) + " Y:" + IntToStr(Y));
}

void TBuildClickableMapForm::PreviewImageMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Without a loaded picture, clicks do nothing.
    if (PicturePath.empty()) return;
    const TPoint p{X, Y};
    // The first left click sets the anchor, and for a polygon records the first vertex as "x,y".
    // Nothing is drawn yet: the first move erases at LastPoint, which equals the anchor, and that
    // draws nothing for all three shapes.
    if (Button == mbLeft && !Drawing) {
        CurrentArea = TAreaData();
        AnchorPoint = LastPoint = p;
        Drawing = true;
        if (Tool == 2) {
            FirstVertex = p;
            PolyOpen = true;
            PolyPoints->Add(IntToStr(X) + "," + IntToStr(Y));
        }
        return;
    }
    if (Button == mbLeft) {
        // The outline follows the click, also when no move came before it.
        if (p != LastPoint) PreviewImageMouseMove(this, 0, X, Y);
        // For a polygon, the rubber line to this click stays on the picture as a fixed edge, and
        // the click becomes the new anchor.
        if (PolyOpen) {
            AnchorPoint = LastPoint = p;
            PolyPoints->Add(IntToStr(X) + "," + IntToStr(Y));
            return;
        }
        if (Tool == 1) {
            CurrentArea.Shape = 1;
            // A circle's coordinates are centre and radius: anchor (100,80) and a click at
            // (130,120) give "100,80,50".
            CurrentArea.Coords = IntToStr(AnchorPoint.x) + "," + IntToStr(AnchorPoint.y) + "," +
                                 IntToStr(Distance(AnchorPoint, p));
        } else {
            CurrentArea.Shape = 0;
            // After the move above, LastPoint equals this click. Anchor (10,10) and click (40,30)
            // give "10,10,40,30", in the order drawn, not sorted.
            CurrentArea.Coords = IntToStr(AnchorPoint.x) + "," + IntToStr(AnchorPoint.y) + "," +
                                 IntToStr(LastPoint.x) + "," + IntToStr(LastPoint.y);
        }
        // The rubber outline stays on the picture as the area's mark. AddArea inverts it away
        // again if the dialog is not accepted.
        Drawing = false;
        AddArea(CurrentArea);
        return;
    }
    // A right click closes an open polygon. A right click at any other time is ignored.
    if (Button == mbRight && Drawing && PolyOpen) {
        // The rubber line is taken away and the closing edge from the last vertex to the first is
        // drawn, so the outline is exactly what DrawAreaOutline inverts for the same coordinates.
        InvertLine(AnchorPoint, LastPoint);
        InvertLine(AnchorPoint, FirstVertex);
        CurrentArea.Shape = 2;
        AnsiString coords;
        // Vertices are joined with commas: "10,10", "50,10" and "30,40" give "10,10,50,10,30,40".
        for (int i = 0; i < PolyPoints->Count(); ++i) coords += (i ? "," : "") + PolyPoints->Get(i);
        CurrentArea.Coords = coords;
        Drawing = PolyOpen = false;
        PolyPoints->Clear();
        AddArea(CurrentArea);
    }
}

void TBuildClickableMapForm::DrawAreaOutline(const AnsiString& Coords, unsigned Shape)
{
    // Makes the same inversions as the drawing did, so it draws an outline where none is and
    // removes one that is there. Too few numbers for the shape draw nothing.
    const std::vector<int> n = Numbers(Coords);
    if (Shape == 0 && n.size() >= 4) {
        InvertRect({n[0], n[1]}, {n[2], n[3]});
    } else if (Shape == 1 && n.size() >= 3) {
        InvertCircle({n[0], n[1]}, n[2]);
    } else if (Shape == 2 && n.size() >= 2) {
        std::vector<TPoint> points;
        // A trailing odd number is ignored, and the first point is repeated so that the last edge
        // closes the polygon.
        for (size_t i = 0; i + 1 < n.size(); i += 2) points.push_back({n[i], n[i + 1]});
        points.push_back(points.front());
        for (size_t i = 1; i < points.size(); ++i) InvertLine(points[i - 1], points[i]);
    }
}

// Areas --------------------------------------------------------------------------------------------

AnsiString TBuildClickableMapForm::LinkOf(const TTagAreaForm& Dialog)
{
    const AnsiString href = Dialog.Href->Text();
    // An empty link gives "#".
    if (href.empty()) return "#";
    const int anchor = Dialog.AnchorList->ItemIndex();
    // Index 0 and no selection (-1) add no anchor, and an index past the list is ignored. Link
    // "a.html" with the entry "top" gives "a.html#top".
    if (anchor > 0 && anchor < Dialog.AnchorList->Items()->Count())
        return href + "#" + Dialog.AnchorList->Items()->Get(anchor);
    return href;
}

void TBuildClickableMapForm::StoreStyle(TListItem* Row, const TTagAreaForm& Dialog)
{
    // The style name is kept only together with a value. Without a value both columns are emptied,
    // so BuildLines writes no style attribute.
    const bool styled = !Dialog.AttrValue.empty();
    Row->SubItems()->Put(colStyleName, styled ? Dialog.AttrName : AnsiString());
    Row->SubItems()->Put(colStyleValue, styled ? Dialog.AttrValue : AnsiString());
}

void TBuildClickableMapForm::AddArea(TAreaData Area)
{
    TTagAreaForm dialog(this);
    dialog.Mode = 1;
    dialog.Coords->SetText(Area.Coords);
    dialog.Shape->SetItemIndex(static_cast<int>(Area.Shape));
    dialog.ShowModal();
    // Accepted is read after ShowModal returns. The dialog lives on the stack and is gone when
    // this method ends.
    if (dialog.Accepted) {
        TListItem* row = MapList->AddItem();
        row->SetCaption(LinkOf(dialog));
        // The five sub-items are created empty first, so that Put can set each column by its enum
        // index.
        for (int i = 0; i < colCount; ++i) row->SubItems()->Add("");
        row->SubItems()->Put(colAlt, dialog.Alt->Text());
        row->SubItems()->Put(colTarget, dialog.Target->Text());
        // The coordinates come from the drawing, not from the dialog's text field.
        row->SubItems()->Put(colCoords, Area.Coords);
        StoreStyle(row, dialog);
        row->SetImageIndex(static_cast<int>(Area.Shape));
    } else if (Area.Shape != 3) {
        // A rejected area leaves no row, and its outline is inverted away. A default area never
        // had one.
        DrawAreaOutline(Area.Coords, Area.Shape);
    }
}

void TBuildClickableMapForm::EditMapClick(TObject*)
{
    TListItem* row = MapList->Selected();
    if (!row) return;
    TTagAreaForm dialog(this);
    dialog.Mode = 2;
    // The dialog is filled from the row: the shape from the image index, the current link as
    // InitialHref.
    dialog.Coords->SetText(Column(row, colCoords));
    dialog.Shape->SetItemIndex(row->ImageIndex());
    dialog.Alt->SetText(Column(row, colAlt));
    dialog.Target->SetText(Column(row, colTarget));
    dialog.AttrName = Column(row, colStyleName);
    dialog.AttrValue = Column(row, colStyleValue);
    dialog.InitialHref = row->Caption();
    dialog.ShowModal();
    // On acceptance only the link, ALT, TARGET and style are taken back. The coordinates and shape
    // stay as drawn.
    if (!dialog.Accepted) return;
    row->SetCaption(LinkOf(dialog));
    row->SubItems()->Put(colAlt, dialog.Alt->Text());
    row->SubItems()->Put(colTarget, dialog.Target->Text());
    StoreStyle(row, dialog);
}

void TBuildClickableMapForm::MapListDblClick(TObject* Sender)
{
    if (MapList->Selected()) EditMapClick(Sender);
}

void TBuildClickableMapForm::DeleteMapClick(TObject*)
{
    TListItem* row = MapList->Selected();
    if (!row) return;
    // The area's outline is inverted away, using the row's shape and coordinates, before the row
    // is removed.
    if (row->ImageIndex() != 3) DrawAreaOutline(Column(row, colCoords), static_cast<unsigned>(row->ImageIndex()));
    MapList->DeleteItem(row->Index());
}

void TBuildClickableMapForm::MapListMenuPopup(TObject*)
{
    const bool selected = MapList->Selected() != nullptr;
    EditMap->SetEnabled(selected);
    DeleteMap->SetEnabled(selected);
}

// Generating ---------------------------------------------------------------------------------------

void TBuildClickableMapForm::BuildLines(const AnsiString& RelativePicture, TStrings* Lines) const
{
    const AnsiString name = MapName->Text();
    // The IMG tag carries the loaded picture's pixel size and USEMAP "#" plus the map name. The
    // MAP tag takes the same name, which links the two.
    Lines->Add(RecaseBuilderTag("<IMG" + TTagDlgForm::AttrPiece("SRC", RelativePicture) +
                                TTagDlgForm::AttrPiece("WIDTH", IntToStr(PreviewImage->Picture()->Width())) +
                                TTagDlgForm::AttrPiece("HEIGHT", IntToStr(PreviewImage->Picture()->Height())) +
                                " BORDER=\"0\"" + TTagDlgForm::AttrPiece("USEMAP", "#" + name) + ">"));
    Lines->Add(RecaseBuilderTag("<MAP" + TTagDlgForm::AttrPiece("NAME", name) + ">"));
    // One AREA tag per row, in list order.
    for (int i = 0; i < MapList->ItemCount(); ++i) {
        const TListItem* row = MapList->Items(i);
        // The shape is clamped to 0 through 3, so any image index picks an entry of kShapes.
        const int shape = std::clamp(row->ImageIndex(), 0, 3);
        AnsiString tag = "<AREA SHAPE=\"" + AnsiString(kShapes[shape]) + "\"" +
                         TTagDlgForm::AttrPiece("COORDS", Column(row, colCoords)) +
                         TTagDlgForm::AttrPiece("HREF", row->Caption()) +
                         TTagDlgForm::AttrPieceIfAny("ALT", Column(row, colAlt)) +
                         TTagDlgForm::AttrPieceIfAny("TARGET", Column(row, colTarget));
        // The style attribute is written only when it has a value, under the name stored beside
        // it.
        if (!Column(row, colStyleValue).empty())
            tag += TTagDlgForm::AttrPiece(Column(row, colStyleName), Column(row, colStyleValue));
        Lines->Add(RecaseBuilderTag(tag + ">"));
    }
    Lines->Add(RecaseBuilderTag("</MAP>"));
}

void TBuildClickableMapForm::InsertTagClick(TObject*)
{
    if (PicturePath.empty()) return;
    // Without a map name nothing is generated and the builder stays open.
    if (MapName->Text().empty()) {
        Application->MessageBox("マップ名が記入されていません。マップ名は必ず入力してください。", "KELVA DORE",
                                MB_ICONINFORMATION);
        return;
    }
    // The picture path is read from status panel 0, where LoadPicture put it, and made relative to
    // the document.
    const AnsiString relative = TTagDlgForm::RelativeToDocument(StatusBar->Panels(0)->Text());
    // Cleared first, so the result holds only this map's lines.
    ResultLines->Clear();
    BuildLines(relative, ResultLines);
    // mrOk ends the modal builder with ResultLines filled.
    SetModalResult(mrOk);
}

// Window -------------------------------------------------------------------------------------------

void TBuildClickableMapForm::StatusBarResize(TObject*)
{
    int others = 0;
    // Every panel but the first keeps its width, and the first takes the rest. A form 708 wide
    // with panels of 150, 60, 100 and 100 gives the first 708 - 410 - 1 = 297, and never less than
    // 0.
    for (int i = 1; i < StatusBar->PanelCount(); ++i) others += StatusBar->Panels(i)->Width();
    StatusBar->Panels(0)->SetWidth(std::max(0, Width() - others - 1));
}

void TBuildClickableMapForm::Help1Click(TObject*)
{
    // Rebuilt on each click: emptied, then filled from the main window's help list when there is a
    // main window.
    TMain::ClearMenuItems(Help1);
    if (Main) Main->BuildHelpListMenu(Help1);
}

void TBuildClickableMapForm::About1Click(TObject*)
{
    TAboutForm about(this);
    about.ShowModal();
}

// Close runs FormClose, which saves the layout. No result is generated.
void TBuildClickableMapForm::Exit1Click(TObject*) { Close(); }

// The main window's image lists: the small icons that menus, lists, tool bars and scripts name by number, and the mini icons of the small tool bars.
#include "app/UMain.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"

namespace {

// Our pictures are our own, drawn here: a short label on a plate of a colour. They look the same
// on every desktop, and the start does not wait for a search through the desktop's icon theme.
struct TIconDef {
    const char* Label;
    TColor Plate;
};

constexpr TColor kRed = 0x0000D0, kOrange = 0x0080F0, kGreen = 0x00A000, kBlue = 0xC06000;
constexpr TColor kFolder = 0x2090D0, kGrey = 0x606060, kPurple = 0x802080;
constexpr TColor kFrame = 0x804000;  // as the frame commands' pictures

// Indexes are fixed: the Parts and the users' scripts and tool-bar settings name them. The
// sensors' result pictures (14 to 40) must differ from each other, as they tell results apart.
const TIconDef kSmallIcons[] = {
    {"★", kOrange},  // 0 favourite
    {"開", kFolder},  // 1 an opened folder; open with its program
    {"F", kFolder},  // 2 folder
    {"↑", kGrey},  // 3 up
    {"↓", kGrey},  // 4 down
    {"印", kGrey},
    {"≡", kBlue},  // 6 element group
    {"☆", kOrange},  // 7 favourites
    {"！", kOrange},  // 8 warning
    {"i", kBlue},
    {"検", kGrey},
    {"置", kGrey},
    {"×", kRed},  // 12 error, missing folder
    {"前", kGrey},  // 13 stay on top
    {"○", kGreen},  // 14.. sensor results: 14 normal
    {"×", kRed},  // 15 missing
    {"@", kOrange},  // 16 mail
    {"W", kBlue},  // 17 web site
    {"#", kRed},  // 18 no anchor
    {"再", kGrey},  // 19 redo
    {"元", kGrey},  // 20 undo
    {"JS", kBlue},  // 21
    {"？", kBlue},  // 22
    {"△", kOrange},  // 23
    {"H", kGrey},
    {"N", kFolder},
    {"色", kPurple},  // 26 colour
    {"B", kGrey},
    {"I", kGrey},
    {"U", kGrey},
    {"S", kGrey},
    {"中", kGrey},
    {"貼", kGrey},  // 32 paste
    {"→", kGrey},
    {"起", kGreen},  // 34 a start-up template
    {"＋", kGreen},
    {"－", kRed},
    {"跳", kGrey},
    {"！", kRed},
    {"栞", kGrey},
    {"空", kGrey},  // 40 empty
    {"字", kGrey},
    {".c", kBlue},  // 42 class or ID name
    {"絵", kGrey},
    {"文", kGrey},
    {"物", kGrey},
    {"書", kGrey},
    {"表", kGrey},
    {"図", kGrey},
    {"右", kGrey},
    {"両", kGrey},
    {"家", kGrey},
    {"|<", kGrey},
    {">|", kGrey},
    {"壁", kGrey},  // 54 wallpaper
    {"属", kGrey},
    {"編", kGrey},  // 56 edit
    {"S", kPurple},  // 57 script
    {"新", kGrey},
    {"F+", kFolder},
    {"〒", kGrey},
    {"T", kPurple},  // 61 user tag
    {"■", kGrey},  // 62 file node
    {"探", kGrey},  // 63 search hit
    {"♪", kOrange},
    {"定", kFolder},  // 65 a template
    {"歴", kGrey},
    {"▼", kGrey},  // 67 down
    {"▲", kGrey},  // 68 up
    {"切", kGrey},  // 69 cut
    {"写", kGrey},  // 70 copy
    {"枠", kFrame},  // 71 a frame of a frame set
    {"i", kBlue},
    {"削", kRed},  // 73 delete
    {"←", kGrey},
    {"→", kGrey},
    {"保", kGrey},
    {"名", kGrey},
    {"始", kGreen},
    {"■", kRed},
    {"拡", kGrey},
    {"縮", kGrey},
    {"詳", kGrey},  // 82 details
    {"並", kGrey},
    {"…", kGrey},
    {"書", kFolder},
    {"設", kGrey},
    {"索", kGrey},
    {"消", kGrey},
    {"HD", kGrey},
    {"FD", kGrey},
    {"鯖", kGrey},
    {"D", kFolder},
    {"P", kFolder},
    {"更", kGrey},
    {"DT", kGrey},  // 95 the status bar's DOCTYPE panel
    {"PC", kGrey},  // 96 the computer
    {"閉", kGrey},
    {"全", kRed},
    {"添", kGrey},
    {"プ", kGrey},
    {"頁", kGrey},
    {"特", kGrey},
    {"文", kGrey},
    {"開", kGrey},
    {"全", kGrey},
};

const TIconDef kMiniIcons[] = {
    {"x", kGrey},
    {"v", kGrey},  // 1 a drop-down mark: the style inspector's drop button, the clip log's clips
    {"=", kGrey},
    {"o", kFolder},
    {"*", kGreen},  // 4 the default browser
    {"=", kBlue},  // 5 an attribute that takes a value
    {"v", kBlue},  // 6 an attribute with values to choose
};

void Fill(TImageList* List, const TIconDef* Defs, size_t Count)
{
    for (size_t i = 0; i < Count; ++i) TMain::AddLabelPicture(List, Defs[i].Label, Defs[i].Plate);
}

}  // namespace

void TMain::BuildIconLists()
{
    if (SmallIconList) return;
    SmallIconList = new TImageList(this);
    SmallIconList->SetName("SmallIconList");
    Fill(SmallIconList, kSmallIcons, std::size(kSmallIcons));
    MiniIconList = new TImageList(this);
    MiniIconList->SetName("MiniIconList");
    MiniIconList->SetWidth(12);
    MiniIconList->SetHeight(12);
    Fill(MiniIconList, kMiniIcons, std::size(kMiniIcons));
}

void TMain::ShowSmallIcon(TImage* Image, int Index)
{
    TImageList* list = SmallIcons();
    TBitmap* picture = Image->Picture();
    picture->SetSize(list->Width(), list->Height());
    const TWinControl* parent = Image->Parent();
    picture->Canvas()->Brush()->SetColor(parent ? parent->Color() : clBtnFace);
    picture->Canvas()->FillRect(Rect(0, 0, list->Width(), list->Height()));
    list->Draw(picture->Canvas(), 0, 0, Index);
    Image->SetCenter(true);
    Image->PictureChanged();
}

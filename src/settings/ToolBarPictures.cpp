// The pictures of the main tool bar's commands: EditButtonList, one per picture number that the main window's menu items carry.
#include "app/UMain.h"
#include "vcl/ImgList.h"

namespace {

struct TPicture {
    const char* Label;
    TColor Color;
};

constexpr TColor kFile = 0x6A4A20;    // files and folders
constexpr TColor kEdit = 0x2A6A2A;    // editing
constexpr TColor kFind = 0x20208A;    // searching
constexpr TColor kShow = 0x805000;    // panels and windows
constexpr TColor kTool = 0x6A206A;    // tools and conversions
constexpr TColor kOption = 0x505050;  // settings

// By picture number; the menu items' Tags name them (EditButtonList).
const TPicture kPictures[] = {
    {"", clGray},         // 0
    {"F", kFile},         // 1 change folder
    {"←", kFile},        // 2 back
    {"→", kFile},        // 3 forward
    {"開", kFile},        // 4 open a file by name
    {"閉", kFile},        // 5 close
    {"全", kFile},        // 6 close all
    {"新", kFile},        // 7 new
    {"保", kFile},        // 8 save
    {"名", kFile},        // 9 save as
    {"SA", kFile},        // 10 save all
    {"印", kFile},        // 11 print
    {"PS", kFile},        // 12 printer settings
    {"終", kFile},        // 13 exit
    {"↑", kFile},        // 14 up
    {"<", kFile},         // 15 left tab
    {">", kFile},         // 16 right tab
    {"元", kEdit},        // 17 undo
    {"再", kEdit},        // 18 redo
    {"切", kEdit},        // 19 cut
    {"写", kEdit},        // 20 copy
    {"貼", kEdit},        // 21 paste
    {"換", kEdit},        // 22 swap with the clipboard
    {"FP", kEdit},        // 23 paste from a file
    {"全", kEdit},        // 24 select all
    {"行", kEdit},        // 25 select the line
    {"語", kEdit},        // 26 select the word
    {"削", kEdit},        // 27 delete
    {"DW", kEdit},        // 28 delete the word
    {"☆", kFile},        // 29 add a favourite
    {"★", kFile},        // 30 organise the favourites
    {"閲", kShow},        // 31 browse
    {"IX", kShow},        // 32 browse the index file
    {"定", kTool},        // 33 templates
    {"AS", kTool},        // 34 error assist
    {"UT", kShow},        // 35 user tags
    {"色", kTool},        // 36 colour code
    {"CF", kShow},        // 37 class finder
    {"SI", kShow},        // 38 style inspector
    {"LS", kShow},        // 39 link sensor
    {"CS", kShow},        // 40 colour sensor
    {"ClS", kShow},       // 41 class sensor
    {"SS", kShow},        // 42 search sensor
    {"ST", kShow},        // 43 search tool bar
    {"左", kShow},        // 44 left panel
    {"下", kShow},        // 45 sensor panel
    {"右", kShow},        // 46 expansion panel
    {"絵", kShow},        // 47 picture browser
    {"A", kTool},         // 48 to upper case
    {"a", kTool},         // 49 to lower case
    {"&", kTool},         // 50 to character references
    {"文", kTool},        // 51 from character references
    {"半", kTool},        // 52 to half width
    {"全", kTool},        // 53 to full width
    {"カ", kTool},        // 54 to katakana
    {"ひ", kTool},        // 55 to hiragana
    {"TF", kTool},        // 56 re-case the tags
    {"DT", kTool},        // 57 delete the tags
    {"/>", kTool},        // 58 close the nearest tag
    {"SP", kTool},        // 59 delete blanks at line ends
    {"BR", kTool},        // 60 <BR> at line ends
    {"歴", kFile},        // 61 closed files
    {"", clGray},         // 62
    {"箱", kEdit},        // 63 box selection
    {"折", kEdit},        // 64 word wrap
    {"CL", kShow},        // 65 clip log
    {"FC", kShow},        // 66 favourite colours
    {"検", kFind},        // 67 find
    {"置", kFind},        // 68 replace
    {"↑", kFind},        // 69 find upwards
    {"↓", kFind},        // 70 find downwards
    {"FS", kFind},        // 71 file search
    {"ET", kShow},        // 72 edit tool bar
    {"HT", kShow},        // 73 HTML tool bar
    {"KT", kShow},        // 74 script tool bar
    {"ED", kOption},      // 75 editor settings
    {"設", kOption},      // 76 general settings
    {"FS", kOption},      // 77 file selector settings
    {"FB", kOption},      // 78 file bar settings
    {"TB", kOption},      // 79 tool bar settings
    {"KB", kOption},      // 80 script tool bar settings
    {"鍵", kOption},      // 81 shortcut settings
    {"SI", kOption},      // 82 style inspector settings
    {"行", kFind},        // 83 go to line
    {"LS", kOption},      // 84 link sensor settings
    {"CS", kOption},      // 85 colour sensor settings
    {"ClS", kOption},     // 86 class sensor settings
    {"SS", kOption},      // 87 search sensor settings
    {"更", kFile},        // 88 refresh the file selector
    {"FS", kShow},        // 89 file selector
};

}  // namespace

TImageList* TMain::EditButtons()
{
    if (EditButtonList) return EditButtonList;
    EditButtonList = new TImageList(this);
    EditButtonList->SetName("EditButtonList");
    for (const TPicture& p : kPictures) AddLabelPicture(EditButtonList, p.Label, p.Color);
    return EditButtonList;
}

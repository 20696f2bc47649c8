// The SELECT and OPTION dialogs.
#include "tags/Utagselect.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Each constructor sets its own global, and each destructor clears it only while it still points
// at that instance.
TTagSelectForm* TagSelectForm = nullptr;
// Every row editor that RunRowEditor creates also sets this global while it lives.
TTagOptionForm* TagOptionForm = nullptr;

namespace {

// Image index given to every option row, taken from the main window's small icon list.
constexpr int kRowIcon = 6;

}  // namespace

// SELECT ------------------------------------------------------------------------------------------------

TTagSelectForm::TTagSelectForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagSelectForm", "コンボボックス <SELECT><OPTION>", 440, 330)
{
    TagSelectForm = this;
    // Runs before any control is made, so TagLines exists before any handler can run.
    FormCreate(this);
    Page01 = BasePage;
    Page01->SetName("Page01");
    const int w = PageControl1->Width() - 30;
    auto* g = new TGroupBox(this);
    g->SetName("GroupBox1");
    g->SetParent(Page01);
    g->SetCaption("基本情報");
    g->SetBounds(10, 6, w, 110);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "行数(&S):", 10, 48);
    Size = AddEdit(g, "Size", "SIZE", 120, 48, 50);
    // The row count is limited to three characters.
    Size->SetMaxLength(3);
    Multiple = AddCheck(g, "Multiple", "複数項目選択許可(&M)", "MULTIPLE", 120, 80, 220);
    AddStyleSlot(Page01, 130);
    Button3->SetName("GetStyle");

    TabSheet1 = AddPage("TabSheet1", "項目設定");
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(TabSheet1);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    // Icons are set only when the main window exists; the buttons work without them.
    if (Main) ToolBar1->SetImages(Main->SmallIconList);
    // Helper that builds one captioned toolbar button with its icon and click handler. Buttons
    // appear in the order they are created.
    auto button = [&](const char* N, const char* Caption, int Image, TNotifyEvent Click) {
        auto* b = new TToolButton(this);
        b->SetName(N);
        b->SetCaption(Caption);
        b->SetImageIndex(Image);
        b->SetAutoSize(true);
        b->OnClick = std::move(Click);
        b->SetParent(ToolBar1);
        return b;
    };
    auto separator = [&](const char* N) {
        auto* s = new TToolButton(this);
        s->SetName(N);
        s->SetStyle(tbsSeparator);
        s->SetWidth(8);
        s->SetParent(ToolBar1);
    };
    NewOption = button("NewOption", "追加", 0, [this](TObject* s) { NewOptionClick(s); });
    separator("ToolButton1");
    EditOption = button("EditOption", "編集", 56, [this](TObject* s) { EditOptionClick(s); });
    DeleteOption = button("DeleteOption", "削除", 73, [this](TObject* s) { DeleteOptionClick(s); });
    separator("ToolButton2");
    Up = button("Up", "上移動", 68, [this](TObject* s) { UpClick(s); });
    Down = button("Down", "下移動", 67, [this](TObject* s) { DownClick(s); });

    OptionList = new TListView(this);
    OptionList->SetName("OptionList");
    OptionList->SetParent(TabSheet1);
    OptionList->SetAlign(alClient);
    OptionList->SetViewStyle(vsReport);
    OptionList->SetColumnClick(false);
    if (Main) OptionList->SetSmallImages(Main->SmallIconList);
    OptionList->AddColumn("送信値", 100);
    OptionList->AddColumn("表示文字列", 200);
    OptionList->AddColumn("選択", 47);
    OptionList->OnChange = [this](TObject* s) { OptionListChange(s); };
    OptionList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        OptionListMouseDown(s, b, sh, x, y);
    };
    OptionList->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        OptionListDragOver(s, src, x, y, st, a);
    };
    OptionList->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { OptionListDragDrop(s, src, x, y); };
    // Run once with the list still empty, so the edit, delete and move buttons start disabled.
    OptionListChange(OptionList);

    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagSelectForm::~TTagSelectForm()
{
    // Releases TagLines before the global pointer is cleared.
    FormDestroy(this);
    if (TagSelectForm == this) TagSelectForm = nullptr;
}

void TTagSelectForm::FormCreate(TObject*) { TagLines = std::make_unique<TStringList>(); }

void TTagSelectForm::FormDestroy(TObject*) { TagLines.reset(); }

void TTagSelectForm::FormShow(TObject*)
{
    ShowFirstPage();
    Name->SetFocus();
    // Mode 0 is a drop-down box: size and multiple are disabled and left out of the tag. Mode 1 is
    // a list box. Any other value leaves the controls as they were, but Button1Click treats it
    // like a list box.
    if (Mode == 0) {
        SetCaption("コンボボックス <SELECT><OPTION>");
        Size->SetEnabled(false);
        Size->SetColor(clBtnFace);
        Multiple->SetEnabled(false);
    } else if (Mode == 1) {
        SetCaption("リストボックス <SELECT><OPTION>");
        Size->SetEnabled(true);
        Size->SetColor(clWindow);
        Multiple->SetEnabled(true);
    }
}

void TTagSelectForm::OptionListChange(TObject*)
{
    TListItem* row = OptionList->Selected();
    // -1 when no row is selected.
    const int at = row ? row->Index() : -1;
    EditOption->SetEnabled(row != nullptr);
    DeleteOption->SetEnabled(row != nullptr);
    Up->SetEnabled(row && at > 0);
    // Example: with 3 rows and row 2 selected, Up is on and Down is off. With a single row
    // selected, both are off.
    Down->SetEnabled(row && at < OptionList->ItemCount() - 1);
}

// Every row keeps the same layout: the caption holds the value, sub-item 0 the display text, and
// sub-item 1 the mark "1" or "0". All inserts and moves go through here, so every row gets the
// option icon.
TListItem* TTagSelectForm::InsertCopy(int Index, const AnsiString& Value, const AnsiString& Caption,
                                      const AnsiString& Selected)
{
    TListItem* row = OptionList->InsertItem(Index);
    row->SetCaption(Value);
    row->SubItems()->Add(Caption);
    row->SubItems()->Add(Selected);
    row->SetImageIndex(kRowIcon);
    return row;
}

TListItem* TTagSelectForm::AddRow(const AnsiString& Value, const AnsiString& Caption, bool Selected)
{
    // Appends the row at the end of the list.
    return InsertCopy(OptionList->ItemCount(), Value, Caption, Selected ? "1" : "0");
}

bool TTagSelectForm::RunRowEditor(TListItem* Item)
{
    // A modal editor on the stack. If its TagText is empty after ShowModal, the list is left
    // unchanged and false is returned.
    TTagOptionForm editor(this);
    if (Item) {
        editor.Value->SetText(Item->Caption());
        // Rows with fewer sub-items give empty text instead of reading past the end.
        editor.Caption->SetText(Item->SubItems()->Count() > 0 ? Item->SubItems()->Strings(0) : AnsiString());
        const AnsiString mark = Item->SubItems()->Count() > 1 ? Item->SubItems()->Strings(1) : AnsiString();
        editor.Selected->SetChecked(StrToIntDef(mark, 0) != 0);
    }
    editor.ShowModal();
    if (editor.TagText.empty()) return false;
    const AnsiString mark = editor.Selected->Checked() ? "1" : "0";
    if (!Item) {
        // A new option always goes at the end of the list.
        InsertCopy(OptionList->ItemCount(), editor.Value->Text(), editor.Caption->Text(), mark);
    } else {
        Item->SetCaption(editor.Value->Text());
        TStringList* sub = Item->SubItems();
        while (sub->Count() < 2) sub->Add("");
        // The loop above pads the row to two sub-items, so both Put calls have a slot.
        sub->Put(0, editor.Caption->Text());
        sub->Put(1, mark);
        Item->SetImageIndex(kRowIcon);
    }
    // Button states are refreshed, since a new row can make Down valid for the selected row.
    OptionListChange(OptionList);
    return true;
}

void TTagSelectForm::Unselect()
{
    // The list would otherwise make the row after a deleted one current and selected.
    OptionList->SetSelected(nullptr);
    OptionListChange(OptionList);
}

void TTagSelectForm::NewOptionClick(TObject*) { RunRowEditor(nullptr); }

void TTagSelectForm::EditOptionClick(TObject*)
{
    if (TListItem* row = OptionList->Selected()) RunRowEditor(row);
}

void TTagSelectForm::DeleteOptionClick(TObject*)
{
    // With no selection nothing is deleted, but the selection is still cleared.
    if (TListItem* row = OptionList->Selected()) OptionList->DeleteItem(row->Index());
    Unselect();
}

void TTagSelectForm::MoveRowBefore(int From, int Before)
{
    const int count = OptionList->ItemCount();
    // Out-of-range indices do nothing. When From equals Before, the copy goes in at From and is
    // deleted again, so the list ends as it was.
    if (From < 0 || From >= count || Before < 0 || Before >= count) return;
    TListItem* row = OptionList->Items(From);
    const AnsiString value = row->Caption();
    TStringList* sub = row->SubItems();
    const AnsiString caption = sub->Count() > 0 ? sub->Strings(0) : AnsiString();
    const AnsiString mark = sub->Count() > 1 ? sub->Strings(1) : AnsiString();
    OptionList->BeginUpdate();
    // Moving up: deleting first leaves the indices below From unchanged, so Before is still right.
    // Example: rows A B C D with From 3 and Before 1 give A D B C.
    if (Before < From) {
        OptionList->DeleteItem(From);
        InsertCopy(Before, value, caption, mark);
    } else {
        // Moving down: the row ends up just before the row that was at Before. Example: A B C D
        // with From 0 and Before 2 give A B A' C D, then B A' C D.
        InsertCopy(Before, value, caption, mark);
        OptionList->DeleteItem(From);  // still at From: the new row went in after it
    }
    OptionList->EndUpdate();
    Unselect();
}

void TTagSelectForm::UpClick(TObject*)
{
    TListItem* row = OptionList->Selected();
    if (!row || row->Index() == 0) return;
    // Moves row i to just before row i - 1.
    MoveRowBefore(row->Index(), row->Index() - 1);
}

void TTagSelectForm::DownClick(TObject*)
{
    TListItem* row = OptionList->Selected();
    if (!row || row->Index() >= OptionList->ItemCount() - 1) return;
    // Deleted, then put in after the row that moved up into its place.
    const int at = row->Index();
    // MoveRowBefore(at, at + 1) would leave the row in place, so the move is done here. Example: A
    // B C with B at 1 gives A C, then A C B.
    const AnsiString value = row->Caption();
    TStringList* sub = row->SubItems();
    const AnsiString caption = sub->Count() > 0 ? sub->Strings(0) : AnsiString();
    const AnsiString mark = sub->Count() > 1 ? sub->Strings(1) : AnsiString();
    OptionList->BeginUpdate();
    OptionList->DeleteItem(at);
    InsertCopy(at + 1, value, caption, mark);
    OptionList->EndUpdate();
    Unselect();
}

void TTagSelectForm::OptionListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != mbLeft) return;
    // A left double click edits the selected row. A single left press on a row starts a drag that
    // begins only after the mouse moves 5 pixels.
    if (Shift & ssDouble) {
        if (OptionList->Selected()) EditOptionClick(OptionList);
        return;
    }
    if (OptionList->GetItemAt(X, Y)) OptionList->BeginDrag(false, 5);
}

void TTagSelectForm::OptionListDragOver(TObject* Sender, TObject* Source, int, int, TDragState, bool& Accept)
{
    // Only drags that start and end within this list are accepted.
    Accept = Sender == OptionList && Source == OptionList;
}

void TTagSelectForm::OptionListDragDrop(TObject*, TObject*, int X, int Y)
{
    // A drop on empty space below the rows does nothing. The dragged row is taken to be the
    // selected one.
    TListItem* target = OptionList->GetItemAt(X, Y);
    TListItem* dragged = OptionList->Selected();
    if (!target || !dragged) return;
    // Dragging down places the row before the target, so a drop onto the next row leaves it where
    // it is.
    MoveRowBefore(dragged->Index(), target->Index());
}

void TTagSelectForm::Button1Click(TObject*)
{
    THtmlMethod::TTagFormat format;
    // The default tag format is used unless the main window and its HtmlMethod both exist.
    if (Main && Main->HtmlMethod) format = Main->HtmlMethod->ReadTagFormat();
    auto recase = [&](const AnsiString& Tag) { return THtmlMethod::ApplyTagFormat(Tag, false, format); };
    // TagLines is rebuilt on each OK: the SELECT line, one line per row, then the closing tag.
    TagLines->BeginUpdate();
    TagLines->Clear();
    AnsiString open = "<SELECT" + AttrPieceIfAny("NAME", Name->Text());
    if (Mode != 0) {
        open += AttrPieceIfAny("SIZE", Size->Text());
        if (Multiple->Checked()) open += " MULTIPLE";
    }
    TagLines->Add(recase(open + StylePiece() + ">"));
    for (int i = 0; i < OptionList->ItemCount(); ++i) {
        TListItem* row = OptionList->Items(i);
        TStringList* sub = row->SubItems();
        AnsiString tag = "<OPTION" + AttrPieceIfAny("VALUE", row->Caption());
        // Only a mark of exactly "1" adds SELECTED.
        if (sub->Count() > 1 && sub->Strings(1) == "1") tag += " SELECTED";
        // Each OPTION line is indented by one space. The display text follows the tag unchanged
        // and is not passed through the tag format.
        TagLines->Add(" " + recase(tag + ">") + (sub->Count() > 0 ? sub->Strings(0) : AnsiString()));
    }
    TagLines->Add(recase("</SELECT>"));
    TagLines->EndUpdate();
    // Closes with OK directly instead of through Finish; TagLines holds the result.
    SetModalResult(mrOk);
}

AnsiString TTagSelectForm::TagLinesText() const
{
    AnsiString text;
    // Every line ends with CR LF, including the last one. An empty TagLines gives an empty string.
    for (int i = 0; i < TagLines->Count(); ++i) text += TagLines->Strings(i) + "\r\n";
    return text;
}

// OPTION ------------------------------------------------------------------------------------------------

TTagOptionForm::TTagOptionForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagOptionForm", "メニュー項目 <OPTION>", 360, 200)
{
    // Every editor that RunRowEditor creates overwrites this global.
    TagOptionForm = this;
    const int w = PageControl1->Width() - 30;
    auto* g = new TGroupBox(this);
    g->SetName("GroupBox1");
    g->SetParent(BasePage);
    g->SetCaption("基本情報");
    g->SetBounds(10, 6, w, 106);
    AddLabel(g, "表示文字列(&N):", 10, 20);
    Caption = AddEdit(g, "Caption", "アイテムに表示する文字列", 110, 20, w - 120);
    AddLabel(g, "送信値(&V):", 10, 48);
    Value = AddEdit(g, "Value", "VALUE", 110, 48, w - 120);
    Selected = AddCheck(g, "Selected", "デフォルト項目(&C)", "SELECTED", 110, 78, 200);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagOptionForm::~TTagOptionForm()
{
    if (TagOptionForm == this) TagOptionForm = nullptr;
}

void TTagOptionForm::FormShow(TObject*)
{
    ShowFirstPage();
    Caption->SetFocus();
}

void TTagOptionForm::Button1Click(TObject*)
{
    AnsiString tag = "<OPTION" + AttrPieceIfAny("VALUE", Value->Text());
    if (Selected->Checked()) tag += " SELECTED";
    // The display text is kept in OptionText apart from the tag, because it goes after the tag,
    // not inside it as an attribute.
    OptionText = Caption->Text();
    // No closing OPTION tag is written.
    Finish(tag + ">");
}

// The information store window: its download, the information file's parsing into the news tree, and opening entries.
#include "stores/UInformationStore.h"

#include "app/UMain.h"
#include "stores/Tgethttpthread.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

TInformationStoreForm* InformationStoreForm = nullptr;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kBusy = "ほかの通信が終わってから再接続してください。";
const char* const kStopped = "中止しました。";

// Whether Line begins with at least Count "#".
bool HasMarks(const AnsiString& Line, int Count)
{
    if (static_cast<int>(Line.size()) < Count) return false;
    for (int i = 0; i < Count; ++i)
        if (Line[static_cast<size_t>(i)] != '#') return false;
    return true;
}

// The title and picture of a node's first field: "#" marks, the title, and "?" with a number of
// at most three digits.
void TitleAndImage(const AnsiString& Field, AnsiString& Title, int& Image)
{
    const size_t hash = Field.rfind('#');
    const size_t start = hash == AnsiString::npos ? 0 : hash + 1;
    const size_t mark = Field.find('?');
    if (mark == AnsiString::npos) Title = Field.substr(start);
    else Title = mark >= start ? Field.substr(start, mark - start) : AnsiString();
    const size_t last = Field.rfind('?');
    Image = last == AnsiString::npos ? -1 : StrToIntDef(Field.substr(last + 1, 3), -1);
}

// Where the text "#!END" begins in Line, letter case ignored.
size_t EndMarkIn(const AnsiString& Line)
{
    const AnsiString upper = AnsiUpperCase(Line);
    return upper.find("#!END");
}

}  // namespace

TInformationStoreForm::TInformationStoreForm(TComponent* AOwner)
    : TForm(AOwner), Host(makerweb::Host), Path(makerweb::InformationFile)
{
    SetName("InformationStoreForm");
    SetCaption("最新情報 Newsbox");
    SetBounds(0, 0, 555, 324);
    SetKeyPreview(true);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    if (Main) ToolBar1->SetImages(Main->SmallIcons());
    auto button = [this](const char* Name, const char* Caption, int Image, TToolButtonStyle Style) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetImageIndex(Image);
        b->SetStyle(Style);
        b->SetParent(ToolBar1);
        return b;
    };
    Refresh = button("Refresh", "再接続", 96, tbsButton);
    Reload = button("Reload", "再読込", 100, tbsButton);
    Stop = button("Stop", "中止", 79, tbsButton);
    Stop->SetEnabled(false);
    ToolButton3 = button("ToolButton3", "", -1, tbsSeparator);
    Detail = button("Detail", "詳細", 17, tbsButton);
    Refresh->OnClick = [this](TObject* s) { RefreshClick(s); };
    Reload->OnClick = [this](TObject* s) { ReloadClick(s); };
    Stop->OnClick = [this](TObject* s) { StopClick(s); };
    Detail->OnClick = [this](TObject* s) { DetailClick(s); };

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->AddPanel()->SetWidth(50);

    BasePanel = new TPanel(this);
    BasePanel->SetName("BasePanel");
    BasePanel->SetParent(this);
    BasePanel->SetAlign(alClient);
    BasePanel->SetBevelOuter(bvNone);
    BasePanel->SetColor(clWhite);
    BasePanel->SetBorderWidth(5);
    TreeView1 = new TTreeView(this);
    TreeView1->SetName("TreeView1");
    TreeView1->SetParent(BasePanel);
    TreeView1->SetAlign(alClient);
    // Read-only, without root lines or expand buttons; the platform's tree keeps its selection
    // shown when it loses the focus.
    TreeView1->SetShowRoot(false);
    TreeView1->SetShowButtons(false);
    if (Main) TreeView1->SetImages(Main->SmallIcons());
    TreeView1->OnChange = [this](TObject* s, TTreeNode* n) { TreeView1Change(s, n); };
    TreeView1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FLastPress = {x, y}; };
    TreeView1->OnDblClick = [this](TObject* s) { TreeView1DblClick(s); };
    TreeView1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { TreeView1MouseMove(s, sh, x, y); };
    TreeView1->OnCustomDrawItem = [this](TTreeView* t, TTreeNode* n, TTreeCellStyle& st) {
        TreeView1CustomDrawItem(t, n, st);
    };

    CloseTimer = new TTimer(this);
    CloseTimer->SetName("CloseTimer");
    CloseTimer->SetEnabled(false);
    CloseTimer->SetInterval(10000);
    CloseTimer->OnTimer = [this](TObject* s) { CloseTimerTimer(s); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TInformationStoreForm::~TInformationStoreForm()
{
    // A download that outlives the window reports to no one and stops.
    AbandonDownload();
    // The tree goes with its nodes after this, reporting nothing to the window any more.
    TreeView1->OnChange = nullptr;
    if (InformationStoreForm == this) InformationStoreForm = nullptr;
}

// Download ----------------------------------------------------------------------------------------

bool TInformationStoreForm::StartDownload()
{
    if (!Refresh->Enabled()) return false;
    if (TGetHttpThread::Busy()) {
        StatusBar1->Panels(0)->SetText(kBusy);
        return false;
    }
    SetDownloading(true);
    FThread = new TGetHttpThread(true, Handle(), Host, Path);
    FThread->OnTerminate = [this](TObject* s) { DownloadFinished(s); };
    FThread->Resume();
    return true;
}

void TInformationStoreForm::SetDownloading(bool Value)
{
    Refresh->SetEnabled(!Value);
    Reload->SetEnabled(!Value);
    Stop->SetEnabled(Value);
    Detail->SetEnabled(false);
}

void TInformationStoreForm::DownloadFinished(TObject*)
{
    FThread = nullptr;
    LoadTree("MAIN");
    SetDownloading(false);
    if (Visible()) SetFocus();
}

void TInformationStoreForm::AbandonDownload()
{
    if (!FThread) return;
    // The thread deletes itself once it has seen the request; it runs no handler of ours.
    FThread->OnTerminate = nullptr;
    FThread->Terminate();
    FThread = nullptr;
}

void TInformationStoreForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETHTTPPROGRESS) {
        // An abandoned download may still say a word on its way out: it is no longer ours.
        if (!FThread) return;
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        StatusBar1->Panels(0)->SetText(text ? AnsiString(text) : AnsiString());
        StatusBar1->Update();
        return;
    }
    TForm::Dispatch(Message);
}

// The information file ----------------------------------------------------------------------------

void TInformationStoreForm::ClearTree()
{
    TreeView1->ClearNodes();
    FActions.clear();
}

void TInformationStoreForm::LoadTree(const AnsiString& Section)
{
    TreeView1->BeginUpdate();
    TScopeExit update([this] { TreeView1->EndUpdate(); });
    ClearTree();
    const AnsiString file = TGetHttpThread::CacheFileOf(Path);
    TStringList lines;
    if (FileExists(file) && ReadSection(file, Section, &lines)) AddNodes(nullptr, &lines, 0, 1);
    TreeView1->FullExpand();
}

bool TInformationStoreForm::ReadSection(const AnsiString& FileName, const AnsiString& Section, TStrings* Lines)
{
    TStringList all;
    try {
        all.LoadFromFile(FileName);
    } catch (const Exception&) {
        return false;
    }
    const int count = all.Count();
    int i = 0;
    const AnsiString header = "[" + Section + "]";
    while (i < count && !AnsiSameText(all[i], header)) ++i;
    ++i;
    while (i < count && !AnsiSameText(all[i], "#!START")) ++i;
    const int start = i;
    if (start >= count) return false;
    int end = start + 1;
    while (end < count && !AnsiSameText(all[end], "#!END")) ++end;
    if (end >= count) return false;
    // The node lines stop where the text of the end mark first shows, also inside a line.
    Lines->Clear();
    for (int j = start + 1; j < end; ++j) {
        const AnsiString& line = all[j];
        const size_t mark = EndMarkIn(line);
        if (mark != AnsiString::npos) {
            if (mark > 0) Lines->Add(line.substr(0, mark));
            break;
        }
        Lines->Add(line);
    }
    return true;
}

void TInformationStoreForm::SplitFields(const AnsiString& Line, char Separator, TStrings* Fields)
{
    Fields->Clear();
    AnsiString rest = Line;
    for (size_t sep; (sep = AnsiFindChar(rest, Separator)) != AnsiString::npos;) {
        const size_t open = rest.find('(');
        const size_t close = rest.find(')');
        if (open != AnsiString::npos && close != AnsiString::npos) {
            const bool bothBefore = open < sep && close < sep;
            const bool bothAfter = sep < open && sep < close;
            if (open < close && (bothBefore || bothAfter)) {
                Fields->Add(Trim(rest.substr(0, sep)));
                rest.erase(0, sep + 1);
            } else {
                // A separator inside the parentheses (or ")" first): the field runs past ")".
                AnsiString field = rest.substr(0, close + 1);
                rest.erase(0, close + 1);
                const size_t next = AnsiFindChar(rest, Separator);
                if (next != AnsiString::npos) {
                    field += rest.substr(0, next);
                    rest.erase(0, next + 1);
                } else {
                    field += rest;
                    rest.clear();
                }
                Fields->Add(Trim(field));
            }
        } else {
            Fields->Add(Trim(rest.substr(0, sep)));
            rest.erase(0, sep + 1);
        }
    }
    if (!rest.empty()) Fields->Add(Trim(rest));
}

AnsiString TInformationStoreForm::JoinFields(TStrings* Fields, const AnsiString& Separator)
{
    AnsiString text;
    for (int i = 0; i < Fields->Count(); ++i) {
        if (i > 0) text += Separator;
        text += (*Fields)[i];
    }
    return text;
}

int TInformationStoreForm::AddNodes(TTreeNode* Parent, TStrings* Lines, int Index, int Depth)
{
    int i = Index;
    const int count = Lines->Count();
    while (i < count) {
        const AnsiString line = (*Lines)[i];
        if (Trim(line).empty()) {
            ++i;
            continue;
        }
        TStringList fields;
        SplitFields(line, ',', &fields);
        const AnsiString first = fields.Count() > 0 ? fields[0] : AnsiString();
        // A deeper line whose parent is not marked "*" is left out.
        if (HasMarks(first, Depth + 1)) {
            ++i;
            continue;
        }
        if (!HasMarks(first, Depth)) break;
        AnsiString title;
        int image = -1;
        TitleAndImage(first, title, image);
        fields.Delete(0);
        const bool group = fields.Count() > 0 && fields[0] == "*";
        auto actions = std::make_unique<TNodeActions>();
        if (fields.Count() > 0 && !group) actions->Text = JoinFields(&fields, ",");
        TTreeNode* node = TreeView1->AddChild(Parent, title);
        node->Data = actions.get();
        FActions.push_back(std::move(actions));
        node->SetImageIndex(image);
        node->SetSelectedIndex(image);
        if (group && Depth < MaxDepth) i = AddNodes(node, Lines, i + 1, Depth + 1);
        ++i;
    }
    return i - 1;
}

AnsiString TInformationStoreForm::ActionOf(const TTreeNode* Node)
{
    const auto* actions = Node ? static_cast<const TNodeActions*>(Node->Data) : nullptr;
    return actions ? actions->Text : AnsiString();
}

// The tree ----------------------------------------------------------------------------------------

void TInformationStoreForm::OpenAction(TTreeNode* Node)
{
    const AnsiString action = ActionOf(Node);
    // The file comes from the network: only web and mail addresses are handed to the desktop.
    if (action.empty() || !IsWebAddress(action, true) || !Main) return;
    Main->ShellOpen(this, action);
}

void TInformationStoreForm::TreeView1Change(TObject*, TTreeNode* Node)
{
    if (Refresh->Enabled()) Detail->SetEnabled(!ActionOf(Node).empty());
}

void TInformationStoreForm::TreeView1DblClick(TObject*) { OpenAction(TreeView1->GetNodeAt(FLastPress.x, FLastPress.y)); }

void TInformationStoreForm::TreeView1MouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    const bool free = (Shift & (ssLeft | ssRight | ssMiddle | ssShift)) == 0;
    TreeView1->SetCursor(free && !ActionOf(TreeView1->GetNodeAt(X, Y)).empty() ? crHandPoint : crDefault);
}

void TInformationStoreForm::TreeView1CustomDrawItem(TTreeView*, TTreeNode* Node, TTreeCellStyle& Style)
{
    if (!ActionOf(Node).empty()) {
        Style.TextColor = clBlue;
        Style.FontStyle = fsUnderline;
    } else {
        Style.TextColor = clWindowText;
    }
    if (Node == TreeView1->Selected()) Style.TextColor = clHighlightText;
}

void TInformationStoreForm::RefreshClick(TObject*) { StartDownload(); }

void TInformationStoreForm::ReloadClick(TObject*) { LoadTree("MAIN"); }

void TInformationStoreForm::StopClick(TObject*)
{
    if (!FThread) return;
    AbandonDownload();
    SetDownloading(false);
    StatusBar1->Panels(0)->SetText(kStopped);
    LoadTree("MAIN");
}

void TInformationStoreForm::DetailClick(TObject*)
{
    if (TTreeNode* node = TreeView1->Selected()) OpenAction(node);
}

// The window --------------------------------------------------------------------------------------

void TInformationStoreForm::FormShow(TObject*)
{
    SetBounds(TMain::ReadIniInteger(kIni, "Newsbox", "Left", 0), TMain::ReadIniInteger(kIni, "Newsbox", "Top", 0),
              TMain::ReadIniInteger(kIni, "Newsbox", "Width", 555), TMain::ReadIniInteger(kIni, "Newsbox", "Height", 324));
    // Another download running: the cached news are shown meanwhile.
    if (!StartDownload()) LoadTree("MAIN");
}

// Closing is never refused: a window that would not close while a server keeps it waiting
// would also keep the program from ending with its main window.
void TInformationStoreForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = true; }

void TInformationStoreForm::FormClose(TObject*, TCloseAction& Action)
{
    AbandonDownload();
    CloseTimer->SetEnabled(false);
    TMain::WriteIniInteger(kIni, "Newsbox", "Top", Top());
    TMain::WriteIniInteger(kIni, "Newsbox", "Left", Left());
    TMain::WriteIniInteger(kIni, "Newsbox", "Width", Width());
    TMain::WriteIniInteger(kIni, "Newsbox", "Height", Height());
    Action = caFree;
}

void TInformationStoreForm::FormActivate(TObject*) { CloseTimer->SetEnabled(false); }

void TInformationStoreForm::FormDeactivate(TObject*)
{
    if (Refresh->Enabled() && TMain::ReadIniInteger(kIni, "Newsbox", "AutoClose", 1) != 0) CloseTimer->SetEnabled(true);
}

void TInformationStoreForm::CloseTimerTimer(TObject*)
{
    CloseTimer->SetEnabled(false);
    Close();
}

void TInformationStoreForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

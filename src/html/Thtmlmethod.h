// The HTML text-services object: tag insertion and the inserted-tag log, tag letter case and tag searches, attribute, inline-style and CSS-rule editing, relative paths, colours, width and kana, character references, attribute and link scanners.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "html/HtmlText.h"
#include "vcl/Classes.h"

class TEditor;

// Positions. An editor position is a 0-based byte offset into the editor's whole text in which
// every line end counts as the two bytes CR LF (the editor's SelStart). A position in a text
// string is 1-based. A tag range or rule range is (start, length): start is the 1-based position
// of the opening "<" or "{" in the editor's whole text, which is also the 0-based offset just
// after it; length runs from the opening delimiter through the closing one.
//
// The services match text, they do not parse it: substring searches on code page 932 bytes in
// which a match never begins on the second byte of a double-byte character.
class THtmlMethod {
public:
    // What the object reaches of the main window and the document manager. The main window fills
    // it in when it creates the object; a member left empty stands for "none".
    struct THost {
        // The settings file Kelvadore.ini (full path); read at every use, never cached. Empty:
        // Kelvadore.ini in the program folder.
        AnsiString SettingsFile;
        std::function<AnsiString()> ActivePath;  // full path of the active document, empty for none
        std::function<AnsiString()> CurrentDir;  // the file selector's folder
        std::function<TEditor*()> MainEditor;    // the main window's editor
        // Told of a failure to save the inserted-tag log when the object goes; empty: ignored.
        std::function<void(const Exception&)> ReportError;
    };

    // Loads the inserted-tag log from the settings file; the destructor saves it.
    explicit THtmlMethod(THost AHost = THost());
    ~THtmlMethod();
    THtmlMethod(const THtmlMethod&) = delete;
    THtmlMethod& operator=(const THtmlMethod&) = delete;

    THost Host;
    // True only while SetRuleProperty moves the editor's selection onto a rule body: caret-moved
    // handlers skip their style-inspector refresh meanwhile.
    bool UpdatingRule = false;
    // "name,value" of each attribute set through SetTagAttribute, most recent first; not saved.
    TStringList* AttributeLog() const { return FAttributeLog.get(); }
    // The inserted-tag log, most recent first: "start tag|end tag" for a pair, "tag|" for a
    // single tag, spelled as the callers passed them (before the letter-case rule). Kept in the
    // numbered list [InsertTagLog] of the settings file between runs; both logs are cut to
    // [HTML] InsertTagLogMax (read at every insertion) when an entry is added.
    TStringList* InsertTagLog() const { return FInsertTagLog.get(); }
    // The start and end tag of a log entry: the entry is split at its last "|" that stands as a
    // character of its own, so a tag may hold "|" and double-byte characters whose second byte
    // is "|". Only a start tag that ends in a lone lead byte swallows the "|" that joined it;
    // then the last "|" byte is where the two were joined.
    static void SplitTagLogEntry(const AnsiString& Entry, AnsiString& StartTag, AnsiString& EndTag);
    // Writes the inserted-tag log to [InsertTagLog]; raises EIniFileException when the settings
    // file cannot be written. Entries holding line breaks, backslashes or blanks at their ends
    // are stored escaped so that each stays on one line and reads back as it was.
    void SaveInsertTagLog();

    // Most-recent-first lists: a new entry goes to the top and the list is cut to Max entries; an
    // entry equal to one in the list (letter case ignored) moves that one to the top, in the new
    // spelling, and nothing is cut.
    static void PushRecent(TStrings* List, const AnsiString& Entry, int Max);

    // Tag insertion -----------------------------------------------------------------------------
    // Replaces the editor's selection by StartTag + InnerText + EndTag as one undoable change,
    // selects InnerText again (the caret between the tags when it is empty) and scrolls the caret
    // into view. InnerText is the selected text, read by the caller just before. The pair is
    // logged as the caller wrote it; unless KeepCase, both tags pass the letter-case rule first.
    // A read-only editor is left as it is.
    void InsertTagPair(TEditor* Editor, const AnsiString& StartTag, const AnsiString& EndTag,
                       const AnsiString& InnerText, bool KeepCase);
    // Replaces the selection by Tag (logged as "Tag|"); the caret stays after it.
    void InsertTag(TEditor* Editor, const AnsiString& Tag, bool KeepCase);
    // The first tag, as the markup reader reads the text from its top (none in a comment, a script,
    // a style or a value), that begins with "<" + Name (Name in upper case without "<", such as
    // "BODY" or "!DOCTYPE"; the text's letters compare in upper case): Position is the 0-based
    // offset of its "<", Length runs through its ">". A prefix match: "B" also finds "<BODY".
    static bool FindFirstTag(TEditor* Editor, const AnsiString& Name, int& Position, int& Length);
    // Selects what FindFirstTag finds; nothing changes when it finds nothing.
    static void SelectFirstTag(TEditor* Editor, const AnsiString& Name);

    // Attributes, inline styles and CSS rules ---------------------------------------------------
    // Names are passed as callers write them: "HREF=" for an attribute with a value, "NOWRAP" for
    // one without. Values are always written in double quotes, a double quote inside as &quot;;
    // an existing value is replaced whole, its quotes (double or single) included.
    void SetTagAttribute(TEditor* Editor, const AnsiString& Name, const AnsiString& Value, int Start, int Length);
    void SetInlineStyleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value, int Start,
                                int Length);
    // Rewrites the rule body laid out by the [STYLESHEET] settings; an empty value removes the
    // property. One undo step.
    void SetRuleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value, int Start, int Length);
    AnsiString GetAttributeValueInEditor(TEditor* Editor, const AnsiString& Name, int Start, int Length);
    // The value as the tag writes it, without its quotes; empty when there is none.
    static AnsiString GetAttributeValue(const AnsiString& TagText, const AnsiString& Name);
    AnsiString GetRulePropertyValue(TEditor* Editor, const AnsiString& Property, int Start, int Length);
    // Text begins with Name. End: the bytes of the name and the value (and the opening quote of
    // a quoted value), so End + 1 bytes reach through the closing quote.
    static bool FindAttributeValueEnd(const AnsiString& Text, const AnsiString& Name, int& End, bool& Quoted);
    static bool FindPropertyValueEnd(const AnsiString& Text, const AnsiString& Property, int& End);
    // Text follows a "<"; End is the 1-based position of the ">" that closes the tag.
    static bool FindTagEnd(const AnsiString& Text, const AnsiString& Element, int& End);
    AnsiString FormatDeclarationBlock(const AnsiString& Text);
    static AnsiString SetDeclaration(const AnsiString& Text, const AnsiString& Property, const AnsiString& Value);
    static AnsiString NormalizeDeclarations(const AnsiString& Text);
    static void SplitDeclarations(const AnsiString& Text, TStrings* List);
    static int FindDeclaration(TStrings* List, const AnsiString& Prefix);
    static void SplitText(const AnsiString& Text, const AnsiString& Delimiter, TStrings* List, bool TrimPieces);
    static int FirstPosition(int A, int B, int C);

    // Paths -------------------------------------------------------------------------------------
    // Folders are passed without a trailing '/', except the root "/".
    // The link from Folder (the active document's folder; empty for a document never saved, which
    // is then taken to lie in the file selector's folder after a notice unless Silent) to File.
    AnsiString MakeRelativePath(const AnsiString& Folder, const AnsiString& File, bool Silent);
    // The file that Link names from Folder. Reached, where given, receives the length of the
    // result's part up to the folder that the link's leading "./" and "../" reach, its '/'
    // included: what follows is the rest of the link's own text.
    static AnsiString MakeAbsolutePath(const AnsiString& Link, const AnsiString& Folder, size_t* Reached = nullptr);
    static AnsiString MakeLinkTarget(const AnsiString& DocumentPath, const AnsiString& Link, const AnsiString& Anchor);

    // Colours -----------------------------------------------------------------------------------
    // A colour value is 0x00BBGGRR (red in the lowest byte); a colour code is "#RRGGBB".
    static int HexToColor(const AnsiString& Text);  // -1 when not hexadecimal
    AnsiString ColorToHex(int Color);              // digits in the case of [HTML] ColorCodeStyle
    static AnsiString ColorNameToHex(const AnsiString& Name);
    static int ColorNameToColor(const AnsiString& Name);  // 0 for an unknown name
    static AnsiString ColorToColorName(int Color);
    static void ListColorNames(TStrings* List);
    // 0 "#RRGGBB", 1 "#RGB", 2 rgb(n,n,n), 3 rgb(n%,n%,n%), 4 a name, 5 unknown.
    static int ClassifyColorNotation(const AnsiString& Text, AnsiString& Label);
    static bool IsHexColor(const AnsiString& Text);

    // Width, kana and character references ------------------------------------------------------
    static AnsiString ToFullWidth(const AnsiString& Text);
    static AnsiString ToHalfWidth(const AnsiString& Text);
    static AnsiString ToHiragana(const AnsiString& Text);
    static AnsiString ToKatakana(const AnsiString& Text);
    // The three texts of a row "name,reference,character,": the character runs from the second
    // comma to the last one (to the end when no third comma follows), so it may hold commas.
    static void SplitSpecialWord(const AnsiString& Row, AnsiString& Name, AnsiString& Reference,
                                 AnsiString& Character);
    // By the rows of the settings list [SPECIALWORDLIST] ("name,reference,character"), in one
    // pass from left to right: where a character (a reference) begins at a character start, the
    // longest that does (the earlier row among equal ones) becomes its reference (its character),
    // and the text after it is read next; so nothing is converted twice.
    AnsiString EncodeSpecialWords(const AnsiString& Text);
    AnsiString DecodeSpecialWords(const AnsiString& Text);

    // The main window's conversion commands: the editor's selection is converted in place and
    // left selected; nothing happens without a selection.
    enum TSelectionConversion {
        scUpperCase, scLowerCase, scSpecialWords, scNormalWords, scHalfWidth, scFullWidth, scKatakana, scHiragana
    };
    void ConvertSelection(TEditor* Editor, TSelectionConversion Conversion);

    // Tag letter case and tag search ----------------------------------------------------------
    // The two settings of the letter-case rule: [HTML] TagFormat (0 upper case, 1 lower case,
    // 2 first letters upper, 3 element names upper and the rest lower; any other value keeps
    // the letters) and [HTML] IncludeSpaceWithinComment.
    struct TTagFormat {
        int Format = 0;
        bool CommentSpace = true;
    };
    TTagFormat ReadTagFormat() const;
    // Re-cases the element and attribute names of the tags of Text by [HTML] TagFormat, as the
    // markup reader reads them (htmltext::ReadTagParts); every other byte stays as it is: values,
    // white space, the text around the tags, comments and the content of scripts and styles.
    // With [HTML] IncludeSpaceWithinComment, a blank goes after a comment's "<!--" and before its
    // "-->" (or a "-->" that begins Text) where no white space stands. Join: Text is a lone
    // attribute name ("HREF=", "NOWRAP"), read as the inside of a tag. Reads the two settings at
    // every call.
    AnsiString ApplyTagFormat(const AnsiString& Text, bool Join);
    // The same with settings read once by the caller, for commands that re-case many tags.
    static AnsiString ApplyTagFormat(std::string_view Text, bool Join, const TTagFormat& Format);
    // White space separates tokens, except inside a tag's quoted value.
    static void SplitTagTokens(const AnsiString& Text, TStrings* List);
    // 0 end tag, 1 comment opening, 2 start tag, 3 attribute with value, 4 other, 5 declaration.
    static int ClassifyTagToken(std::string_view Token);
    // The last complete tag that begins before Position and ends at or before it: Start is the
    // 0-based offset of its "<", Length runs through its ">".
    static bool FindTagAroundPosition(TEditor* Editor, int Position, int& Start, int& Length);
    // The first tag in the list's text (every line followed by CR LF) from the 1-based position
    // From on, when a "<" comes before the first ">": Start is 1-based.
    static bool FindTagFrom(TStrings* List, int From, int& Start, int& Length);
    // Whether the caret lies inside Open ... Close, looking 1000 bytes each way.
    static bool IsCaretBetween(TEditor* Editor, const AnsiString& Open, const AnsiString& Close);
    // Inserts at the caret the end tag of the nearest start tag before it (comments and end tags
    // passed over), unless the text from that tag to the caret holds it already; nothing inside a
    // tag or without a start tag. The element's name ends at any white space.
    static void CloseNearestTag(TEditor* Editor);
    // Replaces every tag and every comment that lies whole in the selection by Replace of it, as
    // the markup reader reads the text from where the selection begins (htmltext::ForEachMarkup):
    // the content of scripts and styles, and what lies in a tag or comment begun before the
    // selection, is no tag. A ">" in the text outside all markup stops the work before the next
    // tag. The selection's lines then each end in CR LF.
    static void ReplaceTagsInSelection(TEditor* Editor, const std::function<AnsiString(const AnsiString&)>& Replace);
    // The pair around the caret (or Position): Start is the offset just after the opening
    // delimiter, Length runs from the opening through the closing delimiter.
    static bool FindEnclosingPairAtCaret(TEditor* Editor, int& Start, int& Length, const AnsiString& Open,
                                         const AnsiString& Close);
    static bool FindEnclosingPairAt(TEditor* Editor, int Position, int& Start, int& Length, const AnsiString& Open,
                                    const AnsiString& Close);
    // The CSS rule around the caret (or Position), as FindEnclosingPairAt finds "{" ... "}" within
    // the same windows, but reading only braces that stand outside quoted strings and comments
    // (csstext::TWalker); the position itself may lie inside a string or a comment of the rule.
    // The whole text of a style sheet (StyleSheet) is CSS; in a page a rule lies only in the
    // content of a style element, as the markup reader reads it (htmltext::StyleContentAt).
    static bool FindRuleAtCaret(TEditor* Editor, int& Start, int& Length, bool StyleSheet);
    static bool FindRuleAt(TEditor* Editor, int Position, int& Start, int& Length, bool StyleSheet);
    // Whether the document at Path is a style sheet rather than a page: its extension is ".css"
    // in any letter case.
    static bool IsStyleSheetPath(const AnsiString& Path);

    // Attribute-value and link scanners ---------------------------------------------------------
    // Names carry their "=" ("HREF="); the collectors append in document order and return whether
    // the list holds anything afterwards.
    bool CollectAttributeValuesFromFile(const AnsiString& FileName, const AnsiString& Name, TStrings* List);
    bool CollectAttributeValues(TEditor* Editor, const AnsiString& Name, TStrings* List);
    bool CollectAnchorNames(const AnsiString& FileName, TStrings* List);
    // Element in upper case without "<" ("LINK"). The active document is read from the main editor.
    bool CollectTagAttributeValues(const AnsiString& FileName, const AnsiString& Element, const AnsiString& Name,
                                   TStrings* List);
    // Appends "value|local path" for each value of Name (upper case) on Line, "value|" for a value
    // that names no local file.
    void CollectLinkTargets(const AnsiString& Line, const AnsiString& Name, TStrings* List);
    // Calls Each with the value and the local path ("" for none) of each value of Name on Line.
    void ForEachLinkTarget(const AnsiString& Line, const AnsiString& Name,
                           const std::function<void(const AnsiString& Value, const AnsiString& Path)>& Each);
    // Rewrites every local link of the lines, where it stands in its attribute, into a "file://"
    // address of the file (preview copy).
    void AbsolutizeLinks(TStrings* Lines);

    // Selector, class, ID and script-function scanners ------------------------------------------
    // A file is read as it stands on disk, except the active document, which is read from the main
    // editor (unsaved changes count, and a document never saved can be scanned). Files other than
    // regular ones of at most MaxScanFileSize bytes are not read.
    static constexpr int64_t MaxScanFileSize = int64_t(256) << 20;
    // Appends the selector (see SelectorBrace) of every line that has one, trimmed; false (list
    // untouched) when nothing could be read.
    bool CollectSelectors(TStrings* List, const AnsiString& FileName);
    // Appends "name(arguments)" of every line holding "function", "(" and ")" in this order;
    // true when the list holds anything afterwards.
    bool CollectScriptFunctions(const AnsiString& FileName, TStrings* List);
    // Replaces the list by the class selectors ("p.note", ".warn") of the document and of every
    // style sheet it links, in that order, each once (letter case ignored). Element (letter case
    // ignored) keeps those of that element and those without one; "0" or empty keeps all.
    void CollectClassNames(const AnsiString& FileName, TStrings* List, const AnsiString& Element);
    // The same for ID selectors ("#main", "div#main", "#nav:hover"), as often as they occur.
    // Element "0" keeps all; any other text keeps those of that element and those without one.
    void CollectIdNames(const AnsiString& FileName, TStrings* List, const AnsiString& Element);
    // The line rule the scanners share, applied to a text's lines in order. Brace is the first
    // "{" of Line outside quoted strings and comments (csstext::TWalker), when the line is neither
    // a script head ("){") nor has "function" after that "{"; npos otherwise. The selector is
    // the text from Begin, the line's first character outside comments that is no blank and
    // follows the last style tag (csstext::StyleTagAt) or "<!--" or "-->" before Brace, to Brace.
    // Close is the line's first "}" outside strings and comments, npos without one.
    // InComment tells whether Line begins inside a comment, and is left telling whether it ends
    // inside one.
    struct TSelectorLine {
        size_t Begin = 0, Brace = std::string_view::npos, Close = std::string_view::npos;
    };
    static TSelectorLine SelectorBrace(std::string_view Line, bool& InComment);
    // Reads a whole regular file of at most MaxScanFileSize bytes; false for anything else.
    static bool ReadScanFile(const AnsiString& FileName, AnsiString& Text);
    // "name(arguments)" when Line declares a script function (it holds "function", "(" and ")" in
    // this order), empty otherwise: the entry CollectScriptFunctions lists for the line.
    static AnsiString ScriptFunctionEntry(std::string_view Line);

    // A list of lines as one text, each line followed by CR LF, as LineTags reads it, built only as
    // far as it is read: a reading of a page's head reads no more of a long page. Starts holds
    // the offset in Text where each line built begins.
    struct TLinesText {
        explicit TLinesText(TStrings* Lines) : FLines(Lines) {}
        TLinesText(const TLinesText&) = delete;
        TLinesText& operator=(const TLinesText&) = delete;
        AnsiString Text;
        std::vector<int> Starts;
        // Builds the lines up to the one that holds the 0-based offset At (all of them when At
        // lies past their end).
        void Reach(int At);
        // Builds the lines up to line Line.
        void ReachLine(int Line);
        // The text read in pieces, built as far as a piece reaches; the range must not outlive this.
        htmltext::TTextRange Range();
        // The line that holds the 0-based offset At of Text, among the lines built.
        int LineAt(int At) const;
        // The offset of the CR that ends line Line, a line built.
        int LineEnd(int Line) const;

    private:
        TStrings* FLines;
    };
    // The tags of a text's lines (each followed by CR LF) as the markup reader reads the text from
    // its top (none in a comment, a script, a style or a value), tags being written among them: the
    // line of a tag's "<", the offsets in that line of its "<" and just past its ">" (the line's
    // end when it runs on), the offsets in the text of its "<" and its ">", its element's name in
    // upper case, whether it is an end tag, and whether it is being written. A tag being written
    // opens or ends its element as a finished one does for a browser; a caller that rewrites tags
    // leaves it as it stands. Enough, asked after each tag with the tags so far, ends the reading
    // when it answers true.
    struct TLineTag {
        int Line = 0;
        size_t From = 0, To = 0;
        int Open = 0, Close = 0;
        AnsiString Element;
        bool End = false;
        bool Written = false;
    };
    static std::vector<TLineTag> LineTags(TStrings* Lines,
                                          const std::function<bool(const std::vector<TLineTag>&)>& Enough = {});
    // A script of a text as the markup reader reads it from its top (none in a comment, a value
    // or another script's content): one for each script start tag, finished or being written,
    // since a browser runs the content after either. Offsets are 0-based in the text. Open
    // and Close are the start tag's "<" and ">". The content runs from From (Close + 1) to just
    // before To: the "<" of the next markup read, which is the script's end tag, or the text's
    // end. EndOpen and EndClose are the end tag's "<" and ">", -1 without one. Src: the start tag
    // has SRC, so a browser ignores the content.
    struct TScript {
        int Open = 0, Close = 0;
        bool Src = false;
        int From = 0, To = 0;
        int EndOpen = -1, EndClose = -1;
        std::string_view Content(std::string_view Text) const
        {
            const size_t from = std::min(Text.size(), static_cast<size_t>(From));
            return Text.substr(from, std::min(Text.size(), static_cast<size_t>(To)) - from);
        }
    };
    // Calls Each with each script of the text that Range reads whose start tag lies before To, in
    // order, until it answers false; a script whose end tag does not lie before To has To INT_MAX
    // and no end tag.
    static void ForEachScript(const htmltext::TTextRange& Range, int To, const std::function<bool(const TScript&)>& Each);

    // Script insertion into the document head ---------------------------------------------------
    // The snippet library is a text of snippets, each a line "[name]", a line "#!START", its lines
    // and a line "#!END" (the three marker lines compare without regard to letter case).
    // Replaces List by the lines of snippet Name of the library FileName; false (List then holds
    // nothing useful) when the file cannot be read or the snippet, its start or its end is missing.
    static bool LoadScriptSnippet(const AnsiString& FileName, const AnsiString& Name, TStrings* List);
    // Puts a script function into the JavaScript block of the document's head (inside its comment
    // when it has one; a script with SRC is none), or a new SCRIPT block before "</HEAD>", or a
    // whole new head before the BODY line (else at the top), unless the content of a script of
    // the editor's text (with no SRC) already declares a function of that very name. The HEAD and
    // BODY tags are those of LineTags and the scripts those of ForEachScript, tags being written among
    // them; no tag is rewritten. A "</HEAD>" or "</SCRIPT>" alone on its line is one in any
    // letter case. Each split and the insertion are undoable changes of the editor's
    // Lines; the selection is left wherever they leave it. Answers the bytes added above the caller's
    // insertion point (CR LF counted as 2), 0 when nothing was added.
    int InsertScriptFromLibrary(TEditor* Editor, const AnsiString& FileName, const AnsiString& Name);
    // The same with the function's lines given; when a SCRIPT block or a head is made, its
    // wrapper lines are added to Lines around them.
    int InsertScriptFunction(TEditor* Editor, TStrings* Lines, const AnsiString& Name);

private:
    AnsiString SettingsFile() const;
    int ReadSetting(const AnsiString& Section, const AnsiString& Key, int Default) const;
    void ReadSettingList(const AnsiString& Section, TStrings* List) const;
    AnsiString ActivePath() const;
    // A lone attribute name in the letter case of [HTML] TagFormat.
    AnsiString FormatAttributeName(const AnsiString& Name) const;
    // The declarations laid out as a rule body by the [STYLESHEET] settings.
    // Line is the indentation of the line that holds the rule's "{": the declarations go one
    // level further in, the closing brace at it.
    AnsiString LayoutRuleBody(TStrings* Declarations, const AnsiString& Line = AnsiString()) const;
    // The rows of the special-word list that the conversions use: (character, reference).
    std::vector<std::pair<AnsiString, AnsiString>> ReadSpecialWords();
    void CollectFromText(const AnsiString& Text, const AnsiString& Name, TStrings* List);
    // The text of a scanned source: the main editor's for the active document, else the file's.
    bool ReadScanSource(const AnsiString& FileName, AnsiString& Text);
    // The document and each style sheet it links (the document first), as paths to scan.
    void CollectStyleSources(const AnsiString& FileName, bool ById, std::vector<AnsiString>& Paths);
    // Calls Piece with the last simple selector of every comma-separated piece of the selectors
    // of those sources (what follows the last blank, ">" or "+").
    void ForEachSimpleSelector(const AnsiString& FileName, bool ById, const std::function<void(std::string_view)>& Piece);

    // The head insertion of both variants; Library asks for the library variant's script tag.
    int InsertScriptIntoHead(TEditor* Editor, TStrings* Lines, const AnsiString& Name, bool Library);

    void LoadInsertTagLog();
    // The most entries either log keeps: [HTML] InsertTagLogMax, read at every use.
    int LogMax() const { return ReadSetting("HTML", "InsertTagLogMax", 10); }

    std::unique_ptr<TStringList> FAttributeLog;
    std::unique_ptr<TStringList> FInsertTagLog;
};

// In every line, every occurrence of Find (at a character start) is replaced by Replacement; the
// search goes on after the inserted text. An empty Find changes nothing.
void ReplaceInLines(TStrings* Lines, const AnsiString& Find, const AnsiString& Replacement);

// Program entry: until the main window stands, a window with one editor that shows the files
// named on the command line in the HTML tokenizer's colours.
#include <memory>

#include "editor/HTMLLexer.h"
#include "editor/EditorEx.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

int main(int argc, char** argv)
{
    TApplication app;
    app.Initialize(argc, argv);
    app.SetTitle("Kelvadore4");
    auto* main = new TForm(&app);
    main->SetName("Main");
    main->SetCaption("KELVA DORE");
    main->SetBounds(100, 100, 900, 640);
    auto* lexer = new THTMLLexer(main);
    ConfigureMainHTMLLexer(lexer);
    auto* memo = NewObject<TEditorEx>(main);
    memo->SetName("Memo");
    memo->SetParent(main);
    memo->SetAlign(alClient);
    memo->SetScrollBars(ssBoth);
    memo->Font()->SetName("ＭＳ ゴシック");
    memo->Font()->SetSize(11);
    memo->SetLexer(lexer);
    for (int i = 1; i < argc; ++i) {
        // Paths arrive in the system's encoding; the program's are code page 932.
        const AnsiString path = FromSystemPath(argv[i]);
        try {
            memo->Lines()->LoadFromFile(path);
            main->SetCaption("KELVA DORE - " + path);
        } catch (const Exception& e) {
            app.MessageBox(e.Message(), "KELVA DORE", MB_ICONWARNING | MB_OK);
        }
    }
    app.SetMainForm(main);
    main->Show();
    memo->SetFocus();
    return app.Run();
}

// Program entry: creates the application and its main window and runs the message loop.
#include "vcl/Forms.h"

int main(int argc, char** argv)
{
    TApplication app;
    app.Initialize(argc, argv);
    app.SetTitle("Kelvadore4");
    TForm main(&app);
    main.SetName("Main");
    main.SetCaption("KELVA DORE");
    main.SetBounds(100, 100, 800, 600);
    main.Show();
    return app.Run();
}

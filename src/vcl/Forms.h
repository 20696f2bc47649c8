// The application object and top-level forms of the class library layer.
#pragma once

#include <memory>

#include "vcl/Classes.h"

class TForm;

// One per process; owns the platform's application object and runs the message loop.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    // Creates the platform application for the process's arguments (once).
    void Initialize(int& argc, char** argv);
    // Runs the message loop until the main form closes; returns the exit code.
    int Run();
    void ProcessMessages();
    void Terminate();
    const AnsiString& Title() const { return FTitle; }
    void SetTitle(const AnsiString& Value);
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Form) { FMainForm = Form; }
    // The program folder: where the executable lies, with a trailing '/'.
    AnsiString ExeName() const;
    bool Initialized() const;

private:
    AnsiString FTitle;
    TForm* FMainForm = nullptr;
};

extern TApplication* Application;

struct TFormImpl;

class TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    AnsiString Caption() const;
    void SetCaption(const AnsiString& Value);
    void SetBounds(int Left, int Top, int Width, int Height);
    void Show();
    void Close();
    bool Visible() const;
    AnsiString ClassName() const override { return "TForm"; }
    TFormImpl* Impl() const { return FImpl.get(); }

private:
    std::unique_ptr<TFormImpl> FImpl;
};

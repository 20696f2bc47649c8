// Application object and top-level forms over Qt widgets.
#include "vcl/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "win/cp932.h"
#include "win/qtstr.h"

TApplication* Application = nullptr;

namespace {
std::unique_ptr<QApplication> g_qapp;
int g_argc = 1;
char g_arg0[] = "kelvadore";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    if (!Application) Application = this;
}

TApplication::~TApplication()
{
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (QCoreApplication::instance()) return;
    g_qapp = std::make_unique<QApplication>(argc, argv);
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

int TApplication::Run()
{
    if (!QCoreApplication::instance()) Initialize(g_argc, g_argv);
    return QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::SetTitle(const AnsiString& Value)
{
    FTitle = Value;
    if (QCoreApplication::instance()) QCoreApplication::setApplicationName(ToQ(Value));
}

AnsiString TApplication::ExeName() const
{
    if (!QCoreApplication::instance()) return AnsiString();
    return FromQ(QCoreApplication::applicationFilePath());
}

struct TFormImpl {
    QWidget widget;
};

TForm::TForm(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TFormImpl>()) {}

TForm::~TForm() = default;

AnsiString TForm::Caption() const { return FromQ(FImpl->widget.windowTitle()); }

void TForm::SetCaption(const AnsiString& Value) { FImpl->widget.setWindowTitle(ToQ(Value)); }

void TForm::SetBounds(int Left, int Top, int Width, int Height)
{
    FImpl->widget.setGeometry(Left, Top, Width, Height);
}

void TForm::Show() { FImpl->widget.show(); }

void TForm::Close() { FImpl->widget.close(); }

bool TForm::Visible() const { return FImpl->widget.isVisible(); }

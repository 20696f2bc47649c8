// The text navigator: a companion of the main editor that keeps a small hidden panel on the main window.
#pragma once

class TEditor;
class TPanel;
class TWinControl;

class TTextNavi {
public:
    TTextNavi(TWinControl* AOwner, TEditor* AEditor);
    ~TTextNavi();
    TTextNavi(const TTextNavi&) = delete;
    TTextNavi& operator=(const TTextNavi&) = delete;
    TPanel* Panel() const { return FPanel; }

private:
    TEditor* FEditor;  // not owned
    TPanel* FPanel;    // 20 x 20, without bevels, hidden
};

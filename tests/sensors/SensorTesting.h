// What the sensor tests share: a main window started with one sensor showing, and the result list's rows as texts.
#pragma once

#include <vector>

#include "app/AppTesting.h"
#include "sensors/Tsensor.h"
#include "vcl/ComCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

// Each row as "caption|sub-items...|image".
inline std::vector<AnsiString> SensorRowTexts(TListView* View)
{
    std::vector<AnsiString> rows;
    for (int i = 0; i < View->ItemCount(); ++i) {
        TListItem* r = View->Items(i);
        AnsiString s = r->Caption();
        for (int k = 0; k < r->SubItems()->Count(); ++k) s += "|" + r->SubItems()->Strings(k);
        rows.push_back(s + "|" + IntToStr(r->ImageIndex()));
    }
    return rows;
}

// The main window started on a page of the test folder with the sensor of Mode showing (through
// its View menu item when the sensor panel is hidden); Set writes into that sensor's section.
class SensorWindowTest : public MainWindowTest {
protected:
    SensorWindowTest(const char* ShowItem, int Mode, const char* Section)
        : FShowItem(ShowItem), FMode(Mode), FSection(Section)
    {
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
    }
    TMain* StartWith(const AnsiString& Name, const std::string& Text)
    {
        Page = Dir.Write(Name, Text);
        TMain* m = Start();
        m->AppInfo->Activate(Page);
        if (!m->SensorPanel->Visible()) m->Item(FShowItem)->Click();
        else m->Sensor->SetMode(FMode, true);
        EXPECT_EQ(m->Sensor->Mode, FMode);
        return m;
    }
    void Set(const AnsiString& Key, int Value) { TIniFile(Folder + "/Kelvadore.ini").WriteInteger(FSection, Key, Value); }
    AnsiString Page;

private:
    const char* FShowItem;
    int FMode;
    const char* FSection;
};

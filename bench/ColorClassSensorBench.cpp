// The colour and class sensors on 5 MB pages of 50,000 values each: a forced check with its rows (and the colour swatches), and each sensor's work without the list view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "sensors/Tsensor.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-colorclass";
constexpr int kValues = 50000;

// A row of about Width bytes: Head, double-byte text, then blanks of filler.
std::string Row(const std::string& Head, size_t Width)
{
    std::string row = Head + "色見本のテキスト ";
    while (row.size() < Width) row += "text ";
    return row + "\r\n";
}

// page.htm of about 5 MB: 50,000 rows of one colour value each, HTML attributes and CSS
// properties mixed, 500 distinct values (codes, short codes, names, rgb(), transparent).
std::string WriteColorPage(const std::string& Folder)
{
    std::string page = "<HTML>\r\n<BODY>\r\n";
    for (int i = 0; i < kValues; ++i) {
        const int v = i % 500;
        char code[8];
        std::snprintf(code, sizeof code, "#%02X%02X%02X", v % 256, (v * 7) % 256, (v * 13) % 256);
        std::string value = v % 10 == 1 ? "red" : v % 10 == 2 ? "#ABC" : v % 10 == 3 ? "rgb(1,2,3)" : v == 4 ? "transparent" : code;
        switch (i % 4) {
        case 0: page += Row("<FONT COLOR=\"" + value + "\">", 100); break;
        case 1: page += Row("<TD BGCOLOR=\"" + value + "\">", 100); break;
        case 2: page += Row("<P STYLE=\"color: " + value + ";\">", 100); break;
        default: page += Row("<DIV STYLE=\"background-color:" + value + "\">", 100); break;
        }
    }
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(Folder + "/colors.htm", std::ios::binary) << page;
    return Folder + "/colors.htm";
}

// styles.htm of about 5 MB: the same 50,000 colour values as rules of 2,500 style elements, 20 rows
// each, between rows of page text; half the values stand after a comment that holds a ";".
std::string WriteStyleElementPage(const std::string& Folder)
{
    std::string page = "<HTML>\r\n<BODY>\r\n";
    for (int i = 0; i < kValues; ++i) {
        const int v = i % 500;
        char code[8];
        std::snprintf(code, sizeof code, "#%02X%02X%02X", v % 256, (v * 7) % 256, (v * 13) % 256);
        if (i % 20 == 0) page += Row("<P>", 100) + "<STYLE type=\"text/css\">\r\n";
        const std::string property = i % 2 == 0 ? "color: " : "background-color: /* ; */ ";
        page += Row("td.c" + std::to_string(i) + " { " + property + code + "; }", 100);
        if (i % 20 == 19) page += "</STYLE>\r\n";
    }
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(Folder + "/styles.htm", std::ios::binary) << page;
    return Folder + "/styles.htm";
}

// site.css as WriteBenchSite writes it (10,000 selectors, about 1 MB), and classes.htm of about
// 5 MB: 50,000 rows of one CLASS or ID value each; about half are defined in the sheet, a few in
// the page itself, the rest nowhere.
std::string WriteClassPage(const std::string& Folder)
{
    WriteBenchSite(Folder);
    std::string page = "<HTML>\r\n<HEAD>\r\n<LINK REL=\"stylesheet\" HREF=\"site.css\" TYPE=\"text/css\">\r\n"
                       "<STYLE>\r\n.local { color: blue }\r\n#own { }\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    for (int i = 0; i < kValues; ++i) {
        const std::string n = std::to_string(i % 10000);
        switch (i % 5) {
        case 0: page += Row("<div class=\"box" + n + "\">", 100); break;        // defined when n % 4 == 0
        case 1: page += Row("<P id=\"nav" + n + "\">", 100); break;             // defined when n % 4 == 2
        case 2: page += Row("<li class=\"local\">", 100); break;                // the page's own
        case 3: page += Row("<p ID=\"main" + n + "\">", 100); break;            // defined when n % 4 == 3
        default: page += Row("<span class=\"nowhere" + n + "\">", 100); break;  // never
        }
    }
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(Folder + "/classes.htm", std::ios::binary) << page;
    return Folder + "/classes.htm";
}

// A main window with Page open and the sensor of Kind showing; automatic checks off, so that only
// the measured checks run.
TMain* ShowSensor(std::string (*Write)(const std::string&), int Kind)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string page = Write(kFolder);
    TIniFile ini(kFolder + "/Kelvadore.ini");
    ini.WriteInteger("COLORSENSOR", "AutoRecheck", 0);
    ini.WriteInteger("CLASSSENSOR", "AutoRecheck", 0);
    ini.WriteInteger("CLASSSENSOR", "UseLeftBar", 1);
    ini.WriteInteger("CLASSSENSOR", "VisibleType", 2);
    m->AppInfo->Activate(page);
    if (!m->SensorPanel->Visible()) m->Item(Kind == 1 ? "ShowColorSensor" : "ShowClassSensor")->Click();
    m->Sensor->SetMode(Kind, false);
    m->Sensor->LoadOptions(true);
    Application->ProcessMessages();
    return m;
}

// "最新の情報に更新" with the colour sensor showing: scan, 50,000 swatches, 50,000 rows listed,
// the window caught up.
void BM_ColorSensorForcedCheck(benchmark::State& state)
{
    TMain* m = ShowSensor(WriteColorPage, 1);
    for (auto _ : state) {
        m->Item("RenewSensor2")->Click();
        Application->ProcessMessages();
    }
    state.counters["rows"] = m->SensorView->ItemCount();
    state.counters["swatches"] = m->Sensor->Swatches->Count();
    delete m;
}
BENCHMARK(BM_ColorSensorForcedCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// The colour sensor's own work on the same page: the scan of every row and the swatches, without
// the list view.
void BM_ColorSensorScanAndSwatches(benchmark::State& state)
{
    TMain* m = ShowSensor(WriteColorPage, 1);
    TColorSensor& sensor = *m->Sensor;
    size_t values = 0;
    for (auto _ : state) {
        const std::vector<TColorSensor::TItemInfo> items = sensor.Collect();
        sensor.BuildSwatches(items);
        values = items.size();
    }
    state.counters["values"] = static_cast<double>(values);
    delete m;
}
BENCHMARK(BM_ColorSensorScanAndSwatches)->Unit(benchmark::kMillisecond)->Iterations(5);

// The colour sensor's scan of a page whose values stand in the content of style elements.
void BM_ColorSensorScanStyleElements(benchmark::State& state)
{
    TMain* m = ShowSensor(WriteStyleElementPage, 1);
    TColorSensor& sensor = *m->Sensor;
    size_t values = 0;
    for (auto _ : state) values = sensor.Collect().size();
    state.counters["values"] = static_cast<double>(values);
    delete m;
}
BENCHMARK(BM_ColorSensorScanStyleElements)->Unit(benchmark::kMillisecond)->Iterations(5);

// "最新の情報に更新" with the class sensor showing: the page's and the sheet's selectors, the scan
// of every row, the lookups, 50,000 rows listed with their gutter marks, the window caught up.
void BM_ClassSensorForcedCheck(benchmark::State& state)
{
    TMain* m = ShowSensor(WriteClassPage, 2);
    for (auto _ : state) {
        m->Item("RenewSensor3")->Click();
        Application->ProcessMessages();
    }
    state.counters["rows"] = m->SensorView->ItemCount();
    state.counters["defined"] = m->Sensor->DefinedCount;
    state.counters["undefined"] = m->Sensor->UndefinedCount;
    delete m;
}
BENCHMARK(BM_ClassSensorForcedCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// The class sensor's own work on the same page, without the list view: the selectors of the page
// and the sheet read, every row scanned, every value looked up.
void BM_ClassSensorSurvey(benchmark::State& state)
{
    TMain* m = ShowSensor(WriteClassPage, 2);
    TClassSensor& sensor = *m->Sensor;
    std::vector<TClassSensor::TItemInfo> items;
    std::vector<const AnsiString*> where;
    std::vector<TClassSensor::TPocket> classes, ids;
    for (auto _ : state) sensor.Survey(items, where, classes, ids);
    size_t defined = 0;
    for (const AnsiString* w : where) defined += w != nullptr;
    state.counters["values"] = static_cast<double>(items.size());
    state.counters["defined"] = static_cast<double>(defined);
    state.counters["selectors"] = static_cast<double>(classes.size() + ids.size());
    delete m;
}
BENCHMARK(BM_ClassSensorSurvey)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

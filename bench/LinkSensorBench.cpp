// The link sensor on a large page: a forced check of 50,000 links into a site of 500 files in 20 folders, list and marks included, and the row scan on its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "sensors/Tsensor.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-linksensor";
constexpr int kLinks = 50000, kFiles = 500, kFolders = 20;

std::string Name(const char* Format, int N)
{
    char s[16];
    std::snprintf(s, sizeof s, Format, N);
    return s;
}

// Writes Folder/site: d00 .. d19 with 25 pages each, every page holding the anchors s0 .. s9, and
// page.htm, about 5 MB, one link a row. A third of the links carry an anchor (one in 30 of them
// missing in its target); one link in 50 spells its folder in capitals and one in 50 its file, so
// the letter-case walk lists folders. Answers the page's path.
std::string WriteLinkedSite(const std::string& Folder)
{
    const std::string site = Folder + "/site";
    std::string body = "<HTML><BODY>\r\n";
    for (int a = 0; a < 10; ++a) body += "<H2><A NAME=\"s" + std::to_string(a) + "\">section</A></H2><P>text of the section</P>\r\n";
    body += "</BODY></HTML>\r\n";
    for (int f = 0; f < kFiles; ++f) {
        const std::string dir = site + "/" + Name("d%02d", f / (kFiles / kFolders));
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/" + Name("f%03d.htm", f), std::ios::binary) << body;
    }
    // Double-byte text in the rows, as real pages have.
    const std::string japanese = "リンク先";
    std::string page = "<HTML>\r\n<HEAD><TITLE>links</TITLE></HEAD>\r\n<BODY>\r\n";
    for (int i = 0; i < kLinks; ++i) {
        const int f = i % kFiles;
        std::string folder = Name("d%02d", f / (kFiles / kFolders)), file = Name("f%03d.htm", f);
        if (i % 50 == 1) folder[0] = 'D';
        if (i % 50 == 2) file[0] = 'F';
        std::string value = folder + "/" + file;
        if (i % 3 == 0) value += "#s" + std::to_string(i % 90 == 0 ? 10 : (i / 3) % 10);
        std::string row = "<P class=\"item\"><A HREF=\"" + value + "\">" + japanese + " " + std::to_string(i) + "</A> ";
        while (row.size() < 100) row += "text ";
        page += row + "</P>\r\n";
    }
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(site + "/page.htm", std::ios::binary) << page;
    return site + "/page.htm";
}

// A main window over a fresh program folder, the page open and the link sensor showing.
TMain* ShowLinkSensorOnSite()
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string page = WriteLinkedSite(kFolder);
    TIniFile ini(kFolder + "/Kelvadore.ini");
    // Only the forced checks below are measured: no automatic one on opening the page.
    for (const auto& [key, value] : {std::pair{"AutoRecheck", 0}, {"MissPath", 1}, {"UseLeftBar", 1}, {"VisibleType", 2}})
        ini.WriteInteger("LINKSENSOR", key, value);
    m->AppInfo->Activate(page);
    if (!m->SensorPanel->Visible()) m->Item("ShowLinkSensor")->Click();
    m->Sensor->LoadOptions(true);
    Application->ProcessMessages();
    return m;
}

// "最新の情報に更新" with the link sensor showing, until the list is filled, the gutter marked and
// the window has caught up.
void BM_LinkSensorForcedCheck(benchmark::State& state)
{
    TMain* m = ShowLinkSensorOnSite();
    for (auto _ : state) {
        m->Item("RenewSensor")->Click();
        Application->ProcessMessages();
    }
    state.counters["rows"] = m->SensorView->ItemCount();
    state.counters["errors"] = m->Sensor->Errors;
    state.counters["normals"] = m->Sensor->Normals;
    delete m;
}
BENCHMARK(BM_LinkSensorForcedCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// The scan alone over the same page, without classifying the links: /0 every attribute the sensor
// looks for by default, /1 HREF only (what a plain text search for href="..." finds).
void BM_LinkSensorScanRows(benchmark::State& state)
{
    TMain* m = ShowLinkSensorOnSite();
    TLinkSensor& sensor = *m->Sensor;
    sensor.Folder = kFolder + "/site";
    if (state.range(0) == 1) sensor.TagSrc = sensor.TagBackGround = sensor.TagDynsrc = sensor.TagAction = false;
    std::vector<TLinkSensor::TItemInfo> items;
    for (auto _ : state) {
        items.clear();
        sensor.Scan(-1, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["links"] = static_cast<double>(items.size());
    delete m;
}
BENCHMARK(BM_LinkSensorScanRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

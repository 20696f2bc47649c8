// Builds the benchmarks' Shift-JIS HTML document from a fixed seed.
#include "BenchDoc.h"

#include <filesystem>
#include <fstream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/VEditor.h"
#include "vcl/Forms.h"

#include <cstdint>
#include <vector>

namespace {

// splitmix64: fast, and the same sequence on every platform (no library distributions).
class TRandom {
public:
    // The seed fixes the whole sequence, and MakeBenchDocument always passes the same one, so the
    // same size always yields the same bytes.
    explicit TRandom(std::uint64_t Seed) : FState(Seed) {}
    std::uint64_t Next()
    {
        // The state only advances by a fixed step on each call; the mixing of the next three lines
        // works on a copy and is never stored back.
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 32 bits of Next, multiplies them by n and takes the high 32 bits of the
    // product, giving a value in [0, n) without a division. For example, top bits 0x80000000 with
    // n = 100 give 50, and n = 0 always gives 0.
    unsigned Below(unsigned n) { return unsigned((Next() >> 32) * n >> 32); }
    // Both ends are included: Between(20, 60) draws Below(41) and adds 20, giving 20 to 60. hi
    // must not be below lo, or the count wraps around.
    unsigned Between(unsigned lo, unsigned hi) { return lo + Below(hi - lo + 1); }

private:
    std::uint64_t FState;
};

using Pairs = std::vector<std::string>;

// Cuts s into two-byte pieces and drops a trailing odd byte, so the result is only right when
// every character of the literal is two bytes long.
Pairs SplitPairs(const char* s)
{
    Pairs out;
    for (; s[0] && s[1]; s += 2) out.emplace_back(s, 2);
    return out;
}

// Builds every pair of lead followed by a second byte from from to to, inclusive, leaving out
// 0x7F.
Pairs Range(unsigned lead, unsigned from, unsigned to)
{
    Pairs out;
    for (unsigned t = from; t <= to; ++t)
        if (t != 0x7F) out.push_back({char(lead), char(t)});
    return out;
}

// Characters of the text runs. The kanji include several whose second byte is a backslash or
// another ASCII character, as real Japanese text does.
class TTextSource {
public:
    TTextSource()
        : FHiragana(Range(0x82, 0x9F, 0xF1)), FKatakana(Range(0x83, 0x40, 0x96)),
          FKanji(SplitPairs("日本語文書表示編集検索置換保存開閉新規作成削除変更確認設定画面"
                            "選択範囲行列番号名前住所電話会社情報案内地図写真資料一覧更新"
                            "能力十分予定構成機器製品価格注文送料無料期間限定特集記事掲載"
                            "今月来週午前後申込受付終了詳細問合先頁上下左右中央見出語句")),
          FPunctuation(SplitPairs("、。「」・ー！？（）ＡＢＣ１２３　"))
    {
    }

    void Append(std::string& out, TRandom& r, unsigned chars) const
    {
        for (unsigned i = 0; i < chars; ++i) {
            // Decides what kind each character is. Draws 0–47 give hiragana (48%), 48–81 kanji
            // (34%), 82–92 katakana (11%), 93–98 punctuation (6%) and 99 a half-width run (1%).
            const unsigned kind = r.Below(100);
            if (kind < 48) out += FHiragana[r.Below(unsigned(FHiragana.size()))];
            else if (kind < 82) out += FKanji[r.Below(unsigned(FKanji.size()))];
            else if (kind < 93) out += FKatakana[r.Below(unsigned(FKatakana.size()))];
            else if (kind < 99) out += FPunctuation[r.Below(unsigned(FPunctuation.size()))];
            else out += HalfWidth[r.Below(4)];
        }
    }

private:
    // These strings differ in length, so one drawn character can add up to four bytes.
    static constexpr const char* HalfWidth[4] = {"ｶﾞ", "ﾃﾞｰﾀ", "ﾊﾟﾝ", "ｱｲ"};
    Pairs FHiragana, FKatakana, FKanji, FPunctuation;
};

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void AppendIndent(std::string& out, TRandom& r)
{
    // Indents with 0, 2, 4 or 6 spaces, then adds a tab one time in eight.
    out.append(r.Below(4) * 2, ' ');
    if (r.Below(8) == 0) out += '\t';
}

void MakeLine(std::string& line, TRandom& r, const TTextSource& text)
{
    line.clear();
    // A draw out of 1000 picks the kind of line: 80 in 1000 are blank and 3 in 1000 are long
    // paragraphs. The rest are indented and split among the ranges below.
    const unsigned kind = r.Below(1000);
    if (kind < 80) return;  // blank line
    if (kind < 83) {        // one long paragraph now and then
        line += "<p>";
        // A long paragraph can reach 60 pieces of up to 40 + 6 characters, at mostly two bytes
        // each, so these are the lines of several kilobytes.
        const unsigned pieces = r.Between(20, 60);
        for (unsigned i = 0; i < pieces; ++i) {
            text.Append(line, r, r.Between(10, 40));
            line += "<b>";
            text.Append(line, r, r.Between(1, 6));
            line += "</b>";
        }
        line += "</p>";
        return;
    }
    AppendIndent(line, r);
    // Openings (draws 83–199) and closings (200–299) of div elements are drawn independently, so
    // they need not pair up.
    if (kind < 200) {
        line += "<div class=\"box";
        AppendNumber(line, r.Below(50));
        line += "\">";
    } else if (kind < 300) {
        line += "</div>";
    } else if (kind < 520) {
        line += "<p>";
        text.Append(line, r, r.Between(5, 35));
        if (r.Below(3) == 0) {
            line += "<a href=\"page";
            AppendNumber(line, r.Below(1000));
            line += ".html\">";
            text.Append(line, r, r.Between(2, 8));
            line += "</a>";
            text.Append(line, r, r.Between(0, 12));
        }
        line += "</p>";
    } else if (kind < 620) {
        line += "<li>";
        text.Append(line, r, r.Between(3, 30));
        line += "</li>";
    } else if (kind < 700) {
        line += "<tr><td>";
        AppendNumber(line, r.Below(100000));
        line += "</td><td>";
        text.Append(line, r, r.Between(2, 20));
        line += "</td></tr>";
    } else if (kind < 740) {
        line += "<!-- ";
        text.Append(line, r, r.Between(3, 20));
        line += " -->";
    } else if (kind < 800) {
        line += "<img src=\"img/photo";
        AppendNumber(line, r.Below(500));
        line += ".jpg\" width=\"";
        AppendNumber(line, r.Between(16, 640));
        line += "\" height=\"";
        AppendNumber(line, r.Between(16, 480));
        line += "\" alt=\"";
        text.Append(line, r, r.Between(2, 10));
        line += "\">";
    } else if (kind < 860) {
        // These lines are bare CSS text with a random six-digit colour, written outside any style
        // element.
        static const char hex[] = "0123456789abcdef";
        line += "color: #";
        for (int i = 0; i < 6; ++i) line += hex[r.Below(16)];
        line += "; margin: ";
        AppendNumber(line, r.Below(40));
        line += "px;";
    } else {
        // Draws 860–999, or 14%, become plain text runs of 10 to 90 characters.
        text.Append(line, r, r.Between(10, 90));
    }
}

}  // namespace

std::string MakeBenchDocument(std::size_t Bytes)
{
    static const char header[] =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<html lang=\"ja\">\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
        "<title>性能測定用の文書</title>\r\n</head>\r\n<body>\r\n";
    static const char footer[] = "</body>\r\n</html>\r\n";
    std::string doc;
    // Reserving the full size means the string does not regrow while lines are added, since the
    // result never exceeds Bytes.
    doc.reserve(Bytes);
    // sizeof counts each terminator, so this needs two bytes more than the header and footer
    // strictly use. Any smaller size gives an empty string.
    if (Bytes < sizeof header + sizeof footer) return doc;
    doc += header;

    TRandom r(20240611);
    const TTextSource text;
    std::string line;
    for (;;) {
        MakeLine(line, r, text);
        // Stops at the first line that would leave no room for its CR LF and the footer; sizeof
        // footer - 1 leaves out the terminator. Every line adds at least 2 bytes, so the loop
        // always ends.
        if (doc.size() + line.size() + 2 + (sizeof footer - 1) > Bytes) break;
        doc += line;
        doc += "\r\n";
    }
    doc += footer;
    return doc;
}

const std::string& BenchDocument()
{
    // 100u << 20 is 104,857,600 bytes. Being a local static, it is built once, on the first call.
    static const std::string doc = MakeBenchDocument(100u << 20);
    return doc;
}

void EnsureBenchApplication()
{
    static TApplication* app = [] {
        // Keeps any platform already chosen in the environment; otherwise uses offscreen, so that
        // no display is needed.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* a = new TApplication();  // lives for the whole run
        // These are static so that they stay valid after the lambda returns.
        static int argc = 1;
        static char arg0[] = "kelvadore-bench";
        static char* argv[] = {arg0, nullptr};
        a->Initialize(argc, argv);
        return a;
    }();
    (void)app;
}

long ReadStatusKb(const char* key)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) value = std::atol(line + n);
    std::fclose(f);
    return value;
}

void ResetPeakRss()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        // Writing 5 to this Linux file resets the process's peak resident size. If the file cannot
        // be opened, nothing happens.
        std::fputs("5", f);
        std::fclose(f);
    }
}

TEditor* NewBenchEditor(TForm* Form)
{
    Form->SetBounds(0, 0, 900, 700);
    TEditor* e = NewObject<TEditor>(Form);
    e->SetBounds(0, 0, 880, 680);
    e->SetParent(Form);
    return e;
}

void MakeBenchProgramFolder(const std::string& Folder)
{
    // Removes whatever an earlier run left in the folder before it is laid out again.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder + "/kvs");
    std::filesystem::create_directories(Folder + "/Inspector");
    // The temporary stream creates an empty file and closes it at the end of the statement.
    std::ofstream(Folder + "/kvs/basic.kvs").flush();
    // The typing aids' data as the program ships it.
    for (const char* name : {"sedit.dat", "assist.dat"})
        std::filesystem::copy_file(std::string(KV_DATA_DIR) + "/" + name, Folder + "/" + name);
}

void LoadScannedDocument(TEditor* Editor, const std::string& Text)
{
    Editor->Lines()->SetTextStr(Text);
    // The caret goes to ListCount, the row after the last, and the editor paints before the scan
    // is finished.
    Editor->SetRow(Editor->ListCount());
    Editor->Update();
    Editor->ListStore()->FinishScan();
}

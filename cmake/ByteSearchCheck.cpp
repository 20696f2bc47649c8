// The build's check that code looks for a character whose byte can be the second half of a
// double-byte character (0x40 and up: '@', letters, '[', '\', ']', '^', '_', '`', '{', '|', '}',
// '~', and the lead bytes themselves) only through the class library's character-aware helpers.
// It reads every source file under the folders it is given and reports each call that searches
// for such a character byte by byte: a member find, rfind, find_first_of and kin, strchr,
// strrchr, memchr, strstr, strpbrk, std::find, std::count or std::replace given a literal
// character, a text that begins with one, or a set that holds one. A line that says why bytes are
// right there, with the marker comment "// bytes:" and a reason, passes. Searches for a value
// held in a variable are not seen; reviews look after those. Exit status 1 when anything was
// reported.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Risky(unsigned char C) { return C >= 0x40; }

// The bytes of the literal that starts at I of Line (a quote), decoded; I moves past it.
std::string Literal(const std::string& Line, size_t& I)
{
    const char quote = Line[I++];
    std::string out;
    while (I < Line.size() && Line[I] != quote) {
        if (Line[I] == '\\' && I + 1 < Line.size()) {
            const char e = Line[I + 1];
            I += 2;
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'x': {
                unsigned v = 0;
                while (I < Line.size() && std::isxdigit(static_cast<unsigned char>(Line[I])))
                    v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, Line[I++]), nullptr, 16));
                out += static_cast<char>(v);
                break;
            }
            default: out += e; break;  // \\ \" \' \? and the like stand for the character itself
            }
            continue;
        }
        out += Line[I++];
    }
    if (I < Line.size()) ++I;
    return out;
}

struct TCall {
    const char* Name;
    bool Member;    // called as .name( or ->name(
    int Needle;     // the argument that holds what is searched for
    bool AnyByte;   // that argument is a set of characters: any risky byte in it counts
};

const TCall kCalls[] = {
    {"find", true, 0, false},           {"rfind", true, 0, false},
    {"find_first_of", true, 0, true},   {"find_last_of", true, 0, true},
    {"find_first_not_of", true, 0, true}, {"find_last_not_of", true, 0, true},
    {"strchr", false, 1, false},        {"strrchr", false, 1, false},
    {"memchr", false, 1, false},        {"strstr", false, 1, false},
    {"strpbrk", false, 1, true},        {"std::find", false, 2, false},
    {"std::count", false, 2, false},    {"std::replace", false, 2, false},
    {"std::ranges::find", false, 1, false}, {"std::ranges::count", false, 1, false},
};

bool IdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == ':'; }

// The code of a line without its trailing "//" comment (literals are skipped over).
std::string CodeOf(const std::string& Line, std::string& Comment)
{
    for (size_t i = 0; i < Line.size();) {
        if (Line[i] == '"' || Line[i] == '\'') {
            Literal(Line, i);
        } else if (Line.compare(i, 2, "//") == 0) {
            Comment = Line.substr(i);
            return Line.substr(0, i);
        } else {
            ++i;
        }
    }
    return Line;
}

// The arguments of the call whose "(" is at Open, split at its top-level commas; false when the
// call does not close on the line.
bool Arguments(const std::string& Code, size_t Open, std::vector<std::string>& Args)
{
    int depth = 0;
    Args.assign(1, "");
    for (size_t i = Open; i < Code.size();) {
        const char c = Code[i];
        if (c == '"' || c == '\'') {
            const size_t from = i;
            Literal(Code, i);
            Args.back() += Code.substr(from, i - from);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (depth == 0) return true;
        if (depth == 1 && c == ',') Args.emplace_back();
        else if (!(depth == 1 && c == '(' && i == Open)) Args.back() += c;
        ++i;
    }
    return false;
}

// Whether an argument looks for a risky character: it begins with a literal whose first byte is
// one (a call such as std::string_view(...) around it included), or, for a set, holds one.
bool RiskyNeedle(const std::string& Arg, bool AnyByte)
{
    size_t i = Arg.find_first_of("\"'");
    if (i == std::string::npos) return false;
    const std::string before = Arg.substr(0, i);
    if (before.find_first_not_of(" \t") != std::string::npos && before.find('(') == std::string::npos) return false;
    const std::string bytes = Literal(Arg, i);
    if (bytes.empty()) return false;
    if (AnyByte) {
        for (char b : bytes)
            if (Risky(static_cast<unsigned char>(b))) return true;
        return false;
    }
    return Risky(static_cast<unsigned char>(bytes[0]));
}

std::string Trimmed(const std::string& S)
{
    const size_t b = S.find_first_not_of(" \t"), e = S.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : S.substr(b, e - b + 1);
}

bool Offends(const std::string& Code)
{
    for (const TCall& call : kCalls) {
        const std::string name = call.Name;
        for (size_t at = Code.find(name); at != std::string::npos; at = Code.find(name, at + 1)) {
            const size_t end = at + name.size();
            if (end >= Code.size() || Code[end] != '(') continue;
            size_t begin = at;  // a C function may be called as std::name or ::name
            if (!call.Member && begin >= 5 && Code.compare(begin - 5, 5, "std::") == 0) begin -= 5;
            else if (!call.Member && begin >= 2 && Code.compare(begin - 2, 2, "::") == 0) begin -= 2;
            if (begin > 0 && IdentChar(Code[begin - 1])) continue;  // part of a longer name
            if (call.Member && !(at >= 1 && Code[at - 1] == '.') && !(at >= 2 && Code.compare(at - 2, 2, "->") == 0))
                continue;
            std::vector<std::string> args;
            if (!Arguments(Code, end, args) || static_cast<int>(args.size()) <= call.Needle) continue;
            // rfind(x, 0) asks whether the text begins with x: the start is always a character start.
            if (name == "rfind" && args.size() == 2 && Trimmed(args[1]) == "0") continue;
            if (RiskyNeedle(args[call.Needle], call.AnyByte)) return true;
        }
    }
    return false;
}

bool Source(const fs::path& P)
{
    const auto ext = P.extension().string();
    return ext == ".cpp" || ext == ".h";
}

}  // namespace

int main(int argc, char** argv)
{
    // Arguments: folders or files to read, and "--skip=<path>" for a file or folder left out (the
    // helpers themselves).
    std::vector<fs::path> roots;
    std::set<fs::path> skipped;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--skip=", 0) == 0) skipped.insert(fs::weakly_canonical(a.substr(7)));
        else roots.emplace_back(a);
    }
    auto isSkipped = [&](const fs::path& P) {
        for (fs::path p = fs::weakly_canonical(P); !p.empty(); p = p.parent_path()) {
            if (skipped.count(p)) return true;
            if (p == p.parent_path()) break;
        }
        return false;
    };
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        if (fs::is_regular_file(root)) files.push_back(root);
        else
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file() && Source(e.path())) files.push_back(e.path());
    }
    int offences = 0;
    for (const fs::path& file : files) {
        if (isSkipped(file)) continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string comment;
            const std::string code = CodeOf(line, comment);
            if (!Offends(code)) continue;
            const size_t marker = comment.find("bytes:");
            if (marker != std::string::npos && comment.find_first_not_of(" \t", marker + 6) != std::string::npos) continue;
            std::cout << file.string() << ":" << number << ": byte search for a character that can be a trail byte: "
                      << line << "\n";
            ++offences;
        }
    }
    if (offences) {
        std::cout << offences
                  << " byte search(es) found; use the character-aware helpers of vcl/SysUtils.h, or say why bytes are "
                     "right there with a \"// bytes: <why>\" comment on the line\n";
        return 1;
    }
    std::cout << files.size() << " files read, no byte search for a trail-byte character\n";
    return 0;
}

// Desktop hand-over over QProcess and QDesktopServices, the trash as the desktop keeps it (items and their records under the user's data folder), moving over rename(2) and std::filesystem.
#include "win/ShellRun.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "vcl/SysUtils.h"
#include "win/qtstr.h"

std::function<bool(const TShellRequest&)> ShellRequestHandler;

bool StartProgram(const AnsiString& Program, const std::vector<AnsiString>& Arguments)
{
    if (ShellRequestHandler) return ShellRequestHandler({Program, Arguments, AnsiString()});
    if (Program.empty()) return false;
    QStringList args;
    for (const AnsiString& a : Arguments) args << ToQ(a);
    return QProcess::startDetached(ToQ(Program), args);
}

bool IsExecutableFile(const AnsiString& Path)
{
    struct stat st;
    const std::string p = SysPath(Path);
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

bool OpenWithDesktop(const AnsiString& PathOrAddress)
{
    if (ShellRequestHandler) return ShellRequestHandler({AnsiString(), {}, PathOrAddress});
    if (PathOrAddress.empty()) return false;
    const QString s = ToQ(PathOrAddress);
    const QUrl url = s.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(s) : QUrl(s);
    return url.isValid() && QDesktopServices::openUrl(url);
}

std::vector<AnsiString> SplitArguments(const AnsiString& Parameters)
{
    std::vector<AnsiString> out;
    AnsiString cur;
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < Parameters.size(); ++i) {
        const char c = Parameters[i];
        if (c == '"') {
            if (quoted && i + 1 < Parameters.size() && Parameters[i + 1] == '"') {
                cur += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg) out.push_back(cur);
            cur.clear();
            inArg = false;
        } else {
            cur += c;
            inArg = true;
            // The trail byte of a double-byte character is never a quotation mark or a blank.
            if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < Parameters.size()) cur += Parameters[++i];
        }
    }
    if (inArg) out.push_back(cur);
    return out;
}

std::function<bool(const AnsiString&)> TrashHandler;
std::function<bool(const AnsiString&, const AnsiString&)> MovePathHandler;

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& P)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(P, ec));
}

// Moves From to the free name To: a rename, else (another file system) a copy and a removal.
bool MoveEntry(const fs::path& From, const fs::path& To)
{
    std::error_code ec;
    if (!Exists(From) || Exists(To)) return false;
    if (::rename(From.c_str(), To.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    fs::copy(From, To, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fs::remove_all(To, ec);
        return false;
    }
    fs::remove_all(From, ec);
    return !ec;
}

// The user's trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash where that is unset or not
// an absolute path. Empty when neither can be named: never a folder relative to the working one.
fs::path TrashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".local/share/Trash";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return fs::path(pw->pw_dir) / ".local/share/Trash";
    return fs::path();
}

// Creates Folder and the folders above it that are missing, each private to the user as the
// trash and the user's data folder are.
bool MakeFolders(const fs::path& Folder)
{
    std::error_code ec;
    if (fs::is_directory(Folder, ec)) return true;
    if (Exists(Folder)) return false;
    const fs::path parent = Folder.parent_path();
    if (!parent.empty() && parent != Folder && !MakeFolders(parent)) return false;
    return ::mkdir(Folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(Folder, ec));
}

// The path as a trash record holds it: absolute, with every byte outside the unreserved
// characters and "/" written as %XX.
std::string EncodedPath(const std::string& Path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : Path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool WriteAllBytes(int Fd, const std::string& Bytes)
{
    size_t done = 0;
    while (done < Bytes.size()) {
        const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool MoveToTrash(const AnsiString& Path)
{
    if (Path.empty()) return false;
    if (TrashHandler) return TrashHandler(Path);
    std::error_code ec;
    fs::path source = fs::absolute(fs::path(SysPath(Path)), ec).lexically_normal();
    if (ec) return false;
    if (!source.has_filename()) source = source.parent_path();  // a folder given with a trailing '/'
    if (!Exists(source)) return false;
    const fs::path trash = TrashFolder();
    if (trash.empty() || !MakeFolders(trash / "files") || !MakeFolders(trash / "info")) return false;

    // The record is made first, under a name that nothing else holds; the item then takes the
    // same name among the files.
    const std::string name = source.filename().string();
    const std::string stem = source.stem().string(), ext = source.extension().string();
    fs::path record, target;
    int fd = -1;
    for (int n = 1; n < 10000 && fd < 0; ++n) {
        const std::string candidate = n == 1 ? name : stem + "." + std::to_string(n) + ext;
        record = trash / "info" / (candidate + ".trashinfo");
        target = trash / "files" / candidate;
        if (Exists(target)) continue;
        fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    const std::string info = "[Trash Info]\nPath=" + EncodedPath(source.string()) + "\nDeletionDate=" + date + "\n";
    const bool written = WriteAllBytes(fd, info);
    if (::close(fd) != 0 || !written || !MoveEntry(source, target)) {
        ::unlink(record.c_str());
        return false;
    }
    // Only an item that is in the trash and gone from its place counts as moved.
    return Exists(target) && !Exists(source);
}

bool MovePath(const AnsiString& Source, const AnsiString& Target)
{
    if (MovePathHandler) return MovePathHandler(Source, Target);
    std::error_code ec;
    const fs::path from(SysPath(Source));
    fs::path to(SysPath(Target));
    if (!Exists(from)) return false;
    // A folder as target takes the source inside it, as the desktop's move does.
    if (fs::is_directory(to, ec) && !fs::equivalent(from, to, ec)) to /= from.filename();
    return MoveEntry(from, to);
}

bool ReadFileDetails(const AnsiString& Path, TFileDetails& Details)
{
    struct stat st{}, lst{};
    const std::string p = SysPath(Path);
    if (::stat(p.c_str(), &st) != 0) return false;
    Details.Link = ::lstat(p.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    Details.Directory = S_ISDIR(st.st_mode);
    Details.Size = static_cast<int64_t>(st.st_size);
    Details.WriteTime = static_cast<int64_t>(st.st_mtime);
    Details.AccessTime = static_cast<int64_t>(st.st_atime);
    Details.ChangeTime = static_cast<int64_t>(st.st_ctime);
    Details.Mode = st.st_mode & 07777;
    const passwd* pw = ::getpwuid(st.st_uid);
    Details.Owner = pw ? FromSystemPath(pw->pw_name) : IntToStr(st.st_uid);
    const group* gr = ::getgrgid(st.st_gid);
    Details.Group = gr ? FromSystemPath(gr->gr_name) : IntToStr(st.st_gid);
    return true;
}

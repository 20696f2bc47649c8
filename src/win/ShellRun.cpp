// Desktop hand-over over QProcess and QDesktopServices, the trash over QFile, moving over rename(2) and std::filesystem.
#include "win/ShellRun.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool MoveToTrash(const AnsiString& Path)
{
    if (Path.empty()) return false;
    if (TrashHandler) return TrashHandler(Path);
    return QFile::moveToTrash(ToQ(Path));
}

bool MovePath(const AnsiString& Source, const AnsiString& Target)
{
    if (MovePathHandler) return MovePathHandler(Source, Target);
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from(SysPath(Source));
    fs::path to(SysPath(Target));
    if (!fs::exists(fs::symlink_status(from, ec))) return false;
    // A folder as target takes the source inside it, as the desktop's move does.
    if (fs::is_directory(to, ec) && !fs::equivalent(from, to, ec)) to /= from.filename();
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fs::remove_all(to, ec);
        return false;
    }
    fs::remove_all(from, ec);
    return !ec;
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

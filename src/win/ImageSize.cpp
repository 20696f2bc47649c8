// Picture sizes through Qt's image reader: only the header is read.
#include "win/ImageSize.h"

#include <QImageReader>
#include <QString>

#include "vcl/SysUtils.h"

bool ReadImageSize(const AnsiString& FileName, int& Width, int& Height)
{
    if (!FileExists(FileName)) return false;
    QImageReader reader(QString::fromStdString(SysPath(FileName)));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return false;
    Width = size.width();
    Height = size.height();
    return true;
}

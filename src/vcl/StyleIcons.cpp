// The application's style with its standard icons made once: without it each menu bar and tool bar reads the same pictures from Qt's resources again.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>
#include <tuple>

#include "vcl/FormsQt_p.h"

namespace {

// The pictures the Fusion style gives the bars' extension buttons, read with their format named.
// The style reads them with a probe of the format that loads every image plug-in of the
// platform, which the first menu bar paid before the window could show. Null when a picture is
// not there (another build of the platform): the style's own then serves.
QIcon FusionExtensionIcon(QStyle::StandardPixmap Kind, Qt::LayoutDirection Direction)
{
    const bool horizontal = Kind == QStyle::SP_ToolBarHorizontalExtensionButton;
    const char* const sizes[2][3] = {{"5", "10", "20"}, {"8", "16", "32"}};
    const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") +
                         (!horizontal ? QStringLiteral("v-") : Direction == Qt::RightToLeft ? QStringLiteral("h-rtl-") : QStringLiteral("h-"));
    QIcon icon;
    for (const char* size : sizes[horizontal]) {
        QImageReader reader(stem + QLatin1String(size) + QStringLiteral(".png"), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

class TIconCachingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap Kind, const QStyleOption* Option, const QWidget* Widget) const override
    {
        // Without an option the base style looks only at the application's direction and icon
        // theme. Of the calls with one, only the bars' extension buttons (made for every tool
        // bar and menu bar) are shared: their picture follows the option's direction alone,
        // where another kind may follow its state or palette.
        const bool extension = Kind == SP_ToolBarHorizontalExtensionButton || Kind == SP_ToolBarVerticalExtensionButton;
        if (Option && !extension) return QProxyStyle::standardIcon(Kind, Option, Widget);
        const Qt::LayoutDirection direction = Option ? Option->direction : QGuiApplication::layoutDirection();
        const TKey key{Kind, direction, QIcon::themeName()};
        auto it = FIcons.find(key);
        if (it == FIcons.end()) {
            QIcon icon;
            if (extension && baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
                icon = FusionExtensionIcon(Kind, direction);
            if (icon.isNull()) icon = QProxyStyle::standardIcon(Kind, Option, Widget);
            it = FIcons.emplace(key, icon).first;
        }
        return it->second;
    }

private:
    using TKey = std::tuple<int, Qt::LayoutDirection, QString>;
    mutable std::map<TKey, QIcon> FIcons;
};

}  // namespace

void InstallIconCachingStyle()
{
    QStyle* current = QApplication::style();
    if (!current || dynamic_cast<TIconCachingStyle*>(current)) return;
    // The same style as the application chose (a -style argument or the platform's choice).
    QApplication::setStyle(new TIconCachingStyle(current->name()));
}

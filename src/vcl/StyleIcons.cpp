// The application's style with its standard icons made once: without it each menu bar and tool bar reads the same pictures from Qt's resources again.
#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>
#include <tuple>

#include "vcl/FormsQt_p.h"

namespace {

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
        if (it == FIcons.end()) it = FIcons.emplace(key, QProxyStyle::standardIcon(Kind, Option, Widget)).first;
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

#include "extensionarrows.h"

#include "deferredicon.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <optional>

namespace vz {

namespace {

class DeferringStyle : public QProxyStyle
{
public:
  explicit DeferringStyle(QStyle *style) : QProxyStyle(style) {}

  // The arrow is the style's own once made; a bar measures its extension
  // button by the style's metric, so only a paint of the button makes it.
  QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
  {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(which, option, widget);
    std::optional<QStyleOption> asked;
    if (option)
      asked = *option;
    return deferredIcon([style = QPointer<QStyle>(baseStyle()), which, asked, widget = QPointer<const QWidget>(widget)] {
      // A style replaced since leaves no arrow, as a style without one would.
      return style ? style->standardIcon(which, asked ? &*asked : nullptr, widget) : QIcon();
    });
  }
};

} // namespace

void deferExtensionArrows()
{
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
    return;
  QStyle *own = QApplication::style();
  if (dynamic_cast<DeferringStyle *>(own))
    return;
  // The proxy takes the style over, and the application the proxy: the
  // style goes when the application does, as it did.
  QApplication::setStyle(new DeferringStyle(own));
}

const QStyle *styleBehindArrows(const QStyle *style)
{
  if (const auto *deferring = dynamic_cast<const DeferringStyle *>(style))
    return deferring->baseStyle();
  return style;
}

} // namespace vz

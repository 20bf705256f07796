#pragma once
#include <QProxyStyle>

// The program's style: the platform's own, except that the icons of the menu bar's and tool
// bar's extension buttons are made when first drawn. Qt reads each standard icon's pictures
// at once, and reading its first picture loads every image format plugin; at start-up those
// hidden buttons were the only ones to ask.
class DeferredIconStyle : public QProxyStyle {
public:
    DeferredIconStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The splash window TSplashForm: a borderless window centred on the screen, filled by the
// product picture, shown while the program's windows are created. It has no behaviour
// of its own. The picture is drawn by the program itself, so no image file is needed;
// its emblem also serves as the main window's small picture.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

namespace qvw {

// The product picture at `size`: name, purpose, version and the emblem.
QPixmap productPicture(const QSize& size);
// The emblem alone, `side` pixels square.
QPixmap productEmblem(int side);

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // The client area: 751 by 569 pixels at 120 pixels per inch, scaled to the screen.
    static QSize clientSize(double logicalDpi);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qvw

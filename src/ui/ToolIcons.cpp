/*
 * Draws every tool bar image at run time into a transparent 48-pixel pixmap. MakeToolIcon sets
 * antialiasing and a 2-pixel round-capped ink pen, then one helper, or Radio followed by Arrow,
 * paints on the 48-unit canvas. The helpers inherit that pen for their outlines, and Radio and
 * Arrow change it, so Arrow must be drawn last. The finished pixmap is marked with a device pixel
 * ratio of 2, so it shows as a 24-pixel icon.
 */
#include "ui/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rvnp4::ui {
namespace {

constexpr int kCanvas = 48;  // drawn at twice the 24-pixel image, for high-density screens
const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kPaper(0xfa, 0xfa, 0xf5);
const QColor kBlue(0x2b, 0x6c, 0xc4);
const QColor kGreen(0x2e, 0x9a, 0x4a);
const QColor kRed(0xc8, 0x3a, 0x2e);
const QColor kFolder(0xe8, 0xb3, 0x3c);

// A page with its corner folded at the top right, between (30,4) and (40,14), and three ruled text
// lines.
void Sheet(QPainter& p)
{
    QPainterPath path;
    path.moveTo(10, 4);
    path.lineTo(30, 4);
    path.lineTo(40, 14);
    path.lineTo(40, 44);
    path.lineTo(10, 44);
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(30, 4), QPointF(30, 14), QPointF(40, 14)}));
    for (int y : {22, 28, 34}) p.drawLine(16, y, 34, y);
}

// The back tab and body are filled in a darker shade, then the lighter front face is slanted
// across them, reaching out to x = 46.
void Folder(QPainter& p)
{
    p.setBrush(kFolder.darker(115));
    p.drawRoundedRect(QRectF(4, 10, 18, 8), 2, 2);
    p.drawRoundedRect(QRectF(4, 14, 40, 28), 3, 3);
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(9, 22);
    front.lineTo(46, 22);
    front.lineTo(41, 42);
    front.lineTo(4, 42);
    front.closeSubpath();
    p.drawPath(front);
}

// A blue body, a paper shutter with an ink slot, and a paper label at the bottom.
void Disk(QPainter& p)
{
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(6, 6, 36, 36), 4, 4);
    p.setBrush(kPaper);
    p.drawRect(QRectF(13, 6, 22, 13));
    p.setBrush(kInk);
    p.drawRect(QRectF(28, 8, 4, 8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(12, 26, 24, 16));
}

// A handheld radio: body, antenna, speaker grille and display.
void Radio(QPainter& p)
{
    p.setBrush(kInk);
    p.drawRect(QRectF(12, 2, 4, 12));
    p.drawRoundedRect(QRectF(6, 12, 18, 34), 3, 3);
    p.setBrush(QColor(0x9c, 0xd3, 0xe8));
    p.drawRect(QRectF(9, 16, 12, 8));
    // From here the pen is a thin paper-coloured line and stays that way, so nothing outlined may
    // be drawn after Radio except Arrow, which switches the pen off.
    p.setPen(QPen(kPaper, 1.6));
    for (int y : {30, 34, 38}) p.drawLine(10, y, 20, y);
}

// The arrow sits at x 26 to 46, to the right of the radio body (x 6 to 24); when towardsRadio is
// true its tip is at x = 26, next to the radio.
void Arrow(QPainter& p, bool towardsRadio, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath arrow;
    if (towardsRadio) {  // pointing left, at the radio
        arrow.moveTo(26, 28);
        arrow.lineTo(36, 18);
        arrow.lineTo(36, 24);
        arrow.lineTo(46, 24);
        arrow.lineTo(46, 32);
        arrow.lineTo(36, 32);
        arrow.lineTo(36, 38);
    } else {  // pointing right, away from the radio
        arrow.moveTo(46, 28);
        arrow.lineTo(36, 18);
        arrow.lineTo(36, 24);
        arrow.lineTo(26, 24);
        arrow.lineTo(26, 32);
        arrow.lineTo(36, 32);
        arrow.lineTo(36, 38);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void Script(QPainter& p, const QString& text, const QString& family, const QColor& colour)
{
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 8, 8);
    QFont font(family);
    // "EN" has two characters and gets 22 pixels; a single character gets 30.
    font.setPixelSize(text.size() > 1 ? 22 : 30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text is centred in the whole 48-unit canvas, not in the rounded square inset by 3.
    p.drawText(QRectF(0, 0, kCanvas, kCanvas), Qt::AlignCenter, text);
}

}  // namespace

QIcon MakeToolIcon(ToolIcon which)
{
    QPixmap pixmap(kCanvas, kCanvas);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (which) {
    case ToolIcon::New: Sheet(p); break;
    case ToolIcon::Open: Folder(p); break;
    case ToolIcon::Save: Disk(p); break;
    case ToolIcon::Read:
        Radio(p);
        Arrow(p, false, kGreen);
        break;
    case ToolIcon::Write:
        Radio(p);
        Arrow(p, true, kRed);
        break;
    case ToolIcon::Simplified: Script(p, QStringLiteral("简"), "Noto Sans CJK SC", QColor(0xc8, 0x3a, 0x2e)); break;
    case ToolIcon::Traditional: Script(p, QStringLiteral("繁"), "Noto Sans CJK TC", QColor(0x1f, 0x7a, 0x6d)); break;
    case ToolIcon::English: Script(p, QStringLiteral("EN"), "DejaVu Sans", QColor(0x2b, 0x4c, 0x9c)); break;
    }
    // Painting is ended before the pixmap's ratio changes and before it is copied into the icon.
    p.end();
    // 48 device pixels divided by a ratio of 2 give 24 logical pixels.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

}  // namespace rvnp4::ui

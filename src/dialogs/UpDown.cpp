/*
 * Builds the up-down from two auto-repeating arrow buttons in a box layout. The down button is
 * added first, so it sits on the left (horizontal) or at the bottom (vertical, BottomToTop).
 * Clicks, and arrow keys while the widget has focus, go through step, which moves the position and
 * then emits stepped. setRange and setBuddy also pass through setPosition, so the stored position
 * is clamped again and the buddy caption refreshed whenever either changes.
 */
#include "dialogs/UpDown.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace rvnp4::ui {
namespace {

QToolButton* Arrow(const char* name, Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The arrows take no focus so keyboard focus stays on the control itself, where keyPressEvent
    // turns arrow keys into steps.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

TUpDown::TUpDown(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    const bool horizontal = orientation == Qt::Horizontal;
    m_down = Arrow("btnDown", horizontal ? Qt::LeftArrow : Qt::DownArrow, this);
    m_up = Arrow("btnUp", horizontal ? Qt::RightArrow : Qt::UpArrow, this);
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_down);
    layout->addWidget(m_up);
    connect(m_up, &QToolButton::clicked, this, [this] { step(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(false); });
}

void TUpDown::setRange(int min, int max)
{
    m_min = min;
    // A max below min collapses the range to the single value min: setRange(5, 3) gives 5..5.
    m_max = std::max(min, max);
    setPosition(m_position);
}

void TUpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    if (m_buddy != nullptr) m_buddy->setText(QString::number(m_position));
}

void TUpDown::setBuddy(QLabel* caption)
{
    m_buddy = caption;
    setPosition(m_position);
}

void TUpDown::step(bool up)
{
    // At an end of the range the clamp keeps the position where it is, but stepped is still
    // emitted.
    setPosition(m_position + (up ? 1 : -1));
    emit stepped(up);
}

void TUpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: step(true); break;
    case Qt::Key_Down:
    case Qt::Key_Left: step(false); break;
    // Other keys go to QWidget unaccepted, so they can propagate as usual.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace rvnp4::ui

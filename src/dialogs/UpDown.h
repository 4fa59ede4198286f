#pragma once
// TUpDown: an up-down control, two arrow buttons that step a position within a range, laid out
// side by side (horizontal: left steps down, right steps up) or stacked (vertical). It reports a
// step with its direction, after the position has moved; an associated caption shows the position.
// The arrow keys step it too when it has the focus.

#include <QWidget>

class QLabel;
class QToolButton;

namespace rvnp4::ui {

class TUpDown final : public QWidget {
    Q_OBJECT
public:
    TUpDown(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setRange(int min, int max);
    int position() const { return m_position; }
    // Moves the position (kept within the range) without reporting a step.
    void setPosition(int position);
    // The caption that shows the position.
    void setBuddy(QLabel* caption);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // The user stepped the control: the position has moved (or stayed at the end of the range).
    void stepped(bool up);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(bool up);

    QToolButton* m_up;
    QToolButton* m_down;
    QLabel* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

}  // namespace rvnp4::ui

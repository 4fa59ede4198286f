#include "ui/FilteredLineEdit.h"

#include "model/ChannelEdit.h"

#include <QKeyEvent>

namespace rvnp4::ui {

FilteredLineEdit::FilteredLineEdit(KeyFilter filter, TextRule rule, QWidget* parent)
    : QLineEdit(parent), m_filter(std::move(filter)), m_rule(std::move(rule))
{
    connect(this, &QLineEdit::textEdited, this, [this] { applyRule(); });
}

KeyFilter FilteredLineEdit::PassAll()
{
    return [](char c) { return std::optional<char>(c); };
}

TextRule FilteredLineEdit::MaxChars(std::size_t maxChars)
{
    return [maxChars](std::string_view text) { return LimitEditText(text, maxChars); };
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // A key that types one character of the Latin range goes through the filter, which may change
    // it (lower-case letters to upper case) or discard it. Other characters (Chinese, from an input
    // method) pass, as every byte from 128 on does; keys without text (arrows, shortcuts) too.
    if (typed.size() == 1 && typed.at(0).unicode() < 128 && typed.at(0).unicode() >= 32 &&
        typed.at(0).unicode() != 127 && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        const auto taken = m_filter(static_cast<char>(typed.at(0).unicode()));
        if (!taken) {
            event->accept();
            return;
        }
        if (*taken != typed.at(0).toLatin1()) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(QChar(*taken)),
                              event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&changed);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::applyRule()
{
    const std::string current = text().toStdString();
    const std::string ruled = m_rule(current);
    if (ruled == current) return;
    setText(QString::fromStdString(ruled));
    setCursorPosition(static_cast<int>(text().size()));
}

}  // namespace rvnp4::ui

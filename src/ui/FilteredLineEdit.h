#pragma once
// A line edit that applies the core's typing rules of one edit: a key filter (the character the
// edit takes for a typed one, or nothing to discard the key) and a text rule applied after every
// change, typed or pasted (the length limit, the single decimal point). When the rule changes the
// text, the caret goes to its end. The channel grid's frequency and tone editors, the DTMF code
// edits and the address book's editors are all this edit with their rules.

#include <QLineEdit>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rvnp4::ui {

using KeyFilter = std::function<std::optional<char>(char)>;
using TextRule = std::function<std::string(std::string_view)>;

class FilteredLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    FilteredLineEdit(KeyFilter filter, TextRule rule, QWidget* parent = nullptr);

    // Filters for the common edits of the core's rules.
    static KeyFilter PassAll();
    static TextRule MaxChars(std::size_t maxChars);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyRule();

    KeyFilter m_filter;
    TextRule m_rule;
};

}  // namespace rvnp4::ui

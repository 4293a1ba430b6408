#pragma once
#include "widgets/form_field.h"

namespace tallimor {

// An amount: the "$ " prefix, a decimal keyboard, read with Money::parse (empty text is 0).
// check() refuses what Money::typedAmount cannot read (letters, more than two decimals),
// which parse would quietly make 0, and an amount beyond the program's bound, however many
// digits it has; then it applies the rule.
class MoneyField : public FormField {
    Q_OBJECT
public:
    enum class Rule {
        Any,        // any readable amount, negative too
        AboveZero,  // 0 (also empty text) or a negative amount fails
        ZeroOrMore, // empty text is 0; a negative amount fails
    };
    static inline const QString kUnreadableMessage = QStringLiteral("Enter an amount such as 12.50.");
    static inline const QString kAboveZeroMessage = QStringLiteral("Enter an amount greater than zero.");
    static inline const QString kZeroOrMoreMessage = QStringLiteral("Enter an amount of 0 or more, such as 12.50.");
    // The words the program uses for an amount beyond its bound wherever it meets one.
    static inline const QString kTooLargeMessage = QStringLiteral("The amount is too large.");

    explicit MoneyField(const QString& label, Rule rule = Rule::Any, QWidget* parent = nullptr);

    qint64 cents() const;
    // Money::plain of the amount, as an amount field is prefilled.
    void setCents(qint64 cents);
    // The same, but 0 shows an empty field to type over.
    void setCentsOrEmpty(qint64 cents);

    // Sets or clears the rule's message; true when the field passes.
    bool check();

private:
    Rule m_rule;
};

} // namespace tallimor

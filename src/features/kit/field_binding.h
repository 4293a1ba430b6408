#pragma once
#include "data/models/enums.h"
#include "features/kit/bounded_fields.h"
#include "widgets/form_field.h"
#include "widgets/money_field.h"
#include "widgets/switch_row.h"
#include "widgets/whole_number_field.h"

#include <QComboBox>
#include <QList>
#include <functional>
#include <optional>

namespace tallimor {

// The fields of an editor, each bound once to the member of the record it edits (the idea
// of QDataWidgetMapper): setRecord() fills every field, fromForm() reads them all back onto
// that record, so what a field does not edit (its id, its dates) stays as it was read.
// Each binding takes the field it is given, names it and hands it back for the layout; the
// form the field is placed on owns it.
template <typename Record>
class FieldBinding {
public:
    enum class Trim { Yes, No };

    // A text field, read back trimmed unless told otherwise. A `bound` above 0 caps what a
    // line edit takes and is checked by checkLengths(bounded()).
    FormField* text(const QString& objectName, FormField* field, QString Record::*member, int bound = 0,
                    Trim trim = Trim::Yes)
    {
        if (bound > 0)
            m_bounded.append({field, bound});
        return bind(
            objectName, field, member, [](FormField* f, const QString& value) { f->setText(value); },
            [trim](FormField* f) { return trim == Trim::Yes ? f->text().trimmed() : f->text(); });
    }

    WholeNumberField* number(const QString& objectName, WholeNumberField* field, qint64 Record::*member)
    {
        return bind(
            objectName, field, member, [](WholeNumberField* f, qint64 value) { f->setValue(value); },
            [](WholeNumberField* f) { return f->value(); });
    }

    // An amount; 0 shows as an empty box, so the owner types over nothing.
    MoneyField* money(const QString& objectName, MoneyField* field, qint64 Record::*member)
    {
        return bind(
            objectName, field, member, [](MoneyField* f, qint64 cents) { f->setCentsOrEmpty(cents); },
            [](MoneyField* f) { return f->cents(); });
    }

    // A drop-down listing enumValues<E>() in their order.
    template <typename E>
    FormField* choice(const QString& objectName, FormField* dropDown, E Record::*member)
    {
        return bind(
            objectName, dropDown, member,
            [](FormField* f, E value) { f->comboBox()->setCurrentIndex(int(enumValues<E>().indexOf(value))); },
            [member](FormField* f) { return enumValues<E>().value(f->comboBox()->currentIndex(), Record{}.*member); });
    }

    SwitchRow* toggle(const QString& objectName, SwitchRow* row, bool Record::*member)
    {
        return bind(
            objectName, row, member, [](SwitchRow* r, bool on) { r->setChecked(on); },
            [](SwitchRow* r) { return r->isChecked(); });
    }

    // Fills the fields from `record` and reads back onto it; none: a new record, shown
    // with `fresh`'s values.
    void setRecord(const std::optional<Record>& record, const Record& fresh = Record{})
    {
        m_record = record;
        m_base = record.value_or(fresh);
        for (const auto& show : m_show)
            show(m_base);
    }

    // The record as read, none for a new one (or one gone by the time it was read).
    const std::optional<Record>& record() const { return m_record; }

    // The record as the form describes it now.
    Record fromForm() const
    {
        Record record = m_base;
        for (const auto& read : m_read)
            read(record);
        return record;
    }

    const QList<BoundedField>& bounded() const { return m_bounded; }

private:
    // `show(field, value)` puts the member's value in the field; `read(field)` gives it back.
    template <typename Field, typename Value, typename Show, typename Read>
    Field* bind(const QString& objectName, Field* field, Value Record::*member, Show show, Read read)
    {
        field->setObjectName(objectName);
        m_show.append([field, member, show](const Record& record) { show(field, record.*member); });
        m_read.append([field, member, read](Record& record) { record.*member = read(field); });
        return field;
    }

    QList<std::function<void(const Record&)>> m_show;
    QList<std::function<void(Record&)>> m_read;
    QList<BoundedField> m_bounded;
    std::optional<Record> m_record;
    Record m_base{};
};

} // namespace tallimor

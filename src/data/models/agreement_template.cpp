#include "data/models/agreement_template.h"

#include "data/models/row_reader.h"

namespace tallimor {

AgreementTemplate AgreementTemplate::fromMap(const Row& row)
{
    AgreementTemplate t;
    t.id = read::requiredText(row, QStringLiteral("id"));
    t.name = read::text(row, QStringLiteral("name"));
    t.body = read::text(row, QStringLiteral("body"));
    t.version = read::integer(row, QStringLiteral("version"), 1);
    t.isDefault = read::flag(row, QStringLiteral("is_default"));
    t.updatedAt = read::timestamp(row, QStringLiteral("updated_at"));
    return t;
}

Row AgreementTemplate::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("body"), body},
        {QStringLiteral("version"), version},
        {QStringLiteral("is_default"), write::flag(isDefault)},
        {QStringLiteral("updated_at"), write::date(updatedAt)},
    };
}

} // namespace tallimor

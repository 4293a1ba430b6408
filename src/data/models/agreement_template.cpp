#include "data/models/agreement_template.h"

#include "data/models/row_reader.h"

#include <array>

namespace tallimor {

namespace {

// The columns read, in the order of the enum that names their places.
namespace col {
enum Column { Id, Name, Body, Version, IsDefault, UpdatedAt, ColumnCount };
}
constexpr std::array<QLatin1String, col::ColumnCount> kColumns{
    QLatin1String("id"),
    QLatin1String("name"),
    QLatin1String("body"),
    QLatin1String("version"),
    QLatin1String("is_default"),
    QLatin1String("updated_at"),
};

} // namespace

AgreementTemplate AgreementTemplate::fromMap(const Row& row)
{
    return readRecord<AgreementTemplate>(row);
}

std::span<const QLatin1String> AgreementTemplate::columns()
{
    return kColumns;
}

AgreementTemplate AgreementTemplate::fromRow(const ResultRow& row, const ColumnPositions& at)
{
    AgreementTemplate t;
    t.id = read::requiredText(row, at[col::Id]);
    t.name = read::text(row, at[col::Name]);
    t.body = read::text(row, at[col::Body]);
    t.version = read::integer(row, at[col::Version], 1);
    t.isDefault = read::flag(row, at[col::IsDefault]);
    t.updatedAt = read::timestamp(row, at[col::UpdatedAt]);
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

/*
 * Maps a Customer to its row in customers: one field list drives reading, writing, the table's
 * declaration and the spreadsheet columns, and the macro at the end turns that list into the
 * record's member functions.
 */
#include "data/models/customer.h"

#include "data/models/record_table.h"
#include "data/models/text_bounds.h"

#include <array>

namespace tallimor {

namespace {

using C = Customer;
// List order is both the file's column order and the numbering by which fromRow looks up
// positions. The id has no spreadsheet label, so it stays out of spreadsheets; created_at is
// exported but not imported.
constexpr std::array kFields{
    column<&C::id>("id", Key),
    column<&C::name>("name", NoDefault)
        .inCsv({.label = "Name", .otherNames = "Customer|Customer name|Full name", .required = true,
                .bound = TextBounds::kName}),
    column<&C::businessName>("business_name")
        .inCsv({.label = "Business name", .otherNames = "Business|Company", .bound = TextBounds::kName}),
    column<&C::phone>("phone")
        .inCsv({.label = "Phone", .otherNames = "Telephone|Phone number|Mobile", .bound = TextBounds::kPhone}),
    column<&C::email>("email").inCsv({.label = "Email", .otherNames = "Email address", .bound = TextBounds::kEmail}),
    column<&C::address>("address").inCsv({.label = "Address", .bound = TextBounds::kAddress}),
    column<&C::notes>("notes").inCsv({.label = "Notes", .bound = TextBounds::kNotes}),
    column<&C::createdAt>("created_at").inCsv({.label = "Created", .imported = false}),
};

} // namespace

TALLIMOR_STORED_RECORD(Customer, "customers", kFields)

} // namespace tallimor

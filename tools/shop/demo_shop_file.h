#pragma once
#include "shop/demo_shop.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace tallimor::shop {

// Why a demo shop could not be written; the text is fit to print.
class DemoShopError : public std::runtime_error {
public:
    explicit DemoShopError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "<documents>/Tallimor/tallimor.db": where the program looks for its database when
// `documentsFolder` is its documents folder.
QString demoDatabasePath(const QString& documentsFolder);

// Writes the demo shop into `documentsFolder` as the program lays out its own: the database
// and the signature images of "<documents>/Tallimor". A database already there is kept
// unless `rebuild` is set; then it is replaced, but only when this function made it (a
// marker file beside it says so), so a real shop is never overwritten. The new database
// appears whole or not at all. Answers the showcase records of a shop it built, none when
// it kept the one there. Throws DemoShopError.
std::optional<DemoShowcase> writeDemoShop(const QString& documentsFolder, bool rebuild);

} // namespace tallimor::shop

/*
 * Holds the demo shop's goods and customers as two constant tables and turns them into the
 * program's own InventoryItem and Customer values. demoItems and demoCustomers each walk their
 * table from top to bottom and build a new list on every call, with no state kept in between. The
 * demo shop's events find the rows again by SKU and by customer name, so those two columns serve
 * as keys and must stay unique.
 */
#include "shop/demo_catalogue.h"

namespace tallimor::shop {
namespace {

// One row of kItems, filled by position. The eight members without a default come first and each
// row gives them; quantity, condition and notes can be left off, but only from the end. A row with
// a note must therefore spell out the two before it, as the pressure washer does with 1 and
// "Good".
struct ItemRow {
    const char* name;
    const char* sku;
    const char* category;
    // The price of one `unit`: 1800 with RateUnit::day is 18.00 a day. Zero marks an item that is
    // not for rent, and demoItems reads the starting status from it.
    qint64 rateCents;
    // Sale-only rows have to give a unit too, since the members after it are filled by position.
    // They use day, which has no bearing on their price while the rate is 0.
    RateUnit unit;
    // Zero where no sale price is set. A rental item may have one as well: the folding chair rents
    // at 300 a day and sells at 2500.
    qint64 salePriceCents;
    qint64 depositCents;
    const char* location;
    // Pieces held under one SKU. The demo events take several at once from such rows, up to 96 of
    // the 120 chairs in a single rental, so check them before lowering a count.
    qint64 quantity = 1;
    const char* condition = "Good";
    const char* notes = "";
};

// One row of kCustomers. No member has a default, so a row spells out all six and gives an empty
// string for a detail the shop does not have.
struct CustomerRow {
    const char* name;
    const char* businessName;
    const char* phone;
    const char* email;
    const char* address;
    const char* notes;
};

// Rates, prices and deposits in cents. Sale-only rows have no rate and start for sale.
const ItemRow kItems[] = {
    {"Cordless Drill 18V", "TL-DRL-018", "Tools", 1800, RateUnit::day, 0, 5000, "Shelf A1"},
    {"Hammer Drill SDS-Plus", "TL-HDR-220", "Tools", 3500, RateUnit::day, 0, 10000, "Shelf A2"},
    {"Wet Tile Saw 7\"", "TL-TSW-007", "Tools", 4200, RateUnit::day, 0, 15000, "Bay 2"},
    {"Pressure Washer 3100 PSI", "TL-PWS-310", "Tools", 6500, RateUnit::day, 0, 20000, "Bay 1", 1, "Good",
     "Gas engine; 25 ft hose, four nozzles."},
    {"Extension Ladder 24 ft", "TL-LAD-024", "Tools", 2500, RateUnit::day, 0, 5000, "Yard rack"},
    {"Carpet Cleaner", "TL-CCL-100", "Tools", 3900, RateUnit::day, 0, 5000, "Bay 3", 1, "Fair",
     "Pump leaks at the hose coupling; with the service shop."},
    {"Random Orbital Sander", "TL-SND-005", "Tools", 1500, RateUnit::day, 0, 0, "Shelf A3"},
    {"Air Compressor 6 gal", "TL-CMP-006", "Tools", 2200, RateUnit::day, 0, 5000, "Bay 2"},
    {"Drywall Lift 11 ft", "TL-DWL-011", "Tools", 3000, RateUnit::day, 0, 5000, "Bay 3"},
    {"Stump Grinder", "GD-STG-001", "Garden", 4500, RateUnit::hour, 0, 25000, "Yard", 1, "Good",
     "Check the teeth and the fuel before each rental."},
    {"Rear-Tine Tiller", "GD-TIL-001", "Garden", 15000, RateUnit::week, 0, 10000, "Yard"},
    {"Lawn Aerator", "GD-AER-001", "Garden", 6000, RateUnit::day, 0, 10000, "Yard"},
    {"4-Person Dome Tent", "CP-TNT-004", "Camping", 2000, RateUnit::day, 0, 5000, "Loft L2"},
    {"Cabin Tent 8-Person", "CP-TNT-008", "Camping", 3500, RateUnit::day, 0, 10000, "Loft L2"},
    {"Sleeping Bag 20°F", "CP-SLB-020", "Camping", 800, RateUnit::day, 0, 0, "Loft L3", 6},
    {"Two-Burner Camp Stove", "CP-STV-002", "Camping", 1200, RateUnit::day, 0, 2500, "Loft L3"},
    {"Rolling Cooler 70 qt", "CP-COL-070", "Camping", 1000, RateUnit::day, 8900, 0, "Loft L3"},
    {"Touring Kayak 12 ft", "WT-KYK-012", "Water", 4500, RateUnit::day, 0, 25000, "Boat rack", 1, "Good",
     "Paddle, spray skirt and life vest go with it."},
    {"Stand-Up Paddleboard", "WT-SUP-011", "Water", 4000, RateUnit::day, 0, 20000, "Boat rack"},
    {"Party Tent 20×20", "EV-TNT-020", "Events", 12500, RateUnit::day, 0, 30000, "Bay 4", 1, "Good",
     "Two people, about an hour to put up. Sandbags in bin 4."},
    {"Folding Table 6 ft", "EV-TBL-006", "Events", 1200, RateUnit::day, 0, 0, "Bay 4", 24},
    {"White Folding Chair", "EV-CHR-001", "Events", 300, RateUnit::day, 2500, 0, "Bay 4", 120},
    {"Patio Heater", "EV-HTR-040", "Events", 4500, RateUnit::day, 0, 5000, "Bay 4", 4},
    {"String Lights 100 ft", "EV-LGT-100", "Events", 1000, RateUnit::day, 0, 0, "Bay 4", 6},
    {"Mirrorless Camera Kit", "PH-CAM-024", "Photo & video", 6500, RateUnit::day, 0, 50000, "Cabinet C1", 1,
     "Excellent", "Two batteries, charger, 64 GB card."},
    {"Telephoto Lens 70–200 mm", "PH-LNS-200", "Photo & video", 4500, RateUnit::day, 0, 40000, "Cabinet C1"},
    {"LED Panel Light Pair", "PH-LED-002", "Photo & video", 3000, RateUnit::day, 0, 5000, "Cabinet C1"},
    {"4K Projector", "AV-PRJ-400", "Audio & video", 5500, RateUnit::day, 0, 20000, "Cabinet C2"},
    {"PA Speaker Pair", "AV-SPK-215", "Audio & video", 7500, RateUnit::day, 0, 20000, "Cabinet C2"},
    {"Wireless Mic Set", "AV-MIC-002", "Audio & video", 2500, RateUnit::day, 0, 5000, "Cabinet C2"},
    {"Used Mountain Bike 27.5\"", "SL-BIK-275", "Bikes", 0, RateUnit::day, 34900, 0, "Showroom", 1, "Used, good",
     "Serviced; new brake pads and chain."},
    {"Bike Helmet (M)", "SL-HLM-00M", "Bikes", 0, RateUnit::day, 4500, 0, "Showroom", 1, "New"},
    {"Refurbished Generator 3500 W", "SL-GEN-350", "Power", 0, RateUnit::day, 59900, 0, "Showroom", 1,
     "Refurbished", "New carburetor; 90-day shop warranty."},
    {"Ex-Rental Tent 2-Person", "SL-TNT-002", "Camping", 0, RateUnit::day, 8900, 0, "Showroom", 1, "Used, fair"},
    {"Headlamp 400 lm", "SL-HLP-400", "Camping", 0, RateUnit::day, 2499, 0, "Counter", 1, "New"},
    {"Heavy-Duty Tarp 10×12", "SL-TRP-012", "Camping", 0, RateUnit::day, 1899, 0, "Counter", 1, "New"},
    {"Camp Chair with Cup Holder", "SL-CHR-010", "Camping", 0, RateUnit::day, 3499, 0, "Showroom", 8, "New"},
    {"Propane Canister 16 oz", "SL-PRP-016", "Camping", 0, RateUnit::day, 699, 0, "Counter", 30, "New"},
    {"Trekking Poles (pair)", "SL-TRK-002", "Camping", 0, RateUnit::day, 5999, 0, "Showroom", 1, "New"},
    {"Used Kayak Paddle", "SL-PDL-230", "Water", 0, RateUnit::day, 4500, 0, "Showroom", 1, "Used, good"},
};

// The demo events look customers up by the exact name, so a name changed here must be changed
// there too. The last row has no contact details; it gives counter sales a customer to be booked
// on.
const CustomerRow kCustomers[] = {
    {"Marcus Bell", "Bell Home Renovations", "(555) 013-4471", "marcus@bellreno.example",
     "77 Orchard Lane, Cedar Falls, IA 50613", "Contractor account. Prefers text messages."},
    {"Priya Raman", "", "(555) 013-2290", "priya.raman@mail.example", "1408 Birch Street, Waterloo, IA 50701", ""},
    {"Linda Ortiz", "Oakridge Elementary PTA", "(555) 013-8812", "pta@oakridge-school.example",
     "300 School Road, Cedar Falls, IA 50613", "Pays by check."},
    {"Tom Becker", "", "(555) 013-5530", "", "", ""},
    {"Sofia Alvarez", "Alvarez Events & Catering", "(555) 013-6004", "sofia@alvarezevents.example",
     "22 Market Square, Cedar Falls, IA 50613", "Weekend events, usually two or three days. Delivery to the venue."},
    {"Jamal Carter", "", "(555) 013-7719", "jamal.carter@mail.example", "915 Ridgeway Avenue, Waterloo, IA 50702", ""},
    {"Emily Nakamura", "Nakamura Photography", "(555) 013-3368", "studio@nakamuraphoto.example", "",
     "Books camera gear a week ahead."},
    {"Greg Halvorsen", "", "(555) 013-9042", "greg.h@mail.example", "48 Prairie View Drive, Hudson, IA 50643",
     "Deposit by card only."},
    {"Hannah Schmidt", "", "", "hannah.schmidt@mail.example", "611 Clay Street, Cedar Falls, IA 50613", ""},
    {"Dale Moore", "Riverside Community Church", "(555) 013-1185", "office@riversidechurch.example",
     "1200 River Road, Cedar Falls, IA 50613", "Send invoices to the church office."},
    {"Kevin O'Brien", "", "(555) 013-2607", "", "", ""},
    {"Ana Lucía Torres", "", "(555) 013-4918", "ana.torres@mail.example", "5 Willow Court, Waterloo, IA 50701", ""},
    {"Chen Wei", "Wei Landscaping LLC", "(555) 013-7350", "chen@weilandscaping.example",
     "2250 Industrial Park Road, Waterloo, IA 50703", "Net 30 agreed for equipment purchases."},
    {"Walk-in customer", "", "", "", "", "Counter sales without customer details."},
};

} // namespace

// Copies the table in its own order, which is also the order in which the demo shop creates the
// items, a minute apart. Fields of InventoryItem that have no column here keep the value they
// start with.
QList<InventoryItem> demoItems()
{
    QList<InventoryItem> items;
    for (const ItemRow& row : kItems) {
        InventoryItem item;
        // The table holds UTF-8 text with signs outside ASCII, such as the degree sign of the
        // sleeping bag and the × of the tarp, so the text columns are decoded explicitly.
        item.name = QString::fromUtf8(row.name);
        item.sku = QString::fromUtf8(row.sku);
        item.category = QString::fromUtf8(row.category);
        item.quantity = row.quantity;
        item.rentalRateCents = row.rateCents;
        item.rateUnit = row.unit;
        item.salePriceCents = row.salePriceCents;
        item.depositCents = row.depositCents;
        item.condition = QString::fromUtf8(row.condition);
        // The rate alone decides, not the sale price. The rolling cooler has a rate of 1000 and a
        // sale price of 8900 and starts as available; the tarp, with rate 0, starts as forSale.
        item.status = row.rateCents > 0 ? ItemStatus::available : ItemStatus::forSale;
        item.location = QString::fromUtf8(row.location);
        item.notes = QString::fromUtf8(row.notes);
        items << item;
    }
    return items;
}

// Keeps the table's order, and the demo shop enrols one customer a day in that order, so moving a
// row also moves that customer's date.
QList<Customer> demoCustomers()
{
    QList<Customer> customers;
    for (const CustomerRow& row : kCustomers) {
        Customer customer;
        // One name has an accented letter. It must decode to the same characters as the literal in
        // the demo events, or the lookup by name fails.
        customer.name = QString::fromUtf8(row.name);
        customer.businessName = QString::fromUtf8(row.businessName);
        customer.phone = QString::fromUtf8(row.phone);
        customer.email = QString::fromUtf8(row.email);
        customer.address = QString::fromUtf8(row.address);
        customer.notes = QString::fromUtf8(row.notes);
        customers << customer;
    }
    return customers;
}

} // namespace tallimor::shop

/*
 * Drives the item and customer picker sheets as a user would and checks what the caller gets back.
 * A test seeds rows through the database thread, asks for a pick, waits until a sheet opens or an
 * answer arrives, then sends key and mouse events to the sheet's widgets. The pick result shared
 * with the test counts the answers and holds the chosen value, if there is one. Tests about timing
 * block the database thread with a hold, so that typing, deleting the screen or closing the window
 * falls before a read finishes. Waiting goes through the event loop, because a sheet's rows arrive
 * from another thread.
 */
#include "picker_fixture.h"

#include "data/error_sentence.h"
#include "features/parts/picker_tiles.h"
#include "widgets/busy_button.h"

#include <QLabel>
#include <QScrollBar>
#include <gmock/gmock.h>
#include <optional>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::test;
using ::testing::HasSubstr;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString lives in the
// global namespace, so these overloads stand outside the unnamed one below, where that lookup
// would miss them.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Joins the texts without quoting each, as in [Ana Lima, Bo Chen], so a title that itself holds a
// comma reads like two in a failure message.
static void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

// Both messages are compared whole with the snack bar's text, so a change of wording or
// punctuation in the app has to be made here too.
const QString kNoRentable = QStringLiteral("No available rentable items. Add items first.");
const QString kNoSellable = QStringLiteral("No sellable items. Set a sale price on an item first.");

// Serves failure messages alone; a kind other than Sale reads as "rental".
QString kindName(ItemSheet kind) { return kind == ItemSheet::Sale ? QStringLiteral("sale") : QStringLiteral("rental"); }

// ---------------------------------------------------------------------------------------
// Searching

struct SearchCase {
    // Typed as it stands, blanks included; an empty text clears the search.
    QString text;
    // The titles left, in the order the sheet shows them; an empty list means that nothing
    // matches.
    QStringList kept;
};

// Runs on both sheets, so an item seeded here needs a rental rate as well as a sale price, or one
// of the sheets would leave it out.
class ItemSearch : public PickerTest, public ::testing::WithParamInterface<ItemSheet> {};

TEST_P(ItemSearch, MatchesTheNameAloneLowerCasedAndUntrimmed)
{
    // The ladder's SKU holds "dri"; only names count.
    seedItems({{QStringLiteral("Cordless DRILL"), 1500, 9900, ItemStatus::available, 0, QStringLiteral("CD-1")},
               {QStringLiteral("Ladder"), 800, 5000, ItemStatus::available, 0, QStringLiteral("DRI-77")},
               {QStringLiteral("Tile saw"), 2000, 25000}});
    // One sheet serves all the cases below, so each search replaces the one before it and must not
    // narrow what that one left.
    const auto result = pickItemNow(GetParam());
    ItemPicker* sheet = waitForSheet<ItemPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    // "less d" matches across the blank inside "Cordless DRILL", while "drill " finds nothing
    // because no blank follows the name's last letter: the blank counts as typed. The empty text
    // comes last, after a search that hid a row, and must bring all three back.
    const QList<SearchCase> cases = {
        {QStringLiteral("dri"), {QStringLiteral("Cordless DRILL")}},
        {QStringLiteral("DrIlL"), {QStringLiteral("Cordless DRILL")}},
        {QStringLiteral("less d"), {QStringLiteral("Cordless DRILL")}},
        {QStringLiteral("drill "), {}},
        {QStringLiteral("CD-1"), {}},
        {QStringLiteral("a"), {QStringLiteral("Ladder"), QStringLiteral("Tile saw")}},
        {QString(), {QStringLiteral("Cordless DRILL"), QStringLiteral("Ladder"), QStringLiteral("Tile saw")}},
    };
    for (const SearchCase& c : cases) {
        search(sheet, c.text);
        EXPECT_EQ(titles(sheet), c.kept) << kindName(GetParam()).toStdString() << " sheet, search \""
                                         << c.text.toStdString() << '"';
    }
    // Searching is not choosing: the caller has had no answer after all the cases.
    EXPECT_EQ(result->calls, 0);
}

// A TEST_P runs only for the values it is instantiated with, so a further kind of item sheet would
// have to be listed here to be covered.
INSTANTIATE_TEST_SUITE_P(BothSheets, ItemSearch, ::testing::Values(ItemSheet::RentalCheckout, ItemSheet::Sale));

TEST_F(PickerTest, CustomerSheetMatchesNameOrBusinessNameInAnyCase)
{
    // Seeded out of name order, so the title check below shows that the sheet sorts and does not
    // just repeat the order of insertion.
    seedCustomer(QStringLiteral("Cy Park"), QStringLiteral("Park & Co"));
    seedCustomer(QStringLiteral("Ana Lima"), QStringLiteral("Northwind Traders"));
    seedCustomer(QStringLiteral("Bo Chen"));
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    // In name order, the business name under the name when there is one.
    ASSERT_EQ(titles(sheet), (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Bo Chen"), QStringLiteral("Cy Park")}));
    EXPECT_EQ(tileAt(sheet, 0).subtitle, QStringLiteral("Northwind Traders"));
    EXPECT_EQ(tileAt(sheet, 1).subtitle, QString());

    // "WIND t" and "& CO" occur only in business names. "park" is in both of Cy Park's names and
    // still gives one row. " chen" matches the blank inside "Bo Chen", but "chen " needs one after
    // it and finds none.
    const QList<SearchCase> cases = {
        {QStringLiteral("WIND t"), {QStringLiteral("Ana Lima")}},
        {QStringLiteral("& CO"), {QStringLiteral("Cy Park")}},
        {QStringLiteral("park"), {QStringLiteral("Cy Park")}},
        {QStringLiteral(" chen"), {QStringLiteral("Bo Chen")}},
        {QStringLiteral("chen "), {}},
        {QString(), {QStringLiteral("Ana Lima"), QStringLiteral("Bo Chen"), QStringLiteral("Cy Park")}},
    };
    for (const SearchCase& c : cases) {
        search(sheet, c.text);
        EXPECT_EQ(titles(sheet), c.kept) << "search \"" << c.text.toStdString() << '"';
    }
}

TEST_F(PickerTest, SearchFindsAnItemFromAPageReadAfterTheSheetOpened)
{
    // Numbers are padded to three digits, so name order is number order: Item 000 to 199 fill the
    // first page, 200 to 399 the second and 400 to 449 the third. The seeds carry a rate and no
    // sale price, which is enough for the checkout sheet used here.
    QList<ItemSeed> seeds;
    for (int i = 0; i < 450; ++i)
        seeds.append({QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), 100});
    seedItems(seeds);
    // Item 420 to 429 are on the third page of 200. The first page's read is queued behind
    // one hold, and a second hold is queued behind it before the first is let go: the next
    // pages are asked for only once the first is in, so they wait, and the search is surely
    // typed before the third page arrives.
    std::optional<DatabaseThreadHold> gate(std::in_place, database());
    const auto result = pickItemNow(ItemSheet::RentalCheckout);
    gate.reset();
    gate.emplace(database());
    // Also ends when the pick is answered without a sheet, so that failure shows at the null check
    // below instead of after a timeout.
    ASSERT_TRUE(spinUntil([&] { return openSheet<ItemPicker>() || result->calls > 0; }));
    ItemPicker* sheet = openSheet<ItemPicker>();
    ASSERT_NE(sheet, nullptr);

    // With only the first 200 rows in, nothing matches. Item 042 is among them, but its padding
    // zero keeps "item 42" out of its name.
    search(sheet, QStringLiteral("item 42"));
    EXPECT_EQ(sheet->source()->rowCount(), 200);
    EXPECT_EQ(sheet->filter()->rowCount(), 0);
    gate->release();
    QStringList third;
    for (int i = 420; i < 430; ++i)
        third << QStringLiteral("Item %1").arg(i);
    // The search is not typed again: rows that arrive later must pass through the filter already
    // set. The titles are compared whole, so the wait ends only once all ten are there, in order.
    ASSERT_TRUE(spinUntil([&] { return titles(sheet) == third; })) << titles(sheet).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(sheet->source()->rowCount(), 450);

    // Row 5 counts within the filtered list, where it is Item 425. Taken as a row of the
    // unfiltered source it would be Item 005, so the name checked below shows that the click is
    // mapped through the filter.
    clickRow(sheet, 5);
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    ASSERT_TRUE(result->value.has_value());
    EXPECT_EQ(result->value->name, QStringLiteral("Item 425"));
    EXPECT_EQ(openSheet<ItemPicker>(), nullptr);
}

// ---------------------------------------------------------------------------------------
// What each sheet offers

TEST_F(PickerTest, SaleSheetOffersEveryPricedItemButSoldOrRentedOnes)
{
    // Each item stands for one case. Amp, Cello and Drum have a price and a status that may be
    // sold, Drum even while under repair. Bass and Flute are priced but rented or sold, and Gong
    // is available but has a rate and no sale price.
    seedItems({{QStringLiteral("Amp"), 0, 5000, ItemStatus::available},
               {QStringLiteral("Bass"), 0, 7000, ItemStatus::rented},
               {QStringLiteral("Cello"), 0, 12000, ItemStatus::forSale},
               {QStringLiteral("Drum"), 0, 3000, ItemStatus::unavailable},
               {QStringLiteral("Flute"), 0, 4000, ItemStatus::sold},
               {QStringLiteral("Gong"), 500, 0, ItemStatus::available}});
    const auto result = pickItemNow(ItemSheet::Sale);
    ItemPicker* sheet = waitForSheet<ItemPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    EXPECT_EQ(sheet->title(), QStringLiteral("Add item to sale"));
    EXPECT_EQ(sheet->searchField()->placeholderText(), QStringLiteral("Search"));
    // Bass is out on a rental: the customer has it, so it is not offered.
    ASSERT_EQ(titles(sheet), (QStringList{QStringLiteral("Amp"), QStringLiteral("Cello"), QStringLiteral("Drum")}));
    // Amounts are seeded in hundredths, so 5000 reads USD50.00. The entries follow the order of
    // the titles checked above, one for each row.
    const QStringList subtitles = {QStringLiteral("Available \u2022 USD50.00"),
                                   QStringLiteral("For sale \u2022 USD120.00"),
                                   QStringLiteral("Unavailable / repair \u2022 USD30.00")};
    for (int row = 0; row < subtitles.size(); ++row)
        EXPECT_EQ(tileAt(sheet, row).subtitle, subtitles[row]);
}

TEST_F(PickerTest, CheckoutSheetOffersAvailableItemsWithARate)
{
    // Canoe, Kayak and Trailer are available and have a rate. Paddle and Tent have a rate but the
    // wrong status, and Raft is available but has only a sale price.
    seedItems({{QStringLiteral("Canoe"), 2500, 0, ItemStatus::available, 10000, {}, RateUnit::week},
               {QStringLiteral("Kayak"), 1200, 0, ItemStatus::available, 0, {}, RateUnit::hour},
               {QStringLiteral("Paddle"), 300, 0, ItemStatus::rented},
               {QStringLiteral("Raft"), 0, 9000, ItemStatus::available},
               {QStringLiteral("Tent"), 900, 0, ItemStatus::unavailable},
               {QStringLiteral("Trailer"), 5000, 0, ItemStatus::available, 1, {}, RateUnit::flat}});
    const auto result = pickItemNow(ItemSheet::RentalCheckout);
    ItemPicker* sheet = waitForSheet<ItemPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    EXPECT_EQ(sheet->title(), QStringLiteral("Add item"));
    EXPECT_EQ(sheet->searchField()->placeholderText(), QStringLiteral("Search available items"));
    ASSERT_EQ(titles(sheet), (QStringList{QStringLiteral("Canoe"), QStringLiteral("Kayak"), QStringLiteral("Trailer")}));
    // The deposit is shown only when it is above zero: 10000 gives USD100.00, Kayak's 0 leaves
    // that part out, and Trailer's 1, the smallest amount, still appears as USD0.01. The unit
    // changes the wording too, since a flat rate has no "per".
    EXPECT_EQ(tileAt(sheet, 0).subtitle, QStringLiteral("USD25.00 per week \u2022 deposit USD100.00"));
    EXPECT_EQ(tileAt(sheet, 1).subtitle, QStringLiteral("USD12.00 per hour"));
    EXPECT_EQ(tileAt(sheet, 2).subtitle, QStringLiteral("USD50.00 flat rate \u2022 deposit USD0.01"));
}

// Runs on both sheets, since each has to leave out the items the calling form already holds.
class ItemsOnTheForm : public PickerTest, public ::testing::WithParamInterface<ItemSheet> {};

TEST_P(ItemsOnTheForm, AreNotOfferedAgain)
{
    // All three have a rate and a price, so either sheet would offer them. Chair and Desk can then
    // be missing only because their ids were passed as already chosen.
    const QList<InventoryItem> items = seedItems({{QStringLiteral("Bench"), 700, 4000},
                                                  {QStringLiteral("Chair"), 200, 1500},
                                                  {QStringLiteral("Desk"), 900, 8000}});
    // Indexes into the list returned by seedItems, so it relies on that list keeping the order of
    // the seeds.
    const auto result = pickItemNow(GetParam(), {items[1].id, items[2].id});
    ItemPicker* sheet = waitForSheet<ItemPicker>(*result);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(titles(sheet), QStringList{QStringLiteral("Bench")});
}

INSTANTIATE_TEST_SUITE_P(BothSheets, ItemsOnTheForm, ::testing::Values(ItemSheet::RentalCheckout, ItemSheet::Sale));

// One situation in which an item sheet has no row to offer, with the message the user should see
// instead.
struct NothingOffered {
    // Becomes part of the test's name, so it must be unique in the suite and hold only characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    ItemSheet kind;
    // Must not be empty when lastOneOnTheForm is set, because the test then takes the last item
    // seeded. That item has to be the only one the sheet would offer.
    QList<ItemSeed> seeds;
    bool lastOneOnTheForm; // the only item offered is already on the form
    QString message;
};

// Named in test output by its case, not as raw bytes (padding included).
void PrintTo(const NothingOffered& c, std::ostream* out)
{
    *out << c.name;
}

class NothingToOffer : public PickerTest, public ::testing::WithParamInterface<NothingOffered> {};

// The sheet must not flash up and close again: the pick answers none, once, and the reason goes to
// the snack bar.
TEST_P(NothingToOffer, OpensNoSheetAndSaysWhy)
{
    const NothingOffered& c = GetParam();
    const QList<InventoryItem> items = seedItems(c.seeds);
    // The last item is read only when the case asks for it, which lets emptyShop run with no items
    // at all.
    const auto result = pickItemNow(c.kind, c.lastOneOnTheForm ? QStringList{items.last().id} : QStringList{});
    // Waits for either outcome, so a sheet that opens by mistake fails the next check at once
    // instead of running into the timeout.
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0 || openSheet<ItemPicker>(); }));
    EXPECT_EQ(openSheet<ItemPicker>(), nullptr);
    EXPECT_EQ(result->calls, 1);
    EXPECT_FALSE(result->value.has_value());
    EXPECT_EQ(snackText(), c.message);
    settle();
    // Finds any item sheet under the window, shown or hidden, so one that was built to wait for
    // its rows must be gone by now and not merely out of sight.
    EXPECT_TRUE(window->findChildren<ItemPicker*>().isEmpty());
}

// The seeds mix reasons for being left out. In everyRentableItemRented two items have a rate but
// are out, and the third is available without a rate. In lastRentableOnTheForm only Saw could be
// offered, and as the last seed it is the one put on the form. The closing lambda names each test
// after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToOffer,
    ::testing::Values(
        NothingOffered{"everyRentableItemRented", ItemSheet::RentalCheckout,
                       {{QStringLiteral("Drill"), 1500, 0, ItemStatus::rented},
                        {QStringLiteral("Saw"), 2000, 0, ItemStatus::rented},
                        {QStringLiteral("Vase"), 0, 3000, ItemStatus::available}},
                       false, kNoRentable},
        NothingOffered{"emptyShop", ItemSheet::RentalCheckout, {}, false, kNoRentable},
        NothingOffered{"lastRentableOnTheForm", ItemSheet::RentalCheckout,
                       {{QStringLiteral("Drill"), 1500, 0, ItemStatus::rented}, {QStringLiteral("Saw"), 2000}}, true,
                       kNoRentable},
        NothingOffered{"soldOrUnpriced", ItemSheet::Sale,
                       {{QStringLiteral("Lamp"), 0, 4000, ItemStatus::sold}, {QStringLiteral("Tent"), 900, 0}}, false,
                       kNoSellable},
        NothingOffered{"lastSellableOnTheForm", ItemSheet::Sale, {{QStringLiteral("Lamp"), 0, 4000}}, true,
                       kNoSellable}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// No match, choosing and dismissing

TEST_F(PickerTest, WhenNothingMatchesTheSaleSheetSaysSoAndTheCheckoutSheetShowsAnEmptyList)
{
    // Both items have a rate and a price, so the two sheets start from the same rows and differ
    // only in what they show when none is left.
    seedItems({{QStringLiteral("Projector"), 4000, 30000}, {QStringLiteral("Screen"), 1000, 9000}});
    for (const ItemSheet kind : {ItemSheet::Sale, ItemSheet::RentalCheckout}) {
        SCOPED_TRACE(kindName(kind).toStdString());
        const auto result = pickItemNow(kind);
        ItemPicker* sheet = waitForSheet<ItemPicker>(*result);
        ASSERT_NE(sheet, nullptr);
        // May be null on the checkout sheet. The checks accept a label that is missing or hidden
        // there, while the sale sheet must have one.
        auto* noMatches = sheet->findChild<QLabel*>(QStringLiteral("noMatchingItems"));

        search(sheet, QStringLiteral("zebra"));
        EXPECT_EQ(sheet->filter()->rowCount(), 0);
        if (kind == ItemSheet::Sale) {
            ASSERT_NE(noMatches, nullptr);
            EXPECT_TRUE(noMatches->isVisible());
            EXPECT_EQ(noMatches->text(), QStringLiteral("No matching items."));
            EXPECT_FALSE(sheet->listView()->isVisible());
        } else {
            EXPECT_TRUE(noMatches == nullptr || !noMatches->isVisible());
            EXPECT_TRUE(sheet->listView()->isVisible());
        }

        // A search that matches again has to undo the empty state: the list returns and the
        // message goes.
        search(sheet, QStringLiteral("scr"));
        EXPECT_EQ(titles(sheet), QStringList{QStringLiteral("Screen")});
        EXPECT_TRUE(sheet->listView()->isVisible());
        EXPECT_TRUE(noMatches == nullptr || !noMatches->isVisible());

        // The next round opens another sheet in the same window, so this one is dismissed and the
        // event loop run before the loop goes on.
        QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
        settle();
    }
}

// The two ways to choose a row; both must end in the same answer.
enum class Choice { Click, EnterKey };

class ChoosingACustomer : public PickerTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(ChoosingACustomer, ClosesTheSheetWithThatCustomer)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    // Second in name order, so Bo is row 1 of the full list, and a sheet that simply answered with
    // its first row would fail.
    const Customer bo = seedCustomer(QStringLiteral("Bo Chen"), QStringLiteral("Chen Builders"));
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    // The click takes row 1 of the unfiltered list. The keyboard path first searches for a word of
    // Bo's business name, which makes Bo the only row and so the one that Down reaches.
    if (GetParam() == Choice::Click) {
        clickRow(sheet, 1);
    } else {
        // From the search field down to the first row kept, then Enter.
        search(sheet, QStringLiteral("builders"));
        QTest::keyClick(sheet->searchField(), Qt::Key_Down);
        // Sent straight to the list, so it chooses a customer only if the Down key before it has
        // given the list a current row.
        QTest::keyClick(sheet->listView(), Qt::Key_Return);
    }
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    EXPECT_EQ(result->calls, 1);
    ASSERT_TRUE(result->value.has_value());
    EXPECT_EQ(result->value->id, bo.id);
    EXPECT_EQ(result->value->businessName, QStringLiteral("Chen Builders"));
    EXPECT_EQ(openSheet<CustomerPicker>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ClickOrEnter, ChoosingACustomer, ::testing::Values(Choice::Click, Choice::EnterKey));

// The customer sheet and the two item sheets under one type, so that a single parameter can select
// any of them.
enum class Sheet { Customer, Rental, Sale };
// The two ways to leave a sheet without choosing.
enum class Dismissal { EscapeKey, OutsideClick };

// Takes a pair: the sheet to open and the way to dismiss it.
class Dismissing : public PickerTest, public ::testing::WithParamInterface<std::tuple<Sheet, Dismissal>> {};

TEST_P(Dismissing, AnswersNone)
{
    const auto [kind, dismissal] = GetParam();
    seedCustomer(QStringLiteral("Ana Lima"));
    seedItems({{QStringLiteral("Bench"), 700, 4000}});
    // Only one of these two is set, according to the sheet under test. Further down, a null
    // customer means that the answer is read from the item.
    std::shared_ptr<PickResult<Customer>> customer;
    std::shared_ptr<PickResult<InventoryItem>> item;
    PickerSheet* sheet = nullptr;
    if (kind == Sheet::Customer) {
        customer = pickCustomerNow();
        sheet = waitForSheet<CustomerPicker>(*customer);
    } else {
        item = pickItemNow(kind == Sheet::Sale ? ItemSheet::Sale : ItemSheet::RentalCheckout);
        sheet = waitForSheet<ItemPicker>(*item);
    }
    ASSERT_NE(sheet, nullptr);
    // A row was there to choose, so the empty answer below comes from the dismissal and not from a
    // sheet with nothing to offer.
    ASSERT_EQ(sheet->filter()->rowCount(), 1);
    // The sheet opened with the search field ready for typing.
    EXPECT_TRUE(sheet->searchField()->hasFocus());

    if (dismissal == Dismissal::EscapeKey) {
        QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    } else {
        // The click lands halfway across the overlay, 10 pixels from its top. That is outside the
        // panel only while the panel starts lower down, so its position is checked first;
        // otherwise the click would hit the sheet itself.
        ModalOverlay* overlay = ModalOverlay::enclosing(sheet);
        ASSERT_NE(overlay, nullptr);
        ASSERT_GT(overlay->panel()->y(), 10);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() / 2, 10));
    }
    const auto calls = [&] { return customer ? customer->calls : item->calls; };
    ASSERT_TRUE(spinUntil([&] { return calls() > 0; }));
    EXPECT_EQ(calls(), 1);
    EXPECT_FALSE(customer ? customer->value.has_value() : item->value.has_value());
    EXPECT_EQ(openSheet<PickerSheet>(), nullptr);
    // Closing goes on after the answer, so the event loop runs once more to catch a second answer
    // given on the way out.
    settle();
    EXPECT_EQ(calls(), 1);
}

// Three sheets times two dismissals give six tests.
INSTANTIATE_TEST_SUITE_P(EverySheet, Dismissing,
                         ::testing::Combine(::testing::Values(Sheet::Customer, Sheet::Rental, Sheet::Sale),
                                            ::testing::Values(Dismissal::EscapeKey, Dismissal::OutsideClick)));

TEST_F(PickerTest, ListsGrowWithTheirRowsUpToTheirBound)
{
    // Thirty rows are more than either list can show within its bound, and the two-digit numbers
    // make "07" match just one chair and one guest.
    QList<ItemSeed> seeds;
    for (int i = 0; i < 30; ++i) {
        seeds.append({QStringLiteral("Chair %1").arg(i, 2, 10, QLatin1Char('0')), 500, 2000});
        seedCustomer(QStringLiteral("Guest %1").arg(i, 2, 10, QLatin1Char('0')));
    }
    seedItems(seeds);
    // As tall as the rows up to `bound`, then scrolling.
    const auto expectListBound = [](PickerSheet* sheet, int bound) {
        // Layout is settled before each measurement, as the height follows the rows only after the
        // event loop has run. With all rows the list stands at its bound and scrolls; with one row
        // left it shrinks below half of it, without collapsing to nothing, and has nothing to
        // scroll.
        QListView* list = sheet->listView();
        settle();
        EXPECT_EQ(list->height(), bound);
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
        search(sheet, QStringLiteral("07"));
        settle();
        EXPECT_EQ(sheet->filter()->rowCount(), 1);
        EXPECT_GT(list->height(), 0);
        EXPECT_LT(list->height(), bound / 2);
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    };

    const auto item = pickItemNow(ItemSheet::RentalCheckout);
    ItemPicker* itemSheet = waitForSheet<ItemPicker>(*item);
    ASSERT_NE(itemSheet, nullptr);
    // The two kinds of sheet have different bounds, 360 pixels here and 260 for customers, whose
    // sheet also holds the fields for adding one.
    expectListBound(itemSheet, 360);
    QTest::keyClick(itemSheet->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return item->calls > 0; }));
    settle();

    const auto customer = pickCustomerNow();
    CustomerPicker* customerSheet = waitForSheet<CustomerPicker>(*customer);
    ASSERT_NE(customerSheet, nullptr);
    expectListBound(customerSheet, 260);
}

// ---------------------------------------------------------------------------------------
// Adding a customer

TEST_F(PickerTest, AddingANameCreatesTheTrimmedCustomerAndChoosesIt)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    // The blanks around the name are typed on purpose: the answer and the stored row must both
    // hold "Dana Cole" without them.
    QTest::keyClicks(sheet->newNameField(), QStringLiteral("  Dana Cole \t"));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    ASSERT_TRUE(result->value.has_value());
    EXPECT_EQ(result->value->name, QStringLiteral("Dana Cole"));
    EXPECT_FALSE(result->value->id.isEmpty());
    EXPECT_TRUE(result->value->businessName.isEmpty());
    EXPECT_TRUE(result->value->createdAt.isValid());
    EXPECT_EQ(openSheet<CustomerPicker>(), nullptr);
    EXPECT_EQ(customerNamesStored(), (QStringList{QStringLiteral("Ana Lima|"), QStringLiteral("Dana Cole|")}));
    // Nothing may be stored under an empty id: the new customer needs its id before it is written.
    EXPECT_EQ(onDatabase([](AppDatabase& db) { return CustomerRepository(db).byId(QString()); }), std::nullopt);
    // Reads the row back by the id in the answer and compares whole customers, so what the caller
    // receives must equal what was stored, creation time included. A missing row gives an empty
    // optional and fails as well.
    const auto stored = onDatabase([id = result->value->id](AppDatabase& db) { return CustomerRepository(db).byId(id); });
    EXPECT_EQ(stored, result->value);
}

TEST_F(PickerTest, AddingOnlyBlanksDoesNothing)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    // The button and the Return key are both tried, as either could start an add.
    QTest::keyClicks(sheet->newNameField(), QStringLiteral("   "));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    QTest::keyClick(sheet->newNameField(), Qt::Key_Return);
    EXPECT_FALSE(sheet->addButton()->isBusy());
    // Read after anything the clicks could have sent to the database thread.
    EXPECT_EQ(customerNamesStored(), QStringList{QStringLiteral("Ana Lima|")});
    // The same sheet must still be there, with no message and no answer, so the user can go on
    // typing.
    EXPECT_EQ(openSheet<CustomerPicker>(), sheet);
    EXPECT_EQ(snackText(), QString());
    EXPECT_EQ(result->calls, 0);
}

TEST_F(PickerTest, AFailedAddKeepsTheSheetOpenAndShowsTheError)
{
    // The trigger refuses inserts but leaves reads alone, so the sheet opens as usual and only the
    // add fails. No customer is seeded either: unlike the item sheets, this one opens with no
    // rows, since a customer can be added from it.
    onDatabase([](AppDatabase& db) {
        db.execute(QStringLiteral("CREATE TRIGGER refuse_customers BEFORE INSERT ON customers "
                                  "BEGIN SELECT RAISE(ABORT, 'customers are closed today'); END"));
    });
    const auto result = pickCustomerNow();
    CustomerPicker* sheet = waitForSheet<CustomerPicker>(*result);
    ASSERT_NE(sheet, nullptr);

    QTest::keyClicks(sheet->newNameField(), QStringLiteral("Eve Stone"));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !snackText().isEmpty(); }));
    // The user sees the sentence chosen for the error code, not the text raised by the trigger.
    EXPECT_EQ(snackText(), databaseErrorSentence(SQLITE_CONSTRAINT_TRIGGER));
    // After the failure the button is free again and the typed name is kept, so the user can try
    // once more without retyping.
    EXPECT_FALSE(sheet->addButton()->isBusy());
    EXPECT_EQ(openSheet<CustomerPicker>(), sheet);
    EXPECT_EQ(sheet->newNameField()->text(), QStringLiteral("Eve Stone"));
    EXPECT_EQ(result->calls, 0);
}

// ---------------------------------------------------------------------------------------
// Before the sheet opens

TEST_F(PickerTest, NoSheetOpensWhenTheCallingScreenIsGoneOnceTheCustomersAreRead)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    // Keeps the customers' read from finishing until the screen has been deleted, which fixes the
    // order of the two events.
    DatabaseThreadHold gate(database());
    const auto result = pickCustomerNow();
    delete screen.data();
    gate.release();
    // The caller is still answered, once and with none, even though the screen it asked from no
    // longer exists.
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    EXPECT_FALSE(result->value.has_value());
    settle();
    EXPECT_TRUE(window->findChildren<CustomerPicker*>().isEmpty());
    EXPECT_EQ(result->calls, 1);
}

TEST_F(PickerTest, AWaitingSheetTornDownWithItsWindowNeverAnswersFromItsDestructor)
{
    seedCustomer(QStringLiteral("Ana Lima"));
    // Declared outside the block because it is read again after the window is gone.
    std::optional<std::shared_ptr<PickResult<Customer>>> result;
    {
        // Blocks the read while the window is destroyed. Leaving the block ends the hold, and the
        // read then runs for a sheet that no longer exists.
        DatabaseThreadHold gate(database());
        result = pickCustomerNow();
        // The window closes while the sheet still waits for its first page: the caller's
        // callback must not run amid the teardown of the widgets it may touch.
        window.reset();
        EXPECT_EQ((*result)->calls, 0);
    }
    // The read the sheet was waiting for has finished and its answer has been delivered.
    onDatabase([](AppDatabase&) {});
    settle();
    // The late rows must not lead to an answer either. This differs from losing only the calling
    // screen, where the pick does answer none.
    EXPECT_EQ((*result)->calls, 0);
}

TEST_F(PickerTest, AFailedReadOpensNoSheet)
{
    // Without the table the read of the first page fails, so the sheet never gets the rows it
    // waits for before opening.
    onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("DROP TABLE inventory_items")); });
    const auto result = pickItemNow(ItemSheet::Sale);
    // A failed read must still answer, with none, or the caller would wait forever.
    ASSERT_TRUE(spinUntil([&] { return result->calls > 0; }));
    EXPECT_FALSE(result->value.has_value());
    // The owner's words, not SQLite's ("no such table: inventory_items").
    EXPECT_EQ(snackText(), databaseErrorSentence(SQLITE_ERROR));
    EXPECT_EQ(openSheet<ItemPicker>(), nullptr);
}

} // namespace

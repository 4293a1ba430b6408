// The agreement templates, their editor and the signing page, driven as the owner uses them,
// over a real database file and a documents folder of each test's own.
#include "screen_fixture.h"
#include "widgets/document_sheet.h"

#include "core/dates.h"
#include "core/file_store.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/customer_repository.h"
#include "backups/backup_folder.h"
#include "data/schema.h"
#include "features/agreements/agreement_sign_screen.h"
#include "features/agreements/agreement_signing.h"
#include "features/agreements/agreement_templates_screen.h"
#include "features/agreements/template_editor.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "backups/backup_service.h"
#include "support/pdf_probe.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"
#include "widgets/app_dialog.h"
#include "widgets/busy_button.h"
#include "widgets/chip.h"
#include "widgets/chip_group.h"
#include "widgets/empty_state.h"
#include "widgets/floating_action_button.h"
#include "widgets/form_field.h"
#include "widgets/history_row.h"
#include "widgets/section_card.h"
#include "widgets/signature_pad.h"
#include "widgets/switch_row.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tallimor::test {
namespace {

// The defaulted comparison lets whole lists of rows be compared at once, so order, titles and
// subtitles are all checked together.
struct Row {
    QString title;
    QString subtitle;
    bool operator==(const Row&) const = default;
};

// Runs the screens through the router of the base fixture. Helpers that read the window return
// null or an empty list when the page they want is not on show, so they can be polled, and the
// stored... helpers and their like read the database directly to check what was really saved.
class AgreementScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        // The new documents folder has to be in place before the base fixture is set up, so that
        // whatever it builds already uses this test's folder.
        documents = TempHome::freshDocumentsFolder();
        ScreenTest::SetUp();
    }

    // ---- templates ----

    AgreementTemplatesScreen* openTemplates()
    {
        auto* screen = open<AgreementTemplatesScreen>(QStringLiteral("/settings/agreements"));
        // The null check comes first, so a page that did not open is reported as a failure and not
        // dereferenced. The caller gets the null and has to check it.
        EXPECT_TRUE(screen && spinUntil([&] { return screen->body()->face() == AsyncView::Face::Content; }));
        return screen;
    }

    // The cards of the templates page on show.
    QList<Row> rowsShown()
    {
        QList<Row> rows;
        auto* screen = shownScreen<AgreementTemplatesScreen>();
        // An empty list stands for "not there yet" as well as for "no templates". listShows relies
        // on this to poll through page changes and loading.
        if (!screen || screen->body()->face() != AsyncView::Face::Content)
            return rows;
        for (HistoryRow* row : screen->findChildren<HistoryRow*>(QStringLiteral("templateRow")))
            rows << Row{row->title(), row->subtitle()};
        return rows;
    }

    // Waits for the templates page to show `expected`, as it does after a refresh.
    ::testing::AssertionResult listShows(const QList<Row>& expected)
    {
        if (spinUntil([&] { return rowsShown() == expected; }))
            return ::testing::AssertionSuccess();
        // The rows are read again for the message, so it tells what was on show once the waiting
        // had ended.
        auto failure = ::testing::AssertionFailure() << "the list shows";
        for (const Row& row : rowsShown())
            failure << " {" << row.title.toStdString() << " | " << row.subtitle.toStdString() << '}';
        return failure;
    }

    // Opens the editor from the templates page: a card's, or the new template's.
    TemplateEditor* openEditor(const QString& name = {})
    {
        // Uses the templates page if it is already on show and opens it otherwise, so a test can
        // call this repeatedly without navigating in between.
        auto* list = shownScreen<AgreementTemplatesScreen>();
        if (!list)
            list = openTemplates();
        if (!list)
            return nullptr;
        // No name means a new template, through the floating button. Otherwise the card with that
        // title is pressed; should two cards share a title, the later one wins.
        if (name.isEmpty()) {
            QTest::mouseClick(list->findChild<FloatingActionButton*>(QStringLiteral("newTemplate")), Qt::LeftButton);
        } else {
            HistoryRow* card = nullptr;
            for (HistoryRow* row : list->findChildren<HistoryRow*>(QStringLiteral("templateRow")))
                card = row->title() == name ? row : card;
            EXPECT_TRUE(card) << name.toStdString();
            if (!card)
                return nullptr;
            QTest::mouseClick(card, Qt::LeftButton);
        }
        settle();
        auto* editor = shownScreen<TemplateEditor>();
        EXPECT_TRUE(editor);
        return editor;
    }

    // Presses "Save" and waits for the editor to close, or, when it must stay, for the
    // press to have been handled.
    void save(TemplateEditor* editor, bool closes = true)
    {
        // When the editor must stay there is no event to wait for, so the queued events are run
        // once and the caller checks that the page is still the same. A failed ASSERT in here
        // leaves only this helper, and the test goes on.
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("saveAction")), Qt::LeftButton);
        if (closes)
            ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementTemplatesScreen>() != nullptr; }));
        else
            ASSERT_TRUE(runQueuedEvents());
    }

    static QString titleOf(QWidget* screen) { return screen->findChild<AppBar*>()->title(); }
    static SwitchRow* defaultSwitch(TemplateEditor* editor)
    {
        return editor->findChild<SwitchRow*>(QStringLiteral("templateIsDefault"));
    }
    static QToolButton* deleteButton(TemplateEditor* editor)
    {
        // Null when the editor offers no delete, and the tests use exactly that as the answer for
        // new and default templates.
        return editor->findChild<QToolButton*>(QStringLiteral("deleteTemplate"));
    }

    QList<AgreementTemplate> storedTemplates()
    {
        return onDatabase([](AppDatabase& db) { return AgreementRepository(db).templates(); });
    }

    AppDialog* openDialog()
    {
        AppDialog* found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            // Dialogs already answered may still be children of the window, so finished ones are
            // passed over and an unfinished one is returned.
            for (AppDialog* dialog : window->findChildren<AppDialog*>())
                found = dialog->isFinished() ? found : dialog;
            return found != nullptr;
        }));
        return found;
    }

    // Back from an editor with changes, answering "Discard".
    void leaveDiscarding()
    {
        // Needs an editor with unsaved changes: without them no dialog opens and the wait in
        // openDialog fails.
        router->back();
        answer(openDialog(), "discardChanges");
        ASSERT_TRUE(spinUntil([&] { return shownScreen<TemplateEditor>() == nullptr; }));
    }

    static void answer(AppDialog* dialog, const char* button)
    {
        // Takes the result of openDialog as it comes, so a dialog that never opened fails here and
        // is not dereferenced. The button is given by its object name, not by its text.
        ASSERT_TRUE(dialog);
        auto* pressed = dialog->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_TRUE(pressed) << button;
        QTest::mouseClick(pressed, Qt::LeftButton);
        settle();
    }

    // ---- agreements ----

    // A rental of a tent for Ann Lee, without an invoice.
    Rental rentTent(const QString& customerName = QStringLiteral("Ann Lee"))
    {
        // The name is captured by value because the work runs on the database thread. Customer and
        // item are seeded before the rental and its line, which refer to them by id. Each call
        // makes a new set of all of them, so a test can have several rentals.
        return onDatabase([customerName](AppDatabase& db) {
            const Customer ann = seedCustomer(db, customerName);
            const InventoryItem tent = seedItem(db, QStringLiteral("Tent"));
            const Rental rental = seedRental(db, ann.id);
            seedRentalLine(db, rental.id, tent.id);
            return rental;
        });
    }

    std::optional<SignedAgreement> agreementOf(const QString& rentalId)
    {
        return onDatabase([rentalId](AppDatabase& db) { return AgreementRepository(db).forRental(rentalId); });
    }

    qint64 agreementCount()
    {
        return onDatabase([](AppDatabase& db) { return countRows(db, QStringLiteral("signed_agreements")); });
    }

    // Opens a rental's agreement from its rental's page and waits until it is found or made.
    AgreementSignScreen* openAgreement(const QString& rentalId)
    {
        // Going to the rental first puts its page underneath, so that closing the agreement after
        // signing leads back to the rental. Then both conditions are awaited: the agreement has
        // been prepared and the body has left its loading face.
        router->go(QStringLiteral("/rentals/") + rentalId);
        settle();
        EXPECT_TRUE(router->push(QStringLiteral("/rentals/") + rentalId + QStringLiteral("/agreement")));
        settle();
        auto* screen = shownScreen<AgreementSignScreen>();
        EXPECT_TRUE(screen && spinUntil([&] { return screen->isPrepared() && screen->body()->face() != AsyncView::Face::Loading; }));
        return screen;
    }

    static QString labelText(QWidget* screen, const char* name)
    {
        auto* label = screen->findChild<QLabel*>(QLatin1String(name));
        // A missing label yields a text that no screen shows, such as "<no signedBy>", so a failed
        // comparison names the label that was not found.
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }

    // A signature drawn with the mouse across the pad.
    static void sign(SignaturePad* pad)
    {
        const auto send = [pad](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
            // In a mouse move no single button is the cause, so the event's own button is NoButton
            // and the pressed one is given only in the held buttons. Press and release name the
            // left button as their cause.
            QMouseEvent event(type, at, pad->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              held, Qt::NoModifier);
            QApplication::sendEvent(pad, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(30, 150), Qt::LeftButton);
        // Draws a zigzag and not a flat line: x % 40 runs 0, 10, 20, 30 and starts again, so y
        // goes 150, 140, 130, 120 and back to 150 at x = 80. It ends at x = 300 with y = 130.
        for (int x = 40; x <= 300; x += 10)
            send(QEvent::MouseMove, QPointF(x, 150 - (x % 40)), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(300, 140), Qt::NoButton);
    }

    void pressSave(AgreementSignScreen* screen)
    {
        auto* save = screen->findChild<BusyButton*>(QStringLiteral("saveSignature"));
        ASSERT_TRUE(save);
        // A click on a disabled button does nothing, so without this check the failure would only
        // show later, in some wait that never ends well.
        ASSERT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
    }

    // This test's documents folder, kept to check that the signature's image is stored inside it.
    QString documents;
};

// ---------------------------------------------------------------- templates

// Every save raises the version by one, changed or not; a new template starts at v1; one
// saved as default takes the flag from every other; with the flag turned off there is no
// default at all, and the list is by name.
TEST_F(AgreementScreens, TheListFollowsTheVersionAndDefaultRules)
{
    openTemplates();
    EXPECT_TRUE(listShows({{QStringLiteral("Standard rental agreement"), QStringLiteral("v1 \u2022 default")}}));

    TemplateEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(titleOf(editor), QStringLiteral("New template"));
    EXPECT_EQ(field(editor, "templateBody")->text(), schema::defaultTemplateBody()) << "a new template starts from the standard text";
    EXPECT_FALSE(defaultSwitch(editor)->isChecked());
    EXPECT_EQ(deleteButton(editor), nullptr);
    // The spaces around the name are on purpose: the list and the stored row must both have it
    // without them.
    field(editor, "templateName")->setText(QStringLiteral("  Event terms "));
    defaultSwitch(editor)->setChecked(true);
    save(editor);
    EXPECT_TRUE(listShows({{QStringLiteral("Event terms"), QStringLiteral("v1 \u2022 default")},
                           {QStringLiteral("Standard rental agreement"), QStringLiteral("v1")}}));

    // Two saves without any edit take the version from v1 to v2 and from v2 to v3. The other
    // template must keep its version and its default flag meanwhile.
    for (const char* expected : {"v2", "v3"}) {
        editor = openEditor(QStringLiteral("Standard rental agreement"));
        ASSERT_TRUE(editor);
        EXPECT_EQ(titleOf(editor), QStringLiteral("Edit template"));
        save(editor); // unchanged
        EXPECT_TRUE(listShows({{QStringLiteral("Event terms"), QStringLiteral("v1 \u2022 default")},
                               {QStringLiteral("Standard rental agreement"), QString::fromLatin1(expected)}}));
    }

    editor = openEditor(QStringLiteral("Event terms"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(defaultSwitch(editor)->isChecked());
    defaultSwitch(editor)->setChecked(false);
    save(editor);
    // Saving the flag turned off raises this template to v2 like any other save. The flag is not
    // handed on to the standard template, which stays at v3 without it.
    EXPECT_TRUE(listShows({{QStringLiteral("Event terms"), QStringLiteral("v2")},
                           {QStringLiteral("Standard rental agreement"), QStringLiteral("v3")}}));

    // Read from the database and not from the page, so that the flags and the name are checked as
    // they were saved.
    const QList<AgreementTemplate> stored = storedTemplates();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored[0].isDefault || stored[1].isDefault);
    EXPECT_EQ(stored[0].name, QStringLiteral("Event terms")) << "the name is stored trimmed";
}

// The default template offers no delete; another one asks first, and what was filled from
// it stays as it was.
TEST_F(AgreementScreens, OnlyANonDefaultTemplateIsDeletedAndOnlyAfterConfirming)
{
    const Rental rental = rentTent();
    // The agreement is made before the template goes and kept as a value, to be compared whole
    // with the stored one at the end.
    const SignedAgreement filled = onDatabase([rental](AppDatabase& db) {
        AgreementRepository repo(db);
        AgreementTemplate lease;
        lease.name = QStringLiteral("Lease");
        lease.body = QStringLiteral("Lease for {{customer_name}}.");
        // The saved template replaces the local one, so the agreement is made from the template as
        // it was stored and not from the draft.
        lease = repo.saveTemplate(lease);
        const Customer ann = *CustomerRepository(db).byId(rental.customerId);
        return repo.generateForRental({}, ann, 0, {}, rental, lease);
    });

    openTemplates();
    TemplateEditor* editor = openEditor(QStringLiteral("Standard rental agreement"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(deleteButton(editor), nullptr) << "the default template cannot be deleted";
    // Nothing was edited, so going back closes the editor without asking.
    router->back();
    settle();

    editor = openEditor(QStringLiteral("Lease"));
    ASSERT_TRUE(editor && deleteButton(editor));
    EXPECT_LT(deleteButton(editor)->x(), editor->findChild<QPushButton*>(QStringLiteral("saveAction"))->x())
        << "delete comes before Save";
    QTest::mouseClick(deleteButton(editor), Qt::LeftButton);
    AppDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Delete template?"));
    EXPECT_EQ(labelText(dialog, "confirmDialogMessage"), QStringLiteral("Signed agreements already created are kept."));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"))->text(), QStringLiteral("Delete"));
    answer(dialog, "confirmDialogCancel");
    // The very same editor must still be on show, not a new one for the same template: cancelling
    // leaves the page untouched.
    EXPECT_EQ(shownScreen<TemplateEditor>(), editor);
    EXPECT_EQ(storedTemplates().size(), 2);

    QTest::mouseClick(deleteButton(editor), Qt::LeftButton);
    answer(openDialog(), "confirmDialogConfirm");
    ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementTemplatesScreen>() != nullptr; }));
    EXPECT_TRUE(listShows({{QStringLiteral("Standard rental agreement"), QStringLiteral("v1 \u2022 default")}}));
    // Compares every part that the agreement's own equality covers, so a deletion that reached
    // into the agreement in any of them would show.
    EXPECT_EQ(agreementOf(rental.id), filled);
}

// A name is needed and must be of a sensible length; the body is kept exactly as typed,
// whatever it holds, with a note when filling would leave some of it as written.
TEST_F(AgreementScreens, TheNameIsCheckedAndTheBodyIsSavedAsTyped)
{
    // The lead-in is 19 characters long, so the body has 100,019 of them. Its {{customer}} looks
    // like a placeholder but is none, which is what brings up the note.
    const QString hugeBody = QStringLiteral("Terms {{customer}} ") + QString(100000, QLatin1Char('x'));
    // A case counts as refused when either the snack or the name error is given. The note under
    // the body is independent of that and is expected for refused and accepted templates alike.
    const struct Case {
        const char* what;
        QString name;
        QString body;
        QString snack;      // the refusal, when refused by message
        QString nameError;  // the refusal, when refused at the field
        QString bodyNote;   // what the body field says under it
    } cases[] = {
        {"a name of spaces", QStringLiteral("   "), QStringLiteral("Body"), QStringLiteral("Give the template a name."), {},
         QStringLiteral("No placeholders: every agreement gets this text exactly as written.")},
        {"a name of 100,000 characters", QString(100000, QLatin1Char('n')), QStringLiteral("{{customer_name}}"), {},
         QStringLiteral("Keep the name to 200 characters or fewer."), {}},
        {"an empty body", QStringLiteral("Blank"), QString(), {}, {}, {}},
        {"a body of 100,000 characters with an unknown placeholder", QStringLiteral("Long"), hugeBody, {}, {},
         QStringLiteral("Not a placeholder, printed as written: {{customer}}")},
        {"no placeholders at all", QStringLiteral("Plain"), QStringLiteral("We lend, you return."), {}, {},
         QStringLiteral("No placeholders: every agreement gets this text exactly as written.")},
    };
    openTemplates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, as the accepted ones stay in the database: the three of them
        // take it from the one standard template to four.
        const qsizetype before = storedTemplates().size();
        TemplateEditor* editor = openEditor();
        ASSERT_TRUE(editor);
        field(editor, "templateName")->setText(c.name);
        field(editor, "templateBody")->setText(c.body);
        // Checked before saving, since the note has to follow the text as it is entered.
        EXPECT_EQ(field(editor, "templateBody")->helperText(), c.bodyNote);
        const bool refused = !c.snack.isEmpty() || !c.nameError.isEmpty();
        save(editor, !refused);
        if (refused) {
            EXPECT_EQ(shownScreen<TemplateEditor>(), editor);
            // Both places are checked in every refusal. The one not used is expected to be empty,
            // so a refusal may not appear twice.
            EXPECT_EQ(snackText(), c.snack);
            EXPECT_EQ(field(editor, "templateName")->error(), c.nameError);
            EXPECT_EQ(storedTemplates().size(), before);
            // The message is taken away so that the next case cannot read it as its own. The
            // editor still holds the typed text, so leaving it asks about the changes.
            hideCurrentSnack(window.get());
            leaveDiscarding();
            continue;
        }
        const QList<AgreementTemplate> stored = storedTemplates();
        ASSERT_EQ(stored.size(), before + 1);
        // Looked up by name because the list is not in the order of saving. Comparing with the
        // untouched c.name works as the accepted names have no spaces around them.
        const auto saved = std::find_if(stored.cbegin(), stored.cend(), [&](const AgreementTemplate& t) { return t.name == c.name; });
        ASSERT_NE(saved, stored.cend());
        EXPECT_EQ(saved->body, c.body);
        EXPECT_EQ(saved->version, 1);
    }
}

// A chip puts its placeholder where the owner is writing: at the cursor, over a selection,
// or at the end before the body had the cursor; the cursor then stands after it.
TEST_F(AgreementScreens, PlaceholderChipsInsertWhereTheCursorIs)
{
    // All cases start from "Dear , sign here.", 17 characters long. Position 5 is just before the
    // comma, and 7 to 16 covers "sign here" but not the full stop, which therefore stays behind
    // the inserted {{date_today}}.
    const struct Case {
        const char* what;
        int chip;             // in the order the placeholders are offered
        int cursor;           // -1: the body never had the cursor
        int selectionEnd;     // -1: nothing selected
        QString expected;
    } cases[] = {
        {"no cursor yet", 0, -1, -1, QStringLiteral("Dear , sign here.{{customer_name}}")},
        {"at the cursor", 0, 5, -1, QStringLiteral("Dear {{customer_name}}, sign here.")},
        {"over a selection", 7, 7, 16, QStringLiteral("Dear , {{date_today}}.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateEditor* editor = openEditor();
        ASSERT_TRUE(editor);
        QPlainTextEdit* body = field(editor, "templateBody")->plainTextEdit();
        body->setPlainText(QStringLiteral("Dear , sign here."));
        if (c.cursor >= 0) {
            // The click goes to the viewport, since that is the widget of a scroll area that
            // receives mouse events. Where it lands does not matter, because the exact position is
            // set right after. The case with -1 skips all of this, so its body never has the
            // focus.
            QTest::mouseClick(body->viewport(), Qt::LeftButton); // the body takes the cursor
            QTextCursor cursor = body->textCursor();
            // Without KeepAnchor this moves both ends of the cursor to 7. The second call then
            // moves only the free end to 16 and so makes the selection.
            cursor.setPosition(c.cursor);
            if (c.selectionEnd >= 0)
                cursor.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
            // textCursor returns a copy, so the changes have no effect on the editor until the
            // copy is set back.
            body->setTextCursor(cursor);
        }
        auto* chips = editor->findChild<ChipGroup*>(QStringLiteral("placeholderChips"));
        ASSERT_TRUE(chips);
        const AgreementPlaceholder placeholder = agreementPlaceholders()[c.chip];
        EXPECT_EQ(chips->chip(c.chip)->text(), QString(placeholder.token));
        EXPECT_EQ(chips->chip(c.chip)->toolTip(), QString(placeholder.description));
        QTest::mouseClick(chips->chip(c.chip), Qt::LeftButton);
        EXPECT_EQ(body->toPlainText(), c.expected);
        // The cursor must stand right behind the inserted text. In the second case the token
        // starts at 5 and is 17 characters long, so the position is 22.
        EXPECT_EQ(body->textCursor().position(), c.expected.indexOf(placeholder.token) + placeholder.token.size());
        EXPECT_FALSE(body->textCursor().hasSelection());
        leaveDiscarding();
    }
}

// Only a switch changed is still a change: leaving asks first.
TEST_F(AgreementScreens, LeavingAfterFlippingTheDefaultSwitchAsksFirst)
{
    openTemplates();
    TemplateEditor* editor = openEditor(QStringLiteral("Standard rental agreement"));
    ASSERT_TRUE(editor);
    // A freshly opened template counts as unchanged, so the change seen two lines below comes from
    // the switch alone.
    EXPECT_FALSE(editor->hasChanges());
    defaultSwitch(editor)->setChecked(false);
    EXPECT_TRUE(editor->hasChanges());
    router->back();
    AppDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("discardChangesDialog"));
    answer(dialog, "keepEditing");
    EXPECT_EQ(shownScreen<TemplateEditor>(), editor);
    // Changes are judged against what the editor was opened with, not by whether something was
    // touched: with the switch back on, leaving does not ask.
    defaultSwitch(editor)->setChecked(true);
    router->back();
    settle();
    EXPECT_NE(shownScreen<AgreementTemplatesScreen>(), nullptr) << "back to what it was: nothing to ask";
}

// ---------------------------------------------------------------- signing

TEST_F(AgreementScreens, OpeningTwiceMakesOneAgreementFromTheDefaultTemplate)
{
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(titleOf(screen), QStringLiteral("Rental agreement"));
    auto* section = screen->findChild<SectionCard*>(QStringLiteral("agreementSection"));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->title(), QStringLiteral("Standard rental agreement (v1)"));
    // Checks the filled text for the customer's name and the rented line, so a placeholder left
    // unfilled, or filled from another rental, would be noticed.
    const QString text = labelText(screen, "agreementText");
    EXPECT_TRUE(text.contains(QStringLiteral("and Ann Lee"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("the following: Rented item."))) << text.toStdString();
    EXPECT_EQ(field(screen, "signerNameField")->text(), QStringLiteral("Ann Lee"));
    EXPECT_NE(screen->findChild<SignaturePad*>(), nullptr);
    // Opening the page is enough to store an agreement: nothing has been signed or saved yet.
    EXPECT_EQ(agreementCount(), 1);

    // Leaving before it is ready, then opening again, still makes none more.
    router->back();
    settle();
    // There is no settle between the push and the back, so the page is left while its agreement
    // may still be in preparation.
    router->push(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/agreement"));
    router->back();
    settle();
    screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(labelText(screen, "agreementText"), text);
    EXPECT_EQ(agreementCount(), 1);
}

TEST_F(AgreementScreens, ThePdfActionShowsTheAgreementDocument)
{
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    auto* share = screen->findChild<QToolButton*>(QStringLiteral("shareAgreementPdf"));
    ASSERT_TRUE(share);
    QTest::mouseClick(share, Qt::LeftButton);
    DocumentSheet* sheet = nullptr;
    // The sheet opens in the window and not inside the screen, and it may take some time, so the
    // window is searched on each try. The agreement is still unsigned here, which does not keep it
    // from being shown as a document.
    ASSERT_TRUE(spinUntil([&] { return (sheet = window->findChild<DocumentSheet*>()) != nullptr; }));
    EXPECT_TRUE(sheet->fileName().startsWith(QStringLiteral("agreement-"))) << sheet->fileName().toStdString();
}

// The signature goes to the files folder as "sig-<id>.png", the agreement is signed with
// the customer's name when the field was emptied, and opening it again shows who signed.
TEST_F(AgreementScreens, SavingASignatureStoresItsImageAndSignsTheAgreement)
{
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    // Spaces alone count as an emptied field, so the customer's name is used for the signer.
    field(screen, "signerNameField")->setText(QStringLiteral("   "));
    sign(screen->findChild<SignaturePad*>());
    pressSave(screen);
    // The page closes by itself once the signature is stored, and the rental's page that
    // openAgreement put underneath comes back.
    ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementSignScreen>() == nullptr; }));
    EXPECT_EQ(snackText(), QStringLiteral("Agreement signed."));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/rentals/") + rental.id);

    const std::optional<SignedAgreement> agreement = agreementOf(rental.id);
    ASSERT_TRUE(agreement);
    EXPECT_TRUE(agreement->isSigned());
    EXPECT_EQ(agreement->signerName, QStringLiteral("Ann Lee"));
    // The name is built from the agreement's id, so each agreement has a file name of its own. The
    // row holds the full path to it.
    const QString file = QDir(filesDirPath()).filePath(QStringLiteral("sig-") + agreement->id + QStringLiteral(".png"));
    EXPECT_EQ(agreement->signaturePngPath, file);
    EXPECT_TRUE(file.startsWith(documents));
    // An image that could not be read has the size 0 by 0, so this comparison also proves that the
    // file is a readable picture.
    const QImage stored(file);
    EXPECT_EQ(stored.size(), QSize(SignaturePad::kExportWidth, SignaturePad::kExportHeight));

    screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(labelText(screen, "signedBy"), QStringLiteral("Signed by Ann Lee"));
    EXPECT_EQ(labelText(screen, "signedOn"), QStringLiteral("On ") + dates::formatTimestamp(*agreement->signedAt));
    auto* image = screen->findChild<QLabel*>(QStringLiteral("signatureImage"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(screen->findChild<SignaturePad*>(), nullptr) << "signed once, shown read-only";
    EXPECT_EQ(screen->findChild<BusyButton*>(QStringLiteral("saveSignature")), nullptr);
}

// A shop restored into another documents folder (another home folder, or another computer
// with its backup) keeps the signing computer's path; its signature is found by name in its
// own files folder, on the page and in the PDF, and never read from the old place, even
// while an image is there, nor when that place is gone.
TEST_F(AgreementScreens, ASignatureSurvivesARestoreIntoAnotherDocumentsFolder)
{
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    sign(screen->findChild<SignaturePad*>());
    pressSave(screen);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementSignScreen>() == nullptr; }));
    const std::optional<SignedAgreement> signedHere = agreementOf(rental.id);
    ASSERT_TRUE(signedHere && signedHere->isSigned());
    // Despite its name this is the path of the image on the signing computer, not a time. The rest
    // of the test uses it as "the old place".
    const QString signedAt = signedHere->signaturePngPath;
    // Loaded into memory now, because the cases below overwrite and then remove the file, and the
    // drawing is still needed for the comparison.
    const QImage drawn(signedAt);
    ASSERT_FALSE(drawn.isNull());

    BackupService& backups = *providers().backupServiceProvider.get();
    // Made after the signing, so that it contains the signed agreement. Both cases restore this
    // one backup.
    QFuture<BackupEntry> backedUp = backups.backUpNow();
    ASSERT_TRUE(waitForFuture(backedUp));
    const QString backup = backedUp.result().databasePath;

    // What the page and the PDF show of the restored shop; its PDF's images.
    const auto shown = [&](QImage& onPage, QList<QSize>& inPdf) {
        // The results go out through references because ASSERT needs a function that returns
        // nothing. When it stops early the outputs keep their empty values, and the comparisons in
        // the caller fail.
        AgreementSignScreen* page = openAgreement(rental.id);
        ASSERT_TRUE(page);
        ASSERT_EQ(labelText(page, "signedBy"), QStringLiteral("Signed by Ann Lee"));
        auto* image = page->findChild<QLabel*>(QStringLiteral("signatureImage"));
        ASSERT_TRUE(image);
        onPage = image->pixmap().toImage();
        // A sheet from the earlier case may still be in the window, so those present before the
        // click are remembered and only a new one is taken.
        const QList<DocumentSheet*> before = window->findChildren<DocumentSheet*>();
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("shareAgreementPdf")), Qt::LeftButton);
        DocumentSheet* sheet = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            for (DocumentSheet* s : window->findChildren<DocumentSheet*>())
                sheet = before.contains(s) ? sheet : s;
            return sheet != nullptr;
        }));
        inPdf = PdfProbe(sheet->pdf()).images();
    };
    // The page shows the signature scaled to a height of 120, so the same scaling is applied to
    // the original drawing. Both sides are brought to RGB32, so that a different pixel format does
    // not count as a different image.
    const QImage expected = drawn.scaledToHeight(120, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);

    struct Case {
        const char* what;
        std::function<void()> oldPlace;
    };
    // The red image has the size of the real one, so only its content would give away a page that
    // reads the old place. The order matters, as the second case removes the file that the first
    // one has overwritten.
    const Case cases[] = {
        {"the old place holds another image",
         [&] {
             QImage other(drawn.size(), QImage::Format_RGB32);
             other.fill(Qt::red);
             ASSERT_TRUE(other.save(signedAt, "PNG"));
         }},
        {"the old place is gone", [&] { ASSERT_TRUE(QFile::remove(signedAt)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the agreement's page of the earlier case, so the next one is built from the
        // restored data.
        router->go(QStringLiteral("/rentals"));
        // Switched before the restore, so that the backup's files are put into the new folder and
        // not back where they came from.
        const QString moved = TempHome::freshDocumentsFolder();
        c.oldPlace();
        QFuture<void> restored = backups.restore(backup);
        ASSERT_TRUE(waitForFuture(restored));
        // waitForFuture only tells that the restore has ended. Waiting on the future again throws
        // whatever exception it ended with, so a failed restore is noticed here.
        ASSERT_NO_THROW(restored.waitForFinished());
        ASSERT_EQ(agreementOf(rental.id)->signaturePngPath, signedAt) << "the row keeps the signing computer's path";
        // Makes sure that the old path really lies outside the new folder; otherwise finding the
        // image would say nothing about the lookup by name.
        ASSERT_FALSE(signedAt.startsWith(moved));

        QImage onPage;
        QList<QSize> inPdf;
        shown(onPage, inPdf);
        EXPECT_TRUE(onPage.convertToFormat(QImage::Format_RGB32) == expected) << "the page shows another image";
        // Exactly one image is expected in the PDF, and in the full size of the drawing, not in
        // the reduced one of the page.
        EXPECT_EQ(inPdf, QList<QSize>{drawn.size()}) << "the PDF carries no signature";
    }
}

// With the field emptied, the customer's name signs; when that is empty too, nobody would
// have signed, so the field asks for a name.
TEST_F(AgreementScreens, ANamelessSignerIsRefusedAtTheField)
{
    // The customer is stored with an empty name, so there is nothing to fall back on when the
    // field is empty.
    const Rental rental = rentTent(QString());
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(field(screen, "signerNameField")->text(), QString());
    sign(screen->findChild<SignaturePad*>());
    pressSave(screen);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(field(screen, "signerNameField")->error(), QStringLiteral("Enter the signer's name."));
    // A refusal must set the button free again, or the owner could not try once more after
    // entering a name.
    EXPECT_FALSE(screen->findChild<BusyButton*>(QStringLiteral("saveSignature"))->isBusy());
    EXPECT_FALSE(agreementOf(rental.id)->isSigned());

    QTest::keyClicks(field(screen, "signerNameField")->input(), QStringLiteral("Ann Lee"));
    // Saved without drawing again: the refusal has to leave the signature on the pad.
    pressSave(screen);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementSignScreen>() == nullptr; }));
    EXPECT_EQ(agreementOf(rental.id)->signerName, QStringLiteral("Ann Lee"));
}

// What must not sign: an empty pad, an image that cannot be written, an agreement whose
// rental went or that was signed meanwhile, a database that refuses. Each says why; the
// agreement stays as it was and no image is left.
TEST_F(AgreementScreens, AFailedSigningSaysWhyAndLeavesNothingSigned)
{
    // Each case disturbs the signing in one way. An empty function in the meanwhile member means
    // that nothing is done between opening the page and pressing the button.
    const struct Case {
        const char* what;
        bool draw;
        // Runs on the database thread while the page is open.
        std::function<void(AppDatabase&, const Rental&, const SignedAgreement&)> meanwhile;
        QString message;
        // False unless a case says otherwise. When true, the agreement is expected to be signed
        // afterwards, but by the other signer.
        bool signedMeanwhile = false;
    } cases[] = {
        {"an empty pad", false, {}, QStringLiteral("Please capture a signature.")},
        {"an image that cannot be written", true,
         [](AppDatabase&, const Rental&, const SignedAgreement& agreement) {
             // A folder where the image would go: the file store cannot put a file there.
             ASSERT_TRUE(QDir(filesDirPath()).mkpath(signatureFileName(agreement.id)));
         },
         QStringLiteral("The signature could not be saved, so the agreement is not signed. Check that the Tallimor "
                        "folder in your documents can be written to and has free space.")},
        {"a rental deleted meanwhile", true,
         [](AppDatabase& db, const Rental& rental, const SignedAgreement&) {
             // The lines go before the rental they refer to. The agreement page is still open at
             // this point and knows the rental only from before.
             db.remove(QStringLiteral("rental_items"), QStringLiteral("rental_id = ?"), {rental.id});
             db.remove(QStringLiteral("rentals"), QStringLiteral("id = ?"), {rental.id});
         },
         QStringLiteral("This agreement no longer exists: its rental was deleted. Nothing was signed.")},
        {"signed meanwhile", true,
         [](AppDatabase& db, const Rental&, const SignedAgreement& agreement) {
             // Signs through the repository as another window might, with another name and path,
             // so the check below can tell this signature from the one attempted on the page.
             AgreementRepository(db).attachSignature(agreement.id, QStringLiteral("/elsewhere/sig.png"), QStringLiteral("Bo"));
         },
         QStringLiteral("This agreement is already signed."), true},
        // The image is written first: when the agreement then cannot take it, the image goes.
        {"a database that refuses the signature", true,
         [](AppDatabase& db, const Rental&, const SignedAgreement&) {
             // The trigger makes every update of the table fail while reading it still works. It
             // is created only after the page has opened, so the preparation of the agreement is
             // not affected.
             db.execute(QStringLiteral("CREATE TRIGGER refuse_signatures BEFORE UPDATE ON signed_agreements "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         QStringLiteral("This would break a rule of the shop's records, so it was not done. Nothing was saved.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rental of its own for each case gives each one a new, unsigned agreement, whatever the
        // case before has done to its own.
        const Rental rental = rentTent();
        AgreementSignScreen* screen = openAgreement(rental.id);
        ASSERT_TRUE(screen);
        const std::optional<SignedAgreement> agreement = agreementOf(rental.id);
        ASSERT_TRUE(agreement);
        if (c.meanwhile)
            onDatabase([&](AppDatabase& db) { c.meanwhile(db, rental, *agreement); });
        if (c.draw)
            sign(screen->findChild<SignaturePad*>());
        // Taken after the disturbance, so the folder put in the image's place belongs to the
        // expected state. Hidden entries are included, so a temporary file with a leading dot
        // would be noticed too.
        const QStringList filesBefore = QDir(filesDirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        pressSave(screen);
        ASSERT_TRUE(spinUntil([&] { return snackText() == c.message; })) << snackText().toStdString();
        auto* save = screen->findChild<BusyButton*>(QStringLiteral("saveSignature"));
        // The message can appear while the button is still busy, so the end of the work is awaited
        // before the state of the page is judged.
        ASSERT_TRUE(spinUntil([&] { return !save->isBusy(); }));
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(shownScreen<AgreementSignScreen>(), screen) << "the page stays for another try";
        // There may be no agreement left at all when its rental was deleted, which is why the last
        // check accepts an empty result as "not signed".
        const std::optional<SignedAgreement> after = agreementOf(rental.id);
        if (c.signedMeanwhile)
            EXPECT_EQ(after->signerName, QStringLiteral("Bo")) << "the earlier signature stays";
        else
            EXPECT_FALSE(after && after->isSigned());
        EXPECT_EQ(QDir(filesDirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), filesBefore)
            << "no image, whole or half-written, is left behind";
        // The old message must be gone before the next case waits for its own.
        hideCurrentSnack(window.get());
        // Only one case creates the trigger, hence IF EXISTS. It must not outlive its case, or it
        // would refuse signatures in any case added after it.
        onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_signatures")); });
    }
}

// Without a rental, or without any template, the page says a template is needed and makes
// nothing.
TEST_F(AgreementScreens, WithoutARentalOrAnyTemplateNoAgreementIsMade)
{
    const Rental rental = rentTent();
    // The order matters: the first case needs the standard template still there, so that only the
    // rental is missing. The second deletes all templates, and nothing brings them back within the
    // test.
    const struct Case {
        const char* what;
        QString rentalId;
        bool deleteTemplates;
    } cases[] = {
        {"a rental that does not exist", QStringLiteral("no-such-rental"), false},
        {"no template at all", rental.id, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.deleteTemplates)
            onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("DELETE FROM agreement_templates")); });
        // Starts each case from the dashboard, so that the page left by the case before is not
        // taken for the new one. openAgreement is not used, as it goes by way of the rental's page
        // and one case has no rental.
        router->go(QStringLiteral("/dashboard"));
        router->push(QStringLiteral("/rentals/") + c.rentalId + QStringLiteral("/agreement"));
        settle();
        auto* screen = shownScreen<AgreementSignScreen>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Empty; }));
        EXPECT_EQ(titleOf(screen), QStringLiteral("Agreement"));
        EXPECT_EQ(screen->body()->emptyState()->title(), QStringLiteral("No agreement template"));
        EXPECT_EQ(screen->body()->emptyState()->message(),
                  QStringLiteral("Add a template in Settings \u2192 Agreement templates first."));
        EXPECT_EQ(screen->findChild<QToolButton*>(QStringLiteral("shareAgreementPdf")), nullptr);
        // The page must only tell what is needed: no empty or half-filled agreement may be stored
        // on the way.
        EXPECT_EQ(agreementCount(), 0);
    }
}

// Opening the page reads or makes the agreement as a write of its own: when that fails the
// page says why where the agreement would be, in the owner's words, and offers no signing.
TEST_F(AgreementScreens, AnAgreementThatCannotBePreparedSaysWhyOnItsPage)
{
    const Rental rental = rentTent();
    // With the table renamed, every statement that names signed_agreements fails, while rentals,
    // customers and templates can still be read.
    onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("ALTER TABLE signed_agreements RENAME TO agreements_gone")); });
    router->go(QStringLiteral("/rentals/") + rental.id);
    settle();
    // The page is opened by hand because openAgreement waits until the agreement is prepared,
    // which never happens here.
    ASSERT_TRUE(router->push(QStringLiteral("/rentals/") + rental.id + QStringLiteral("/agreement")));
    settle();
    auto* screen = shownScreen<AgreementSignScreen>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return screen->body()->face() == AsyncView::Face::Error; }));
    const QString said = screen->body()->errorText();
    EXPECT_FALSE(said.isEmpty());
    // A database error would typically name the missing table, so finding that name would mean
    // that the raw error had reached the owner.
    EXPECT_FALSE(said.contains(QStringLiteral("signed_agreements"))) << said.toStdString();
    // The reason belongs on the page alone and must not be repeated in a snack.
    EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
    EXPECT_FALSE(screen->isPrepared());
    EXPECT_EQ(screen->findChild<SignaturePad*>(), nullptr);
}

// Pages of terms: the whole text is there to read (scrolling in its card), and it signs
// like any other.
TEST_F(AgreementScreens, AnAgreementOf100000CharactersShowsWholeAndSigns)
{
    QString body;
    for (int clause = 1; body.size() < 100000; ++clause)
        body += QStringLiteral("%1. {{customer_name}} keeps the gear dry, clean and away from open flame.\n").arg(clause);
    // The loop stops once the text has reached 100,000 characters, and this cuts off what is over.
    // The last clause may therefore end in the middle of its sentence.
    body = body.left(100000);
    onDatabase([body](AppDatabase& db) {
        AgreementTemplate terms;
        terms.name = QStringLiteral("Long terms");
        terms.body = body;
        // As the default, this template is the one that the rental's agreement is made from, in
        // place of the standard one.
        terms.isDefault = true;
        AgreementRepository(db).saveTemplate(terms);
    });
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    const std::optional<SignedAgreement> agreement = agreementOf(rental.id);
    ASSERT_TRUE(agreement);
    // Each {{customer_name}} has 17 characters and "Ann Lee" has 7, so every clause loses 10. The
    // body holds 1,331 of them, which takes the filled text from 100,000 down to 86,690, well
    // above the limit.
    ASSERT_GT(agreement->filledBody.size(), 80000); // "Ann Lee" is shorter than its placeholder
    // A text of this length is held by a read-only QPlainTextEdit, while the short agreements of
    // the other tests are found under the same object name as a QLabel.
    auto* text = screen->findChild<QPlainTextEdit*>(QStringLiteral("agreementText"));
    ASSERT_TRUE(text);
    QString whole = agreement->filledBody;
    // Line breaks at the very end are left out of the comparison; everything before them has to
    // match character by character.
    while (whole.endsWith(QLatin1Char('\n')))
        whole.chop(1);
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, so that a mismatch does not print both
    // long texts into the test's output.
    EXPECT_TRUE(text->toPlainText() == whole) << "the text shown is not the whole agreement";
    EXPECT_TRUE(text->isReadOnly());

    sign(screen->findChild<SignaturePad*>());
    pressSave(screen);
    ASSERT_TRUE(spinUntil([&] { return shownScreen<AgreementSignScreen>() == nullptr; }));
    EXPECT_TRUE(agreementOf(rental.id)->isSigned());
}

// An agreement keeps its own text, name and version when its template changes or goes.
TEST_F(AgreementScreens, AnAgreementOutlivesChangesToItsTemplate)
{
    const Rental rental = rentTent();
    AgreementSignScreen* screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    // Taken while the template is still as it was, to be compared with the page after both
    // changes.
    const QString text = labelText(screen, "agreementText");

    openTemplates();
    TemplateEditor* editor = openEditor(QStringLiteral("Standard rental agreement"));
    ASSERT_TRUE(editor);
    field(editor, "templateBody")->setText(QStringLiteral("Completely new terms for {{customer_name}}."));
    field(editor, "templateName")->setText(QStringLiteral("Revised"));
    save(editor);
    // Deletes every template straight from the database, the default one included, which the
    // editor would not offer to delete.
    onDatabase([](AppDatabase& db) { db.execute(QStringLiteral("DELETE FROM agreement_templates")); });

    // With no template left a new agreement could not be made, so what shows here must be the
    // stored one. Its title still carries the old name and v1, although the template was renamed
    // and saved again before it went.
    screen = openAgreement(rental.id);
    ASSERT_TRUE(screen);
    EXPECT_EQ(labelText(screen, "agreementText"), text);
    EXPECT_EQ(screen->findChild<SectionCard*>(QStringLiteral("agreementSection"))->title(),
              QStringLiteral("Standard rental agreement (v1)"));
    EXPECT_EQ(agreementCount(), 1);
}

} // namespace
} // namespace tallimor::test

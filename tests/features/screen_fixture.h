#pragma once
// A signed-in program around a real database file: the provider container, the router over
// every screen, and a themed window holding it (header-only: the folder builds *_test.cpp
// files only). Screens are driven through the router as a user reaches them. The session is
// an account service that answers at once with one owner; the account screen's own tests
// run against the real local account service instead.
#include "../widgets/widget_test_support.h"
#include "app/app_routes.h"
#include "auth/auth_service.h"
#include "navigation/redirect.h"
#include "navigation/router.h"
#include "data/app_database.h"
#include "providers/change_counter.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "support/future_wait.h"
#include "widgets/app_bar.h"
#include "widgets/card.h"
#include "widgets/form_field.h"
#include "widgets/modal_overlay.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace tallimor::test {

// Signed in as one owner, at once and for good.
class SignedInAuthService : public AuthService {
public:
    static AuthUser owner()
    {
        return AuthUser::fromAccount(QStringLiteral("owner-1"), QStringLiteral("sam@shop.test"), std::nullopt);
    }
    QFuture<AuthUser> signIn(const QString&, const QString&) override { return QtFuture::makeReadyFuture(owner()); }
    QFuture<std::optional<AuthUser>> restore() override { return QtFuture::makeReadyFuture(std::optional(owner())); }
    QFuture<std::optional<AuthUser>> refresh() override { return QtFuture::makeReadyFuture(std::optional(owner())); }
    QFuture<void> signOut() override { return QtFuture::makeReadyFuture(); }
};

// Texts an amount or count field must not take for what Money::parse or a plain number
// read would make of them.
namespace typed {
inline const QString kLetters = QStringLiteral("abc");
inline const QString kTwentyFiveDigits = QString(25, QLatin1Char('9'));
inline const QString kExponent = QStringLiteral("1e9");
inline const QString kMinusZero = QStringLiteral("-0");
inline const QString kThreeDecimals = QStringLiteral("12.345");
inline const QString kEmpty;
inline const QString kAmountMessage = QStringLiteral("Enter an amount such as 12.50.");
inline const QString kTooLarge = QStringLiteral("The amount is too large.");
} // namespace typed

// A text typed into a form's field (by object name) and the message the field must show.
struct FieldRefusal {
    const char* field;
    QString text;
    QString message;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        container = std::make_unique<ProviderContainer>(
            std::shared_ptr<AppDatabase>(AppDatabase::openAt(folder.filePath(QStringLiteral("tallimor.db")))));
        container->providers().authServiceProvider.overrideWith(std::make_shared<SignedInAuthService>());
        window = themedWindow(1280, 800);
        router.reset(new Router(routeTableOf(appRoutes(), *container), [] { return SessionStatus::signedIn; }, &session));
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(router->view());
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void TearDown() override
    {
        // Pages go before the providers they watch, then the database with its thread.
        router.reset();
        window.reset();
        settle();
        container.reset();
    }

    AppDatabase& database() { return container->appDatabase(); }
    Providers& providers() { return container->providers(); }

    // Runs `call` on the database thread and waits for its answer.
    template <typename F>
    auto onDatabase(F call)
    {
        return answerFromDatabase(database(), std::move(call));
    }

    template <typename Screen>
    Screen* shownScreen() const
    {
        return qobject_cast<Screen*>(router->currentPage());
    }

    // Goes to `location` and waits until its page is the given screen.
    template <typename Screen>
    Screen* open(const QString& location)
    {
        EXPECT_TRUE(router->go(location)) << location.toStdString();
        settle();
        Screen* screen = shownScreen<Screen>();
        EXPECT_NE(screen, nullptr) << location.toStdString();
        return screen;
    }

    QString snackText() const { return SnackBarHost::of(window.get())->currentText(); }

    // Every card on `page`'s scrolling column is as tall as its content, and the height the
    // window has spare lies below the last of them (the window must be taller than the page).
    static void expectCardsHugTheirContent(QWidget* page)
    {
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("detailScroll"));
        ASSERT_TRUE(scroll && scroll->widget());
        const QList<Card*> cards = scroll->widget()->findChildren<Card*>();
        ASSERT_FALSE(cards.isEmpty());
        int lowest = 0;
        for (const Card* card : cards) {
            const int content = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
            EXPECT_NEAR(card->height(), content, 3) << card->objectName().toStdString();
            lowest = std::max(lowest, card->mapTo(scroll->viewport(), QPoint(0, card->height())).y());
        }
        EXPECT_LT(lowest + 100, scroll->viewport()->height()) << "no spare height below the last card";
    }

    // Where `widget` ends on the right, in `in`'s coordinates.
    static int rightEdgeIn(const QWidget* widget, const QWidget* in)
    {
        return widget->mapTo(in, QPoint(widget->width(), 0)).x();
    }

    // The choosing sheet of type P open in the window once its offer is read, or null
    // (failing the test) when none opens.
    template <typename P>
    P* waitForOpenSheet()
    {
        P* found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (P* sheet : window->findChildren<P*>()) {
                const ModalOverlay* overlay = ModalOverlay::enclosing(sheet);
                if (overlay && !overlay->isFinished() && sheet->isVisible() && sheet->source()->isAtEnd())
                    found = sheet;
            }
            return found != nullptr;
        }));
        return found;
    }

    // Clicks the window where `target` shows, as a person does, after scrolling it into
    // sight: whatever lies over it there (a scrim, another widget) takes the click.
    void clickInWindow(QWidget* target)
    {
        ASSERT_TRUE(target);
        for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(target, 0, 0);
                // A text box is scrolled to its cursor only: the whole box, whose middle
                // the click goes to, is brought into sight too.
                const QPoint middle = target->mapTo(scroll->widget(), target->rect().center());
                scroll->ensureVisible(middle.x(), middle.y(), 0, target->height() / 2 + 1);
            }
        }
        const QPoint at = target->mapTo(window.get(), target->rect().center());
        QWidget* there = window->childAt(at);
        EXPECT_TRUE(there == target || target->isAncestorOf(there))
            << target->objectName().toStdString() << " is covered by " << (there ? there->metaObject()->className() : "nothing")
            << " " << (there ? there->objectName().toStdString() : "");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    // Clicks into `field`, then replaces what it holds with `text`, typed into whatever has
    // the focus.
    void typeInto(FormField* field, const QString& text)
    {
        ASSERT_TRUE(field);
        clickInWindow(field->input());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, field->input()) << field->label().toStdString() << " did not take the focus";
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused, Qt::Key_Delete);
        QTest::keyClicks(focused, text);
    }

    // The form field of `in` named `name` (null when there is none).
    template <typename F = FormField>
    static F* field(QWidget* in, const char* name)
    {
        return in->findChild<F*>(QString::fromLatin1(name));
    }

    // Clicks the `index`th button of `in` named `name`, which must be there and enabled.
    static void click(QWidget* in, const char* name, int index = 0)
    {
        const auto buttons = in->findChildren<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_GT(buttons.size(), index) << name;
        QAbstractButton* button = buttons.at(index);
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Replaces what the field holds as the user would: select all, type.
    static void retype(FormField* field, const QString& text)
    {
        QWidget* input = field->input();
        input->setFocus();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Delete);
        QTest::keyClicks(input, text);
    }

    // Clicks into `field` and pastes `text` over what it holds, as a person pastes a cell.
    void pasteInto(FormField* field, const QString& text)
    {
        ASSERT_TRUE(field);
        clickInWindow(field->input());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, field->input()) << field->label().toStdString() << " did not take the focus";
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
    }

    // For each text field of `form` and its bound: a paste of one character more keeps the
    // bound in a line edit, and a plain-text box that holds more is refused on `submit` with
    // `unchanged()`; then the field gets back what it held.
    template <typename Unchanged>
    void expectLengthBounds(QWidget* form, QWidget* submit, const QList<std::pair<const char*, int>>& bounds,
                            Unchanged unchanged)
    {
        for (const auto& [name, bound] : bounds) {
            const QPointer<FormField> field = form->findChild<FormField*>(QString::fromLatin1(name));
            ASSERT_TRUE(field) << name;
            const QString before = field->text();
            pasteInto(field, QString(bound + 1, u'x'));
            if (field->lineEdit()) {
                EXPECT_EQ(field->text().size(), bound) << name;
            } else {
                EXPECT_EQ(field->text().size(), bound + 1) << name;
                clickInWindow(submit);
                drain();
                EXPECT_TRUE(unchanged()) << name << " over its bound was submitted";
                ASSERT_TRUE(field) << name << " over its bound: the form went away";
                EXPECT_EQ(field->error(), QStringLiteral("Keep it to %1 characters or fewer.").arg(bound)) << name;
            }
            typeInto(field, before);
        }
    }


    // shows, and expects the field's message and `unchanged()` (nothing written) once
    // everything asked has run; then types back what the field held.
    template <typename Unchanged>
    void expectRefusals(QWidget* form, QWidget* submit, const QList<FieldRefusal>& cases, Unchanged unchanged)
    {
        for (const FieldRefusal& c : cases) {
            const QPointer<FormField> field = form->findChild<FormField*>(QString::fromLatin1(c.field));
            ASSERT_TRUE(field) << c.field;
            const QString before = field->text();
            typeInto(field, c.text);
            clickInWindow(submit);
            drain();
            EXPECT_TRUE(unchanged()) << c.field << " \"" << c.text.toStdString() << "\" was submitted";
            ASSERT_TRUE(field) << c.field << " \"" << c.text.toStdString() << "\": the form went away";
            EXPECT_EQ(field->error(), c.message) << c.field << " \"" << c.text.toStdString() << '"';
            typeInto(field, before);
        }
    }

    // Waits until the database thread, the pool threads and the UI thread have nothing left
    // to do with what was asked before: an action that shows nothing has then ended.
    void drain()
    {
        for (int round = 0; round < 3; ++round) {
            onDatabase([](AppDatabase&) {});
            ASSERT_TRUE(runQueuedEvents());
            QThreadPool::globalInstance()->waitForDone();
            ASSERT_TRUE(runQueuedEvents());
        }
    }

    QTemporaryDir folder;
    std::unique_ptr<ProviderContainer> container;
    ChangeCounter session;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Router> router;
};

} // namespace tallimor::test

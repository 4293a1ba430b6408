/*
 * Builds the payment form, shows it in a dialog and stores the result after the dialog closes. The
 * buttons only decide the closing answer; the handler set with setOnClosed reads the fields and
 * starts the write. That write belongs to the window that was current at opening, not to the
 * dialog or the calling widget.
 */
#include "features/parts/record_payment_dialog.h"

#include "core/clock.h"
#include "data/repositories/billing_repository.h"
#include "features/kit/action_runner.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_dialog.h"
#include "widgets/enter_key.h"
#include "widgets/money_field.h"
#include "widgets/payment_method_field.h"
#include "widgets/switch_row.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tallimor {
namespace {

QString titleFor(bool refund)
{
    return refund ? QStringLiteral("Record refund") : QStringLiteral("Record payment");
}

// Plain pointers that own nothing: the layout makes the fields children of content, which is
// handed to the dialog.
struct PaymentForm {
    QWidget* content;
    MoneyField* amount;
    PaymentMethodField* method;
    FormField* reference;
    FormField* note;
    SwitchRow* refund;
};

PaymentForm makeForm(qint64 suggestedCents)
{
    // Filled by position, so this order must follow the member order of PaymentForm.
    PaymentForm form{new QWidget, new MoneyField(QStringLiteral("Amount"), MoneyField::Rule::AboveZero), new PaymentMethodField,
                     new FormField(QStringLiteral("Reference (check #, txn id\u2026)")),
                     new FormField(QStringLiteral("Note")), new SwitchRow(QStringLiteral("This is a refund"))};
    form.amount->setObjectName(QStringLiteral("paymentAmount"));
    form.method->setObjectName(QStringLiteral("paymentMethod"));
    form.reference->setObjectName(QStringLiteral("paymentReference"));
    form.note->setObjectName(QStringLiteral("paymentNote"));
    form.refund->setObjectName(QStringLiteral("paymentRefund"));
    // A suggestion of 0 or less leaves the field empty rather than prefilled with an amount the
    // AboveZero rule refuses.
    if (suggestedCents >= 1)
        form.amount->setCents(suggestedCents);
    auto* column = new QVBoxLayout(form.content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (QWidget* field : std::initializer_list<QWidget*>{form.amount, form.method, form.reference, form.note, form.refund})
        column->addWidget(field);
    form.content->setMinimumWidth(320);
    return form;
}

} // namespace

AppDialog* showRecordPaymentDialog(QWidget* from, ProviderContainer& container, qint64 suggestedCents,
                                   const QString& invoiceId)
{
    const PaymentForm form = makeForm(suggestedCents);
    auto* dialog = new AppDialog(from, titleFor(false), form.content);
    dialog->setObjectName(QStringLiteral("recordPaymentDialog"));
    QObject::connect(form.refund, &SwitchRow::toggled, dialog, [dialog](bool refund) { dialog->setTitle(titleFor(refund)); });
    dialog->addAnswerButton(QStringLiteral("Cancel"), ButtonKind::Text, false)->setObjectName(QStringLiteral("paymentCancel"));
    // Save closes only on an amount that can be stored; otherwise the field says why.
    QPushButton* save = dialog->addButton(QStringLiteral("Save"), ButtonKind::Text);
    save->setObjectName(QStringLiteral("paymentSave"));
    setDefaultButton(dialog, save, EnterSubmits::InLastField);
    // finish(true) is the answer the closing handler looks for. A failed check never reaches
    // finish, so the dialog and what was typed stay.
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, amount = form.amount] {
        if (amount->check())
            dialog->finish(true);
        else
            focusFirstError({amount});
    });

    dialog->setOnClosed([form, window = QPointer<QWidget>(from->window()), container = &container,
                         invoiceId](const QVariant& answer) {
        // Cancel answers false, and an empty QVariant reads as false too, so neither records
        // anything. The window is held weakly because it may be gone by now, and the runner needs
        // it.
        if (!answer.toBool() || !window)
            return;
        Payment payment;
        payment.invoiceId = invoiceId;
        payment.amountCents = form.amount->cents();
        payment.method = form.method->method();
        payment.reference = form.reference->text().trimmed();
        payment.note = form.note->text().trimmed();
        // The moment of saving, not of opening the dialog.
        payment.paidAt = Clock::now();
        // The amount stays above zero for a refund as well; this flag alone tells the two apart.
        payment.isRefund = form.refund->isChecked();
        // The dialog has gone by now: the write is the window's, one runner for each.
        auto* runner = new ActionRunner(window, *container);
        // The runner must outlive this handler while the write is under way, so it is deleted only
        // when it reports its end.
        QObject::connect(runner, &ActionRunner::ended, runner, &QObject::deleteLater);
        Providers& providers = container->providers();
        // The payment is copied into both lambdas, so the write touches no widget. providers is
        // held by reference and must last until the write has run.
        runner->runVoid([&providers, payment] {
            return providers.onDatabase(providers.billingRepoProvider,
                                        [payment](BillingRepository& repo) { repo.addPayment(payment); });
        });
    });
    dialog->open();
    // After the dialog has taken the focus for itself.
    QTimer::singleShot(0, form.amount, [amount = form.amount] {
        // Selecting the text lets typing replace the suggested amount. The field is the timer's
        // context, so nothing runs if it is destroyed first.
        amount->lineEdit()->setFocus();
        amount->lineEdit()->selectAll();
    });
    return dialog;
}

} // namespace tallimor

#pragma once
#include "features/agreements/agreement_signing.h"
#include "features/kit/detail_screen.h"

#include <QPointer>
#include <optional>

class QToolButton;

namespace tallimor {

class BusyButton;
class FormField;
class SignaturePad;

// A rental's agreement, signed on screen: the filled text, then either who signed it and
// when, with the signature, or the signer's name, a pad to sign on, "Clear" and "Save
// signature". Opening it for a rental without an agreement makes one from the default
// template; without a rental, customer or template it says that a template is needed.
class AgreementSignScreen : public DetailScreen {
    Q_OBJECT
public:
    AgreementSignScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent = nullptr);

    // False while the agreement is being found or made.
    bool isPrepared() const { return m_prepared.has_value(); }

private:
    void _prepare();
    void render();
    void _save();
    void _exportPdf();

    QString m_rentalId;
    std::optional<PreparedAgreement> m_prepared;
    QPointer<FormField> m_signerName;
    QPointer<SignaturePad> m_pad;
    QToolButton* m_share = nullptr;
};

} // namespace tallimor

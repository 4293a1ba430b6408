/*
 * Turns a spec into a configured QFileDialog and returns without waiting; the chosen path arrives
 * later through the callback.
 */
#include "widgets/file_dialog.h"

#include <QFileDialog>

namespace tallimor {

void openFileDialog(QWidget* parent, const FileDialogSpec& spec, const QString& start,
                    std::function<void(const QString&)> answer)
{
    const bool saving = spec.purpose == FileDialogSpec::Purpose::Save;
    auto* dialog = new QFileDialog(parent->window(), spec.title, start, spec.nameFilter);
    dialog->setObjectName(spec.objectName);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!spec.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(spec.defaultSuffix);
    // No pointer to the dialog is kept, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With `parent` as context, Qt drops the connection when that widget is destroyed.
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, [answer = std::move(answer)](const QString& path) {
        if (!path.isEmpty())
            answer(path);
    });
    dialog->open();
}

} // namespace tallimor

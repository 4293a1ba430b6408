#pragma once
#include "backups/backup_folder.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tallimor {

// A shop file that could not be opened: which file, what is wrong in the owner's words,
// the technical detail, and where its backups are.
struct ShopFileFailure {
    ShopPaths paths;
    QString sentence;
    QString detail;
    bool damaged = false; // only a damaged file is offered the newest backup in its place
};

// The whole program when start-up failed: no router, no theme. The user reads the reason
// and closes the window. When the shop's file could not be opened, it offers to open the
// backups folder and, for a damaged file, to restore the newest good backup (the damaged
// file is kept beside it under a new name); after a restore, "Start Tallimor" asks for the
// start-up to run again.
class StartupError : public QWidget {
    Q_OBJECT
public:
    StartupError(const QString& error, const QString& stackTrace, QWidget* parent = nullptr);
    explicit StartupError(const ShopFileFailure& failure, QWidget* parent = nullptr);

Q_SIGNALS:
    void startAgainRequested();

private:
    QVBoxLayout* build(const QString& error, const QString& stackTrace);
    void addBackupActions(QVBoxLayout* column);
    void restoreNewest();
    void openBackupsFolder();
    void setStatus(const QString& text);

    ShopPaths m_paths;
    QLabel* m_status = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_openFolder = nullptr;
    QPushButton* m_startAgain = nullptr;
};

} // namespace tallimor

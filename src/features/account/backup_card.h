#pragma once
#include "widgets/section_card.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tallimor {

class ActionRunner;
class BackupService;
class ProviderContainer;

// The account screen's "Backups" card: where backups go, "Back up now", "Restore…", and the
// latest backup's problem until one succeeds, and the
// progress of a backup or restore under way (shown once it has run a third of a second,
// whichever screen started it).
class BackupCard : public SectionCard {
    Q_OBJECT
public:
    // Asks for the backup file to restore, starting in `folder`; `answer` gets the chosen
    // path (never called when the owner cancels). Tests replace the file dialog.
    using FileChooser = std::function<void(QWidget* parent, const QString& folder, std::function<void(const QString&)> answer)>;
    static constexpr int kProgressDelayMs = 333;

    explicit BackupCard(ProviderContainer& container, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

private:
    void _backUpNow();
    void _chooseBackup();
    void _restore(const QString& path);
    void followActivity();
    void revealProgress();
    void showProblem();

    ProviderContainer& m_container;
    BackupService& m_service;
    ActionRunner* m_runner;
    FileChooser m_chooseFile;
    QPushButton* m_backUp;
    QPushButton* m_restore;
    QLabel* m_problem;
    QLabel* m_activity;
    QProgressBar* m_progress;
    QTimer* m_reveal;
};

} // namespace tallimor
